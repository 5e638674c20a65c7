// The market-profile settings strip: what each mode opens with, the entries it hands to its
// view (and those it keeps back), Return and Escape, the help text of each mode, and its
// picture in both skins.
#include "dialog/settings/DlgMarketProfile.h"

#include "ctrlpack/SkinManager.h"
#include "platform_test.h"
#include "picture_checks.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

namespace pt = platform::test;

// Each callback but OnDlgDestroy appends one text to calls, so a test can compare the whole
// sequence, its order and its absence. Destruction goes into a flag of its own, so closing a strip
// does not disturb that comparison.
struct CRecorder : CDlgMarketProfileNotify {
    std::vector<std::string> calls;
    bool destroyed = false;
    void OnDlgDestroy() override { destroyed = true; }
    // The question for the price step is recorded like any report. An expected empty list
    // therefore also says that the strip did not ask for it.
    float GetMinPriceStep() override
    {
        calls.push_back("GetMinPriceStep");
        return 0.01f;
    }
    // The price is noted in thousandths, because text made from a float would not compare
    // reliably. The added half rounds to the nearest whole number: 0.02f gives about 20.5 and is
    // cut to 20, where a product just below 20 would become 19 without it. This rounding suits
    // values from 0 upwards.
    void OnPriceIntervalChange(float f) override { calls.push_back("interval " + std::to_string(int(f * 1000 + 0.5f))); }
    void OnCycleChange(int i) override { calls.push_back("cycle " + std::to_string(i)); }
    void OnVolumeRangeChange(int i) override { calls.push_back("range " + std::to_string(i)); }
    void OnDaysChange(int i) override { calls.push_back("days " + std::to_string(i)); }
    void OnMergeDaysChange(int i) override { calls.push_back("merge " + std::to_string(i)); }
};

// Both overrides store the text and do not call the base, so refusals and help texts can be
// counted and read without anything being shown.
class CQuietStrip : public CDlgMarketProfile {
public:
    std::vector<std::wstring> refusals, helps;
    void ShowRefusal(const CString& s) override { refusals.push_back(s.GetString()); }
    void ShowHelp(const CString& s) override { helps.push_back(s.GetString()); }
};

// Collects the number attached to each entry, in list order, and not the text the user reads. If
// the control does not answer with a count, the result is empty and differs from every expected
// list.
std::vector<int> ComboValues(CDlgMarketProfile& dlg, int id)
{
    std::vector<int> v;
    const int n = int(dlg.SendDlgItemMessage(id, CB_GETCOUNT));
    for (int i = 0; i < n; ++i)
        v.push_back(int(dlg.SendDlgItemMessage(id, CB_GETITEMDATA, WPARAM(i))));
    return v;
}

std::wstring Text(CWnd& dlg, int id)
{
    CString s;
    dlg.GetDlgItemText(id, s);
    return s.GetString();
}

// CB_SETCURSEL sends no CBN_SELCHANGE to the parent, so the notification a user's choice would
// cause is sent by hand. The index is a position from 0, not a value: 2 in the periods is 60, 11
// in the days of data is 20, and 5 in the days merged is 10.
void Pick(CDlgMarketProfile& dlg, int id, int index)
{
    dlg.SendDlgItemMessage(id, CB_SETCURSEL, WPARAM(index));
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), LPARAM(dlg.GetDlgItem(id)->GetSafeHwnd()));
}

// Sends the command straight to the strip, so neither mouse nor focus matters. SendMessage returns
// after the handler has run, and its effects can be checked at once.
void Click(CDlgMarketProfile& dlg, int id)
{
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(dlg.GetDlgItem(id)->GetSafeHwnd()));
}

// Parent and recorder serve a whole test, while strips come and go within it. A test that destroys
// its strip must set the pointer to null and not use it again, since TearDown looks at it.
class MarketProfileStrip : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The parent has to be visible: IsWindowVisible is true for a child only if its ancestors
        // are visible too, and the tests ask it of the strip's controls.
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"P", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 900,
                                    120, nullptr, nullptr));
    }
    void TearDown() override
    {
        // Reached when a test ends with its strip still open, be it by design or by a failed
        // ASSERT. The strip goes before its parent.
        if (strip && strip->GetSafeHwnd())
            strip->DestroyWindow();
        parent.DestroyWindow();
        pt::Pump();
        // The skin is held by the shared manager and outlives the fixture, so it is put back for
        // whatever runs next.
        CSkinManager::Ins()->ChangeSkinType(ESTBlack, CString(), false);
    }
    // Opens a strip with period 15, interval 0.05 and range 70, the values the tests then look
    // for. Returns null on failure, so callers check the result before they use strip.
    CQuietStrip* Open(int mode)
    {
        strip = new CQuietStrip;
        // CreateStrip gets a pointer of the base type. If that pointer is null afterwards the
        // opening counts as failed, and strip is cleared as well so that TearDown leaves it alone.
        CDlgMarketProfile* p = strip;
        // ASSERT_TRUE cannot stand here, as it returns without a value and this method returns a
        // pointer.
        EXPECT_TRUE(CDlgMarketProfile::CreateStrip(p, &parent, &rec, mode, 15, 0.05f, 70, L"浦发银行"));
        if (!p) {
            strip = nullptr;
            return nullptr;
        }
        // One fixed size for each strip makes the button positions of the two modes comparable.
        strip->MoveWindow(0, 0, 900, 28);
        pt::Pump();
        return strip;
    }
    // Window rectangles are in screen coordinates. Converted to the strip's own, the result does
    // not depend on where the parent lies.
    int HelpLeft()
    {
        CRect rc;
        strip->GetDlgItem(CDlgMarketProfile::IDC_HELP_BUTTON)->GetWindowRect(&rc);
        strip->ScreenToClient(&rc);
        return rc.left;
    }
    CWnd parent;
    CRecorder rec;
    CQuietStrip* strip = nullptr;
};

TEST_F(MarketProfileStrip, EachModeOpensWithItsChoices)
{
    struct Case {
        int mode;
        // Tells whether the two day combos and their labels are to be seen in this mode; their
        // lists are checked only then.
        bool days;
        const wchar_t* rangeLabel;
    } cases[] = {
        {CDlgMarketProfile::kModeHourGlass, true, L"成交区间"},
        {CDlgMarketProfile::kModeTickProfile, false, L"成交量区间"},
    };
    // Indexed by the mode value itself, so both mode constants have to be 0 or 1.
    int helpLeft[2] = {};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        ASSERT_NE(Open(c.mode), nullptr);
        EXPECT_EQ(ComboValues(*strip, CDlgMarketProfile::IDC_CYCLE), (std::vector<int>{15, 30, 60, 120}));
        EXPECT_EQ(strip->GetComboValue(CDlgMarketProfile::IDC_CYCLE), 15);
        if (c.days) {
            EXPECT_EQ(ComboValues(*strip, CDlgMarketProfile::IDC_DAYS),
                      (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 15, 20, 30, 60, 90}));
            // Open passes no number of days. The 5 here and the 1 for the days merged are what the
            // strip chooses by itself.
            EXPECT_EQ(strip->GetComboValue(CDlgMarketProfile::IDC_DAYS), 5);
            EXPECT_EQ(ComboValues(*strip, CDlgMarketProfile::IDC_MERGE), (std::vector<int>{1, 2, 3, 4, 5, 10, 20}));
            EXPECT_EQ(strip->GetComboValue(CDlgMarketProfile::IDC_MERGE), 1);
        }
        // The controls exist in both modes and are merely hidden in one, so GetDlgItem can be used
        // without a check. Comparing with FALSE turns the BOOL into a bool that can be compared
        // with days.
        for (int id : {int(CDlgMarketProfile::IDC_DAYS), int(CDlgMarketProfile::IDC_DAYS_LABEL),
                       int(CDlgMarketProfile::IDC_MERGE), int(CDlgMarketProfile::IDC_MERGE_LABEL)})
            EXPECT_EQ(strip->GetDlgItem(id)->IsWindowVisible() != FALSE, c.days) << id;
        for (int id = CDlgMarketProfile::IDC_SEPARATOR_FIRST; id <= CDlgMarketProfile::IDC_SEPARATOR_LAST; ++id)
            EXPECT_FALSE(strip->GetDlgItem(id)->IsWindowVisible()) << id;
        EXPECT_EQ(Text(*strip, CDlgMarketProfile::IDC_CYCLE_LABEL), L"周期");
        EXPECT_EQ(Text(*strip, CDlgMarketProfile::IDC_INTERVAL_LABEL), L"间隔");
        EXPECT_EQ(Text(*strip, CDlgMarketProfile::IDC_RANGE_LABEL), c.rangeLabel);
        EXPECT_EQ(Text(*strip, CDlgMarketProfile::IDC_SET_INTERVAL), L"设置");
        EXPECT_EQ(Text(*strip, CDlgMarketProfile::IDC_SET_RANGE), L"设置");
        EXPECT_EQ(Text(*strip, CDlgMarketProfile::IDC_HELP_BUTTON), L"帮助");
        EXPECT_EQ(Text(*strip, CDlgMarketProfile::IDC_INFO), L"浦发银行");
        EXPECT_EQ(Text(*strip, CDlgMarketProfile::IDC_INTERVAL), L"0.05");
        EXPECT_EQ(Text(*strip, CDlgMarketProfile::IDC_RANGE), L"70");
        // Has to be measured while the window still exists, so before DestroyWindow.
        helpLeft[c.mode] = HelpLeft();
        strip->DestroyWindow();
        pt::Pump();
        EXPECT_TRUE(rec.destroyed) << "the view forgets its strip";
        // Without this reset the second mode would pass on the flag left by the first.
        rec.destroyed = false;
        strip = nullptr;
    }
    // Compared after the loop because it needs both modes. The button lies further right in the
    // hourglass mode, where the day combos take up room to its left.
    EXPECT_EQ(helpLeft[CDlgMarketProfile::kModeHourGlass] - helpLeft[CDlgMarketProfile::kModeTickProfile],
              int(CDlgMarketProfile::kHelpShiftWithoutDays));
    // calls is not cleared between the modes, so this covers both openings and both closings.
    EXPECT_TRUE(rec.calls.empty()) << "opening reports nothing";
}

TEST_F(MarketProfileStrip, EntriesReachTheViewOnlyWhenTheyAreValues)
{
    // Each case runs on a newly opened strip. calls is the complete list expected, and refusals
    // counts the ShowRefusal texts. The two differ for an interval: a number of 0 or less is
    // dropped silently, while text that is no number is refused.
    struct Case {
        const char* what;
        std::function<void(CQuietStrip&)> act;
        std::vector<std::string> calls;
        size_t refusals;
    } cases[] = {
        {"interval button", [](CQuietStrip& s) { s.SetDlgItemText(CDlgMarketProfile::IDC_INTERVAL, L"0.02");
                                                  Click(s, CDlgMarketProfile::IDC_SET_INTERVAL); },
         {"interval 20"}, 0},
        {"Return in the interval", [](CQuietStrip& s) { s.SetDlgItemText(CDlgMarketProfile::IDC_INTERVAL, L"0.5");
                                                         // IDOK is the command Return causes in a dialog.
                                                         // Only the interval is reported, as 0.5 * 1000 =
                                                         // 500; the range is not sent along.
                                                         s.SendMessage(WM_COMMAND, IDOK); },
         {"interval 500"}, 0},
        {"interval 0 is not sent", [](CQuietStrip& s) { s.SetDlgItemText(CDlgMarketProfile::IDC_INTERVAL, L"0");
                                                         // 0 can be read as a number, so there is no refusal,
                                                         // but it does not reach the view either.
                                                         Click(s, CDlgMarketProfile::IDC_SET_INTERVAL); },
         {}, 0},
        {"negative interval is not sent", [](CQuietStrip& s) {
             s.SetDlgItemText(CDlgMarketProfile::IDC_INTERVAL, L"-1");
             Click(s, CDlgMarketProfile::IDC_SET_INTERVAL); },
         {}, 0},
        {"interval text refused", [](CQuietStrip& s) { s.SetDlgItemText(CDlgMarketProfile::IDC_INTERVAL, L"abc");
                                                        Click(s, CDlgMarketProfile::IDC_SET_INTERVAL); },
         {}, 1},
        {"range 0", [](CQuietStrip& s) { s.SetDlgItemText(CDlgMarketProfile::IDC_RANGE, L"0");
                                          // Both ends of 0 to 100 are valid entries and are sent.
                                          Click(s, CDlgMarketProfile::IDC_SET_RANGE); },
         {"range 0"}, 0},
        {"range 100", [](CQuietStrip& s) { s.SetDlgItemText(CDlgMarketProfile::IDC_RANGE, L"100");
                                            Click(s, CDlgMarketProfile::IDC_SET_RANGE); },
         {"range 100"}, 0},
        {"range 101 refused", [](CQuietStrip& s) { s.SetDlgItemText(CDlgMarketProfile::IDC_RANGE, L"101");
                                                    Click(s, CDlgMarketProfile::IDC_SET_RANGE); },
         {}, 1},
        {"range 12.5 refused", [](CQuietStrip& s) { s.SetDlgItemText(CDlgMarketProfile::IDC_RANGE, L"12.5");
                                                     // 12.5 lies within the limits but is not whole. It
                                                     // is refused and not cut to 12.
                                                     Click(s, CDlgMarketProfile::IDC_SET_RANGE); },
         {}, 1},
        {"period", [](CQuietStrip& s) { Pick(s, CDlgMarketProfile::IDC_CYCLE, 2); }, {"cycle 60"}, 0},
        {"days of data", [](CQuietStrip& s) { Pick(s, CDlgMarketProfile::IDC_DAYS, 11); }, {"days 20"}, 0},
        {"days merged", [](CQuietStrip& s) { Pick(s, CDlgMarketProfile::IDC_MERGE, 5); }, {"merge 10"}, 0},
        {"Escape", [](CQuietStrip& s) { s.SendMessage(WM_COMMAND, IDCANCEL); }, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(Open(CDlgMarketProfile::kModeHourGlass), nullptr);
        c.act(*strip);
        pt::Pump();
        EXPECT_EQ(rec.calls, c.calls);
        EXPECT_EQ(strip->refusals.size(), c.refusals);
        // Return and Escape close an ordinary dialog. The strip has to survive them, and every
        // other case too.
        EXPECT_TRUE(::IsWindow(strip->GetSafeHwnd()) && strip->IsWindowVisible()) << "the strip stays";
        // The recorder outlives the strip, so its list must be emptied for the next case. The
        // refusals belong to the strip and start empty with a new one.
        rec.calls.clear();
        strip->DestroyWindow();
        pt::Pump();
        strip = nullptr;
    }
}

TEST_F(MarketProfileStrip, TheViewSetsWhatTheStripShows)
{
    ASSERT_NE(Open(CDlgMarketProfile::kModeHourGlass), nullptr);
    // A period the combo has not is kept, the selection stays.
    strip->SelectCycle(45);
    // The period and the combo can therefore differ, here 45 against 15. Code that needs the real
    // period must ask GetCycle.
    EXPECT_EQ(strip->GetCycle(), 45);
    EXPECT_EQ(strip->GetComboValue(CDlgMarketProfile::IDC_CYCLE), 15);
    strip->SelectCycle(120);
    EXPECT_EQ(strip->GetComboValue(CDlgMarketProfile::IDC_CYCLE), 120);
    // SelectDays picks among the days merged and leaves the days of data.
    strip->SelectDays(10);
    // 10 is found in both day lists, so this shows which of the two combos the call moves.
    EXPECT_EQ(strip->GetComboValue(CDlgMarketProfile::IDC_MERGE), 10);
    EXPECT_EQ(strip->GetComboValue(CDlgMarketProfile::IDC_DAYS), 5);
    // 7 is among the days of data but not among the days merged, so the selection stays on 10.
    strip->SelectDays(7);
    EXPECT_EQ(strip->GetComboValue(CDlgMarketProfile::IDC_MERGE), 10);
    // A range outside 0 to 100 is ignored.
    for (int bad : {-1, 101}) {
        strip->SetVolumeRange(bad);
        EXPECT_EQ(Text(*strip, CDlgMarketProfile::IDC_RANGE), L"70") << bad;
    }
    // 0 is a valid range and is shown as a digit, not as an empty field.
    strip->SetVolumeRange(0);
    EXPECT_EQ(Text(*strip, CDlgMarketProfile::IDC_RANGE), L"0");
    // A negative interval empties the field instead of being shown.
    strip->SetPriceInterval(-1);
    EXPECT_EQ(Text(*strip, CDlgMarketProfile::IDC_INTERVAL), L"");
    strip->SetInfoText(L"招商银行");
    EXPECT_EQ(Text(*strip, CDlgMarketProfile::IDC_INFO), L"招商银行");
    EXPECT_TRUE(rec.calls.empty()) << "what the view sets is not reported back";
}

TEST_F(MarketProfileStrip, HelpTellsWhatEachModeCounts)
{
    struct Case {
        int mode;
        const wchar_t* first;
        size_t lines;
    } cases[] = {
        {CDlgMarketProfile::kModeTickProfile, L"统计整天分笔数据, 可以设置时间周期, 价格间隔, 成交量区间.", 8},
        {CDlgMarketProfile::kModeHourGlass, L"统计历史分钟数据, 可以设置时间周期, 价格间隔, 成交量区间.", 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        ASSERT_NE(Open(c.mode), nullptr);
        Click(*strip, CDlgMarketProfile::IDC_HELP_BUTTON);
        // ASSERT, because the next line reads the first entry.
        ASSERT_EQ(strip->helps.size(), 1u);
        const std::wstring help = strip->helps[0];
        EXPECT_EQ(help.find(c.first), 0u);
        // Separators are one fewer than lines, so counting starts at 1: eight line breaks make
        // nine lines. Each search goes on two characters later, past the pair just found.
        size_t lines = 1;
        for (size_t at = help.find(L"\r\n"); at != std::wstring::npos; at = help.find(L"\r\n", at + 2))
            ++lines;
        EXPECT_EQ(lines, c.lines);
        EXPECT_NE(help.find(L"★ 表示开盘价 ☆ 表示最新价"), std::wstring::npos);
        EXPECT_NE(help.find(L"希腊大写字母 ΑΒΓΔΕΖΗΘΙΚΛΜΝΞΟΠΡΣΤΥΦΧΨΩ"), std::wstring::npos);
        strip->DestroyWindow();
        pt::Pump();
        strip = nullptr;
    }
}

TEST_F(MarketProfileStrip, PicturesInBothSkins)
{
    for (int skin : {ESTBlack, ESTWhite}) {
        // The skin is changed before the strip opens, so each strip is created under the skin it
        // is pictured in.
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
        for (int mode : {CDlgMarketProfile::kModeHourGlass, CDlgMarketProfile::kModeTickProfile}) {
            ASSERT_NE(Open(mode), nullptr);
            EXPECT_EQ(strip->GetBackColor(), CSkinManager::Ins()->GetOneColor(9));
            EXPECT_EQ(strip->GetTextColor(), CSkinManager::Ins()->GetOneColor(12));
            strip->RedrawWindow();
            pt::Pump();
            // Mode 0 is the tick profile. Skin and mode both go into the name, as in
            // market_profile_strip_tick_black.png, so the four pictures do not overwrite each
            // other.
            EXPECT_TRUE(picture::SavedWithItsTexts(strip->GetSafeHwnd(), std::string("market_profile_strip_") + (mode ? "hourglass_" : "tick_") +
                                                       (skin == ESTBlack ? "black" : "white") + ".png"));
            strip->DestroyWindow();
            pt::Pump();
            strip = nullptr;
        }
    }
}

}  // namespace
