// The quote list's commands: the context menu per tab kind, header clicks on lists the
// service does not page, adding to and removing from user blocks, clearing a user block,
// grid lines, the period dialog and the title bar's tab requests.
#include "ioview/report/IoViewReport.h"

#include "app/MainFrm.h"
#include "centerhub/AbsCenterManager.h"
#include "centerhub/BlockConfig.h"
#include "ctrlpack/GridCtrlSys.h"
#include "ctrlpack/GuiTabWnd.h"
#include "dialog/blocks/DlgImportUserBlockBySoft.h"
#include "ioview/report/report_test_support.h"
#include "platform_test.h"
#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"
#include "quotemodel/RealtimePrice.h"
#include "stores/TabNcButton.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace pt = platform::test;
namespace fs = std::filesystem;

namespace {

// Fixture for a started report view whose tests draw their merchandise from market 1. Many checks
// send WM_COMMAND or a view message, so the view's own dispatch is covered as well as the handler
// behind it.
class ReportCommands : public ReportViewTest<ProbedReport> {
protected:
    void SetUp() override
    {
        // A fatal failure inside Start would only return from Start. The wrapper ends SetUp as
        // well, and GoogleTest then skips the test body, so no test reads through a null market.
        ASSERT_NO_FATAL_FAILURE(Start(ReportCenterConfig("report_cmds"), 900, 400, true));
        market = center->GetMerchManager()->FindMarket(1);
        ASSERT_NE(market, nullptr);
    }

    // Grid row 0 is the header, so on this tab row n shows At(n - 1). The first menu test asserts
    // that mapping before it relies on it.
    void OpenMarket()
    {
        T_BlockDesc desc;
        desc.m_eType = T_BlockDesc::EBTMarket;
        desc.m_iId = 1;
        report.OpenBlock(desc, 0);
    }

    // A user block is addressed by its name and m_iId stays as constructed. The callers create
    // their ScopedUserBlock first, because ShowBlock has to find the block.
    void OpenUserBlock(const CString& name)
    {
        T_BlockDesc desc;
        desc.m_eType = T_BlockDesc::EBTUserBlock;
        desc.m_StrBlockName = name;
        ASSERT_TRUE(report.ShowBlock(desc));
    }

    std::vector<ProbedReport::T_Item> RightClick(int row)
    {
        // Cleared so that element 0 is the menu of this click and not one left by an earlier
        // click. If no menu is recorded, an empty list is returned instead of reading past the
        // end.
        report.menus.clear();
        report.OnGridRButtonDown(row);
        return report.menus.empty() ? std::vector<ProbedReport::T_Item>() : report.menus[0];
    }

    CMerch* At(int i) const { return market->m_MerchsPtr[i]; }

    CMarket* market = nullptr;
};

} // namespace

TEST_F(ReportCommands, TheMarketTabMenuOffersAddingOrDeletingByWhetherTheRowIsInAUserBlock)
{
    OpenMarket();
    ScopedUserBlock watch(L"观察", {At(5)});
    const struct {
        int row;
        // Row 6 shows At(5), the one merchandise put into a block here, so it is offered 33537
        // (delete) and not 35146 (add). Row 1 shows At(0) and gets the reverse.
        UINT present, absent;
    } cases[] = {{1, 35146, 33537}, {6, 33537, 35146}};
    for (const auto& c : cases) {
        report.GetGrid()->SetSelectedSingleRow(c.row);
        ASSERT_EQ(report.GetSelectedMerch(), At(c.row - 1));
        const auto items = RightClick(c.row);
        EXPECT_NE(ProbedReport::FindId(items, c.present), nullptr) << c.row;
        EXPECT_EQ(ProbedReport::FindId(items, c.absent), nullptr) << c.row;
        // These items do not depend on block membership, so both rows must have them.
        for (UINT id : {35149u, 35148u, 34016u, 46075u, 33478u, 33479u, 46012u, 46013u, 46019u, 46020u, 33536u})
            EXPECT_NE(ProbedReport::FindId(items, id), nullptr) << id;
        EXPECT_EQ(U8(ProbedReport::FindId(items, 33536)->text), "显示网格线");
        EXPECT_EQ(ProbedReport::FindText(items, L"加入到我的板块"), nullptr) << "user-block items only on user-block tabs";
        EXPECT_NE(ProbedReport::FindText(items, L"标记当前商品/标记③"), nullptr);
    }
    // The caption of 33536 names what the next click will do, so it reads "show" before the
    // command and "hide" after it. A new right click is needed to see the change, since the
    // earlier list is a copy.
    report.SendMessage(WM_COMMAND, 33536);
    EXPECT_EQ(U8(ProbedReport::FindId(RightClick(1), 33536)->text), "隐藏网格线");
    EXPECT_TRUE(report.GetGrid()->IsShowGridLine());
}

TEST_F(ReportCommands, TheUserBlockTabMenuListsTheBlocksToAddToAndToSwitchTo)
{
    CUserBlockManager* user = CUserBlockManager::Instance();
    // Only the tab's own block: nothing to switch to.
    for (int i = user->GetBlockCount() - 1; i >= 0; --i)
        ASSERT_TRUE(user->GetBlock(i) != nullptr);
    ScopedUserBlock a(L"甲组", {At(1), At(2)});
    OpenUserBlock(L"甲组");
    CBlockArray blocks;
    user->GetBlocks(blocks);
    // The block holds At(1) and At(2) in that order, so here row n shows At(n), one off from the
    // market tab.
    auto items = RightClick(1);
    EXPECT_NE(ProbedReport::FindId(items, 33537), nullptr);
    EXPECT_NE(ProbedReport::FindId(items, 32912), nullptr);
    EXPECT_EQ(ProbedReport::FindId(items, 35146), nullptr);
    {
        // The inner scope limits the life of 乙组. Once it closes, the block is gone together with
        // the At(2) added below, which is what the final check expects.
        ScopedUserBlock b(L"乙组", {At(1)});
        user->GetBlocks(blocks);
        // Command ids carry the block's index in the GetBlocks order: 62000 + i adds to block i
        // and 32000 - i switches to it, so index 1 gives 62001 and 31999. The indexes are looked
        // up by name because other blocks may be in the list.
        int ia = -1, ib = -1;
        for (int i = 0; i < int(blocks.GetSize()); ++i) {
            ia = blocks[i].m_StrName == L"甲组" ? i : ia;
            ib = blocks[i].m_StrName == L"乙组" ? i : ib;
        }
        items = RightClick(1);
        // At(1) is in both: neither is offered for adding; the switch menu lists all, its own checked.
        EXPECT_EQ(ProbedReport::FindId(items, 62000 + ia), nullptr);
        EXPECT_EQ(ProbedReport::FindId(items, 62000 + ib), nullptr);
        const auto* own = ProbedReport::FindId(items, 32000 - ia);
        ASSERT_NE(own, nullptr);
        EXPECT_TRUE(own->checked);
        EXPECT_EQ(U8(own->text), "切换我的板块/甲组");
        ASSERT_NE(ProbedReport::FindId(items, 32000 - ib), nullptr);
        EXPECT_FALSE(ProbedReport::FindId(items, 32000 - ib)->checked);
        // At(2) is only in 甲组: 乙组 is offered.
        items = RightClick(2);
        ASSERT_NE(ProbedReport::FindId(items, 62000 + ib), nullptr);
        EXPECT_EQ(U8(ProbedReport::FindId(items, 62000 + ib)->text), "加入到我的板块/乙组");

        // Adding the selected row's merchandise to 乙组, then switching to it.
        report.GetGrid()->SetSelectedSingleRow(2);
        // The command acts on the selected row, At(2). 乙组 held only At(1), so the addition lands
        // in its row 2, which is checked after the switch.
        report.SendMessage(WM_COMMAND, 62000 + ib);
        EXPECT_TRUE(user->BeMerchInBlock(At(2), L"乙组"));
        report.SendMessage(WM_COMMAND, 32000 - ib);
        EXPECT_EQ(U8(report.GetCurTabBlockDesc()->m_StrBlockName), "乙组");
        EXPECT_EQ(report.GetRowMerch(2), At(2));
    }
    // A block index outside the list does nothing.
    report.SendMessage(WM_COMMAND, 62000 + 500);
    EXPECT_FALSE(user->BeMerchInBlock(At(2), L"乙组"));
}

TEST_F(ReportCommands, DeletingFromAUserBlockGoesThroughTheFrameForTheCurrentOrDefaultBlock)
{
    // Windowless: the list hands it the deletion, which it keeps as if sent to the server.
    struct Frame : CMainFrame {
        // Stands in for the server: a deletion gets the running number as its request id, 1 for
        // the first, which the pending request is compared with below. An addition returns 0 and
        // is not counted.
        int SendUserBlockMerchRequest(const CString&, const CArray<CMerch*, CMerch*>&, bool bAdd) override
        {
            return bAdd ? 0 : ++sent;
        }
        using CMainFrame::OnMsgUserBlockDelAnswer;
        int sent = 0;
    } frame;
    ScopedUserBlock options(CUserBlockManager::GetDefaultUserOptionsBlockName(), {At(3)});
    // At(3) is in this block and in the default one, so for the second deletion the pending block
    // name shows which of the two was chosen.
    ScopedUserBlock a(L"甲组", {At(1), At(2), At(3)});
    OpenUserBlock(L"甲组");
    report.GetGrid()->SetSelectedSingleRow(2);
    report.SendMessage(WM_COMMAND, 33537);
    EXPECT_EQ(U8(frame.GetPendingUserBlockName()), "甲组");
    ASSERT_EQ(frame.GetPendingUserBlockMerchs().GetSize(), 1);
    EXPECT_EQ(frame.GetPendingUserBlockMerchs()[0], At(2));

    EXPECT_EQ(frame.GetPendingUserBlockRequest(), 1);

    // On a market tab the user's default block is meant (once the first has its answer).
    frame.OnMsgUserBlockDelAnswer(0, 1);
    OpenMarket();
    report.GetGrid()->SetSelectedSingleRow(4);
    // An empty name leaves the choice of block to the report. Row 4 of the market tab is At(3),
    // the member of the default block.
    report.DeleteSelectedFromUserBlock(CString());
    EXPECT_EQ(U8(frame.GetPendingUserBlockName()), U8(CUserBlockManager::GetDefaultUserOptionsBlockName()));
    ASSERT_EQ(frame.GetPendingUserBlockMerchs().GetSize(), 1);
    EXPECT_EQ(frame.GetPendingUserBlockMerchs()[0], At(3));
}

TEST_F(ReportCommands, ClearingAUserBlockAsksFirst)
{
    ScopedUserBlock a(L"甲组", {At(1), At(2)});
    OpenUserBlock(L"甲组");
    // clearAnswer is the reply given to the confirmation question, and cleared counts how often it
    // was asked: 1 after the refusal, 2 after the consent, and still 2 after the unknown name.
    report.clearAnswer = IDNO;
    report.SendMessage(WM_COMMAND, 32058);
    EXPECT_EQ(report.cleared, 1);
    EXPECT_EQ(a.Get()->m_aMerchs.GetSize(), 2);
    report.clearAnswer = IDYES;
    report.SendMessage(WM_COMMAND, 32058);
    EXPECT_EQ(a.Get()->m_aMerchs.GetSize(), 0);
    EXPECT_EQ(report.GetRowMerch(1), nullptr) << "the observer emptied the rows";
    report.ClearUserBlock(L"没有这个板块");
    EXPECT_EQ(report.cleared, 2) << "a block that does not exist is not asked about";
}

TEST_F(ReportCommands, UserBlockButtonsComeWithTheUserBlockArea)
{
    report.SetShowUserBlock(true);
    const auto& buttons = report.GetUserBlockButtons();
    // Fatal, because the code below indexes three elements.
    ASSERT_EQ(buttons.size(), 3u);
    const UINT ids[] = {32056, 32057, 32058};
    const char* simplified[] = {"添加", "删除", "清空"};
    const char* traditional[] = {"添加", "刪除", "清空"};
    for (size_t i = 0; i < 3; ++i) {
        // The buttons carry command ids; 32058 is the one the clearing test sends by message.
        EXPECT_EQ(buttons[i]->GetControlId(), ids[i]);
        EXPECT_EQ(U8(buttons[i]->GetCaption(1)), simplified[i]);
        EXPECT_EQ(U8(buttons[i]->GetCaption(0)), traditional[i]);
    }
    // Each button acts: adding opens the block-contents dialog.
    EXPECT_TRUE(buttons[0]->IsEnable());
    EXPECT_TRUE(buttons[1]->IsEnable());
    EXPECT_TRUE(buttons[2]->IsEnable());
}

TEST_F(ReportCommands, TheImportCommandOpensTheImportDialogForTheTabsUserBlock)
{
    ScopedUserBlock a(L"甲组", {At(1)});
    std::vector<CString> opened;
    // The hook sees the window of each modal dialog and ends it at once, so SendMessage returns
    // without a user. Only import dialogs are recorded, with the block name they were opened for.
    auto old = platform::ui::SetModalHook([&](HWND h) {
        if (auto* dlg = dynamic_cast<CDlgImportUserBlockBySoft*>(CWnd::FromHandlePermanent(h)))
            opened.push_back(dlg->GetBlockName());
        ::EndDialog(h, IDCANCEL);
        return false;
    });
    OpenUserBlock(L"甲组");
    report.SendMessage(WM_COMMAND, 32059);
    OpenMarket();
    report.SendMessage(WM_COMMAND, 32059);  // a market tab has no block to import into
    // Put back before the test ends, because the lambda refers to the local vector opened.
    platform::ui::SetModalHook(std::move(old));
    EXPECT_EQ(opened, std::vector<CString>{L"甲组"});
}

TEST_F(ReportCommands, HeaderClicksOnAConfiguredBlockWithoutAServerKeySortTheRowsThenUnsort)
{
    CArray<CBlockLikeMarket*, CBlockLikeMarket*> blocks;
    CBlockConfig::Instance()->GetBlockCollectionById(CBlockConfig::ECISector)->GetValidBlocks(blocks);
    T_BlockDesc desc;
    desc.m_eType = T_BlockDesc::EBTLogicBlock;
    desc.m_iId = blocks[0]->m_blockInfo.m_iBlockId;
    report.OpenBlock(desc, 0);
    CGridCtrlSys* grid = report.GetGrid();
    ASSERT_GT(grid->GetRowCount(), 3);
    int col = -1;
    // Header cells hold the service's sort key as item data, and -1 means there is none. The first
    // such column from 1 on is taken.
    for (int c = 1; c < grid->GetColumnCount() && col < 0; ++c)
        if (grid->GetItemData(0, c) == -1)
            col = c;
    ASSERT_GT(col, 0) << "a column the service cannot sort";
    const struct {
        int sortColumn;
        int ascending;  // -1: not sorted
    } steps[] = {{col, 0}, {col, 1}, {-1, -1}, {col, 0}};
    for (const auto& s : steps) {
        report.OnHeaderClick(CCellID(0, col));
        EXPECT_EQ(report.GetSortColumn(), s.sortColumn);
        EXPECT_FALSE(report.IsServerSortMode());
        if (s.ascending < 0)
            continue;
        EXPECT_EQ(grid->GetSortAscending() != FALSE, s.ascending == 1);
        // Starts at 2 because each row is compared with the one above and row 0 is the header.
        for (int r = 2; r < grid->GetRowCount(); ++r) {
            const float a = grid->GetCell(r - 1, col)->GetCompareFloat(), b = grid->GetCell(r, col)->GetCompareFloat();
            EXPECT_TRUE(s.ascending ? a <= b : a >= b) << r;
        }
    }
}

TEST_F(ReportCommands, ThePeriodDialogTakesFourToSixtySeconds)
{
    const int before = CIoViewReport::GetAutoPagePeriod();
    const struct {
        const wchar_t* text;
        int expect;
    } cases[] = {{L"61", before}, {L"3", before}, {L"abc", before}, {L"4", 4}, {L"60", 60}};
    for (const auto& c : cases) {
        report.periodAnswer = c.text;
        report.SendMessage(WM_COMMAND, 35164);
        EXPECT_EQ(CIoViewReport::GetAutoPagePeriod(), c.expect) << U8(c.text);
    }
    report.periodOk = false;
    report.periodAnswer = L"10";
    report.SendMessage(WM_COMMAND, 35164);
    EXPECT_EQ(CIoViewReport::GetAutoPagePeriod(), 60) << "cancelled";
    // The period is static and shared by the views, so it is restored for later tests.
    CIoViewReport::SetAutoPagePeriod(before);
}

TEST_F(ReportCommands, TitleBarTabRequestsDeleteOnlyWithMoreThanOneButton)
{
    OpenMarket();
    ASSERT_EQ(report.GetTabStrip()->GetCount(), 1);
    // With a single button the request is ignored. The same request after the two-tab class is
    // installed takes the count from 2 to 1.
    report.SendMessage(CIoViewReport::kMsgTabRequest, 1);
    EXPECT_EQ(report.GetTabCount(), 1);
    report.SendMessage(CIoViewReport::kMsgTabRequest, WPARAM(-4));
    EXPECT_EQ(report.GetTabCount(), 1);
    InstallFixedTabClass(742, 2);
    report.SetTabClassId(742);
    ASSERT_EQ(report.GetTabStrip()->GetCount(), 2);
    report.SendMessage(CIoViewReport::kMsgTabRequest, 1);
    EXPECT_EQ(report.GetTabCount(), 1);
}
