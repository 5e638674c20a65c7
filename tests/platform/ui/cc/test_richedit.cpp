// The rich edit control: text and positions as rich edit counts them, colours
// and fonts by range read back with EM_GETCHARFORMAT and shown in the rendering,
// notifications by mask, keys through the window procedure (subclasses filter
// them), streams in text and RTF.
#include "cc_test_support.h"

#include <cstring>

using namespace cctest;

namespace {

// Shared by the control's creation and the checks on what the parent received, so that both mean
// the same control.
constexpr UINT IDC_FORMULA = 1060;

// What a formula editor's subclass does: some characters never get in.
class CFilterRich : public CRichEditCtrl {
public:
    // Counts WM_KEYDOWN messages that reach the subclass, which shows that keys pass through the
    // message map.
    int keyDowns = 0;

protected:
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
    {
        // Returning without the base call is what drops the character: the control never sees it,
        // so there is neither new text nor a change notification.
        if (nChar == L'#')
            return;
        CRichEditCtrl::OnChar(nChar, nRepCnt, nFlags);
    }
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
    {
        ++keyDowns;
        // Needs to be passed on, since the control handles keys such as the left arrow here and
        // not in WM_CHAR.
        CRichEditCtrl::OnKeyDown(nChar, nRepCnt, nFlags);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CFilterRich, CRichEditCtrl)
    ON_WM_CHAR()
    ON_WM_KEYDOWN()
END_MESSAGE_MAP()

class RichEditTest : public ::testing::Test {
protected:
    CParentWnd parent;
    CFilterRich edit;

    void SetUp() override
    {
        // A fatal failure in SetUp makes the test framework skip the test body, so the tests can
        // rely on both windows being there.
        ASSERT_TRUE(parent.CreateTop());
        ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL,
                                CRect(10, 10, 410, 210), &parent, IDC_FORMULA));
        pt::Pump();
    }
    void TearDown() override
    {
        // Destroys the edit's window along with its parent while both member objects are still
        // alive.
        parent.DestroyWindow();
        pt::Pump();
    }
    // Counts the WM_COMMAND codes recorded for this control. The record keeps growing, so a test
    // clears parent.commands first when it wants to count from a given moment.
    int Commands(WORD code) const
    {
        int n = 0;
        for (auto& c : parent.commands)
            n += c.first == IDC_FORMULA && c.second == code;
        return n;
    }
    // Leaves the range selected, so a test that reads or draws afterwards sets its own selection.
    // The assertion returns only from this helper; the calling test goes on, marked as failed.
    void Colour(long a, long b, COLORREF c)
    {
        edit.SetSel(a, b);
        CHARFORMAT cf{};
        cf.dwMask = CFM_COLOR;
        cf.crTextColor = c;
        ASSERT_TRUE(edit.SetSelectionCharFormat(cf));
    }
};

// Gives the window text, in which a line break is CR LF. Its indexes therefore run ahead of the
// control's positions by one for each break before them.
std::wstring Text(CWnd& w)
{
    CString s;
    w.GetWindowText(s);
    return std::wstring(s.GetString());
}

// Feeds the control from the std::string behind the cookie. Bytes handed over are erased from the
// front, so the next call continues where this one stopped. Once the string is empty the count is
// 0, which ends the stream. The source is used up by reading, so it cannot be streamed twice.
DWORD CALLBACK ReadFrom(DWORD_PTR cookie, LPBYTE buf, LONG cb, LONG* pcb)
{
    auto* src = reinterpret_cast<std::string*>(cookie);
    // The control's buffer may be smaller than what is left, or larger, so the smaller of the two
    // is copied.
    LONG n = std::min<LONG>(cb, LONG(src->size()));
    std::memcpy(buf, src->data(), size_t(n));
    src->erase(0, size_t(n));
    *pcb = n;
    return 0;
}

// Appends each piece to the string behind the cookie, as output may arrive in several calls.
// Reporting the full cb and returning 0 tells the control to carry on.
DWORD CALLBACK WriteTo(DWORD_PTR cookie, LPBYTE buf, LONG cb, LONG* pcb)
{
    reinterpret_cast<std::string*>(cookie)->append(reinterpret_cast<const char*>(buf), size_t(cb));
    *pcb = cb;
    return 0;
}

} // namespace

TEST_F(RichEditTest, TextPositionsAndLines)
{
    edit.SetWindowText(L"MA5:=MA(CLOSE,5);\r\nDIF:EMA(CLOSE,12);");
    EXPECT_EQ(Text(edit), L"MA5:=MA(CLOSE,5);\r\nDIF:EMA(CLOSE,12);");
    EXPECT_EQ(edit.GetTextLength(), 37);  // WM_GETTEXTLENGTH counts CR LF
    EXPECT_EQ(edit.GetTextLengthEx(GTL_DEFAULT), 36);  // positions count one CR
    EXPECT_EQ(edit.GetLineCount(), 2);
    // Characters 0 to 16 are the first line and 17 is its break, so the second line starts at 18.
    EXPECT_EQ(edit.LineIndex(1), 18);
    EXPECT_EQ(edit.LineFromChar(20), 1);
    // LineLength takes a character position, not a line number: 20 lies in the second line, which
    // is 18 long.
    EXPECT_EQ(edit.LineLength(20), 18);
    CString range;
    EXPECT_EQ(edit.GetTextRange(18, 21, range), 3);
    EXPECT_EQ(range, CString(L"DIF"));

    edit.SetSel(5, 7);
    long a = 0, b = 0;
    edit.GetSel(a, b);
    EXPECT_EQ(a, 5);
    EXPECT_EQ(b, 7);
    EXPECT_EQ(edit.GetSelText(), CString(L"MA"));
    edit.ReplaceSel(L"EMA");
    EXPECT_EQ(Text(edit).substr(0, 12), L"MA5:=EMA(CLO");
    edit.GetSel(a, b);
    // The selection collapses behind the inserted text: it began at 5 and EMA has 3 characters, so
    // both ends are 8.
    EXPECT_EQ(a, 8);
    EXPECT_EQ(b, 8);

    FINDTEXTEX ft{};
    // An end of -1 searches to the end of the text.
    ft.chrg = CHARRANGE{0, -1};
    ft.lpstrText = L"close";
    // CLOSE stood at 8 and moved to 9 when MA became EMA. The lower-case pattern matches because
    // FR_MATCHCASE is not given; with it, the second search finds nothing.
    EXPECT_EQ(edit.FindText(FR_DOWN, &ft), 9);
    EXPECT_EQ(ft.chrgText.cpMax, 14);
    EXPECT_EQ(edit.FindText(FR_DOWN | FR_MATCHCASE, &ft), -1);

    // Positions are code points: a character outside the BMP counts one.
    edit.SetWindowText(L"a\U0001F600b");
    // The string has four UTF-16 units, since the middle character is a surrogate pair, but three
    // positions: b is the range from 2 to 3.
    EXPECT_EQ(edit.GetTextLengthEx(GTL_DEFAULT), 3);
    edit.SetSel(2, 3);
    EXPECT_EQ(edit.GetSelText(), CString(L"b"));

    // Text extended by EM_SETTEXTEX, narrow (UTF-8) or wide.
    SETTEXTEX st{ST_DEFAULT, CP_UTF8};
    edit.SendMessage(EM_SETTEXTEX, reinterpret_cast<WPARAM>(&st), reinterpret_cast<LPARAM>("均线 MA"));
    EXPECT_EQ(Text(edit), L"均线 MA");
    GETTEXTEX gt{};
    // The size is in bytes, not characters, while the value returned counts characters without the
    // terminating null: two Chinese characters, a space and MA make 5.
    gt.cb = sizeof(WCHAR) * 16;
    gt.codepage = 1200;
    WCHAR buf[16] = {};
    EXPECT_EQ(edit.SendMessage(EM_GETTEXTEX, reinterpret_cast<WPARAM>(&gt), reinterpret_cast<LPARAM>(buf)), 5);
    EXPECT_EQ(std::wstring(buf), L"均线 MA");
}

TEST_F(RichEditTest, RangeColoursReadBackAndRender)
{
    CHARFORMAT2 def{};
    def.dwMask = CFM_FACE | CFM_SIZE | CFM_COLOR;
    wcscpy(def.szFaceName, L"宋体");
    // Heights are in twips, 20 to a point, so 14 points are 280.
    def.yHeight = 14 * 20;
    def.crTextColor = RGB(0, 0, 0);
    // Set before the text, so that the text starts out in this format.
    ASSERT_TRUE(edit.SetDefaultCharFormat(def));
    edit.SetWindowText(L"MA5:=MA(CLOSE,5);");
    // Clearing here discards what setting the text may have caused, so an EN_CHANGE counted below
    // could only come from the colouring.
    parent.commands.clear();
    edit.SetEventMask(ENM_CHANGE);
    Colour(0, 3, RGB(255, 0, 0));      // MA5
    Colour(8, 13, RGB(0, 0, 255));     // CLOSE
    Colour(14, 15, RGB(0, 150, 0));    // 5
    EXPECT_EQ(Commands(EN_CHANGE), 0);  // formats are not text changes

    CHARFORMAT2 cf{};
    edit.SetSel(8, 13);
    // The returned mask has a bit set only where the whole selection agrees on that attribute, so
    // a field of cf means something only when its bit is there.
    DWORD mask = edit.GetSelectionCharFormat(cf);
    EXPECT_TRUE(mask & CFM_COLOR);
    EXPECT_EQ(cf.crTextColor, RGB(0, 0, 255));
    EXPECT_FALSE(cf.dwEffects & CFE_AUTOCOLOR);
    EXPECT_TRUE(mask & CFM_FACE);
    EXPECT_EQ(std::wstring(cf.szFaceName), L"宋体");
    EXPECT_EQ(cf.yHeight, 14 * 20);
    // A range over two colours has no single colour.
    edit.SetSel(2, 10);
    // Position 2 is red, 3 to 7 have the default black, and 8 and 9 are blue, so the colour bit is
    // missing. The face is the same throughout, and its bit stays.
    mask = edit.GetSelectionCharFormat(cf);
    EXPECT_FALSE(mask & CFM_COLOR);
    EXPECT_TRUE(mask & CFM_FACE);

    // Bold and size on a range; the default format reads back as set.
    edit.SetSel(5, 7);
    CHARFORMAT bold{};
    bold.dwMask = CFM_BOLD | CFM_SIZE;
    bold.dwEffects = CFE_BOLD;
    bold.yHeight = 16 * 20;
    edit.SetSelectionCharFormat(bold);
    CHARFORMAT back{};
    mask = edit.GetSelectionCharFormat(back);
    EXPECT_TRUE((mask & CFM_BOLD) && (back.dwEffects & CFE_BOLD));
    EXPECT_EQ(back.yHeight, 16 * 20);
    CHARFORMAT2 d{};
    edit.GetDefaultCharFormat(d);
    EXPECT_EQ(std::wstring(d.szFaceName), L"宋体");

    // EM_SETCHARFORMAT through the raw message with SCF_ALL.
    COLORREF old = edit.SetBackgroundColor(FALSE, RGB(255, 255, 240));
    EXPECT_EQ(old, GetSysColor(COLOR_WINDOW));
    // Collapses the selection, so that no highlight changes the pixels examined below.
    edit.SetSel(0, 0);
    pt::Pump();
    ASSERT_TRUE(pt::RenderToPng(parent.m_hWnd, pt::OutputPath("cc_richedit_formula.png")));

    // The coloured ranges are drawn in their colours.
    pt::Capture cap = pt::CaptureWindow(edit.m_hWnd);
    RECT win;
    ::GetWindowRect(edit.m_hWnd, &win);
    // GetCharPos gives client coordinates, while the captured picture starts at the window's
    // corner. The difference between org and win is the border, and it is added to each pixel
    // looked up.
    POINT org{0, 0};
    ::ClientToScreen(edit.m_hWnd, &org);
    // Counts the matching pixels in a strip 20 rows high, from the left edge of character a to
    // that of b. Both must be on the same line, as only the top of a is used.
    auto count = [&](long a, long b, auto pred) {
        CPoint p1 = edit.GetCharPos(a), p2 = edit.GetCharPos(b);
        int n = 0;
        for (int y = p1.y; y < p1.y + 20; ++y)
            for (int x = p1.x; x < p2.x; ++x)
                n += pred(cap.at(org.x - win.left + x, org.y - win.top + y));
        return n;
    };
    // Limits are used instead of exact colours, because smoothed glyph edges blend with the
    // background. The background itself passes neither test: its green of 255 is too high for
    // both.
    auto reddish = [](COLORREF c) { return GetRValue(c) > 180 && GetGValue(c) < 100 && GetBValue(c) < 100; };
    auto bluish = [](COLORREF c) { return GetBValue(c) > 180 && GetRValue(c) < 100 && GetGValue(c) < 100; };
    EXPECT_GT(count(0, 3, reddish), 5);
    EXPECT_EQ(count(0, 3, bluish), 0);
    EXPECT_GT(count(8, 13, bluish), 5);
    // This point lies below and to the right of the single short line, so it shows plain
    // background.
    EXPECT_EQ(cap.at(org.x - win.left + 300, org.y - win.top + 150), RGB(255, 255, 240));
}

TEST_F(RichEditTest, TypingNotifiesByMaskAndPassesTheSubclass)
{
    edit.SetEventMask(ENM_CHANGE | ENM_SELCHANGE);
    edit.SetFocus();
    pt::Pump();
    // Clears what creation and focus produced, so that the counts below belong to the typing.
    parent.commands.clear();
    parent.notes.clear();
    pt::TypeText(L"CLOSE#");
    pt::KeyPress('A');
    pt::Pump();
    EXPECT_EQ(Text(edit), L"CLOSEa");  // '#' swallowed by the subclass
    EXPECT_GE(edit.keyDowns, 1);
    // Five letters of CLOSE and the a make six changes; the dropped # adds none.
    EXPECT_GE(Commands(EN_CHANGE), 6);
    EXPECT_GE(parent.Count(EN_SELCHANGE), 1);
    const Note* sel = parent.Last(EN_SELCHANGE);
    // Stops the test before the null pointer would be used in the next check.
    ASSERT_NE(sel, nullptr);
    EXPECT_EQ(sel->id, IDC_FORMULA);

    // Without ENM_CHANGE there is no EN_CHANGE (unlike an edit control).
    edit.SetEventMask(0);
    parent.commands.clear();
    pt::TypeText(L"x");
    pt::Pump();
    EXPECT_EQ(Commands(EN_CHANGE), 0);

    // EN_MSGFILTER: a parent answering non-zero drops the key.
    edit.SetEventMask(ENM_KEYEVENTS);
    // Answers 1 only to the WM_CHAR of z, and 0 to other notifications and messages. Thus z is
    // dropped and y gets in, behind the x typed earlier.
    parent.answer = [](NMHDR* h) -> LRESULT {
        if (h->code != EN_MSGFILTER)
            return 0;
        auto* mf = reinterpret_cast<MSGFILTER*>(h);
        return mf->msg == WM_CHAR && mf->wParam == L'z';
    };
    pt::TypeText(L"zy");
    pt::Pump();
    // Taken away again so that the keys pressed below are not filtered.
    parent.answer = nullptr;
    EXPECT_EQ(Text(edit), L"CLOSEaxy");

    // New lines from the Enter key: one per press.
    pt::KeyPress(VK_RETURN);
    pt::Pump();
    EXPECT_EQ(Text(edit), L"CLOSEaxy\r\n");
    EXPECT_TRUE(edit.CanUndo());
    // Read-only text does not change; the limit stops typing with EN_MAXTEXT.
    edit.SetReadOnly(TRUE);
    pt::TypeText(L"q");
    pt::Pump();
    EXPECT_EQ(Text(edit), L"CLOSEaxy\r\n");
    // Read-only is lifted first; otherwise it, and not the limit, would be what stops the w.
    edit.SetReadOnly(FALSE);
    // The limit is set to the present length: 8 letters and one break make 9 positions, so one
    // more character is already too many. EN_MAXTEXT arrives although the event mask holds only
    // ENM_KEYEVENTS.
    edit.LimitText(edit.GetTextLengthEx(GTL_DEFAULT));
    parent.commands.clear();
    pt::TypeText(L"w");
    pt::Pump();
    EXPECT_EQ(Commands(EN_MAXTEXT), 1);
    EXPECT_EQ(Text(edit), L"CLOSEaxy\r\n");
}

TEST_F(RichEditTest, StreamsInAndOut)
{
    std::wstring wide = L"第一行\r\n第二行";
    // The stream carries bytes, so the wide text is copied as raw memory with its length in bytes.
    std::string src(reinterpret_cast<const char*>(wide.data()), wide.size() * sizeof(wchar_t));
    EDITSTREAM es{reinterpret_cast<DWORD_PTR>(&src), 0, ReadFrom};
    // The result counts positions, three characters, one break and three more, while writing out
    // below gives 8 because the break goes out as CR LF.
    EXPECT_EQ(edit.StreamIn(SF_TEXT | SF_UNICODE, es), 7);
    EXPECT_EQ(Text(edit), L"第一行\r\n第二行");

    std::string out;
    EDITSTREAM os{reinterpret_cast<DWORD_PTR>(&out), 0, WriteTo};
    EXPECT_EQ(edit.StreamOut(SF_TEXT, os), 8);
    EXPECT_EQ(out, "第一行\r\n第二行");

    // RTF: colours, bold and GBK text.
    std::string rtf =
        "{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0\\fnil\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}}"
        "{\\colortbl ;\\red255\\green0\\blue0;}\\pard\\f0\\fs24 \\cf1\\b \\'d5\\'c7\\b0\\cf0  up\\par next}";
    EDITSTREAM rs{reinterpret_cast<DWORD_PTR>(&rtf), 0, ReadFrom};
    edit.StreamIn(SF_RTF, rs);
    // The first space after \cf0 only ends the control word and the second is text, hence the one
    // space before up. The \par becomes the line break.
    EXPECT_EQ(Text(edit), L"涨 up\r\nnext");
    edit.SetSel(0, 1);
    CHARFORMAT cf{};
    DWORD mask = edit.GetSelectionCharFormat(cf);
    EXPECT_TRUE(mask & CFM_COLOR);
    // The colour table starts with an empty entry 0, so \cf1 means the red that follows it.
    EXPECT_EQ(cf.crTextColor, RGB(255, 0, 0));
    EXPECT_TRUE(cf.dwEffects & CFE_BOLD);
    EXPECT_EQ(std::wstring(cf.szFaceName), L"宋体");
    // RTF gives sizes in half points: \fs24 is 12 points, or 240 twips.
    EXPECT_EQ(cf.yHeight, 12 * 20);

    // Written back as RTF, read again: the same text and colour.
    std::string back;
    EDITSTREAM bs{reinterpret_cast<DWORD_PTR>(&back), 0, WriteTo};
    edit.StreamOut(SF_RTF, bs);
    // Searching backwards from position 0 can match only at the start, so this tests the prefix.
    EXPECT_EQ(back.rfind("{\\rtf", 0), 0u);
    EXPECT_NE(back.find("\\red255\\green0\\blue0"), std::string::npos);
    // Emptied first, so that the text checked below can only come from the stream. Reading uses up
    // back, which is why its content is checked before this.
    edit.SetWindowText(L"");
    EDITSTREAM bs2{reinterpret_cast<DWORD_PTR>(&back), 0, ReadFrom};
    edit.StreamIn(SF_RTF, bs2);
    EXPECT_EQ(Text(edit), L"涨 up\r\nnext");
    edit.SetSel(0, 1);
    edit.GetSelectionCharFormat(cf);
    EXPECT_EQ(cf.crTextColor, RGB(255, 0, 0));
}

TEST_F(RichEditTest, LinksAreDetectedAndReported)
{
    // Detection is switched on before the text is set, so that the address is found as the text
    // comes in.
    edit.SendMessage(EM_AUTOURLDETECT, TRUE);
    edit.SetEventMask(ENM_LINK);
    edit.SetWindowText(L"详见 http://www.example.com/notice 公告");
    // The address starts at 3, behind two characters and a space, so 4 to 8 lies wholly inside it
    // and 0 to 2 wholly outside.
    edit.SetSel(4, 8);
    CHARFORMAT cf{};
    DWORD mask = edit.GetSelectionCharFormat(cf);
    EXPECT_TRUE((mask & CFM_LINK) && (cf.dwEffects & CFE_LINK));
    edit.SetSel(0, 2);
    edit.GetSelectionCharFormat(cf);
    EXPECT_FALSE(cf.dwEffects & CFE_LINK);
    pt::Pump();
    CPoint p = edit.GetCharPos(10);
    pt::Click(edit.m_hWnd, p.x + 2, p.y + 5);
    pt::Pump();
    ASSERT_GE(parent.Count(EN_LINK), 1);
}

TEST_F(RichEditTest, ChineseInputAndTheUppercaseClassName)
{
    edit.SetFocus();
    pt::Pump();
    pt::TypeText(L"收盘价");
    pt::KeyPress(VK_LEFT);
    // The left arrow has put the caret before the third character, so the bracket goes in at 2 and
    // the caret ends at 3.
    pt::TypeText(L"(");
    pt::Pump();
    EXPECT_EQ(Text(edit), L"收盘(价");
    long a = 0, b = 0;
    edit.GetSel(a, b);
    EXPECT_EQ(a, 3);

    // Dialog templates name the class in capitals; the class keeps its own name.
    HWND h = CreateWindowExW(0, L"RICHEDIT20W", L"文本", WS_CHILD | WS_VISIBLE | ES_MULTILINE, 0, 220, 200, 40,
                             parent.m_hWnd, nullptr, nullptr, nullptr);
    // The window is found under the capitalised name because class names are compared without
    // regard to case. As a child of parent it is destroyed in TearDown.
    ASSERT_TRUE(h);
    WCHAR cls[32] = {};
    GetClassNameW(h, cls, 32);
    EXPECT_EQ(std::wstring(cls), L"RichEdit20W");
    WCHAR buf[16] = {};
    GetWindowTextW(h, buf, 16);
    EXPECT_EQ(std::wstring(buf), L"文本");
}
