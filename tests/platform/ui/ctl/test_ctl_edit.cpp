// "Edit": typing through the window's messages (so subclasses filter WM_CHAR),
// EN_* notifications with Windows' codes, the limit, ES_NUMBER/ES_UPPERCASE,
// selection rules, lines of multi-line edits, clipboard and undo, dialog codes.
#include "ctl_test_support.h"

#include "core/core_internal.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QImage>
#include <QInputMethodEvent>
#include <QLineEdit>

namespace {

using namespace ctltest;

constexpr UINT IDC_EDIT = 1001;

// Reads the edit back from inside the handler, so a test can tell what text the control already
// held when the notification arrived. The message map covers IDC_EDIT only, so edits made with ids
// such as 1002 touch neither field and have to be checked through the recorded commands.
class CEditParent : public CRecordingParent {
public:
    int changes = 0;
    std::wstring textAtChange;

protected:
    afx_msg void OnEditChange()
    {
        ++changes;
        // Room for 255 characters and the terminator; a longer text would be cut off in
        // textAtChange.
        wchar_t buf[256] = {};
        GetDlgItemText(IDC_EDIT, buf, 256);
        textAtChange = buf;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CEditParent, CRecordingParent)
    ON_EN_CHANGE(IDC_EDIT, &CEditParent::OnEditChange)
END_MESSAGE_MAP()

class EditTest : public CtlTest {
protected:
    // The base fixture is set up before the parent window is created. A fatal failure here makes
    // GoogleTest skip the test body, so tests can use the parent without checking it.
    void SetUp() override
    {
        CtlTest::SetUp();
        ASSERT_TRUE(parent.CreateParent());
    }
    // Runs in the reverse order of SetUp. Destroying the parent also destroys its child edits,
    // which is why most tests leave theirs alone.
    void TearDown() override
    {
        parent.DestroyWindow();
        CtlTest::TearDown();
    }
    // Each edit made here has the id IDC_EDIT, so a test that needs a second control beside it
    // creates that one through Child with another id. Pumping lets pending events from the
    // creation run before the test starts.
    HWND MakeEdit(DWORD style = ES_AUTOHSCROLL | WS_BORDER, LPCWSTR text = L"", int w = 200, int h = 22)
    {
        HWND e = Child(parent, L"Edit", text, style, 10, 10, w, h, IDC_EDIT);
        pt::Pump();
        return e;
    }
    // Turns characters into key presses on the focused window. Letter keys have the codes of
    // capital letters, so 'b' presses key 'B' plain and 'B' presses it with Shift; a digit's
    // character is its own key code. Other characters are passed on as key codes unchanged, so
    // keep the strings to letters, digits and spaces.
    void Type(HWND e, const wchar_t* keys)
    {
        SetFocus(e);
        for (const wchar_t* k = keys; *k; ++k) {
            wchar_t c = *k;
            if (c >= 'a' && c <= 'z')
                pt::KeyPress(c - 'a' + 'A');
            else if (c >= 'A' && c <= 'Z')
                pt::KeyPress(c, MK_SHIFT);
            else if (c == ' ')
                pt::KeyPress(VK_SPACE);
            else
                pt::KeyPress(c);
        }
        pt::Pump();
    }
    // Reads the selection in both ways EM_GETSEL offers, through the two pointers and packed in
    // the result, and expects them to agree. The packed form has 16 bits for each position, so
    // this suits short texts only.
    static std::pair<int, int> Sel(HWND e)
    {
        DWORD s = 0, t = 0;
        LRESULT r = SendMessageW(e, EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&t));
        EXPECT_EQ(DWORD(r), DWORD(MAKELONG(s, t)));
        return {int(s), int(t)};
    }
    CEditParent parent;
};

} // namespace

TEST_F(EditTest, TypedTextReachesTheWidgetAndNotifiesEnChange)
{
    HWND e = MakeEdit();
    // Drops what creation may have sent, so the search below sees only notifications from here on.
    // The changes counter is not reset, so the count of 5 also shows that creating an empty edit
    // raised no EN_CHANGE.
    parent.commands.clear();
    Type(e, L"ab1");
    pt::TypeText(L"中文");
    pt::Pump();
    EXPECT_EQ(TextOf(e), L"ab1中文");
    EXPECT_EQ(GetWindowTextLengthW(e), 5);
    // One notification for each character: three from the keys and two from the Chinese text.
    EXPECT_EQ(parent.changes, 5);
    EXPECT_EQ(parent.textAtChange, L"ab1中文");  // EN_CHANGE comes after the text changed
    // EN_UPDATE precedes each EN_CHANGE.
    std::vector<UINT> codes = parent.CodesFrom(IDC_EDIT);
    ASSERT_GE(codes.size(), 2u);
    // Skips what comes before the first EN_UPDATE, such as the EN_SETFOCUS caused by Type. The
    // assertion after the loop keeps the index first + 1 inside the vector.
    size_t first = 0;
    while (first < codes.size() && codes[first] != EN_UPDATE)
        ++first;
    ASSERT_LT(first + 1, codes.size());
    EXPECT_EQ(codes[first + 1], UINT(EN_CHANGE));
    EXPECT_TRUE(SendMessageW(e, EM_GETMODIFY, 0, 0));
}

TEST_F(EditTest, InputMethodCompositionGoesWhenItIsCommitted)
{
    HWND e = MakeEdit();
    SetFocus(e);
    pt::Pump();
    auto* le = qobject_cast<QLineEdit*>(platform::core::HostedWidget(e));
    ASSERT_NE(le, nullptr);
    // Text under composition is shown by the line edit but is not part of its text until a commit
    // string arrives.
    QInputMethodEvent compose(QStringLiteral("zhongwen"), {});
    QCoreApplication::sendEvent(le, &compose);
    // This event carries no composition text, so sending it removes the shown letters and inserts
    // the commit string in one step.
    QInputMethodEvent commit;
    commit.setCommitString(QString::fromUtf8("中文"));
    QCoreApplication::sendEvent(le, &commit);
    pt::Pump();
    EXPECT_EQ(TextOf(e), L"中文");
    // Nothing of the composition is left on screen: the ink ends after two characters.
    QImage img = le->grab().toImage();
    // Ends up as the rightmost column holding a dark pixel. Eight Latin letters left behind the
    // two characters would push it further right.
    int right = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 100)
                right = std::max(right, x);
    EXPECT_LT(right, 40);
}

TEST_F(EditTest, SetWindowTextNotifiesAndClearsTheModifyFlag)
{
    HWND e = MakeEdit();
    Type(e, L"x");
    EXPECT_TRUE(SendMessageW(e, EM_GETMODIFY, 0, 0));
    // Typing "x" has already raised a notification, so the counts below are relative to this one.
    int before = parent.changes;
    SetWindowTextW(e, L"600000");
    EXPECT_EQ(parent.changes, before + 1);
    EXPECT_EQ(parent.textAtChange, L"600000");
    EXPECT_FALSE(SendMessageW(e, EM_GETMODIFY, 0, 0));
    SetWindowTextW(e, L"600000");  // the same text still notifies, as on Windows
    EXPECT_EQ(parent.changes, before + 2);
    // Setting the text leaves an empty selection at the start, not behind the last character.
    EXPECT_EQ(Sel(e), std::make_pair(0, 0));
}

TEST_F(EditTest, EditFocusNotifications)
{
    HWND a = MakeEdit();
    // Its own id keeps its notifications apart from those of the first edit, whose EN_KILLFOCUS is
    // caused by the focus moving here.
    HWND b = Child(parent, L"Edit", L"", WS_BORDER, 10, 40, 100, 22, 1002);
    SetFocus(a);
    SetFocus(b);
    pt::Pump();
    EXPECT_EQ(parent.Count(IDC_EDIT, EN_SETFOCUS), 1);
    EXPECT_EQ(parent.Count(IDC_EDIT, EN_KILLFOCUS), 1);
    EXPECT_EQ(parent.Count(1002, EN_SETFOCUS), 1);
}

namespace {

// A number edit as programs write them: OnChar lets digits and Backspace through.
class CDigitsEdit : public CEdit {
public:
    int refused = 0;

protected:
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
    {
        // Backspace arrives as a character too, with the code 8 that VK_BACK has, so without this
        // test the user could not delete.
        if ((nChar >= '0' && nChar <= '9') || nChar == VK_BACK) {
            // The base handler is what lets the character reach the edit. Returning without
            // calling it, as the path below does, drops the key.
            CEdit::OnChar(nChar, nRepCnt, nFlags);
            return;
        }
        ++refused;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDigitsEdit, CEdit)
    ON_WM_CHAR()
END_MESSAGE_MAP()

} // namespace

TEST_F(EditTest, SubclassedEditFiltersKeysInOnChar)
{
    CDigitsEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, CRect(10, 10, 200, 32), &parent, IDC_EDIT));
    // The letters a and b are refused and counted, while 1, 2 and 3 pass, giving "123" and two
    // refusals.
    Type(edit, L"1a2b3");
    EXPECT_EQ(TextOf(edit), L"123");
    EXPECT_EQ(edit.refused, 2);
    pt::KeyPress(VK_BACK);
    pt::Pump();
    EXPECT_EQ(TextOf(edit), L"12");

    // The same with SubclassWindow on a control created by the program.
    HWND plain = Child(parent, L"Edit", L"", WS_BORDER | ES_AUTOHSCROLL, 10, 40, 100, 22, 1002);
    CDigitsEdit later;
    ASSERT_TRUE(later.SubclassWindow(plain));
    Type(plain, L"x9y");
    EXPECT_EQ(TextOf(plain), L"9");
    // Takes the window away from the local object before that object goes out of scope; the window
    // itself stays until the parent is destroyed.
    later.UnsubclassWindow();
}

TEST_F(EditTest, NumberAndCaseStyles)
{
    struct Case {
        DWORD style;
        const wchar_t* keys;
        const wchar_t* expect;
    };
    // ES_NUMBER discards what is not a digit, so five keys leave three characters, while the case
    // styles keep each letter and convert it.
    const Case cases[] = {
        {ES_NUMBER, L"4a5B6", L"456"},
        {ES_UPPERCASE, L"abC", L"ABC"},
        {ES_LOWERCASE, L"AbC", L"abc"},
    };
    for (const Case& c : cases) {
        HWND e = MakeEdit(ES_AUTOHSCROLL | WS_BORDER | c.style);
        Type(e, c.keys);
        EXPECT_EQ(TextOf(e), c.expect);
        // The next round creates an edit with the same id in the same place, so this one has to go
        // first.
        DestroyWindow(e);
    }
}

TEST_F(EditTest, LimitTextStopsTypingWithEnMaxText)
{
    HWND e = MakeEdit();
    EXPECT_EQ(SendMessageW(e, EM_GETLIMITTEXT, 0, 0), 30000);
    SendMessageW(e, EM_LIMITTEXT, 3, 0);
    Type(e, L"abcd");
    EXPECT_EQ(TextOf(e), L"abc");
    // Only the fourth key, "d", runs into the limit of 3, hence a single notification.
    EXPECT_EQ(parent.Count(IDC_EDIT, EN_MAXTEXT), 1);
    // The limit is the user's: the program may set longer text.
    SetWindowTextW(e, L"123456");
    EXPECT_EQ(TextOf(e), L"123456");
    // Typing over a selection makes room.
    SendMessageW(e, EM_LIMITTEXT, 6, 0);
    // The text is at the new limit of 6, so a plain insertion would be refused. Replacing "23" by
    // "x" shortens it to five characters and is allowed.
    SendMessageW(e, EM_SETSEL, 1, 3);
    Type(e, L"x");
    EXPECT_EQ(TextOf(e), L"1x456");
}

TEST_F(EditTest, SingleLineWithoutAutoHScrollStopsAtTheRightEdge)
{
    // Without ES_AUTOHSCROLL the width of 40 is the limit on typing. The checks use bounds, not an
    // exact length, because how many of the 16 letters fit depends on the font.
    HWND e = MakeEdit(WS_BORDER, L"", 40, 22);
    Type(e, L"abcdefghijklmnop");
    EXPECT_LT(TextOf(e).size(), 16u);
    EXPECT_GT(TextOf(e).size(), 2u);
    EXPECT_GE(parent.Count(IDC_EDIT, EN_MAXTEXT), 1);
}

TEST_F(EditTest, SelectionFollowsEmSetSelRules)
{
    HWND e = MakeEdit(ES_AUTOHSCROLL, L"0123456789");
    struct Case {
        int start, end;
        std::pair<int, int> expect;
    };
    const Case cases[] = {
        {0, -1, {0, 10}},   // everything
        {2, 5, {2, 5}},
        {5, 2, {2, 5}},     // reversed: caret at the end position
        {3, 100, {3, 10}},  // clamped
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SendMessageW(e, EM_SETSEL, WPARAM(cases[i].start), LPARAM(cases[i].end));
        EXPECT_EQ(Sel(e), cases[i].expect) << i;
    }
    // -1 removes the selection; the caret stays where it was (at the end position).
    SendMessageW(e, EM_SETSEL, 5, 2);
    SendMessageW(e, EM_SETSEL, WPARAM(-1), 0);
    EXPECT_EQ(Sel(e), std::make_pair(2, 2));
    CEdit wrap;
    // The wrapper only borrows the handle. Detach at the end of the test returns it before the
    // wrapper goes out of scope.
    wrap.Attach(e);
    int s = 0, t = 0;
    wrap.SetSel(1, 4);
    wrap.GetSel(s, t);
    EXPECT_EQ(s, 1);
    EXPECT_EQ(t, 4);
    // Replaces "123" by one character, so the caret lands behind it at 1 + 1 = 2 and the edit
    // counts as modified.
    wrap.ReplaceSel(L"中");
    EXPECT_EQ(TextOf(e), L"0中456789");
    EXPECT_EQ(Sel(e), std::make_pair(2, 2));
    EXPECT_TRUE(wrap.GetModify());
    wrap.Detach();
}

TEST_F(EditTest, MultiLineLinesCountCrLf)
{
    HWND e = MakeEdit(ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL | WS_BORDER, L"", 200, 80);
    SetWindowTextW(e, L"ab\r\ncde\r\nf");
    EXPECT_EQ(TextOf(e), L"ab\r\ncde\r\nf");
    // Each line break counts as two characters: 2 + 2 + 3 + 2 + 1 = 10. The line starts checked
    // below, 0, 4 and 9, follow from the same count.
    EXPECT_EQ(GetWindowTextLengthW(e), 10);
    CEdit w;
    w.Attach(e);
    EXPECT_EQ(w.GetLineCount(), 3);
    EXPECT_EQ(w.LineIndex(0), 0);
    EXPECT_EQ(w.LineIndex(1), 4);
    EXPECT_EQ(w.LineIndex(2), 9);
    // There are three lines, numbered from 0, so index 3 is past the end and gives -1.
    EXPECT_EQ(w.LineIndex(3), -1);
    EXPECT_EQ(w.LineFromChar(5), 1);
    // The argument is a character position, not a line number: position 5 is the "d" in "cde", a
    // line of length 3.
    EXPECT_EQ(w.LineLength(5), 3);
    wchar_t buf[16] = {};
    // GetLine does not promise a terminating null, so the comparison builds its string from the
    // returned length.
    int n = w.GetLine(1, buf, 16);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(std::wstring(buf, size_t(n)), L"cde");
    // A position inside "\r\n" and positions after it map as Windows counts them.
    w.SetSel(4, 7);
    int s = 0, t = 0;
    w.GetSel(s, t);
    EXPECT_EQ(s, 4);
    EXPECT_EQ(t, 7);
    // Positions 4 to 7 are exactly "cde". The replacement contains a line break of its own, which
    // raises the line count from 3 to 4.
    w.ReplaceSel(L"X\r\nY");
    EXPECT_EQ(TextOf(e), L"ab\r\nX\r\nY\r\nf");
    EXPECT_EQ(w.GetLineCount(), 4);
    // Enter makes a new line in a multi-line edit.
    SendMessageW(e, EM_SETSEL, 0, 0);
    Type(e, L"z");
    SetFocus(e);
    pt::KeyPress(VK_RETURN);
    pt::Pump();
    EXPECT_EQ(TextOf(e).substr(0, 3), L"z\r\n");
    w.Detach();
}

TEST_F(EditTest, DialogCodesLeaveEnterToTheDialogUnlessWantReturn)
{
    HWND single = MakeEdit();
    HWND multi = Child(parent, L"Edit", L"", ES_MULTILINE, 10, 40, 100, 60, 1002);
    HWND wantReturn = Child(parent, L"Edit", L"", ES_MULTILINE | ES_WANTRETURN, 10, 110, 100, 60, 1003);
    // Stands for the key message a dialog hands over in lParam when it asks about one particular
    // key.
    MSG enter{};
    enter.message = WM_KEYDOWN;
    enter.wParam = VK_RETURN;
    const LRESULT base = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    EXPECT_EQ(SendMessageW(single, WM_GETDLGCODE, 0, 0), base);
    EXPECT_EQ(SendMessageW(multi, WM_GETDLGCODE, 0, 0), base | DLGC_WANTALLKEYS);
    // Without a message the multi-line edit claims all keys, but asked about Enter it gives up
    // DLGC_WANTALLKEYS, so the dialog can act on the key. ES_WANTRETURN keeps the claim.
    EXPECT_EQ(SendMessageW(multi, WM_GETDLGCODE, VK_RETURN, reinterpret_cast<LPARAM>(&enter)), base);
    EXPECT_EQ(SendMessageW(wantReturn, WM_GETDLGCODE, VK_RETURN, reinterpret_cast<LPARAM>(&enter)),
              base | DLGC_WANTALLKEYS);

    // A single-line edit keeps neither the Enter key nor its character.
    auto* le = qobject_cast<QLineEdit*>(platform::core::HostedWidget(single));
    ASSERT_NE(le, nullptr);
    int returns = 0;
    // Counts how often the Qt widget itself acts on Enter; zero shows that the key does not get
    // that far.
    QObject::connect(le, &QLineEdit::returnPressed, [&] { ++returns; });
    Type(single, L"a");
    pt::KeyPress(VK_RETURN);
    pt::Pump();
    EXPECT_EQ(returns, 0);
    EXPECT_EQ(TextOf(single), L"a");
}

TEST_F(EditTest, ClipboardUndoAndReadOnly)
{
    HWND a = MakeEdit(ES_AUTOHSCROLL, L"股票600000");
    HWND b = Child(parent, L"Edit", L"", ES_AUTOHSCROLL, 10, 40, 150, 22, 1002);
    SendMessageW(a, EM_SETSEL, 0, 2);
    SendMessageW(a, WM_COPY, 0, 0);
    EXPECT_EQ(QApplication::clipboard()->text(), QString::fromUtf8("股票"));
    SendMessageW(b, WM_PASTE, 0, 0);
    EXPECT_EQ(TextOf(b), L"股票");
    EXPECT_EQ(parent.Count(1002, EN_CHANGE), 1);

    // Ctrl+X / Ctrl+Z from the keyboard go through WM_CUT / WM_UNDO.
    SetFocus(a);
    // Selects from position 2 to the end, which is "600000", leaving the two Chinese characters
    // after the cut.
    SendMessageW(a, EM_SETSEL, 2, -1);
    pt::KeyPress('X', MK_CONTROL);
    pt::Pump();
    EXPECT_EQ(TextOf(a), L"股票");
    EXPECT_TRUE(SendMessageW(a, EM_CANUNDO, 0, 0));
    pt::KeyPress('Z', MK_CONTROL);
    pt::Pump();
    EXPECT_EQ(TextOf(a), L"股票600000");

    // Read-only edits refuse typing, cutting and pasting; the program may still replace text.
    SendMessageW(a, EM_SETREADONLY, TRUE, 0);
    EXPECT_TRUE(GetWindowLongW(a, GWL_STYLE) & ES_READONLY);
    Type(a, L"q");
    SendMessageW(a, EM_SETSEL, 0, -1);
    SendMessageW(a, WM_CUT, 0, 0);
    // The clipboard still holds "600000" from Ctrl+X and the whole text is selected, so a paste
    // that got through would visibly shorten the text.
    SendMessageW(a, WM_PASTE, 0, 0);
    EXPECT_EQ(TextOf(a), L"股票600000");
    SendMessageW(a, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(L"ok"));
    EXPECT_EQ(TextOf(a), L"ok");
}

TEST_F(EditTest, PasswordEditsHideTheTextAndDoNotCopyIt)
{
    HWND e = MakeEdit(ES_AUTOHSCROLL | ES_PASSWORD, L"secret");
    EXPECT_EQ(SendMessageW(e, EM_GETPASSWORDCHAR, 0, 0), LRESULT(L'*'));
    auto* le = qobject_cast<QLineEdit*>(platform::core::HostedWidget(e));
    ASSERT_NE(le, nullptr);
    EXPECT_EQ(le->echoMode(), QLineEdit::Password);
    // A known value on the clipboard makes a refused copy visible: it must still be there after
    // WM_COPY.
    QApplication::clipboard()->setText(QStringLiteral("before"));
    SendMessageW(e, EM_SETSEL, 0, -1);
    SendMessageW(e, WM_COPY, 0, 0);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("before"));
    EXPECT_EQ(TextOf(e), L"secret");
    // A password character of zero turns masking off, which must show both in the widget's echo
    // mode and in the window style.
    SendMessageW(e, EM_SETPASSWORDCHAR, 0, 0);
    EXPECT_EQ(le->echoMode(), QLineEdit::Normal);
    EXPECT_FALSE(GetWindowLongW(e, GWL_STYLE) & ES_PASSWORD);
}

TEST_F(EditTest, MarginsCueBannerAndFont)
{
    HWND e = MakeEdit();
    CEdit w;
    w.Attach(e);
    w.SetMargins(4, 6);
    EXPECT_EQ(w.GetMargins(), DWORD(MAKELONG(4, 6)));
    EXPECT_TRUE(w.SetCueBanner(L"输入代码"));
    EXPECT_EQ(w.GetCueBanner(), CString(L"输入代码"));
    // A negative height asks for the character height in pixels, so -14 must become a pixel size
    // of 14 in the widget's font.
    HFONT f = CreateFontW(-14, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, L"微软雅黑");
    SendMessageW(e, WM_SETFONT, reinterpret_cast<WPARAM>(f), TRUE);
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(e, WM_GETFONT, 0, 0)), f);
    auto* le = qobject_cast<QLineEdit*>(platform::core::HostedWidget(e));
    ASSERT_NE(le, nullptr);
    EXPECT_EQ(le->font().pixelSize(), 14);
    w.Detach();
    // The edit goes before the font it was given, so it never holds a deleted font handle.
    DestroyWindow(e);
    DeleteObject(f);
}

namespace {

// A parent answering WM_CTLCOLOREDIT with a yellow field and blue text.
class CColorParent : public CRecordingParent {
public:
    // Kept as a member because the handler returns its handle, which must stay valid for painting
    // after the handler has returned.
    CBrush brush;
    CColorParent() { brush.CreateSolidBrush(RGB(255, 255, 0)); }

protected:
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd*, UINT nCtlColor)
    {
        if (nCtlColor != CTLCOLOR_EDIT)
            return reinterpret_cast<HBRUSH>(Default());
        // The two colours travel separately: the text colour is set on the device context, the
        // field colour is the returned brush.
        pDC->SetTextColor(RGB(0, 0, 255));
        return static_cast<HBRUSH>(brush.GetSafeHandle());
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CColorParent, CRecordingParent)
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

} // namespace

TEST_F(EditTest, ParentColoursReachTheWidget)
{
    CColorParent colored;
    ASSERT_TRUE(colored.CreateParent());
    HWND e = Child(colored, L"Edit", L"abc", ES_AUTOHSCROLL, 10, 10, 120, 22, IDC_EDIT);
    pt::Pump();
    auto* le = qobject_cast<QLineEdit*>(platform::core::HostedWidget(e));
    ASSERT_NE(le, nullptr);
    EXPECT_EQ(le->palette().color(QPalette::Active, QPalette::Base), QColor(255, 255, 0));
    EXPECT_EQ(le->palette().color(QPalette::Active, QPalette::Text), QColor(0, 0, 255));
    // Far to the right of the short text "abc" and near the top edge, so the pixel shows the field
    // and not a letter.
    EXPECT_EQ(pt::RenderedPixel(e, 110, 3), RGB(255, 255, 0));
    // The margins take the field's colour, single-line and multi-line.
    EXPECT_EQ(pt::RenderedPixel(e, 0, 10), RGB(255, 255, 0));
    HWND m = Child(colored, L"Edit", L"abc", ES_MULTILINE, 10, 40, 120, 40, IDC_EDIT + 1);
    pt::Pump();
    EXPECT_EQ(pt::RenderedPixel(m, 0, 10), RGB(255, 255, 0));
    EXPECT_EQ(pt::RenderedPixel(m, 119, 0), RGB(255, 255, 0));
    // The fixture's TearDown destroys only its own parent, so this second one is destroyed here.
    colored.DestroyWindow();
}

namespace {

// Where a rendered edit shows its selection: the columns (first, one past the last) and
// the top row; -1 when it shows none.
struct Highlight {
    int first = -1, end = -1, top = -1;
};
// Looks for pixels of exactly the system highlight colour. The columns are the outermost ones over
// all rows, and the top is the first row with a match because rows are scanned downwards.
// Highlighted columns 4 to 9 give first 4 and end 10.
Highlight HighlightOf(HWND e)
{
    pt::Capture cap = pt::CaptureWindow(e);
    COLORREF hi = GetSysColor(COLOR_HIGHLIGHT);
    Highlight h;
    for (int y = 0; y < cap.height; ++y)
        for (int x = 0; x < cap.width; ++x)
            if (cap.at(x, y) == hi) {
                if (h.first < 0 || x < h.first)
                    h.first = x;
                h.end = std::max(h.end, x + 1);
                if (h.top < 0)
                    h.top = y;
            }
    return h;
}

POINT PosFromChar(HWND e, int ch)
{
    LRESULT r = SendMessageW(e, EM_POSFROMCHAR, WPARAM(ch), 0);
    // The casts to short restore the sign of each half. Text scrolled out to the left has a
    // negative x: -5 arrives as 65531 and would otherwise look far to the right.
    return POINT{short(LOWORD(r)), short(HIWORD(r))};
}

} // namespace

// Margins keep the text inside the control: from the font by default (and after
// WM_SETFONT), as EM_SETMARGINS sets them otherwise. The first character sits at the
// left margin, a right-aligned line ends at the right one, a centred one sits between
// them; EM_POSFROMCHAR / EM_CHARFROMPOS / EM_GETRECT say where the text is drawn.
TEST_F(EditTest, MarginsPlaceTheTextAndItsPositions)
{
    // Negative, so it cannot be mistaken for a real margin or for EC_USEFONTINFO. Only the left
    // value is compared with it, so a row that sends no margins must put it there.
    constexpr int kKeep = -2;  // EM_SETMARGINS not sent
    struct Case {
        const char* name;
        DWORD style;
        const wchar_t* face;  // nullptr: no WM_SETFONT
        int height;
        BYTE charset;
        WPARAM which;  // EM_SETMARGINS' flags
        int left, right;
        int expectLeft, expectRight;
    };
    const DWORD single = ES_AUTOHSCROLL, multi = ES_MULTILINE | ES_AUTOVSCROLL;
    // A side missing from the flags must ignore its value: "left only" passes 1 for the right side
    // and still expects the font's 4.
    const Case cases[] = {
        // Defaults: a 9 pt CJK font a few pixels, a larger one more, a Latin outline
        // font half its average character width; the default font is a 9 pt CJK one.
        {"default font", single, nullptr, 0, 0, 0, kKeep, kKeep, 4, 4},
        {"9pt CJK", single, L"宋体", -12, GB2312_CHARSET, 0, kKeep, kKeep, 4, 4},
        {"12pt CJK by default charset", single, L"微软雅黑", -16, DEFAULT_CHARSET, 0, kKeep, kKeep, 5, 5},
        {"Latin outline font", single, L"Arial", -13, ANSI_CHARSET, 0, kKeep, kKeep, 3, 3},
        {"multi-line default", multi, L"宋体", -12, GB2312_CHARSET, 0, kKeep, kKeep, 4, 4},
        {"password default", single | ES_PASSWORD, L"宋体", -12, GB2312_CHARSET, 0, kKeep, kKeep, 4, 4},
        // EM_SETMARGINS: each side alone, both, none, from the font again.
        {"left only", single, L"宋体", -12, GB2312_CHARSET, EC_LEFTMARGIN, 9, 1, 9, 4},
        {"right only", single | ES_RIGHT, L"宋体", -12, GB2312_CHARSET, EC_RIGHTMARGIN, 1, 7, 4, 7},
        {"both", single, L"宋体", -12, GB2312_CHARSET, EC_LEFTMARGIN | EC_RIGHTMARGIN, 10, 6, 10, 6},
        {"zero", single, L"宋体", -12, GB2312_CHARSET, EC_LEFTMARGIN | EC_RIGHTMARGIN, 0, 0, 0, 0},
        {"font info in one word", single, L"Arial", -13, ANSI_CHARSET, EC_LEFTMARGIN | EC_RIGHTMARGIN, EC_USEFONTINFO, 8, 3, 8},
        {"font info in both words", single, L"宋体", -16, GB2312_CHARSET, EC_LEFTMARGIN | EC_RIGHTMARGIN, EC_USEFONTINFO, EC_USEFONTINFO, 5, 5},
        {"centred", single | ES_CENTER, L"宋体", -12, GB2312_CHARSET, EC_LEFTMARGIN | EC_RIGHTMARGIN, 12, 2, 12, 2},
        {"right-aligned", single | ES_RIGHT, L"宋体", -12, GB2312_CHARSET, 0, kKeep, kKeep, 4, 4},
        {"password right-aligned", single | ES_PASSWORD | ES_RIGHT, L"宋体", -12, GB2312_CHARSET, EC_LEFTMARGIN | EC_RIGHTMARGIN, 3, 9, 3, 9},
        {"multi-line set", multi, L"宋体", -12, GB2312_CHARSET, EC_LEFTMARGIN | EC_RIGHTMARGIN, 8, 5, 8, 5},
        {"multi-line right-aligned", multi | ES_RIGHT, L"宋体", -12, GB2312_CHARSET, EC_LEFTMARGIN | EC_RIGHTMARGIN, 3, 9, 3, 9},
        {"multi-line centred", multi | ES_CENTER, L"Arial", -13, ANSI_CHARSET, 0, kKeep, kKeep, 3, 3},
    };
    const wchar_t* text = L"Ab中文12";
    const int len = int(wcslen(text));
    constexpr int kWidth = 160, kHeight = 40;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND e = MakeEdit(c.style, text, kWidth, kHeight);
        HFONT f = nullptr;
        if (c.face) {
            f = CreateFontW(c.height, 0, 0, 0, FW_NORMAL, 0, 0, 0, c.charset, 0, 0, 0, 0, c.face);
            // Odd margins set beforehand show that WM_SETFONT really replaces them; without this
            // step, margins that never changed could pass.
            SendMessageW(e, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELONG(20, 20));
            SendMessageW(e, WM_SETFONT, reinterpret_cast<WPARAM>(f), TRUE);  // brings the font's margins
        }
        if (c.left != kKeep)
            SendMessageW(e, EM_SETMARGINS, c.which, MAKELONG(c.left, c.right));
        EXPECT_EQ(DWORD(SendMessageW(e, EM_GETMARGINS, 0, 0)), DWORD(MAKELONG(c.expectLeft, c.expectRight)));
        // An edit normally shows its selection only while it has the focus, and the highlight is
        // measured below. With all the text selected, the highlight must run from the first
        // character to the end of the last.
        SetFocus(e);
        SendMessageW(e, EM_SETSEL, 0, -1);
        pt::Pump();

        POINT first = PosFromChar(e, 0), second = PosFromChar(e, 1), end = PosFromChar(e, len);
        // For "right only" the end must be at 160 - 7 = 153. For "centred" the middle must be at
        // (12 + 160 - 2) / 2 = 85, with one pixel allowed for rounding.
        if (c.style & ES_RIGHT)
            EXPECT_EQ(end.x, kWidth - c.expectRight);
        else if (c.style & ES_CENTER)
            EXPECT_NEAR((first.x + end.x) / 2.0, (c.expectLeft + kWidth - c.expectRight) / 2.0, 1.0);
        else
            EXPECT_EQ(first.x, c.expectLeft);
        EXPECT_GT(second.x, first.x);
        EXPECT_GT(end.x, second.x);
        // The selection is drawn where the positions say the text is.
        Highlight drawn = HighlightOf(e);
        EXPECT_EQ(drawn.first, first.x);
        EXPECT_EQ(drawn.end, end.x);
        EXPECT_EQ(drawn.top, first.y);
        // A point just inside the second character's cell is nearest to it.
        LRESULT hit = SendMessageW(e, EM_CHARFROMPOS, 0, MAKELPARAM(second.x + 1, second.y + 2));
        EXPECT_EQ(LOWORD(hit), 1);
        RECT rc{};
        SendMessageW(e, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&rc));
        EXPECT_EQ(rc.left, c.expectLeft);
        EXPECT_EQ(rc.right, kWidth - c.expectRight);
        // The margins show the field's colour.
        if (c.expectLeft >= 2) {
            EXPECT_EQ(pt::RenderedPixel(e, 0, kHeight / 2), GetSysColor(COLOR_WINDOW));
        }
        DestroyWindow(e);
        if (f)
            DeleteObject(f);
    }
}

// Scrolled text: positions still say where each character is drawn.
TEST_F(EditTest, PositionsFollowScrolledText)
{
    HWND e = MakeEdit(ES_AUTOHSCROLL, L"", 80, 22);
    std::wstring text = L"0123456789abcdefghijklmnopqrstuvwxyz中文";
    SetWindowTextW(e, text.c_str());
    SetFocus(e);
    // Selects the last three of 38 characters, "z中文". They can be drawn inside a width of 80 only
    // if the text has scrolled, which the checks on both ends of the text confirm.
    SendMessageW(e, EM_SETSEL, WPARAM(text.size() - 3), LPARAM(text.size()));
    pt::Pump();
    int margins = int(SendMessageW(e, EM_GETMARGINS, 0, 0));
    POINT from = PosFromChar(e, int(text.size()) - 3), to = PosFromChar(e, int(text.size()));
    EXPECT_LT(from.x, to.x);
    EXPECT_LE(to.x, 80 - HIWORD(margins));
    Highlight drawn = HighlightOf(e);
    EXPECT_EQ(drawn.first, from.x);
    EXPECT_EQ(drawn.end, to.x);
    EXPECT_LT(PosFromChar(e, 0).x, LOWORD(margins));  // scrolled off to the left
}
