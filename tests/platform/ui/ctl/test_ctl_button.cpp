// "Button": clicks by mouse and keyboard reaching the parent's message map as
// BN_CLICKED, check and radio states (auto-uncheck within a WS_GROUP run),
// button states, owner draw through CButton::DrawItem.
#include "ctl_test_support.h"

#include "gdi/gdi_internal.h"

#include <QImage>

namespace {

using namespace ctltest;

constexpr UINT IDC_OK = 101;
constexpr UINT IDC_CHECK = 102;

// The counters show that a command was routed to its handler, while the list in the base class
// shows merely that it arrived. Tests use both to tell a lost notification from one that was not
// dispatched.
class CButtonParent : public CRecordingParent {
public:
    int okClicks = 0;
    int okDoubleClicks = 0;

protected:
    afx_msg void OnOk() { ++okClicks; }
    afx_msg void OnOkDouble() { ++okDoubleClicks; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CButtonParent, CRecordingParent)
    ON_BN_CLICKED(IDC_OK, &CButtonParent::OnOk)
    ON_BN_DOUBLECLICKED(IDC_OK, &CButtonParent::OnOkDouble)
END_MESSAGE_MAP()

class ButtonTest : public CtlTest {
protected:
    void SetUp() override
    {
        // The base registers the control classes, and Child creates controls by class name, so
        // this has to come before a test makes its first button.
        CtlTest::SetUp();
        ASSERT_TRUE(parent.CreateParent());
    }
    void TearDown() override
    {
        // Destroying the parent takes its child controls with it; the base then pumps whatever
        // messages that left behind.
        parent.DestroyWindow();
        CtlTest::TearDown();
    }
    CButtonParent parent;
};

} // namespace

TEST_F(ButtonTest, MouseClickReachesTheMessageMapAsBnClicked)
{
    HWND ok = Child(parent, L"Button", L"确定", BS_PUSHBUTTON, 10, 10, 80, 24, IDC_OK);
    ASSERT_TRUE(ok);
    pt::Click(ok, 20, 10);
    pt::Pump();
    EXPECT_EQ(parent.okClicks, 1);
    // Exactly one command: the click also moved the focus, but without BS_NOTIFY the button does
    // not report that.
    ASSERT_EQ(parent.commands.size(), 1u);
    EXPECT_EQ(parent.commands[0].code, UINT(BN_CLICKED));
    EXPECT_EQ(parent.commands[0].from, ok);
    EXPECT_EQ(GetFocus(), ok);  // a click gives the button the focus
}

TEST_F(ButtonTest, ReleasingOutsideTheButtonCancelsTheClick)
{
    HWND ok = Child(parent, L"Button", L"确定", BS_PUSHBUTTON, 10, 10, 80, 24, IDC_OK);
    pt::MouseDown(ok, 20, 10);
    pt::Pump();
    // The capture is what lets the button see the mouse move and the release once the pointer has
    // left its 80 by 24 area.
    EXPECT_EQ(GetCapture(), ok);
    EXPECT_TRUE(SendMessageW(ok, BM_GETSTATE, 0, 0) & BST_PUSHED);
    // Well outside the button. The pushed look must go while the mouse button is still down;
    // moving back in would bring it back.
    pt::MouseMove(ok, 200, 100);
    pt::Pump();
    EXPECT_FALSE(SendMessageW(ok, BM_GETSTATE, 0, 0) & BST_PUSHED);
    pt::MouseUp(ok, 200, 100);
    pt::Pump();
    EXPECT_EQ(parent.okClicks, 0);
    // The capture has to be given up even though no click came of it, or later mouse input would
    // keep going to this button.
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(ButtonTest, SpaceAndEnterClickAFocusedPushButton)
{
    HWND ok = Child(parent, L"Button", L"确定", BS_DEFPUSHBUTTON, 10, 10, 80, 24, IDC_OK);
    SetFocus(ok);
    pt::Pump();
    pt::KeyDown(VK_SPACE);
    pt::Pump();
    EXPECT_TRUE(SendMessageW(ok, BM_GETSTATE, 0, 0) & BST_PUSHED);
    EXPECT_EQ(parent.okClicks, 0);  // not until the key comes up
    pt::KeyUp(VK_SPACE);
    pt::Pump();
    EXPECT_EQ(parent.okClicks, 1);
    // Unlike the space bar, Enter is checked as one complete press; it adds a single click, taking
    // the count from 1 to 2.
    pt::KeyPress(VK_RETURN);
    pt::Pump();
    EXPECT_EQ(parent.okClicks, 2);
}

TEST_F(ButtonTest, BmClickClicksAndDisabledButtonsIgnoreIt)
{
    HWND ok = Child(parent, L"Button", L"确定", BS_PUSHBUTTON, 10, 10, 80, 24, IDC_OK);
    // SendMessageW returns after the button has handled the message and told its parent, so the
    // count can be checked without a Pump.
    SendMessageW(ok, BM_CLICK, 0, 0);
    EXPECT_EQ(parent.okClicks, 1);
    EnableWindow(ok, FALSE);
    SendMessageW(ok, BM_CLICK, 0, 0);
    EXPECT_EQ(parent.okClicks, 1);
}

TEST_F(ButtonTest, DoubleClickNotifiesOnlyWithBsNotify)
{
    HWND plain = Child(parent, L"Button", L"A", BS_PUSHBUTTON, 10, 10, 80, 24, IDC_OK);
    // The second press arrives as a double-click message. Without BS_NOTIFY the button treats it
    // as an ordinary press, so two releases give two BN_CLICKED.
    pt::DoubleClick(plain, 20, 10);
    pt::Pump();
    EXPECT_EQ(parent.okClicks, 2);  // a double click is two clicks
    EXPECT_EQ(parent.okDoubleClicks, 0);
    // The next button takes the same place and the same id, so this one has to go first.
    DestroyWindow(plain);

    HWND notify = Child(parent, L"Button", L"B", BS_PUSHBUTTON | BS_NOTIFY, 10, 10, 80, 24, IDC_OK);
    parent.okClicks = 0;
    // With BS_NOTIFY the first press and release give BN_CLICKED and the second press gives
    // BN_DOUBLECLICKED in place of another click: one of each.
    pt::DoubleClick(notify, 20, 10);
    pt::Pump();
    EXPECT_EQ(parent.okClicks, 1);
    EXPECT_EQ(parent.okDoubleClicks, 1);
    EXPECT_EQ(parent.Count(IDC_OK, BN_SETFOCUS), 1);
}

TEST_F(ButtonTest, CheckBoxStatesFollowTheirStyle)
{
    struct Case {
        DWORD style;
        std::vector<int> afterClicks;  // BM_GETCHECK after each click
    };
    // Each list starts from an unchecked button. The three-state box goes from 0 to 1, then to 2
    // for indeterminate, then back to 0.
    const Case cases[] = {
        {BS_AUTOCHECKBOX, {1, 0, 1}},
        {BS_AUTO3STATE, {1, 2, 0}},
        {BS_CHECKBOX, {0, 0, 0}},  // the program checks plain check boxes itself
    };
    for (const Case& c : cases) {
        HWND cb = Child(parent, L"Button", L"显示成交量", c.style, 10, 40, 120, 20, IDC_CHECK);
        parent.commands.clear();
        for (size_t i = 0; i < c.afterClicks.size(); ++i) {
            pt::Click(cb, 5, 10);
            pt::Pump();
            EXPECT_EQ(SendMessageW(cb, BM_GETCHECK, 0, 0), c.afterClicks[i]) << "style " << c.style << " click " << i;
        }
        // The plain check box is included: its state stays 0, yet it reports every click, which is
        // how the program learns that it should change the state.
        EXPECT_EQ(parent.Count(IDC_CHECK, BN_CLICKED), int(c.afterClicks.size()));
        DestroyWindow(cb);
    }
}

TEST_F(ButtonTest, BmSetCheckKeepsTwoStateButtonsOutOfTheThirdState)
{
    HWND two = Child(parent, L"Button", L"A", BS_AUTOCHECKBOX, 10, 40, 120, 20, 1);
    HWND three = Child(parent, L"Button", L"B", BS_3STATE, 10, 60, 120, 20, 2);
    HWND push = Child(parent, L"Button", L"C", BS_PUSHBUTTON, 10, 80, 120, 20, 3);
    SendMessageW(two, BM_SETCHECK, BST_INDETERMINATE, 0);
    SendMessageW(three, BM_SETCHECK, BST_INDETERMINATE, 0);
    SendMessageW(push, BM_SETCHECK, BST_CHECKED, 0);
    // The two-state box turns the indeterminate value 2 into checked, 1. The push button below has
    // no check state, so it ignores the message and reports 0.
    EXPECT_EQ(SendMessageW(two, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessageW(three, BM_GETCHECK, 0, 0), BST_INDETERMINATE);
    EXPECT_EQ(SendMessageW(push, BM_GETCHECK, 0, 0), 0);
    EXPECT_TRUE(parent.commands.empty());  // BM_SETCHECK does not notify
}

TEST_F(ButtonTest, AutoRadioButtonsUncheckTheirGroupOnly)
{
    // Tab (z) order is creation order, as in a dialog; the first of each group has WS_GROUP.
    HWND r[5];
    // Indexes 0 to 2 form one group and 3 to 4 the next, since a group runs from one WS_GROUP
    // button up to the following one.
    const DWORD styles[5] = {BS_AUTORADIOBUTTON | WS_GROUP, BS_AUTORADIOBUTTON, BS_AUTORADIOBUTTON,
                             BS_AUTORADIOBUTTON | WS_GROUP, BS_AUTORADIOBUTTON};
    for (int i = 0; i < 5; ++i) {
        r[i] = Child(parent, L"Button", L"日线", styles[i], 10, 10 + i * 22, 100, 20, 200 + i);
        // Putting each new button at the bottom makes the z order follow creation order. The
        // search for the rest of a group walks in that order, so another order would change which
        // buttons belong together.
        SetWindowPos(r[i], HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    // One button is checked in each group beforehand, so the click can show both effects: r[0]
    // loses its check and r[3] keeps its own.
    SendMessageW(r[0], BM_SETCHECK, BST_CHECKED, 0);
    SendMessageW(r[3], BM_SETCHECK, BST_CHECKED, 0);
    pt::Click(r[1], 5, 10);
    pt::Pump();
    EXPECT_EQ(SendMessageW(r[0], BM_GETCHECK, 0, 0), 0);
    EXPECT_EQ(SendMessageW(r[1], BM_GETCHECK, 0, 0), 1);
    EXPECT_EQ(SendMessageW(r[2], BM_GETCHECK, 0, 0), 0);
    EXPECT_EQ(SendMessageW(r[3], BM_GETCHECK, 0, 0), 1);  // another group
    // Ids are 200 plus the index, so 201 is r[1].
    EXPECT_EQ(parent.Count(201, BN_CLICKED), 1);
    // The checked radio button is where Tab stops.
    EXPECT_TRUE(GetWindowLongW(r[1], GWL_STYLE) & WS_TABSTOP);
    EXPECT_FALSE(GetWindowLongW(r[0], GWL_STYLE) & WS_TABSTOP);

    pt::Click(r[4], 5, 10);
    pt::Pump();
    EXPECT_EQ(SendMessageW(r[3], BM_GETCHECK, 0, 0), 0);
    EXPECT_EQ(SendMessageW(r[4], BM_GETCHECK, 0, 0), 1);
    EXPECT_EQ(SendMessageW(r[1], BM_GETCHECK, 0, 0), 1);
}

TEST_F(ButtonTest, DialogCodesAndStyleChanges)
{
    struct Case {
        DWORD style;
        LRESULT code;
    };
    // The dialog manager uses these codes to decide what Enter and the arrow keys do. Automatic
    // and plain radio buttons answer alike, and a group box answers as a static control.
    const Case cases[] = {
        {BS_PUSHBUTTON, DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON}, {BS_DEFPUSHBUTTON, DLGC_BUTTON | DLGC_DEFPUSHBUTTON},
        {BS_AUTORADIOBUTTON, DLGC_BUTTON | DLGC_RADIOBUTTON}, {BS_RADIOBUTTON, DLGC_BUTTON | DLGC_RADIOBUTTON},
        {BS_AUTOCHECKBOX, DLGC_BUTTON}, {BS_GROUPBOX, DLGC_STATIC}, {BS_OWNERDRAW, DLGC_BUTTON},
    };
    for (const Case& c : cases) {
        HWND b = Child(parent, L"Button", L"x", c.style, 10, 10, 80, 24, 1);
        EXPECT_EQ(SendMessageW(b, WM_GETDLGCODE, 0, 0), c.code) << c.style;
        DestroyWindow(b);
    }
    // What the dialog manager does to move the default button keeps the other style bits.
    HWND b = Child(parent, L"Button", L"x", BS_PUSHBUTTON | BS_NOTIFY | BS_MULTILINE, 10, 10, 80, 24, 1);
    // The message replaces the type bits alone. If it overwrote the whole style, the BS_NOTIFY and
    // BS_MULTILINE bits checked below would be lost.
    SendMessageW(b, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    DWORD style = DWORD(GetWindowLongW(b, GWL_STYLE));
    EXPECT_EQ(style & BS_TYPEMASK, DWORD(BS_DEFPUSHBUTTON));
    EXPECT_TRUE(style & BS_NOTIFY);
    EXPECT_TRUE(style & BS_MULTILINE);
    CButton wrap;
    wrap.Attach(b);
    EXPECT_EQ(wrap.GetButtonStyle() & BS_TYPEMASK, UINT(BS_DEFPUSHBUTTON));
    wrap.SetButtonStyle(BS_PUSHBUTTON);
    EXPECT_EQ(wrap.GetButtonStyle() & BS_TYPEMASK, UINT(BS_PUSHBUTTON));
    // The wrapper did not create this window. Were it still attached when it goes out of scope,
    // the CWnd destructor would destroy the button.
    wrap.Detach();
}

namespace {

// An owner-drawn button drawing itself red (blue while pressed) through MFC's reflection.
class CRedButton : public CButton {
public:
    std::vector<DRAWITEMSTRUCT> draws;
    void DrawItem(LPDRAWITEMSTRUCT dis) override
    {
        // A copy is kept because the structure belongs to the caller and is good for this call
        // alone. The same goes for the device context in it, so tests look at the other fields.
        draws.push_back(*dis);
        HBRUSH b = CreateSolidBrush((dis->itemState & ODS_SELECTED) ? RGB(0, 0, 255) : RGB(255, 0, 0));
        FillRect(dis->hDC, &dis->rcItem, b);
        DeleteObject(b);
    }
};

} // namespace

TEST_F(ButtonTest, OwnerDrawButtonDrawsThroughDrawItem)
{
    CRedButton btn;
    ASSERT_TRUE(btn.Create(L"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(20, 20, 100, 50), &parent, 300));
    pt::Pump();
    ASSERT_FALSE(btn.draws.empty());
    // A reference into the vector, so it is read before anything draws again: another DrawItem
    // could move the stored records.
    const DRAWITEMSTRUCT& d = btn.draws.back();
    EXPECT_EQ(d.CtlType, UINT(ODT_BUTTON));
    EXPECT_EQ(d.CtlID, 300u);
    EXPECT_EQ(d.itemAction, UINT(ODA_DRAWENTIRE));
    EXPECT_EQ(d.hwndItem, btn.m_hWnd);
    // The item rectangle is in the button's own coordinates: 100 - 20 = 80 wide and 50 - 20 = 30
    // high, starting at 0.
    EXPECT_EQ(d.rcItem.right, 80);
    EXPECT_EQ(d.rcItem.bottom, 30);
    EXPECT_EQ(pt::RenderedPixel(btn, 40, 15), RGB(255, 0, 0));

    btn.draws.clear();
    pt::MouseDown(btn, 10, 10);
    pt::Pump();
    ASSERT_FALSE(btn.draws.empty());
    bool sawSelect = false;
    // A press can cause several draws, for the focus as well as for the pushed state, so the loop
    // looks for one matching record and does not rely on its position.
    for (const auto& dd : btn.draws)
        sawSelect |= dd.itemAction == ODA_SELECT && (dd.itemState & ODS_SELECTED);
    EXPECT_TRUE(sawSelect);
    // The mouse button is still down here, so the pushed colour is expected; the release below
    // brings back red.
    EXPECT_EQ(pt::RenderedPixel(btn, 40, 15), RGB(0, 0, 255));
    pt::MouseUp(btn, 10, 10);
    pt::Pump();
    EXPECT_EQ(parent.Count(300, BN_CLICKED), 1);
    EXPECT_EQ(pt::RenderedPixel(btn, 40, 15), RGB(255, 0, 0));
}

TEST_F(ButtonTest, ButtonsUseTheWindowFontAndTheClassicFace)
{
    HWND ok = Child(parent, L"Button", L"确定", BS_PUSHBUTTON, 10, 10, 80, 24, IDC_OK);
    // Zero means that no font has been set and the system font is in use.
    EXPECT_EQ(SendMessageW(ok, WM_GETFONT, 0, 0), 0);
    HFONT f = CreateFontW(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, L"宋体");
    SendMessageW(ok, WM_SETFONT, reinterpret_cast<WPARAM>(f), TRUE);
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(ok, WM_GETFONT, 0, 0)), f);
    pt::Pump();
    pt::Capture cap = pt::CaptureWindow(ok);
    // Raised edge: light top-left, dark bottom-right, face in between.
    EXPECT_EQ(cap.at(0, 12), GetSysColor(COLOR_3DHILIGHT));
    // Column 79 is the last of the 80, so this is the outermost line of the right edge.
    EXPECT_EQ(cap.at(79, 12), GetSysColor(COLOR_3DDKSHADOW));
    EXPECT_EQ(cap.at(5, 3), GetSysColor(COLOR_3DFACE));
    int textPixels = 0;
    // Counts dark pixels in the middle of the button. Black sums to 0 and counts; a light grey of
    // 192 in each channel sums to 576 and does not. More than 10 shows that text was drawn without
    // depending on the shape of the glyphs.
    for (int y = 4; y < 20; ++y)
        for (int x = 20; x < 60; ++x)
            textPixels += (GetRValue(cap.at(x, y)) + GetGValue(cap.at(x, y)) + GetBValue(cap.at(x, y))) < 300 ? 1 : 0;
    EXPECT_GT(textPixels, 10);
    // WM_SETFONT does not pass ownership, so the test deletes the font itself, and does so after
    // the window that uses it is gone.
    DestroyWindow(ok);
    DeleteObject(f);
}

TEST_F(ButtonTest, ImageButtonsShowTheirImageCentred)
{
    // Centred in 40 by 30, a 10 by 8 image starts at (40 - 10) / 2 = 15 and (30 - 8) / 2 = 11. It
    // covers x 15 to 24 and y 11 to 18, so (20, 15) hits it and (8, 15) is bare face.
    QImage img(10, 8, QImage::Format_RGB32);
    img.fill(QColor(200, 0, 200));
    HBITMAP bmp = platform::gdi::BitmapFromImage(img);
    HWND b = Child(parent, L"Button", L"", BS_PUSHBUTTON | BS_BITMAP, 10, 10, 40, 30, 5);
    CButton w;
    w.Attach(b);
    // SetBitmap returns the bitmap it replaces, here none. The button does not own the image, so
    // it is taken back below before the test deletes it.
    EXPECT_EQ(w.SetBitmap(bmp), nullptr);
    EXPECT_EQ(w.GetBitmap(), bmp);
    pt::Pump();
    EXPECT_EQ(pt::RenderedPixel(b, 20, 15), RGB(200, 0, 200));
    EXPECT_EQ(pt::RenderedPixel(b, 8, 15), GetSysColor(COLOR_3DFACE));
    EXPECT_EQ(w.SetBitmap(nullptr), bmp);
    w.Detach();
    DestroyWindow(b);
    DeleteObject(bmp);
}
