// Number edits and the floating-point spin control: the keystroke filters per mode, the
// quiet setters, the decimals toast, the spin control's range, formatting and stepping.
#include "common/NumEdit.h"
#include "common/NumSpinCtrl.h"
#include "common/NumberEditEx.h"

#include "app/AppServices.h"
#include "afx.h"
#include "platform_test.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The edit under test and the spin tests' buddy are both created with this id, because HostWnd's
// message map counts EN_CHANGE for this id alone.
constexpr UINT kEditId = 100;
constexpr UINT kSpinId = 200;

// A top-level window that holds the controls and counts the EN_CHANGE it receives.
class HostWnd : public CWnd {
public:
    // Tests set this back to 0 before the action they measure; nothing in the class resets it.
    int changes = 0;
    BOOL Make()
    {
        return CreateEx(0, AfxRegisterWndClass(0), L"host", WS_POPUP | WS_VISIBLE, CRect(100, 100, 500, 300), nullptr,
                        0);
    }

protected:
    afx_msg void OnEditChange() { ++changes; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(HostWnd, CWnd)
    ON_EN_CHANGE(kEditId, &HostWnd::OnEditChange)
END_MESSAGE_MAP()

std::wstring TextOf(const CWnd& w)
{
    // The text is copied into a std::wstring so that it compares by content with the expected
    // literals.
    CString s;
    w.GetWindowText(s);
    return s.GetString();
}

// Records the toasts instead of showing them.
struct ToastRecorder {
    // One call of the sink may append several texts but adds one entry to kinds and one to times.
    // The indexes agree as long as a toast carries a single text, which the tests assert before
    // reading index 0.
    std::vector<std::wstring> texts;
    std::vector<int> kinds, times;
    app_services::ToastSink old;
    ToastRecorder()
    {
        // The lambda holds the address of this recorder, so the object must stay where it was
        // built while the sink is installed. The sink that was there before is kept for the
        // destructor.
        old = app_services::SetToastSink([this](HWND, HWND, std::vector<std::wstring> t, int kind, bool, int ms, bool) {
            texts.insert(texts.end(), t.begin(), t.end());
            kinds.push_back(kind);
            times.push_back(ms);
        });
    }
    // Putting the former sink back ends the use of the captured pointer before the recorder's
    // memory goes, also when an ASSERT leaves the test early.
    ~ToastRecorder() { app_services::SetToastSink(old); }
};

class NumberEditTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs on controls
        // that were not created.
        ASSERT_TRUE(host.Make());
        ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, CRect(10, 10, 210, 34), &host,
                                kEditId));
    }
    void TearDown() override
    {
        // Destroying the host destroys its child edit as well. The pump then handles the messages
        // still queued, so that none of them reaches the next test.
        host.DestroyWindow();
        platform::test::Pump();
    }
    HostWnd host;
    CNumberEditEx edit;
};

// One keystroke: the text and selection before it, the character, and the text expected after it.
// Equal selStart and selEnd mean a bare caret.
struct FilterCase {
    int mode;
    int maxDecimals;
    const wchar_t* before;
    int selStart, selEnd;
    wchar_t ch;
    const wchar_t* after;
    bool toast;
};

TEST_F(NumberEditTest, KeystrokeFilterPerMode)
{
    // The position of the caret decides several rows. With two decimals allowed, a digit at the
    // end of "1.23" is refused, but the same text takes a 9 at position 0 ("91.23") or at 1, just
    // before the point ("19.23"), since the decimals do not grow. A minus over the selection 1 to
    // 2 of "12" is refused without deleting the selected 2.
    const FilterCase cases[] = {
        // mode 0: integer with an optional minus sign, typed only at position 0
        {0, 3, L"", 0, 0, L'-', L"-", false},
        {0, 3, L"12", 0, 0, L'-', L"-12", false},
        {0, 3, L"12", 2, 2, L'-', L"12", false},
        {0, 3, L"12", 1, 2, L'-', L"12", false},
        {0, 3, L"-12", 0, 0, L'-', L"-12", false},
        {0, 3, L"12", 2, 2, L'.', L"12", false},
        {0, 3, L"12", 2, 2, L'7', L"127", false},
        // mode 1: decimal with a sign
        {1, 3, L"12", 2, 2, L'.', L"12.", false},
        {1, 3, L"1.2", 3, 3, L'.', L"1.2", false},
        {1, 3, L"1.5", 0, 0, L'-', L"-1.5", false},
        // mode 2: integer without sign
        {2, 3, L"", 0, 0, L'-', L"", false},
        {2, 3, L"4", 1, 1, L'.', L"4", false},
        {2, 3, L"4", 1, 1, L'0', L"40", false},
        // mode 3: decimal without sign, two decimals at most
        {3, 2, L"1.2", 3, 3, L'3', L"1.23", false},
        {3, 2, L"1.23", 4, 4, L'4', L"1.23", true},
        {3, 2, L"1.23", 0, 0, L'9', L"91.23", false},
        {3, 2, L"1.23", 1, 1, L'9', L"19.23", false},
        {3, 2, L"1", 1, 1, L'.', L"1.", false},
        {3, 2, L"1", 0, 0, L'-', L"1", false},
        // backspace always; the clipboard keys and other characters never
        {0, 3, L"12", 2, 2, L'\b', L"1", false},
        {3, 3, L"1.5", 3, 3, wchar_t(3), L"1.5", false},   // Ctrl+C
        {3, 3, L"1.5", 3, 3, wchar_t(0x16), L"1.5", false}, // Ctrl+V
        {3, 3, L"1.5", 3, 3, wchar_t(0x18), L"1.5", false}, // Ctrl+X
        {1, 3, L"1.5", 3, 3, L'a', L"1.5", false},
        {1, 3, L"1.5", 3, 3, L' ', L"1.5", false},
        {1, 3, L"1.5", 3, 3, L'+', L"1.5", false},
    };
    for (const FilterCase& c : cases) {
        // A new recorder for every row keeps the toast count below a count for that row alone.
        ToastRecorder toasts;
        edit.SetInputMode(c.mode);
        edit.SetMaxDecimals(c.maxDecimals);
        // The text goes in before the selection, because setting the text of an edit resets its
        // selection.
        edit.SetWindowText(c.before);
        edit.SetSel(c.selStart, c.selEnd);
        // SendMessage returns after the edit has handled the character, so the text can be read at
        // once without pumping.
        edit.SendMessage(WM_CHAR, c.ch, 1);
        // The trace gives the length of the starting text, not the text itself; a failing row is
        // found by mode, length and character code together.
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " text \"" << std::wstring(c.before).size()
                                        << " chars\" char " << int(c.ch));
        EXPECT_EQ(TextOf(edit), std::wstring(c.after));
        if (c.toast) {
            // This must be fatal, because the lines below index element 0. It also ends the whole
            // test, so later rows do not run after such a failure.
            ASSERT_EQ(toasts.texts.size(), 1u);
            // The row that gets here allows two decimals, yet the toast still speaks of 3.
            EXPECT_EQ(toasts.texts[0], L"小数超过3位数!");
            EXPECT_EQ(toasts.kinds[0], 0);
            EXPECT_EQ(toasts.times[0], 2000);
        } else {
            EXPECT_TRUE(toasts.texts.empty());
        }
    }
}

TEST_F(NumberEditTest, ToastNamesThreeWhateverTheLimit)
{
    ToastRecorder toasts;
    edit.SetInputMode(1);
    // "0.5" already has the one decimal allowed, so the 1 typed at its end would be the second and
    // is refused.
    edit.SetMaxDecimals(1);
    edit.SetWindowText(L"0.5");
    edit.SetSel(3, 3);
    edit.SendMessage(WM_CHAR, L'1', 1);
    EXPECT_EQ(TextOf(edit), L"0.5");
    ASSERT_EQ(toasts.texts.size(), 1u);
    EXPECT_EQ(toasts.texts[0], L"小数超过3位数!");
}

TEST_F(NumberEditTest, SettersShowTheValueWithoutTellingTheParent)
{
    // Floats are shown with at most three decimals, rounded, and without trailing zeros: 1.23456
    // gives "1.235", 2.5 stays "2.5" and 4.0 loses its point.
    struct {
        bool isFloat;
        double value;
        const wchar_t* shown;
    } cases[] = {
        {true, 0.0, L"0"}, {true, 2.5, L"2.5"}, {true, 4.0, L"4"}, {true, 1.23456, L"1.235"},
        {true, -0.25, L"-0.25"}, {false, -5, L"-5"}, {false, 100, L"100"}, {false, 0, L"0"},
    };
    for (const auto& c : cases) {
        // Creating the edit or an earlier row must not add to the count checked below.
        host.changes = 0;
        if (c.isFloat)
            edit.SetFloatValue(float(c.value));
        else
            edit.SetIntValue(int(c.value));
        EXPECT_EQ(TextOf(edit), std::wstring(c.shown));
        EXPECT_EQ(host.changes, 0) << "the parent heard of " << c.value;
    }
    // The parent still hears of changes made otherwise.
    edit.SetWindowText(L"12");
    // This also gives the zero counts above their meaning: it shows that the host does receive
    // EN_CHANGE from this edit, and that the setters' silence ends with the call.
    EXPECT_GT(host.changes, 0);
}

TEST_F(NumberEditTest, GettersConvertLikeTheCLibrary)
{
    // Reading stops at the first character that does not fit, so "3.25x" gives 3.25, and a text
    // without a leading number gives 0. The integer getter cuts towards zero: "-7.5" gives -7, not
    // -8.
    struct {
        const wchar_t* text;
        int i;
        float f;
    } cases[] = {{L"", 0, 0.f}, {L"abc", 0, 0.f}, {L"42", 42, 42.f}, {L"-7.5", -7, -7.5f}, {L"3.25x", 3, 3.25f}};
    for (const auto& c : cases) {
        // Text set from code does not pass the keystroke filter, which is how "abc" can get into
        // the edit.
        edit.SetWindowText(c.text);
        EXPECT_EQ(edit.GetIntValue(), c.i) << std::wstring(c.text).size();
        EXPECT_FLOAT_EQ(edit.GetFloatValue(), c.f);
    }
}

TEST(TrimTrailingZeros, Cases)
{
    // Zeros go only after a point, so "100" is untouched. From ".000" nothing would be left, and
    // the result is "0"; an empty text, however, stays empty.
    struct {
        const wchar_t* in;
        const wchar_t* out;
    } cases[] = {{L"12.340", L"12.34"}, {L"7.000", L"7"},  {L".000", L"0"},     {L"100", L"100"},
                 {L"0.0", L"0"},        {L"10.50", L"10.5"}, {L"-3.100", L"-3.1"}, {L"", L""}};
    for (const auto& c : cases) {
        CString s(c.in);
        // The string is changed in place, hence the copy of the input made above.
        TrimTrailingZeros(s);
        EXPECT_EQ(std::wstring(s.GetString()), std::wstring(c.out));
    }
}

// ---- CNUM_EDIT ----

class NumEditTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(host.Make());
        ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, CRect(10, 10, 210, 34), &host,
                                kEditId));
    }
    void TearDown() override
    {
        host.DestroyWindow();
        platform::test::Pump();
    }
    HostWnd host;
    CNUM_EDIT edit;
};

TEST_F(NumEditTest, KeystrokesThatBreakARuleAreUndone)
{
    // Here the expected text follows from what the edit would hold after the key. A 4 after "1.23"
    // makes a third decimal and stands, a 5 after "1.234" makes a fourth and is undone. A point
    // typed at the start of "12" is undone because ".12" would lead with it.
    struct {
        const wchar_t* before;
        int selStart, selEnd;
        wchar_t ch;
        const wchar_t* after;
    } cases[] = {
        {L"1234567890123456789", 19, 19, L'1', L"12345678901234567891"},  // the 20th stands
        {L"12345678901234567890", 20, 20, L'1', L"12345678901234567890"}, // the 21st is undone
        {L"1.23", 4, 4, L'4', L"1.234"},
        {L"1.234", 5, 5, L'5', L"1.234"},  // a fourth decimal
        {L"", 0, 0, L'.', L""},            // no leading point
        {L"12", 0, 0, L'.', L"12"},        // would lead with the point
        {L"1.2", 3, 3, L'.', L"1.2"},      // a second point
        {L"1.2", 0, 0, L'.', L"1.2"},
        {L"12", 0, 0, L'-', L"-12"},       // signs anywhere, repeated
        {L"-12", 1, 1, L'-', L"--12"},
        {L"12", 2, 2, L'+', L"12+"},
        {L"12", 2, 2, L'a', L"12"},        // dropped before the edit sees it
        {L"12", 2, 2, L' ', L"12"},
        {L"12", 2, 2, L'\b', L"1"},
        {L"1.2345", 6, 6, L'\b', L"1.234"}, // a change that mends a broken text stands
    };
    for (const auto& c : cases) {
        // The text is set without being checked against the rules, which lets the last row start
        // from "1.2345" with its four decimals.
        edit.SetWindowText(c.before);
        edit.SetSel(c.selStart, c.selEnd);
        edit.SendMessage(WM_CHAR, c.ch, 1);
        EXPECT_EQ(TextOf(edit), std::wstring(c.after)) << "char " << int(c.ch);
    }
}

TEST_F(NumEditTest, UndoRestoresTheSelection)
{
    edit.SetWindowText(L"1.234");
    // The selection 1 to 3 covers ".2". Replacing it with a point would give "1.34", which has a
    // single point and two decimals, yet the key is undone: the point in the old text counts even
    // though it is selected.
    edit.SetSel(1, 3);
    edit.SendMessage(WM_CHAR, L'.', 1);  // replaces ".2" by "." but the text held a point
    EXPECT_EQ(TextOf(edit), L"1.234");
    // Starting from -1 makes the checks fail if GetSel writes nothing.
    int s = -1, e = -1;
    edit.GetSel(s, e);
    EXPECT_EQ(s, 1);
    EXPECT_EQ(e, 3);
}

TEST_F(NumEditTest, LimitsCanBeChanged)
{
    edit.SetMaxLength(4);
    edit.SetMaxDecimals(1);
    edit.SetWindowText(L"1.2");
    edit.SetSel(3, 3);
    // "1.23" would have four characters and so fit the new length limit; the refusal comes from
    // the limit of one decimal.
    edit.SendMessage(WM_CHAR, L'3', 1);
    EXPECT_EQ(TextOf(edit), L"1.2");
    edit.SetWindowText(L"123");
    edit.SetSel(3, 3);
    edit.SendMessage(WM_CHAR, L'4', 1);
    EXPECT_EQ(TextOf(edit), L"1234");
    // The previous key brought the text to exactly four characters, which is allowed; this one
    // would make five.
    edit.SendMessage(WM_CHAR, L'5', 1);
    EXPECT_EQ(TextOf(edit), L"1234");
}

TEST_F(NumEditTest, GetValueReadsTheFirstEightCharacters)
{
    // The cut is made by characters, not digits, and the point takes one of the eight:
    // "1234.56789" is read as "1234.567", and "123456789" loses its last digit.
    struct {
        const wchar_t* text;
        double value;
    } cases[] = {{L"123456789", 12345678.0}, {L"3.5", 3.5}, {L"", 0.0}, {L"x1", 0.0}, {L"-2.25", -2.25},
                 {L"1234.56789", 1234.567}};
    for (const auto& c : cases) {
        edit.SetWindowText(c.text);
        EXPECT_DOUBLE_EQ(edit.GetValue(), c.value);
    }
}

TEST(NumEditFindChar, OneBasedPosition)
{
    // The point in "12.5" has index 2, so the result is 3. Counting from one leaves 0 free to mean
    // not found, which also covers the empty and the null text.
    EXPECT_EQ(CNUM_EDIT::FindChar(L"12.5", L'.'), 3);
    EXPECT_EQ(CNUM_EDIT::FindChar(L".5", L'.'), 1);
    EXPECT_EQ(CNUM_EDIT::FindChar(L"125", L'.'), 0);
    EXPECT_EQ(CNUM_EDIT::FindChar(L"1.2.3", L'.'), 2);
    EXPECT_EQ(CNUM_EDIT::FindChar(L"", L'.'), 0);
    EXPECT_EQ(CNUM_EDIT::FindChar(nullptr, L'.'), 0);
}

// ---- CNumSpinCtrl ----

class NumSpinTest : public ::testing::Test {
protected:
    // The spin control is left out here because tests create it with different styles, or without
    // a buddy.
    void SetUp() override
    {
        ASSERT_TRUE(host.Make());
        ASSERT_TRUE(buddy.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 10, 110, 34), &host, kEditId));
    }
    void TearDown() override
    {
        host.DestroyWindow();
        platform::test::Pump();
    }
    void MakeSpin(DWORD extraStyle = 0)
    {
        // A fatal failure here leaves MakeSpin but not the calling test, which would go on without
        // a spin window.
        ASSERT_TRUE(spin.Create(WS_CHILD | WS_VISIBLE | extraStyle, CRect(110, 10, 126, 34), &host, kSpinId));
        spin.SetBuddy(&buddy);
    }
    // One arrow click as the control reports it to its parent.
    void Step(int delta)
    {
        // HostWnd has no handler for this notification, so a step takes effect only if the message
        // is reflected from the host to the spin control named in the header.
        NMUPDOWN nm{};
        nm.hdr.hwndFrom = spin.GetSafeHwnd();
        nm.hdr.idFrom = kSpinId;
        nm.hdr.code = UDN_DELTAPOS;
        nm.iPos = spin.GetPos32();
        nm.iDelta = delta;
        host.SendMessage(WM_NOTIFY, kSpinId, reinterpret_cast<LPARAM>(&nm));
    }
    HostWnd host;
    CEdit buddy;
    CNumSpinCtrl spin;
};

TEST_F(NumSpinTest, DefaultsAtCreation)
{
    MakeSpin();
    double lo = -1, hi = -1, step = -1;
    spin.GetRangeAndDelta(lo, hi, step);
    EXPECT_EQ(lo, 0.0);
    EXPECT_EQ(hi, 100.0);
    EXPECT_EQ(step, 1.0);
    // The count of positions is the range divided by the step: (100 - 0) / 1 = 100.
    EXPECT_EQ(spin.GetIntRange(), 100);
    EXPECT_EQ(spin.GetDecimals(), -1);
    EXPECT_TRUE(spin.GetFormat().IsEmpty());
    EXPECT_TRUE(spin.GetTrimTrailingZeros());
    int lower = -1, upper = -1;
    spin.GetRange32(lower, upper);
    EXPECT_EQ(lower, 0);
    EXPECT_EQ(upper, 100);
}

TEST_F(NumSpinTest, IntegerRangeIsCappedAtTheLargestSpinPosition)
{
    MakeSpin();
    // This asks for 1000 / 0.001 = 1,000,000 positions, far above the cap. The thumb then moves in
    // proportion: 500 is half the range, and half of 32767 is 16383.5, rounded to 16384.
    spin.SetRangeAndDelta(0, 1000, 0.001);
    EXPECT_EQ(spin.GetIntRange(), 32767);
    int lower = -1, upper = -1;
    spin.GetRange32(lower, upper);
    EXPECT_EQ(upper, 32767);
    spin.SetValue(500);
    EXPECT_EQ(TextOf(buddy), L"500");
    EXPECT_EQ(spin.GetPos32(), 16384);

    // A range that fits keeps its step count; a reversed range counts its size.
    spin.SetRangeAndDelta(10, 0, 0.5);
    // |0 - 10| / 0.5 = 20.
    EXPECT_EQ(spin.GetIntRange(), 20);
    // A step of 0 only stores the values.
    spin.SetRangeAndDelta(0, 50, 0);
    // No count can be worked out with a step of 0, so the 20 from the call before remains,
    // although the stored maximum is already 50.
    EXPECT_EQ(spin.GetIntRange(), 20);
    double lo, hi, step;
    spin.GetRangeAndDelta(lo, hi, step);
    EXPECT_EQ(hi, 50.0);
    EXPECT_EQ(step, 0.0);
}

TEST_F(NumSpinTest, ThumbFollowsTheValue)
{
    MakeSpin();
    spin.SetRangeAndDelta(-10, 10, 0.5);  // 40 positions
    ASSERT_EQ(spin.GetIntRange(), 40);
    // The position is (value + 10) / 0.5, rounded to the nearest and held within 0 to 40. So 2.5
    // gives 25, -9.7 gives 0.6 and then 1, -9.96 gives 0.08 and then 0, and 55 stops at 40.
    struct {
        double value;
        int pos;
    } cases[] = {{-10, 0}, {-20, 0}, {10, 40}, {55, 40}, {0, 20}, {-9.96, 0}, {2.5, 25}, {9.99, 40}, {-9.7, 1}};
    for (const auto& c : cases) {
        spin.SetValue(c.value);
        EXPECT_EQ(spin.GetPos32(), c.pos) << c.value;
    }
    // The range is read from the buddy's value when it is set.
    buddy.SetWindowText(L"5");
    // The 5 has to be in the buddy before this call, which places the thumb from it: (5 - 0) / 1 =
    // 5.
    spin.SetRangeAndDelta(0, 10, 1);
    EXPECT_EQ(spin.GetPos32(), 5);
}

TEST(NumSpinFormat, DecimalsFormatAndTrimming)
{
    // Trimming works on the digits before an exponent and keeps the exponent: with three decimals
    // 1e-20 is first "1.000e-20", then "1e-20". With decimals at -1 there is no fixed count, and
    // 0.1 shows as it is.
    struct {
        int decimals;
        const wchar_t* format;
        BOOL trim;
        double value;
        const wchar_t* text;
    } cases[] = {
        {-1, nullptr, TRUE, 0.1, L"0.1"},
        {-1, nullptr, TRUE, 2.5, L"2.5"},
        {-1, nullptr, TRUE, 1e-20, L"1e-20"},
        {3, nullptr, TRUE, 0.05, L"0.05"},
        {3, nullptr, FALSE, 0.05, L"0.050"},
        {3, nullptr, TRUE, 4.0, L"4"},
        {3, nullptr, FALSE, 4.0, L"4.000"},
        {0, nullptr, TRUE, 7.0, L"7"},
        {2, nullptr, TRUE, 120.0, L"120"},  // zeros before the point stay
        {3, nullptr, TRUE, 1e-20, L"1e-20"},
        {3, nullptr, FALSE, 1e-20, L"1.000e-20"},
        {2, nullptr, TRUE, 2.5e-7, L"2.5e-07"},
        {2, nullptr, TRUE, 1234567.0, L"1.23e+06"},
    };
    for (const auto& c : cases) {
        // No window is created, as formatting needs just the settings. A new object for every row
        // keeps the settings of one row out of the next.
        CNumSpinCtrl spin;
        spin.SetDecimals(c.decimals);
        spin.SetFormat(c.format);
        spin.SetTrimTrailingZeros(c.trim);
        EXPECT_EQ(std::wstring(spin.FormatValue(c.value).GetString()), std::wstring(c.text))
            << c.value << " decimals " << c.decimals;
    }
}

TEST_F(NumSpinTest, FormatTextReplacesTheDecimalsRule)
{
    MakeSpin();
    // One decimal would show 2.5 as "2.5", so the "2.50" below can come from the format alone.
    // Clearing the format brings this setting back into force.
    spin.SetDecimals(1);
    spin.SetFormat(L"%.2f");
    spin.SetValue(2.5);
    EXPECT_EQ(TextOf(buddy), L"2.50");  // no trimming for a format of the caller's
    spin.SetFormat(nullptr);
    spin.SetValue(2.5);
    EXPECT_EQ(TextOf(buddy), L"2.5");
}

TEST_F(NumSpinTest, ArrowsStepClampAndWrap)
{
    // The delta counts steps and its sign gives the direction: 5 with -2 gives 3. From 0.5 one
    // step down computes -0.5, which becomes 0, or 10 with UDS_WRAP; likewise 9.5 goes up to 10.5
    // and becomes 10 or 0.
    struct {
        DWORD style;
        const wchar_t* before;
        int delta;
        const wchar_t* after;
    } cases[] = {
        {0, L"5", 1, L"6"},
        {0, L"5", -2, L"3"},
        {0, L"0.5", -1, L"0"},       // past the minimum: clamped
        {UDS_WRAP, L"0.5", -1, L"10"}, // or wrapped to the maximum
        {0, L"9.5", 1, L"10"},
        {UDS_WRAP, L"9.5", 1, L"0"},
        {0, L"10", 1, L"10"},
        {0, L"", 1, L"1"},           // a non-numeric text counts as 0
    };
    for (const auto& c : cases) {
        // The style is given at creation, so every row needs a new window, and the old one must go
        // before the same object can create another. The first row has none yet.
        if (spin.GetSafeHwnd())
            spin.DestroyWindow();
        MakeSpin(c.style);
        spin.SetRangeAndDelta(0, 10, 1);
        // The text is set after the range, so the thumb has not been placed from it. The step
        // starts from this text, not from the thumb.
        buddy.SetWindowText(c.before);
        Step(c.delta);
        EXPECT_EQ(TextOf(buddy), std::wstring(c.after)) << std::wstring(c.before).size() << " " << c.delta;
    }
}

TEST_F(NumSpinTest, OvershootWithinTheToleranceStands)
{
    MakeSpin();
    spin.SetRangeAndDelta(0, 1, 0.1);
    spin.SetDecimals(10);  // shows what the step computed
    // 0.0999999995 - 0.1 = -5e-10 is let through, while the next case, 0.099999998 - 0.1 = -2e-9,
    // is pulled back to the minimum. The tolerance lies between the two.
    buddy.SetWindowText(L"0.0999999995");  // one step down lands 5e-10 below the minimum
    Step(-1);
    EXPECT_NEAR(std::wcstod(TextOf(buddy).c_str(), nullptr), -5e-10, 1e-12);
    buddy.SetWindowText(L"0.099999998");   // 2e-9 below: clamped
    Step(-1);
    EXPECT_EQ(TextOf(buddy), L"0");
    buddy.SetWindowText(L"0.9000000005");  // 5e-10 above the maximum stands
    Step(1);
    // The comparison allows 1e-12 for binary rounding, far less than the overshoot of 5e-10 it has
    // to tell apart from a clamped 1.
    EXPECT_NEAR(std::wcstod(TextOf(buddy).c_str(), nullptr), 1.0000000005, 1e-12);
}

TEST_F(NumSpinTest, WithoutBuddyStepsRunFromZeroAndShowNothing)
{
    // MakeSpin is not used, because it would attach the buddy. The edit exists beside the spin
    // control all the same, so the last check can show that it stays empty.
    ASSERT_TRUE(spin.Create(WS_CHILD | WS_VISIBLE, CRect(110, 10, 126, 34), &host, kSpinId));
    EXPECT_EQ(spin.GetValue(), 0.0);
    spin.SetValue(3);  // nothing to show it in; the thumb still follows
    EXPECT_EQ(spin.GetPos32(), 3);
    Step(1);
    EXPECT_EQ(TextOf(buddy), L"");
}

} // namespace
