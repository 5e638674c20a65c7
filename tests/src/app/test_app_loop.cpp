// The application's share of the message loop: typed characters go to the keyboard spirit
// while a keyboard-spirit dialog is open, and floating windows refresh their command state
// at idle time.
#include "app/PlexarApp.h"
#include "afxcmn.h"
#include "platform_test.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records the characters handed to the main frame's keyboard routing.
class RoutingApp : public CPlexarApp {
public:
    // The target window of each routed message, in order; the test clears it before each row.
    std::vector<HWND> routed;

protected:
    // Stops at the record and does not call the base, so the result does not depend on a real main
    // frame being there.
    BOOL RouteKeyBoardToMainFrame(MSG* pMsg) override
    {
        routed.push_back(pMsg->hwnd);
        return TRUE;
    }
};

// A window of a given class that counts the command-state refreshes it is sent.
template <class Base = CWnd>
class IdleCounter : public Base {
public:
    int refreshes = 0;

protected:
    // Counts first and then lets Base handle the message, so a CFrameWnd counter still behaves as
    // a frame.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // The wParam of this message says whether commands without a handler are disabled; a
        // refresh sent with FALSE would not be counted.
        if (message == WM_IDLEUPDATECMDUI && wParam == TRUE)
            ++refreshes;
        return Base::WindowProc(message, wParam, lParam);
    }
};

// Windows made without an MFC object: their refreshes are counted by their class.
int g_rawRefreshes = 0;

LRESULT CALLBACK RawProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Counts whatever wParam is, since the test expects that no refresh at all comes here.
    if (message == WM_IDLEUPDATECMDUI)
        ++g_rawRefreshes;
    return ::DefWindowProcW(h, message, wParam, lParam);
}

HWND MakeRawPopup()
{
    // A window class name can be registered once per process, so later calls skip the registration
    // and only create another window.
    static bool registered = false;
    if (!registered) {
        WNDCLASSEXW wc = {};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = RawProc;
        wc.lpszClassName = L"IdleRawPopup";
        ::RegisterClassExW(&wc);
        registered = true;
    }
    // Created through the plain Windows call, so no CWnd is attached and MFC's permanent handle
    // map has no entry for it. The caller destroys it.
    return ::CreateWindowExW(0, L"IdleRawPopup", L"", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr, nullptr,
                             nullptr);
}

// With WS_CHILD, pParent is the parent; with WS_POPUP it becomes the owner. Returns null on
// failure, which the callers' ASSERT_TRUE turns into a stop.
HWND MakeWindow(CWnd& wnd, const wchar_t* cls, DWORD style, CWnd* pParent = nullptr)
{
    const CString StrClass = cls ? CString(cls) : CString(AfxRegisterWndClass(0));
    if (!wnd.CreateEx(0, StrClass, L"", style, CRect(10, 10, 200, 100), pParent, 0))
        return nullptr;
    return wnd.GetSafeHwnd();
}

} // namespace

// Each later row of the table changes one condition of the first row, so the text of a failing row
// names the condition that broke.
TEST(PlexarAppLoop, CharactersGoToTheKeyboardSpiritOnlyWhileASpiritDialogIsCountedAndSwitchedOn)
{
    // Registers the RichEdit20W class; without it the rich window below could not be created.
    AfxInitRichEdit2();
    RoutingApp app;
    CWnd main, host, plain, edit, rich;
    ASSERT_TRUE(MakeWindow(main, nullptr, WS_POPUP | WS_VISIBLE));
    ASSERT_TRUE(MakeWindow(host, nullptr, WS_POPUP | WS_VISIBLE));
    ASSERT_TRUE(MakeWindow(plain, nullptr, WS_CHILD | WS_VISIBLE, &host));
    ASSERT_TRUE(MakeWindow(edit, L"Edit", WS_CHILD | WS_VISIBLE, &host));
    ASSERT_TRUE(MakeWindow(rich, L"RichEdit20W", WS_CHILD | WS_VISIBLE, &host));
    struct Case {
        const char* what;
        HWND hwnd;
        UINT message;
        // The dialogs are a count and not a flag: the row with 2 shows that more than one open
        // dialog still routes.
        int switchOn, dialogs;
        bool withMain;
        bool routed;
    };
    const Case cases[] = {
        {"a character for a plain window", plain.GetSafeHwnd(), WM_CHAR, 1, 1, true, true},
        {"two dialogs open", plain.GetSafeHwnd(), WM_CHAR, 1, 2, true, true},
        {"an edit control keeps its typing", edit.GetSafeHwnd(), WM_CHAR, 1, 1, true, false},
        {"a rich edit keeps its typing", rich.GetSafeHwnd(), WM_CHAR, 1, 1, true, false},
        {"no spirit dialog", plain.GetSafeHwnd(), WM_CHAR, 1, 0, true, false},
        {"the switch off", plain.GetSafeHwnd(), WM_CHAR, 0, 1, true, false},
        {"a key, not a character", plain.GetSafeHwnd(), WM_KEYDOWN, 1, 1, true, false},
        {"no main window", plain.GetSafeHwnd(), WM_CHAR, 1, 1, false, false},
    };
    for (const Case& c : cases) {
        app.m_bKbSpiritOn = c.switchOn;
        app.m_iKbSpiritDlgCount = c.dialogs;
        app.m_pMainWnd = c.withMain ? &main : nullptr;
        app.routed.clear();
        MSG msg{};
        msg.hwnd = c.hwnd;
        msg.message = c.message;
        // The same value serves the WM_KEYDOWN row, where it is the virtual key code of the digit
        // 6.
        msg.wParam = L'6';
        // A routed character is taken (not dispatched); the others go on.
        EXPECT_EQ(app.PreTranslateMessage(&msg), c.routed ? TRUE : FALSE) << c.what;
        // Comparing whole vectors checks the number of calls as well as the window, so a character
        // routed twice fails.
        EXPECT_EQ(app.routed, c.routed ? std::vector<HWND>{c.hwnd} : std::vector<HWND>{}) << c.what;
    }
    // Cleared first, since MFC posts WM_QUIT when the thread's main window is destroyed.
    app.m_pMainWnd = nullptr;
    // Takes its children plain, edit and rich with it.
    host.DestroyWindow();
    main.DestroyWindow();
}

TEST(PlexarAppLoop, IdleTimeRefreshesVisiblePermanentPopupsAboveTheMainWindowOnly)
{
    CPlexarApp app;
    IdleCounter<> main, below, popup, hidden, overlapped, owned;
    // Made before main, and later pushed to the bottom of the window order, so it differs from
    // popup only in lying below main.
    ASSERT_TRUE(MakeWindow(below, nullptr, WS_POPUP | WS_VISIBLE));
    ASSERT_TRUE(MakeWindow(main, nullptr, WS_POPUP | WS_VISIBLE));
    ASSERT_TRUE(MakeWindow(popup, nullptr, WS_POPUP | WS_VISIBLE));
    ASSERT_TRUE(MakeWindow(hidden, nullptr, WS_POPUP));
    ASSERT_TRUE(MakeWindow(overlapped, nullptr, WS_OVERLAPPED | WS_VISIBLE));
    // Windows keeps an owned window above its owner, so this one lies above main without being
    // placed there.
    ASSERT_TRUE(MakeWindow(owned, nullptr, WS_POPUP | WS_VISIBLE, &main));
    // A frame deletes itself when its window goes.
    auto* frame = new IdleCounter<CFrameWnd>;
    // Visible and a popup like the window counted once below; being a frame is what sets it apart.
    ASSERT_TRUE(frame->Create(nullptr, L"frame", WS_POPUP | WS_VISIBLE, CRect(0, 0, 100, 100)));
    const HWND raw = MakeRawPopup();
    ASSERT_TRUE(raw);
    // A precondition of the raw case: with a permanent CWnd the window would no longer stand for
    // one without an MFC object.
    ASSERT_EQ(CWnd::FromHandlePermanent(raw), nullptr);
    ::SetWindowPos(below.GetSafeHwnd(), HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    app.m_pMainWnd = &main;
    g_rawRefreshes = 0;

    struct Row {
        const char* what;
        IdleCounter<>* wnd;
        int refreshes;  // after OnIdle(0)
    };
    // The frame and the raw window are checked apart, because neither is an IdleCounter of plain
    // CWnd that a row could point to.
    const Row rows[] = {
        {"a visible popup", &popup, 1},
        {"a popup owned by the main window", &owned, 1},
        {"a hidden popup", &hidden, 0},
        {"an overlapped window", &overlapped, 0},
        {"a window below the main window", &below, 0},
    };
    // TRUE asks the message loop for another idle round.
    EXPECT_TRUE(app.OnIdle(0));
    for (const Row& r : rows)
        EXPECT_EQ(r.wnd->refreshes, r.refreshes) << r.what;
    EXPECT_EQ(frame->refreshes, 0) << "a frame window";
    EXPECT_EQ(g_rawRefreshes, 0) << "a window without an MFC object";
    // Only the first idle round refreshes.
    for (const Row& r : rows)
        r.wnd->refreshes = 0;
    app.OnIdle(1);
    app.OnIdle(2);
    for (const Row& r : rows)
        EXPECT_EQ(r.wnd->refreshes, 0) << r.what;

    app.m_pMainWnd = nullptr;
    ::DestroyWindow(raw);
    frame->DestroyWindow();
    // The owned window goes before main, because Windows destroys owned windows together with
    // their owner.
    for (CWnd* w : {static_cast<CWnd*>(&owned), static_cast<CWnd*>(&overlapped), static_cast<CWnd*>(&hidden),
                    static_cast<CWnd*>(&popup), static_cast<CWnd*>(&main), static_cast<CWnd*>(&below)})
        w->DestroyWindow();
}
