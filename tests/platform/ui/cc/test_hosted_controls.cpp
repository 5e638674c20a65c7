// The hosted date-time picker, month calendar and IP address control.
#include "cc_test_support.h"
#include "atltime.h"

using namespace cctest;

namespace {

constexpr UINT IDC_DATE = 5100, IDC_CAL = 5200, IDC_IP = 5300;

// Supplies a new parent for each test, whose records the tests read and whose answer they set to
// act on notifications.
class HostedTest : public ::testing::Test {
protected:
    CParentWnd parent;
    void SetUp() override { ASSERT_TRUE(parent.CreateTop()); }
    void TearDown() override
    {
        parent.DestroyWindow();
        pt::Pump();
    }
};

// Leaves wDayOfWeek and the milliseconds at 0. A test that expects a weekday therefore gets it
// from the control and not from here.
SYSTEMTIME Make(int y, int m, int d, int hh = 0, int mm = 0, int ss = 0)
{
    SYSTEMTIME st{};
    st.wYear = WORD(y);
    st.wMonth = WORD(m);
    st.wDay = WORD(d);
    st.wHour = WORD(hh);
    st.wMinute = WORD(mm);
    st.wSecond = WORD(ss);
    return st;
}

// Goes through a CString, so the length of the text is not limited by a fixed buffer.
std::wstring TextOf(CWnd& w)
{
    CString s;
    w.GetWindowText(s);
    return std::wstring(s.GetString());
}

} // namespace

TEST_F(HostedTest, DateTimePickerKeepsTheTimeAndReportsUserChanges)
{
    CDateTimeCtrl date;
    ASSERT_TRUE(date.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | DTS_SHORTDATEFORMAT, CRect(10, 10, 200, 34), &parent,
                            IDC_DATE));
    SYSTEMTIME st = Make(2024, 8, 19, 14, 30, 5);
    ASSERT_TRUE(date.SetTime(&st));
    SYSTEMTIME got{};
    EXPECT_EQ(date.GetTime(&got), DWORD(GDT_VALID));
    EXPECT_EQ(got.wYear, 2024);
    EXPECT_EQ(got.wMonth, 8);
    EXPECT_EQ(got.wDay, 19);
    EXPECT_EQ(got.wHour, 14);  // kept though the format shows only the date
    // 19 August 2024 is a Monday. The value passed in had 0 here, so the picker worked the weekday
    // out itself.
    EXPECT_EQ(got.wDayOfWeek, 1);
    EXPECT_EQ(TextOf(date), L"2024/8/19");
    EXPECT_EQ(parent.Count(DTN_DATETIMECHANGE), 0);  // setting by message is quiet

    // CTime and COleDateTime forms.
    CTime t(2023, 1, 2, 3, 4, 5);
    ASSERT_TRUE(date.SetTime(&t));
    CTime back;
    EXPECT_EQ(date.GetTime(back), DWORD(GDT_VALID));
    EXPECT_EQ(back, t);

    // The user steps the day (the cursor sits in the last section): DTN_DATETIMECHANGE.
    date.SetFocus();
    // End moves to the last section, which is the day in this format, and Up then turns the 2nd
    // into the 3rd.
    pt::KeyPress(VK_END);
    pt::KeyPress(VK_UP);
    pt::Pump();
    ASSERT_GE(parent.Count(DTN_DATETIMECHANGE), 1);
    EXPECT_EQ(parent.Last(DTN_DATETIMECHANGE)->id, IDC_DATE);
    date.GetTime(&got);
    EXPECT_EQ(got.wDay, 3);
    // The hour still comes from the CTime set above, so stepping the day leaves the time alone.
    EXPECT_EQ(got.wHour, 3);

    // The quoted dashes are literal text. The result shows the stepped day and the kept time, with
    // the seconds left out by the format.
    ASSERT_TRUE(date.SetFormat(L"yyyy'-'MM'-'dd HH:mm"));
    EXPECT_EQ(TextOf(date), L"2023-01-03 03:04");
}

TEST_F(HostedTest, DateTimePickerShowNone)
{
    CDateTimeCtrl date;
    ASSERT_TRUE(date.Create(WS_CHILD | WS_VISIBLE | DTS_SHOWNONE | DTS_LONGDATEFORMAT, CRect(10, 10, 220, 34), &parent,
                            IDC_DATE));
    SYSTEMTIME st{};
    // With DTS_SHOWNONE a new picker still starts with a valid date; none has to be set.
    EXPECT_EQ(date.GetTime(&st), DWORD(GDT_VALID));
    // The cast chooses the SYSTEMTIME overload, since a bare nullptr would fit the other pointer
    // forms too. Null means no date.
    ASSERT_TRUE(date.SetTime(static_cast<LPSYSTEMTIME>(nullptr)));
    EXPECT_EQ(date.GetTime(&st), DWORD(GDT_NONE));
    COleDateTime ole;
    // The call succeeds even without a date, so a caller has to look at the status to tell the two
    // cases apart.
    EXPECT_TRUE(date.GetTime(ole));
    EXPECT_EQ(ole.GetStatus(), COleDateTime::null);
    st = Make(2024, 2, 29);
    date.SetTime(&st);
    EXPECT_EQ(date.GetTime(&st), DWORD(GDT_VALID));
    EXPECT_EQ(TextOf(date), L"2024年2月29日");
}

TEST_F(HostedTest, MonthCalendarSelection)
{
    CMonthCalCtrl cal;
    // Only a point is passed, so the control chooses its own size, which the width check below
    // looks at.
    ASSERT_TRUE(cal.Create(WS_CHILD | WS_VISIBLE, CPoint(10, 10), &parent, IDC_CAL));
    CRect rc;
    cal.GetWindowRect(&rc);
    EXPECT_GT(rc.Width(), 100);
    SYSTEMTIME st = Make(2024, 3, 15);
    ASSERT_TRUE(cal.SetCurSel(&st));
    SYSTEMTIME got{};
    ASSERT_TRUE(cal.GetCurSel(&got));
    EXPECT_EQ(got.wDay, 15);
    EXPECT_EQ(parent.Count(MCN_SELCHANGE), 0);
    SYSTEMTIME range[2] = {Make(2024, 3, 1), Make(2024, 3, 31)};
    ASSERT_TRUE(cal.SetRange(&range[0], &range[1]));
    SYSTEMTIME outside = Make(2024, 4, 2);
    // 2 April is past the end of the range, so it is refused and the 15th stays selected. The
    // Right key below then leads to the 16th.
    EXPECT_FALSE(cal.SetCurSel(&outside));

    cal.SetFocus();
    pt::Pump();  // the window takes Qt's focus
    pt::KeyPress(VK_RIGHT);
    pt::Pump();
    cal.GetCurSel(&got);
    EXPECT_EQ(got.wDay, 16);
    ASSERT_GE(parent.Count(MCN_SELCHANGE), 1);
}

TEST_F(HostedTest, IpAddressFieldsAndTyping)
{
    CIPAddressCtrl ip;
    ASSERT_TRUE(ip.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 10, 170, 32), &parent, IDC_IP));
    EXPECT_TRUE(ip.IsBlank());
    ip.SetAddress(10, 0, 12, 254);
    DWORD a = 0;
    // The return value is the number of fields filled in, not a success flag.
    EXPECT_EQ(ip.GetAddress(a), 4);
    EXPECT_EQ(a, DWORD(MAKEIPADDRESS(10, 0, 12, 254)));
    EXPECT_EQ(TextOf(ip), L"10.0.12.254");
    ip.ClearAddress();
    EXPECT_TRUE(ip.IsBlank());

    ip.SetFocus();
    pt::Pump();
    // A typed dot moves on to the next field, so the three dots here leave the focus in the
    // fourth.
    pt::TypeText(L"192.168.1.");
    pt::TypeText(L"x20");  // a letter does not go in
    pt::Pump();
    BYTE f0, f1, f2, f3;
    EXPECT_EQ(ip.GetAddress(f0, f1, f2, f3), 4);
    EXPECT_EQ(f0, 192);
    EXPECT_EQ(f1, 168);
    EXPECT_EQ(f2, 1);
    EXPECT_EQ(f3, 20);
    // Three fields were left through their dots, so at least three notifications must have come.
    EXPECT_GE(parent.Count(IPN_FIELDCHANGED), 3);
    bool change = false;
    // EN_CHANGE arrives as a command and not as a notification, so it is looked for among the
    // pairs of id and code.
    for (auto& c : parent.commands)
        change = change || (c.first == IDC_IP && c.second == EN_CHANGE);
    EXPECT_TRUE(change);

    // The parent may change a field's value as it is left.
    parent.answer = [](NMHDR* h) -> LRESULT {
        if (h->code == IPN_FIELDCHANGED) {
            auto* nm = reinterpret_cast<NMIPADDRESS*>(h);
            // Writing to iValue changes what the control stores. The other fields are left as
            // typed.
            if (nm->iField == 0)
                nm->iValue = 127;
        }
        return 0;
    };
    ip.SetFieldFocus(0);
    pt::TypeText(L"300.");
    pt::Pump();
    ip.GetAddress(f0, f1, f2, f3);
    // The parent's 127 wins over the 300 that was typed.
    EXPECT_EQ(f0, 127);
    parent.answer = nullptr;
}
