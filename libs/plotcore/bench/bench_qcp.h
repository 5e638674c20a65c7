// QCustomPlot's side of the chart benchmark, apart from the Windows-shaped headers (whose
// macros collide with Qt's OpenGL headers that qcustomplot.h pulls in).
#pragma once

#include <string>
#include <vector>

struct QcpInput {
    int iWidth = 0, iHeight = 0;
    std::vector<double> aTime, aOpen, aHigh, aLow, aClose, aVolume, aMa[3], aDif, aDea, aMacd;
};
struct QcpChart;
QcpChart* QcpCreate(const QcpInput& in);
void QcpRender(QcpChart* p);  // the whole chart into an image of the chart's size
bool QcpSave(QcpChart* p, const std::string& path);
void QcpDestroy(QcpChart* p);
