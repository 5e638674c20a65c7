// A Qt widget as a window's client area: its input passes through the window's
// messages first, so a window procedure can filter keys as Windows programs do.
#include "afx.h"
#include "core/core_internal.h"
#include "platform_test.h"

#include <QLineEdit>

#include <gtest/gtest.h>

namespace pt = platform::test;

namespace {

bool g_dropDigits = false;
int g_keyDowns = 0;

LRESULT CALLBACK HostedEditProc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    switch (m) {
    case WM_CREATE:
        platform::core::SetHostedWidget(h, new QLineEdit);
        return 0;
    case WM_KEYDOWN:
        ++g_keyDowns;
        platform::core::ForwardInputToHosted(h, m, w, l);
        return 0;
    case WM_CHAR:
        if (g_dropDigits && w >= '0' && w <= '9')
            return 0;  // what a subclassed number filter does
        platform::core::ForwardInputToHosted(h, m, w, l);
        return 0;
    case WM_KEYUP:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_MOUSEMOVE:
        platform::core::ForwardInputToHosted(h, m, w, l);
        return 0;
    }
    return DefWindowProcW(h, m, w, l);
}

QString TextOf(HWND h)
{
    auto* e = qobject_cast<QLineEdit*>(platform::core::HostedWidget(h));
    return e ? e->text() : QString("<none>");
}

} // namespace

TEST(Hosted, KeysReachTheWidgetThroughTheWindowProcedure)
{
    WNDCLASSW wc{};
    wc.lpfnWndProc = HostedEditProc;
    wc.lpszClassName = L"HostedEditTest";
    RegisterClassW(&wc);
    HWND top = CreateWindowExW(0, L"HostedEditTest", L"", WS_POPUP | WS_VISIBLE, 10, 10, 200, 30, nullptr, nullptr,
                               nullptr, nullptr);
    ASSERT_TRUE(top);
    SetFocus(top);
    EXPECT_EQ(GetFocus(), top);
    g_keyDowns = 0;
    pt::KeyPress('A');
    pt::KeyPress('1');
    pt::TypeText(L"中文");
    pt::Pump();
    EXPECT_EQ(TextOf(top), QString::fromUtf8("a1中文"));
    EXPECT_EQ(g_keyDowns, 2);

    g_dropDigits = true;
    pt::KeyPress('2');
    pt::KeyPress('B', MK_SHIFT);
    pt::KeyPress(VK_LEFT);
    pt::KeyPress(VK_BACK);
    pt::Pump();
    g_dropDigits = false;
    // '2' was filtered; 'B' typed; Left then Backspace removed the character before 'B'.
    EXPECT_EQ(TextOf(top), QString::fromUtf8("a1中B"));
    DestroyWindow(top);
    pt::Pump();
}
