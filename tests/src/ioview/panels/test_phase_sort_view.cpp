// The phase ranking's list without a market: its columns per sort type, the order each column
// sorts in, header clicks, the menu names of collection blocks, its layout element (ranges
// after 2038, escaped names), where the circulating capital comes from, and the worker's
// lifetime (a new start, a stop during its question, the view's end).
#include "phase_sort_support.h"

#include "quotemodel/MerchData.h"
#include "quotemodel/RealtimePrice.h"

#include <tinyxml.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

using namespace phasetest;

namespace {

using PhaseSortView = PhaseViewTest;

std::vector<int> TypesOf(int iSortType)
{
    CArray<int, int> a;
    CIoViewPhaseSort::BuildColumnList(iSortType, a);
    return std::vector<int>(a.GetData(), a.GetData() + a.GetSize());
}

}  // namespace

TEST(PhaseSortColumns, TheFourteenColumnsOfEachSortType)
{
    const struct {
        int sortType;
        std::vector<int> types;
    } cases[] = {
        {0, {0, 1, 2, 3, 7, 8, 9, 10, 6, 11, 12, 13, 4, 5}},
        {1, {0, 1, 2, 4, 7, 8, 9, 10, 6, 11, 12, 13, 3, 5}},
        {2, {0, 1, 2, 5, 7, 8, 9, 10, 6, 11, 12, 13, 4, 3}},
        {3, {0, 1, 2, 6, 7, 8, 9, 10, 3, 11, 12, 13, 4, 5}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TypesOf(c.sortType), c.types) << c.sortType;
    // A type the table lacks gets the empty entry.
    EXPECT_EQ(CIoViewPhaseSort::GetColumnHeader(99).m_eType, int(CIoViewPhaseSort::EPHTNone));
    EXPECT_EQ(CIoViewPhaseSort::GetColumnHeader(3).m_fRowHeight, 1.5f);
    EXPECT_EQ(CStringA(CW2A(CIoViewPhaseSort::GetColumnHeader(5).m_StrName, CP_UTF8)), CStringA("5日量变%"));
}

TEST(PhaseSortColumns, CollectionBlockNamesInTheMenu)
{
    const struct {
        const wchar_t* name;
        const wchar_t* shown;
    } cases[] = {
        {L"一二三四五六七", L"一二三四五六七"},
        {L"一二三四五六七八", L"一二三四五六..."},
        {L"短", L"短"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CIoViewPhaseSort::ShortMenuName(c.name), CString(c.shown));
}

// Three merchandise whose figures order differently in every column.
TEST_F(PhaseSortView, EachColumnSortsByItsFigureLargestFirstThenTheOtherWay)
{
    LocalMarket market(3);
    // A rises most, B turns over most volume, C swings most.
    source.table[market.merchs[0]->GetCode().GetString()] = JuneBars(10, 0.3f, 1000);
    source.table[market.merchs[1]->GetCode().GetString()] = JuneBars(20, 0.1f, 9000);
    source.table[market.merchs[2]->GetCode().GetString()] = JuneBars(5, -0.2f, 3000);
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_TRUE(view.StartPhaseSortByUserBlock(JuneParam(), true, market.Block()));
    ASSERT_TRUE(view.PumpUntilEnded(0));
    const std::wstring A = market.merchs[0]->GetCode().GetString();
    const std::wstring B = market.merchs[1]->GetCode().GetString();
    const std::wstring C = market.merchs[2]->GetCode().GetString();
    // After the calculation: by rise, largest first.
    EXPECT_EQ(RowCodes(), (std::vector<std::wstring>{A, B, C}));
    EXPECT_EQ(view.GetGrid().GetSortColumn(), 3);

    struct Case {
        int type;
        std::vector<std::wstring> largestFirst;
    } cases[] = {
        {CIoViewPhaseSort::EPHTCode, {C, B, A}},  // codes: the last first
        {CIoViewPhaseSort::EPHTRise, {A, B, C}},
        {CIoViewPhaseSort::EPHTAmplitude, {C, A, B}},
        {CIoViewPhaseSort::EPHTPreClose, {B, A, C}},
        {CIoViewPhaseSort::EPHTClose, {B, A, C}},
        {CIoViewPhaseSort::EPHTVolume, {B, C, A}},
        {CIoViewPhaseSort::EPHTAmount, {B, A, C}},
    };
    const auto& cols = view.GetShownColumns();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        int col = -1;
        for (int i = 0; i < int(cols.GetSize()); ++i)
            if (cols[i].m_eType == c.type)
                col = i;
        ASSERT_GE(col, 0);
        CCellID cell(0, col);
        view.OnGridHeaderClick(cell);
        EXPECT_EQ(RowCodes(), c.largestFirst);
        view.OnGridHeaderClick(cell);  // the same header again: the other way
        std::vector<std::wstring> reversed(c.largestFirst.rbegin(), c.largestFirst.rend());
        EXPECT_EQ(RowCodes(), reversed);
    }
    // The blank header: back to the block's order, row numbers from 1.
    CCellID blank(0, 0);
    view.OnGridHeaderClick(blank);
    EXPECT_EQ(view.GetGrid().GetSortColumn(), -1);
    EXPECT_EQ(RowCodes(), (std::vector<std::wstring>{A, B, C}));
    EXPECT_EQ(CStringA(view.GetCellItem(1, 0).strText), CStringA("1"));
    // The rise column shows the change and its percentage on two lines.
    EXPECT_NE(view.GetCellItem(1, 3).strText.Find(L"\r\n"), -1);
}

// The name cell carries the merchandise's mark as the quote list's does: a text mark after the
// name with its tip, a numbered mark as the cell's mark item, nothing for an unmarked row; the
// one virtual cell every cell is drawn through never keeps a mark from the cell before.
TEST_F(PhaseSortView, TheNameCellCarriesTheMerchandiseMark)
{
    LocalMarket market(3);
    for (int i = 0; i < 3; ++i)
        source.table[market.merchs[i]->GetCode().GetString()] = JuneBars(10 + i, 0.1f, 1000);
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_TRUE(view.StartPhaseSortByUserBlock(JuneParam(), true, market.Block()));
    ASSERT_TRUE(view.PumpUntilEnded(0));
    CCellID blank(0, 0);
    view.OnGridHeaderClick(blank);  // the block's order: row r shows member r-1
    CMarkManager::Instance().SetMark(market.merchs[0], T_MarkData(EMT_Text, L"观察"));
    CMarkManager::Instance().SetMark(market.merchs[1], T_MarkData(EMT_3));
    CMarkManager::Instance().RemoveMark(market.merchs[2]);
    const struct {
        int row;
        int drawFlag;
        const wchar_t* drawn;
        bool markText;
        const wchar_t* markTextShown;
    } cases[] = {
        {1, 1, L"T", true, L"观察"},
        {2, 1, L"", false, L""},
        {3, 0, L"", false, L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        GV_DRAWMARK_ITEM Mark;
        Mark.eDrawMarkFlag = 7;  // a stale value the fill must replace
        const GV_ITEM Item = view.GetCellItem(c.row, CIoViewPhaseSort::EPHTName, &Mark);
        EXPECT_EQ(Mark.eDrawMarkFlag, c.drawFlag);
        if (c.drawn[0]) {
            EXPECT_EQ(Mark.strDrawMark, CString(c.drawn));
        }
        EXPECT_EQ((Item.nState & GVIS_MARKTEXT) != 0, c.markText);
        EXPECT_EQ(Item.strMarkText, CString(c.markTextShown));
        EXPECT_EQ(Item.strTipText.IsEmpty(), !c.markText);
        // The drawn cell after a display request.
        GV_DISPINFO Info{};
        Info.hdr.hwndFrom = view.GetGrid().m_hWnd;
        Info.hdr.idFrom = UINT_PTR(::GetDlgCtrlID(view.GetGrid().m_hWnd));
        Info.hdr.code = GVN_GETDISPINFO;
        Info.item.row = c.row;
        Info.item.col = CIoViewPhaseSort::EPHTName;
        view.SendMessage(WM_NOTIFY, Info.hdr.idFrom, reinterpret_cast<LPARAM>(&Info));
        const GV_DRAWMARK_ITEM* pDrawn = view.GetGrid().GetDefaultVirtualCell()->GetDrawMarkItem();
        EXPECT_EQ(pDrawn ? pDrawn->eDrawMarkFlag : 0, c.drawFlag);
        EXPECT_EQ((Info.item.nState & GVIS_MARKTEXT) != 0, c.markText);
    }
    // A marked name followed by a plain figure cell: the figure is drawn with no mark.
    GV_DISPINFO Next{};
    Next.hdr.hwndFrom = view.GetGrid().m_hWnd;
    Next.hdr.idFrom = UINT_PTR(::GetDlgCtrlID(view.GetGrid().m_hWnd));
    Next.hdr.code = GVN_GETDISPINFO;
    Next.item.row = 1;
    Next.item.col = CIoViewPhaseSort::EPHTName;
    view.SendMessage(WM_NOTIFY, Next.hdr.idFrom, reinterpret_cast<LPARAM>(&Next));
    Next.item.col = 3;
    view.SendMessage(WM_NOTIFY, Next.hdr.idFrom, reinterpret_cast<LPARAM>(&Next));
    const GV_DRAWMARK_ITEM* pAfter = view.GetGrid().GetDefaultVirtualCell()->GetDrawMarkItem();
    EXPECT_EQ(pAfter ? pAfter->eDrawMarkFlag : 0, 0);
    for (CMerch* p : market.merchs)
        CMarkManager::Instance().RemoveMark(p);
}

TEST_F(PhaseSortView, ASortTypeChangeReordersWithoutRecalculating)
{
    LocalMarket market(3);
    source.table[market.merchs[0]->GetCode().GetString()] = JuneBars(10, 0.3f, 1000);
    source.table[market.merchs[1]->GetCode().GetString()] = JuneBars(20, 0.1f, 9000);
    source.table[market.merchs[2]->GetCode().GetString()] = JuneBars(5, -0.2f, 3000);
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_TRUE(view.StartPhaseSortByUserBlock(JuneParam(), true, market.Block()));
    ASSERT_TRUE(view.PumpUntilEnded(0));
    const int reads = source.reads;
    view.SetSortType(3);  // amplitude
    platform::test::Pump();
    EXPECT_EQ(source.reads.load(), reads);
    EXPECT_EQ(view.GetShownColumns()[3].m_eType, int(CIoViewPhaseSort::EPHTAmplitude));
    EXPECT_EQ(RowCodes(), (std::vector<std::wstring>{market.merchs[2]->GetCode().GetString(),
                                                     market.merchs[0]->GetCode().GetString(),
                                                     market.merchs[1]->GetCode().GetString()}));
    EXPECT_NE(view.GetTitleStrings()[0].m_StrText.Find(L"震荡幅度"), -1);
    view.SetSortType(7);  // ignored
    EXPECT_EQ(view.GetPhaseSortParam().m_iSortType, 3);
}

TEST_F(PhaseSortView, TheLayoutElementKeepsRangesAfter2038AndEscapesNames)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    T_PhaseSortParam p;
    p.m_TimeStart = Day(20400102);
    p.m_TimeEnd = Day(20410315) + CGmtTimeSpan(0, 7, 0, 0);
    p.m_iSortType = 2;
    p.m_bPreWeight = 0;
    T_Block empty;  // a user block without members: the range is taken, nothing computed
    ASSERT_TRUE(view.StartPhaseSortByUserBlock(p, true, empty));
    p.m_iBlockId = CBlockInfo::GetInvalidId();
    view.m_StrTabName = L"阶段<\"排行\">&";
    const CString xml = view.ToXml();
    TiXmlDocument doc;
    doc.Parse(CW2A(xml, CP_UTF8));
    ASSERT_FALSE(doc.Error()) << CStringA(CW2A(xml, CP_UTF8)).GetString();
    TiXmlElement* e = doc.RootElement();
    ASSERT_NE(e, nullptr);
    EXPECT_STREQ(e->Attribute("TABNAME"), "阶段<\"排行\">&");
    EXPECT_STREQ(e->Attribute("TimeStart"), std::to_string(p.m_TimeStart.GetTime()).c_str());

    PhaseView other;
    ASSERT_TRUE(other.FromXml(e));
    EXPECT_EQ(other.GetRestoredParam().m_TimeStart, p.m_TimeStart);
    EXPECT_EQ(other.GetRestoredParam().m_TimeEnd, p.m_TimeEnd);
    EXPECT_EQ(other.GetRestoredParam().m_iSortType, 2);
    EXPECT_EQ(other.GetRestoredParam().m_bPreWeight, 0);
    EXPECT_EQ(other.GetRestoredParam().m_iBlockId, p.m_iBlockId);
    // Only its own element is taken.
    TiXmlElement foreign("IoView");
    foreign.SetAttribute("IoViewType", "IoViewReport");
    EXPECT_FALSE(other.FromXml(&foreign));
}

// Where a row's circulating capital comes from, first rule that applies.
TEST_F(PhaseSortView, TheCirculatingCapitalRules)
{
    const std::filesystem::path dir = std::filesystem::path(platform::test::OutputPath("phase-finance"));
    std::filesystem::create_directories(dir);
    source.financeDir = CString((dir.string() + "/").c_str());
    view.SetDataSource(&source);
    LocalMarket market(6);
    auto writeFinance = [&](CMerch* m, size_t bytes, float circ) {
        std::vector<char> rec(bytes, 0);
        if (bytes >= 8)
            std::memcpy(rec.data() + 4, &circ, sizeof circ);
        std::ofstream((dir / (CStringA(m->GetCode()).GetString() + std::string(".fin"))).string(), std::ios::binary)
            .write(rec.data(), std::streamsize(rec.size()));
    };
    CMerch* withFinance = market.merchs[0];
    withFinance->m_pFinanceData = new CFinanceDataNew;
    withFinance->m_pFinanceData->SetWord(CFinanceDataNew::EFWTotalShares, 5e8f);
    withFinance->m_pFinanceData->SetWord(CFinanceDataNew::EFWCircShares, 3e8f);
    writeFinance(withFinance, 48, 1.f);  // not read: the summary comes first
    CMerch* withQuote = market.merchs[1];
    withQuote->m_pRealtimePrice = new CRealtimePrice;
    withQuote->m_pRealtimePrice->m_fVolumeTotal = 2e6f;
    withQuote->m_pRealtimePrice->m_fTradeRate = 0.5f;  // per cent
    CMerch* cached = market.merchs[2];
    view.GetCircStockCache()[cached] = 7e7f;
    writeFinance(market.merchs[3], 48, 4e8f);
    writeFinance(market.merchs[4], 47, 4e8f);  // too short for a record
    CMerch* noFile = market.merchs[5];

    const struct {
        CMerch* merch;
        float circ;
        bool cachedAfter;
    } cases[] = {
        {withFinance, 3e8f, true},
        {withQuote, 2e6f / 0.5f * 10000, true},
        {cached, 7e7f, true},
        {market.merchs[3], 4e8f, false},
        {market.merchs[4], 0, false},
        {noFile, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(CStringA(c.merch->GetCode()).GetString());
        T_PhaseSortCalcRequestData e;
        e.m_pMerch = c.merch;
        EXPECT_FALSE(view.PrepareRequestData(e));  // no index amount anywhere
        EXPECT_FLOAT_EQ(e.m_fCircStock, c.circ);
        EXPECT_EQ(view.GetCircStockCache().count(c.merch) == 1, c.cachedAfter);
    }
    // Without a source the file cannot be asked for.
    PhaseView bare;
    TableSource* none = nullptr;
    bare.SetDataSource(none);
    T_PhaseSortCalcRequestData e;
    e.m_pMerch = market.merchs[3];
    EXPECT_FALSE(bare.PrepareRequestData(e));
    EXPECT_EQ(e.m_fCircStock, 0.f);
}

// ---- the worker's lifetime ----------------------------------------------------------------------------

TEST_F(PhaseSortView, WithNoQuoteToRefreshTheWorkerRunsWithoutADialog)
{
    LocalMarket market(5);
    source.everyCode = [](const CString&) { return JuneBars(10, 0.2f, 100); };
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_TRUE(view.StartPhaseSortByUserBlock(JuneParam(), true, market.Block()));
    EXPECT_TRUE(view.captions.empty());
    EXPECT_EQ(view.GetCalcState(), int(CIoViewPhaseSort::kStateIdle));
    ASSERT_TRUE(view.PumpUntilEnded(0));
    for (INT_PTR i = 0; i < view.GetDisplayedCalc().m_aResults.GetSize(); ++i)
        EXPECT_GT(view.GetDisplayedCalc().m_aResults[i].m_fClose, 0.f);
    EXPECT_EQ(view.GetLiveCalc().m_hThread.load(), nullptr);  // joined
    EXPECT_TRUE(view.toasts.empty());
}

// A range for which no day bar was downloaded leaves every row at zero: the user is told
// why once the worker ends; one merchandise with bars is enough to rank without a word.
TEST_F(PhaseSortView, ARangeWithoutDownloadedBarsSaysWhyItsRowsAreZero)
{
    LocalMarket market(5);
    struct Case {
        bool bars;
        size_t toasts;
    } cases[] = {{false, 1}, {true, 0}};
    ASSERT_NO_FATAL_FAILURE(Open());
    int iEnded = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bars);
        view.toasts.clear();
        source.everyCode = [&c](const CString& StrCode) {
            return c.bars && StrCode == CString(L"600001") ? JuneBars(10, 0.2f, 100) : std::vector<CKLine>{};
        };
        ASSERT_TRUE(view.StartPhaseSortByUserBlock(JuneParam(), true, market.Block()));
        ASSERT_TRUE(view.PumpUntilEnded(iEnded));
        iEnded = view.ended;
        ASSERT_EQ(view.toasts.size(), c.toasts);
        if (c.toasts)
            EXPECT_EQ(view.toasts[0], CString(L"本地没有该区间的日线数据, 请先下载日线(设置→数据下载)后重新计算"));
    }
}

TEST_F(PhaseSortView, ANewStartJoinsTheRunningWorker)
{
    LocalMarket market(200);
    source.everyCode = [](const CString&) { return JuneBars(10, 0.2f, 100); };
    source.delayMs = 2;
    ASSERT_NO_FATAL_FAILURE(Open());
    const struct {
        int sortType;
        bool force;
    } starts[] = {{0, true}, {1, true}, {3, true}};
    for (const auto& s : starts) {
        ASSERT_TRUE(view.StartPhaseSortByUserBlock(JuneParam(s.sortType), s.force, market.Block()));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_TRUE(view.PumpUntil([&] { return view.GetLiveCalc().m_iStatus.load() != 0 && view.ended > 0; }));
    view.PumpUntil([&] { return view.GetLiveCalc().m_hThread.load() == nullptr; }, 5000);
    EXPECT_EQ(source.maxInFlight.load(), 1);  // never two workers at once
    EXPECT_EQ(view.GetPhaseSortParam().m_iSortType, 3);
    EXPECT_EQ(view.GetDisplayedCalc().m_aResults.GetSize(), 200);
}

TEST_F(PhaseSortView, AStopDuringTheWorkersQuestionAnswersItAndJoins)
{
    LocalMarket market(50);
    source.everyCode = [](const CString&) { return JuneBars(10, 0.2f, 100); };
    source.delayMs = 1;
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_TRUE(view.StartPhaseSortByUserBlock(JuneParam(), true, market.Block()));
    // No capital anywhere: the worker asks the window after every row; stop while it waits.
    // After its first row it waits for the answer this thread has not given yet.
    while (source.reads < 1)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const int asksBefore = view.asks;
    view.StopCalc();
    EXPECT_GE(view.asks.load(), asksBefore + 1);  // answered while the stop waited
    EXPECT_EQ(view.GetLiveCalc().m_hThread.load(), nullptr);
    EXPECT_EQ(view.GetLiveCalc().m_iStatus.load(), T_PhaseSortCalcParam::kStatusStopped);
    const int reads = source.reads;
    platform::test::Pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(source.reads.load(), reads);
    EXPECT_LT(reads, 50);
}

TEST_F(PhaseSortView, DestroyingTheViewStopsAndJoinsItsWorker)
{
    LocalMarket market(200);
    source.everyCode = [](const CString&) { return JuneBars(10, 0.2f, 100); };
    source.delayMs = 2;
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"P", WS_POPUP | WS_VISIBLE, 0, 0, 600, 400, nullptr, nullptr));
    auto* owned = new PhaseView;
    owned->SetDataSource(&source);
    ASSERT_TRUE(owned->Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 400), &parent, 2));
    ASSERT_TRUE(owned->StartPhaseSortByUserBlock(JuneParam(), true, market.Block()));
    while (source.reads < 1)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    owned->DestroyWindow();
    delete owned;  // the worker must be gone: it read the records of this object
    const int reads = source.reads;
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    platform::test::Pump();
    EXPECT_EQ(source.reads.load(), reads);
    EXPECT_EQ(source.inFlight.load(), 0);
}

TEST_F(PhaseSortView, ANewListComputesNothingUntilItHasParameters)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_GT(view.GetPhaseSortParam().m_TimeStart, view.GetPhaseSortParam().m_TimeEnd);
    MSG msg{};
    msg.hwnd = view.m_hWnd;
    msg.message = WM_KEYDOWN;
    msg.wParam = VK_F8;
    EXPECT_FALSE(view.PreTranslateMessage(&msg));  // F8 does nothing yet
    EXPECT_FALSE(view.StartRestoredPhaseSort());
    T_PhaseSortParam bad = JuneParam();
    bad.m_TimeStart = bad.m_TimeEnd + CGmtTimeSpan(1, 0, 0, 0);
    EXPECT_FALSE(view.StartPhaseSortByUserBlock(bad, true, LocalMarket(1).Block()));
    EXPECT_EQ(source.reads.load(), 0);
    EXPECT_EQ(view.GetGrid().GetRowCount(), 1);
}
