// A quote list in the program's frame: brought to the front from another page (its page
// becomes the active one, a tab name it does not hold shows its first tab, its merchandise is
// brought into view and selected even when the user paged away from it), and its context menu
// as the frame shows it (the export items disabled).
#include "ioview/report/IoViewReport.h"

#include "app/MainFrm.h"
#include "app/session_support.h"
#include "ctrlpack/GridCtrlSys.h"
#include "ctrlpack/NewMenu.h"
#include "ctrlpack/SkinManager.h"
#include "platform_test.h"
#include "quotemodel/Merch.h"

#include <gtest/gtest.h>

namespace pt = platform::test;

namespace {

class ReportFront : public ::testing::Test {
protected:
    CPlexarApp app;
    CAbsCenterManager* center = nullptr;
    CMainFrame* frame = nullptr;
    HWND hFrame = nullptr;
    CMPIChildFrame* page = nullptr;
    CPlexarView* host = nullptr;
    std::filesystem::path home;

    void SetUp() override
    {
        home = apptest::MakeTestHome("reportfront");
        CPathFactory::SetRootsForTest(CString(home.c_str()), CPathFactory::GetResourcePath());
        ASSERT_TRUE(apptest::OpenFrameWithBlankPage(app, L"frontuser", center, frame, hFrame, page, host));
    }
    void TearDown() override
    {
        if (frame && ::IsWindow(hFrame))
            frame->DestroyWindow();
        apptest::EndOfflineSession(app, center);
        apptest::RemoveTestHome(home);
    }

    // The Shanghai market in the quote-list page, the page then left for a new blank one.
    CIoViewReport* ListLeftBehind(CMDIChildWnd*& pListPage)
    {
        if (!frame->ShowMarketReport(1, -1, 1))
            return nullptr;
        pt::Pump();
        auto* pReport = dynamic_cast<CIoViewReport*>(frame->GetActiveIoView());
        pListPage = frame->MDIGetActive();
        return pReport;
    }
    static int SelectedRow(CIoViewReport* pReport)
    {
        const CCellRange Range = pReport->GetGrid()->GetSelectedCellRange();
        return Range.IsValid() ? Range.GetMinRow() : -1;
    }
};

} // namespace

TEST_F(ReportFront, TheListsMerchandiseComesIntoViewWithItsPage)
{
    CMDIChildWnd* pListPage = nullptr;
    CIoViewReport* pReport = ListLeftBehind(pListPage);
    ASSERT_NE(pReport, nullptr);
    const CArray<CMerch*, CMerch*>* pList = pReport->GetTabMerchList(pReport->GetCurTab(), false);
    ASSERT_NE(pList, nullptr);
    ASSERT_GT(pReport->GetPageSize(), 2);
    ASSERT_GT(pList->GetSize(), 3 * pReport->GetPageSize());
    // The list's merchandise is on its first page, the user pages on and opens another page.
    CMerch* pMerch = (*pList)[2];
    pReport->OnVDataMerchChanged(pMerch->GetMarketId(), pMerch->GetCode(), pMerch);
    pReport->TurnPage(-1);
    pReport->TurnPage(-1);
    for (int iRow = 1; iRow < pReport->GetGrid()->GetRowCount(); ++iRow)
        ASSERT_NE(pReport->GetRowMerch(iRow), pMerch) << "paged away from it";
    frame->NewBlankChildFrame();
    pt::Pump();
    ASSERT_NE(frame->MDIGetActive(), pListPage);

    pReport->BringIoViewToFront(CString());
    pt::Pump();
    EXPECT_EQ(frame->MDIGetActive(), pListPage);
    const int iRow = SelectedRow(pReport);
    ASSERT_GT(iRow, 0);
    EXPECT_EQ(pReport->GetRowMerch(iRow), pMerch);
}

TEST_F(ReportFront, ATabNameTheListDoesNotHoldShowsItsFirstTab)
{
    CMDIChildWnd* pListPage = nullptr;
    CIoViewReport* pReport = ListLeftBehind(pListPage);
    ASSERT_NE(pReport, nullptr);
    ASSERT_GT(pReport->GetTabCount(), 2);
    ASSERT_TRUE(pReport->SetTab(1));
    const T_TabInfo* pSecond = pReport->GetTabInfo(1);
    ASSERT_NE(pSecond, nullptr);
    const CString StrSecond = pSecond->m_Block.m_StrBlockName;
    ASSERT_FALSE(StrSecond.IsEmpty());

    pReport->BringIoViewToFront(StrSecond);  // held: the tab stays
    EXPECT_EQ(pReport->GetCurTab(), 1);
    pReport->BringIoViewToFront(CString());  // no name: the tab stays
    EXPECT_EQ(pReport->GetCurTab(), 1);
    pReport->BringIoViewToFront(L"没有这个标签");
    EXPECT_EQ(pReport->GetCurTab(), 0);
}

// The frame enables the menu items it has a handler for: both the export to a file and the
// live sheet act when the menu pops up.
TEST_F(ReportFront, TheExportAndLiveSheetItemsAct)
{
    CMDIChildWnd* pListPage = nullptr;
    CIoViewReport* pReport = ListLeftBehind(pListPage);
    ASSERT_NE(pReport, nullptr);
    CNewMenu Menu;
    ASSERT_TRUE(Menu.CreatePopupMenu());
    pReport->BuildContextMenu(Menu, 1);
    frame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(Menu.GetSafeHmenu()), 0);
    for (UINT id : {34016u, 33536u, 33478u, 33479u})  // 打开, 显示网格线, 导出数据, 同步到Excel: they act
        EXPECT_FALSE(Menu.GetMenuState(id, MF_BYCOMMAND) & MF_GRAYED) << id;
    Menu.DestroyMenu();
}

// Figures without a colour of their own (换手%) keep the soft grey on the dark sheet and take
// the skin's text colour on the light one, where that grey reads faint.
TEST_F(ReportFront, PlainFiguresFollowTheSkin)
{
    CMDIChildWnd* pListPage = nullptr;
    CIoViewReport* pReport = ListLeftBehind(pListPage);
    ASSERT_NE(pReport, nullptr);
    const int iOldSkin = CSkinManager::GetSkinType();
    auto DefaultText = [&] {
        CGridCellBase* pCell = pReport->GetGrid()->GetDefaultCell(FALSE, FALSE);
        return pCell ? pCell->GetTextClr() : CLR_DEFAULT;
    };
    auto Skin = [&](int iSkin) {
        // As the frame's skin switch does: the view takes the new skin's faces, then is told.
        CSkinManager::Ins()->ChangeSkinType(iSkin, CString(), false);
        pReport->InitialIoViewFace(pReport);
        pReport->SetIoViewFontColor();
        pReport->SkinNotifyUpdate(ESFUSkin);
        pt::Pump();
    };
    Skin(0);
    EXPECT_EQ(DefaultText(), RGB(160, 160, 160));
    Skin(1);
    const COLORREF clr = DefaultText();
    ASSERT_NE(clr, CLR_DEFAULT);
    // Dark text on the white sheet: every channel well below the grey's.
    EXPECT_LT(int(GetRValue(clr)) + GetGValue(clr) + GetBValue(clr), 3 * 110) << std::hex << clr;
    Skin(iOldSkin);
}
