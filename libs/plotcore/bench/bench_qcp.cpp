/*
 * Builds a QCustomPlot chart of three stacked axis rects from the arrays and pixel layout in a
 * QcpInput, and paints it into an image of the same size. QcpCreate does all the setup once, so
 * repeated QcpRender calls cost only layout and drawing. QcpSave writes whatever the last
 * QcpRender left in the image, and QcpDestroy ends the chart's life. The two tickers supply axis
 * marks while the plot draws.
 */
#include "bench_qcp.h"

#include <QDateTime>
#include <QImage>
#include <QTimeZone>
#include <qcustomplot.h>

#include <algorithm>
#include <cmath>

// The same chart in QCustomPlot, drawn as we draw: nothing antialiased but text (ours draws
// its text antialiased too, in the same font), fast polylines, in our layout and skin: three
// axis rects on our regions (frame, ticks and labels on both sides, dotted grid every other
// pixel), hollow rising candles, three averages, volume and MACD colour sticks as impulses
// from zero, two MACD lines, and the titles with the newest values.
namespace {

const QColor kBack(0, 0, 0), kAxis(128, 0, 0), kLabel(255, 61, 61), kText(230, 230, 230);
const QColor kRise(255, 61, 61), kFall(0, 230, 230);
// Indexed by average (5, 10, 20); the first two entries also colour DIF and DEA.
const QColor kLines[3] = {QColor(255, 255, 0), QColor(255, 0, 255), QColor(0, 255, 0)};

// The font our layer realises the chart's 12-pixel 宋体 with on this system.
QFont ChartFont()
{
    QFont f;
    f.setFamilies({QStringLiteral("WenQuanYi Zen Hei")});
    // Sized in pixels rather than points, so the screen's DPI does not change the text.
    f.setPixelSize(12);
    f.setHintingPreference(QFont::PreferFullHinting);
    f.setKerning(false);
    f.setStyleStrategy(QFont::PreferNoShaping);
    return f;
}

// Marks at the first day of every third month: the year on January, else the month.
class CMonthTicker : public QCPAxisTicker {
protected:
    QVector<double> createTickVector(double, const QCPRange& range) override
    {
        QVector<double> ticks;
        QDate d = QDateTime::fromSecsSinceEpoch(qint64(range.lower), QTimeZone::utc()).date();
        // Integer division steps back to the quarter's first month: August gives (8 - 1) / 3 * 3 +
        // 1 = 7, July. That day may lie before the range, so the loop tests the lower bound too.
        d = QDate(d.year(), (d.month() - 1) / 3 * 3 + 1, 1);
        for (;; d = d.addMonths(3)) {
            double t = double(QDateTime(d, QTime(0, 0), QTimeZone::utc()).toSecsSinceEpoch());
            if (t > range.upper)
                break;
            if (t >= range.lower)
                ticks << t;
        }
        return ticks;
    }
    QString getTickLabel(double tick, const QLocale&, QChar, int) override
    {
        // Ticks are midnights in UTC; read in a local zone west of it they would fall on the
        // previous day and show the wrong month.
        QDate d = QDateTime::fromSecsSinceEpoch(qint64(tick), QTimeZone::utc()).date();
        return d.month() == 1 ? QString::number(d.year()) : QString::asprintf("%02d", d.month());
    }
};

// Volume marks in units of 10 000 (万), as ours.
class CWanTicker : public QCPAxisTicker {
protected:
    QString getTickLabel(double tick, const QLocale&, QChar, int) override
    {
        // 25000 becomes 2.50万; zero is written without the unit.
        return tick == 0 ? QStringLiteral("0.00") : QString::asprintf("%.2f", tick / 1e4) + QStringLiteral("万");
    }
};

// The plot's own drawing, into any painter (toPainter() would switch fast polylines and the
// label cache off, as for an export).
class CPlot : public QCustomPlot {
public:
    using QCustomPlot::draw;
};

} // namespace

// The plot is a widget, so a QApplication must exist before one of these is created.
struct QcpChart {
    CPlot plot;
    QImage image;
};

// The caller owns the result and ends it with QcpDestroy. The series must be non-empty, equally
// long and ascending in time: aTime's size drives every index, and the newest values are read with
// back(). The data is copied, so the input may go afterwards.
QcpChart* QcpCreate(const QcpInput& in)
{
    auto* c = new QcpChart;
    c->image = QImage(in.iWidth, in.iHeight, QImage::Format_RGB32);
    CPlot& plot = c->plot;
    plot.resize(in.iWidth, in.iHeight);
    // A widget that is never shown gets its resize event late, so the viewport is set by hand.
    plot.setViewport(QRect(0, 0, in.iWidth, in.iHeight));
    plot.setBackground(kBack);
    plot.setNotAntialiasedElements(QCP::aeAll);
    plot.setPlottingHint(QCP::phFastPolylines, true);
    const QFont font = ChartFont();

    // Drops the default axis rect; without spacing and margins the three rows then meet edge to
    // edge.
    plot.plotLayout()->clear();
    plot.plotLayout()->setRowSpacing(0);
    plot.plotLayout()->setMargins(QMargins());
    QCPAxisRect* rects[3];
    // Width 0 makes a cosmetic pen, one pixel wide at any scale.
    QPen axisPen(kAxis, 0), gridPen(kAxis, 0, Qt::CustomDashLine);
    gridPen.setDashPattern({1, 1});
    auto months = QSharedPointer<CMonthTicker>::create();
    for (int r = 0; r < 3; ++r) {
        const QcpRect& rc = in.aRegion[r];
        rects[r] = new QCPAxisRect(&plot, true);
        plot.plotLayout()->addElement(r, 0, rects[r]);
        // The last row also holds the time axis. If that strip is 20 pixels high, the row grows by
        // 20 and its bottom margin takes the same 20, leaving the curve area at the region's
        // height.
        int bottom = r == 2 ? in.rcTimeAxis.bottom - rc.bottom : 0;
        plot.plotLayout()->setRowStretchFactor(r, rc.bottom - rc.top + bottom);
        // Automatic margins would follow the label widths and move the curve areas off the given
        // rectangles.
        rects[r]->setAutoMargins(QCP::msNone);
        rects[r]->setMargins(QMargins(rc.left, 0, in.iWidth - rc.right, bottom));
        for (QCPAxis* a : rects[r]->axes()) {
            a->setVisible(true);
            a->setBasePen(axisPen);
            a->setTickPen(axisPen);
            a->setTickLengthIn(0);
            a->setTickLengthOut(4);
            a->setSubTicks(false);
            a->setTickLabelFont(font);
            a->setTickLabelColor(kLabel);
            a->grid()->setPen(gridPen);
            // Without a pen of its own, the zero line is drawn as an ordinary dotted grid line.
            a->grid()->setZeroLinePen(Qt::NoPen);
        }
        rects[r]->axis(QCPAxis::atTop)->setTicks(false);
        rects[r]->axis(QCPAxis::atTop)->setTickLabels(false);
        rects[r]->axis(QCPAxis::atRight)->setTickLabels(true);
        QCPAxis* x = rects[r]->axis(QCPAxis::atBottom);
        x->setTicker(months);
        // The upper rows lose only their labels; their ticks stay because the vertical grid lines
        // are drawn at them.
        x->setTickLabels(r == 2);
        QCPAxis* y = rects[r]->axis(QCPAxis::atLeft);
        if (r == 1)
            y->setTicker(QSharedPointer<CWanTicker>::create());
        y->ticker()->setTickCount(r == 0 ? 8 : 3);
        y->setNumberFormat("f");
        y->setNumberPrecision(2);
        // One ticker for both sides keeps their marks alike, as long as both axes have the same
        // range.
        rects[r]->axis(QCPAxis::atRight)->setTicker(y->ticker());
        rects[r]->axis(QCPAxis::atRight)->setNumberFormat("f");
        rects[r]->axis(QCPAxis::atRight)->setNumberPrecision(2);
    }

    const int n = int(in.aTime.size());
    QVector<QCPFinancialData> fin;
    QVector<double> keys, ma[3], dif, dea, volUpKeys, volUp, volDownKeys, volDown, macdUpKeys, macdUp, macdDownKeys,
        macdDown;
    for (int i = 0; i < n; ++i) {
        const double t = in.aTime[i];
        keys << t;
        fin << QCPFinancialData(t, in.aOpen[i], in.aHigh[i], in.aLow[i], in.aClose[i]);
        for (int m = 0; m < 3; ++m)
            ma[m] << in.aMa[m][i];
        // A graph has a single pen, so rising and falling sticks go into separate graphs. An
        // unchanged bar (open 10, close 10) counts as rising.
        if (in.aClose[i] >= in.aOpen[i])
            volUpKeys << t, volUp << in.aVolume[i];
        else
            volDownKeys << t, volDown << in.aVolume[i];
        if (in.aMacd[i] >= 0)
            macdUpKeys << t, macdUp << in.aMacd[i];
        else
            macdDownKeys << t, macdDown << in.aMacd[i];
        dif << in.aDif[i];
        dea << in.aDea[i];
    }
    auto graph = [&](QCPAxisRect* r, const QVector<double>& k, const QVector<double>& v, QColor color,
                     QCPGraph::LineStyle style) {
        auto* g = new QCPGraph(r->axis(QCPAxis::atBottom), r->axis(QCPAxis::atLeft));
        // True promises keys already sorted; the up and down subsets keep the input's order. The
        // plot owns the new graph.
        g->setData(k, v, true);
        g->setPen(QPen(color, 0));
        g->setLineStyle(style);
        return g;
    };
    auto* candles = new QCPFinancial(rects[0]->axis(QCPAxis::atBottom), rects[0]->axis(QCPAxis::atLeft));
    candles->data()->set(fin, true);
    candles->setChartStyle(QCPFinancial::csCandlestick);
    // The width is in key units, here seconds: 86400 * 0.7 = 60480, or 70% of a day.
    candles->setWidth(86400 * 0.7);
    candles->setTwoColored(true);
    candles->setBrushPositive(Qt::NoBrush);  // rising candles hollow
    candles->setBrushNegative(kFall);
    candles->setPenPositive(QPen(kRise, 0));
    candles->setPenNegative(QPen(kFall, 0));
    // Plottables on one layer are drawn in order of creation, so the averages lie over the
    // candles, and DIF and DEA over the MACD sticks.
    for (int m = 0; m < 3; ++m)
        graph(rects[0], keys, ma[m], kLines[m], QCPGraph::lsLine);
    graph(rects[1], volUpKeys, volUp, kRise, QCPGraph::lsImpulse);
    graph(rects[1], volDownKeys, volDown, kFall, QCPGraph::lsImpulse);
    graph(rects[2], macdUpKeys, macdUp, kRise, QCPGraph::lsImpulse);
    graph(rects[2], macdDownKeys, macdDown, kFall, QCPGraph::lsImpulse);
    graph(rects[2], keys, dif, kLines[0], QCPGraph::lsLine);
    graph(rects[2], keys, dea, kLines[1], QCPGraph::lsLine);

    // Our scales: every bar across the width, the values below the title line.
    plot.rescaleAxes();
    // The mean distance between bars. Half of it is added at both ends so that the first and last
    // candles are not cut.
    const double t0 = in.aTime.front(), t1 = in.aTime.back(), slot = (t1 - t0) / std::max(1, n - 1);
    for (int r = 0; r < 3; ++r) {
        QCPRange y = rects[r]->axis(QCPAxis::atLeft)->range();
        // Otherwise the axis would start at the smallest volume and that stick would have no
        // height.
        if (r == 1)
            y.lower = 0;
        const int h = in.aRegion[r].bottom - in.aRegion[r].top;
        // Adds headroom for the title. With a range of 0 to 80, a height of 100 and a skip of 20,
        // upper grows by 80 * 20 / 80 to 100, so the highest value sits 20 pixels below the top.
        y.upper += (y.upper - y.lower) * in.aTopSkip[r] / std::max(1, h - in.aTopSkip[r]);
        rects[r]->axis(QCPAxis::atLeft)->setRange(y);
        // No plottable uses the right axis, so rescaling does not reach it.
        rects[r]->axis(QCPAxis::atRight)->setRange(y);
        rects[r]->axis(QCPAxis::atBottom)->setRange(t0 - slot / 2, t1 + slot / 2);
    }

    // Titles: the region's name and each line's newest value in the line's colour.
    auto title = [&](int r, const std::vector<std::pair<QString, QColor>>& runs) {
        int x = in.aRegion[r].left + 4;
        QFontMetrics fm(font);
        for (const auto& [text, color] : runs) {
            auto* t = new QCPItemText(&plot);
            // Items are clipped to the first axis rect by default, which would hide the titles of
            // the lower two.
            t->setClipToAxisRect(false);
            // Set before the coordinates, so that they are taken as pixels and not as axis values.
            t->position->setType(QCPItemPosition::ptAbsolute);
            t->position->setCoords(x, in.aRegion[r].top + 3);
            t->setPositionAlignment(Qt::AlignLeft | Qt::AlignTop);
            t->setFont(font);
            t->setColor(color);
            t->setText(text);
            x += fm.horizontalAdvance(text) + 12;
        }
    };
    auto value = [](const char* name, double v) { return QString::asprintf("%s:%.2f", name, v); };
    title(0, {{QStringLiteral("日线 示例股份"), kText},
              {value("MA5", ma[0].back()), kLines[0]},
              {value("MA10", ma[1].back()), kLines[1]},
              {value("MA20", ma[2].back()), kLines[2]}});
    title(1, {{QStringLiteral("成交量:") + QString::asprintf("%.2f", in.aVolume.back() / 1e4) + QStringLiteral("万"),
               kText}});
    title(2, {{value("MACD", in.aMacd.back()), kText},
              {value("DIF", dif.back()), kLines[0]},
              {value("DEA", dea.back()), kLines[1]}});
    return c;
}

void QcpRender(QcpChart* c)
{
    QCPPainter painter(&c->image);
    // draw() does not paint the background brush, so the fill is needed to erase the previous
    // frame.
    painter.fillRect(c->image.rect(), kBack);
    c->plot.draw(&painter);
}

// The format follows the path's suffix; false means the image could not be written. Call QcpRender
// first, as a new QImage has undefined pixels.
bool QcpSave(QcpChart* c, const std::string& path)
{
    return c->image.save(QString::fromStdString(path));
}

void QcpDestroy(QcpChart* c)
{
    // The plot deletes its axis rects, graphs and text items with itself.
    delete c;
}
