// A panel with one of each classic control, rendered offscreen to a PNG, in the
// dialog font the program uses (宋体 9pt).
#include "ctl_test_support.h"

#include "core/core_internal.h"

#include <QAbstractItemView>
#include <QComboBox>

namespace {

using namespace ctltest;

// The panel needs no behaviour of its own. Default handling erases the background with the class
// brush and leaves the controls to draw themselves.
LRESULT CALLBACK PanelProc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    return DefWindowProcW(h, m, w, l);
}

} // namespace

// Controls are created and put into their states while the panel is hidden, then it is shown,
// pumped and rendered. The PNG files are for looking at; the checks cover only that rendering
// works and a few states.
TEST_F(CtlTest, PanelWithEachControlRendersLikeADesktopDialog)
{
    WNDCLASSW wc{};
    wc.lpfnWndProc = PanelProc;
    wc.lpszClassName = L"CtlTestPanel";
    // A system colour may stand in for a brush as its index plus one; the offset keeps index 0
    // from being read as no brush.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    RegisterClassW(&wc);
    HWND panel = CreateWindowExW(WS_EX_DLGMODALFRAME, L"CtlTestPanel", L"条件选股", WS_POPUP | WS_CAPTION | WS_SYSMENU,
                                 200, 120, 470, 380, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(panel);
    // A negative height asks for the character height in pixels: 9pt at 96 dpi is 9 * 96 / 72 =
    // 12.
    HFONT font = CreateFontW(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, L"宋体");
    // For a child window the menu argument carries the control ID. Each control gets the font
    // without a redraw, as nothing is visible yet. A control that cannot be created is reported by
    // ID and the rest are still added.
    auto add = [&](LPCWSTR cls, LPCWSTR text, DWORD style, int x, int y, int cx, int cy, UINT id, DWORD ex = 0) {
        HWND c = CreateWindowExW(ex, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, cx, cy, panel,
                                 reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
        EXPECT_TRUE(c) << id;
        SendMessageW(c, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        return c;
    };

    add(L"Static", L"股票代码:", SS_LEFT, 12, 16, 64, 14, 1);
    add(L"Edit", L"600000", ES_AUTOHSCROLL | WS_TABSTOP, 80, 12, 120, 21, 2, WS_EX_CLIENTEDGE);
    add(L"Static", L"市场:", SS_RIGHT, 210, 16, 40, 14, 3);
    // The height of 200 covers the dropped list as well; the closed box is only as tall as its
    // text needs.
    HWND market = add(L"ComboBox", L"", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 256, 12, 190, 200, 4);
    for (const wchar_t* s : {L"上证A股", L"深证A股", L"创业板", L"科创板"})
        SendMessageW(market, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    SendMessageW(market, CB_SETCURSEL, 0, 0);

    add(L"Static", L"名称:", SS_LEFT, 12, 46, 64, 14, 5);
    HWND name = add(L"ComboBox", L"招商银行", CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP, 80, 42, 120, 150, 6);
    SendMessageW(name, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"浦发银行"));
    add(L"Button", L"显示成交量", BS_AUTOCHECKBOX | WS_TABSTOP, 210, 44, 100, 18, 7);
    // Needs the three-state style, because a plain check box has no indeterminate state to show.
    HWND adj = add(L"Button", L"前复权", BS_AUTO3STATE | WS_TABSTOP, 320, 44, 100, 18, 8);
    SendMessageW(GetDlgItem(panel, 7), BM_SETCHECK, BST_CHECKED, 0);
    SendMessageW(adj, BM_SETCHECK, BST_INDETERMINATE, 0);

    add(L"Static", L"", SS_ETCHEDHORZ, 12, 72, 434, 2, 9);

    // The group box is a sibling of the radio buttons, not their parent, so their positions count
    // from the panel's corner.
    add(L"Button", L"周期", BS_GROUPBOX, 12, 80, 140, 104, 10);
    // WS_GROUP opens the group. The two buttons after it lack the style and so belong with this
    // one, which makes the three exclude each other.
    HWND day = add(L"Button", L"日线", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 24, 100, 100, 18, 11);
    add(L"Button", L"周线", BS_AUTORADIOBUTTON, 24, 124, 100, 18, 12);
    add(L"Button", L"月线", BS_AUTORADIOBUTTON, 24, 148, 100, 18, 13);
    SendMessageW(day, BM_SETCHECK, BST_CHECKED, 0);

    HWND list = add(L"ListBox", L"", LBS_NOTIFY | WS_VSCROLL | WS_TABSTOP, 164, 86, 130, 98, 14, WS_EX_CLIENTEDGE);
    for (const wchar_t* s : {L"银行", L"证券", L"保险", L"房地产", L"钢铁", L"煤炭", L"有色金属", L"电力"})
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    SendMessageW(list, LB_SETCURSEL, 2, 0);

    add(L"Edit", L"多空指标:\r\nMA(CLOSE,5)>MA(CLOSE,10)", ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL | WS_TABSTOP, 306,
        86, 140, 98, 15, WS_EX_CLIENTEDGE);

    add(L"Static", L"涨幅(%):", SS_LEFT, 12, 200, 64, 14, 16);
    HWND bar = add(L"ScrollBar", L"", SBS_HORZ, 80, 198, 214, 17, 17);
    // Range 0 to 100, page 20, position 30. The highest position is 100 - 20 + 1 = 81, so 30 is
    // taken unchanged and the thumb stands part of the way along.
    SCROLLINFO si{sizeof(si), SIF_ALL, 0, 100, 20, 30, 0};
    SetScrollInfo(bar, SB_CTL, &si, TRUE);
    add(L"Static", L"3.0", SS_LEFT | SS_SUNKEN, 306, 199, 50, 16, 18);
    add(L"Static", L"提示: 选股条件按收盘价计算，停牌股票不参与。", SS_LEFT | SS_NOPREFIX, 12, 230, 434, 30, 19);

    add(L"Button", L"确定", BS_DEFPUSHBUTTON | WS_TABSTOP, 206, 290, 75, 24, IDOK);
    add(L"Button", L"取消", BS_PUSHBUTTON | WS_TABSTOP, 288, 290, 75, 24, IDCANCEL);
    HWND apply = add(L"Button", L"应用", BS_PUSHBUTTON | WS_TABSTOP, 370, 290, 75, 24, 20);
    EnableWindow(apply, FALSE);

    ShowWindow(panel, SW_SHOW);
    SetFocus(GetDlgItem(panel, IDOK));
    // Lets the pending paint and focus messages run before the picture is taken.
    pt::Pump();
    std::string path = pt::OutputPath("ctl_panel.png");
    ASSERT_TRUE(pt::RenderToPng(panel, path));

    // The dropped list of the market combo is a window of its own.
    SendMessageW(market, CB_SHOWDROPDOWN, TRUE, 0);
    pt::Pump();
    // Going from the combo's view to its top-level window finds the popup, which the picture of
    // the panel does not include.
    QWidget* dropped = qobject_cast<QComboBox*>(platform::core::HostedWidget(market))->view()->window();
    EXPECT_TRUE(dropped->isVisible());
    EXPECT_TRUE(dropped->grab().save(QString::fromStdString(pt::OutputPath("ctl_panel_dropped_list.png"))));
    // Closed again before the capture below, so the panel is back in its normal state.
    SendMessageW(market, CB_SHOWDROPDOWN, FALSE, 0);
    pt::Pump();

    // The default button has its frame, the disabled one grey text; the check box is checked.
    pt::Capture cap = pt::CaptureWindow(panel);
    EXPECT_GT(cap.width, 400);
    EXPECT_EQ(SendMessageW(GetDlgItem(panel, 7), BM_GETCHECK, 0, 0), BST_CHECKED);
    // The panel takes its controls with it, and only then may the font go: WM_SETFONT does not
    // pass ownership, and the controls use the handle for as long as they live.
    DestroyWindow(panel);
    DeleteObject(font);
}
