// The self-drawn caption label: value splitting, figure colours by the change, the
// title alone at 15 px, the bottom lines, and colours taken from the view it sits in.
#include "common/StaticSD.h"

#include "afx.h"
#include "ctrlpack/FaceScheme.h"
#include "ctrlpack/SkinManager.h"
#include "ioview/base/IoViewBase.h"
#include "platform_test.h"
#include "../picture_checks.h"

#include <gtest/gtest.h>

#include <set>

namespace pt = platform::test;

namespace {

// A view whose colour slots are easy to tell apart on the picture.
class PaletteView : public CIoViewBase {
public:
    IOVIEW_PLAIN_OPERATIONS()
    COLORREF GetIoViewColor(E_SysColor e) override
    {
        // Each slot used by the tests has its own colour. The near-black default differs from all
        // of them, so a label asking for some other slot shows up as a wrong pixel.
        switch (e) {
        case ESCBackground: return RGB(0, 0, 0);
        case ESCText: return RGB(200, 200, 0);
        case ESCRise: return RGB(255, 0, 0);
        case ESCKeep: return RGB(128, 128, 128);
        case ESCFall: return RGB(0, 255, 0);
        default: return RGB(1, 1, 1);
        }
    }
};

struct LabelHost {
    PaletteView view;
    CStaticSD label;
    LabelHost(int width = 420, int height = 40)
    {
        view.CreateEx(0, AfxRegisterWndClass(0), L"View", WS_POPUP | WS_VISIBLE, 60, 60, width, height + 20, nullptr,
                      nullptr);
        label.Create(L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, width, height), &view, 2001);
        pt::Pump();
    }
    // The label goes before the view, since destroying the parent window first would take the
    // child's window with it.
    ~LabelHost()
    {
        label.DestroyWindow();
        view.DestroyWindow();
        pt::Pump();
    }
    pt::Capture Shot()
    {
        // The label is marked dirty and the messages are pumped before the capture, so the picture
        // shows the texts set last.
        label.Invalidate();
        pt::Pump();
        return pt::CaptureWindow(label.GetSafeHwnd());
    }
};

// The upper bounds are exclusive, so neighbouring strips such as 0..15 and 15..120 share no pixel.
std::set<COLORREF> ColoursIn(const pt::Capture& c, int x0, int x1, int y0, int y1)
{
    std::set<COLORREF> s;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            s.insert(c.at(x, y));
    return s;
}

// Only exact matches count. Blended pixels at the edges of smoothed letters are ignored, so a
// colour is found only where a stroke reaches it fully.
bool HasColour(const pt::Capture& c, COLORREF clr, int x0, int x1, int y0, int y1)
{
    return ColoursIn(c, x0, x1, y0, y1).count(clr) > 0;
}

} // namespace

TEST(StaticSD, SplitsTheValueAndPicksTheFigureColour)
{
    // A part counts only when a '|' closes it: "5.01|+0.30" gives just the first part, and "5.01"
    // gives none. After the second '|' the rest stays whole, as in "c|d". An empty or non-numeric
    // change takes the rise colour, and so does 0.001, while 0.00 takes the unchanged one.
    struct Case {
        const wchar_t *value, *a, *b, *c;
        int slot;
    } cases[] = {
        {L"12.5|+0.30|+2.46%", L"12.5", L"+0.30", L"+2.46%", ESCRise},
        {L"5.01|-0.12|-2.34%", L"5.01", L"-0.12", L"-2.34%", ESCFall},
        {L"5.01|0.00|0.00%", L"5.01", L"0.00", L"0.00%", ESCKeep},
        {L"5.01|0.001|x", L"5.01", L"0.001", L"x", ESCRise},
        {L"5.01|+0.30", L"5.01", L"", L"", ESCRise},
        {L"5.01", L"", L"", L"", ESCRise},
        {L"a|b|c|d", L"a", L"b", L"c|d", ESCRise},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CStringA(c.value).GetString());
        CString a, b, cc;
        CStaticSD::SplitValue(c.value, a, b, cc);
        EXPECT_EQ(a, CString(c.a));
        EXPECT_EQ(b, CString(c.b));
        EXPECT_EQ(cc, CString(c.c));
        // The colour depends on the middle part alone, not on the price or the percentage.
        EXPECT_EQ(CStaticSD::FigureColorSlot(b), c.slot);
    }
}

TEST(StaticSD, TitleAloneStartsAt15InSkinTitleColourOverTheBottomLines)
{
    LabelHost h;
    h.label.SetTexts(L"买卖队列(深圳)", L"");
    pt::Capture c = h.Shot();
    ASSERT_EQ(c.width, 420);
    CSkinManager* skin = CSkinManager::Ins();
    const COLORREF title = skin->GetOneColor(ESOCTitleText);
    EXPECT_EQ(c.at(5, 5), RGB(0, 0, 0));  // the view's background
    // The lowest two rows of the label each have their own line colour. At a height of 40 these
    // are rows 38 and 39.
    EXPECT_EQ(c.at(10, c.height - 2), skin->GetOneColor(ESOCBottomLine1));
    EXPECT_EQ(c.at(300, c.height - 1), skin->GetOneColor(ESOCBottomLine2));
    // The search stops above the two line rows, so a line colour equal to the title colour cannot
    // be mistaken for text.
    EXPECT_FALSE(HasColour(c, title, 0, 15, 0, c.height - 2));
    EXPECT_TRUE(HasColour(c, title, 15, 120, 0, c.height - 2));
    EXPECT_FALSE(HasColour(c, title, 250, 420, 0, c.height - 2));
}

TEST(StaticSD, FiguresTakeTheViewColourOfTheChange)
{
    struct Case {
        const wchar_t* value;
        COLORREF want;
    } cases[] = {{L"12.5|+0.30|+2.46%", RGB(255, 0, 0)},
                 {L"5.01|-0.12|-2.34%", RGB(0, 255, 0)},
                 {L"5.01|0.00|0.00%", RGB(128, 128, 128)}};
    const COLORREF figureColours[] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(128, 128, 128)};
    // One label serves all cases, so a figure colour left over from the previous value would be
    // caught by the check for the other colours.
    LabelHost h;
    for (const Case& cs : cases) {
        SCOPED_TRACE(CStringA(cs.value).GetString());
        h.label.SetTexts(L"估值(元)", cs.value);
        pt::Capture c = h.Shot();
        // The figures stand at the right, the small pair ending 20 px from the edge.
        EXPECT_TRUE(HasColour(c, cs.want, 200, 400, 0, c.height - 2));
        // This strip is the 20 px margin at the right edge of the 420 px label.
        EXPECT_FALSE(HasColour(c, cs.want, 400, 420, 0, c.height));
        for (COLORREF other : figureColours)
            if (other != cs.want) {
                EXPECT_FALSE(HasColour(c, other, 0, 420, 0, c.height));
            }
        // The name large at the left in the skin's title colour, the suffix in colour 1.
        EXPECT_TRUE(HasColour(c, CSkinManager::Ins()->GetOneColor(ESOCTitleText), 10, 80, 0, c.height - 2));
        // RGB(200, 200, 0) is what the view above returns for ESCText, so the bracketed suffix is
        // coloured by the view and not by the skin.
        EXPECT_TRUE(HasColour(c, RGB(200, 200, 0), 40, 200, 0, c.height - 2));
    }
    // Without '|' only the title parts are drawn.
    h.label.SetTexts(L"估值(元)", L"12.5");
    pt::Capture c = h.Shot();
    for (COLORREF clr : figureColours)
        EXPECT_FALSE(HasColour(c, clr, 0, 420, 0, c.height));
}

TEST(StaticSD, OutsideAViewFiguresUseTheFaceSchemeTextColour)
{
    // The parent is a plain STATIC window and no CIoViewBase, so there is no view to ask and the
    // label has to fall back on the face scheme.
    HWND host = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 60, 60, 420, 60, nullptr, nullptr,
                                  nullptr, nullptr);
    CStaticSD label;
    label.Create(L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 420, 40), CWnd::FromHandle(host), 2002);
    label.SetTexts(L"估值(元)", L"5.01|-0.12|-2.34%");
    pt::Pump();
    pt::Capture c = pt::CaptureWindow(label.GetSafeHwnd());
    CFaceScheme* face = CFaceScheme::Instance();
    EXPECT_EQ(c.at(5, 5), face->GetSysColor(ESCBackground));
    // The change is negative, yet the figures take the text colour: without a view, rise and fall
    // are not told apart.
    EXPECT_TRUE(HasColour(c, face->GetSysColor(ESCText), 250, 400, 0, c.height - 2));
    // If the scheme uses one colour for both slots, its absence cannot be checked.
    if (face->GetSysColor(ESCFall) != face->GetSysColor(ESCText)) {
        EXPECT_FALSE(HasColour(c, face->GetSysColor(ESCFall), 250, 400, 0, c.height - 2));
    }
    label.DestroyWindow();
    ::DestroyWindow(host);
    pt::Pump();
}

TEST(StaticSD, RepeatedPaintingGivesTheSamePicture)
{
    // Fonts made for each paint are released after the old font is selected back: a
    // leak or a font deleted while selected would change later pictures.
    LabelHost h;
    h.label.SetTexts(L"估值(元)", L"12.5|+0.30|+2.46%");
    pt::Capture first = h.Shot();
    // UpdateWindow paints at once, so this makes 300 separate paints. Invalidate alone would let
    // Windows merge them into a single one.
    for (int i = 0; i < 300; ++i) {
        h.label.Invalidate();
        h.label.UpdateWindow();
    }
    pt::Capture later = h.Shot();
    EXPECT_EQ(first.pixels, later.pixels);
}

TEST(StaticSD, ScreenshotsInBothSkins)
{
    const int old = CSkinManager::GetSkinType();
    for (int skin : {0, 1}) {
        // The skin is switched before the windows exist, so they are painted in it from the start.
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
        HWND host = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 60, 60, 420, 90, nullptr, nullptr,
                                      nullptr, nullptr);
        CStaticSD a, b;
        a.Create(L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 420, 40), CWnd::FromHandle(host), 2003);
        b.Create(L"", WS_CHILD | WS_VISIBLE, CRect(0, 45, 420, 85), CWnd::FromHandle(host), 2004);
        // One label shows a title alone and the other a title with figures, so a single picture
        // holds both layouts.
        a.SetTexts(L"买卖队列(深圳A股)", L"");
        b.SetTexts(L"估值(元/股)", L"12.5|+0.30|+2.46%");
        pt::Pump();
        EXPECT_TRUE(picture::SavedWithItsTexts(host, std::string("static_sd_") + (skin ? "white" : "black") + ".png"));
        a.DestroyWindow();
        b.DestroyWindow();
        ::DestroyWindow(host);
        pt::Pump();
    }
    // The skin is shared by the whole process, so later tests would otherwise run in the last one
    // used here.
    CSkinManager::Ins()->ChangeSkinType(old, CString(), false);
}
