// Cost of the time-and-sales view on the UI thread over a busy day: 20 000 deals of 600000 in
// the morning (one every 0.36 s), then the market going on at 4 deals a second; the view in the
// normal list (360 x 900) and in the paged table (1 600 x 900), offscreen, on the test clock.
//
// BM_TimeSaleListSecond, BM_TimeSalePagedSecond: one simulated second: four realtime deals 250 ms
//   apart, each taken by the view, the clock moved on and the loop run (the coalescing timer
//   rebuilds the table, the grid repaints; the paged table following the newest deals moves its
//   picture on by the deals that came and paints only the rows it uncovers). "cells/s" are the
//   cells painted a second, "moved/s" the rebuilds that moved the picture.
// BM_QtListSecond, BM_QtPagedSecond: the anchor, as one writes a fast Qt table: a QTableView
//   over a table model of the deals (each deal's texts and colours made once, when it comes; the
//   shown cells read from them) that signals its cells changed, and a small delegate that sets
//   the pen from the foreground role and draws the text; the model told and the table repainted
//   as often as the view rebuilt its table in a simulated second. The same texts and colours
//   as the view's.
//
// The ratio lines at the end time both sides in turns (medians of short runs), so a busy spell
// of the machine falls on both alike; the share of one core is the view's time per simulated
// second.
#include "centerhub/AbsCenterManager.h"
#include "commonlib/NumberFormat.h"
#include "ioview/panels/IoViewTimeSale.h"
#include "platform_test.h"
#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"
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
#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace pt = platform::test;

namespace {

constexpr int kTicks = 20000;
constexpr int kDealsPerSecond = 4;
constexpr int kHeight = 900;
constexpr int kListWidth = 360;
constexpr int kPagedWidth = 1600;

CGmtTime At(int hhmm)
{
    return GmtTimeFromMarketTime(2024, 6, 3, hhmm / 100, hhmm % 100);  // a trading Monday
}

QString ToQ(const CString& s)
{
    return QString::fromWCharArray(s.GetString(), s.GetLength());
}

// The market, the merchandise with its busy day, and the view in one presentation.
struct Setup : benchsupport::CBenchSession {
    CMerch* merch = nullptr;
    CIoViewTimeSale* view = nullptr;
    int64_t nextMs = 0;
    int cents = 1000;
    benchsupport::CBenchRandom random{12345};

    CTick MakeDeal(int iStepMs)
    {
        CTick t;
        nextMs += iStepMs;
        t.m_TimeCurrent = CMsTime(CGmtTime(At(930).GetTime() + nextMs / 1000), int(nextMs % 1000));
        cents = std::clamp(cents + int(random.Next() % 5) - 2, 900, 1100);
        t.m_fPrice = float(cents) / 100.f;
        t.m_fVolume = float(100 * (1 + random.Next() % 50));
        t.m_fAmount = t.m_fPrice * t.m_fVolume;
        t.m_eTradeKind = random.Next() % 3;
        return t;
    }

    bool Start(int iWidth)
    {
        home = benchsupport::BenchHome("ts") + "-" + std::to_string(iWidth);
        std::filesystem::create_directories(home);
        T_CenterConfig c = benchsupport::BenchCenterConfig(home, 1, At(1400).GetTime());
        OpenCenter(c);
        merch = center ? center->GetMerchManager()->FindMerch(L"600000", 1) : nullptr;
        if (!merch)
            return false;
        OpenHost(iWidth, kHeight);
        view = new CIoViewTimeSale;
        CreateChild(*view, iWidth, kHeight);
        view->SetCenterManager(center);
        pt::Pump();
        merch->GetOrCreateRealtimePrice()->m_fPricePrevClose = 10.f;
        CTickArray& a = merch->GetOrCreateTimeSales()->m_Ticks;
        a.RemoveAll();
        for (int i = 0; i < kTicks; ++i)
            a.Add(MakeDeal(360));
        view->OnVDataMerchChanged(1, L"600000", merch);
        pt::Pump();
        return view->GetTicks().GetSize() == kTicks;
    }
    // One simulated second: the deals arrive, the clock moves, the loop runs.
    void Second()
    {
        for (int i = 0; i < kDealsPerSecond; ++i) {
            merch->m_pMerchTimeSales->m_Ticks.Add(MakeDeal(1000 / kDealsPerSecond));
            view->OnVDataRealtimeTickUpdate(merch);
            pt::AdvanceClock(1000 / kDealsPerSecond);
            pt::Pump();
        }
    }
    void Stop()
    {
        CloseView(view);
        Close();
    }
};

// The anchor's model: the shown cells of the newest deals (the list: the last 50, oldest at the
// top; the table: the newest page from the bottom right, in groups of time, price and volume).
class DealTableModel : public QAbstractTableModel {
public:
    struct T_Row {
        QString time, price, volume;
        QColor priceColour, sideColour;
    };
    QColor rise = QColor(255, 60, 57), fall = QColor(0, 230, 0), keep = QColor(230, 230, 230);

    void Start(const CIoViewTimeSale& v)
    {
        view = &v;
        rows = v.IsPaged() ? v.GetRows() - 1 : int(CIoViewTimeSale::kNormalTicks);
        groups = v.IsPaged() ? v.GetGroups() : 1;
        Take();
    }
    // The deals that came since, formatted once each.
    void Take()
    {
        const auto& ticks = view->GetTicks();
        for (int i = int(deals.size()), n = int(ticks.GetSize()); i < n; ++i) {
            const CTick& t = ticks[i];
            const float prev = i > 0 ? ticks[i - 1].m_fPrice : 10.f;
            T_Row r;
            const int64_t sec = (t.m_TimeCurrent.GetTime().GetTime() + 8 * 3600) % 86400;
            CString time;
            time.Format(L"%02d:%02d:%02d", int(sec / 3600), int(sec / 60 % 60), int(sec % 60));
            r.time = ToQ(time);
            CString price = Float2SymbolString(t.m_fPrice, prev, 2, false, true);
            r.priceColour = price[0] == L'+' ? rise : price[0] == L'-' ? fall : keep;
            price = StripSymbolStringMark(price);
            if (t.m_fPrice != prev)
                price += t.m_eTradeKind == ETKBuy ? L"↑" : t.m_eTradeKind == ETKSell ? L"↓" : L"";
            r.price = ToQ(price);
            r.volume = ToQ(Float2String(t.m_fVolume, 0, true, true));
            r.sideColour = t.m_eTradeKind == ETKBuy ? rise : t.m_eTradeKind == ETKSell ? fall : keep;
            deals.push_back(std::move(r));
        }
    }
    // New deals move every shown cell on: take them and say so.
    void Update()
    {
        Take();
        emit dataChanged(index(0, 0), index(rows - 1, 3 * groups - 1));
    }
    // The deal in a cell, or null for an empty one.
    const T_Row* At(int row, int col) const
    {
        const int n = int(deals.size());
        const int shown = std::min(n, rows * groups);
        int k;  // how many deals are newer
        if (groups > 1)
            k = (groups - 1 - col / 3) * rows + (rows - 1 - row);
        else
            k = shown - 1 - row;
        return k >= 0 && k < shown ? &deals[size_t(n - 1 - k)] : nullptr;
    }
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : rows; }
    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : 3 * groups; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        const T_Row* r = At(index.row(), index.column());
        if (!r)
            return QVariant();
        const int part = index.column() % 3;
        switch (role) {
        case Qt::DisplayRole: return part == 0 ? r->time : part == 1 ? r->price : r->volume;
        case Qt::ForegroundRole: return part == 0 ? keep : part == 1 ? r->priceColour : r->sideColour;
        case Qt::TextAlignmentRole:
            return part == 2 ? int(Qt::AlignRight | Qt::AlignVCenter) : int(Qt::AlignLeft | Qt::AlignVCenter);
        default: return QVariant();
        }
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
            return QVariant();
        static const QString kNames[3] = {QStringLiteral("(时间)"), QStringLiteral("价格"), QStringLiteral("现手")};
        return kNames[section % 3];
    }

    const CIoViewTimeSale* view = nullptr;
    int rows = 0, groups = 1;
    std::vector<T_Row> deals;
};

// What a deal's cell needs: the colour and the text.
class DealCellDelegate : public QAbstractItemDelegate {
public:
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QVariant text = index.data(Qt::DisplayRole);
        if (!text.isValid())
            return;
        painter->setPen(index.data(Qt::ForegroundRole).value<QColor>());
        painter->drawText(option.rect.adjusted(2, 0, -2, 0), index.data(Qt::TextAlignmentRole).toInt(), text.toString());
    }
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return QSize(60, 20); }
};

// The anchor: the rows the view shows, in a QTableView of the same size.
struct QtTable {
    DealTableModel model;
    DealCellDelegate delegate;
    QTableView table;

    void Start(const CIoViewTimeSale& v, int iWidth)
    {
        model.Start(v);
        table.setModel(&model);
        table.setItemDelegate(&delegate);
        table.setShowGrid(false);
        table.verticalHeader()->hide();
        table.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        table.verticalHeader()->setDefaultSectionSize(20);
        table.horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
        if (!v.IsPaged())
            table.horizontalHeader()->hide();
        table.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        table.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        table.setFrameShape(QFrame::NoFrame);
        QPalette pal = table.palette();
        pal.setColor(QPalette::Base, Qt::black);
        table.setPalette(pal);
        table.resize(iWidth, kHeight);
        Show();
        Reset();
    }
    // Over the view's window while the anchor is timed, hidden while the view is.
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
    // The new deals taken and the table painted.
    void Reset()
    {
        model.Update();
        if (model.groups == 1)
            table.scrollToBottom();
        table.viewport()->repaint();
    }
};

// The UI thread's processor time (everything both sides do runs on it).
struct Clock {
    using time_point = double;
    static double now() { return benchsupport::ThreadMicros(); }
};

double Micros(double a, double b)
{
    return b - a;
}

void RunViewSeconds(benchmark::State& state, int iWidth)
{
    Setup s;
    if (!s.Start(iWidth)) {
        state.SkipWithError("no day of deals for 600000");
        s.Stop();
        return;
    }
    const unsigned long before = s.view->GetRefreshCount();
    const unsigned long cells = s.view->GetPagedGrid().GetDrawnCellCount() + s.view->GetNormalGrid().GetDrawnCellCount();
    for (auto _ : state)
        s.Second();
    state.counters["cells/s"] = double(s.view->GetPagedGrid().GetDrawnCellCount() + s.view->GetNormalGrid().GetDrawnCellCount() - cells) / double(state.iterations());
    state.counters["rebuilds/s"] = double(s.view->GetRefreshCount() - before) / double(state.iterations());
    state.counters["moved/s"] = double(s.view->GetScrolledRefreshCount()) / double(state.iterations());
    state.counters["paged"] = s.view->IsPaged() ? 1 : 0;
    s.Stop();
}

void BM_TimeSaleListSecond(benchmark::State& state) { RunViewSeconds(state, kListWidth); }
BENCHMARK(BM_TimeSaleListSecond)->Iterations(200)->Unit(benchmark::kMicrosecond);

void BM_TimeSalePagedSecond(benchmark::State& state) { RunViewSeconds(state, kPagedWidth); }
BENCHMARK(BM_TimeSalePagedSecond)->Iterations(200)->Unit(benchmark::kMicrosecond);

// The anchor: as many updates and repaints per second as the view rebuilt its table.
void RunQtSeconds(benchmark::State& state, int iWidth)
{
    Setup s;
    if (!s.Start(iWidth)) {
        state.SkipWithError("no day of deals for 600000");
        s.Stop();
        return;
    }
    const unsigned long before = s.view->GetRefreshCount();
    for (int i = 0; i < 20; ++i)
        s.Second();
    const int perSecond = std::max(1, int((s.view->GetRefreshCount() - before + 10) / 20));
    QtTable q;
    q.Start(*s.view, iWidth);
    for (auto _ : state)
        for (int i = 0; i < perSecond; ++i)
            q.Reset();
    state.counters["updates/s"] = perSecond;
    s.Stop();
}

void BM_QtListSecond(benchmark::State& state) { RunQtSeconds(state, kListWidth); }
BENCHMARK(BM_QtListSecond)->Iterations(200)->Unit(benchmark::kMicrosecond);

void BM_QtPagedSecond(benchmark::State& state) { RunQtSeconds(state, kPagedWidth); }
BENCHMARK(BM_QtPagedSecond)->Iterations(200)->Unit(benchmark::kMicrosecond);

// Both sides in turns for one presentation: medians of 15 rounds of 10 simulated seconds of the
// view and the anchor's updates of those seconds.
void PrintRatio(const char* pszName, int iWidth)
{
    Setup s;
    if (!s.Start(iWidth)) {
        s.Stop();
        return;
    }
    QtTable q;
    q.Start(*s.view, iWidth);
    std::vector<double> ours, anchor;
    unsigned long rebuilds = 0;
    constexpr int kSeconds = 10;
    for (int round = 0; round < 15; ++round) {
        q.Hide();
        // The view's window shown again is painted before its seconds are timed.
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
            pt::Pump();
        }
        const unsigned long before = s.view->GetRefreshCount();
        const double t0 = Clock::now();
        for (int i = 0; i < kSeconds; ++i)
            s.Second();
        const double t1 = Clock::now();
        const unsigned long n = s.view->GetRefreshCount() - before;
        rebuilds += n;
        q.Show();
        const double t2 = Clock::now();
        for (unsigned long i = 0; i < n; ++i)
            q.Reset();
        const double t3 = Clock::now();
        ours.push_back(Micros(t0, t1) / kSeconds);
        anchor.push_back(Micros(t2, t3) / kSeconds);
    }
    std::sort(ours.begin(), ours.end());
    std::sort(anchor.begin(), anchor.end());
    const double o = ours[ours.size() / 2], a = anchor[anchor.size() / 2];
    std::printf("time and sales, %s, %d deals, %.1f rebuilds a second: the view %.3f ms a simulated second "
                "(%.2f %% of a core, target 0.5 %%), QTableView told and repainted %.3f ms: %.2fx (target 0.3x)\n",
                pszName, int(s.view->GetTicks().GetSize()), double(rebuilds) / (15.0 * kSeconds), o / 1000.0,
                o / 10000.0, a / 1000.0, o / a);
    s.Stop();
}

void PrintRatios()
{
    PrintRatio("normal list", kListWidth);
    PrintRatio("paged table", kPagedWidth);
}

benchsupport::CBenchApp theApp(PrintRatios);

}  // namespace

int main(int argc, char** argv)
{
    return benchsupport::RunBenchMain(argc, argv, "ts", true);
}
