// Activation on a real X display, where the window system answers an activation the program
// asked for only later: by then the program may have activated another window.
#include "afx.h"
#include "platform_test.h"

#include <gtest/gtest.h>

#include <QGuiApplication>

#include <chrono>
#include <thread>

namespace pt = platform::test;

namespace {

int g_popupDeactivations = 0;

LRESULT CALLBACK PopupProc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    if (m == WM_ACTIVATE && LOWORD(w) == WA_INACTIVE)
        ++g_popupDeactivations;
    return DefWindowProcW(h, m, w, l);
}

const wchar_t* Class(const wchar_t* name, WNDPROC proc)
{
    WNDCLASSW wc{};
    if (!GetClassInfoW(nullptr, name, &wc)) {
        wc.lpfnWndProc = proc;
        wc.hbrBackground = CreateSolidBrush(RGB(90, 90, 90));
        wc.lpszClassName = name;
        EXPECT_NE(RegisterClassW(&wc), 0);
    }
    return name;
}

void PumpFor(std::chrono::milliseconds d)
{
    const auto end = std::chrono::steady_clock::now() + d;
    while (std::chrono::steady_clock::now() < end) {
        pt::Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

} // namespace

// A click on a frame while another window is active activates the frame and, before the X
// server has answered, opens a drop-down that takes the activation: the late answer for the
// frame must not take it back (the drop-down closes on losing it).
TEST(Activation, TheWindowSystemsLateAnswerKeepsTheLaterActivation)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X display";
    HWND other = CreateWindowExW(0, Class(L"ActOther", DefWindowProcW), L"other", WS_POPUP | WS_VISIBLE, 600, 100,
                                 200, 150, nullptr, nullptr, nullptr, nullptr);
    HWND frame = CreateWindowExW(0, Class(L"ActFrame", DefWindowProcW), L"frame", WS_POPUP | WS_VISIBLE, 50, 50, 500,
                                 400, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(other && frame);
    SetActiveWindow(other);
    PumpFor(std::chrono::milliseconds(300));
    ASSERT_EQ(GetActiveWindow(), other);

    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        SetActiveWindow(frame);
        HWND popup = CreateWindowExW(0, Class(L"ActPopup", PopupProc), L"", WS_POPUP, 80, 80, 120, 200, frame,
                                     nullptr, nullptr, nullptr);
        ShowWindow(popup, SW_SHOW);
        SetActiveWindow(popup);
        g_popupDeactivations = 0;
        PumpFor(std::chrono::milliseconds(300));
        EXPECT_EQ(GetActiveWindow(), popup);
        EXPECT_EQ(g_popupDeactivations, 0);
        DestroyWindow(popup);
        SetActiveWindow(other);
        PumpFor(std::chrono::milliseconds(200));
    }
    DestroyWindow(frame);
    DestroyWindow(other);
}
