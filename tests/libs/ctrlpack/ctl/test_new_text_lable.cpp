// CNewTextLable lays text runs and rules out in its area (wrapping Chinese anywhere, Latin
// words whole, centring the centred runs' lines) and draws them at a scroll position.
#include "ctl_test_support.h"

#include "ctrlpack/NewTextLable.h"

using namespace ctltest;

namespace {

// Joins the pieces of a line from left to right. A rule or an empty line has no pieces and gives
// an empty string.
CString LineText(const CNewTextLable::T_Line& Line)
{
    CString Str;
    for (const CNewTextLable::T_Piece& Piece : Line.m_aPieces)
        Str += Piece.m_StrText;
    return Str;
}

class TextLableTest : public SkinTest {};

} // namespace

TEST_F(TextLableTest, RunsWrapInsideTheAreaLessItsMargins)
{
    const CGraphTextFont Font(RGB(0, 0, 0), -14);
    struct Case {
        const char* what;
        CString text;
        int areaWidth;
        int mode;
    };
    const Case cases[] = {
        {"Chinese wraps between any characters", L"沪深两市成交额较上一交易日放大，银行保险板块领涨，科技股震荡整理。", 200,
         CGraphTextLine::kTextFlow},
        {"Latin words stay whole", L"market breadth improved across the broad index today", 180,
         CGraphTextLine::kTextFlow},
        {"a word wider than the area is cut", L"Supercalifragilisticexpialidocious", 90, CGraphTextLine::kTextFlow},
        {"centred lines wrap the same way", L"央行开展逆回购操作维护流动性合理充裕", 150, CGraphTextLine::kTextCentred},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CNewTextLable Label;
        // Margins of 10 on each side leave the area's width less 20 for text, so 200 gives lines
        // of at most 180.
        Label.InitStatus(CRect(0, 0, c.areaWidth, 400), 10, 10);
        Label.AddText(0, c.text, Font, c.mode);
        // Lines are read only after this call, which lays out the runs added so far.
        Label.MakeUpText();
        const auto& Lines = Label.GetLines();
        // A text that fits on one line would not test wrapping.
        ASSERT_GT(Lines.size(), 1u);
        CString StrAll;
        int y = 0;
        for (const auto& Line : Lines) {
            EXPECT_LE(Line.m_iWidth, c.areaWidth - 20);
            EXPECT_GT(Line.m_iWidth, 0);
            // m_iY counts from the top of the text, not of the area: the first line is at 0 and
            // the margin is left out.
            EXPECT_EQ(Line.m_iY, y);  // lines follow one another
            y += Line.m_iHeight;
            EXPECT_EQ(Line.m_bCentred, c.mode == CGraphTextLine::kTextCentred);
            StrAll += LineText(Line);
        }
        // Nothing lost but the blanks where a line broke.
        CString StrExpected = c.text;
        // Blanks at a line break are dropped, so they are taken out of both strings before
        // comparing.
        StrExpected.Remove(L' ');
        StrAll.Remove(L' ');
        EXPECT_EQ(StrAll, StrExpected);
        // Only the sentence beginning with "market" takes this branch.
        if (c.text[0] == L'm') {
            for (const auto& Line : Lines) {
                const CString Str = LineText(Line);
                // No word of that sentence ends in "m", so a line ending in it can only come from
                // cutting "improved" or "market".
                EXPECT_NE(Str.Right(1), L"m") << "a word was split";
                EXPECT_NE(Str.Left(1), L" ");
            }
        }
        // The size covers the widest line and every line, margins included.
        const CSize size = Label.GetTextMaxSize();
        EXPECT_LE(size.cx, c.areaWidth);
        // After the loop y is the sum of all line heights. The 20 is the top and bottom margin.
        EXPECT_EQ(size.cy, y + 20);
    }
}

TEST_F(TextLableTest, BreaksRulesAndRunsOfSeveralFontsShareLines)
{
    CNewTextLable Label;
    Label.InitStatus(CRect(0, 0, 400, 300), 10, 10);
    Label.AddText(0, L"标题", CGraphTextFont(RGB(105, 105, 105), -17, 600), CGraphTextLine::kTextCentred);
    Label.AddText(3, L"\n", CGraphTextFont(), CGraphTextLine::kTextFlow);
    Label.AddLineFlag(4, RGB(153, 0, 0), CGraphTextLine::kLineThick);
    Label.AddText(6, L"\n", CGraphTextFont(), CGraphTextLine::kTextFlow);
    Label.AddText(7, L"小字", CGraphTextFont(RGB(0, 0, 0), -12), CGraphTextLine::kTextFlow);
    Label.AddText(9, L"大字\r\n", CGraphTextFont(RGB(0, 0, 0), -20), CGraphTextLine::kTextFlow);
    Label.MakeUpText();
    const auto& Lines = Label.GetLines();
    // The four are the title, the rule, the empty line and the line with both small and large
    // text. The closing "\r\n" ends the last one without adding a fifth.
    ASSERT_EQ(Lines.size(), 4u);
    EXPECT_EQ(LineText(Lines[0]), L"标题");
    EXPECT_TRUE(Lines[0].m_bCentred);
    EXPECT_EQ(Lines[1].m_iSeparator, 2);
    EXPECT_TRUE(Lines[1].m_aPieces.empty());
    // The "\n" after a rule is an empty line of its font's height.
    EXPECT_TRUE(Lines[2].m_aPieces.empty());
    EXPECT_GT(Lines[2].m_iHeight, 0);
    // Two fonts on one line: the line is as high as the larger one; "\r" is dropped.
    ASSERT_EQ(Lines[3].m_aPieces.size(), 2u);
    EXPECT_EQ(Lines[3].m_aPieces[0].m_StrText, L"小字");
    EXPECT_EQ(Lines[3].m_aPieces[1].m_StrText, L"大字");
    // The second run starts where the first ends, so m_iX is measured from the start of the line.
    EXPECT_EQ(Lines[3].m_aPieces[1].m_iX, Lines[3].m_aPieces[0].m_iWidth);
    EXPECT_GT(Lines[3].m_iHeight, Lines[2].m_iHeight);
    // Centring belongs to the line: the centred title does not affect the flowing runs after it.
    EXPECT_FALSE(Lines[3].m_bCentred);
}

TEST_F(TextLableTest, DrawsAtTheScrollPositionInsideItsRectangleOnly)
{
    CNewTextLable Label;
    Label.InitStatus(CRect(0, 0, 300, 200), 10, 10);
    Label.AddLineFlag(0, RGB(255, 0, 0), CGraphTextLine::kLineThick);
    // The breaks push the two rules far enough apart for one scroll position to hide the red and
    // still show the blue.
    Label.AddText(2, L"\n\n\n\n\n\n", CGraphTextFont(RGB(0, 0, 0), -14), CGraphTextLine::kTextFlow);
    Label.AddLineFlag(8, RGB(0, 0, 255), CGraphTextLine::kLineThin);
    Label.MakeUpText();
    const auto& Lines = Label.GetLines();
    ASSERT_GE(Lines.size(), 3u);
    const int yBlue = 10 + Lines.back().m_iY + (Lines.back().m_iHeight - 1) / 2;
    CHost host(300, 200, RGB(255, 255, 255));
    // Starting at 40 instead of 0 leaves a strip above, where any paint outside the rectangle
    // shows up.
    const CRect rcDraw(0, 40, 300, 200);
    struct Case {
        int scroll;
        bool red, blue;
    };
    // The second scroll value puts the blue rule at 40 + yBlue - (yBlue - 45), which is row 85,
    // and moves the red one above the rectangle.
    for (const Case& c : {Case{0, true, true}, Case{yBlue - 45, false, true}}) {
        SCOPED_TRACE(c.scroll);
        // The lambda holds c by reference, so the painting has to happen within this pass of the
        // loop, which Invalidate and Pump bring about.
        host.m_onPaint = [&](CDC* pDC) { Label.Draw(pDC, rcDraw, CPoint(0, c.scroll)); };
        host.Invalidate();
        pt::Pump();
        const pt::Capture cap = pt::CaptureWindow(host.m_hWnd);
        int red = 0, blue = 0;
        for (int y = 0; y < 200; ++y) {
            // Each matching row of column 150 adds one, so the sum is the rule's thickness: 2 for
            // the thick one and 1 for the thin one.
            red += Near(cap.at(150, y), RGB(255, 0, 0), 30);
            blue += Near(cap.at(150, y), RGB(0, 0, 255), 30);
            if (y < rcDraw.top) {
                EXPECT_TRUE(Near(cap.at(150, y), RGB(255, 255, 255))) << "painted above its rectangle at " << y;
            }
        }
        EXPECT_EQ(red == 2, c.red);
        EXPECT_EQ(blue, c.blue ? 1 : 0);
        if (c.blue) {
            EXPECT_TRUE(Near(cap.at(150, rcDraw.top + yBlue - c.scroll), RGB(0, 0, 255), 30));
        }
        // The rules run between the margins.
        EXPECT_TRUE(Near(cap.at(5, rcDraw.top + yBlue - c.scroll), RGB(255, 255, 255)));
    }
}
