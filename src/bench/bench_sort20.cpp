// Cost of the ranking board on the UI thread: the Hong Kong stocks' board (by change %) over a
// market of 50 Hong Kong stocks (the embedded market's 30 and 20 more of a bench universe),
// all 50 rows shown (1 400 x 1 200, offscreen, on the test clock), each stock's price pushed
// once a simulated second.
//
// BM_Sort20Second: one simulated second: the 50 pushes taken by the board (each a new last
//   price a few steps on, a deal's volume and amount, the best bid and ask), then the clock
//   moved on in four steps of 250 ms with the loop run (the grid paints the changed rows and
//   ends the flashes). "rows/s" are the rows refilled, "cells/s" the cells painted.
// BM_Sort20OneRow: one push taken and its row repainted.
// BM_QtOneRow: the anchor: a QTableView over a table model of the board's rows (the same texts
//   and colours) with a small delegate, one row's cells set, signalled and the row repainted.
//
// The lines at the end time both sides in turns (medians of short rounds), so a busy spell of
// the machine falls on both alike; the share of one core is the board's processor time per
// simulated second, and the ratio of the one-row updates comes last.
//
// Beside the board, in the same second, the extended Hong Kong panel (1 100 x 640) on 00700
// takes a level-2 record four times a second: both broker queues move on by one place and
// the panel refills and repaints them (its debounce holds what comes within 250 ms for its
// timer). Its time is part of the second's.
#include "app/MainFrm.h"
#include "centerhub/AbsCenterManager.h"
#include "commonlib/PathFactory.h"
#include "ctrlpack/GridCellSys.h"
#include "ioview/panels/IoViewSingleReportEx.h"
#include "ioview/panels/IoViewSort20.h"
#include "platform_test.h"
#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"
#include "quotemodel/RealtimeLevel2.h"
#include "quotemodel/RealtimePrice.h"

#include "bench_support.h"

#include "afxwin.h"

#include <benchmark/benchmark.h>

#include <QBrush>
#include <QColor>
#include <QCoreApplication>
#include <QHeaderView>
#include <QAbstractItemDelegate>
#include <QAbstractTableModel>
#include <QPainter>
#include <QTableView>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace pt = platform::test;

namespace {

constexpr int kStocks = 50;
constexpr int kWidth = 1400;
constexpr int kHeight = 1200;
constexpr int64_t kStart = 1717381800;  // 2024-06-03 10:30 Beijing, both markets trading

QString ToQ(const CString& s)
{
    return QString::fromWCharArray(s.GetString(), s.GetLength());
}

// Something else the UI thread does within each simulated second (started once the board
// is up).
struct T_SecondLeg {
    const char* name;
    std::function<bool(CAbsCenterManager*)> start;
    std::function<void(int iQuarter)> quarter;  // four times a simulated second
    std::function<void()> stop;
};

// The extended Hong Kong panel on 00700, its queues moved on four times a second ("panel
// cells/s": the cells of its page painted).
struct HkPanelLeg {
    CWnd parent;
    CIoViewSingleReportEx* panel = nullptr;
    CMerch* merch = nullptr;
    unsigned long DrawnCells() { return panel ? panel->GetGrid().GetDrawnCellCount() : 0; }

    bool Start(CAbsCenterManager* center)
    {
        merch = center->GetMerchManager()->FindMerch(L"00700", 2002);
        if (!merch)
            return false;
        benchsupport::CreateHostWindow(parent, 1100, 640, L"HK");
        panel = new CIoViewSingleReportEx;
        panel->SetCenterManager(center);
        benchsupport::CreateHostedView(*panel, parent, 1100, 640, 2);
        pt::Pump();
        panel->OnVDataMerchChanged(2002, merch->GetCode(), merch);
        for (int i = 0; i < 20; ++i) {
            center->WaitWorkerIdle(60000);
            pt::Pump();
        }
        // Queues of twenty brokers a side when the market has not sent its own yet.
        CRealtimeLevel2* l2 = merch->GetOrCreateRealtimeLevel2();
        for (CLevel2DetailArray* side : {&l2->m_aBuyDetails, &l2->m_aSellDetails})
            for (int i = int(side->GetSize()); i < 20; ++i) {
                CLevel2Detail d;
                d.m_iValue = i == 8 ? 1 : 1000 + 37 * i + (side == &l2->m_aSellDetails ? 5 : 0);
                d.m_iKind = i == 8 ? CLevel2Detail::EKSpread : CLevel2Detail::EKBroker;
                side->Add(d);
            }
        return panel->GetMerchXml() == merch;
    }
    void Quarter(int)
    {
        CRealtimeLevel2* l2 = merch->GetOrCreateRealtimeLevel2();
        for (CLevel2DetailArray* side : {&l2->m_aBuyDetails, &l2->m_aSellDetails})
            if (side->GetSize() > 1) {
                const CLevel2Detail first = side->GetAt(0);
                side->RemoveAt(0);
                side->Add(first);
            }
        panel->OnVDataRealtimeLevel2Update(merch);
    }
    void Stop()
    {
        if (!panel)
            return;
        panel->DestroyWindow();
        parent.DestroyWindow();
        pt::Pump();
        panel->SetCenterManager(nullptr);
        delete panel;
        panel = nullptr;
    }
};
HkPanelLeg g_HkPanelLeg;

std::vector<T_SecondLeg> g_aSecondLegs = {
    {"the extended Hong Kong panel's level 2", [](CAbsCenterManager* c) { return g_HkPanelLeg.Start(c); },
     [](int q) { g_HkPanelLeg.Quarter(q); }, [] { g_HkPanelLeg.Stop(); }},
};

// The embedded market's data files with 20 more Hong Kong stocks, in a folder of their own.
bool WriteBenchUniverse(const std::filesystem::path& dir)
{
    return benchsupport::WriteBenchMarket(dir, [&](std::ostream& out) {
        for (int i = 0; i < 20; ++i) {
            char line[160];
            std::snprintf(line, sizeof line, "2002,068%02d,港股样本%02d,GGYB,stock,120000,120000,%d.00,综合企业,香港,港股通,lot=500\n", i + 1,
                          i + 1, 8 + 3 * i);
            out << line;
        }
    });
}

// The market, the board showing the Hong Kong stocks by change, every row's merchandise.
struct Setup : benchsupport::CBenchSession {
    CIoViewSort20* view = nullptr;
    std::vector<CMerch*> rows;
    int step = 0;

    bool Start()
    {
        home = benchsupport::BenchHome("sort20");
        if (!WriteBenchUniverse(std::filesystem::path(home) / "market"))
            return false;
        T_CenterConfig c = benchsupport::BenchCenterConfig(home, 3, kStart);
        c.m_StrMarketDataDir = CString((home + "/market").c_str());
        OpenCenter(c);
        CMarket* market = center ? center->GetMerchManager()->FindMarket(2002) : nullptr;
        if (!market || market->m_MerchsPtr.GetSize() < kStocks)
            return false;
        InstallFrame();
        OpenHost(kWidth, kHeight);
        view = new CIoViewSort20;
        view->SetCenterManager(center);
        CreateChild(*view, kWidth, kHeight);
        view->DoInitNoXml();
        for (int i = 0; i < 100; ++i) {
            center->WaitWorkerIdle(60000);
            pt::Pump();
            if (view->GetListedCount() == kStocks && Filled())
                break;
        }
        for (int r = 1; r <= view->GetListedCount(); ++r)
            rows.push_back(view->GetRowMerch(r));
        const CCellRange visible = view->GetGrid().GetVisibleNonFixedCellRange();
        if (int(rows.size()) != kStocks || !visible.IsValid() || visible.GetMaxRow() < kStocks)
            return false;
        for (T_SecondLeg& leg : g_aSecondLegs)
            if (leg.start && !leg.start(center))
                return false;
        pt::AdvanceClock(2000);
        pt::Pump();
        return true;
    }
    bool Filled()
    {
        for (int r = 1; r <= view->GetListedCount(); ++r)
            if (CString(view->GetGrid().GetItemText(r, 5)).IsEmpty())
                return false;
        return true;
    }
    benchsupport::CBenchRandom random{12345};
    // A push of one stock: the last price a few steps on (a walk), a deal's volume and amount,
    // the best bid and ask around the price.
    void Push(CMerch* m)
    {
        CRealtimePrice* p = m->GetOrCreateRealtimePrice();
        const float tick = m->m_MerchInfo.m_fPriceTick > 0 ? m->m_MerchInfo.m_fPriceTick : 0.01f;
        const int steps = int(random.Next() % 5) - 2;
        p->m_fPriceNew = std::max(tick, p->m_fPriceNew + float(steps) * tick);
        const float volume = float(500 * (1 + random.Next() % 20));
        p->m_fVolumeCur = volume;
        p->m_fVolumeTotal += volume;
        p->m_fAmountTotal += volume * p->m_fPriceNew;
        p->m_fPriceHigh = std::max(p->m_fPriceHigh, p->m_fPriceNew);
        p->m_fPriceLow = std::min(p->m_fPriceLow, p->m_fPriceNew);
        p->m_astBuyPrices[0].m_fPrice = p->m_fPriceNew - tick;
        p->m_astSellPrices[0].m_fPrice = p->m_fPriceNew;
        ++step;
        view->OnVDataRealtimePriceUpdate(m);
    }
    // One simulated second: every stock pushed, the clock moved on and the loop run.
    void Second()
    {
        for (CMerch* m : rows)
            Push(m);
        for (int q = 0; q < 4; ++q) {
            for (T_SecondLeg& leg : g_aSecondLegs)
                if (leg.quarter)
                    leg.quarter(q);
            pt::AdvanceClock(250);
            pt::Pump();
        }
    }
    // One row's push with its repaint.
    void OneRow(int i)
    {
        Push(rows[size_t(i % kStocks)]);
        pt::Pump();
    }
    void Stop()
    {
        for (T_SecondLeg& leg : g_aSecondLegs)
            if (leg.stop)
                leg.stop();
        CloseView(view);
        Close();
    }
};

// The anchor, as one writes a fast Qt table: a table model over the board's rows (each cell's
// text and colour kept, a row's set anew and signalled as changed) and a small delegate that
// sets the pen from the foreground role and draws the text, in a QTableView of the same size.
class BoardModel : public QAbstractTableModel {
public:
    struct T_Cell {
        QString text;
        QColor colour;
    };
    std::vector<std::vector<T_Cell>> rows;
    std::vector<QString> header;

    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : int(rows.size()); }
    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : int(header.size()); }
    QVariant data(const QModelIndex& index, int role) const override
    {
        const T_Cell& c = rows[size_t(index.row())][size_t(index.column())];
        switch (role) {
        case Qt::DisplayRole: return c.text;
        case Qt::ForegroundRole: return c.colour;
        case Qt::TextAlignmentRole:
            return index.column() < 4 ? int(Qt::AlignCenter) : int(Qt::AlignRight | Qt::AlignVCenter);
        default: return QVariant();
        }
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section >= int(header.size()))
            return QVariant();
        return header[size_t(section)];
    }
    void RowChanged(int r) { emit dataChanged(index(r, 0), index(r, int(header.size()) - 1)); }
};

class BoardCellDelegate : public QAbstractItemDelegate {
public:
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (option.state & QStyle::State_Selected)
            painter->fillRect(option.rect, option.palette.highlight());
        painter->setPen(index.data(Qt::ForegroundRole).value<QColor>());
        painter->drawText(option.rect.adjusted(2, 0, -2, 0), index.data(Qt::TextAlignmentRole).toInt(),
                          index.data(Qt::DisplayRole).toString());
    }
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return QSize(60, 20); }
};

struct QtTable {
    BoardModel model;
    BoardCellDelegate delegate;
    QTableView table;
    CIoViewSort20* view = nullptr;

    void Start(CIoViewSort20& v)
    {
        view = &v;
        CGridCtrlSys& grid = v.GetGrid();
        for (int c = 0; c < grid.GetColumnCount(); ++c)
            model.header.push_back(ToQ(grid.GetItemText(0, c)));
        model.rows.resize(size_t(grid.GetRowCount() - 1));
        for (int r = 1; r < grid.GetRowCount(); ++r)
            SetRow(r);
        table.setModel(&model);
        table.setItemDelegate(&delegate);
        table.setShowGrid(false);
        table.verticalHeader()->hide();
        table.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        table.verticalHeader()->setDefaultSectionSize(grid.GetRowHeight(1));
        table.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        table.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        table.setFrameShape(QFrame::NoFrame);
        QPalette pal = table.palette();
        pal.setColor(QPalette::Base, Qt::black);
        table.setPalette(pal);
        table.resize(kWidth, kHeight);
        for (int c = 0; c < grid.GetColumnCount(); ++c)
            table.setColumnWidth(c, grid.GetColumnWidth(c));
        Show();
    }
    // Row r of the board (grid row r): its texts, a symbol cell's colour by its mark.
    void SetRow(int r)
    {
        CGridCtrlSys& grid = view->GetGrid();
        std::vector<BoardModel::T_Cell>& row = model.rows[size_t(r - 1)];
        row.resize(size_t(grid.GetColumnCount()));
        for (int c = 0; c < grid.GetColumnCount(); ++c) {
            CGridCellBase* cell = grid.GetCell(r, c);
            CString text = cell ? CString(cell->GetText()) : CString();
            QColor colour(230, 230, 230);
            if (auto* s = dynamic_cast<CGridCellSymbol*>(cell)) {
                colour = s->GetSymbolMark() > 0 ? QColor(255, 60, 57) : s->GetSymbolMark() < 0 ? QColor(0, 230, 0) : colour;
                text = s->GetShowText();
            }
            row[size_t(c)] = {ToQ(text), colour};
        }
        model.RowChanged(r - 1);
    }
    void Show()
    {
        table.show();
        for (int i = 0; i < 1000 && !(table.windowHandle() && table.windowHandle()->isExposed()); ++i)
            QCoreApplication::processEvents();
    }
    void Hide()
    {
        table.hide();
        QCoreApplication::processEvents();
    }
    // The same push's row: its items set and the row repainted.
    void OneRow(int i)
    {
        const int r = 1 + i % kStocks;
        SetRow(r);
        const QRect rowRect(0, table.rowViewportPosition(r - 1), table.viewport()->width(), table.rowHeight(r - 1));
        table.viewport()->repaint(rowRect);
    }
};

void BM_Sort20Second(benchmark::State& state)
{
    Setup s;
    if (!s.Start()) {
        state.SkipWithError("no board of 50 Hong Kong stocks");
        s.Stop();
        return;
    }
    const int fills = s.view->GetRowFillCount();
    const unsigned long cells = s.view->GetGrid().GetDrawnCellCount();
    const unsigned long panelCells = g_HkPanelLeg.DrawnCells();
    for (auto _ : state)
        s.Second();
    state.counters["rows/s"] = double(s.view->GetRowFillCount() - fills) / double(state.iterations());
    state.counters["cells/s"] = double(s.view->GetGrid().GetDrawnCellCount() - cells) / double(state.iterations());
    state.counters["panel cells/s"] = double(g_HkPanelLeg.DrawnCells() - panelCells) / double(state.iterations());
    s.Stop();
}
BENCHMARK(BM_Sort20Second)->Iterations(200)->Unit(benchmark::kMicrosecond);

void BM_Sort20OneRow(benchmark::State& state)
{
    Setup s;
    if (!s.Start()) {
        state.SkipWithError("no board of 50 Hong Kong stocks");
        s.Stop();
        return;
    }
    int i = 0;
    for (auto _ : state)
        s.OneRow(i++);
    s.Stop();
}
BENCHMARK(BM_Sort20OneRow)->Iterations(2000)->Unit(benchmark::kMicrosecond);

void BM_QtOneRow(benchmark::State& state)
{
    Setup s;
    if (!s.Start()) {
        state.SkipWithError("no board of 50 Hong Kong stocks");
        s.Stop();
        return;
    }
    QtTable q;
    q.Start(*s.view);
    int i = 0;
    for (auto _ : state)
        q.OneRow(i++);
    s.Stop();
}
BENCHMARK(BM_QtOneRow)->Iterations(2000)->Unit(benchmark::kMicrosecond);

// Both sides in turns: 15 rounds of 10 simulated seconds, and of 200 one-row updates of the
// board and of the anchor.
void PrintLines()
{
    Setup s;
    if (!s.Start()) {
        std::printf("ranking board: no board of 50 Hong Kong stocks\n");
        s.Stop();
        return;
    }
    QtTable q;
    q.Start(*s.view);
    constexpr int kSeconds = 10, kRows = 200;
    std::vector<double> seconds, ours, anchor;
    int i = 0;
    for (int round = 0; round < 15; ++round) {
        q.Hide();
        for (int k = 0; k < 5; ++k) {
            QCoreApplication::processEvents();
            pt::Pump();
        }
        double t0 = benchsupport::ThreadMicros();
        for (int k = 0; k < kSeconds; ++k)
            s.Second();
        double t1 = benchsupport::ThreadMicros();
        seconds.push_back((t1 - t0) / kSeconds);
        t0 = benchsupport::ThreadMicros();
        for (int k = 0; k < kRows; ++k)
            s.OneRow(i + k);
        t1 = benchsupport::ThreadMicros();
        ours.push_back((t1 - t0) / kRows);
        q.Show();
        t0 = benchsupport::ThreadMicros();
        for (int k = 0; k < kRows; ++k)
            q.OneRow(i + k);
        t1 = benchsupport::ThreadMicros();
        anchor.push_back((t1 - t0) / kRows);
        i += kRows;
    }
    const double sec = benchsupport::Median(seconds), o = benchsupport::Median(ours), a = benchsupport::Median(anchor);
    std::printf("ranking board, 50 Hong Kong stocks each pushed once a second%s: %.3f ms a simulated second "
                "(%.2f %% of a core, target 0.5 %%)\n",
                g_aSecondLegs.empty() ? "" : ", with the extended panel's level 2 four times a second", sec / 1000.0, sec / 10000.0);
    std::printf("ranking board, one row's push with its repaint: %.1f us, QTableView row set and repainted: %.1f us: "
                "%.2fx (target 0.3x)\n",
                o, a, a > 0 ? o / a : 0.0);
    s.Stop();
}

benchsupport::CBenchApp theApp(PrintLines);

}  // namespace

int main(int argc, char** argv)
{
    return benchsupport::RunBenchMain(argc, argv, "sort20", true);
}
