// The broker watch window: its two captioned grids and nothing else, whatever is typed, and
// Enter closing it as Esc does.
#include "hk_quote_support.h"

#include "ioview/hk/DlgBrokerWatch.h"

using namespace hkquote;

// Opens the broker watch window once for each closing key, on a fresh owner each time. It types a
// broker number, checks the sizes and captions of both grids and counts the filled cells to prove
// that nothing else appeared. The key is then passed straight to PreTranslateMessage, and the
// window must be gone after the next pump.
TEST(BrokerWatch, ShowsItsCaptionsOnlyAndClosesOnEnterOrEsc)
{
    for (int vk : {VK_RETURN, VK_ESCAPE}) {
        CWnd owner;
        ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), L"O", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, nullptr, nullptr));
        auto* pDlg = new CDlgBrokerWatch(&owner);
        ASSERT_TRUE(pDlg->Create(CDlgBrokerWatch::IDD, &owner));
        pDlg->ShowWindow(SW_SHOW);
        CString StrCaption;
        pDlg->GetWindowText(StrCaption);
        EXPECT_EQ(StrCaption, L"经济席位监察");
        // The edit box is optional: without one, the same checks still apply.
        if (CWnd* pEdit = pDlg->GetDlgItem(CDlgBrokerWatch::IDC_BROKER_NO))
            pEdit->SetWindowText(L"1234");
        pt::Pump();
        CGridCtrlSys& list = pDlg->GetBrokerList();
        CGridCtrlSys& orders = pDlg->GetBrokerOrders();
        EXPECT_EQ(list.GetColumnCount(), 1);
        EXPECT_EQ(orders.GetColumnCount(), 2);
        EXPECT_EQ(list.GetRowCount(), 100);
        EXPECT_EQ(list.GetRowHeight(0), 40);
        EXPECT_EQ(list.GetItemText(0, 0), L"经纪");
        EXPECT_EQ(list.GetItemText(1, 0), L"01");
        EXPECT_EQ(orders.GetItemText(0, 0), L"买盘信息(10)");
        EXPECT_EQ(orders.GetItemText(0, 1), L"卖盘信息(20)");
        // Adds one for each cell with text. Four are expected: two in the list's first rows and
        // the two order captions.
        int iFilled = 0;
        for (CGridCtrlSys* g : {&list, &orders})
            for (int r = 0; r < g->GetRowCount(); ++r)
                for (int c = 0; c < g->GetColumnCount(); ++c)
                    iFilled += !g->GetItemText(r, c).IsEmpty();
        EXPECT_EQ(iFilled, 4) << "the captions and nothing else";
        CRect rcList, rcOrders;
        list.GetWindowRect(&rcList);
        orders.GetWindowRect(&rcOrders);
        // Allows the grids to overlap by a single pixel.
        EXPECT_LT(rcList.right, rcOrders.left + 2);

        MSG msg = {};
        msg.hwnd = pDlg->GetSafeHwnd();
        msg.message = WM_KEYDOWN;
        msg.wParam = WPARAM(vk);
        pDlg->PreTranslateMessage(&msg);
        const HWND hDlg = pDlg->GetSafeHwnd();
        pt::Pump();
        EXPECT_FALSE(::IsWindow(hDlg)) << vk;
        // The dialog object outlives its window, so the test deletes it before the owner goes.
        delete pDlg;
        owner.DestroyWindow();
        pt::Pump();
    }
}
