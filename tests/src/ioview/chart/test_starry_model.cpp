// The scatter chart's model: axis values, units, the two mappings, the settings element and
// the tab chosen on load, the block shown (1999 when created anew).
#include "starry_test_support.h"

#include "centerhub/ReportScheme.h"
#include "quotemodel/Market.h"
#include "quotemodel/MerchData.h"

#include <tinyxml.h>

#include <cmath>

using namespace starrytest;

namespace {

// CalcKindValue is static and works on the two records alone, so no market is needed.
TEST(StarryValues, AxisKindsFromPriceAndFinance)
{
    CRealtimePrice P;
    P.m_fPriceNew = 11;
    P.m_fPricePrevClose = 10;
    P.m_fPriceHigh = 11.5f;
    P.m_fPriceLow = 9.5f;
    P.m_fBuyVolume = 300;
    P.m_fSellVolume = 100;
    P.m_astBuyPrices[0].m_fVolume = 100.9f;  // cut to 100 before summing
    P.m_astBuyPrices[1].m_fVolume = 200;
    P.m_astSellPrices[0].m_fVolume = 100;
    CFinanceDataNew F;
    // In these three calls the index is the F number plus 8: 9 for F1, 11 for F3, 18 for F10.
    F.SetWord(9, 7);         // F1
    F.SetWord(11, 1000);     // F3, circulating shares
    F.SetWord(18, 4.5f);     // F10, net assets per share
    // Each copy is taken after P is filled and clears just one divisor, so a zero result can come
    // only from that divisor.
    CRealtimePrice NoPrev = P;
    NoPrev.m_fPricePrevClose = 0;
    CRealtimePrice NoSell = P;
    NoSell.m_fSellVolume = 0;
    CRealtimePrice NoBook = P;
    for (auto& l : NoBook.m_astBuyPrices)
        l.m_fVolume = 0;
    for (auto& l : NoBook.m_astSellPrices)
        l.m_fVolume = 0;
    struct Case {
        const char* what;
        int kind;
        const CRealtimePrice* price;
        const CFinanceDataNew* finance;
        double expected;
    };
    // Rise is (11 - 10) / 10 * 100 = 10 and amplitude (11.5 - 9.5) / 10 * 100 = 20. The order
    // ratio uses 100 + 200 bought against 100 sold, giving 50; with 100.9 left uncut it would be
    // about 50.11, well outside the tolerance. The market value is 11 * 1000. A zero divisor, a
    // missing finance record and an unknown kind all give 0.
    const Case cases[] = {
        {"rise", 15, &P, &F, 10.0},
        {"rise without previous close", 15, &NoPrev, &F, 0.0},
        {"amplitude", 16, &P, &F, 20.0},
        {"amplitude without previous close", 16, &NoPrev, &F, 0.0},
        {"order ratio", 24, &P, &F, (300.0 - 100.0) * 100.0 / 400.0},
        {"order ratio of an empty book", 24, &NoBook, &F, 0.0},
        {"inner/outer ratio", 89, &P, &F, 3.0},
        {"inner/outer ratio with zero sell volume", 89, &NoSell, &F, 0.0},
        {"circulating shares", 77, &P, &F, 1000.0},
        {"net assets per share", 84, &P, &F, 4.5},
        {"circulating market value", 87, &P, &F, 11000.0},
        {"F1", 88, &P, &F, 7.0},
        {"no finance record", 77, &P, nullptr, 0.0},
        {"a kind outside the table", 150, &P, &F, 0.0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(CIoViewStarry::CalcKindValue(c.kind, *c.price, c.finance), c.expected, 1e-4) << c.what;
}

TEST(StarryValues, UnitsAndTheirCaptions)
{
    struct Case {
        double max;
        double unit;
        const wchar_t* text;
    };
    // The unit is the largest step that the maximum reaches: 9999 stays at 1 with no caption,
    // 10000 already takes 1e4. A negative maximum gets unit 1, so its size is not considered.
    const Case cases[] = {
        {1.5e8, 1e8, L"[X 亿]"}, {9999, 1, L""},       {10000, 1e4, L"[X 万]"},
        {3e12, 1e12, L"[X 万亿]"}, {-5e9, 1, L""},      {0, 1, L""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CIoViewStarry::UnitOf(c.max), c.unit) << c.max;
        EXPECT_EQ(CIoViewStarry::GetUnitText(c.unit), CString(c.text)) << c.max;
    }
    // A unit without a name of its own is written out as a number.
    EXPECT_EQ(CIoViewStarry::GetUnitText(1e16), CString(L"[X10000000000000000]"));
}

TEST(StarryValues, FinanceKindsHaveCaptionsOfTheirOwn)
{
    // Each kind the menu offers needs a caption, and one that does not contain the general word
    // for finance, which would not tell the finance kinds apart.
    for (int kind : CIoViewStarry::kMenuAxisKinds) {
        const CString Str = CReportScheme::GetReportHeaderCnName(kind);
        EXPECT_FALSE(Str.IsEmpty()) << kind;
        EXPECT_EQ(Str.Find(L"财务"), -1) << kind;
    }
}

TEST(StarryLayoutMath, GridStepsAndAxisDivisions)
{
    struct Grid {
        int h;
        int rows;
        double step;
    };
    // The step is the height divided by the row count, so it need not be whole: 161 gives two rows
    // of 80.5. A height of 79 still gets one row, which keeps the divisor above zero.
    for (const Grid& g : {Grid{79, 1, 79.0}, Grid{161, 2, 80.5}, Grid{80, 1, 80.0}, Grid{400, 5, 80.0}}) {
        int nRows = 0, nCols = 0;
        double fRow = 0, fCol = 0;
        ASSERT_TRUE(CIoViewStarry::CalcGridStep(CRect(0, 0, 300, g.h), nRows, fRow, nCols, fCol));
        EXPECT_EQ(nRows, g.rows) << g.h;
        EXPECT_DOUBLE_EQ(fRow, g.step) << g.h;
    }
    int n = 0, c = 0;
    double d = 0, e = 0;
    // An area without width is refused through the return value.
    EXPECT_FALSE(CIoViewStarry::CalcGridStep(CRect(0, 0, 0, 100), n, d, c, e));
    // 150 pixels are cut into 7 parts of 150 / 7, about 21.43, and 400 into 10 parts of 40, so the
    // count does not grow in step with the height.
    CIoViewStarry::CalcYDivisions(150, n, d);
    EXPECT_EQ(n, 7);
    EXPECT_NEAR(d, 21.43, 0.01);
    CIoViewStarry::CalcYDivisions(400, n, d);
    EXPECT_EQ(n, 10);
    EXPECT_DOUBLE_EQ(d, 40.0);
}

TEST(StarryMenus, BlockMenusComeInColumnsOfFifteen)
{
    CMenu Menu;
    Menu.CreatePopupMenu();
    for (int i = 0; i < 32; ++i)
        Menu.AppendMenu(MF_STRING, UINT(i + 1), L"板块");
    CIoViewStarry::SplitMenuColumns(&Menu);
    std::vector<int> breaks;
    for (int i = 0; i < 32; ++i) {
        MENUITEMINFO mii{};
        mii.cbSize = sizeof(mii);
        mii.fMask = MIIM_FTYPE;
        // TRUE makes the lookup go by position. Positions start at 0 while the ids start at 1, so
        // a lookup by id would shift the breaks by one.
        ASSERT_TRUE(Menu.GetMenuItemInfo(UINT(i), &mii, TRUE));
        if (mii.fType & MFT_MENUBARBREAK)
            breaks.push_back(i);
    }
    // The break flag sits on the item that opens a new column. The 32 items thus form columns of
    // 15, 15 and 2, and the first item carries no flag.
    EXPECT_EQ(breaks, (std::vector<int>{15, 30}));
}

// ---- with the market ----------------------------------------------------------------------------------------

class StarryModel : public StarryTest {};

TEST_F(StarryModel, MappingLinearAndLogarithmic)
{
    TestStarry& v = MakeStarry(800, 500);
    const CRect rcX = v.GetXAxisRect(), rcY = v.GetYAxisRect();
    ASSERT_GT(rcX.Width(), 100);
    ASSERT_GT(rcY.Height(), 100);
    // The ranges are symmetric about 0, so the linear and the logarithmic mapping must agree on
    // the middle and on the corner; the loop can expect the same points from both.
    v.SetRanges(-100, 100, -100, 100, false);
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        v.SetCoordinate(mode, false);
        CPoint pt;
        ASSERT_TRUE(v.ValueToPoint(0, 0, pt));
        EXPECT_EQ(pt.x, rcX.left + rcX.Width() / 2);
        EXPECT_EQ(pt.y, rcY.bottom - rcY.Height() / 2);
        ASSERT_TRUE(v.ValueToPoint(-100, 100, pt));
        // Pixel rows count downwards, so the highest y value lies at the top of its axis and the
        // lowest x value at the left.
        EXPECT_EQ(pt, CPoint(rcX.left, rcY.top));
        EXPECT_FALSE(v.ValueToPoint(100.5, 0, pt));
        // A value outside its range makes the call fail and sets that coordinate to -1.
        EXPECT_EQ(pt.x, -1);
        EXPECT_FALSE(v.ValueToPoint(0, -101, pt));
        EXPECT_EQ(pt.y, -1);
        // Back from the point: the middle is 0 again, a point off the axis fails.
        double x = 1, y = 1;
        EXPECT_TRUE(v.PointToValue(rcX.left + rcX.Width() / 2, rcY.bottom - rcY.Height() / 2, &x, &y));
        // The axes are only known to be wider than 100 pixels, so on the linear scale a pixel can
        // stand for almost 2 units. Halving an odd length loses half a pixel, about 1 unit, which
        // the tolerance of 1.5 allows for.
        EXPECT_NEAR(x, 0, 1.5);
        EXPECT_NEAR(y, 0, 1.5);
        EXPECT_FALSE(v.PointToValue(rcX.right + 1, rcY.top, &x, nullptr));
        // The failed call set x to the low end of its range; before it, x was near 0. A null
        // pointer for y is accepted, so a caller can ask for one axis alone.
        EXPECT_DOUBLE_EQ(x, -100);
    }
    // A range of zero width puts everything at the left and bottom edges.
    v.SetCoordinate(0, false);
    v.SetRanges(5, 5, 5, 5, false);
    CPoint pt;
    // With equal ends the range has no width to divide by, yet the call must succeed for the one
    // value inside it.
    ASSERT_TRUE(v.ValueToPoint(5, 5, pt));
    EXPECT_EQ(pt, CPoint(rcX.left, rcY.bottom));
}

TEST_F(StarryModel, TheTabChosenOnLoadFollowsTheStoredPair)
{
    struct Case {
        int x, y;
        int tab;
        const wchar_t* name;
    };
    // The first three pairs select the tabs that hold them. 11/12 ends on tab 5, the custom one,
    // and the check of m_iXType shows that this tab then carries the stored value.
    const Case cases[] = {{17, 15, 2, L"涨量比"}, {77, 6, 0, L"价盘"}, {84, 6, 1, L"价资"}, {11, 12, 5, L"自定义"}};
    for (const Case& c : cases) {
        TestStarry& v = MakeStarry(700, 400);
        char xml[256];
        std::snprintf(xml, sizeof xml, "<IoView IoViewType=\"IoViewStarry\" BLOCKID=\"2000\" XAXIS=\"%d\" YAXIS=\"%d\" />",
                      c.x, c.y);
        TiXmlDocument Doc;
        Doc.Parse(xml);
        ASSERT_TRUE(v.FromXml(Doc.RootElement()));
        EXPECT_EQ(v.GetAxisTabs().GetCurtab(), c.tab) << c.x << "/" << c.y;
        EXPECT_EQ(v.GetCurrentPair().m_StrName, CString(c.name)) << c.x << "/" << c.y;
        EXPECT_EQ(v.GetCurrentPair().m_iXType, c.x);
    }
}

TEST_F(StarryModel, SettingsElementRoundTripsAndRefusesOtherKinds)
{
    TestStarry& v = MakeStarry(700, 400);
    TiXmlDocument Bad;
    Bad.Parse("<IoView IoViewType=\"IoViewReport\" RADIUS=\"3\" />");
    EXPECT_FALSE(v.FromXml(Bad.RootElement()));
    // The refused element asked for radius 3, so an unchanged 5 shows that its type was checked
    // before anything was applied.
    EXPECT_EQ(v.GetStarRadius(), 5);
    TiXmlDocument NoType;
    NoType.Parse("<IoView RADIUS=\"3\" />");
    EXPECT_FALSE(v.FromXml(NoType.RootElement()));

    // Radius cut into 2..5, a coordinate other than 0 or 1 ignored, an unknown id found by name.
    const CString StrSector = CBlockConfig::Instance()->FindBlock(2005)->m_blockInfo.m_StrBlockName;
    // There is no BLOCKID here, so 2005 can only be reached through the name. The name is taken
    // from the block itself and converted to UTF-8 for the parser.
    const std::string xml = "<IoView IoViewType=\"IoViewStarry\" BLOCKNAME=\"" + std::string(CT2A(StrSector, CP_UTF8)) +
                            "\" XAXIS=\"26\" YAXIS=\"15\" XAXIS_USER=\"12\" YAXIS_USER=\"11\" RADIUS=\"9\" COORDINATE=\"4\" />";
    TiXmlDocument Doc;
    Doc.Parse(xml.c_str());
    ASSERT_TRUE(v.FromXml(Doc.RootElement()));
    EXPECT_EQ(v.GetStarRadius(), 5);
    EXPECT_EQ(v.GetCoordinate(), 0);
    EXPECT_EQ(v.GetBlockId(), 2005);
    EXPECT_EQ(v.GetCustomPair().m_iXType, 12);
    TiXmlDocument Small;
    // Names neither axis nor custom pair, so those keep the values of the element before it. The
    // radius 0 is raised to the lower limit 2.
    Small.Parse("<IoView IoViewType=\"IoViewStarry\" BLOCKID=\"2005\" RADIUS=\"0\" COORDINATE=\"1\" />");
    ASSERT_TRUE(v.FromXml(Small.RootElement()));
    EXPECT_EQ(v.GetStarRadius(), 2);
    EXPECT_EQ(v.GetCoordinate(), 1);

    // A block name holding the XML's own marks comes back unchanged.
    v.LoadBlock(BlockOf(Stocks(3), L"A\"&<B>"), false);
    const CString StrXml = v.ToXml();
    TiXmlDocument Out;
    Out.Parse(std::string(CT2A(StrXml, CP_UTF8)).c_str(), nullptr, TIXML_ENCODING_UTF8);
    // Fatal and placed first: a quote, ampersand or angle bracket written without escaping could
    // break the element, and the attributes below would then mean nothing.
    ASSERT_FALSE(Out.Error()) << Out.ErrorDesc();
    const TiXmlElement* e = Out.RootElement();
    ASSERT_NE(e, nullptr);
    EXPECT_STREQ(e->Attribute("BLOCKNAME"), "A\"&<B>");
    EXPECT_STREQ(e->Attribute("IoViewType"), "IoViewStarry");
    EXPECT_STREQ(e->Attribute("MakretId"), "-1");
    // 26 comes from the first accepted element, while radius 2 and coordinate 1 below come from
    // the second: ToXml writes the settings as they have built up.
    EXPECT_STREQ(e->Attribute("XAXIS"), "26");
    EXPECT_STREQ(e->Attribute("RADIUS"), "2");
    EXPECT_STREQ(e->Attribute("COORDINATE"), "1");
    // And the default text is an element the view itself takes.
    TiXmlDocument Def;
    Def.Parse(std::string(CT2A(v.GetDefaultXML(), CP_UTF8)).c_str());
    ASSERT_NE(Def.RootElement(), nullptr);
    EXPECT_TRUE(v.FromXml(Def.RootElement()));
    // The default element brings the radius back from 2 to 5.
    EXPECT_EQ(v.GetStarRadius(), 5);
}

TEST_F(StarryModel, ANewViewShowsTheStocksOfBlock1999)
{
    const CBlockLikeMarket* p1999 = CBlockConfig::Instance()->FindBlock(1999);
    const CBlockLikeMarket* pA = CBlockConfig::Instance()->FindBlock(2000);
    ASSERT_NE(p1999, nullptr);
    ASSERT_NE(pA, nullptr);
    EXPECT_EQ(pA->m_blockInfo.m_StrBlockName, CString(L"沪深A股"));
    // Fatal, because the loop below indexes both lists by the length of one. Blocks 1999 and 2000
    // must hold the same members in the same order.
    ASSERT_EQ(p1999->m_blockInfo.m_aSubMerchs.GetSize(), pA->m_blockInfo.m_aSubMerchs.GetSize());
    for (int i = 0; i < int(pA->m_blockInfo.m_aSubMerchs.GetSize()); ++i)
        ASSERT_EQ(p1999->m_blockInfo.m_aSubMerchs[i], pA->m_blockInfo.m_aSubMerchs[i]);

    // The last argument separates the two ways of creation: false for a view made anew, which
    // loads its block at once, true for one restored from a layout.
    TestStarry& fresh = MakeStarry(700, 400, false);
    EXPECT_EQ(fresh.GetBlockId(), 1999);
    EXPECT_EQ(fresh.GetMembers().size(), size_t(pA->m_blockInfo.m_aSubMerchs.GetSize()));
    // A view restored from a layout waits for its element.
    TestStarry& restored = MakeStarry(700, 400, true);
    EXPECT_TRUE(restored.GetMembers().empty());
}

TEST_F(StarryModel, OnlyStocksAndIndexesBecomeMembers)
{
    TestStarry& v = MakeStarry(700, 400);
    std::vector<CMerch*> mixed = Stocks(3);
    CMerch* pIndex = M(0, L"000001");
    ASSERT_NE(pIndex, nullptr);
    mixed.push_back(pIndex);
    mixed.push_back(nullptr);
    // Anything of another report type: a futures contract, a fund or a warrant.
    CMerchManager* mm = center->GetMerchManager();
    // Takes at most one merchandise from each breed, since the inner loop stops at its first find,
    // and ends when the list holds 8 entries.
    for (INT_PTR b = 0; b < mm->m_BreedListPtr.GetSize() && mixed.size() < 8; ++b)
        for (INT_PTR m = 0; m < mm->m_BreedListPtr[b]->m_MarketListPtr.GetSize(); ++m) {
            CMarket* market = mm->m_BreedListPtr[b]->m_MarketListPtr[m];
            const int t = int(market->GetReportType());
            if (t != 1 && t != 3 && t != 4 && market->m_MerchsPtr.GetSize() > 0) {
                mixed.push_back(market->m_MerchsPtr[0]);
                break;
            }
        }
    // Three stocks, the index and the null make 5 entries. More than that proves that a
    // merchandise of another type was found; without one the test would say nothing about refusing
    // them.
    ASSERT_GT(mixed.size(), 5u);
    v.LoadBlock(BlockOf(mixed), false);
    // The three stocks and the index stay, while the null and the other types are dropped.
    EXPECT_EQ(v.GetMembers().size(), 4u);
    EXPECT_EQ(v.GetMerchXml(), mixed[0]);
}

}  // namespace
