// The formula box: typed ASCII letters reach it in upper case (other characters as typed),
// and a coloured selection keeps its colour.
#include "ctl_test_support.h"

#include "ctrlpack/RichEditFormular.h"
#include "richedit.h"

using namespace ctltest;

namespace {

// Feeds the formula box single characters and selections, then reads text and colours back from
// the control. ColourOf selects the character it examines, so it replaces the current selection;
// the colour test therefore sets both colours before it reads one.
COLORREF ColourOf(CRichEditFormular& box, long pos)
{
    box.SetSel(pos, pos + 1);
    CHARFORMAT2 cf = {};
    cf.cbSize = sizeof(cf);
    box.GetSelectionCharFormat(cf);
    return cf.crTextColor;
}

}  // namespace

TEST(RichEditFormular, TypingUpperCasesLettersOnly)
{
    CHost host;
    CRichEditFormular box;
    ASSERT_TRUE(box.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE, CRect(10, 10, 300, 120), &host, 100));
    struct Case {
        bool upper;
        const wchar_t* typed;
        const wchar_t* text;
    };
    const Case cases[] = {
        {true, L"ma(close,5);", L"MA(CLOSE,5);"},
        {true, L"x:'中文abc'", L"X:'中文ABC'"},
        {true, L"é", L"é"},  // beyond ASCII: as typed
        {false, L"ma", L"ma"},
    };
    for (const Case& c : cases) {
        box.SetWindowText(L"");
        box.SetUpperCaseTyping(c.upper);
        // Each character goes in as its own WM_CHAR, the message that typing produces;
        // SetWindowText would bypass the conversion.
        for (const wchar_t* p = c.typed; *p; ++p)
            box.SendMessage(WM_CHAR, WPARAM(*p), 1);
        CString text;
        box.GetWindowText(text);
        EXPECT_EQ(text, c.text) << c.typed;
    }
}

TEST(RichEditFormular, ASelectionTakesItsColour)
{
    CHost host;
    CRichEditFormular box;
    ASSERT_TRUE(box.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE, CRect(10, 10, 300, 120), &host, 100));
    box.SetWindowText(L"K:MA(CLOSE,5);");
    // The end is exclusive: 2 to 4 covers MA, and 11 to 12 below covers the 5.
    box.SetSel(2, 4);
    box.SetSelectColor(0xFF0000);
    box.SetSel(11, 12);
    box.SetSelectColor(0x009600);
    EXPECT_EQ(ColourOf(box, 2), COLORREF(0xFF0000));
    EXPECT_EQ(ColourOf(box, 3), COLORREF(0xFF0000));
    EXPECT_EQ(ColourOf(box, 11), COLORREF(0x009600));
    // Position 5 is the C of CLOSE, outside both selections, so the colour must not have spread.
    EXPECT_NE(ColourOf(box, 5), COLORREF(0xFF0000));
}
