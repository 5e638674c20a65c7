// The phase ranking's last-used parameters: read once from the user's settings (out-of-range
// values ignored), written back by a confirmed opening without parameters only.
#include "dialog/statistics/DlgPhaseSort.h"

#include "centerhub/BlockConfig.h"
#include "commonlib/EtcConfig.h"
#include "platform_test.h"
#include "quotemodel/GmtTime.h"

#include "afxdialog.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Reads the stored text directly, past the parameters the dialog remembers. That lets a test tell
// what was written from what is only held in memory.
CString PhaseSetting(const wchar_t* pKey)
{
    CString Str;
    CEtcXmlConfig::Instance()->ReadEtcConfig(CDlgPhaseSort::kSettingsSection, pKey, nullptr, Str);
    return Str;
}

// Parameters already read do not follow such a change; ResetLastParam has to come after it for the
// dialog to take it up.
void SetPhaseSetting(const wchar_t* pKey, const CString& StrValue)
{
    CEtcXmlConfig::Instance()->WriteEtcConfig(CDlgPhaseSort::kSettingsSection, pKey, StrValue);
}

// Opens the dialog (pIn as given), lets fnDrive set it up and confirms it; the checked type
// button of the opening is reported.
bool PhaseSortRun(const T_PhaseSortParam* pIn, std::function<void(HWND)> fnDrive, T_PhaseSortParam& Out,
                  int* pCheckedType = nullptr)
{
    // The hook must be in place before EditParam, which does not return until the dialog is
    // closed.
    auto old = platform::ui::SetModalHook([&](HWND h) {
        // Windows other than this dialog are left alone.
        if (!dynamic_cast<CDlgPhaseSort*>(CWnd::FromHandlePermanent(h)))
            return false;
        // Read before fnDrive runs, since that may check another type.
        if (pCheckedType)
            for (int id : {CDlgPhaseSort::IDC_TYPE_RISE, CDlgPhaseSort::IDC_TYPE_TURNOVER, CDlgPhaseSort::IDC_TYPE_VOLUME,
                           CDlgPhaseSort::IDC_TYPE_AMPLITUDE})
                if (::IsDlgButtonChecked(h, id) == BST_CHECKED)
                    *pCheckedType = id;
        if (fnDrive)
            fnDrive(h);
        ::SendMessageW(h, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        return false;
    });
    const bool bOk = CDlgPhaseSort::EditParam(Out, pIn);
    // The hook refers to locals of this function, so the former one has to be back before they go
    // out of scope.
    platform::ui::SetModalHook(old);
    return bOk;
}

// CheckDlgButton changes just the button it is given and does not clear the others of a group, so
// all four are set.
void CheckOnlyType(HWND h, int iId)
{
    for (int id : {CDlgPhaseSort::IDC_TYPE_RISE, CDlgPhaseSort::IDC_TYPE_TURNOVER, CDlgPhaseSort::IDC_TYPE_VOLUME,
                   CDlgPhaseSort::IDC_TYPE_AMPLITUDE})
        ::CheckDlgButton(h, id, id == iId ? BST_CHECKED : BST_UNCHECKED);
}

}  // namespace

TEST(StatPhaseSort, SettingsAreReadOnceAndOutOfRangeValuesIgnored)
{
    const T_PhaseSortParam Defaults;
    const long long iEnd = (long long)Defaults.m_TimeEnd.GetTime();
    // Types 0 to 3 are accepted, while 4 and -1 fall back to 0. A weight of 5 becomes 1, and text
    // or nothing leaves the default of 1. The third start lies 86400 seconds, one day, after the
    // default end and is dropped without harming the type stored beside it.
    struct Case {
        const char* what;
        CString start, type, weight;
        long long wantStart;  // -1: the default start
        int wantType, wantWeight;
    } cases[] = {
        {"all stored", L"1700000000", L"2", L"0", 1700000000, 2, 0},
        {"a non-zero weight flag", L"1600000000", L"1", L"5", 1600000000, 1, 1},
        {"start after the end", CString(std::to_wstring(iEnd + 86400).c_str()), L"3", L"1", -1, 3, 1},
        {"type out of range, text", L"abc", L"4", L"x", -1, 0, 1},
        {"negative start and type", L"-5", L"-1", L"", -1, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetPhaseSetting(L"TimeStart", c.start);
        SetPhaseSetting(L"SortType", c.type);
        SetPhaseSetting(L"PreWeight", c.weight);
        SetPhaseSetting(L"BlockId", L"123456");
        // Must follow the writes and precede the reading. Without it each case would see the
        // parameters of the one before.
        CDlgPhaseSort::ResetLastParam();
        T_PhaseSortParam p;
        CDlgPhaseSort::GetLastParam(p);
        // A newly built set supplies the default start for the cases that expect the stored one to
        // be ignored.
        const T_PhaseSortParam Fresh;
        EXPECT_EQ((long long)p.m_TimeStart.GetTime(),
                  c.wantStart >= 0 ? c.wantStart : (long long)Fresh.m_TimeStart.GetTime());
        EXPECT_EQ(p.m_iSortType, c.wantType);
        EXPECT_EQ(p.m_bPreWeight, c.wantWeight);
        EXPECT_EQ(p.m_iBlockId, 123456);
        // Read once: a later change of the settings is not taken up.
        SetPhaseSetting(L"SortType", L"1");
        T_PhaseSortParam Again;
        CDlgPhaseSort::GetLastParam(Again);
        EXPECT_EQ(Again.m_iSortType, c.wantType);
    }
    // Leaves nothing remembered, so the next test reads the settings afresh.
    CDlgPhaseSort::ResetLastParam();
}

TEST(StatPhaseSort, OnlyAnOpeningWithoutParametersIsRemembered)
{
    SetPhaseSetting(L"SortType", L"0");
    SetPhaseSetting(L"PreWeight", L"1");
    SetPhaseSetting(L"TimeStart", L"1700000000");
    CDlgPhaseSort::ResetLastParam();
    // Three different types are in play: 0 is stored, 1 is given and 3 is chosen in the dialog.
    // Whichever turns up later shows where it came from.
    T_PhaseSortParam Given;
    Given.m_iSortType = 1;
    Given.m_bPreWeight = 1;
    // The order counts. The opening with parameters comes first and must leave the stored 0; the
    // second then writes 3, which would spoil the first check if it had run earlier.
    struct Case {
        const char* what;
        bool bWithParam;
        CString wantStored;
        int wantLastType;
    } cases[] = {
        {"the ranking view's own parameters", true, L"0", 0},
        {"without parameters", false, L"3", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        T_PhaseSortParam Out;
        ASSERT_TRUE(PhaseSortRun(c.bWithParam ? &Given : nullptr, [](HWND h) {
            CheckOnlyType(h, CDlgPhaseSort::IDC_TYPE_AMPLITUDE);
            ::CheckDlgButton(h, CDlgPhaseSort::IDC_PRE_WEIGHT, BST_UNCHECKED);
        }, Out));
        // The caller gets the user's choice in both cases; they differ in what is remembered.
        EXPECT_EQ(Out.m_iSortType, 3);
        EXPECT_EQ(Out.m_bPreWeight, 0);
        EXPECT_EQ(PhaseSetting(L"SortType"), c.wantStored);
        // The remembered set agrees with the stored one: type 0 after the first opening, 3 after
        // the second.
        T_PhaseSortParam Last;
        CDlgPhaseSort::GetLastParam(Last);
        EXPECT_EQ(Last.m_iSortType, c.wantLastType);
    }
    // The weight was stored as 1 above, so this 0 was written by the confirmed opening.
    EXPECT_EQ(PhaseSetting(L"PreWeight"), CString(L"0"));
    EXPECT_FALSE(PhaseSetting(L"TimeEnd").IsEmpty());
    // The next opening without parameters starts from what was stored.
    int iChecked = 0;
    T_PhaseSortParam Out;
    // No driver is passed, so the dialog is confirmed just as it opened and the type it started
    // with is reported.
    ASSERT_TRUE(PhaseSortRun(nullptr, nullptr, Out, &iChecked));
    EXPECT_EQ(iChecked, int(CDlgPhaseSort::IDC_TYPE_AMPLITUDE));
    // A cancelled opening stores nothing.
    auto old = platform::ui::SetModalHook([](HWND h) {
        // PhaseSortRun always confirms, hence this separate hook. It picks a type other than the
        // stored amplitude, so that a write would show.
        CheckOnlyType(h, CDlgPhaseSort::IDC_TYPE_VOLUME);
        ::SendMessageW(h, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        return false;
    });
    EXPECT_FALSE(CDlgPhaseSort::EditParam(Out, nullptr));
    platform::ui::SetModalHook(old);
    EXPECT_EQ(PhaseSetting(L"SortType"), CString(L"3"));
    CDlgPhaseSort::ResetLastParam();
}

TEST(StatPhaseSort, StartEqualToEndIsAccepted)
{
    CDlgPhaseSort::ResetLastParam();
    T_PhaseSortParam Given;
    // The parameters already start with equal times, and the driver then puts the same day into
    // both date fields.
    Given.m_TimeStart = Given.m_TimeEnd;
    T_PhaseSortParam Out;
    ASSERT_TRUE(PhaseSortRun(&Given, [](HWND h) {
        SYSTEMTIME st{};
        // Noon keeps the time well away from either midnight, where a small shift would change the
        // date.
        st.wYear = 2026, st.wMonth = 12, st.wDay = 10, st.wHour = 12;
        (void)::SendMessageW(::GetDlgItem(h, CDlgPhaseSort::IDC_DATE_START), DTM_SETSYSTEMTIME, GDT_VALID, LPARAM(&st));
        (void)::SendMessageW(::GetDlgItem(h, CDlgPhaseSort::IDC_DATE_END), DTM_SETSYSTEMTIME, GDT_VALID, LPARAM(&st));
    }, Out));
    // The date comes back as one number, year, month and day in turn: 10 December 2026 is
    // 20261210.
    EXPECT_EQ(GetMarketDate(Out.m_TimeStart), 20261210);
    EXPECT_EQ(GetMarketDate(Out.m_TimeEnd), 20261210);
}

TEST(StatPhaseSort, TimesAreStoredAsWholeSecondsBeyond2038)
{
    CDlgPhaseSort::ResetLastParam();
    T_PhaseSortParam Out;
    // Opened without parameters, because only then are the times written to the settings.
    ASSERT_TRUE(PhaseSortRun(nullptr, [](HWND h) {
        SYSTEMTIME s{}, e{};
        // Signed 32-bit seconds end in January 2038, so both days lie beyond them.
        s.wYear = 2041, s.wMonth = 3, s.wDay = 1, s.wHour = 12;
        e.wYear = 2041, e.wMonth = 3, e.wDay = 15, e.wHour = 12;
        (void)::SendMessageW(::GetDlgItem(h, CDlgPhaseSort::IDC_DATE_START), DTM_SETSYSTEMTIME, GDT_VALID, LPARAM(&s));
        (void)::SendMessageW(::GetDlgItem(h, CDlgPhaseSort::IDC_DATE_END), DTM_SETSYSTEMTIME, GDT_VALID, LPARAM(&e));
    }, Out));
    // Checked first, since the comparisons below say nothing about large times unless the start
    // really exceeds 2147483647.
    ASSERT_GT((long long)Out.m_TimeStart.GetTime(), 0x7fffffffLL);
    EXPECT_EQ(PhaseSetting(L"TimeStart"), CString(std::to_wstring((long long)Out.m_TimeStart.GetTime()).c_str()));
    EXPECT_EQ(PhaseSetting(L"TimeEnd"), CString(std::to_wstring((long long)Out.m_TimeEnd.GetTime()).c_str()));
    CDlgPhaseSort::ResetLastParam();
}
