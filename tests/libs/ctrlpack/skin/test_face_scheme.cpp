// The face scheme: faces per view type and per child frame, key names, font steps,
// colour styles, persistence (a damaged file kept aside) and the fonts it creates.
#include "ctrlpack/FaceScheme.h"
#include "ctrlpack/FontFactory.h"
#include "ctrlpack/IoViewBase.h"
#include "ctrlpack/SkinManager.h"
#include "damagedfile.h"
#include "platform_test.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>

namespace {

// Weighted brightness from 0 to 255. The weights add up to 1000, so white gives 255 and pure red
// gives 255 * 299 / 1000 = 76.
int Luma(COLORREF c)
{
    return (GetRValue(c) * 299 + GetGValue(c) * 587 + GetBValue(c) * 114) / 1000;
}

// View classes of a small view-type table.
class CFaceViewA : public CWnd {
    // Gives the class its own runtime class, which the table refers to and which face lookups
    // match against.
    DECLARE_DYNAMIC(CFaceViewA)
};
IMPLEMENT_DYNAMIC(CFaceViewA, CWnd)
class CFaceViewB : public CWnd {
    DECLARE_DYNAMIC(CFaceViewB)
};
IMPLEMENT_DYNAMIC(CFaceViewB, CWnd)
class CFaceViewADerived : public CFaceViewA {   // not in the table: answers as A
    DECLARE_DYNAMIC(CFaceViewADerived)
};
IMPLEMENT_DYNAMIC(CFaceViewADerived, CFaceViewA)

T_IoViewObject g_aTable[] = {
    T_IoViewObject(33351, 0, 0, L"视图A", L"視圖A", L"视图A", L"A", L"", L"FaceViewA", 1, RUNTIME_CLASS(CFaceViewA)),
    T_IoViewObject(33352, 0, 1, L"视图B", L"視圖B", L"视图B", L"B", L"", L"FaceViewB", 2, RUNTIME_CLASS(CFaceViewB)),
    T_IoViewObject(33353, 0, 0, L"空", L"空", L"空", L"-", L"", L"Empty", 4, nullptr),
};

// Has no runtime class of its own and so reports CWnd's, which matches no row of the table. That
// makes it usable as a frame, a pane or a window of unknown type.
class CPlainWnd : public CWnd {
public:
    // Creation is separate from construction so that a test can also use the object without a
    // window. A null parent is allowed and gives a top-level window.
    bool Make(CWnd* pParent, DWORD style, int cx = 300, int cy = 200)
    {
        LPCTSTR cls = AfxRegisterWndClass(0, nullptr, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
        return CreateEx(0, cls, L"", style, 0, 0, cx, cy, pParent ? pParent->GetSafeHwnd() : nullptr, nullptr) != 0;
    }
    ~CPlainWnd() override
    {
        if (m_hWnd)
            DestroyWindow();
    }
};

class FaceSchemeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The skin is set before the old scheme is dropped, so the instance made by the next
        // Face() call starts under the black skin whatever the previous test left behind.
        CSkinManager::Ins()->ChangeSkinType(ESTBlack, L"", false);
        CFaceScheme::DelInstance();
        // The table has static storage and so outlives each test's scheme. TearDown withdraws it
        // again, so later tests do not see these view types.
        CFaceScheme::SetIoViewObjects(int(std::size(g_aTable)), g_aTable);
    }
    void TearDown() override
    {
        CFaceScheme::SetIoViewObjects(0, nullptr);
        CFaceScheme::DelInstance();
    }
    // Fetched anew on each call, because some tests delete the instance halfway and a stored
    // pointer would then dangle.
    CFaceScheme* Face() { return CFaceScheme::Instance(); }

    // Fills every colour index, so a test can check the first and the last entry and know which
    // source the whole array came from.
    static void FillColors(COLORREF* c, COLORREF v) { std::fill(c, c + ESCCount, v); }
};

TEST_F(FaceSchemeTest, ViewTypeFacesAreKeptPerClassAndFoundByKind)
{
    ASSERT_EQ(2, Face()->GetIoViewTypeFaceObjectCount());   // the entry without a class has none

    T_IoViewTypeFaceObject faceA;
    // The face is edited in a local object and handed back through UpdateIoViewTypeFaceObjectList,
    // which finds the entry to replace by its view class.
    ASSERT_TRUE(Face()->GetIoViewTypeFaceObject(RUNTIME_CLASS(CFaceViewA), faceA));
    faceA.m_aColors[ESCBackground] = RGB(1, 2, 3);
    faceA.m_aFonts[ESFNormal].m_stLogfont.lfHeight = -22;
    Face()->UpdateIoViewTypeFaceObjectList(faceA);
    EXPECT_EQ(2, Face()->GetIoViewTypeFaceObjectCount());   // replaced, not added

    // These objects never get a window. The lookup goes by runtime class, so none is needed.
    CFaceViewA viewA;
    CFaceViewB viewB;
    CFaceViewADerived viewDerived;
    CPlainWnd other;
    T_IoViewTypeFaceObject out;
    ASSERT_TRUE(Face()->GetIoViewTypeFaceObject(&viewA, out));
    EXPECT_EQ(RGB(1, 2, 3), out.m_aColors[ESCBackground]);
    EXPECT_EQ(-22, out.m_aFonts[ESFNormal].m_stLogfont.lfHeight);
    ASSERT_TRUE(Face()->GetIoViewTypeFaceObject(&viewDerived, out));
    // The answer names the table's class, not the derived one, so a derived view shares the face
    // of its base.
    EXPECT_EQ(RUNTIME_CLASS(CFaceViewA), out.m_pIoViewClass);
    ASSERT_TRUE(Face()->GetIoViewTypeFaceObject(&viewB, out));
    // B still has the global colour, so the change to A stayed with A.
    EXPECT_EQ(Face()->GetSysColorEx(ESCBackground), out.m_aColors[ESCBackground]);
    EXPECT_FALSE(Face()->GetIoViewTypeFaceObject(&other, out));
    // The cast picks the window overload; a bare nullptr would also fit the one taking a runtime
    // class.
    EXPECT_FALSE(Face()->GetIoViewTypeFaceObject(static_cast<CWnd*>(nullptr), out));
}

TEST_F(FaceSchemeTest, NewViewTakesTypeFaceInModeOneFrameFaceInModeFourElseGlobal)
{
    // Locals are destroyed in reverse order, so the views and the pane declared later go before
    // the frames that contain them.
    CPlainWnd frameA, frameB, pane;
    ASSERT_TRUE(frameA.Make(nullptr, WS_POPUP));
    ASSERT_TRUE(frameB.Make(nullptr, WS_POPUP));
    ASSERT_TRUE(pane.Make(&frameA, WS_CHILD | WS_VISIBLE));

    CFaceViewA view;   // a view two levels below frame A
    LPCTSTR cls = AfxRegisterWndClass(0);
    ASSERT_TRUE(view.CreateEx(0, cls, L"", WS_CHILD, 0, 0, 50, 50, pane.GetSafeHwnd(), nullptr));
    CFaceViewA loose;  // a view in no registered frame
    // frameB never gets a face, so a search upwards from this view finds no registered frame.
    ASSERT_TRUE(loose.CreateEx(0, cls, L"", WS_CHILD, 0, 0, 50, 50, frameB.GetSafeHwnd(), nullptr));

    T_IoViewTypeFaceObject typeFace;
    ASSERT_TRUE(Face()->GetIoViewTypeFaceObject(RUNTIME_CLASS(CFaceViewA), typeFace));
    // The three sources use a different primary each: red for the view type, green for the frame,
    // blue for the global scheme. A single colour then tells which one answered.
    FillColors(typeFace.m_aColors, RGB(10, 0, 0));
    Face()->UpdateIoViewTypeFaceObjectList(typeFace);

    T_ChildFrameFaceObject frameFace;
    // The frame's address is the key of the entry, which is also what DelChildFrameFaceObject
    // takes below.
    frameFace.m_pChildFrame = &frameA;
    FillColors(frameFace.m_aColors, RGB(0, 40, 0));
    Face()->UpdateChildFrameFaceObjectList(frameFace);

    COLORREF global[ESCCount];
    FillColors(global, RGB(0, 0, 90));
    Face()->SetNowUseColors(global);

    // source is what GetIoViewFace returns, and it can differ from the mode. In child-frame mode
    // the loose view falls back to the global colours and reports EFERCurrentView, as both views
    // do in the remaining modes.
    struct Case {
        int mode;
        CWnd* view;
        int source;
        COLORREF background;
    } const cases[] = {{EFERSameClass, &view, EFERSameClass, RGB(10, 0, 0)},
                       {EFERSameClass, &loose, EFERSameClass, RGB(10, 0, 0)},
                       {EFERSameChildFrame, &view, EFERSameChildFrame, RGB(0, 40, 0)},
                       {EFERSameChildFrame, &loose, EFERCurrentView, RGB(0, 0, 90)},
                       {EFERAllViews, &view, EFERCurrentView, RGB(0, 0, 90)},
                       {EFERCurrentView, &view, EFERCurrentView, RGB(0, 0, 90)}};
    for (const Case& c : cases) {
        Face()->SetMode(c.mode);
        COLORREF colors[ESCCount];
        CFontNode fonts[ESFCount];
        EXPECT_EQ(c.source, Face()->GetIoViewFace(c.view, colors, fonts)) << c.mode;
        EXPECT_EQ(c.background, colors[ESCBackground]) << c.mode;
        // The last index shows that the whole array was filled, not just its start.
        EXPECT_EQ(c.background, colors[ESCCount - 1]) << c.mode;
    }

    // The child-frame face is found from the frame itself and from any window below it.
    T_ChildFrameFaceObject out;
    EXPECT_TRUE(Face()->GetChildFrameFaceObject(&frameA, out));
    EXPECT_TRUE(Face()->GetChildFrameFaceObject(&view, out));
    EXPECT_EQ(&frameA, out.m_pChildFrame);
    EXPECT_FALSE(Face()->GetChildFrameFaceObject(&loose, out));
    // Lookups from windows below the frame have to fail as well once its entry is gone.
    Face()->DelChildFrameFaceObject(&frameA);
    EXPECT_FALSE(Face()->GetChildFrameFaceObject(&view, out));
    EXPECT_EQ(0, Face()->GetChildFrameFaceObjectCount());
}

TEST_F(FaceSchemeTest, FontGrowthMovesByStepsAndStopsAtItsLimits)
{
    // The sign is kept and the step applies to the magnitude: -14 grows to -15, 17 grows to 18. 28
    // and 10 are the ends of the range, and heights beyond them, such as -40 or 9, come back
    // unchanged, as does 0.
    struct Case {
        BOOL larger;
        long height, expected;
    } const cases[] = {{TRUE, -14, -15},  {FALSE, -14, -13}, {TRUE, 17, 18},    {FALSE, -17, -16},
                       {TRUE, -28, -28},  {FALSE, -10, -10}, {TRUE, -40, -40},  {FALSE, 9, 9},
                       {TRUE, 0, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, Face()->GetFontHeight(c.larger, c.height)) << c.height << " " << c.larger;

    // Ctrl+Up pressed again and again: the text font grows to the largest step and stays.
    long h = -14;
    int steps = 0;
    // Stops when a step returns the height it was given, so it relies on the largest step
    // answering with itself. steps counts the real moves.
    for (long next = Face()->GetFontHeight(TRUE, h); next != h; next = Face()->GetFontHeight(TRUE, h), ++steps)
        h = next;
    std::vector<int> all = Face()->GetAllCanUseFontHeight();
    ASSERT_FALSE(all.empty());
    EXPECT_TRUE(std::is_sorted(all.begin(), all.end()));
    // The list holds positive heights while h is negative, hence the sign change.
    EXPECT_EQ(-all.back(), h);
    // The number of entries after 14 is the number of moves. In a list 12, 14, 16 the distance
    // from 14 to the end is 2, less one gives one move.
    EXPECT_EQ(int(all.end() - std::find(all.begin(), all.end(), 14)) - 1, steps);
}

TEST_F(FaceSchemeTest, CreatedFontDrawsTextOfTheRequestedHeight)
{
    HDC screen = ::GetDC(nullptr);
    HDC dc = ::CreateCompatibleDC(screen);
    // Made compatible with the screen, not with dc: a new memory DC holds a monochrome bitmap, and
    // one made to match it would be monochrome as well.
    HBITMAP bmp = ::CreateCompatibleBitmap(screen, 160, 80);
    ::ReleaseDC(nullptr, screen);
    HGDIOBJ oldBmp = ::SelectObject(dc, bmp);

    int inkHeights[2] = {};
    const int heights[2] = {20, 40};
    for (int k = 0; k < 2; ++k) {
        LOGFONT lf;
        CFaceScheme::GetDefaultSysFont(ESFNormal, lf);
        // A negative lfHeight asks for the character height without internal leading; a positive
        // one would mean the cell height.
        lf.lfHeight = -heights[k];
        // The caller owns the returned font, so the unique_ptr deletes it at the end of each
        // round.
        std::unique_ptr<CFont> font(CFaceScheme::CreateFontIndirectW(&lf));
        ASSERT_NE(nullptr, font);
        LOGFONT back;
        font->GetLogFont(&back);
        EXPECT_EQ(-heights[k], back.lfHeight);

        // The whole bitmap is whitened each round, otherwise the first glyph's ink would be
        // measured together with the second.
        RECT rc = {0, 0, 160, 80};
        ::FillRect(dc, &rc, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
        // The old font is kept so that it can be selected again before the new one is deleted.
        HGDIOBJ oldFont = ::SelectObject(dc, font->GetSafeHandle());
        TEXTMETRIC tm;
        ASSERT_TRUE(::GetTextMetrics(dc, &tm));
        // Cell height minus internal leading is the character height that was asked for. One pixel
        // of tolerance covers rounding in the font's scaling.
        EXPECT_NEAR(heights[k], tm.tmHeight - tm.tmInternalLeading, 1);
        ::SetTextColor(dc, RGB(0, 0, 0));
        ::SetBkMode(dc, TRANSPARENT);
        ::TextOutW(dc, 4, 4, L"国", 1);
        // top becomes the first row with ink and bottom the last; -1 means no ink was found. Text
        // is black on white, so the red channel is enough, and faint edge pixels of 128 or more
        // are ignored.
        int top = -1, bottom = -1;
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 160; ++x)
                if (GetRValue(::GetPixel(dc, x, y)) < 128) {
                    if (top < 0)
                        top = y;
                    bottom = y;
                }
        ::SelectObject(dc, oldFont);
        ASSERT_GE(top, 0) << "nothing drawn";
        // Both rows count, hence the + 1: ink from row 6 to row 23 is 18 high.
        inkHeights[k] = bottom - top + 1;
        // A full-height ideograph fills most of the character height.
        EXPECT_GE(inkHeights[k], heights[k] * 7 / 10) << heights[k];
        // For a height of 40 the two bounds allow 28 to 41 rows, for 20 they allow 14 to 21.
        EXPECT_LE(inkHeights[k], heights[k] + 1) << heights[k];
    }
    // Doubling the height has to make the glyph clearly taller: 18 rows at the first size would
    // need more than 27 at the second. A font stuck at one size fails here.
    EXPECT_GT(inkHeights[1], inkHeights[0] * 3 / 2);
    EXPECT_EQ(nullptr, CFaceScheme::CreateFontIndirectW(static_cast<const LOGFONT*>(nullptr)));

    ::SelectObject(dc, oldBmp);
    ::DeleteObject(bmp);
    ::DeleteDC(dc);
}

TEST_F(FaceSchemeTest, KeyNamesCarryTheSuffixOfTheSkinInForce)
{
    CString name, height, weight, charset, outp;
    Face()->SetKeyNames(ESFSmall, name, height, weight, charset, outp);
    EXPECT_EQ(CString(L"SmallFontName_Black"), name);
    EXPECT_EQ(CString(L"SmallFontHeight_Black"), height);
    EXPECT_EQ(CString(L"SmallFontOutPrecision_Black"), outp);
    const T_SysColorObject* bk = Face()->GetSysColorObject(ESCBackground);
    ASSERT_NE(nullptr, bk);
    EXPECT_EQ(CString(L"ColorBackground_Black"), bk->m_StrKeyName);
    // ESCCount is one past the last colour, so it has no object.
    EXPECT_EQ(nullptr, Face()->GetSysColorObject(ESCCount));

    // Default properties: four per font, groups big 0, normal 4, small 8, text 12.
    struct Case {
        // A font's index and its property group are numbered differently: index 0 is the normal
        // font, while group 0 belongs to the big one. GetFontDefaultPropGroup translates between
        // them, and the first property of each group is the height.
        int font;
        const wchar_t* heightKey;
        long height;
    } const cases[] = {{ESFBig, L"BigFontHeight_Black", -16},
                       {ESFNormal, L"NormalFontHeight_Black", -14},
                       {ESFSmall, L"SmallFontHeight_Black", -12},
                       {ESFText, L"TextFontHeight_Black", -14}};
    for (const Case& c : cases) {
        const T_FontDefaultProp* p = Face()->GetFontDefaultProp(CFaceScheme::GetFontDefaultPropGroup(c.font));
        ASSERT_NE(nullptr, p);
        EXPECT_EQ(CString(c.heightKey), p->m_StrKeyName);
        EXPECT_EQ(c.height, p->m_lValue);
    }

    // The same scheme instance stays in use, so the names that follow show that it changes its key
    // suffix when the skin changes.
    ASSERT_TRUE(CSkinManager::Ins()->ChangeSkinType(ESTWhite, L"", false));
    Face()->SetKeyNames(7, name, height, weight, charset, outp);   // out of range: font 0
    EXPECT_EQ(CString(L"NormalFontName_White"), name);
    EXPECT_EQ(CString(L"NormalFontName_White"), Face()->GetKeyNameNormalFontName());
    EXPECT_EQ(CString(L"ColorBackground_White"), Face()->GetSysColorObject(0)->m_StrKeyName);
    // The white skin is in force here, yet the key ends in _Black: this function goes by the skin
    // it is given.
    EXPECT_EQ(CString(L"ColorText_Black"), CFaceScheme::GetSkinKeyNameVal(L"ColorText", ESTBlack));
    CSkinManager::Ins()->ChangeSkinType(ESTBlack, L"", false);
}

TEST_F(FaceSchemeTest, SkinSwitchResetsSystemColoursAndKeptFacesButKeepsFonts)
{
    CFontNode fonts[ESFCount];
    Face()->GetNowUseFonts(fonts);
    // Differs from the text font's default of -14, so a reset to defaults would be noticed below.
    fonts[ESFText].m_stLogfont.lfHeight = -20;
    Face()->SetNowUseFonts(fonts);
    T_IoViewTypeFaceObject faceA;
    ASSERT_TRUE(Face()->GetIoViewTypeFaceObject(RUNTIME_CLASS(CFaceViewA), faceA));
    faceA.m_aColors[ESCRise] = RGB(1, 1, 1);
    Face()->UpdateIoViewTypeFaceObjectList(faceA);

    ASSERT_TRUE(CSkinManager::Ins()->ChangeSkinType(ESTWhite, L"", false));
    EXPECT_EQ(CFaceScheme::GetDefaultSysColor(ESTWhite, ESCRise), Face()->GetSysColor(ESCRise));
    EXPECT_EQ(Face()->GetSysColor(ESCBackground), Face()->GetSysColorEx(ESCBackground));
    ASSERT_TRUE(Face()->GetIoViewTypeFaceObject(RUNTIME_CLASS(CFaceViewA), faceA));
    // The kept face now has the new skin's colour, so the custom RGB(1, 1, 1) did not survive the
    // switch.
    EXPECT_EQ(Face()->GetSysColor(ESCRise), faceA.m_aColors[ESCRise]);
    // The font height set before the switch is still there: fonts belong to the user's choice, not
    // to the skin.
    EXPECT_EQ(-20, Face()->GetNowUseFonts()[ESFText].m_stLogfont.lfHeight);
    CSkinManager::Ins()->ChangeSkinType(ESTBlack, L"", false);
}

TEST_F(FaceSchemeTest, ColourStylesSwapRiseAndFallForGreenRises)
{
    const std::vector<T_StyleData>& styles = Face()->GetStyleDataArray();
    ASSERT_EQ(5u, styles.size());
    // The array has five entries, but number 0 has no colour data behind it, and 5 is past the
    // end.
    EXPECT_EQ(nullptr, Face()->GetStyleData(0));
    EXPECT_EQ(nullptr, Face()->GetStyleData(5));
    COLORREF green[ESCCount], red[ESCCount], lightRed[ESCCount];
    ASSERT_TRUE(Face()->GetStyleData(1, green));
    ASSERT_TRUE(Face()->GetStyleData(2, red));
    ASSERT_TRUE(Face()->GetStyleData(4, lightRed));
    // Styles 1 and 2 exchange rise and fall and share the background, so they differ in the
    // direction of the colours and not in brightness.
    EXPECT_EQ(red[ESCRise], green[ESCFall]);
    EXPECT_EQ(red[ESCFall], green[ESCRise]);
    EXPECT_EQ(red[ESCBackground], green[ESCBackground]);
    // Styles 2 and 4 are compared by brightness, so the test does not depend on the exact
    // background colours.
    EXPECT_GT(Luma(lightRed[ESCBackground]), Luma(red[ESCBackground]));
    // The appearance page tells light styles by "浅" and red rises by "红涨".
    EXPECT_NE(-1, styles[4].m_StrName.Find(L"浅"));
    EXPECT_NE(-1, styles[4].m_StrName.Find(L"红涨"));
    EXPECT_EQ(-1, styles[1].m_StrName.Find(L"红涨"));

    Face()->SetH5RaiseStyle(false, true);
    // The first argument sets the red-rise flag and the second the tint flag. Using different
    // values shows that they are not swapped.
    EXPECT_EQ(0, Face()->GetH5Font().m_bRaiseRed);
    EXPECT_EQ(1, Face()->GetH5Font().m_bRaiseTint);
    Face()->SetH5FontHeight(-18);
    // The height is given in the negative LOGFONT manner and stored as its magnitude.
    EXPECT_EQ(18, Face()->GetH5Font().m_iAdditionalSize);
}

TEST_F(FaceSchemeTest, SchemeRoundTripsThroughTheUserFile)
{
    COLORREF colors[ESCCount];
    Face()->GetNowUseColors(colors);
    // From here on, each kind of setting the scheme holds is changed once: a colour, a face name,
    // a view type's face, the effect range and the bold flag. Each is checked again after
    // reloading.
    colors[ESCText] = RGB(7, 8, 9);
    Face()->SetNowUseColors(colors);
    CFontNode fonts[ESFCount];
    Face()->GetNowUseFonts(fonts);
    wcscpy(fonts[ESFBig].m_stLogfont.lfFaceName, L"微软雅黑");
    Face()->SetNowUseFonts(fonts);
    T_IoViewTypeFaceObject faceB;
    ASSERT_TRUE(Face()->GetIoViewTypeFaceObject(RUNTIME_CLASS(CFaceViewB), faceB));
    faceB.m_aColors[ESCPriceLine] = RGB(20, 30, 40);
    Face()->UpdateIoViewTypeFaceObjectList(faceB);
    Face()->SetFaceEffectRange(EFERSameChildFrame);
    Face()->SetH5FontBlod(true);

    EXPECT_FALSE(Face()->IoViewFaceObjectToXml());   // no user yet
    // Sets the user that saving needs. The result is not checked because a user without a file
    // gets FALSE, and the edits made above have to stay in place.
    Face()->Contruct(L"dave");
    ASSERT_TRUE(Face()->IoViewFaceObjectToXml());

    // Dropping the instance means that the values checked below can come only from the file. The
    // next line confirms that a new scheme does not have them yet.
    CFaceScheme::DelInstance();
    EXPECT_NE(RGB(7, 8, 9), Face()->GetSysColorEx(ESCText));
    ASSERT_TRUE(Face()->Contruct(L"dave"));
    EXPECT_EQ(RGB(7, 8, 9), Face()->GetSysColorEx(ESCText));
    EXPECT_STREQ(L"微软雅黑", Face()->GetNowUseFonts()[ESFBig].m_stLogfont.lfFaceName);
    EXPECT_EQ(EFERSameChildFrame, Face()->GetFaceEffectRange());
    EXPECT_TRUE(Face()->GetFontBold());
    ASSERT_TRUE(Face()->GetIoViewTypeFaceObject(RUNTIME_CLASS(CFaceViewB), faceB));
    EXPECT_EQ(RGB(20, 30, 40), faceB.m_aColors[ESCPriceLine]);

    // Another user has no file: the defaults.
    CFaceScheme::DelInstance();
    EXPECT_FALSE(Face()->Contruct(L"erin"));
    EXPECT_EQ(CFaceScheme::GetDefaultSysColor(ESTBlack, ESCText), Face()->GetSysColorEx(ESCText));
    // Well-formed XML is not enough: without any scheme element the text is refused.
    EXPECT_FALSE(Face()->FromXml("<XMLDATA><Nothing/></XMLDATA>"));
}

TEST_F(FaceSchemeTest, DamagedUserFileIsKeptAsideAndWhatReadsBeforeTheDamageApplies)
{
    COLORREF colors[ESCCount];
    Face()->GetNowUseColors(colors);
    colors[ESCText] = RGB(7, 8, 9);
    Face()->SetNowUseColors(colors);
    Face()->Contruct(L"hana");
    ASSERT_TRUE(Face()->IoViewFaceObjectToXml());
    // Copied into a string because the CW2A temporary, and the buffer it owns, is gone at the end
    // of the statement.
    const std::string path = std::string(CW2A(CFaceScheme::GetUserFaceFilePath(L"hana"), CP_UTF8));
    std::string text;
    {
        std::ifstream in(path, std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The file is cut at the first view-type element. The text colour is stored ahead of it and is
    // therefore still readable.
    const size_t cut = text.find("<IoViewType");
    ASSERT_NE(cut, std::string::npos);
    // The text ends inside an attribute value, so the parser has to fail exactly there.
    const std::string damaged = text.substr(0, cut) + "<IoViewType class=\"Face";
    // The temporary stream is closed at the end of the statement, so the bytes are in the file
    // before the scheme reads it.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << damaged;

    // Empties the list of notices first, so that the count checked below covers this test's file
    // alone.
    platform::sys::TakeDamagedFileNotices();
    CFaceScheme::DelInstance();
    // Loading reports failure although the part before the damage is applied, so FALSE does not
    // mean that the scheme is unchanged.
    EXPECT_FALSE(Face()->Contruct(L"hana"));
    EXPECT_EQ(RGB(7, 8, 9), Face()->GetSysColorEx(ESCText));
    const std::vector<platform::sys::DamagedFileNotice> notices = platform::sys::TakeDamagedFileNotices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(std::string(CW2A(notices[0].file.c_str(), CP_UTF8)), path);
    std::ifstream copy(std::string(CW2A(notices[0].copy.c_str(), CP_UTF8)), std::ios::binary);
    // The copy has to match the damaged text byte for byte; it is not a repaired version.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(copy), std::istreambuf_iterator<char>()), damaged);
    // Nothing is left at the original path, so the damaged file was moved aside and not merely
    // copied.
    EXPECT_FALSE(std::ifstream(path).good());
}

TEST_F(FaceSchemeTest, SystemFontObjectFollowsItsFont)
{
    CFont* f0 = Face()->GetSysFontObject(ESFNormal);
    ASSERT_NE(nullptr, f0);
    // A second request returns the same object, so callers share it and must not delete it.
    EXPECT_EQ(f0, Face()->GetSysFontObject(ESFNormal));
    EXPECT_EQ(Face()->GetSysFont(ESFNormal), Face()->GetSysFont(9));   // out of range: font 0
    LOGFONT lf = *Face()->GetSysFont(ESFNormal);
    lf.lfHeight = -30;
    // f0 is not used after this point. The font object is fetched again, because a changed
    // description may put another object in its place.
    Face()->SetSysFont(ESFNormal, lf);
    LOGFONT now;
    Face()->GetSysFontObject(ESFNormal)->GetLogFont(&now);
    EXPECT_EQ(-30, now.lfHeight);
    Face()->InitFontsAsDefault();
    EXPECT_EQ(-14, Face()->GetSysFont(ESFNormal)->lfHeight);
}

// A face provider that keeps nothing itself answers from the scheme and the skin.
class CMinimalFace : public IIoViewBase {
};

TEST_F(FaceSchemeTest, FaceInterfaceDefaultsAnswerFromSchemeAndSkin)
{
    CMinimalFace face;
    EXPECT_EQ(Face()->GetSysColorEx(ESCFall), face.GetIoViewColor(ESCFall));
    // 7 is outside the font range and is answered with the normal font, as in the scheme itself.
    EXPECT_EQ(face.GetIoViewFont(ESFNormal), face.GetIoViewFont(static_cast<E_SysFont>(7)));
    EXPECT_EQ(-16, face.GetIoViewFont(ESFBig)->lfHeight);
    CFont* font = face.GetIoViewFontObject(ESFBig);
    ASSERT_NE(nullptr, font);
    EXPECT_EQ(font, face.GetIoViewFontObject(ESFBig));
    DWORD dw = 0;
    ASSERT_TRUE(face.GetOneColor(ESOCMenuBk, dw));
    // The interface hands back the colour of the skin in force, since no skin is named in either
    // call.
    EXPECT_EQ(CSkinManager::Ins()->GetOneColor(ESOCMenuBk), dw);
    int id = 0;
    EXPECT_TRUE(face.GetIoViewImageID(ESIIImage1, id));
    // These are the answers of a provider that overrides nothing: no chart type and no runtime
    // class.
    EXPECT_EQ(-1, face.GetChartType());
    EXPECT_EQ(nullptr, face.GetRuntimeClass());
}

TEST(FontFactory, SharesFontsByDescriptionAndNamesUsableFaces)
{
    // A factory of its own, so the counts below are not affected by fonts that other code took
    // from gFontFactory.
    CFontFactory factory;
    CFont* a = factory.GetFont(L"Arial", -14);
    CFont* b = factory.GetFont(L"Arial", -14);
    CFont* c = factory.GetFont(L"Arial", -14, FW_BOLD);
    ASSERT_NE(nullptr, a);
    EXPECT_EQ(a, b);
    // Weight is part of the description, so bold text gets a font of its own and the count becomes
    // 2.
    EXPECT_NE(a, c);
    EXPECT_EQ(2, factory.GetFontCount());
    // Unknown faces resolve first, so they share the fallback's font.
    CFont* d = factory.GetFont(L"NoSuchFaceXyz", -14);
    EXPECT_EQ(a, d);
    // The factory's fonts go with Clear, so the pointers a to d are not used after this line.
    factory.Clear();
    EXPECT_EQ(0, factory.GetFontCount());

    // Known names come back as they were asked for, SimSun included. An unknown name in Latin
    // letters falls back to Arial, and an unknown Chinese one falls back to 宋体.
    struct Case {
        const wchar_t* wanted;
        const wchar_t* got;
    } const cases[] = {{L"宋体", L"宋体"},         {L"SimSun", L"SimSun"}, {L"微软雅黑", L"微软雅黑"},
                       {L"Arial", L"Arial"},       {L"NoSuchFaceXyz", L"Arial"}, {L"不存在的字体", L"宋体"},
                       {L"", L"宋体"}};
    for (const Case& k : cases)
        EXPECT_EQ(CString(k.got), gFontFactory.GetExistFontName(k.wanted));
}

} // namespace
