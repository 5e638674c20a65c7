// The phase ranking over the embedded market (its clock a trading Monday morning): quotes
// refreshed in batches of 20 and only when stale, cancelling keeps the rows computed, a saved
// ranking starts when its page opens, and pictures of a ranking in both skins.
#include "phase_sort_support.h"
#include "picture_checks.h"

#include "centerhub/AbsCenterManager.h"
#include "ctrlpack/SkinManager.h"
#include "ioview/report/report_test_support.h"

#include <tinyxml.h>

#include "afxdialog.h"

#include <set>

using namespace phasetest;

namespace {

// Bars for every code: a drift and a volume of their own, so the rows differ.
std::vector<CKLine> BarsOfCode(const CString& StrCode)
{
    // The FNV-1a hash of the code seeds its figures, so a code gets the same bars on each call.
    // Unsigned overflow wraps by definition, so the multiplication needs no guard.
    unsigned h = 2166136261u;
    for (int i = 0; i < StrCode.GetLength(); ++i)
        h = (h ^ unsigned(StrCode[i])) * 16777619u;
    // The price starts between 5.00 and 44.99, from the remainder 0 to 3999.
    const float p0 = 5.f + float(h % 4000) / 100.f;
    // The shift takes other bits than the price does, so the two vary apart. The remainder 0 to 60
    // becomes -30 to 30, then a step from -0.15 to 0.15, so some codes rise and others fall.
    const float step = (float(int(h >> 12) % 61) - 30.f) / 200.f;
    return JuneBars(p0, step, 1e5f + float(h % 9000) * 100.f);
}

// Runs a phase view against a live center manager. Start is called by each test rather than by
// SetUp, because the folder and the window size differ and the picture test starts twice. Its
// ASSERTs return only from Start itself, so callers wrap it in ASSERT_NO_FATAL_FAILURE.
class PhaseSortMarket : public ::testing::Test {
protected:
    void Start(const char* folder, int cx = 1000, int cy = 560)
    {
        center = CreateCenterManager(ReportCenterConfig(folder, 5));
        ASSERT_NE(center, nullptr);
        // Market loading needs both the worker's progress and this thread's messages, so the two
        // are served in turn, for 20 rounds at most.
        for (int i = 0; i < 20 && !center->IsMarketReady(); ++i) {
            center->WaitWorkerIdle(60000);
            platform::test::Pump();
        }
        source.everyCode = BarsOfCode;
        // The map of quote times is reached through a global function and outlives the view.
        // Entries left from another test would make quotes look fresh and suppress the refresh.
        PhaseSortQuoteTimeMap().clear();
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"P", WS_POPUP | WS_VISIBLE, 0, 0, cx, cy, nullptr, nullptr));
        view = std::make_unique<PhaseView>();
        view->SetDataSource(&source);
        view->SetCenterManager(center);
        ASSERT_TRUE(view->Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, cx, cy), &parent, 1));
        platform::test::Pump();
    }
    void TearDown() override
    {
        // Start may have failed halfway and the picture test calls this by hand, so each step
        // checks what exists. The windows go first, then the view lets go of the manager, and only
        // then is the manager released.
        if (view && view->m_hWnd)
            view->DestroyWindow();
        if (parent.m_hWnd)
            parent.DestroyWindow();
        platform::test::Pump();
        if (view)
            view->SetCenterManager(nullptr);
        view.reset();
        if (center)
            center->Release();
        PhaseSortQuoteTimeMap().clear();
    }
    // The smallest market class of the market: a whole block, quickly ranked.
    CBlockLikeMarket* SmallBlock()
    {
        CArray<CBlockLikeMarket*, CBlockLikeMarket*> a;
        CBlockConfig::Instance()->GetMarketClassBlocks(a);
        CBlockLikeMarket* best = nullptr;
        // Null and empty blocks are skipped. The strict comparison keeps the first of several
        // equally small blocks, and the result is null when no block qualifies.
        for (INT_PTR i = 0; i < a.GetSize(); ++i)
            if (a[i] && !a[i]->m_blockInfo.m_aSubMerchs.IsEmpty() &&
                (!best || a[i]->m_blockInfo.m_aSubMerchs.GetSize() < best->m_blockInfo.m_aSubMerchs.GetSize()))
                best = a[i];
        return best;
    }
    // A user block made of the first n members of the default market class block. It holds fewer
    // when that block is smaller and none when it is not found, which is why callers that depend
    // on the count assert it.
    T_Block FirstOf(int n)
    {
        CBlockLikeMarket* b = CBlockConfig::Instance()->FindBlock(CBlockConfig::Instance()->GetDefaultMarketClassBlockId());
        T_Block out;
        out.m_StrName = L"测试";
        out.m_iServerId = 3;
        for (int i = 0; b && i < n && i < b->m_blockInfo.m_aSubMerchs.GetSize(); ++i)
            out.m_aMerchs.Add(b->m_blockInfo.m_aSubMerchs[i]);
        return out;
    }

    CAbsCenterManager* center = nullptr;
    TableSource source;
    CWnd parent;
    std::unique_ptr<PhaseView> view;
};

}  // namespace

TEST_F(PhaseSortMarket, StaleQuotesAreAskedInBatchesOfTwentyLastFirst)
{
    ASSERT_NO_FATAL_FAILURE(Start("phase-batches"));
    const T_Block block = FirstOf(45);
    ASSERT_EQ(block.m_aMerchs.GetSize(), 45);
    std::vector<int> batches;
    CMerch* firstAsked = nullptr;
    // Stands in for the wait box: it gets the caption and its return value is the button pressed.
    // The whole refresh and calculation are played out inside this one call.
    view->onWait = [&](const CString& caption) {
        if (caption != L"刷新行情数据...")
            return IDCANCEL;
        firstAsked = view->m_aSmartAttendMerchs.IsEmpty() ? nullptr : view->m_aSmartAttendMerchs[0].m_pMerch;
        // The quotes arrive batch by batch; the next batch goes out once one is complete.
        while (!view->m_aSmartAttendMerchs.IsEmpty()) {
            batches.push_back(int(view->m_aSmartAttendMerchs.GetSize()));
            // The update handler changes the list of awaited quotes while it runs, so the batch is
            // copied before its members are answered. For 45 members the loop sees 20, 20 and 5,
            // and ends once the list is empty.
            CArray<CMerch*, CMerch*> asked;
            for (INT_PTR i = 0; i < view->m_aSmartAttendMerchs.GetSize(); ++i)
                asked.Add(view->m_aSmartAttendMerchs[i].m_pMerch);
            for (INT_PTR i = 0; i < asked.GetSize(); ++i)
                view->OnVDataRealtimePriceUpdate(asked[i]);
        }
        EXPECT_EQ(view->GetCalcState(), int(CIoViewPhaseSort::kStateCalc));  // all in: computing
        // The count is taken before any message is pumped, so the end of this very calculation is
        // the one waited for.
        const int before = view->ended;
        return view->PumpUntilEnded(before) ? IDOK : IDCANCEL;
    };
    ASSERT_TRUE(view->StartPhaseSortByUserBlock(JuneParam(), true, block));
    EXPECT_EQ(batches, (std::vector<int>{20, 20, 5}));
    // The block is worked through from its end: index 44 is the last of 45 members.
    EXPECT_EQ(firstAsked, block.m_aMerchs[44]);
    EXPECT_EQ(view->captions.size(), 1u);
    EXPECT_EQ(view->GetDisplayedCalc().m_aResults.GetSize(), 45);
    EXPECT_GT(view->GetDisplayedCalc().m_aResults[0].m_fClose, 0.f);
    // Every quote asked for is recorded with the market's time.
    EXPECT_EQ(PhaseSortQuoteTimeMap().size(), 45u);
}

TEST_F(PhaseSortMarket, OnlyStaleQuotesAreAskedAgain)
{
    ASSERT_NO_FATAL_FAILURE(Start("phase-fresh"));
    const T_Block block = FirstOf(1);
    CMerch* m = block.m_aMerchs[0];
    const CGmtTime morning = center->GetServerTime();               // 10:30, trading
    const CGmtTime evening = morning + CGmtTimeSpan(0, 9, 30, 0);  // 20:00, closed
    // Each row settles one rule. Ten minutes is still fresh even with the capital unknown; at
    // fifteen an unknown capital is reason enough in a closed market; at twenty a trading market
    // asks again, while a closed one with known capital does not.
    const struct {
        const char* name;
        CGmtTime now;
        int minutesOld;  // -1: never asked
        bool cached;     // its circulating capital is known
        bool asked;
    } cases[] = {
        {"never asked", morning, -1, true, true},
        {"asked 10 minutes ago", morning, 10, false, false},
        {"asked 15 minutes ago, capital unknown", evening, 15, false, true},
        {"asked 20 minutes ago, trading", morning, 20, true, true},
        {"asked 20 minutes ago, closed, capital known", evening, 20, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The clock is set before the quote's time is stamped, because the stamp is counted back
        // from the server time: twenty minutes old at 20:00 means 19:40.
        center->SetMarketTime(c.now);
        center->WaitWorkerIdle(10000);
        platform::test::Pump();
        PhaseSortQuoteTimeMap().clear();
        if (c.minutesOld >= 0)
            PhaseSortQuoteTimeMap()[m] = center->GetServerTime() - CGmtTimeSpan(0, 0, c.minutesOld, 0);
        view->GetCircStockCache().clear();
        if (c.cached)
            view->GetCircStockCache()[m] = 1e8f;
        view->captions.clear();
        // Stays at -1 when no box opens, which keeps that apart from a box that opened with
        // nothing to ask.
        int asked = -1;
        view->onWait = [&](const CString&) {
            if (asked < 0)  // the refresh's box, not the calculation's that follows the cancel
                asked = int(view->m_aSmartAttendMerchs.GetSize() + view->GetPendingMerchs().GetSize());
            return IDCANCEL;  // the quote at hand will do
        };
        const int before = view->ended;
        ASSERT_TRUE(view->StartPhaseSortByUserBlock(JuneParam(), true, block));
        EXPECT_EQ(asked == 1, c.asked) << asked << " " << view->captions.size();
        if (!c.asked) {
            EXPECT_TRUE(view->captions.empty());
        }
        // The worker of this case must end before the next one clears the maps and moves the
        // clock.
        view->PumpUntilEnded(before);
    }
}

TEST_F(PhaseSortMarket, CancellingTheCalculationKeepsTheRowsDone)
{
    ASSERT_NO_FATAL_FAILURE(Start("phase-cancel"));
    const T_Block block = FirstOf(60);
    ASSERT_EQ(block.m_aMerchs.GetSize(), 60);
    // Slows the source so that rows are still left when the cancel arrives.
    source.delayMs = 3;
    int calls = 0;
    view->onWait = [&](const CString& caption) {
        ++calls;
        if (caption == L"刷新行情数据...")
            return IDCANCEL;  // not waiting for the quotes: computing with those at hand
        EXPECT_EQ(view->GetCalcState(), int(CIoViewPhaseSort::kStateCalc));
        view->PumpUntil([&] { return source.reads >= 5; });
        return IDCANCEL;
    };
    ASSERT_TRUE(view->StartPhaseSortByUserBlock(JuneParam(), true, block));
    // Cancelling the refresh closes its box, so the calculation opens a second one. When the
    // quotes all arrive, a single box serves both.
    EXPECT_EQ(calls, 2);
    ASSERT_EQ(view->toasts.size(), 1u);
    EXPECT_EQ(view->toasts[0], CString(L"用户取消计算，部分数据没有计算！"));
    ASSERT_TRUE(view->PumpUntil([&] { return view->ended > 0; }));
    const auto& results = view->GetDisplayedCalc().m_aResults;
    ASSERT_EQ(results.GetSize(), 60);
    // Rows are computed in order, so the finished ones form an unbroken run from the top. The
    // count stops at the first zero close, and the loop below fails if a filled row follows it.
    int done = 0;
    while (done < 60 && results[done].m_fClose > 0)
        ++done;
    // Five reads were seen, but the fifth row may not have been stored yet when the cancel came,
    // so only four are certain.
    EXPECT_GE(done, 4);
    EXPECT_LT(done, 60);
    for (int i = done; i < 60; ++i)
        EXPECT_EQ(results[i].m_fClose, 0.f) << i;
    EXPECT_EQ(view->GetLiveCalc().m_hThread.load(), nullptr);
    EXPECT_EQ(view->GetCalcState(), int(CIoViewPhaseSort::kStateIdle));
}

// The program's wait box: its captions as the ranking goes, its progress, and its cancel button.
TEST_F(PhaseSortMarket, TheWaitBoxFollowsTheRankingAndItsCancelKeepsTheRowsDone)
{
    ASSERT_NO_FATAL_FAILURE(Start("phase-wait-box"));
    const T_Block block = FirstOf(60);
    source.delayMs = 3;
    view->realDialog = true;
    struct Case {
        int cancelAfter;  // rows read before 取消 is pressed; 0: never
        bool allDone;
    } cases[] = {{0, true}, {6, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cancelAfter);
        PhaseSortQuoteTimeMap().clear();  // every quote stale again
        // The cancel threshold is compared with the total number of reads, so the count restarts
        // for each case.
        source.reads = 0;
        view->toasts.clear();
        view->captions.clear();
        std::set<std::wstring> titles;
        std::set<HWND> boxes;
        // The hook sees every modal window, so it first picks out the wait box.
        // FromHandlePermanent finds only windows that already have a C++ object and creates no
        // temporary one. The previous hook is put back after the start returns.
        auto old = platform::ui::SetModalHook([&](HWND h) {
            if (!dynamic_cast<CDlgTimeWait*>(CWnd::FromHandlePermanent(h)))
                return false;
            wchar_t title[128] = {};
            ::GetWindowTextW(h, title, 128);
            titles.insert(title);
            boxes.insert(h);
            // Zero short-circuits the test, so the first case never cancels. SendMessage is
            // synchronous: the box has handled its cancel button before the hook returns.
            if (c.cancelAfter && source.reads >= c.cancelAfter) {
                ::SendMessageW(h, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
                return false;
            }
            return true;
        });
        // Both cases share one view and its count of ended rankings keeps growing, so the wait
        // compares with the value before the start and not with zero.
        const int before = view->ended;
        ASSERT_TRUE(view->StartPhaseSortByUserBlock(JuneParam(), true, block));
        platform::ui::SetModalHook(old);
        view->PumpUntil([&] { return view->ended > before; });
        EXPECT_EQ(boxes.size(), 1u);  // one box for the refresh and the calculation
        ASSERT_FALSE(view->captions.empty());
        EXPECT_EQ(view->captions.back(), CString(L"刷新行情数据..."));  // what the box opened with
        bool progress = false;  // "正在计算... - [N%]" while it computes
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test that accepts whatever percentage follows.
        for (const std::wstring& t : titles)
            progress = progress || t.rfind(L"正在计算... - [", 0) == 0;
        EXPECT_TRUE(progress);
        EXPECT_FALSE(view->GetWaitDialog().IsShown());
        const auto& results = view->GetDisplayedCalc().m_aResults;
        int done = 0;
        for (INT_PTR i = 0; i < results.GetSize(); ++i)
            done += results[i].m_fClose > 0 ? 1 : 0;
        if (c.allDone) {
            EXPECT_EQ(done, 60);
            EXPECT_TRUE(view->toasts.empty());
        } else {
            // The last row read may not be stored yet: cancelling after 6 reads guarantees 5 rows.
            EXPECT_GE(done, c.cancelAfter - 1);
            EXPECT_LT(done, 60);
            ASSERT_EQ(view->toasts.size(), 1u);
            EXPECT_EQ(view->toasts[0], CString(L"用户取消计算，部分数据没有计算！"));
        }
    }
}

TEST_F(PhaseSortMarket, ASavedRankingStartsWhenItsPageOpens)
{
    ASSERT_NO_FATAL_FAILURE(Start("phase-restored"));
    CBlockLikeMarket* block = SmallBlock();
    ASSERT_NE(block, nullptr);
    const T_PhaseSortParam p = JuneParam(1);
    TiXmlElement e("IoView");
    e.SetAttribute("IoViewType", "IoViewPhaseSort");
    e.SetAttribute("TimeStart", std::to_string(p.m_TimeStart.GetTime()).c_str());
    e.SetAttribute("TimeEnd", std::to_string(p.m_TimeEnd.GetTime()).c_str());
    e.SetAttribute("SortType", "1");
    e.SetAttribute("PreWeight", "0");
    e.SetAttribute("BlockId", block->m_blockInfo.m_iBlockId);
    // As a page does it: the window first, then its element, then the queued messages.
    auto restored = std::make_unique<PhaseView>();
    restored->SetDataSource(&source);
    restored->SetCenterManager(center);
    ASSERT_TRUE(restored->Create(AfxRegisterWndClass(0), L"", WS_CHILD, CRect(0, 0, 600, 400), &parent, 2));
    ASSERT_TRUE(restored->FromXml(&e));
    // Reading the element only stores the parameters. The ranking starts from a queued message, so
    // nothing is listed before the messages are pumped.
    EXPECT_TRUE(restored->GetDisplayedCalc().m_aMerchs.IsEmpty());
    ASSERT_TRUE(restored->PumpUntil([&] { return restored->ended > 0; }));
    EXPECT_EQ(restored->GetPhaseSortParam().m_iBlockId, block->m_blockInfo.m_iBlockId);
    EXPECT_EQ(restored->GetPhaseSortParam().m_iSortType, 1);
    EXPECT_EQ(restored->GetDisplayedCalc().m_aMerchs.GetSize(), block->m_blockInfo.m_aSubMerchs.GetSize());
    // The fourth column holds the figure ranked by; sort type 1 puts the turnover there, where
    // type 0 has the rise.
    EXPECT_EQ(restored->GetShownColumns()[3].m_eType, int(CIoViewPhaseSort::EPHTTurnover));
    // TearDown knows only the fixture's own view, so this one is closed and detached here, before
    // the manager is released.
    restored->DestroyWindow();
    restored->SetCenterManager(nullptr);
}

TEST_F(PhaseSortMarket, PicturesOfARankingInBothSkins)
{
    for (int skin = 0; skin <= 1; ++skin) {
        SCOPED_TRACE(skin);
        // The skin is changed before Start, so the windows are created under it.
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
        // The first pass has no view yet. The second takes the whole fixture down, because Start
        // creates the parent window and the manager anew.
        if (view) {
            TearDown();
            view.reset();
            // TearDown releases the manager but leaves the pointer set, so it is cleared before
            // Start assigns the next one.
            center = nullptr;
        }
        ASSERT_NO_FATAL_FAILURE(Start(skin ? "phase-pic-white" : "phase-pic-black", 1000, 520));
        // The ranking of a Friday after the close.
        center->SetMarketTime(Day(20240621) + CGmtTimeSpan(0, 7, 30, 0));
        CBlockLikeMarket* block = SmallBlock();
        ASSERT_NE(block, nullptr);
        T_PhaseSortParam p = JuneParam(0);
        p.m_TimeEnd = Day(20240620);  // ended yesterday: today's quote stays out
        p.m_iBlockId = block->m_blockInfo.m_iBlockId;
        ASSERT_TRUE(view->StartPhaseSort(p, true));
        view->SelectBlockTab();
        view->PumpUntil([&] { return view->ended > 0; });
        // The top rows carry a text mark and two numbered marks, set once the list is shown.
        CArray<CMerch*, CMerch*> aRows;
        view->GetMerchArray(aRows);
        const T_MarkData aMarks[] = {T_MarkData(EMT_Text, L"观察"), T_MarkData(EMT_2), T_MarkData(EMT_5)};
        for (int i = 0; i < 3 && i < aRows.GetSize(); ++i)
            CMarkManager::Instance().SetMark(aRows[i], aMarks[i]);
        // Lets the list repaint with the new marks before the picture is taken.
        platform::test::Pump();
        EXPECT_TRUE(platform::test::RenderToPng(parent.m_hWnd, platform::test::OutputPath(
                                                                   skin ? "phase_sort_white.png" : "phase_sort_black.png")));
        EXPECT_TRUE(picture::GridTextsDrawn(view->GetGrid()));
        {
            // Rises in red and falls in green.
            const platform::test::Capture cap = platform::test::CaptureWindow(view->GetGrid().GetSafeHwnd());
            const CRect rcAll(0, 0, cap.width, cap.height);
            EXPECT_GT(picture::CountWhere(cap, rcAll, picture::IsReddish), 50);
            EXPECT_GT(picture::CountWhere(cap, rcAll, picture::IsGreenish), 50);
        }
        // The mark manager is a singleton, so marks would otherwise carry over into the next pass
        // and into other tests.
        for (int i = 0; i < 3 && i < aRows.GetSize(); ++i)
            CMarkManager::Instance().RemoveMark(aRows[i]);
    }
    // The skin is shared by the whole process, so later tests get skin 0 back.
    CSkinManager::Ins()->ChangeSkinType(0, CString(), false);
}
