// The frame's monitoring windows: the clipboard merchandise dialog (rows in the order found,
// unticked; the tick buttons and their count; adding the ticked ones to a chosen block; how
// it ends) and the real-time monitoring window (one window, hidden and shown again with the
// same view, restored from the task bar, its view filling it and opening no context menu).
#include "app/session_support.h"
#include "app/MainFrm.h"
#include "centerhub/UserBlockManager.h"
#include "ctrlpack/SkinManager.h"
#include "dialog/alarm/DlgImmediateMonitoring.h"
#include "dialog/blocks/DlgClipboardStock.h"
#include "ioview/panels/IoViewMainMonitoring.h"
#include "platform_test.h"
#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pt = platform::test;

namespace {

// The block menu answered by the test: the name chosen, or none.
class TestClipboardStock : public CDlgClipboardStock {
public:
    CString chosen;
    int asked = 0;

protected:
    bool SelectBlock(CString& StrBlock) override
    {
        ++asked;
        StrBlock = chosen;
        return !chosen.IsEmpty();
    }
};

class MonitorFrame : public CMainFrame {
public:
    using CMainFrame::GetImmediateMonitoringDlg;
    using CMainFrame::ShowImmediateMonitoringDlg;
};

struct MonitorDialogs : ::testing::Test {
    CPlexarApp app;
    CAbsCenterManager* center = nullptr;
    MonitorFrame* frame = nullptr;
    HWND hFrame = nullptr;
    CMPIChildFrame* page = nullptr;
    CPlexarView* host = nullptr;
    std::filesystem::path home;

    void SetUp() override
    {
        home = apptest::MakeTestHome("monitordlg");
        CPathFactory::SetRootsForTest(CString(home.c_str()), CPathFactory::GetResourcePath());
        ASSERT_TRUE(apptest::OpenFrameWithBlankPage(app, L"monitoruser", center, frame, hFrame, page, host));
    }
    void TearDown() override
    {
        CSkinManager::Ins()->ChangeSkinType(0, CString(), false);
        if (frame && ::IsWindow(hFrame))
            frame->DestroyWindow();
        apptest::EndOfflineSession(app, center);
        apptest::RemoveTestHome(home);
    }

    std::vector<CMerch*> Merchs(int iMarketId, int n)
    {
        std::vector<CMerch*> out;
        CMarket* pMarket = center->GetMerchManager()->FindMarket(iMarketId);
        for (INT_PTR i = 0; pMarket && i < pMarket->m_MerchsPtr.GetSize() && int(out.size()) < n; ++i)
            out.push_back(pMarket->m_MerchsPtr[i]);
        return out;
    }

    static void Click(CWnd& dlg, int id)
    {
        dlg.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(::GetDlgItem(dlg.GetSafeHwnd(), id)));
    }
    static CString Text(CWnd& dlg, int id)
    {
        CString s;
        dlg.GetDlgItemText(id, s);
        return s;
    }
    static std::vector<bool> Ticks(CDlgClipboardStock& dlg)
    {
        std::vector<bool> out;
        for (int i = 0; i < dlg.GetList().GetItemCount(); ++i)
            out.push_back(dlg.GetList().GetCheck(i) != FALSE);
        return out;
    }
};

TEST_F(MonitorDialogs, ClipboardRowsComeUntickedInTheOrderFound)
{
    std::vector<CMerch*> merchs = Merchs(1, 3);
    ASSERT_EQ(merchs.size(), 3u);
    // Found in another order than the market's, with a gap the dialog skips.
    const std::vector<CMerch*> offered{merchs[2], nullptr, merchs[0], merchs[1]};
    TestClipboardStock dlg;
    dlg.SetMerchs(offered);
    ASSERT_TRUE(dlg.Create(CDlgClipboardStock::IDD, frame));
    CListCtrl& list = dlg.GetList();
    ASSERT_EQ(list.GetItemCount(), 3);
    const CMerch* order[] = {merchs[2], merchs[0], merchs[1]};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(list.GetItemText(i, 0), order[i]->m_MerchInfo.m_StrMerchCode) << i;
        EXPECT_EQ(list.GetItemText(i, 1), order[i]->m_MerchInfo.m_StrMerchCnName) << i;
        EXPECT_FALSE(list.GetCheck(i)) << i;
    }
    EXPECT_TRUE(dlg.GetTickedMerchs().empty());
    EXPECT_EQ(Text(dlg, CDlgClipboardStock::IDC_COUNT), CString());

    for (int skin : {0, 1}) {
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
        dlg.ResetSkin(0);
        list.SetCheck(1, TRUE);
        ::RedrawWindow(dlg.GetSafeHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
        pt::Pump();
        EXPECT_TRUE(pt::RenderToPng(dlg.GetSafeHwnd(),
                                    pt::OutputPath(skin ? "clipboard_stock_white.png" : "clipboard_stock_black.png")));
    }
    dlg.DestroyWindow();
}

TEST_F(MonitorDialogs, TickButtonsTickAndCountButSingleTicksDoNotCount)
{
    std::vector<CMerch*> merchs = Merchs(1, 3);
    ASSERT_EQ(merchs.size(), 3u);
    TestClipboardStock dlg;
    dlg.SetMerchs(merchs);
    ASSERT_TRUE(dlg.Create(CDlgClipboardStock::IDD, frame));

    struct Step {
        int tickByHand;  // row ticked by hand first (-1: none)
        int button;      // then clicked (0: none)
        std::vector<bool> ticks;
        const wchar_t* label;
    };
    const Step steps[] = {
        {-1, CDlgClipboardStock::IDC_TICK_ALL, {true, true, true}, L"已选中3只"},
        {-1, CDlgClipboardStock::IDC_TICK_NONE, {false, false, false}, L""},
        {1, 0, {false, true, false}, L""},  // a tick by hand leaves the label
        {-1, CDlgClipboardStock::IDC_INVERT, {true, false, true}, L"已选中2只"},
        {0, 0, {false, false, true}, L"已选中2只"},
        {-1, CDlgClipboardStock::IDC_INVERT, {true, true, false}, L"已选中2只"},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        const Step& s = steps[i];
        if (s.tickByHand >= 0)
            dlg.GetList().SetCheck(s.tickByHand, !dlg.GetList().GetCheck(s.tickByHand));
        if (s.button)
            Click(dlg, s.button);
        EXPECT_EQ(Ticks(dlg), s.ticks) << "step " << i;
        EXPECT_EQ(Text(dlg, CDlgClipboardStock::IDC_COUNT), CString(s.label)) << "step " << i;
    }
    const std::vector<CMerch*> ticked = dlg.GetTickedMerchs();
    EXPECT_EQ(ticked, (std::vector<CMerch*>{merchs[0], merchs[1]}));
    dlg.DestroyWindow();
}

TEST_F(MonitorDialogs, TickedMerchandiseGoesIntoTheChosenBlock)
{
    std::vector<CMerch*> merchs = Merchs(1, 3);
    ASSERT_EQ(merchs.size(), 3u);
    CUserBlockManager* blocks = CUserBlockManager::Instance();
    const CString name = blocks->GetUserOptionsBlockName();
    ASSERT_FALSE(name.IsEmpty());
    auto inBlock = [&](CMerch* p) {
        T_Block* pBlock = blocks->GetBlock(name);
        if (!pBlock)
            return false;
        for (INT_PTR i = 0; i < pBlock->m_aMerchs.GetSize(); ++i)
            if (pBlock->m_aMerchs[i] == p)
                return true;
        return false;
    };
    for (CMerch* p : merchs)
        ASSERT_FALSE(inBlock(p));

    TestClipboardStock dlg;
    dlg.SetMerchs(merchs);
    ASSERT_TRUE(dlg.Create(CDlgClipboardStock::IDD, frame));
    // Nothing ticked: no block is asked for.
    dlg.chosen = name;
    Click(dlg, CDlgClipboardStock::IDC_ADD_TO_BLOCK);
    EXPECT_EQ(dlg.asked, 0);
    // No block chosen: nothing added.
    dlg.GetList().SetCheck(0, TRUE);
    dlg.GetList().SetCheck(2, TRUE);
    dlg.chosen.Empty();
    Click(dlg, CDlgClipboardStock::IDC_ADD_TO_BLOCK);
    EXPECT_EQ(dlg.asked, 1);
    EXPECT_FALSE(inBlock(merchs[0]));
    // Chosen: the ticked ones go in, the dialog stays.
    dlg.chosen = name;
    Click(dlg, CDlgClipboardStock::IDC_ADD_TO_BLOCK);
    EXPECT_EQ(dlg.asked, 2);
    EXPECT_TRUE(inBlock(merchs[0]));
    EXPECT_FALSE(inBlock(merchs[1]));
    EXPECT_TRUE(inBlock(merchs[2]));
    EXPECT_TRUE(::IsWindow(dlg.GetSafeHwnd()));
    dlg.DestroyWindow();
}

TEST_F(MonitorDialogs, ClipboardDialogEndsWithOkByCloseAndCancelByEscape)
{
    std::vector<CMerch*> merchs = Merchs(1, 1);
    ASSERT_EQ(merchs.size(), 1u);
    // 0: the close button clicked, 1: the key Esc typed.
    const struct {
        int action;
        INT_PTR result;
    } cases[] = {
        {0, IDOK},
        {1, IDCANCEL},
    };
    for (const auto& c : cases) {
        TestClipboardStock dlg;
        dlg.SetMerchs(merchs);
        HWND hDlg = nullptr;
        auto old = platform::ui::SetModalHook([&](HWND h) {
            hDlg = h;
            if (c.action == 0) {
                ::PostMessageW(h, WM_COMMAND, MAKEWPARAM(CDlgClipboardStock::IDC_CLOSE, BN_CLICKED),
                               LPARAM(::GetDlgItem(h, CDlgClipboardStock::IDC_CLOSE)));
            } else {
                ::SetForegroundWindow(h);
                pt::KeyPress(VK_ESCAPE);
            }
            return false;
        });
        EXPECT_EQ(dlg.DoModal(), c.result) << c.action;
        platform::ui::SetModalHook(old);
        EXPECT_NE(hDlg, nullptr);
    }
}

TEST_F(MonitorDialogs, CopiedCodesAreOfferedInTheDialogOnceWhileMonitoring)
{
    std::vector<CMerch*> merchs = Merchs(1, 2);
    ASSERT_EQ(merchs.size(), 2u);
    const CString text = L"看 " + merchs[1]->m_MerchInfo.m_StrMerchCode + L" 和 " + merchs[0]->m_MerchInfo.m_StrMerchCode;
    auto copy = [&](const CString& StrText) {
        ASSERT_TRUE(::OpenClipboard(hFrame));
        ::EmptyClipboard();
        const size_t bytes = (size_t(StrText.GetLength()) + 1) * sizeof(wchar_t);
        HGLOBAL hMem = ::GlobalAlloc(GMEM_MOVEABLE, bytes);
        memcpy(::GlobalLock(hMem), StrText.GetString(), bytes);
        ::GlobalUnlock(hMem);
        ASSERT_NE(::SetClipboardData(CF_UNICODETEXT, hMem), nullptr);
        ::CloseClipboard();
        pt::Pump();
    };
    std::vector<std::vector<CString>> offers;  // the codes each shown dialog lists
    auto old = platform::ui::SetModalHook([&](HWND h) {
        auto* dlg = dynamic_cast<CDlgClipboardStock*>(CWnd::FromHandlePermanent(h));
        if (!dlg)
            return false;
        std::vector<CString> codes;
        for (int i = 0; i < dlg->GetList().GetItemCount(); ++i)
            codes.push_back(dlg->GetList().GetItemText(i, 0));
        offers.push_back(codes);
        dlg->EndDialog(IDOK);
        return false;
    });
    frame->SendMessage(WM_COMMAND, 2340, 0);  // 监控剪贴板
    copy(text);
    ASSERT_EQ(offers.size(), 1u);
    const std::vector<CString> found{merchs[1]->m_MerchInfo.m_StrMerchCode, merchs[0]->m_MerchInfo.m_StrMerchCode};
    EXPECT_EQ(offers[0], found);
    // The offer ended the monitoring: the next copy shows nothing until 2340 again.
    copy(text + L" ");
    EXPECT_EQ(offers.size(), 1u);
    frame->SendMessage(WM_COMMAND, 2340, 0);
    copy(text);
    EXPECT_EQ(offers.size(), 2u);
    platform::ui::SetModalHook(old);
}

TEST_F(MonitorDialogs, MonitoringWindowIsKeptAndShownAgainWithItsView)
{
    frame->SendMessage(WM_COMMAND, 2327, 0);  // the menu entry 即时监察
    pt::Pump();
    CDlgImmediateMonitoring* dlg = frame->GetImmediateMonitoringDlg();
    ASSERT_NE(dlg, nullptr);
    ASSERT_TRUE(dlg->IsWindowVisible());
    CString title;
    dlg->GetWindowText(title);
    EXPECT_EQ(title, CString(L"即时监察"));
    CIoViewMainMonitoring* view = dlg->GetView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetDlgCtrlID(), int(CDlgImmediateMonitoring::IDC_VIEW));
    EXPECT_EQ(view->GetCenterManager(), center);
    auto fills = [&] {
        CRect rcDlg, rcView;
        dlg->GetClientRect(&rcDlg);
        view->GetWindowRect(&rcView);
        dlg->ScreenToClient(&rcView);
        return rcView == rcDlg && view->IsWindowVisible();
    };
    EXPECT_TRUE(fills());

    // The close box hides it; the next command shows the same window and view.
    dlg->SendMessage(WM_CLOSE);
    pt::Pump();
    EXPECT_TRUE(::IsWindow(dlg->GetSafeHwnd()));
    EXPECT_FALSE(dlg->IsWindowVisible());
    frame->ShowImmediateMonitoringDlg();
    EXPECT_EQ(frame->GetImmediateMonitoringDlg(), dlg);
    EXPECT_EQ(dlg->GetView(), view);
    EXPECT_TRUE(dlg->IsWindowVisible());

    // Minimised, it comes back restored; resized, the view still fills it.
    dlg->ShowWindow(SW_MINIMIZE);
    pt::Pump();
    ASSERT_TRUE(dlg->IsIconic());
    frame->ShowImmediateMonitoringDlg();
    pt::Pump();
    EXPECT_FALSE(dlg->IsIconic());
    dlg->SetWindowPos(nullptr, 0, 0, 640, 420, SWP_NOMOVE | SWP_NOZORDER);
    pt::Pump();
    EXPECT_TRUE(fills());

    for (int skin : {0, 1}) {
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
        dlg->SkinNotifyUpdate(ESFUSkin);
        ::RedrawWindow(dlg->GetSafeHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
        pt::Pump();
        EXPECT_TRUE(pt::RenderToPng(dlg->GetSafeHwnd(), pt::OutputPath(skin ? "immediate_monitoring_white.png"
                                                                             : "immediate_monitoring_black.png")));
    }
}

TEST_F(MonitorDialogs, RightClickInTheMonitoringWindowOpensNoMenu)
{
    frame->ShowImmediateMonitoringDlg();
    pt::Pump();
    CDlgImmediateMonitoring* dlg = frame->GetImmediateMonitoringDlg();
    ASSERT_NE(dlg, nullptr);
    CIoViewMainMonitoring* view = dlg->GetView();
    ASSERT_NE(view, nullptr);
    EXPECT_NE(view->GetHideRightMenu(), 0);
    // The view's own press handling is what would open the menu: it swallows the press.
    MSG msg{};
    msg.hwnd = view->GetSafeHwnd();
    msg.message = WM_RBUTTONDOWN;
    msg.lParam = MAKELPARAM(20, 20);
    EXPECT_TRUE(view->PreTranslateMessage(&msg));
    EXPECT_TRUE(dlg->PreTranslateMessage(&msg));
    // A view elsewhere keeps its menu handling.
    CIoViewMainMonitoring other;
    EXPECT_EQ(other.GetHideRightMenu(), 0);
}

} // namespace
