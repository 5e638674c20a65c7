// The golden-section percentages dialog (what it shows, which entries OK refuses and how, the
// ascending hand-over) and the anchor dialog of a drawn line (the points per kind of line, a
// time with no bar, values kept to the price range, Cancel).
#include "app/AppServices.h"
#include "ctrlpack/SkinManager.h"
#include "dialog/settings/drawbar/DialogSDSetting.h"
#include "dialog/settings/drawbar/DlgSelfDrawParamSet.h"
#include "plotcore/MerchNodeUserData.h"
#include "plotcore/NodeSequence.h"
#include "plotcore/SelfDraw.h"
#include "platform_test.h"
#include "picture_checks.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

namespace pt = platform::test;

// Reads a control's text as the user would see it. The buffer starts zeroed, so an empty control,
// or a failed read that writes nothing, yields an empty string; a text of more than 255 characters
// is cut.
std::wstring ItemText(HWND h, int id)
{
    wchar_t buf[256] = {};
    ::GetDlgItemTextW(h, id, buf, 256);
    return buf;
}

// Sent, not posted: the dialog's handler has run to its end when this returns, so a driver can
// look at the window, the focus or the recorded boxes on the very next line.
void Press(HWND h, int id)
{
    ::SendMessageW(h, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(::GetDlgItem(h, id)));
}

// Runs a modal dialog with `drive` called once it shows; cancelled when the driver leaves it
// open. The dialog's result.
int RunModal(CDialog& Dlg, const std::function<void(HWND)>& drive)
{
    auto old = platform::ui::SetModalHook([&](HWND h) {
        // Lets only the dialog under test through. A further modal window opened while `drive`
        // runs would otherwise start `drive` again on the wrong window.
        if (!dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(h)) || CWnd::FromHandlePermanent(h) != &Dlg)
            return false;
        drive(h);
        // A driver that pressed OK with success has already ended the dialog, which hides it;
        // ending it again here would replace its IDOK by IDCANCEL. So IDCANCEL from RunModal can
        // also mean that OK was refused and the dialog stayed open.
        if (::IsWindow(h) && ::IsWindowVisible(h))
            ::EndDialog(h, IDCANCEL);
        return false;
    });
    const int r = int(Dlg.DoModal());
    // The hook holds references to `Dlg` and `drive`, which are gone once the caller moves on, so
    // the previous hook goes back before returning.
    platform::ui::SetModalHook(std::move(old));
    return r;
}

// Gives the tests an application object and replaces the two message outlets by recorders, so that
// a refused entry shows up as a string in `boxes` or `toasts` and nothing waits for a click.
class SelfDrawDialogs : public ::testing::Test {
protected:
    CWinApp app{L"vexatest"};
    std::vector<std::wstring> boxes, toasts;
    app_services::TipsBoxSink oldBox;
    app_services::ToastSink oldToast;

    void SetUp() override
    {
        // Answers IDOK at once and keeps just the message text; the other arguments are ignored.
        oldBox = app_services::SetTipsBoxSink([this](HWND, std::wstring text, std::wstring, int, bool, std::wstring) {
            boxes.push_back(text);
            return IDOK;
        });
        oldToast = app_services::SetToastSink([this](HWND, HWND, std::vector<std::wstring> texts, int, bool, int, bool) {
            toasts.insert(toasts.end(), texts.begin(), texts.end());
        });
    }
    void TearDown() override
    {
        // The recorders capture `this`, and the fixture is destroyed after each test; left
        // installed they would write into a dead object.
        app_services::SetTipsBoxSink(oldBox);
        app_services::SetToastSink(oldToast);
    }
};

// Nine entries that OK accepts, already ascending. The refusal test fills the other eight edits
// from here, so the entry under test is the sole possible cause of a refusal.
const wchar_t* const kValid[9] = {L"0", L"23.6", L"38.2", L"50", L"61.8", L"100", L"161.8", L"261.8", L"423.6"};

TEST_F(SelfDrawDialogs, TheParameterDialogShowsTheListItIsGiven)
{
    // Three lengths of list: none leaves the edits empty, six fills the last three edits with "0",
    // and ten drops the tenth entry because there are nine edits.
    struct Case {
        std::vector<const wchar_t*> list;
        std::vector<std::wstring> shown;
    } const cases[] = {
        {{}, {L"", L"", L"", L"", L"", L"", L"", L"", L""}},  // an empty list: every edit empty
        {{L"0", L"23.6", L"38.2", L"50", L"61.8", L"80.9"}, {L"0", L"23.6", L"38.2", L"50", L"61.8", L"80.9", L"0", L"0", L"0"}},
        {{L"1", L"2", L"3", L"4", L"5", L"6", L"7", L"8", L"9", L"10"}, {L"1", L"2", L"3", L"4", L"5", L"6", L"7", L"8", L"9"}},
    };
    for (const Case& c : cases) {
        CDlgSelfDrawParamSet Dlg;
        for (const wchar_t* p : c.list)
            Dlg.m_aPercent.Add(p);
        std::vector<std::wstring> shown, defaults;
        int iResult = RunModal(Dlg, [&](HWND h) {
            for (int id : CDlgSelfDrawParamSet::kEditIds)
                shown.push_back(ItemText(h, id));
            // Pressed after the given list has been read, since it overwrites all nine edits. The
            // same defaults are expected whatever the list was.
            Press(h, CDlgSelfDrawParamSet::IDC_DEFAULT);
            for (int id : CDlgSelfDrawParamSet::kEditIds)
                defaults.push_back(ItemText(h, id));
        });
        EXPECT_EQ(iResult, IDCANCEL);
        EXPECT_EQ(shown, c.shown);
        // Compared as texts, so "50.0" and "100.0" matter here although `kValid` writes the same
        // numbers as "50" and "100".
        EXPECT_EQ(defaults, (std::vector<std::wstring>{L"0", L"23.6", L"38.2", L"50.0", L"61.8", L"100.0", L"161.8",
                                                       L"261.8", L"423.6"}));
    }
    wchar_t szCaption[64] = {};
    CDlgSelfDrawParamSet Dlg;
    RunModal(Dlg, [&](HWND h) { ::GetWindowTextW(h, szCaption, 64); });
    EXPECT_EQ(std::wstring(szCaption), L"设置参数");
}

// OK checks the nine texts in order; the first refused one keeps the dialog open: a malformed
// text with the message box naming it (its edit then focused and selected), a value outside 0
// to 500 with a toast.
TEST_F(SelfDrawDialogs, TheParameterDialogRefusesEmptyMalformedAndOutOfRangeEntries)
{
    // The message is the parameter's name followed directly by this text, so a refusal of the
    // first edit reads "参数1" and then the sentence.
    const std::wstring kBox = L"输入值非法，必须是0~500的整数或者浮点数，请重新输入!";
    const std::wstring kToast = L"值必须在0~500之间，请重新输入";
    struct Case {
        // Counts from 1 as the messages do, while `kEditIds` counts from 0: parameter 4 is
        // `kEditIds[3]`.
        int iParam;  // 1..9
        const wchar_t* text;
        const wchar_t* box;    // null: none
        // With both texts null the entry must be accepted. Those rows hold the limits: 0 and 500
        // pass, 500.5 does not. A minus sign counts as malformed, so "-5" gets the box and not the
        // toast.
        const wchar_t* toast;  // null: none
    } const cases[] = {
        {1, L"", L"参数1", nullptr},
        {4, L"1.2.3", L"参数4", nullptr},
        {2, L"-5", L"参数2", nullptr},
        {9, L"abc", L"参数9", nullptr},
        {3, L".", L"参数3", nullptr},
        {5, L"600", nullptr, L"参数5"},
        {7, L"500.5", nullptr, L"参数7"},
        {6, L"500", nullptr, nullptr},
        {8, L"0", nullptr, nullptr},
        {2, L"0.5", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.iParam) + " " + std::string(CW2A(c.text, CP_UTF8)));
        // One fixture serves the whole table, so messages of the previous row have to go before
        // the next one.
        boxes.clear();
        toasts.clear();
        CDlgSelfDrawParamSet Dlg;
        bool bStayed = false;
        HWND hFocus = nullptr, hEdit = nullptr;
        DWORD dwSel = 0;
        int iLength = 0;
        const int iResult = RunModal(Dlg, [&](HWND h) {
            for (int i = 0; i < 9; ++i)
                ::SetDlgItemTextW(h, CDlgSelfDrawParamSet::kEditIds[i], i + 1 == c.iParam ? c.text : kValid[i]);
            hEdit = ::GetDlgItem(h, CDlgSelfDrawParamSet::kEditIds[c.iParam - 1]);
            Press(h, IDOK);
            // Taken inside the driver, because RunModal closes a dialog that was left open and the
            // window is gone afterwards.
            bStayed = ::IsWindow(h) && ::IsWindowVisible(h);
            hFocus = ::GetFocus();
            // With null pointers EM_GETSEL returns the start in the low word and the end in the
            // high word. Start 0 and end equal to the length means the whole text is selected; for
            // "1.2.3" that is 0 and 5, for an empty edit 0 and 0.
            dwSel = DWORD(::SendMessageW(hEdit, EM_GETSEL, 0, 0));
            iLength = ::GetWindowTextLengthW(hEdit);
        });
        const bool bRefused = c.box || c.toast;
        EXPECT_EQ(iResult, bRefused ? IDCANCEL : IDOK);
        EXPECT_EQ(bStayed, bRefused);
        EXPECT_EQ(boxes, c.box ? std::vector<std::wstring>{c.box + kBox} : std::vector<std::wstring>{});
        EXPECT_EQ(toasts, c.toast ? std::vector<std::wstring>{c.toast + kToast} : std::vector<std::wstring>{});
        if (c.box) {
            EXPECT_EQ(hFocus, hEdit) << "the refused parameter takes the focus";
            EXPECT_EQ(LOWORD(dwSel), 0);
            EXPECT_EQ(HIWORD(dwSel), iLength);
        }
    }
}

TEST_F(SelfDrawDialogs, TheParametersAreHandedBackInAscendingOrder)
{
    struct Case {
        std::vector<const wchar_t*> typed;
        std::vector<std::wstring> sorted;
    } const cases[] = {
        {{L"61.8", L"23.6", L"38.2", L"50", L"0", L"100", L"161.8", L"261.8", L"423.6"},
         {L"0", L"23.6", L"38.2", L"50", L"61.8", L"100", L"161.8", L"261.8", L"423.6"}},
        // Numbers, not texts: 100 after 9; equal values keep their parameter order.
        {{L"100", L"9", L"50.0", L"50", L"0", L"1", L"2", L"3", L"4"},
         {L"0", L"1", L"2", L"3", L"4", L"9", L"50.0", L"50", L"100"}},
    };
    for (const Case& c : cases) {
        CDlgSelfDrawParamSet Dlg;
        // ASSERT rather than EXPECT: without an accepted OK there are no parameters worth
        // comparing.
        ASSERT_EQ(RunModal(Dlg,
                           [&](HWND h) {
                               for (int i = 0; i < 9; ++i)
                                   ::SetDlgItemTextW(h, CDlgSelfDrawParamSet::kEditIds[i], c.typed[size_t(i)]);
                               Press(h, IDOK);
                           }),
                  IDOK);
        CStringArray a;
        // An entry put in beforehand shows that the call replaces the array's content and does not
        // append to it.
        a.Add(L"left over");
        // Called after the dialog has closed, so the texts must come from what OK kept in the
        // object, not from the edits.
        Dlg.GetSortedParams(a);
        std::vector<std::wstring> got;
        for (INT_PTR i = 0; i < a.GetSize(); ++i)
            got.push_back(a[i].GetString());
        EXPECT_EQ(got, c.sorted);
    }
}

// ---- the anchor dialog ----------------------------------------------------------------------------

class AnchorDialog : public SelfDrawDialogs {
protected:
    // `data` points at this member, so both have to live as long as the dialogs that receive
    // `data`.
    CNodeSequence nodes;
    T_MerchNodeUserData data;

    void SetUp() override
    {
        // The override hides the base version, which must still run to install the recorders;
        // TearDown is inherited unchanged.
        SelfDrawDialogs::SetUp();
        // Ten bars one day apart, in line with the day interval set below: bar 0 lies at
        // 1700000000, bar 2 at 1700172800.
        for (int i = 0; i < 10; ++i) {
            CNodeData n;
            n.m_iID = 1700000000 + int64_t(i) * 86400;
            nodes.Add(n);
        }
        data.m_pKLinesShow = &nodes;
        data.m_eTimeIntervalFull = ENTIDay;
    }
    int32_t Time(int i) const { return int32_t(nodes.GetNodes()[i].m_iID); }
    // Fills all three points whatever the kind, with different bars (2, 5, 7) and prices, so a
    // test can tell which points OK wrote and which it left alone.
    CSelfDrawNode Node(int iKind)
    {
        CSelfDrawNode n;
        n.m_eType = iKind;
        n.m_iTime1 = Time(2), n.m_iTime2 = Time(5), n.m_iTime3 = Time(7);
        n.m_fPrice1 = 10.5f, n.m_fPrice2 = 11.5f, n.m_fPrice3 = 12.5f;
        return n;
    }
};

TEST_F(AnchorDialog, EachKindOfLineOffersItsPoints)
{
    struct Case {
        int iKind;
        bool bSecond, bThird;
    } const cases[] = {
        {26, false, false}, {17, false, false}, {24, false, false}, {3, true, true},  {4, true, true},
        {1, true, false},   {6, true, false},   {19, true, false},  {22, true, true}, {33, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.iKind);
        CSelfDrawNode n = Node(c.iKind);
        CDialogSDSetting Dlg(&n, &data, 0, 100, nullptr);
        std::vector<int> enabled, counts, sels;
        std::vector<std::wstring> values;
        RunModal(Dlg, [&](HWND h) {
            // In pairs: the bar list and then the price edit of the first, second and third point.
            for (int id : {1047, 1209, 1048, 1210, 1049, 1211})
                enabled.push_back(::IsWindowEnabled(::GetDlgItem(h, id)) ? 1 : 0);
            for (int id : {1047, 1048, 1049}) {
                counts.push_back(int(::SendDlgItemMessageW(h, id, CB_GETCOUNT, 0, 0)));
                sels.push_back(int(::SendDlgItemMessageW(h, id, CB_GETCURSEL, 0, 0)));
            }
            values.push_back(ItemText(h, 1209));
        });
        // As numbers the flags fit straight into the expected vectors. For kind 1 the result is
        // enabled {1, 1, 1, 1, 0, 0} and list lengths {10, 10, 0}.
        const int s = c.bSecond, t = c.bThird;
        EXPECT_EQ(enabled, (std::vector<int>{1, 1, s, s, t, t}));
        EXPECT_EQ(counts, (std::vector<int>{10, s ? 10 : 0, t ? 10 : 0}));
        EXPECT_EQ(sels[0], 2) << "the list selects the bar of the point's time";
        if (c.bSecond) {
            EXPECT_EQ(sels[1], 5);
        }
        if (c.bThird) {
            EXPECT_EQ(sels[2], 7);
        }
        // Compares the first four characters, leaving open how many decimals the dialog appends.
        EXPECT_EQ(values[0].substr(0, 4), L"10.5");
    }
}

TEST_F(AnchorDialog, OkMovesThePointsToTheirBarsWithinThePriceRange)
{
    struct Case {
        const char* name;
        int iKind;
        // 0 keeps the time of bar 2 that Node() sets.
        int32_t iTime1;  // the first point's time (one with no bar selects the first bar)
        int iSel2;       // the second list's choice, -1 none
        const wchar_t* v1;
        const wchar_t* v2;
        const wchar_t* v3;
        // Bar indices, not times; for the first point -2 means bar 2, the same as a plain 2.
        int32_t iWant1, iWant2, iWant3;
        float fWant1, fWant2, fWant3;
    };
    // The range is 5 to 20, so in the third row 99 becomes 20, -4 becomes 5 and 15 stays. Rows
    // whose kind lacks a point still type a value for it: kind 1 gets "13" for its third point and
    // must keep 12.5.
    const Case cases[] = {
        {"a price channel takes all three points", 3, 0, 8, L"11", L"12", L"13", -2, 8, 7, 11, 12, 13},
        {"a time with no bar: the first bar", 1, 1700000000 + 43200, -1, L"11", L"12", L"13", 0, 5, 7, 11, 12, 12.5f},
        {"values outside the range are clamped", 3, 0, -1, L"99", L"-4", L"15", 2, 5, 7, 20, 5, 15},
        {"a text note keeps its other points", 26, 0, 9, L"6", L"7", L"8", 2, 5, 7, 6, 11.5f, 12.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSelfDrawNode n = Node(c.iKind);
        if (c.iTime1)
            n.m_iTime1 = c.iTime1;
        CDialogSDSetting Dlg(&n, &data, 5, 20, nullptr);
        const int iResult = RunModal(Dlg, [&](HWND h) {
            // CB_SETCURSEL does not notify the parent, so the selection change is sent by hand, as
            // a user's choice would cause it.
            if (c.iSel2 >= 0) {
                ::SendDlgItemMessageW(h, 1048, CB_SETCURSEL, WPARAM(c.iSel2), 0);
                ::SendMessageW(h, WM_COMMAND, MAKEWPARAM(1048, CBN_SELCHANGE), LPARAM(::GetDlgItem(h, 1048)));
            }
            ::SetDlgItemTextW(h, 1209, c.v1);
            ::SetDlgItemTextW(h, 1210, c.v2);
            ::SetDlgItemTextW(h, 1211, c.v3);
            Press(h, IDOK);
        });
        EXPECT_EQ(iResult, IDOK);
        EXPECT_EQ(n.m_iTime1, c.iWant1 == -2 ? Time(2) : Time(c.iWant1));
        EXPECT_EQ(n.m_iTime2, Time(c.iWant2));
        EXPECT_EQ(n.m_iTime3, Time(c.iWant3));
        EXPECT_FLOAT_EQ(n.m_fPrice1, c.fWant1);
        EXPECT_FLOAT_EQ(n.m_fPrice2, c.fWant2);
        EXPECT_FLOAT_EQ(n.m_fPrice3, c.fWant3);
        EXPECT_TRUE(n.m_bChanged) << "the chart recalculates the line";
    }
}

TEST_F(AnchorDialog, CancelAndAValueThatIsNoNumberLeaveTheLineAsItWas)
{
    // "12" is a good value dropped by Cancel; "abc" is first refused by OK and then cancelled.
    // Both end with the line untouched.
    for (const wchar_t* pszValue : {L"12", L"abc"}) {
        CSelfDrawNode n = Node(3);
        CDialogSDSetting Dlg(&n, &data, 5, 20, nullptr);
        bool bStayed = false;
        RunModal(Dlg, [&](HWND h) {
            ::SendDlgItemMessageW(h, 1047, CB_SETCURSEL, 9, 0);
            ::SendMessageW(h, WM_COMMAND, MAKEWPARAM(1047, CBN_SELCHANGE), LPARAM(::GetDlgItem(h, 1047)));
            ::SetDlgItemTextW(h, 1209, pszValue);
            if (std::wstring(pszValue) == L"abc") {
                // Answers the message box that the refusal may raise, so the test does not block
                // on it. This local `oldBox` hides the fixture's member of that name, which
                // TearDown still needs.
                auto oldBox = platform::ui::SetMessageBoxHook([](HWND, LPCWSTR, LPCWSTR, UINT) { return IDOK; });
                Press(h, IDOK);
                platform::ui::SetMessageBoxHook(oldBox);
                bStayed = ::IsWindow(h) && ::IsWindowVisible(h);
            }
            Press(h, IDCANCEL);
        });
        if (std::wstring(pszValue) == L"abc") {
            EXPECT_TRUE(bStayed) << "the value is asked again";
        }
        // The driver had chosen bar 9 and typed another price, so bar 2 and 10.5 show that edits
        // stay in the dialog until OK accepts them.
        EXPECT_EQ(n.m_iTime1, Time(2));
        EXPECT_FLOAT_EQ(n.m_fPrice1, 10.5f);
        EXPECT_FALSE(n.m_bChanged);
    }
}

// Both dialogs as the user sees them in each skin: the nine parameters in three columns with
// their buttons, the three points with their bars and values.
TEST_F(AnchorDialog, PicturesInBothSkins)
{
    for (int skin : {ESTBlack, ESTWhite}) {
        // The skin is shared by the whole process and is switched before the dialogs are built,
        // with new dialogs for each skin.
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), true);
        const std::string suffix = skin == ESTBlack ? "_black.png" : "_white.png";
        CDlgSelfDrawParamSet Params;
        for (const wchar_t* p : kValid)
            Params.m_aPercent.Add(p);
        RunModal(Params, [&](HWND h) {
            // Lets pending messages, painting among them, be handled before the picture is taken.
            pt::Pump();
            EXPECT_TRUE(picture::SavedWithItsTexts(h, "selfdraw_params" + suffix));
        });
        CSelfDrawNode n = Node(3);
        CDialogSDSetting Anchors(&n, &data, 5, 20, nullptr);
        RunModal(Anchors, [&](HWND h) {
            pt::Pump();
            EXPECT_TRUE(picture::SavedWithItsTexts(h, "selfdraw_anchors" + suffix));
        });
    }
    // The loop ends on the white skin; going back to black keeps later tests from inheriting it. A
    // failed EXPECT above does not skip this line.
    CSkinManager::Ins()->ChangeSkinType(ESTBlack, CString(), true);
}

} // namespace
