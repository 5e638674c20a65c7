// The K-line view's own settings in the chart's element and its bar rules: the bars shown,
// the element's attributes read and written back, the comparison of bar arrays, the cycle
// rings and the sizes of the bar requests.
#include "ioview/kline/IoViewKLine.h"

#include "plotcore/ChartConsts.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>
#include <vector>

namespace {

std::string U8(const CString& s)
{
    return std::string(CW2A(s, CP_UTF8));
}

// The view's attributes parsed back from the text it writes.
struct Parsed {
    TiXmlDocument doc;
    TiXmlElement* el = nullptr;
    explicit Parsed(const CString& StrAttrs)
    {
        doc.Parse(("<IoView" + U8(StrAttrs) + "/>").c_str());
        el = doc.RootElement();
    }
};

CKLine Bar(int64_t t, float close)
{
    CKLine k;
    k.m_TimeCurrent = CGmtTime(t);
    k.m_fPriceOpen = k.m_fPriceHigh = k.m_fPriceLow = k.m_fPriceClose = close;
    k.m_fVolume = 100;
    return k;
}

CArray<CKLine, const CKLine&> Bars(int iCount, int64_t iStart = 1717372800, float fFirst = 10)
{
    CArray<CKLine, const CKLine&> a;
    for (int i = 0; i < iCount; ++i)
        a.Add(Bar(iStart + int64_t(i) * 86400, fFirst + float(i) * 0.01f));
    return a;
}

}  // namespace

TEST(KLineCore, BarsShownComeFromTheNodeNumberAndTheBlankSpace)
{
    const struct {
        int node;
        float space;
        int shown;
    } cases[] = {
        {1, 3, 150},       // 4 is below 5
        {2, 3, 5},         // the smallest count kept
        {147, 3, 150},     // the default element
        {9998, 3, 150},    // 10001 is too many
        {9997, 3, 10000},  // 10000 stays
        {100, 3.9f, 103},  // the blank space is cut to whole bars after the sum
        {0, 0, 150},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CIoViewKLine::CalcShowNodeNum(c.node, c.space), c.shown) << c.node << " + " << c.space;

    CKLineBParamMgr& mgr = CKLineBParamMgr::Instance();
    const float fOld = mgr.GetKLineSpace();
    mgr.SetKLineSpace(3);
    CIoViewKLine view;
    view.m_iNodeNumber = 2;
    view.InitialShowNodeNums();
    EXPECT_EQ(view.m_iShowNodeNum, 5);
    mgr.SetKLineSpace(fOld);
}

TEST(KLineCore, OwnAttributesGoRoundTheElement)
{
    const COLORREF clrOld = g_clrKlinePrePrice;
    Parsed in(L" KlineDrawStyle=\"3\" KlinePrePrice=\"2\" KlinePrePriceClr=\"65280\" KlineDrawLineColor=\"-16777216\""
              L" COLOR_FOMULAR=\"五彩K线\" PickSubRegion=\"1\" " +
              CString(KIoViewChartEnableIndexSnapshoot) + L"=\"1\" " + CString(KIoViewChartKLineSaveUserNodeNum) +
              L"=\"0\" " + CString(KIoViewChartKLineShowVGridLine) + L"=\"1\" " + CString(KIoViewChartKLineShowHGridLine) +
              L"=\"0\"");
    ASSERT_NE(in.el, nullptr);
    CIoViewKLine a;
    EXPECT_EQ(a.FromXmlInChild(in.el), 1);
    EXPECT_EQ(a.m_iKlineDrawStyle, 3);
    EXPECT_EQ(a.m_iPrePriceMode, 2);
    EXPECT_EQ(g_clrKlinePrePrice, COLORREF(65280));
    EXPECT_EQ(a.m_clrKlineDrawLine, COLORREF(0xff000000));
    EXPECT_EQ(a.m_strPendingClrFormula, CString(L"五彩K线"));
    EXPECT_EQ(a.m_iPickSubRegion, 1);
    EXPECT_TRUE(a.GetIndexSnapshoot().IsEnabled());
    EXPECT_FALSE(a.m_bSaveUserNodeNum);
    EXPECT_TRUE(a.m_bShowVGridLine);
    EXPECT_FALSE(a.m_bShowHGridLine);

    // Written back and read by another view: the same values (the draw style is stored by its
    // own setting, the picked sub region only while such a region exists).
    Parsed out(a.ToXmlInChild());
    ASSERT_NE(out.el, nullptr);
    EXPECT_EQ(out.el->Attribute("KlineDrawStyle"), nullptr);
    EXPECT_EQ(out.el->Attribute("PickSubRegion"), nullptr);
    EXPECT_EQ(out.el->Attribute("COLOR_FOMULAR"), nullptr) << "no colour formula is in use yet";
    g_clrKlinePrePrice = 255;
    CIoViewKLine b;
    b.FromXmlInChild(out.el);
    EXPECT_EQ(b.m_iPrePriceMode, 2);
    EXPECT_EQ(g_clrKlinePrePrice, COLORREF(65280));
    EXPECT_EQ(b.m_clrKlineDrawLine, COLORREF(0xff000000));
    EXPECT_TRUE(b.GetIndexSnapshoot().IsEnabled());
    EXPECT_FALSE(b.m_bSaveUserNodeNum);
    EXPECT_TRUE(b.m_bShowVGridLine);
    EXPECT_FALSE(b.m_bShowHGridLine);
    g_clrKlinePrePrice = clrOld;
}

TEST(KLineCore, AttributeEdgeCases)
{
    const COLORREF clrOld = g_clrKlinePrePrice;
    {
        Parsed in(L" KlineDrawStyle=\"7\" ");
        CIoViewKLine v;
        v.m_iKlineDrawStyle = 4;
        v.FromXmlInChild(in.el);
        EXPECT_EQ(v.m_iKlineDrawStyle, 0) << "a style above 5 reads as 0";
    }
    {
        // A missing attribute leaves the member as it was.
        Parsed in(L" ");
        CIoViewKLine v;
        v.m_iPrePriceMode = 9;
        v.FromXmlInChild(in.el);
        EXPECT_EQ(v.m_iPrePriceMode, 9);
        EXPECT_TRUE(v.m_bSaveUserNodeNum);
        EXPECT_TRUE(v.m_bShowHGridLine);
    }
    for (int pick : {-1, 0, 3}) {
        CIoViewKLine v;  // no sub region: no pick is written
        v.m_iPickSubRegion = pick;
        Parsed out(v.ToXmlInChild());
        EXPECT_EQ(out.el->Attribute("PickSubRegion"), nullptr) << pick;
    }
    {
        // Two views read different previous-close colours: the last one read holds for both.
        Parsed one(L" KlinePrePriceClr=\"100\" "), two(L" KlinePrePriceClr=\"200\" ");
        CIoViewKLine v1, v2;
        v1.FromXmlInChild(one.el);
        v2.FromXmlInChild(two.el);
        EXPECT_EQ(g_clrKlinePrePrice, COLORREF(200));
        Parsed out(v1.ToXmlInChild());
        EXPECT_STREQ(out.el->Attribute("KlinePrePriceClr"), "200");
    }
    {
        // Text values are escaped by the XML library: a formula name with quotes survives.
        Parsed in(L" COLOR_FOMULAR=\"a&quot;b&lt;c\" ");
        CIoViewKLine v;
        v.FromXmlInChild(in.el);
        EXPECT_EQ(v.m_strPendingClrFormula, CString(L"a\"b<c"));
    }
    g_clrKlinePrePrice = clrOld;
    // The snapshot's element is written only while it is enabled.
    CIoViewKLine v;
    EXPECT_TRUE(v.ToXmlEleInChild().IsEmpty());
}

TEST(KLineCore, CompareKLinesTellsWhatChanged)
{
    const auto base = Bars(5);
    auto lastChanged = Bars(5);
    lastChanged[4].m_fPriceClose += 1;
    auto appended = Bars(6);
    auto appendedAndChanged = Bars(6);
    appendedAndChanged[4].m_fPriceHigh += 1;
    auto earlierChanged = Bars(5);
    earlierChanged[1].m_fVolume += 1;
    const CArray<CKLine, const CKLine&> empty;
    auto full = Bars(10000);
    CArray<CKLine, const CKLine&> moved;
    for (INT_PTR i = 1; i < full.GetSize(); ++i)
        moved.Add(full[i]);
    moved.Add(Bar(1717372800 + int64_t(10000) * 86400, 20));
    auto fullLastChanged = Bars(10000);
    fullLastChanged[9999].m_fVolume += 5;
    const struct {
        const char* what;
        const CArray<CKLine, const CKLine&>& o;
        const CArray<CKLine, const CKLine&>& n;
        int result;
    } cases[] = {
        {"equal", base, base, 0},
        {"last bar changed", base, lastChanged, 1},
        {"one bar appended", base, appended, 2},
        {"appended and the old last changed", base, appendedAndChanged, 3},
        {"an earlier bar changed", base, earlierChanged, 3},
        {"two bars appended", Bars(3), base, 3},
        {"fewer bars", base, Bars(4), 3},
        {"old empty", empty, base, 3},
        {"new empty", base, empty, 3},
        {"both empty", empty, empty, 3},
        {"full window moved by one", full, moved, 1},
        {"full window equal", full, full, 0},
        {"full window, last bar changed", full, fullLastChanged, 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CIoViewKLine::CompareKLines(c.o, c.n), c.result) << c.what;
}

TEST(KLineCore, CycleRingsAndFrameMinutes)
{
    // 1 min -> 5 -> 15 -> 30 -> 60 -> 180 -> 240 -> day -> user minutes -> 1 min.
    std::vector<int> ring;
    E_NodeTimeInterval e = ENTIMinute;
    for (int i = 0; i < 9; ++i)
        ring.push_back(e = CIoViewKLine::GetNextTimeInterval(e));
    EXPECT_EQ(ring, (std::vector<int>{2, 3, 4, 5, 12, 13, 1, 6, 0}));
    // week -> month -> three months -> year -> user days -> 1 min.
    ring.clear();
    e = ENTIWeek;
    for (int i = 0; i < 5; ++i)
        ring.push_back(e = CIoViewKLine::GetNextTimeInterval(e));
    EXPECT_EQ(ring, (std::vector<int>{9, 10, 11, 7, 0}));

    const struct {
        int cycle, minutes;
    } frame[] = {{0, 1}, {1, 1440}, {2, 5}, {3, 15}, {4, 30}, {5, 60}, {6, 45}, {7, 45},
                 {8, 10080}, {9, 43200}, {10, 45}, {11, 525600}, {12, 180}, {13, 240}};
    for (const auto& c : frame)
        EXPECT_EQ(CIoViewKLine::GetCycleFrameMinutes(E_NodeTimeInterval(c.cycle), 45), c.minutes) << c.cycle;

    const struct {
        int cycle, user, base;
    } align[] = {{0, 0, 30}, {2, 0, 30}, {3, 0, 30}, {4, 0, 30}, {5, 0, 60}, {6, 30, 30}, {6, 31, 60},
                 {6, 60, 60}, {6, 61, 0}, {1, 0, 0}, {12, 0, 0}, {13, 0, 0}, {8, 0, 0}};
    for (const auto& c : align)
        EXPECT_EQ(CIoViewKLine::GetMinuteAlignBase(E_NodeTimeInterval(c.cycle), c.user), c.base) << c.cycle << "/" << c.user;
}

TEST(KLineCore, BarsAskedForPerShowCountAndSpace)
{
    const struct {
        int show, space, scale, count;
    } cases[] = {
        {153, 3, 1, 300},    // 150 doubled
        {6000, 3, 1, 10000}, // at most 10000
        {100, 3, 1, 300},    // 194 raised to 300
        {200, 50, 3, 900},   // 450 doubled
        {103, 3, 5, 1000},   // a week of day bars per bar
        {3, 3, 1, 300},      // nothing to show still asks the least
    };
    for (const auto& c : cases)
        EXPECT_EQ(CIoViewKLine::CalcRequestKLineCount(c.show, c.space, c.scale), c.count)
            << c.show << "/" << c.space << "/" << c.scale;
    // The blank space is kept at 3 bars or more.
    EXPECT_EQ(CIoViewKLine::ClampKLineSpace(1), 3);
    EXPECT_EQ(CIoViewKLine::ClampKLineSpace(8), 8);
}

TEST(KLineCore, ClearingLocalDataEmptiesTheMainNodeOrAll)
{
    CIoViewKLine view;
    auto* pMain = new T_MerchNodeUserData(nullptr, true);
    auto* pCmp = new T_MerchNodeUserData(nullptr, false);
    for (T_MerchNodeUserData* p : {pMain, pCmp}) {
        p->m_aKLinesFull.Copy(Bars(3));
        p->m_aKLinesCompare.Copy(Bars(3));
        view.m_MerchParamArray.Add(p);
    }
    view.ClearLocalData(0);
    EXPECT_EQ(pMain->m_aKLinesFull.GetSize(), 0);
    EXPECT_EQ(pMain->m_aKLinesCompare.GetSize(), 0);
    EXPECT_EQ(pCmp->m_aKLinesFull.GetSize(), 3) << "an overlay keeps its bars";
    view.ClearLocalData(1);
    EXPECT_EQ(pCmp->m_aKLinesFull.GetSize(), 0);
    EXPECT_EQ(pCmp->m_aKLinesCompare.GetSize(), 0);
}
