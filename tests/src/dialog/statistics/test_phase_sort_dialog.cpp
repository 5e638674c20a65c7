// The phase ranking's parameter dialog: a range that ends before it starts is refused with a
// toast and the dialog stays open; a valid one is taken with the figure and rights flag chosen.
#include "dialog/statistics/DlgPhaseSort.h"

#include "app/AppServices.h"
#include "platform_test.h"

#include "afxdialog.h"
#include "commctrl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

SYSTEMTIME PhaseDialogDay(int y, int m, int d)
{
    SYSTEMTIME st{};
    st.wYear = WORD(y);
    st.wMonth = WORD(m);
    st.wDay = WORD(d);
    st.wHour = 12;
    return st;
}

}  // namespace

TEST(PhaseSortDialog, ARangeEndingBeforeItsStartIsRefused)
{
    std::vector<std::wstring> toasts;
    auto oldSink = app_services::SetToastSink([&](HWND, HWND, std::vector<std::wstring> texts, int, bool, int, bool) {
        toasts.insert(toasts.end(), texts.begin(), texts.end());
    });
    struct Case {
        SYSTEMTIME start, end;
        bool accepted;
    } cases[] = {
        {PhaseDialogDay(2026, 12, 10), PhaseDialogDay(2026, 12, 1), false},
        {PhaseDialogDay(2026, 11, 17), PhaseDialogDay(2026, 12, 17), true},
        {PhaseDialogDay(2041, 3, 1), PhaseDialogDay(2041, 3, 15), true},  // after 2038
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start.wYear * 10000 + c.start.wMonth * 100 + c.start.wDay);
        toasts.clear();
        bool stillOpen = false;
        auto old = platform::ui::SetModalHook([&](HWND h) {
            if (!dynamic_cast<CDlgPhaseSort*>(CWnd::FromHandlePermanent(h)))
                return false;
            SYSTEMTIME s = c.start, e = c.end;
            (void)DateTime_SetSystemtime(::GetDlgItem(h, CDlgPhaseSort::IDC_DATE_START), GDT_VALID, &s);
            (void)DateTime_SetSystemtime(::GetDlgItem(h, CDlgPhaseSort::IDC_DATE_END), GDT_VALID, &e);
            ::CheckDlgButton(h, CDlgPhaseSort::IDC_TYPE_RISE, BST_UNCHECKED);
            ::CheckDlgButton(h, CDlgPhaseSort::IDC_TYPE_AMPLITUDE, BST_CHECKED);
            ::SendMessageW(h, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            stillOpen = ::IsWindow(h) && ::IsWindowVisible(h);
            if (stillOpen)
                ::SendMessageW(h, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
            return false;
        });
        T_PhaseSortParam out;
        out.m_iSortType = 1;
        const bool ok = CDlgPhaseSort::EditParam(out, nullptr);
        platform::ui::SetModalHook(old);
        EXPECT_EQ(ok, c.accepted);
        EXPECT_EQ(stillOpen, !c.accepted);
        if (c.accepted) {
            EXPECT_EQ(out.m_iSortType, 3);
            EXPECT_LE(out.m_TimeStart, out.m_TimeEnd);
            EXPECT_EQ(out.m_TimeStart.GetYear(), int(c.start.wYear));
            EXPECT_TRUE(toasts.empty());
        } else {
            EXPECT_EQ(out.m_iSortType, 1);  // untouched
            ASSERT_EQ(toasts.size(), 1u);
            EXPECT_EQ(toasts[0], L"开始时间必须小于等于结束时间！！");
        }
    }
    app_services::SetToastSink(oldSink);
}
