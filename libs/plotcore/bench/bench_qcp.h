// QCustomPlot's side of the chart benchmark, apart from the Windows-shaped headers (whose
// macros collide with Qt's OpenGL headers that qcustomplot.h pulls in).
#pragma once

#include <string>
#include <vector>

struct QcpRect {
    int left = 0, top = 0, right = 0, bottom = 0;  // right and bottom exclusive
};

struct QcpInput {
    int iWidth = 0, iHeight = 0;
    // Our chart's layout, for the same places: each region's rectangle (main, volume, MACD),
    // the height of the title line above its curves, and the time axis's rectangle.
    QcpRect aRegion[3];
    int aTopSkip[3] = {0, 0, 0};
    QcpRect rcTimeAxis;
    std::vector<double> aTime, aOpen, aHigh, aLow, aClose, aVolume, aMa[3], aDif, aDea, aMacd;
};
struct QcpChart;
QcpChart* QcpCreate(const QcpInput& in);
void QcpRender(QcpChart* p);  // the whole chart into an image of the chart's size
bool QcpSave(QcpChart* p, const std::string& path);
void QcpDestroy(QcpChart* p);
