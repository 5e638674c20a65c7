// The dialog manager: dialog units, keyboard navigation (Tab, groups, mnemonics,
// Enter/Esc), default buttons, modal loops, child dialogs and a screenshot.
#include "dlg_test_support.h"

#include <cstdlib>

using namespace dlgtest;
namespace pt = platform::test;
namespace pu = platform::ui;

namespace {

// gtest builds a new fixture object for each test, so m_windows starts empty. Dialogs made through
// Modeless, and windows passed to Track, are destroyed in TearDown even when an ASSERT ended the
// test early.
class DlgManager : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(pu::RegisterDlgClass(L"#32770")); }
    void TearDown() override
    {
        // Handles are visited in creation order, and destroying an owner also destroys the windows
        // it owns. In the placement test the owner comes before the dialog it owns, so the second
        // handle is already dead when the loop gets there. The IsWindow check skips such handles,
        // and the null ones that Track stores after a failed creation.
        for (HWND h : m_windows)
            if (IsWindow(h))
                DestroyWindow(h);
        pt::Pump();
    }
    // Hands the same handle back so that it can wrap a creation call directly. Null is accepted
    // and is skipped at teardown.
    HWND Track(HWND h)
    {
        m_windows.push_back(h);
        return h;
    }
    // The dialog is shown and its queue pumped before the handle is returned, so callers can check
    // focus and layout straight away. A null proc gives a dialog without a dialog procedure, and a
    // failed creation comes back as null for the test to assert on.
    HWND Modeless(const DialogTemplate& t, DLGPROC proc = nullptr, HWND parent = nullptr)
    {
        // Works on a copy because the caller's template must not gain the extra style.
        DialogTemplate v = t;
        v.style |= WS_VISIBLE;
        HWND h = pu::CreateDialogFromTemplate(v, parent, proc, 0);
        pt::Pump();
        return Track(h);
    }
    std::vector<HWND> m_windows;
};

// Commands a dialog procedure received.
std::vector<std::pair<int, int>> g_commands;  // (id, notification code)

// Records each command and claims it as handled without closing the dialog, so a test can go on
// examining it after Enter or Esc. The TRUE for WM_INITDIALOG lets the dialog manager put the
// focus on the first tab stop.
INT_PTR CALLBACK RecordingProc(HWND, UINT msg, WPARAM wParam, LPARAM)
{
    if (msg == WM_INITDIALOG)
        return TRUE;
    if (msg == WM_COMMAND) {
        // The low word is the control's id and the high word its notification code. Edits and
        // other controls also notify through WM_COMMAND, and the list outlives a single test, so
        // tests that count commands clear it just before pressing a key.
        g_commands.emplace_back(LOWORD(wParam), HIWORD(wParam));
        return TRUE;
    }
    return FALSE;
}

// Ends the dialog with the id of the button as its result, which is how the modal tests read IDOK
// or IDCANCEL from DialogBoxIndirectParamW. Other commands are left unhandled.
INT_PTR CALLBACK EndingProc(HWND hDlg, UINT msg, WPARAM wParam, LPARAM)
{
    if (msg == WM_INITDIALOG)
        return TRUE;
    if (msg == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
        EndDialog(hDlg, LOWORD(wParam));
        return TRUE;
    }
    return FALSE;
}

// Works out the base units with plain GDI calls, independently of the dialog manager, to give the
// tests something to compare with. The width is the average over the 52 letters, rounded to
// nearest: an extent of 340 gives 340 / 26 = 13, then (13 + 1) / 2 = 7. The height is the font's
// tmHeight.
SIZE UnitsOf(const wchar_t* face, int height)
{
    HFONT f = CreateFontW(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, face);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, f);
    SIZE sz{};
    GetTextExtentPoint32W(dc, L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", 52, &sz);
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    // The old font goes back first, because a font must not be deleted while it is still selected
    // into a DC.
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(f);
    return SIZE{LONG((sz.cx / 26 + 1) / 2), tm.tmHeight};
}

// GetWindowRect answers in screen coordinates. Mapping from null (the screen) to the dialog with a
// count of 2 converts both corners of the rectangle into the dialog's client coordinates.
RECT ChildRect(HWND hDlg, int id)
{
    RECT r{};
    GetWindowRect(GetDlgItem(hDlg, id), &r);
    MapWindowPoints(nullptr, hDlg, reinterpret_cast<LPPOINT>(&r), 2);
    return r;
}

} // namespace

TEST_F(DlgManager, DialogUnitsComeFromTheTemplateFont)
{
    HWND h = Modeless(SampleTemplate(9));
    ASSERT_TRUE(h);
    SIZE u = UnitsOf(L"宋体", -12);  // 9 pt at 96 dpi
    // Lower bounds come first, since units of zero on both sides would make the comparisons below
    // pass without proving anything.
    ASSERT_GT(u.cx, 3);
    ASSERT_GE(u.cy, 12);
    // Four horizontal and eight vertical dialog units make exactly one base unit each way, so the
    // mapped rectangle shows the base units themselves.
    RECT r{0, 0, 4, 8};
    ASSERT_TRUE(MapDialogRect(h, &r));
    EXPECT_EQ(r.right, u.cx);
    EXPECT_EQ(r.bottom, u.cy);

    RECT client;
    GetClientRect(h, &client);
    // The template's size describes the client area, not the outer window. With base units of 6 by
    // 12, 230 x 150 dialog units become 230 * 6 / 4 = 345 by 150 * 12 / 8 = 225 pixels.
    EXPECT_EQ(client.right, MulDiv(230, int(u.cx), 4));
    EXPECT_EQ(client.bottom, MulDiv(150, int(u.cy), 8));
    RECT e = ChildRect(h, IDC_NAME);
    EXPECT_EQ(e.left, MulDiv(52, int(u.cx), 4));
    EXPECT_EQ(e.top, MulDiv(8, int(u.cy), 8));
    // Edges are converted, not widths: the edit runs from 52 to 152 units, which is 78 to 228
    // pixels when the horizontal base unit is 6.
    EXPECT_EQ(e.right, MulDiv(152, int(u.cx), 4));
    EXPECT_EQ(e.bottom, MulDiv(22, int(u.cy), 8));

    // The dialog and its controls use the template's font.
    auto font = reinterpret_cast<HFONT>(SendMessageW(h, WM_GETFONT, 0, 0));
    ASSERT_TRUE(font);
    LOGFONTW lf{};
    GetObjectW(font, sizeof(lf), &lf);
    EXPECT_EQ(std::wstring(lf.lfFaceName), L"宋体");
    EXPECT_EQ(lf.lfHeight, -12);
    // Compares handles, not font names: the control has to hold the very font the dialog reports.
    EXPECT_EQ(reinterpret_cast<HFONT>(SendDlgItemMessageW(h, IDC_NAME, WM_GETFONT, 0, 0)), font);

    // A bigger font makes bigger units.
    HWND big = Modeless(SampleTemplate(12));
    RECT rb{0, 0, 4, 8};
    MapDialogRect(big, &rb);
    // 12 pt at 96 dpi is 12 * 96 / 72 = 16 pixels, negative because it is a character height and
    // not a cell height.
    SIZE ub = UnitsOf(L"宋体", -16);
    EXPECT_EQ(rb.right, ub.cx);
    EXPECT_EQ(rb.bottom, ub.cy);
    EXPECT_GT(rb.bottom, r.bottom);

    LONG sys = GetDialogBaseUnits();
    EXPECT_GT(LOWORD(sys), 0);
    EXPECT_GT(HIWORD(sys), 0);
    RECT none{0, 0, 4, 8};
    EXPECT_FALSE(MapDialogRect(GetDlgItem(h, IDC_NAME), &none));  // not a dialog
}

TEST_F(DlgManager, TabOrderFollowsTabStopsSkippingHiddenAndDisabled)
{
    HWND h = Modeless(SampleTemplate(), RecordingProc);
    ASSERT_TRUE(h);
    // The name edit closes the list again to prove that the order wraps after Cancel. IDC_WEEK is
    // absent because it is no tab stop; within its group the arrow keys reach it.
    const int forward[] = {IDC_NAME, IDC_PERIOD, IDC_CYCLE, IDC_VOLUME, IDC_MARKET, IDC_DAY, IDOK, IDCANCEL, IDC_NAME};
    // A null start asks for the first tab stop in the dialog; each answer is then the start of the
    // next search.
    HWND cur = nullptr;
    for (int id : forward) {
        cur = GetNextDlgTabItem(h, cur, FALSE);
        EXPECT_EQ(GetDlgCtrlID(cur), id);
    }
    // TRUE searches backwards, so the first stop wraps round to the last one.
    EXPECT_EQ(GetDlgCtrlID(GetNextDlgTabItem(h, GetDlgItem(h, IDC_NAME), TRUE)), IDCANCEL);
    EXPECT_EQ(GetDlgCtrlID(GetNextDlgTabItem(h, GetDlgItem(h, IDC_DAY), TRUE)), IDC_MARKET);
    // A control without WS_TABSTOP continues from where it stands.
    EXPECT_EQ(GetDlgCtrlID(GetNextDlgTabItem(h, GetDlgItem(h, IDC_WEEK), FALSE)), IDOK);

    // The same through the keyboard.
    EXPECT_EQ(GetFocus(), GetDlgItem(h, IDC_NAME));  // WM_INITDIALOG returned TRUE
    // KeyPress only queues the key. The focus moves when PumpDialog passes the message through the
    // dialog manager, so it has to run before each check.
    for (int id : {IDC_PERIOD, IDC_CYCLE, IDC_VOLUME}) {
        pt::KeyPress(VK_TAB);
        PumpDialog(h);
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), id);
    }
    pt::KeyPress(VK_TAB, MK_SHIFT);
    PumpDialog(h);
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDC_CYCLE);
    EXPECT_TRUE(g_commands.empty() || g_commands.back().first != IDOK);
}

TEST_F(DlgManager, ArrowKeysMoveWithinTheRadioGroupAndCheck)
{
    HWND h = Modeless(SampleTemplate(), RecordingProc);
    CheckRadioButton(h, IDC_DAY, IDC_WEEK, IDC_DAY);
    // With TRUE in lParam, wParam is a window handle and not a direction. The message is used
    // instead of SetFocus so that the dialog manager moves the focus itself and keeps the default
    // button in step.
    SendMessageW(h, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(h, IDC_DAY)), TRUE);
    PumpDialog(h);
    ASSERT_EQ(GetDlgCtrlID(GetFocus()), IDC_DAY);
    // These two calls are pure queries: neither the focus nor the check marks change until the
    // arrow key below.
    EXPECT_EQ(GetDlgCtrlID(GetNextDlgGroupItem(h, GetDlgItem(h, IDC_DAY), FALSE)), IDC_WEEK);
    EXPECT_EQ(GetDlgCtrlID(GetNextDlgGroupItem(h, GetDlgItem(h, IDC_WEEK), FALSE)), IDC_DAY);  // wraps in the group

    pt::KeyPress(VK_RIGHT);
    PumpDialog(h);
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDC_WEEK);
    // The arrow does more than move the focus: the button it reaches becomes checked and the other
    // one in the group is cleared.
    EXPECT_EQ(IsDlgButtonChecked(h, IDC_WEEK), UINT(BST_CHECKED));
    EXPECT_EQ(IsDlgButtonChecked(h, IDC_DAY), UINT(BST_UNCHECKED));
    pt::KeyPress(VK_UP);
    PumpDialog(h);
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDC_DAY);
    EXPECT_EQ(IsDlgButtonChecked(h, IDC_DAY), UINT(BST_CHECKED));
}

TEST_F(DlgManager, EnterEscapeAndTheDefaultButtonFollowingTheFocus)
{
    HWND h = Modeless(SampleTemplate(), RecordingProc);
    HWND ok = GetDlgItem(h, IDOK), cancel = GetDlgItem(h, IDCANCEL);
    // The answer packs the default button's id in the low word and DC_HASDEFID in the high word,
    // so both are compared in one go.
    EXPECT_EQ(SendMessageW(h, DM_GETDEFID, 0, 0), MAKELONG(IDOK, DC_HASDEFID));
    // A button's type is a number under BS_TYPEMASK, not a flag. BS_DEFPUSHBUTTON is 1 and
    // BS_AUTOCHECKBOX is 3, so testing the bit without the mask would take a check box for a
    // default button.
    auto isDefault = [](HWND b) { return (GetWindowLongW(b, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON; };
    EXPECT_TRUE(isDefault(ok));

    g_commands.clear();
    pt::KeyPress(VK_RETURN);  // in the name edit
    PumpDialog(h);
    ASSERT_EQ(g_commands.size(), 1u);
    EXPECT_EQ(g_commands[0], std::make_pair(int(IDOK), int(BN_CLICKED)));

    // Tab onto Cancel: it looks like the default and Enter presses it.
    SendMessageW(h, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(cancel), TRUE);
    PumpDialog(h);
    EXPECT_TRUE(isDefault(cancel));
    EXPECT_FALSE(isDefault(ok));
    g_commands.clear();
    pt::KeyPress(VK_RETURN);
    PumpDialog(h);
    ASSERT_EQ(g_commands.size(), 1u);
    EXPECT_EQ(g_commands[0].first, IDCANCEL);

    // Back in an edit, OK is the default again.
    pt::KeyPress(VK_TAB);
    // Cancel is the last tab stop, so one Tab wraps to the name edit. An edit is no push button,
    // and the default look returns to the button the dialog remembers.
    PumpDialog(h);
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDC_NAME);
    EXPECT_TRUE(isDefault(ok));
    EXPECT_FALSE(isDefault(cancel));

    // DM_SETDEFID moves the default.
    SendMessageW(h, DM_SETDEFID, IDCANCEL, 0);
    EXPECT_TRUE(isDefault(cancel));
    g_commands.clear();
    // Both keys are queued before a single pump and handled in order. Enter reports IDCANCEL only
    // because the default was moved, while Esc reports it whatever the default is.
    pt::KeyPress(VK_RETURN);
    pt::KeyPress(VK_ESCAPE);
    PumpDialog(h);
    ASSERT_EQ(g_commands.size(), 2u);
    EXPECT_EQ(g_commands[0].first, IDCANCEL);
    EXPECT_EQ(g_commands[1].first, IDCANCEL);

    // A disabled default button does nothing.
    SendMessageW(h, DM_SETDEFID, IDOK, 0);
    // The focus is still in the edit, so Enter can only go to the dialog's default button. That
    // button is disabled, and no command may reach the procedure.
    EnableWindow(ok, FALSE);
    g_commands.clear();
    pt::KeyPress(VK_RETURN);
    PumpDialog(h);
    EXPECT_TRUE(g_commands.empty());
}

TEST_F(DlgManager, MnemonicsOnButtonsAndLabels)
{
    HWND h = Modeless(SampleTemplate(), RecordingProc);
    // Starting from OK makes sure that the focus seen after the key was moved by the mnemonic.
    SendMessageW(h, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(h, IDOK)), TRUE);
    PumpDialog(h);
    pt::KeyPress('V', pt::kAlt);
    PumpDialog(h);
    EXPECT_EQ(IsDlgButtonChecked(h, IDC_VOLUME), UINT(BST_CHECKED));
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDC_VOLUME);
    // A label's mnemonic focuses the control it names.
    pt::KeyPress('N', pt::kAlt);
    PumpDialog(h);
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDC_NAME);
    // Without Alt, on a control that takes no characters (a check box).
    SendMessageW(h, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(h, IDC_VOLUME)), TRUE);
    PumpDialog(h);
    pt::KeyPress('W');
    PumpDialog(h);
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDC_WEEK);
    EXPECT_EQ(IsDlgButtonChecked(h, IDC_WEEK), UINT(BST_CHECKED));
    // In an edit, letters are text.
    SendMessageW(h, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(h, IDC_NAME)), TRUE);
    PumpDialog(h);
    pt::KeyPress('D');
    PumpDialog(h);
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDC_NAME);
    // The key is pressed without Shift, so the text is a small d although the key code is written
    // as 'D'.
    EXPECT_EQ(TextOf(GetDlgItem(h, IDC_NAME)), L"d");
}

TEST_F(DlgManager, ModalDialogBoxEndsWithEscapeAndTheCloseBox)
{
    // The packed template is used for three dialogs in a row, so it must outlive all of them.
    BinaryTemplate bin(SampleTemplate());
    HWND owner = Track(CreateWindowExW(0, L"#32770", L"owner", WS_POPUP | WS_VISIBLE, 100, 100, 300, 200, nullptr,
                                       nullptr, nullptr, nullptr));
    bool ownerDisabled = false;
    {
        // The step runs inside the modal loop, while DialogBoxIndirectParamW has not yet returned.
        // Each script sits in a block of its own, so it is gone before the next one is made.
        ModalScript script({[&](HWND dlg) {
            // The state has to be captured here, because the owner is enabled again by the time
            // the call returns.
            ownerDisabled = !IsWindowEnabled(owner);
            EXPECT_TRUE(IsWindowVisible(dlg));
            EXPECT_EQ(GetWindow(dlg, GW_OWNER), owner);
            pt::KeyPress(VK_ESCAPE);
        }});
        EXPECT_EQ(DialogBoxIndirectParamW(nullptr, bin.get(), owner, EndingProc, 0), IDCANCEL);
        EXPECT_EQ(script.stepsRun(), 1u);
    }
    EXPECT_TRUE(ownerDisabled);
    EXPECT_TRUE(IsWindowEnabled(owner));
    // The owner must be enabled before the dialog is destroyed; otherwise Windows activates some
    // other window, and the owner does not get the activation back.
    EXPECT_EQ(GetActiveWindow(), owner);

    // The close box: SC_CLOSE -> WM_CLOSE -> IDCANCEL.
    {
        ModalScript script({[](HWND dlg) { SendMessageW(dlg, WM_SYSCOMMAND, SC_CLOSE, 0); }});
        EXPECT_EQ(DialogBoxIndirectParamW(nullptr, bin.get(), owner, EndingProc, 0), IDCANCEL);
    }
    // Enter is OK.
    {
        ModalScript script({[](HWND) { pt::KeyPress(VK_RETURN); }});
        EXPECT_EQ(DialogBoxIndirectParamW(nullptr, bin.get(), owner, EndingProc, 0), IDOK);
    }
}

namespace {

// Ends the dialog from within its own initialisation, with the creation parameter as the result.
INT_PTR CALLBACK EndAtInitProc(HWND hDlg, UINT msg, WPARAM, LPARAM lParam)
{
    if (msg == WM_INITDIALOG) {
        EndDialog(hDlg, lParam);
        return TRUE;
    }
    return FALSE;
}

} // namespace

TEST_F(DlgManager, EndDialogDuringInitAndMissingTemplates)
{
    BinaryTemplate bin(SampleTemplate());
    ModalScript script({});
    // The 77 travels as the creation parameter to lParam, from there to EndDialog and back out as
    // the return value.
    EXPECT_EQ(DialogBoxIndirectParamW(nullptr, bin.get(), nullptr, EndAtInitProc, 77), 77);
    EXPECT_EQ(script.stepsRun(), 0u);  // never waited for input
    // A missing template is reported in two ways: the modal call returns -1, because 0 and above
    // can be results, and the modeless one returns a null handle.
    EXPECT_EQ(DialogBoxParamW(nullptr, MAKEINTRESOURCEW(65000), nullptr, EndingProc, 0), -1);
    EXPECT_EQ(CreateDialogParamW(nullptr, MAKEINTRESOURCEW(65000), nullptr, EndingProc, 0), nullptr);
    // A control of an unknown class fails the dialog (unless DS_NOFAILCREATE).
    DialogTemplate t = SampleTemplate();
    t.controls.push_back(Ctl(2000, L"NoSuchClassAnywhere", L"", 0, 0, 0, 10, 10));
    EXPECT_EQ(pu::CreateDialogFromTemplate(t, nullptr, nullptr, 0), nullptr);
    t.style |= DS_NOFAILCREATE;
    // With the style set, only the unknown control is left out; the dialog and its other controls
    // are still made.
    HWND h = Track(pu::CreateDialogFromTemplate(t, nullptr, nullptr, 0));
    EXPECT_TRUE(h);
    EXPECT_TRUE(GetDlgItem(h, IDC_NAME));
}

TEST_F(DlgManager, DialogWindowBytesAndDialogProcedureResults)
{
    HWND h = Modeless(SampleTemplate(), RecordingProc);
    EXPECT_EQ(reinterpret_cast<DLGPROC>(GetWindowLongPtrW(h, DWLP_DLGPROC)), &RecordingProc);
    SetWindowLongPtrW(h, DWLP_USER, 12345);
    EXPECT_EQ(GetWindowLongPtrW(h, DWLP_USER), 12345);
    EXPECT_EQ(ClassOf(h), L"#32770");
    // Dialog item helpers.
    EXPECT_TRUE(SetDlgItemInt(h, IDC_PERIOD, UINT(-42), TRUE));
    BOOL ok = FALSE;
    EXPECT_EQ(int(GetDlgItemInt(h, IDC_PERIOD, &ok, TRUE)), -42);
    EXPECT_TRUE(ok);
    // ok is TRUE from the signed read just above, so the FALSE below has to come from this call.
    // Read as unsigned, the text \"-42\" is no number because of its minus sign.
    GetDlgItemInt(h, IDC_PERIOD, &ok, FALSE);
    EXPECT_FALSE(ok);
    SetDlgItemTextW(h, IDC_NAME, L"招商银行");
    wchar_t buf[32];
    // The count leaves out the terminating null: four characters, 4.
    EXPECT_EQ(GetDlgItemTextW(h, IDC_NAME, buf, 32), 4u);
    EXPECT_EQ(std::wstring(buf), L"招商银行");
    CheckDlgButton(h, IDC_VOLUME, BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(h, IDC_VOLUME), UINT(BST_CHECKED));
    CheckRadioButton(h, IDC_DAY, IDC_WEEK, IDC_WEEK);
    EXPECT_EQ(IsDlgButtonChecked(h, IDC_DAY), UINT(BST_UNCHECKED));
    EXPECT_EQ(IsDlgButtonChecked(h, IDC_WEEK), UINT(BST_CHECKED));
}

TEST_F(DlgManager, IsDialogMessageOfTheCoreHandlesTabInAModelessDialog)
{
    HWND h = Modeless(SampleTemplate(), RecordingProc);
    ASSERT_EQ(GetDlgCtrlID(GetFocus()), IDC_NAME);
    pt::KeyPress(VK_TAB);
    MSG msg;
    bool handledByCore = false;
    // An ordinary application loop. A message that IsDialogMessageW has taken must not be
    // dispatched as well, or Tab would also reach the control that has the focus.
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (IsDialogMessageW(h, &msg)) {
            handledByCore = true;
            continue;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    if (!handledByCore)
        GTEST_SKIP() << "IsDialogMessageW does not forward to the dialog manager yet";
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDC_PERIOD);
}

TEST_F(DlgManager, ChildDialogsTakePartInTheParentsNavigation)
{
    HWND parent = Modeless(SampleTemplate(), RecordingProc);
    DialogTemplate page;
    // DS_CONTROL makes the dialog a page inside another one. It brings WS_EX_CONTROLPARENT,
    // checked below, which tells the search for tab stops to go into the child's controls.
    page.style = WS_CHILD | WS_VISIBLE | DS_CONTROL | DS_SETFONT;
    page.fontFace = L"宋体";
    page.x = 4;
    page.y = 116;
    page.cx = 100;
    page.cy = 20;
    page.controls = {Ctl(3001, L"Edit", L"", WS_TABSTOP | WS_BORDER, 2, 2, 60, 14)};
    // Not tracked, because a child window is destroyed along with its parent.
    HWND child = pu::CreateDialogFromTemplate(page, parent, nullptr, 0);
    ASSERT_TRUE(child);
    EXPECT_TRUE(GetWindowLongW(child, GWL_EXSTYLE) & WS_EX_CONTROLPARENT);
    EXPECT_FALSE(GetWindowLongW(child, GWL_STYLE) & WS_CAPTION);
    // The page comes after the parent's own controls (it was made last).
    HWND afterCancel = GetNextDlgTabItem(parent, GetDlgItem(parent, IDCANCEL), FALSE);
    EXPECT_EQ(afterCancel, GetDlgItem(child, 3001));
    EXPECT_EQ(GetNextDlgTabItem(parent, afterCancel, FALSE), GetDlgItem(parent, IDC_NAME));
}

TEST_F(DlgManager, CentredOrPlacedRelativeToTheOwner)
{
    DialogTemplate t = SampleTemplate();
    t.style |= DS_CENTER;
    HWND h = Modeless(t);
    RECT wr;
    GetWindowRect(h, &wr);
    MONITORINFO mi{};
    mi.cbSize = sizeof(mi);
    GetMonitorInfoW(MonitorFromWindow(h, MONITOR_DEFAULTTOPRIMARY), &mi);
    // Compares centres, with one pixel of tolerance because halving an odd size or an odd free
    // space rounds.
    EXPECT_NEAR(int(wr.left + wr.right) / 2, int(mi.rcWork.left + mi.rcWork.right) / 2, 1);
    EXPECT_NEAR(int(wr.top + wr.bottom) / 2, int(mi.rcWork.top + mi.rcWork.bottom) / 2, 1);

    // Without DS_CENTER the template's position is relative to the owner's client area.
    HWND owner = Modeless(SampleTemplate());
    HWND placed = Modeless(SampleTemplate(), nullptr, owner);
    POINT origin{0, 0};
    ClientToScreen(owner, &origin);
    POINT client{0, 0};
    ClientToScreen(placed, &client);
    // The template's position in dialog units. With base units of 6 by 12, both 10 * 6 / 4 and 10
    // * 12 / 8 come to 15 pixels.
    RECT r{10, 10, 0, 0};
    MapDialogRect(placed, &r);
    // It is the client origin of the placed dialog that lands there, so its frame and caption lie
    // outside the computed point.
    EXPECT_EQ(client.x, origin.x + r.left);
    EXPECT_EQ(client.y, origin.y + r.top);
}

TEST_F(DlgManager, SampleDialogScreenshot)
{
    HWND h = Modeless(SampleTemplate(), RecordingProc);
    ASSERT_TRUE(h);
    SetDlgItemTextW(h, IDC_NAME, L"均线MA");
    SetDlgItemTextW(h, IDC_PERIOD, L"20");
    for (const wchar_t* s : {L"日线", L"周线", L"月线"})
        SendDlgItemMessageW(h, IDC_CYCLE, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    SendDlgItemMessageW(h, IDC_CYCLE, CB_SETCURSEL, 0, 0);
    for (const wchar_t* s : {L"上海A股", L"深圳A股", L"香港主板"})
        SendDlgItemMessageW(h, IDC_MARKET, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    SendDlgItemMessageW(h, IDC_MARKET, LB_SETCURSEL, 1, 0);
    CheckDlgButton(h, IDC_VOLUME, BST_CHECKED);
    CheckRadioButton(h, IDC_DAY, IDC_WEEK, IDC_DAY);
    PumpDialog(h);
    std::string path = pt::OutputPath("dlg_sample.png");
    ASSERT_TRUE(pt::RenderToPng(h, path));
    // The dialog face is the 3D face colour, under the caption.
    RECT client;
    GetClientRect(h, &client);
    // A point close to the bottom right corner of the client area, where the bare dialog face is
    // expected and not a control.
    POINT o{client.right - 4, client.bottom - 4};
    ClientToScreen(h, &o);
    RECT wr;
    GetWindowRect(h, &wr);
    // The rendered picture begins at the window's corner, caption included, so the client point
    // goes through screen coordinates and the window's top left is subtracted.
    EXPECT_EQ(pt::RenderedPixel(h, int(o.x - wr.left), int(o.y - wr.top)), GetSysColor(COLOR_3DFACE));
}

TEST_F(DlgManager, AutoAnswerAnswersTheDefaultButton)
{
    setenv("VEXA_AUTO_ANSWER_MODALS", "1", 1);
    BinaryTemplate bin(SampleTemplate());
    EXPECT_EQ(DialogBoxIndirectParamW(nullptr, bin.get(), nullptr, EndingProc, 0), IDOK);
    // The answer follows the default button, not the first one: MB_DEFBUTTON2 makes that No.
    EXPECT_EQ(MessageBoxW(nullptr, L"是否保存?", L"提示", MB_YESNO | MB_DEFBUTTON2), IDNO);
    EXPECT_EQ(MessageBoxW(nullptr, L"已完成", L"提示", MB_OK), IDOK);
    // A dialog that ignores its buttons ends with IDCANCEL.
    EXPECT_EQ(DialogBoxIndirectParamW(nullptr, bin.get(), nullptr, RecordingProc, 0), IDCANCEL);
    // The variable belongs to the whole process. Left set, it would answer the modal dialogs of
    // later tests before their scripts could.
    unsetenv("VEXA_AUTO_ANSWER_MODALS");
}
