// The queue under load, in Windows' order: keys typed ahead of the window that
// takes them, and windows that stay invalid while input and timers go on.
#include "afx.h"
#include "core/core_internal.h"
#include "platform_test.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pt = platform::test;
namespace core = platform::core;

namespace {

// ---- a search box that opens on the first key, as a program's keyboard spirit does ----------
HWND g_frame = nullptr;
HWND g_box = nullptr;             // the pop-up, owned by the frame
HWND g_boxEdit = nullptr;         // its edit (a hosted line edit)
std::vector<std::wstring> g_entered;  // what the box held at each Enter
std::wstring g_frameChars;            // characters that reached the frame
HWND g_tabTo = nullptr;               // where Tab in an edit moves the focus

QLineEdit* LineEditOf(HWND h)
{
    return qobject_cast<QLineEdit*>(core::HostedWidget(h));
}

LRESULT CALLBACK FrameProc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    if (m == WM_CHAR)
        g_frameChars.push_back(wchar_t(w));
    return DefWindowProcW(h, m, w, l);
}

LRESULT CALLBACK EditProc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    switch (m) {
    case WM_CREATE:
        core::SetHostedWidget(h, new QLineEdit);
        return 0;
    case WM_KEYDOWN:
        if (w == VK_RETURN && h == g_boxEdit) {
            g_entered.push_back(LineEditOf(h)->text().toStdWString());
            DestroyWindow(g_box);
            SetFocus(g_frame);
            return 0;
        }
        if (w == VK_ESCAPE && h == g_boxEdit) {
            DestroyWindow(g_box);  // the focus is nowhere now; the frame is active again
            return 0;
        }
        if (w == VK_TAB && g_tabTo) {
            SetFocus(g_tabTo);
            return 0;
        }
        core::ForwardInputToHosted(h, m, w, l);
        return 0;
    case WM_KEYUP:
    case WM_CHAR:
        core::ForwardInputToHosted(h, m, w, l);
        return 0;
    default:
        return DefWindowProcW(h, m, w, l);
    }
}

void RegisterClasses()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    WNDCLASSW wc{};
    wc.lpfnWndProc = FrameProc;
    wc.lpszClassName = L"QueueTestFrame";
    RegisterClassW(&wc);
    wc.lpfnWndProc = EditProc;
    wc.lpszClassName = L"QueueTestEdit";
    RegisterClassW(&wc);
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = L"QueueTestBox";
    RegisterClassW(&wc);
}

// The program's loop: a digit pressed in the frame opens the box, which takes the focus and
// gets the digit as its first character; the key itself goes no further.
bool PreTranslate(const MSG& m)
{
    if (m.message != WM_KEYDOWN || m.hwnd != g_frame || IsWindow(g_box) || m.wParam < '0' || m.wParam > '9')
        return false;
    g_box = CreateWindowExW(0, L"QueueTestBox", L"", WS_POPUP | WS_VISIBLE, 300, 300, 200, 60, g_frame, nullptr,
                            nullptr, nullptr);
    g_boxEdit = CreateWindowExW(0, L"QueueTestEdit", L"", WS_CHILD | WS_VISIBLE, 5, 5, 190, 24, g_box, nullptr,
                                nullptr, nullptr);
    SetFocus(g_boxEdit);
    PostMessageW(g_boxEdit, WM_CHAR, m.wParam, m.lParam);
    return true;
}

void RunLoop()
{
    MSG m;
    for (int i = 0; i < 2000 && PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE); ++i) {
        if (PreTranslate(m))
            continue;
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
}

int VkOf(char c)
{
    if (c == '\r')
        return VK_RETURN;
    if (c == '\x1b')
        return VK_ESCAPE;
    if (c == '\t')
        return VK_TAB;
    if (c == '\b')
        return VK_BACK;
    return (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c;
}

class TypeAhead : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterClasses();
        g_entered.clear();
        g_frameChars.clear();
        g_tabTo = nullptr;
        g_frame = CreateWindowExW(0, L"QueueTestFrame", L"", WS_POPUP | WS_VISIBLE, 100, 100, 500, 400, nullptr,
                                  nullptr, nullptr, nullptr);
        SetFocus(g_frame);
        pt::Pump();
    }
    void TearDown() override
    {
        if (IsWindow(g_box))
            DestroyWindow(g_box);
        DestroyWindow(g_frame);
        pt::Pump();
        g_box = g_boxEdit = g_frame = nullptr;
    }
};

} // namespace

TEST_F(TypeAhead, KeysTypedBeforeTheBoxOpensReachItsEditInOrder)
{
    struct Case {
        const char* typed;  // every key pressed before the loop takes the first
        std::vector<std::wstring> entered;
        std::wstring frameChars;
    } cases[] = {
        {"60\r", {L"60"}, L""},
        {"600010\r", {L"600010"}, L""},
        // Past a box that closed: the next digit opens a new one.
        {"6\r9\r", {L"6", L"9"}, L""},
        // With the focus nowhere, keys go to the active window.
        {"6\x1b" "ab", {}, L"ab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        g_entered.clear();
        g_frameChars.clear();
        SetFocus(g_frame);
        for (const char* p = c.typed; *p; ++p)
            pt::KeyPress(VkOf(*p));
        RunLoop();
        EXPECT_EQ(g_entered, c.entered);
        EXPECT_EQ(g_frameChars, c.frameChars);
        if (IsWindow(g_box))
            DestroyWindow(g_box);
        pt::Pump();
    }
}

TEST_F(TypeAhead, KeysQtGaveAnEditGoToTheEditThatHasTheFocusWhenTaken)
{
    // Qt hands keys to the line edit it last focused; the window procedure moves the focus on
    // Tab, and the keys after it belong to the next edit, even those that edit's key handler
    // acts on itself (Backspace).
    HWND first = CreateWindowExW(0, L"QueueTestEdit", L"", WS_CHILD | WS_VISIBLE, 5, 5, 200, 24, g_frame, nullptr,
                                 nullptr, nullptr);
    HWND second = CreateWindowExW(0, L"QueueTestEdit", L"", WS_CHILD | WS_VISIBLE, 5, 40, 200, 24, g_frame, nullptr,
                                  nullptr, nullptr);
    LineEditOf(second)->setText("xy");
    SetFocus(first);
    g_tabTo = second;
    pt::Pump();
    QLineEdit* qtFocus = LineEditOf(first);
    struct Key {
        int qtKey;
        const char* text;
    } keys[] = {{Qt::Key_1, "1"}, {Qt::Key_2, "2"}, {Qt::Key_Tab, "\t"}, {Qt::Key_Backspace, "\b"}, {Qt::Key_3, "3"}};
    for (const Key& k : keys) {
        QKeyEvent press(QEvent::KeyPress, k.qtKey, Qt::NoModifier, QString::fromLatin1(k.text));
        QCoreApplication::sendEvent(qtFocus, &press);
        QKeyEvent release(QEvent::KeyRelease, k.qtKey, Qt::NoModifier, QString());
        QCoreApplication::sendEvent(qtFocus, &release);
    }
    RunLoop();
    EXPECT_EQ(LineEditOf(first)->text(), QString("12"));
    EXPECT_EQ(LineEditOf(second)->text(), QString("x3"));
    EXPECT_EQ(GetFocus(), second);
}

// ---- a window that invalidates itself in every WM_PAINT ------------------------------------------
namespace {

std::vector<UINT> g_seen;
bool g_invalidateInPaint = true;

LRESULT CALLBACK RestlessProc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    g_seen.push_back(m);
    if (m == WM_PAINT) {
        PAINTSTRUCT ps;
        BeginPaint(h, &ps);
        EndPaint(h, &ps);
        if (g_invalidateInPaint) {
            RECT part{0, 0, 10, 10};
            InvalidateRect(h, &part, FALSE);
        }
        return 0;
    }
    return DefWindowProcW(h, m, w, l);
}

HWND MakeRestless()
{
    static bool registered = false;
    if (!registered) {
        WNDCLASSW wc{};
        wc.lpfnWndProc = RestlessProc;
        wc.lpszClassName = L"QueueTestRestless";
        RegisterClassW(&wc);
        registered = true;
    }
    return CreateWindowExW(0, L"QueueTestRestless", L"", WS_POPUP | WS_VISIBLE, 50, 50, 200, 100, nullptr, nullptr,
                           nullptr, nullptr);
}

int CountSeen(UINT msg)
{
    int n = 0;
    for (UINT m : g_seen)
        n += m == msg;
    return n;
}

} // namespace

TEST(EndlessPaint, InputAndTimersStillArriveThroughTheLoop)
{
    struct Case {
        const char* name;
        void (*cause)(HWND);  // what arrives: queued by Qt (not yet seen by our loop) or a due timer
        UINT expected;
    } cases[] = {
        {"a key",
         [](HWND h) {
             SetFocus(h);
             QWidget* w = core::WindowWidget(h);
             QCoreApplication::postEvent(w, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a"));
             QCoreApplication::postEvent(w, new QKeyEvent(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, ""));
         },
         WM_KEYDOWN},
        {"a click",
         [](HWND h) {
             QWidget* w = core::WindowWidget(h);
             QPointF local(20, 20);
             QCoreApplication::postEvent(w, new QMouseEvent(QEvent::MouseButtonPress, local, w->mapToGlobal(local),
                                                            Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
             QCoreApplication::postEvent(w, new QMouseEvent(QEvent::MouseButtonRelease, local, w->mapToGlobal(local),
                                                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
         },
         WM_LBUTTONDOWN},
        {"a timer",
         [](HWND h) {
             SetTimer(h, 5, 1000, nullptr);
             pt::MakeTimersDue(h);
         },
         WM_TIMER},
    };
    for (bool useGet : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (useGet ? " / GetMessage" : " / PeekMessage"));
            g_invalidateInPaint = true;
            HWND h = MakeRestless();
            c.cause(h);
            g_seen.clear();
            MSG m;
            for (int i = 0; i < 40 && CountSeen(c.expected) == 0; ++i) {
                if (useGet)
                    ASSERT_TRUE(GetMessageW(&m, nullptr, 0, 0));
                else if (!PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE))
                    continue;
                TranslateMessage(&m);
                DispatchMessageW(&m);
            }
            EXPECT_EQ(CountSeen(c.expected), 1);
            EXPECT_GT(CountSeen(WM_PAINT), 0);  // and the window goes on repainting, as on Windows
            g_invalidateInPaint = false;
            DestroyWindow(h);
            pt::Pump();
        }
    }
}

TEST(EndlessPaint, InvalidatedDuringAnUpdateNowPaintStaysInvalid)
{
    struct Case {
        const char* name;
        bool invalidates;
        void (*update)(HWND);
    } cases[] = {
        {"UpdateWindow", true, [](HWND h) { UpdateWindow(h); }},
        {"RedrawWindow", true, [](HWND h) { RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW); }},
        {"UpdateWindow, a window that validates", false, [](HWND h) { UpdateWindow(h); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_invalidateInPaint = false;
        HWND h = MakeRestless();
        pt::Pump();
        InvalidateRect(h, nullptr, FALSE);
        g_invalidateInPaint = c.invalidates;
        g_seen.clear();
        c.update(h);
        g_invalidateInPaint = false;
        EXPECT_EQ(CountSeen(WM_PAINT), 1);
        EXPECT_EQ(GetUpdateRect(h, nullptr, FALSE) != FALSE, c.invalidates);
        // What is still invalid comes back through the loop.
        g_seen.clear();
        pt::Pump();
        EXPECT_EQ(CountSeen(WM_PAINT), c.invalidates ? 1 : 0);
        DestroyWindow(h);
        pt::Pump();
    }
}
