// The main frame's own non-client area: border and title-bar sizes, the hit test, the
// self-drawn window and title buttons driven with real mouse input, double-click
// maximising, dragging and the resize edges, the window region, the frame's own title
// text, the pop-ups that follow the frame, and pictures of the title bar in both skins.
#include "app/AppServices.h"
#include "app/session_support.h"
#include "app/MainFrm.h"
#include "app/PlexarApp.h"
#include "app/PlexarDoc.h"
#include "centerhub/AbsCenterManager.h"
#include "dialog/login/DlgSloganExit.h"
#include "ctrlpack/SkinManager.h"
#include "platform_test.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cwchar>
#include <ostream>
#include <string>
#include <vector>

namespace pt = platform::test;

// Readable rectangles and points in failure messages.
void PrintTo(const CRect& rc, std::ostream* os)
{
    *os << "(" << rc.left << ", " << rc.top << ", " << rc.right << ", " << rc.bottom << ")";
}
void PrintTo(const CPoint& pt, std::ostream* os)
{
    *os << "(" << pt.x << ", " << pt.y << ")";
}

namespace {

class NoRestartApp : public CPlexarApp {
public:
    void RestartSelf() override {}
};

// Records the commands the title-bar buttons send and the instant-messaging dialog's moves.
class CaptionFrame : public CMainFrame {
public:
    std::vector<UINT> commands;
    int imBottom = -1;
    CRect imOffset;  // summed edge offsets
    int imOffsetCalls = 0;

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        const UINT id = LOWORD(wParam);
        if ((id >= 2001 && id <= 2013) || id == UINT(kBtnAbout) || id == UINT(kBtnUserCenter)) {
            commands.push_back(id);
            return TRUE;
        }
        return CMainFrame::OnCommand(wParam, lParam);
    }
    void SetImDialogBottom(int iBottom) override { imBottom = iBottom; }
    // The offscreen screen is smaller than the frame's least size: let the frame be sized
    // beyond the screen, as on a desktop.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        const LRESULT r = CMainFrame::WindowProc(message, wParam, lParam);
        if (message == WM_GETMINMAXINFO)
            reinterpret_cast<MINMAXINFO*>(lParam)->ptMaxTrackSize = POINT{4000, 4000};
        return r;
    }
    void OffsetImDialog(int dl, int dt, int dr, int db) override
    {
        imOffset.left += dl;
        imOffset.top += dt;
        imOffset.right += dr;
        imOffset.bottom += db;
        ++imOffsetCalls;
    }
};

const CRect kRestored(60, 50, 1460, 870);  // 1400 x 820

class Caption : public ::testing::Test {
protected:
    void SetUp() override
    {
        app.m_pDocument = new CPlexarDoc;
        ASSERT_TRUE(app.m_pDocument->AcquireCenterManager());
        frame = new CaptionFrame;
        ASSERT_TRUE(frame->LoadFrame(CMainFrame::kFrameResource));
        app.m_pMainWnd = frame;
        h = frame->GetSafeHwnd();
        Restore();
    }
    void TearDown() override
    {
        app.m_pMainWnd = nullptr;
        if (::IsWindow(h))
            frame->DestroyWindow();
        pt::Pump();
        MSG m;
        while (::PeekMessageW(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
    }
    void Restore()
    {
        frame->ShowWindow(SW_SHOWNORMAL);
        frame->MoveWindow(kRestored);
        pt::Pump();
    }
    CRect WindowRect() const
    {
        CRect rc;
        ::GetWindowRect(h, &rc);
        return rc;
    }
    // A point in window coordinates on the screen.
    CPoint Screen(CPoint ptWindow) const { return ptWindow + WindowRect().TopLeft(); }
    CPoint WindowButtonCentre(int id) const { return frame->m_mapWindowButtons.at(id).GetRect().CenterPoint(); }
    CPoint TitleButtonCentre(int id) const { return frame->m_mapCaptionButtons.at(id).GetRect().CenterPoint(); }
    // A spot of the title bar that holds no button: right of the menu tabs.
    CPoint EmptyCaptionSpot() const
    {
        return CPoint(frame->m_mapCaptionButtons.at(CMainFrame::kTabHelp).GetRect().right + 8, 20);
    }
    void ClickAt(CPoint ptWindow)
    {
        const CPoint s = Screen(ptWindow);
        pt::MouseMoveScreen(h, s.x, s.y);
        pt::MouseDownScreen(h, s.x, s.y);
        pt::MouseUpScreen(h, s.x, s.y);
        pt::Pump();
    }

    NoRestartApp app;
    CaptionFrame* frame = nullptr;
    HWND h = nullptr;
};

LRESULT HitTest(HWND h, CPoint ptScreen)
{
    return ::SendMessageW(h, WM_NCHITTEST, 0, MAKELPARAM(ptScreen.x, ptScreen.y));
}

} // namespace

TEST_F(Caption, BordersAndTitleBarMakeTheNonClientArea)
{
    // With bCalcValidRects the proposed rectangle loses the border on every side and the title bar.
    NCCALCSIZE_PARAMS params{};
    params.rgrc[0] = RECT{100, 200, 900, 700};
    ::SendMessageW(h, WM_NCCALCSIZE, TRUE, LPARAM(&params));
    const int B = ::GetSystemMetrics(SM_CXFRAME);
    EXPECT_EQ(CRect(params.rgrc[0]), CRect(100 + B, 200 + B + 37, 900 - B, 700 - B));
    // Without it the rectangle is left as it is.
    RECT rc{100, 200, 900, 700};
    ::SendMessageW(h, WM_NCCALCSIZE, FALSE, LPARAM(&rc));
    EXPECT_EQ(CRect(rc), CRect(100, 200, 900, 700));

    CRect client;
    ::GetClientRect(h, &client);
    EXPECT_EQ(client.Size(), CSize(1400 - 2 * B, 820 - 2 * B - 37));
    EXPECT_EQ(frame->GetCaptionRect(), CRect(B, B, 1400 - B, B + 37));
    // The window buttons from the right: close 6 pixels in from the border, each a quarter
    // of the skin's four-glyph picture wide.
    const int xc = 1400 - B - 30 - 6;
    EXPECT_EQ(frame->m_mapWindowButtons.at(CMainFrame::kBtnClose).GetRect().left, xc);
    EXPECT_EQ(frame->m_mapWindowButtons.at(CMainFrame::kBtnMaxRestore).GetRect().right, xc);
    EXPECT_EQ(frame->m_mapWindowButtons.at(CMainFrame::kBtnMinimize).GetRect().left, xc - 60);
}

TEST_F(Caption, HitTestRestoredAndMaximised)
{
    enum Anchor { kLeftTop, kRightTop, kLeftBottom, kRightBottom };
    struct Case {
        const char* name;
        Anchor anchor;
        int dx, dy;  // from the anchoring corner, inwards
        LRESULT restored, maximised;
    };
    const LRESULT own = CMainFrame::kHitOwnButton;
    const Case cases[] = {
        {"title bar", kLeftTop, 400, 20, HTCAPTION, HTCAPTION},
        {"logo", kLeftTop, 30, 20, HTCAPTION, HTCAPTION},
        {"close", kRightTop, 4 + 6 + 15, 25, own, own},
        {"maximise", kRightTop, 4 + 6 + 45, 25, own, own},
        {"minimise", kRightTop, 4 + 6 + 75, 25, own, own},
        {"left edge", kLeftTop, 1, 400, HTLEFT, HTBORDER},
        {"right edge", kRightTop, 1, 400, HTRIGHT, HTBORDER},
        {"top edge", kLeftTop, 700, 1, HTTOP, HTBORDER},
        {"bottom edge", kLeftBottom, 700, 1, HTBOTTOM, HTBORDER},
        {"top-left corner", kLeftTop, 1, 1, HTTOPLEFT, HTBORDER},
        {"bottom-right corner", kRightBottom, 1, 1, HTBOTTOMRIGHT, HTBORDER},
        {"client area", kLeftTop, 700, 400, HTCLIENT, HTCLIENT},
        {"outside", kRightBottom, -5, -5, HTNOWHERE, HTNOWHERE},
    };
    for (bool maximised : {false, true}) {
        frame->ShowWindow(maximised ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
        pt::Pump();
        ASSERT_EQ(::IsZoomed(h) != FALSE, maximised);
        const CRect wr = WindowRect();
        for (const Case& c : cases) {
            const int x = (c.anchor == kLeftTop || c.anchor == kLeftBottom) ? wr.left + c.dx : wr.right - 1 - c.dx;
            const int y = (c.anchor == kLeftTop || c.anchor == kRightTop) ? wr.top + c.dy : wr.bottom - 1 - c.dy;
            EXPECT_EQ(HitTest(h, CPoint(x, y)), maximised ? c.maximised : c.restored)
                << c.name << (maximised ? " (maximised)" : " (restored)");
        }
        // The title bar's own test names the buttons; the close button wins over the bar.
        const CPoint close = Screen(WindowButtonCentre(CMainFrame::kBtnClose));
        EXPECT_EQ(frame->OnNcHitTestCaption(close), HTCLOSE);
        EXPECT_EQ(frame->OnNcHitTestCaption(Screen(WindowButtonCentre(CMainFrame::kBtnMaxRestore))), HTMAXBUTTON);
        EXPECT_EQ(frame->OnNcHitTestCaption(Screen(WindowButtonCentre(CMainFrame::kBtnMinimize))), HTMINBUTTON);
        EXPECT_EQ(frame->OnNcHitTestCaption(Screen(TitleButtonCentre(CMainFrame::kTabQuote))), HTCAPTION);
        EXPECT_EQ(frame->OnNcHitTestCaption(CPoint(wr.left + 700, wr.top + 400)), 0);
    }
}

TEST_F(Caption, NothingOverlapsInAFrameNarrowerThanTheBar)
{
    // Maximised on the test screen (800 pixels wide), the bar has less room than its tabs
    // need: what does not fit is left out, never drawn over the window buttons.
    frame->m_bShowCaptionClock = 1;
    frame->ShowWindow(SW_SHOWMAXIMIZED);
    pt::Pump();
    ASSERT_LT(WindowRect().Width(), 1000);
    std::vector<std::pair<int, CRect>> placed;
    for (const auto* map : {&frame->m_mapCaptionButtons, &frame->m_mapWindowButtons})
        for (const auto& [id, btn] : *map)
            if (btn.GetCreate() && !btn.GetRect().IsRectEmpty())
                placed.emplace_back(id, btn.GetRect());
    for (size_t i = 0; i < placed.size(); ++i) {
        EXPECT_LE(placed[i].second.right, WindowRect().Width()) << placed[i].first;
        for (size_t j = i + 1; j < placed.size(); ++j)
            EXPECT_FALSE(CRect().IntersectRect(placed[i].second, placed[j].second))
                << placed[i].first << " and " << placed[j].first;
    }
    // The first tabs and the window buttons stay; the last tab does not fit.
    EXPECT_FALSE(frame->m_mapCaptionButtons.at(CMainFrame::kTabQuote).GetRect().IsRectEmpty());
    EXPECT_TRUE(frame->m_mapCaptionButtons.at(CMainFrame::kTabHelp).GetRect().IsRectEmpty());
    EXPECT_EQ(frame->OnNcHitTestCaption(Screen(WindowButtonCentre(CMainFrame::kBtnClose))), HTCLOSE);
    // Restored to its full width, every tab is back.
    Restore();
    EXPECT_FALSE(frame->m_mapCaptionButtons.at(CMainFrame::kTabHelp).GetRect().IsRectEmpty());
}

TEST_F(Caption, WindowButtonsRunTheirSystemCommands)
{
    struct Case {
        const char* name;
        int id;
        int clicks;
        bool zoomed, iconic;
        size_t boxes;  // the close path asks first
    };
    const Case cases[] = {
        {"maximise", CMainFrame::kBtnMaxRestore, 1, true, false, 0},
        {"maximise then restore", CMainFrame::kBtnMaxRestore, 2, false, false, 0},
        {"minimise", CMainFrame::kBtnMinimize, 1, false, true, 0},
        {"close, answered no", CMainFrame::kBtnClose, 1, false, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restore();
        apptest::BoxRecorder boxes(IDNO);
        for (int i = 0; i < c.clicks; ++i) {
            // The button moves with the window: look it up before every click.
            ClickAt(WindowButtonCentre(c.id));
            if (i + 1 < c.clicks) {
                EXPECT_EQ(frame->m_mapWindowButtons.at(CMainFrame::kBtnMaxRestore).GetSysIndex(),
                          CNCButton::kSysRestore);  // a maximised frame offers restore
            }
        }
        ASSERT_TRUE(::IsWindow(h));
        EXPECT_EQ(::IsZoomed(h) != FALSE, c.zoomed);
        EXPECT_EQ(::IsIconic(h) != FALSE, c.iconic);
        EXPECT_EQ(boxes.texts.size(), c.boxes);
    }
    Restore();
    EXPECT_EQ(frame->m_mapWindowButtons.at(CMainFrame::kBtnMaxRestore).GetSysIndex(), CNCButton::kSysMax);
    EXPECT_TRUE(frame->commands.empty());  // none of them is a command
}

TEST_F(Caption, TitleButtonsHoverPressAndSendTheirCommand)
{
    // Hovering follows the pointer from button to button, one map at a time.
    struct Hover {
        const char* name;
        CPoint at;
        int window, title;
    };
    const Hover hovers[] = {
        {"tab", TitleButtonCentre(CMainFrame::kTabHongKong), -1, CMainFrame::kTabHongKong},
        {"close", WindowButtonCentre(CMainFrame::kBtnClose), CMainFrame::kBtnClose, -1},
        {"empty title bar", EmptyCaptionSpot(), -1, -1},
    };
    for (const Hover& c : hovers) {
        const CPoint s = Screen(c.at);
        pt::MouseMoveScreen(h, s.x, s.y);
        pt::Pump();
        EXPECT_EQ(frame->GetHoveredWindowButton(), c.window) << c.name;
        EXPECT_EQ(frame->GetHoveredTitleButton(), c.title) << c.name;
        for (const auto& [id, btn] : frame->m_mapCaptionButtons)
            EXPECT_EQ(btn.IsHover() != FALSE, id == c.title) << c.name << " " << id;
    }

    // A click on a menu tab sends its command to the frame.
    ClickAt(TitleButtonCentre(CMainFrame::kTabQuote));
    EXPECT_EQ(frame->commands, std::vector<UINT>{2001});

    // Pressed, then released where no button is: no command, the tab stays pressed until the
    // pointer leaves the non-client area (here over the frame's client windows). (A move
    // on the way would have ended its hover and press already.)
    frame->commands.clear();
    const CPoint press = Screen(TitleButtonCentre(CMainFrame::kTabNews));
    const CPoint away = Screen(EmptyCaptionSpot());
    pt::MouseMoveScreen(h, press.x, press.y);
    pt::MouseDownScreen(h, press.x, press.y);
    pt::Pump();
    EXPECT_TRUE(frame->m_mapCaptionButtons.at(CMainFrame::kTabNews).IsPress());
    pt::MouseUpScreen(h, away.x, away.y);  // no move on the way
    pt::Pump();
    EXPECT_TRUE(frame->commands.empty());
    EXPECT_TRUE(frame->m_mapCaptionButtons.at(CMainFrame::kTabNews).IsPress());
    POINT inClient{300, 300};
    ::ClientToScreen(frame->m_hWndMDIClient, &inClient);
    pt::MouseMoveScreen(frame->m_hWndMDIClient, inClient.x, inClient.y);
    pt::Pump();
    EXPECT_TRUE(frame->m_mapCaptionButtons.at(CMainFrame::kTabNews).IsNormal());
    EXPECT_EQ(frame->GetHoveredTitleButton(), -1);
    EXPECT_TRUE(frame->commands.empty());
}

TEST_F(Caption, HoveredCloseButtonShowsItsHotPicture)
{
    // The close glyph's hot row is red in both skins; the cold row is not.
    const CRect rc = frame->m_mapWindowButtons.at(CMainFrame::kBtnClose).GetRect();
    const CPoint corner = rc.TopLeft() + CPoint(3, 3);
    auto isRed = [](COLORREF c) { return GetRValue(c) > 180 && GetGValue(c) < 110 && GetBValue(c) < 110; };
    EXPECT_FALSE(isRed(pt::RenderedPixel(h, corner.x, corner.y)));
    const CPoint s = Screen(rc.CenterPoint());
    pt::MouseMoveScreen(h, s.x, s.y);
    pt::Pump();
    EXPECT_TRUE(isRed(pt::RenderedPixel(h, corner.x, corner.y)));
}

TEST_F(Caption, DoubleClickInTheTitleBarTogglesMaximised)
{
    struct Case {
        const char* name;
        CPoint at;  // window coordinates, taken in the restored frame
        bool toggles;
    };
    const Case cases[] = {
        {"empty title bar", EmptyCaptionSpot(), true},
        {"top edge", CPoint(700, 1), true},
        {"bottom edge", CPoint(700, 818), false},
        {"left edge below the title bar", CPoint(1, 400), false},
        {"menu tab", TitleButtonCentre(CMainFrame::kTabSettings), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restore();
        const CPoint s = Screen(c.at);
        pt::DoubleClickScreen(h, s.x, s.y);
        pt::Pump();
        EXPECT_EQ(::IsZoomed(h) != FALSE, c.toggles);
        if (c.toggles) {
            // Again, from the maximised frame: back to the restored size.
            const CPoint again = Screen(c.at);
            pt::DoubleClickScreen(h, again.x, again.y);
            pt::Pump();
            EXPECT_FALSE(::IsZoomed(h));
            EXPECT_EQ(WindowRect(), kRestored);
        }
    }
}

TEST_F(Caption, DragMovesAndEdgesResize)
{
    // Dragging the title bar moves the frame; the pushed-message pop-up and the docked
    // instant-messaging dialog follow it.
    auto* popup = new CWnd;
    ASSERT_TRUE(
        popup->CreateEx(0, AfxRegisterWndClass(0), L"push", WS_POPUP | WS_VISIBLE, CRect(0, 0, 50, 50), frame, 0));
    // In place of the frame's own pop-up, made with the frame.
    if (CWnd* pOwn = frame->m_pDlgPushMessage) {
        pOwn->DestroyWindow();
        delete pOwn;
    }
    frame->m_pDlgPushMessage = popup;  // the frame destroys it
    struct Case {
        const char* name;
        CPoint from;  // window coordinates
        CSize by;
        CRect expected;  // offsets of left, top, right, bottom
    };
    const Case cases[] = {
        {"title bar", EmptyCaptionSpot(), CSize(40, 25), CRect(40, 25, 40, 25)},
        {"right edge", CPoint(1398, 400), CSize(60, 0), CRect(0, 0, 60, 0)},
        {"left edge", CPoint(1, 400), CSize(-30, 0), CRect(-30, 0, 0, 0)},
        {"bottom edge", CPoint(700, 818), CSize(0, 45), CRect(0, 0, 0, 45)},
        {"top-left corner", CPoint(1, 1), CSize(-20, -15), CRect(-20, -15, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restore();
        frame->imOffset.SetRectEmpty();
        frame->imOffsetCalls = 0;
        const CRect before = WindowRect();
        const CPoint s = Screen(c.from);
        pt::MouseMoveScreen(h, s.x, s.y);
        pt::MouseDownScreen(h, s.x, s.y);
        pt::Pump();
        pt::MouseMoveScreen(h, s.x + c.by.cx, s.y + c.by.cy);
        pt::MouseUpScreen(h, s.x + c.by.cx, s.y + c.by.cy);
        pt::Pump();
        const CRect after = WindowRect();
        EXPECT_EQ(CRect(after.left - before.left, after.top - before.top, after.right - before.right,
                        after.bottom - before.bottom),
                  c.expected);
        CRect rcPopup;
        popup->GetWindowRect(&rcPopup);
        EXPECT_EQ(rcPopup, CRect(after.right - 325, after.bottom - 200, after.right - 25, after.bottom));
        if (c.expected.Size() == CSize(0, 0)) {  // a move
            EXPECT_GE(frame->imOffsetCalls, 1);
            EXPECT_EQ(frame->imOffset, c.expected);
        }
    }
    // A maximised frame does not move.
    frame->ShowWindow(SW_SHOWMAXIMIZED);
    pt::Pump();
    const CRect maxRect = WindowRect();
    const CPoint s = Screen(EmptyCaptionSpot());
    pt::MouseDownScreen(h, s.x, s.y);
    pt::MouseMoveScreen(h, s.x + 50, s.y + 50);
    pt::MouseUpScreen(h, s.x + 50, s.y + 50);
    pt::Pump();
    EXPECT_EQ(WindowRect(), maxRect);
}

TEST_F(Caption, SizeRepositionsThePopUps)
{
    auto* push = new CWnd;
    ASSERT_TRUE(
        push->CreateEx(0, AfxRegisterWndClass(0), L"push", WS_POPUP | WS_VISIBLE, CRect(0, 0, 50, 50), frame, 0));
    // In place of the frame's own pop-up, made with the frame.
    if (CWnd* pOwn = frame->m_pDlgPushMessage) {
        pOwn->DestroyWindow();
        delete pOwn;
    }
    frame->m_pDlgPushMessage = push;
    CWnd recent;
    ASSERT_TRUE(recent.CreateEx(0, AfxRegisterWndClass(0), L"recent", WS_POPUP | WS_VISIBLE,
                                CRect(-500, -500, -300, -400), frame, 0));
    frame->m_pDlgRecentMerch = &recent;
    frame->MoveWindow(100, 80, 1500, 900);
    pt::Pump();
    CRect rc;
    push->GetWindowRect(&rc);
    EXPECT_EQ(rc, CRect(1600 - 325, 980 - 200, 1600 - 25, 980));
    // Centred again over the frame (kept on the work area).
    recent.GetWindowRect(&rc);
    EXPECT_NE(rc.TopLeft(), CPoint(-500, -500));
    EXPECT_TRUE(CRect().IntersectRect(rc, CRect(100, 80, 1600, 980)));
    CRect client;
    frame->GetClientRect(&client);
    EXPECT_EQ(frame->imBottom, client.bottom);
    // A hidden pop-up stays where it is.
    push->ShowWindow(SW_HIDE);
    frame->MoveWindow(kRestored);
    pt::Pump();
    push->GetWindowRect(&rc);
    EXPECT_EQ(rc, CRect(1600 - 325, 980 - 200, 1600 - 25, 980));
    // Minimising hides the docked instant-messaging dialog.
    const int hidden = frame->m_pNewWndTB->GetHideImCount();
    frame->ShowWindow(SW_MINIMIZE);
    pt::Pump();
    EXPECT_GT(frame->m_pNewWndTB->GetHideImCount(), hidden);
    frame->m_pDlgRecentMerch = nullptr;
    recent.DestroyWindow();
}

TEST_F(Caption, PaintSetsTheWindowRegionUnlessLayoutsAreBusy)
{
    auto regionBox = [&] {
        HRGN rgn = ::CreateRectRgn(0, 0, 0, 0);
        CRect box;
        if (::GetWindowRgn(h, rgn) != ERROR)
            ::GetRgnBox(rgn, &box);
        ::DeleteObject(rgn);
        return box;
    };
    // The border less 3 pixels is cut off all round (the skin draws the rest).
    const int cut = ::GetSystemMetrics(SM_CXFRAME) - 3;
    EXPECT_EQ(regionBox(), CRect(cut, cut, 1400 - cut, 820 - cut));
    ::SetWindowRgn(h, ::CreateRectRgn(0, 0, 10, 10), FALSE);
    frame->m_bSuppressNcPaint = true;
    ::SendMessageW(h, WM_NCPAINT, 1, 0);
    EXPECT_EQ(regionBox(), CRect(0, 0, 10, 10));
    frame->m_bSuppressNcPaint = false;
    ::SendMessageW(h, WM_NCPAINT, 1, 0);
    EXPECT_EQ(regionBox(), CRect(cut, cut, 1400 - cut, 820 - cut));
}

TEST_F(Caption, OwnTitleText)
{
    ::SetWindowTextW(h, L"行情终端");
    struct Case {
        WPARAM length;
        bool buffer;
        LRESULT result;
        const wchar_t* text;
    };
    const Case cases[] = {
        {64, true, 4, L"行情终端"},
        {5, true, 4, L"行情终端"},
        {3, true, 2, L"行情"},
        {1, true, 0, L""},
        {0, true, 0, L"unchanged"},
        {64, false, 0, nullptr},
    };
    for (const Case& c : cases) {
        wchar_t buf[64];
        std::wcscpy(buf, L"unchanged");
        const LRESULT r = ::SendMessageW(h, WM_GETTEXT, c.length, c.buffer ? LPARAM(buf) : 0);
        EXPECT_EQ(r, c.result) << c.length;
        if (c.text) {
            EXPECT_STREQ(buf, c.text) << c.length;
        }
    }
    EXPECT_EQ(::SendMessageW(h, WM_GETTEXTLENGTH, 0, 0), 4);
    EXPECT_EQ(frame->GetOwnTitle(), CString(L"行情终端"));
}

TEST_F(Caption, TooltipsOfTheDrawnWindowButtons)
{
    // Tooltips take client coordinates; the buttons live above the client area.
    struct Case {
        int id;
        INT_PTR tool;
        const wchar_t* text;
    };
    const Case cases[] = {
        {CMainFrame::kBtnMinimize, CMainFrame::kToolMinimize, L"最小化"},
        {CMainFrame::kBtnMaxRestore, CMainFrame::kToolMaximize, L"最大化"},
        {CMainFrame::kBtnClose, CMainFrame::kToolClose, L"退出程序"},
    };
    for (const Case& c : cases) {
        POINT p = Screen(WindowButtonCentre(c.id));
        ::ScreenToClient(h, &p);
        ASSERT_LT(p.y, 0);
        TOOLINFO ti{};
        EXPECT_EQ(frame->OnToolHitTest(CPoint(p), &ti), c.tool);
        ASSERT_NE(ti.lpszText, nullptr);
        EXPECT_EQ(CString(ti.lpszText), CString(c.text));
        std::free(ti.lpszText);
    }
}

TEST_F(Caption, PicturesInBothSkins)
{
    // A logged-in user with a nick name; the clock shows.
    CAbsCenterManager* center = frame->GetCenterManager();
    ASSERT_NE(center, nullptr);
    ASSERT_TRUE(center->Login(L"capuser", L""));
    ASSERT_TRUE(center->WaitWorkerIdle(INFINITE));
    center->SetLoginAccount(L"capuser", L"", L"1");
    center->BeginConnect();
    center->ConnectQuoteServers(nullptr);
    ASSERT_TRUE(center->WaitWorkerIdle(INFINITE));
    center->OnWndMsg0610(1);
    for (int i = 0; i < 50 && center->GetLoginState() != ELSLoggedIn; ++i) {
        center->WaitWorkerIdle(INFINITE);
        pt::Pump();
    }
    ASSERT_FALSE(center->IsOfflineLogin());
    CLoginUser* user = center->GetCurrentUser();
    ASSERT_NE(user, nullptr);
    user->m_StrNickName = L"行情用户小明";
    frame->SetCaptionUserName(user->m_StrNickName, L"");
    ::SetWindowTextW(h, L"AcmeQuotes");  // the configured application title
    frame->m_bShowCaptionClock = 1;
    frame->m_StrClockText = L"09:30:00";
    frame->MoveWindow(0, 0, 1500, 768);
    pt::Pump();
    COLORREF background[2] = {};
    for (int skin : {0, 1}) {
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
        frame->UpdateTitleButtonsSkin();
        ::RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
        pt::Pump();
        EXPECT_TRUE(pt::RenderToPng(h, pt::OutputPath(skin ? "caption_white.png" : "caption_black.png")));
        background[skin] = pt::RenderedPixel(h, EmptyCaptionSpot().x, 6);
        // The user-centre button is placed for the name, left of the window buttons.
        const CRect user = frame->m_mapCaptionButtons.at(CMainFrame::kBtnUserCenter).GetRect();
        EXPECT_FALSE(user.IsRectEmpty());
        EXPECT_LT(user.right, frame->m_mapWindowButtons.at(CMainFrame::kBtnMinimize).GetRect().left);
        EXPECT_EQ(frame->m_mapCaptionButtons.at(CMainFrame::kBtnUserCenter).GetCaption(), CString(L"行情用户..."));
    }
    EXPECT_NE(background[0], background[1]);
    CSkinManager::Ins()->ChangeSkinType(0, CString(), false);
    center->Logout();
}
