#include "bench_qcp.h"

#include <QImage>
#include <qcustomplot.h>

#include <algorithm>

// The same chart in QCustomPlot: three axis rects stacked, candles and three graphs, volume
// bars in two colours, MACD bars in two colours and two graphs, with its default look.
struct QcpChart {
    QCustomPlot plot;
    QImage image;
};

QcpChart* QcpCreate(const QcpInput& in)
{
    auto* c = new QcpChart;
    c->image = QImage(in.iWidth, in.iHeight, QImage::Format_RGB32);
    QCustomPlot& plot = c->plot;
    plot.resize(in.iWidth, in.iHeight);
    plot.plotLayout()->clear();
    QCPAxisRect* rects[3];
    for (int r = 0; r < 3; ++r) {
        rects[r] = new QCPAxisRect(&plot);
        plot.plotLayout()->addElement(r, 0, rects[r]);
        rects[r]->axis(QCPAxis::atRight)->setVisible(true);
        rects[r]->axis(QCPAxis::atRight)->setTickLabels(true);
    }
    plot.plotLayout()->setRowStretchFactor(0, 3);
    auto ticker = QSharedPointer<QCPAxisTickerDateTime>::create();
    ticker->setDateTimeFormat("yyyy/MM");
    rects[0]->axis(QCPAxis::atBottom)->setTicker(ticker);
    const int n = int(in.aTime.size());
    QVector<QCPFinancialData> fin;
    QVector<double> keys, ma[3], volUp, volDown, macdUp, macdDown, dif, dea;
    for (int i = 0; i < n; ++i) {
        keys << in.aTime[i];
        fin << QCPFinancialData(in.aTime[i], in.aOpen[i], in.aHigh[i], in.aLow[i], in.aClose[i]);
        for (int m = 0; m < 3; ++m)
            ma[m] << in.aMa[m][i];
        bool up = in.aClose[i] >= in.aOpen[i];
        volUp << (up ? in.aVolume[i] : 0);
        volDown << (up ? 0 : in.aVolume[i]);
        macdUp << std::max(0.0, in.aMacd[i]);
        macdDown << std::min(0.0, in.aMacd[i]);
        dif << in.aDif[i];
        dea << in.aDea[i];
    }
    auto* candles = new QCPFinancial(rects[0]->axis(QCPAxis::atBottom), rects[0]->axis(QCPAxis::atLeft));
    candles->data()->set(fin, true);
    candles->setChartStyle(QCPFinancial::csCandlestick);
    candles->setWidth(86400 * 0.7);
    candles->setTwoColored(true);
    candles->setBrushPositive(QColor(0, 0, 0));
    candles->setBrushNegative(QColor(0, 230, 230));
    candles->setPenPositive(QColor(255, 61, 61));
    candles->setPenNegative(QColor(0, 230, 230));
    const QColor maColors[3] = {QColor(255, 255, 0), QColor(255, 0, 255), QColor(0, 255, 0)};
    for (int m = 0; m < 3; ++m) {
        auto* g = new QCPGraph(rects[0]->axis(QCPAxis::atBottom), rects[0]->axis(QCPAxis::atLeft));
        g->setData(keys, ma[m], true);
        g->setPen(maColors[m]);
    }
    auto bars = [&](QCPAxisRect* r, const QVector<double>& v, QColor color) {
        auto* p = new QCPBars(r->axis(QCPAxis::atBottom), r->axis(QCPAxis::atLeft));
        p->setData(keys, v, true);
        p->setWidth(86400 * 0.7);
        p->setPen(color);
        p->setBrush(color);
    };
    bars(rects[1], volUp, QColor(255, 61, 61));
    bars(rects[1], volDown, QColor(0, 230, 230));
    bars(rects[2], macdUp, QColor(255, 61, 61));
    bars(rects[2], macdDown, QColor(0, 230, 230));
    for (auto* v : {&dif, &dea}) {
        auto* g = new QCPGraph(rects[2]->axis(QCPAxis::atBottom), rects[2]->axis(QCPAxis::atLeft));
        g->setData(keys, *v, true);
    }
    plot.rescaleAxes();
    for (QCPAxisRect* r : rects)
        r->axis(QCPAxis::atRight)->setRange(r->axis(QCPAxis::atLeft)->range());
    return c;
}

void QcpRender(QcpChart* c)
{
    QCPPainter painter(&c->image);
    c->plot.toPainter(&painter, c->image.width(), c->image.height());
}

bool QcpSave(QcpChart* c, const std::string& path)
{
    return c->image.save(QString::fromStdString(path));
}

void QcpDestroy(QcpChart* c)
{
    delete c;
}
