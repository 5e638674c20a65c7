// The switch window: its class registered once, its value from creation on.
#include "common/SwitchEx.h"

#include "afx.h"

#include <gtest/gtest.h>

TEST(SwitchEx, RegistersItsClassOnceAndKeepsItsValue)
{
    CSwitchEx first;
    CSwitchEx second;
    EXPECT_FALSE(second.RegisteredClass());   // the first (or an earlier object) registered it
    WNDCLASSW wc{};
    ASSERT_TRUE(::GetClassInfoW(AfxGetInstanceHandle(), L"SwitchEx", &wc));
    EXPECT_EQ(wc.style, UINT(CS_HREDRAW | CS_VREDRAW));
    EXPECT_EQ(wc.hbrBackground, reinterpret_cast<HBRUSH>(5));
    EXPECT_EQ(wc.hCursor, nullptr);

    EXPECT_EQ(first.GetValue(), 1349);
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr));
    ASSERT_TRUE(first.CreateSwitch(L"开关", WS_CHILD | WS_VISIBLE, CRect(5, 5, 55, 25), &parent, 321, 7));
    EXPECT_EQ(first.GetValue(), 7);
    EXPECT_EQ(first.GetDlgCtrlID(), 321);
    wchar_t cls[32] = {};
    ::GetClassNameW(first.GetSafeHwnd(), cls, 32);
    EXPECT_STREQ(cls, L"SwitchEx");
    CString title;
    first.GetWindowText(title);
    EXPECT_EQ(title, CString(L"开关"));
    first.SetValue(0);
    EXPECT_EQ(first.GetValue(), 0);
    EXPECT_TRUE(first.IsKindOf(RUNTIME_CLASS(CWnd)));
    CObject* made = RUNTIME_CLASS(CSwitchEx)->CreateObject();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(static_cast<CSwitchEx*>(made)->GetValue(), 1349);
    delete made;
    parent.DestroyWindow();
}
