// The composite ranking board over the embedded market: its nine lists from the page element,
// where they sit (a 100-pixel board too), the block menu, and pictures in both skins.
#include "ioview/panels/IoViewMultiRank.h"

#include "centerhub/AbsCenterManager.h"
#include "centerhub/BlockConfig.h"
#include "ctrlpack/NewMenu.h"
#include "ctrlpack/SkinManager.h"
#include "ioview/panels/IoViewReportRank.h"
#include "ioview/report/report_test_support.h"
#include "picture_checks.h"
#include "platform_test.h"

#include <tinyxml.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Answers the block menu in place of a user: no popup waits for input, and the test decides which
// command counts as chosen.
class Board : public CIoViewMultiRank {
public:
    // The command id the menu returns; 0 means that nothing was chosen.
    int answer = 0;
    int shown = -1;  // items of the last menu
protected:
    int TrackBlockMenu(CNewMenu& Menu, CPoint) override
    {
        // Counted here because the menu belongs to the caller and is only at hand during this
        // call.
        shown = int(Menu.GetMenuItemCount());
        return answer;
    }
};

class MultiRankBoard : public ::testing::Test {
protected:
    // Opens a board of the given size in a new parent window. The centre is created on the first
    // call only, so a test can call Close() and Start() again without loading the market twice.
    // Its checks end only this function, so callers wrap it in ASSERT_NO_FATAL_FAILURE.
    void Start(const char* folder, int cx, int cy)
    {
        if (!center) {
            center = CreateCenterManager(ReportCenterConfig(folder, 5));
            ASSERT_NE(center, nullptr);
            // Waiting for the worker and handling messages take turns until the market reports
            // ready, for 20 rounds at most.
            for (int i = 0; i < 20 && !center->IsMarketReady(); ++i) {
                center->WaitWorkerIdle(60000);
                platform::test::Pump();
            }
        }
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"P", WS_POPUP | WS_VISIBLE, 0, 0, cx, cy, nullptr, nullptr));
        board = std::make_unique<Board>();
        board->SetCenterManager(center);
        ASSERT_TRUE(board->Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, cx, cy), &parent, 1));
        platform::test::Pump();
    }
    // Takes down the windows first, handles what is still queued, then detaches the centre and
    // deletes the board. Each step checks for what it needs, so calling it without a board, or
    // twice, does nothing.
    void Close()
    {
        if (board && board->m_hWnd)
            board->DestroyWindow();
        if (parent.m_hWnd)
            parent.DestroyWindow();
        platform::test::Pump();
        if (board)
            board->SetCenterManager(nullptr);
        board.reset();
    }
    void TearDown() override
    {
        // The board uses the centre, so it has to be gone before the centre is released.
        Close();
        if (center)
            center->Release();
        CSkinManager::Ins()->ChangeSkinType(0, CString(), false);
    }
    // A null type leaves the attribute out altogether, which is a different case from a wrong
    // type.
    bool LoadElement(const char* type)
    {
        TiXmlElement e("IoView");
        if (type)
            e.SetAttribute("IoViewType", type);
        return board->FromXml(&e);
    }
    // Several rounds, because handling one answer can give the worker new work, whose answer then
    // needs another round.
    void Settle()
    {
        for (int i = 0; i < 6; ++i) {
            center->WaitWorkerIdle(10000);
            platform::test::Pump();
        }
    }

    CAbsCenterManager* center = nullptr;
    CWnd parent;
    std::unique_ptr<Board> board;
};

}  // namespace

TEST_F(MultiRankBoard, NineListsFromItsOwnElementOnly)
{
    ASSERT_NO_FATAL_FAILURE(Start("multi-rank-xml", 900, 600));
    EXPECT_FALSE(LoadElement(nullptr));
    EXPECT_FALSE(LoadElement("IoViewReportRank"));
    // The two refused elements must not have created any list.
    EXPECT_TRUE(board->GetRankViews().IsEmpty());
    ASSERT_TRUE(LoadElement("IoViewMultiRank"));
    const auto& views = board->GetRankViews();
    ASSERT_EQ(views.GetSize(), 9);
    // Column by column: rise, fall, amplitude | speeds, volume ratio | bid ratios, amount.
    const wchar_t* names[9] = {L"今日涨幅排名", L"5分钟涨速排名", L"今日委比前排名", L"今日跌幅排名", L"5分钟跌速排名",
                               L"今日委比后排名", L"今日振幅排名", L"今日量比排名", L"今日总金额排名"};
    // The position in the array also fixes the control id and the cell: list 3 has id 1003 and is
    // the first of the second row.
    for (int p = 0; p < 9; ++p) {
        SCOPED_TRACE(p);
        EXPECT_EQ(views[p]->GetHeader().m_StrName, CString(names[p]));
        EXPECT_EQ(views[p]->GetTitleText(), CString(names[p]));  // no block name in the lists
        EXPECT_EQ(views[p]->GetDlgCtrlID(), 1000 + p);
    }
    // The element keeps no block.
    TiXmlDocument doc;
    doc.Parse(CW2A(board->ToXml(), CP_UTF8));
    ASSERT_NE(doc.RootElement(), nullptr);
    EXPECT_STREQ(doc.RootElement()->Attribute("IoViewType"), "IoViewMultiRank");
    EXPECT_EQ(doc.RootElement()->Attribute("BlockId"), nullptr);
    EXPECT_TRUE(board->GetDefaultXML().IsEmpty());
}

TEST_F(MultiRankBoard, ABoardOpenedWithoutAnElementMakesItsListsToo)
{
    ASSERT_NO_FATAL_FAILURE(Start("multi-rank-menu-open", 900, 600));
    board->DoInitNoXml();
    EXPECT_EQ(board->GetRankViews().GetSize(), 9);
    // A second call must neither add nine more lists nor drop the existing ones.
    board->DoInitNoXml();  // once
    EXPECT_EQ(board->GetRankViews().GetSize(), 9);
}

TEST_F(MultiRankBoard, ChildrenFillThreeRowsAndColumnsWithOnePixelGaps)
{
    // Of 302 pixels, two go to the gaps, which leaves three columns of exactly 100.
    ASSERT_NO_FATAL_FAILURE(Start("multi-rank-layout", 302, 100));
    ASSERT_TRUE(LoadElement("IoViewMultiRank"));
    const int title = board->GetTitleRect().Height();
    ASSERT_GT(title, 6);
    // A board whose children's area is 79 pixels high (as with a 20-pixel title on 100 pixels).
    const struct {
        int height;
        // Rows get a third of the height left after two gaps, rounded down, and the last row takes
        // the rest. With 79 pixels that is (79 - 1) / 3 = 26 for the first two and 79 - 2 * 27 =
        // 25 for the last.
        int rowHeight, lastRow;
    } cases[] = {
        {100, (100 - title - 2) / 3, (100 - title - 1) - 2 * ((100 - title - 2) / 3 + 1)},
        {title + 80, 26, 25},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        board->MoveWindow(0, 0, 302, c.height);
        platform::test::Pump();
        const auto& views = board->GetRankViews();
        for (int p = 0; p < 9; ++p) {
            CRect rc;
            views[p]->GetWindowRect(&rc);
            board->ScreenToClient(&rc);
            // Lists fill the rows from left to right: list 5 is in row 1, column 2, so its left
            // edge is at 202.
            const int i = p / 3, j = p % 3;
            EXPECT_EQ(rc.top, title + 1 + i * (c.rowHeight + 1)) << p;
            EXPECT_EQ(rc.Height(), i == 2 ? c.lastRow : c.rowHeight) << p;
            EXPECT_EQ(rc.left, j * (100 + 1)) << p;
            EXPECT_EQ(rc.Width(), j == 2 ? 302 - 2 * 101 : 100) << p;
        }
    }
}

TEST_F(MultiRankBoard, TheBlockMenuLeavesOutTheShownBlockAndMovesAllLists)
{
    ASSERT_NO_FATAL_FAILURE(Start("multi-rank-menu", 900, 600));
    ASSERT_TRUE(LoadElement("IoViewMultiRank"));
    CArray<CBlockLikeMarket*, CBlockLikeMarket*> all, offered;
    CBlockConfig::Instance()->GetMarketClassBlocks(all);
    ASSERT_GE(all.GetSize(), 2);
    // Read before the menu runs, because the offered blocks depend on the block shown; afterwards
    // the same position could mean another block.
    board->GetMenuBlocks(offered);
    EXPECT_EQ(offered.GetSize(), all.GetSize() - 1);
    for (INT_PTR i = 0; i < offered.GetSize(); ++i)
        EXPECT_NE(offered[i]->m_blockInfo.m_iBlockId, board->GetBlockId());
    const int target = offered[1]->m_blockInfo.m_iBlockId;
    // Command ids count up from kCmdBlockFirst in the order of the offered blocks, so + 1 picks
    // offered[1].
    board->answer = CIoViewMultiRank::kCmdBlockFirst + 1;
    // The position (-1, -1) is how Windows reports a context menu opened from the keyboard.
    board->SendMessage(WM_CONTEXTMENU, WPARAM(board->m_hWnd), MAKELPARAM(-1, -1));
    EXPECT_EQ(board->shown, int(offered.GetSize()));
    EXPECT_EQ(board->GetBlockId(), target);
    for (INT_PTR i = 0; i < board->GetRankViews().GetSize(); ++i)
        EXPECT_EQ(board->GetRankViews()[i]->GetBlockId(), target);
    EXPECT_NE(board->GetTitleText().Find(offered[1]->m_blockInfo.m_StrBlockName), -1);
    // An id that belongs to no block is refused, and the board stays on the block it had.
    EXPECT_FALSE(board->SetBlock(-12345));
    EXPECT_EQ(board->GetBlockId(), target);
}

TEST_F(MultiRankBoard, PicturesOfTheBoardInBothSkins)
{
    for (int skin = 0; skin <= 1; ++skin) {
        SCOPED_TRACE(skin);
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
        // Board and parent are built anew after the skin change, so everything in the picture was
        // created under that skin; the centre stays loaded.
        Close();
        ASSERT_NO_FATAL_FAILURE(Start("multi-rank-pictures", 1020, 640));
        ASSERT_TRUE(LoadElement("IoViewMultiRank"));
        board->SetBlock(CBlockConfig::Instance()->GetDefaultMarketClassBlockId());
        // The lists get their rows from the worker, so the pictures have to wait for it.
        Settle();
        // Every list shows rows in its cell.
        for (INT_PTR i = 0; i < board->GetRankViews().GetSize(); ++i) {
            int rows = 0, cols = 0;
            EXPECT_TRUE(board->GetRankViews()[i]->GetVisibleCellSpan(rows, cols)) << i;
            EXPECT_GE(rows, 5) << i;
        }
        EXPECT_TRUE(platform::test::RenderToPng(
            parent.m_hWnd, platform::test::OutputPath(skin ? "multi_rank_white.png" : "multi_rank_black.png")));
        for (INT_PTR i = 0; i < board->GetRankViews().GetSize(); ++i)
            EXPECT_TRUE(picture::GridTextsDrawn(board->GetRankViews()[i]->GetGrid())) << "list " << i;
        const platform::test::Capture cap = platform::test::CaptureWindow(board->m_hWnd);
        // Looks for pixels in the title area that differ from the background colour, which shows
        // that the title was really drawn.
        EXPECT_TRUE(picture::HasInk(cap, picture::ClientToCapture(board->m_hWnd, board->GetTitleRect()),
                                    board->GetIoViewColor(ESCBackground)))
            << "the board's title";
    }
}
