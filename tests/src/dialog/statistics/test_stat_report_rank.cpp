// The composite ranking window over the embedded market: its nine rankings and where they
// sit, the arrow walks across them, the block menu, its place and its least size, pictures.
#include "dialog/statistics/DlgReportRank.h"

#include "app/MainFrm.h"
#include "centerhub/AbsCenterManager.h"
#include "centerhub/BlockConfig.h"
#include "ctrlpack/SkinManager.h"
#include "ioview/panels/IoViewReportRank.h"
#include "ioview/report/report_test_support.h"
#include "platform_test.h"
#include "picture_checks.h"

#include <gtest/gtest.h>

namespace pt = platform::test;

namespace {

// A main frame that is no window: it hands the rankings their center manager.
class RankFrame : public CMainFrame {
public:
    // Borrowed from the fixture, which sets it, clears it and releases the manager itself.
    CAbsCenterManager* center = nullptr;
    CAbsCenterManager* GetCenterManager() const override { return center; }
};

// The ranking window is a single instance reached through GetInstance, so the fixture keeps no
// pointer to it. It owns what the window relies on: the application, the frame and the center
// manager.
class ReportRankWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        center = CreateCenterManager(ReportCenterConfig("stat-report-rank", 5));
        ASSERT_NE(center, nullptr);
        // Each round lets the worker finish and then handles the messages waiting in this thread.
        // It ends as soon as the market is ready, or after 20 rounds without a failure of its own.
        for (int i = 0; i < 20 && !center->IsMarketReady(); ++i) {
            center->WaitWorkerIdle(60000);
            pt::Pump();
        }
        // The frame gets its manager before it becomes the main window, so nobody can reach a
        // frame without one.
        frame.center = center;
        app.m_pMainWnd = &frame;
    }
    void TearDown() override
    {
        // The window goes first, while frame and manager are still there for whatever it does on
        // closing. The manager is released last.
        if (CDlgReportRank* p = CDlgReportRank::GetInstance())
            p->DestroyWindow();
        pt::Pump();
        EXPECT_EQ(CDlgReportRank::GetInstance(), nullptr);
        app.m_pMainWnd = nullptr;
        frame.center = nullptr;
        // Null if SetUp stopped because no manager was created.
        if (center)
            center->Release();
        CSkinManager::Ins()->ChangeSkinType(0, CString(), false);
    }
    // Runs the market's answers in until every ranking shows rows (or a good while without).
    void Settle()
    {
        // The limit of 60 rounds ends the wait without reporting anything, so a caller that needs
        // rows has to check for them.
        for (int i = 0; i < 60; ++i) {
            center->WaitWorkerIdle(10000);
            pt::Pump();
            CDlgReportRank* dlg = CDlgReportRank::GetInstance();
            bool all = dlg && dlg->GetViews().GetSize() == 9;
            // The loop stops at the first ranking that is not filled. all is false without a
            // window, so dlg is not used when it is null.
            for (INT_PTR k = 0; all && k < 9; ++k) {
                int r = 0, c = 0;
                // A ranking counts as filled with more than one visible row and more than one
                // entry. r is read after the call has set it.
                all = dlg->GetViews()[k]->GetVisibleCellSpan(r, c) && r > 1 &&
                      dlg->GetViews()[k]->GetMerchs().GetSize() > 1;
            }
            // At least four rounds are run, even if rows show at once.
            if (all && i >= 3)
                return;
        }
    }
    int DefaultBlock() const { return CBlockConfig::Instance()->GetDefaultMarketClassBlockId(); }

    CWinApp app{L"stat-report-rank"};
    RankFrame frame;
    CAbsCenterManager* center = nullptr;
};

}  // namespace

TEST(ReportRankWalk, ArrowsMoveAcrossTheNineRankings)
{
    // Views are numbered row by row, so view i lies in row i / 3 and column i % 3. Up and Down
    // follow the columns instead: 0, 3, 6, 1, 4, 7, 2, 5, 8 and round again. The last view has one
    // row fewer, which shows the row being limited: Right from row 4 of view 7 lands on row 3 of
    // view 8.
    const int full[9] = {5, 5, 5, 5, 5, 5, 5, 5, 4};
    const int gaps[9] = {5, 0, 5, 5, 0, 5, 5, 0, 5};  // the middle column shows nothing
    const struct {
        const char* name;
        const int* rows;
        UINT key;
        int view, row;
        int toView, toRow;  // -1: the key stays in the view
    } cases[] = {
        {"down inside a view", full, VK_DOWN, 4, 2, -1, 0},
        {"down off the bottom-left view goes to the top of the middle column", full, VK_DOWN, 6, 4, 1, 0},
        {"down goes to the view below", full, VK_DOWN, 0, 4, 3, 0},
        {"down off the bottom-right view comes round to the top-left", full, VK_DOWN, 8, 3, 0, 0},
        {"up inside a view", full, VK_UP, 4, 1, -1, 0},
        {"up off the top-left view goes to the last row of the bottom-right", full, VK_UP, 0, 0, 8, 3},
        {"up goes to the last row of the view above", full, VK_UP, 3, 0, 0, 4},
        {"left comes round to the right column", full, VK_LEFT, 3, 2, 5, 2},
        {"right comes round to the left column", full, VK_RIGHT, 8, 1, 6, 1},
        {"left keeps the row as far as the view has rows", full, VK_LEFT, 0, 4, 2, 4},
        {"right keeps the row as far as the view has rows", full, VK_RIGHT, 7, 4, 8, 3},
        {"right passes an empty view", gaps, VK_RIGHT, 0, 1, 2, 1},
        {"down passes the empty middle column", gaps, VK_DOWN, 6, 4, 2, 0},
        {"enter is not an arrow", full, VK_RETURN, 0, 0, -1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The walk needs only the row counts and no window, so it can be checked without a market.
        const CDlgReportRank::T_Walk w = CDlgReportRank::WalkFrom(c.key, c.view, c.row, c.rows, 9);
        EXPECT_EQ(w.m_iView, c.toView);
        // For a key that stays in its view the row is not compared; the 0 in those cases is a
        // filler.
        if (c.toView >= 0) {
            EXPECT_EQ(w.m_iRow, c.toRow);
        }
    }
    // With no other view that shows rows the walk comes back and selects nothing.
    const int alone[9] = {5, 0, 0, 0, 0, 0, 0, 0, 0};
    // Down starts on the last row, 4, and Up on row 0. From any other row these keys would stay in
    // the view anyway, and the -1 would not show that the search came round.
    for (UINT key : {VK_DOWN, VK_UP, VK_LEFT, VK_RIGHT})
        EXPECT_EQ(CDlgReportRank::WalkFrom(key, 0, key == VK_DOWN ? 4 : 0, alone, 9).m_iView, -1) << key;
}

TEST_F(ReportRankWindow, NineRankingsColumnByColumnInThreeRowsWithOnePixelGaps)
{
    EXPECT_EQ(CDlgReportRank::ShowForBlock(DefaultBlock()), DefaultBlock());
    CDlgReportRank* dlg = CDlgReportRank::GetInstance();
    ASSERT_NE(dlg, nullptr);
    CString caption;
    dlg->GetWindowText(caption);
    EXPECT_EQ(caption, CString(L"综合排名"));
    const auto& views = dlg->GetViews();
    ASSERT_EQ(views.GetSize(), 9);
    const wchar_t* names[9] = {L"今日涨幅排名", L"5分钟涨速排名", L"今日委比前排名", L"今日跌幅排名", L"5分钟跌速排名",
                               L"今日委比后排名", L"今日振幅排名", L"今日量比排名", L"今日总金额排名"};
    // Rankings are dealt out column by column while views count row by row, so view i takes number
    // (i % 3) * 3 + i / 3. View 5 is in row 1 and column 2, which gives 7.
    const int heads[9] = {0, 3, 6, 1, 4, 7, 2, 5, 8};
    CRect rcClient;
    dlg->GetClientRect(&rcClient);
    const CRect title = dlg->GetTitleRect();
    EXPECT_GT(title.Height(), 6);
    // One pixel is left free below the title as well.
    const CRect area(rcClient.left, title.bottom + 1, rcClient.right, rcClient.bottom);
    // The two gaps are taken off before dividing by three, and the division drops the remainder.
    const int w = (area.Width() - 2) / 3, v = (area.Height() - 2) / 3;
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(views[i], nullptr);
        EXPECT_EQ(CDlgReportRank::HeaderOfView(i), heads[i]);
        EXPECT_EQ(views[i]->GetHeader().m_StrName, CString(names[i]));
        EXPECT_EQ(views[i]->GetTitleText(), CString(names[i]));  // the window's title names the block
        EXPECT_EQ(views[i]->GetDlgCtrlID(), 1000 + i);
        EXPECT_EQ(views[i]->GetBlockId(), DefaultBlock());
        const int r = i / 3, c = i % 3;
        CRect rc;
        views[i]->GetWindowRect(&rc);
        dlg->ScreenToClient(&rc);
        EXPECT_EQ(rc.left, area.left + (w + 1) * c);
        EXPECT_EQ(rc.top, area.top + (v + 1) * r);
        // The last column and the last row take what remains, so no strip stays uncovered at the
        // edge. For the area below, 580 high, a cell has (580 - 2) / 3 = 192 and the third row
        // starts at 20 + 2 * 193 = 406, which leaves it 194 up to 600.
        EXPECT_EQ(rc.Width(), c == 2 ? area.Width() - 2 * (w + 1) : w);
        EXPECT_EQ(rc.Height(), r == 2 ? area.Height() - 2 * (v + 1) : v);
    }
    // The same rule on an area that does not divide by three.
    const struct {
        int r, c;
        CRect rc;
    } cells[] = {{0, 0, CRect(0, 20, 266, 212)},
                 {0, 2, CRect(534, 20, 800, 212)},
                 {1, 1, CRect(267, 213, 533, 405)},
                 {2, 2, CRect(534, 406, 800, 600)}};
    for (const auto& c : cells)
        EXPECT_EQ(CDlgReportRank::CellRect(CRect(0, 20, 800, 600), c.r, c.c), c.rc) << c.r << "," << c.c;
    // The name may stand anywhere in the title; -1 would mean it is missing.
    EXPECT_NE(dlg->GetTitleText().Find(CBlockConfig::Instance()->GetBlockName(DefaultBlock())), -1);
}

TEST_F(ReportRankWindow, EveryCallPutsItBackAndSwitchesKnownBlocksOnly)
{
    CDlgReportRank::ShowForBlock(DefaultBlock());
    CDlgReportRank* dlg = CDlgReportRank::GetInstance();
    ASSERT_NE(dlg, nullptr);
    // Moved and resized on purpose, so that the next call has something to put back.
    dlg->MoveWindow(10, 10, 700, 500);
    CArray<CBlockLikeMarket*, CBlockLikeMarket*> blocks;
    dlg->GetMenuBlocks(blocks);
    ASSERT_FALSE(blocks.IsEmpty());
    // The menu leaves out the shown block, so its first entry is sure to be a different one.
    const int other = blocks[0]->m_blockInfo.m_iBlockId;
    EXPECT_EQ(CDlgReportRank::ShowForBlock(other), other);
    // A further call reuses the open window instead of making a second.
    EXPECT_EQ(CDlgReportRank::GetInstance(), dlg);
    CRect rc;
    dlg->GetWindowRect(&rc);
    EXPECT_EQ(rc, CRect(275, 100, 1075, 700));
    for (INT_PTR i = 0; i < dlg->GetViews().GetSize(); ++i)
        EXPECT_EQ(dlg->GetViews()[i]->GetBlockId(), other);
    // A block nobody knows leaves the shown one.
    EXPECT_EQ(CDlgReportRank::ShowForBlock(-4242), other);
    // SetBlock reports the refusal by its result, while ShowForBlock answers with the block still
    // shown. An unknown name is treated differently from an unknown number: it leads to the
    // default block.
    EXPECT_FALSE(dlg->SetBlock(-4242));
    EXPECT_EQ(CDlgReportRank::ShowForBlockName(L"没有这个板块"), DefaultBlock());
    EXPECT_EQ(CDlgReportRank::ShowForBlockName(blocks[0]->m_blockInfo.m_StrBlockName), other);
    // It cannot be made smaller than 640 x 480.
    dlg->SetWindowPos(nullptr, 0, 0, 300, 200, SWP_NOMOVE | SWP_NOZORDER);
    pt::Pump();
    // 300 x 200 was asked for, so the size read here is the one the window insisted on.
    dlg->GetWindowRect(&rc);
    EXPECT_GE(rc.Width(), 640);
    EXPECT_GE(rc.Height(), 480);
}

TEST_F(ReportRankWindow, TheBlockMenuNeverListsTheShownBlock)
{
    CDlgReportRank::ShowForBlock(DefaultBlock());
    CDlgReportRank* dlg = CDlgReportRank::GetInstance();
    ASSERT_NE(dlg, nullptr);
    CArray<CBlockLikeMarket*, CBlockLikeMarket*> all, offered;
    CBlockConfig::Instance()->GetMarketClassBlocks(all);
    dlg->GetMenuBlocks(offered);
    // Exactly one block is missing, which also means that the shown one belongs to the full list.
    EXPECT_EQ(offered.GetSize(), all.GetSize() - 1);
    for (INT_PTR i = 0; i < offered.GetSize(); ++i)
        EXPECT_NE(offered[i]->m_blockInfo.m_iBlockId, dlg->GetBlockId());
    // The menu as it is shown: switching to one of its blocks leaves that one out next time.
    ASSERT_GE(offered.GetSize(), 2);
    dlg->SetBlock(offered[1]->m_blockInfo.m_iBlockId);
    dlg->GetMenuBlocks(offered);
    for (INT_PTR i = 0; i < offered.GetSize(); ++i)
        EXPECT_NE(offered[i]->m_blockInfo.m_iBlockId, dlg->GetBlockId());
    // offered was filled before, so the same count again shows that GetMenuBlocks replaces the
    // contents and does not append.
    EXPECT_EQ(offered.GetSize(), all.GetSize() - 1);
}

TEST_F(ReportRankWindow, ArrowKeysSelectAcrossTheLiveRankings)
{
    CDlgReportRank::ShowForBlock(DefaultBlock());
    CDlgReportRank* dlg = CDlgReportRank::GetInstance();
    ASSERT_NE(dlg, nullptr);
    Settle();
    const auto& views = dlg->GetViews();
    // The live market decides how many rows are visible, so the expectations below use these
    // counts and not fixed numbers.
    int rows[9] = {};
    for (int i = 0; i < 9; ++i) {
        int c = 0;
        ASSERT_TRUE(views[i]->GetVisibleCellSpan(rows[i], c)) << i;
        ASSERT_GT(rows[i], 1) << i;
    }
    // Follows the way of a message loop: the dialog sees the key first, and the focused window
    // gets it only if the dialog did not use it. The focus is asked for anew at each key because
    // the walk moves it.
    auto key = [&](UINT vk) {
        MSG m{};
        m.hwnd = ::GetFocus();
        m.message = WM_KEYDOWN;
        m.wParam = vk;
        if (!dlg->PreTranslateMessage(&m))
            ::SendMessage(m.hwnd, WM_KEYDOWN, vk, 0);
        pt::Pump();
    };
    // The focus sits on the grid inside a ranking, not on the ranking itself. -1 means that none
    // of the nine has it.
    auto focusView = [&]() {
        for (int i = 0; i < 9; ++i)
            if (views[i]->GetGrid().m_hWnd == ::GetFocus())
                return i;
        return -1;
    };
    auto focusRow = [&](int i) {
        int r = -1, c = -1;
        return views[i]->GetFocusCell(r, c) ? r : -1;
    };
    // The last visible row of the bottom-left ranking, then Down: the top of the middle column.
    ASSERT_TRUE(views[6]->SelectRow(rows[6] - 1, 0, TRUE));
    // The key goes to whatever window has the focus, so SelectRow must have brought it to the grid
    // of view 6. From there the walk leaves the first column and enters view 1.
    key(VK_DOWN);
    EXPECT_EQ(focusView(), 1);
    EXPECT_EQ(focusRow(1), 0);
    // Up on the first row of the top-left ranking: the last row of the bottom-right one.
    ASSERT_TRUE(views[0]->SelectRow(0, 0, TRUE));
    key(VK_UP);
    EXPECT_EQ(focusView(), 8);
    // Rows count from 0, so the last visible one is the count less 1.
    EXPECT_EQ(focusRow(8), rows[8] - 1);
    // Left and right walk along the row of rankings.
    key(VK_RIGHT);
    // This goes on from view 8, where Up ended. Right has no column left and comes round to view
    // 6, and Left returns the same way.
    EXPECT_EQ(focusView(), 6);
    key(VK_LEFT);
    EXPECT_EQ(focusView(), 8);
}

TEST_F(ReportRankWindow, PicturesInBothSkins)
{
    for (int skin = 0; skin <= 1; ++skin) {
        SCOPED_TRACE(skin);
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
        CDlgReportRank::ShowForBlock(DefaultBlock());
        CDlgReportRank* dlg = CDlgReportRank::GetInstance();
        ASSERT_NE(dlg, nullptr);
        // The rows arrive from the worker after the window has opened, and a picture taken before
        // that could show empty rankings.
        Settle();
        EXPECT_TRUE(picture::SavedWithItsTexts(dlg->m_hWnd, skin ? "stat_report_rank_white.png"
                                                                     : "stat_report_rank_black.png"));
        // Closed after each picture, so that the next skin is shown by a newly created window.
        dlg->DestroyWindow();
        pt::Pump();
    }
}
