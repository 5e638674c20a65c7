// Cost of painting the skinned grid: a quote list of 5 000 rows shown through a
// window of 40 data rows by 30 columns (offscreen).
//
// BM_FullRepaint: the whole window invalidated and painted (41 x 30 cells).
// BM_OneRowUpdate: one visible row gets new prices (texts set as changed values,
//   each of its cells invalidated, as a quote list does on a push), then painted.
// BM_FullRepaintVirtual: the full repaint of a virtual-mode grid, every cell asked
//   from the owner through GVN_GETDISPINFO.
// BM_SortByPrice: sorting the 5 000 rows by a numeric column.
// "cells" is the number of cells drawn per operation.
// BM_QtFullRepaint, BM_QtOneRowUpdate: the anchor, a QTableView over a table model of
// the same 5 000 x 30 texts and colours in a window of the same size, doing the same two
// operations, as one writes a fast Qt table: the model keeps the rows' texts and colours and
// signals a changed row, and a small delegate fills the selection, sets the pen from the
// foreground role and draws the text in the cell (the default delegate lays every cell out
// through the style, about three times the cost). Times vary between runs on shared machines, so the run ends with the
// grid's times as ratios of the anchor's measured in that run (of the medians with
// --benchmark_repetitions).
#include "ctrlpack/FaceScheme.h"
#include "ctrlpack/GridCtrlSys.h"
#include "ctrlpack/SkinManager.h"

#include "commonlib/NumberFormat.h"

#include "afxwin.h"

#include <benchmark/benchmark.h>

#include <QAbstractTableModel>
#include <QColor>
#include <QCoreApplication>
#include <QAbstractItemDelegate>
#include <QHeaderView>
#include <QPainter>
#include <QTableView>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kRows = 5000;
constexpr int kCols = 30;
constexpr int kVisibleRows = 40;
constexpr int kRowHeight = 24;
constexpr int kHeaderHeight = 28;
constexpr int kColWidth = 60;
constexpr UINT kGridId = 32053;

const wchar_t* const kHeaders[kCols] = {
    L"代码", L"名称", L"最新", L"涨跌", L"涨幅%", L"买价", L"卖价", L"现量", L"总量", L"成交额",
    L"今开", L"最高", L"最低", L"昨收", L"振幅%", L"换手%", L"量比", L"市盈率", L"委比%", L"内盘",
    L"外盘", L"均价", L"总市值", L"流通值", L"涨速%", L"60日%", L"年初%", L"行业", L"地区", L"时间"};

void SetSymbolCell(CGridCtrl& grid, int row, int col, double value, double reference, int mode, BOOL bBlink)
{
    grid.SetCellType(row, col, RUNTIME_CLASS(CGridCellSymbol));
    auto* p = static_cast<CGridCellSymbol*>(grid.GetCell(row, col));
    p->SetShowSymbol(mode);
    p->SetFormat(0x826);
    p->SetText(Float2SymbolString(value, reference, 2), bBlink);
    p->SetCompareFloat(static_cast<float>(value));
}

// A header row over kRows quote rows, code and name fixed on the left.
void SizeQuoteGrid(CGridCtrl& grid)
{
    grid.SetDefCellHeight(kRowHeight);
    grid.SetDefCellWidth(kColWidth);
    grid.SetColumnCount(kCols);
    grid.SetFixedRowCount(1);
    grid.SetFixedColumnCount(2);
    grid.SetRowCount(kRows + 1);
    grid.SetRowHeight(0, kHeaderHeight);
}

// One quote row (key chooses the values; shift moves the price).
void FillRow(CGridCtrl& grid, int row, int key, double shift, BOOL bBlink)
{
    const double prev = 3.0 + (key * 37 % 900) / 10.0;
    const double price = prev * (1.0 + ((key * 53 % 201) - 100) / 1000.0) + shift;
    CString code;
    code.Format(L"%06d", 600000 + key);
    auto* pCode = static_cast<CGridCellSys*>(grid.GetCell(row, 0));
    pCode->SetText(code);
    pCode->SetFormat(0x824);
    pCode->SetDefaultTextColor(ESCReportCode);
    auto* pName = static_cast<CGridCellSys*>(grid.GetCell(row, 1));
    pName->SetText(key % 2 ? L"招商银行" : L"中信证券");
    pName->SetFormat(0x824);
    pName->SetDefaultTextColor(ESCReportName);
    SetSymbolCell(grid, row, 2, price, prev, 0, bBlink);
    SetSymbolCell(grid, row, 3, price - prev, 0, 4, bBlink);
    SetSymbolCell(grid, row, 4, (price - prev) / prev * 100.0, 0, 4, bBlink);
    for (int c = 5; c < kCols; ++c) {
        if (c % 3 == 0) {
            auto* p = static_cast<CGridCellSys*>(grid.GetCell(row, c));
            p->SetFormat(0x826);
            p->SetText(Float2String(1000.0 * (key % 97 + c) + shift * 100.0, 0, true), bBlink);
            p->SetDefaultTextColor(ESCSpecialText);
        } else {
            SetSymbolCell(grid, row, c, price + c * 0.01, prev, 0, bBlink);
        }
    }
}

struct QuoteWindow {
    CWnd parent;
    CGridCtrlSys grid;

    explicit QuoteWindow(bool bVirtual)
    {
        const int cx = kCols * kColWidth, cy = kHeaderHeight + kVisibleRows * kRowHeight;
        parent.CreateEx(0, AfxRegisterWndClass(0), L"bench", WS_POPUP | WS_VISIBLE, 0, 0, cx, cy, nullptr, nullptr);
        grid.Create(CRect(0, 0, cx, cy), &parent, kGridId, WS_CHILD | WS_VISIBLE);
        grid.ShowGridLine(FALSE);
        grid.SetListMode(TRUE);
        grid.SetSingleRowSelection(TRUE);
        if (bVirtual)
            grid.SetVirtualMode(TRUE);
        SizeQuoteGrid(grid);
        if (!bVirtual) {
            for (int c = 0; c < kCols; ++c)
                grid.SetItemText(0, c, kHeaders[c]);
            for (int r = 1; r <= kRows; ++r)
                FillRow(grid, r, r, 0.0, FALSE);
        }
        grid.EnableBlink(TRUE);
        grid.Refresh();
    }
    ~QuoteWindow() { parent.DestroyWindow(); }
};

void BM_FullRepaint(benchmark::State& state)
{
    QuoteWindow w(false);
    w.grid.SetScrollPos32(SB_VERT, 2000);
    w.grid.UpdateWindow();
    const unsigned long start = w.grid.GetDrawnCellCount();
    for (auto _ : state) {
        w.grid.Invalidate(FALSE);
        w.grid.UpdateWindow();
    }
    state.counters["cells"] = double(w.grid.GetDrawnCellCount() - start) / double(state.iterations());
}
BENCHMARK(BM_FullRepaint)->Unit(benchmark::kMillisecond);

void BM_OneRowUpdate(benchmark::State& state)
{
    QuoteWindow w(false);
    w.grid.SetScrollPos32(SB_VERT, 2000);
    w.grid.UpdateWindow();
    const unsigned long start = w.grid.GetDrawnCellCount();
    int i = 0;
    for (auto _ : state) {
        const int row = 2001 + (i % kVisibleRows);
        FillRow(w.grid, row, row, (i % 7) * 0.01, TRUE);
        for (int c = 0; c < kCols; ++c)
            w.grid.InvalidateCellRect(row, c);
        w.grid.UpdateWindow();
        ++i;
    }
    state.counters["cells"] = double(w.grid.GetDrawnCellCount() - start) / double(state.iterations());
}
BENCHMARK(BM_OneRowUpdate)->Unit(benchmark::kMillisecond);

// The owner of a virtual grid: answers every display request.
class CVirtualOwner : public CWnd {
protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
    {
        auto* hdr = reinterpret_cast<NMHDR*>(lParam);
        if (hdr->code != GVN_GETDISPINFO)
            return CWnd::OnNotify(wParam, lParam, pResult);
        GV_ITEM& item = reinterpret_cast<GV_DISPINFO*>(hdr)->item;
        if (item.row == 0) {
            item.strText = kHeaders[item.col];
        } else if (item.col < 2) {
            item.strText.Format(L"%06d", 600000 + item.row);
            item.nFormat = 0x824;
        } else {
            const double prev = 3.0 + (item.row * 37 % 900) / 10.0;
            Float2SymbolString(item.strText, prev * (1.0 + ((item.row * 53 + item.col) % 201 - 100) / 1000.0), prev, 2);
            item.nFormat = 0x826;
        }
        *pResult = 0;
        return TRUE;
    }
};

void BM_FullRepaintVirtual(benchmark::State& state)
{
    const int cx = kCols * kColWidth, cy = kHeaderHeight + kVisibleRows * kRowHeight;
    CVirtualOwner owner;
    owner.CreateEx(0, AfxRegisterWndClass(0), L"bench", WS_POPUP | WS_VISIBLE, 0, 0, cx, cy, nullptr, nullptr);
    CGridCtrlNormalSys grid;
    grid.Create(CRect(0, 0, cx, cy), &owner, kGridId, WS_CHILD | WS_VISIBLE);
    grid.SetVirtualMode(TRUE);
    grid.ShowGridLine(FALSE);
    SizeQuoteGrid(grid);
    grid.SetScrollPos32(SB_VERT, 2000);
    grid.Refresh();
    const unsigned long start = grid.GetDispInfoCount();
    for (auto _ : state) {
        grid.Invalidate(FALSE);
        grid.UpdateWindow();
    }
    state.counters["cells"] = double(grid.GetDispInfoCount() - start) / double(state.iterations());
    owner.DestroyWindow();
}
BENCHMARK(BM_FullRepaintVirtual)->Unit(benchmark::kMillisecond);

void BM_SortByPrice(benchmark::State& state)
{
    QuoteWindow w(false);
    BOOL ascending = TRUE;
    for (auto _ : state) {
        w.grid.SortItems(2, ascending);
        ascending = !ascending;
    }
}
BENCHMARK(BM_SortByPrice)->Unit(benchmark::kMillisecond);

// ---- the anchor: QTableView over a model of the same data ------------------------------------

QString ToQ(const CString& s)
{
    return QString::fromWCharArray(s.GetString(), s.GetLength());
}

class QuoteTableModel : public QAbstractTableModel {
public:
    QuoteTableModel() : m_text(size_t(kRows) * kCols), m_color(size_t(kRows) * kCols)
    {
        for (int r = 0; r < kRows; ++r)
            FillRow(r, r + 1, 0.0);
    }
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : kRows; }
    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : kCols; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        const size_t i = size_t(index.row()) * kCols + size_t(index.column());
        switch (role) {
        case Qt::DisplayRole:
            return m_text[i];
        case Qt::ForegroundRole:
            return m_color[i];
        case Qt::TextAlignmentRole:
            return index.column() < 2 ? int(Qt::AlignLeft | Qt::AlignVCenter) : int(Qt::AlignRight | Qt::AlignVCenter);
        default:
            return QVariant();
        }
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (role == Qt::DisplayRole && orientation == Qt::Horizontal)
            return QString::fromWCharArray(kHeaders[section]);
        return QVariant();
    }
    // The same values as the grid's FillRow, stored as texts and colours.
    void FillRow(int row, int key, double shift)
    {
        const double prev = 3.0 + (key * 37 % 900) / 10.0;
        const double price = prev * (1.0 + ((key * 53 % 201) - 100) / 1000.0) + shift;
        auto set = [&](int col, const QString& text, const QColor& color) {
            m_text[size_t(row) * kCols + size_t(col)] = text;
            m_color[size_t(row) * kCols + size_t(col)] = color;
        };
        auto rise = [](double v, double ref) { return v > ref ? QColor(255, 60, 57) : v < ref ? QColor(0, 230, 0) : QColor(230, 230, 230); };
        CString code;
        code.Format(L"%06d", 600000 + key);
        set(0, ToQ(code), QColor(255, 255, 0));
        set(1, QString::fromWCharArray(key % 2 ? L"招商银行" : L"中信证券"), QColor(255, 255, 0));
        set(2, ToQ(Float2SymbolString(price, prev, 2)), rise(price, prev));
        set(3, ToQ(Float2SymbolString(price - prev, 0, 2)), rise(price, prev));
        set(4, ToQ(Float2SymbolString((price - prev) / prev * 100.0, 0, 2)), rise(price, prev));
        for (int c = 5; c < kCols; ++c) {
            if (c % 3 == 0)
                set(c, ToQ(Float2String(1000.0 * (key % 97 + c) + shift * 100.0, 0, true)), QColor(0, 255, 255));
            else
                set(c, ToQ(Float2SymbolString(price + c * 0.01, prev, 2)), rise(price + c * 0.01, prev));
        }
    }
    void UpdateRow(int row, int key, double shift)
    {
        FillRow(row, key, shift);
        emit dataChanged(index(row, 0), index(row, kCols - 1));
    }

private:
    std::vector<QString> m_text;
    std::vector<QColor> m_color;
};

// What a quote cell needs and no more: the selection, the colour, the text.
class QuoteCellDelegate : public QAbstractItemDelegate {
public:
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (option.state & QStyle::State_Selected)
            painter->fillRect(option.rect, option.palette.highlight());
        painter->setPen(index.data(Qt::ForegroundRole).value<QColor>());
        painter->drawText(option.rect.adjusted(2, 0, -2, 0), index.data(Qt::TextAlignmentRole).toInt(),
                          index.data(Qt::DisplayRole).toString());
    }
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return QSize(kColWidth, kRowHeight); }
};

struct QtQuoteWindow {
    QuoteTableModel model;
    QuoteCellDelegate delegate;
    QTableView view;

    QtQuoteWindow()
    {
        view.setModel(&model);
        view.setItemDelegate(&delegate);
        view.setShowGrid(false);
        view.setSelectionBehavior(QAbstractItemView::SelectRows);
        view.setSelectionMode(QAbstractItemView::SingleSelection);
        view.verticalHeader()->hide();
        view.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        view.verticalHeader()->setDefaultSectionSize(kRowHeight);
        view.horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        view.horizontalHeader()->setDefaultSectionSize(kColWidth);
        view.horizontalHeader()->setFixedHeight(kHeaderHeight);
        view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setFrameShape(QFrame::NoFrame);
        QPalette pal = view.palette();
        pal.setColor(QPalette::Base, Qt::black);
        view.setPalette(pal);
        view.resize(kCols * kColWidth, kHeaderHeight + kVisibleRows * kRowHeight);
        view.show();
        // Qt paints only a window the platform has exposed.
        for (int i = 0; i < 1000 && !(view.windowHandle() && view.windowHandle()->isExposed()); ++i)
            QCoreApplication::processEvents();
        view.scrollTo(model.index(1999, 0), QAbstractItemView::PositionAtTop);
        view.viewport()->repaint();
    }
};

void BM_QtFullRepaint(benchmark::State& state)
{
    QtQuoteWindow w;
    // The header row too, as the grid's full repaint draws its fixed row.
    for (auto _ : state) {
        w.view.horizontalHeader()->viewport()->repaint();
        w.view.viewport()->repaint();
    }
}
BENCHMARK(BM_QtFullRepaint)->Unit(benchmark::kMillisecond);

void BM_QtOneRowUpdate(benchmark::State& state)
{
    QtQuoteWindow w;
    int i = 0;
    for (auto _ : state) {
        const int row = 2000 + (i % kVisibleRows);
        w.model.UpdateRow(row, row + 1, (i % 7) * 0.01);
        // The view asked for the changed cells to be repainted; paint them now, as the
        // grid's UpdateWindow does.
        w.view.viewport()->repaint(0, w.view.rowViewportPosition(row), w.view.viewport()->width(), kRowHeight);
        ++i;
    }
}
BENCHMARK(BM_QtOneRowUpdate)->Unit(benchmark::kMillisecond);

// Prints the runs as the console does, then the grid's times as ratios of the anchor's.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        // With repetitions the median stands for the benchmark.
        for (const Run& r : runs) {
            if (r.error_occurred)
                continue;
            const std::string& name = r.run_name.function_name;
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
                m_medians[name] = r.GetAdjustedRealTime();
            else if (r.run_type == Run::RT_Iteration)
                m_times[name] = r.GetAdjustedRealTime();
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        for (const auto& [name, t] : m_medians)
            m_times[name] = t;
        auto ratio = [this](const char* grid, const char* anchor) {
            auto g = m_times.find(grid), a = m_times.find(anchor);
            if (g != m_times.end() && a != m_times.end() && a->second > 0)
                std::printf("  %-16s %.2fx of QTableView (%s)\n", grid, g->second / a->second, anchor);
        };
        std::printf("grid / anchor, measured in this run:\n");
        ratio("BM_FullRepaint", "BM_QtFullRepaint");
        ratio("BM_OneRowUpdate", "BM_QtOneRowUpdate");
    }

private:
    std::map<std::string, double> m_times, m_medians;
};

int g_argc = 0;
char** g_argv = nullptr;

// Windows need the application object: the benchmarks run inside its initialisation.
class CBenchApp : public CWinApp {
public:
    BOOL InitInstance() override
    {
        benchmark::Initialize(&g_argc, g_argv);
        RatioReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        benchmark::Shutdown();
        return FALSE;
    }
};
CBenchApp theApp;

} // namespace

int main(int argc, char** argv)
{
    g_argc = argc;
    g_argv = argv;
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (!std::getenv("QT_QPA_OFFSCREEN_SCREEN_SIZE"))
        setenv("QT_QPA_OFFSCREEN_SCREEN_SIZE", "1920x1080", 0);
    // Keep the user's own settings out of it: per-user folders point to a temporary one.
    std::string home = "/tmp/vexa-bench-grid-" + std::to_string(getpid());
    for (const char* var : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
        std::string dir = home + "/" + var;
        std::filesystem::create_directories(dir);
        setenv(var, dir.c_str(), 1);
    }
    AfxWinMain(argc, argv);
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
    return 0;
}
