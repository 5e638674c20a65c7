// The chart's element: the golden start tag, the nested elements, a write-read round trip,
// the default element, and a damaged element that opens with what can be read.
#include "chart_test_view.h"

#include "plotcore/ChartConsts.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

namespace pt = platform::test;
using charttest::CTestChartView;

namespace {

// The CW2A buffer lives only until the end of the full expression, so the text is copied into a
// std::string before it goes. Comparisons and TinyXML input thus work on UTF-8 bytes, which carry
// the Chinese names unchanged.
std::string Utf8(const CString& Str)
{
    return std::string(CW2A(Str, CP_UTF8));
}

// Fixture for charts that live as children of one hidden-title popup window and look merchandise
// up in one shared center. A test opens as many charts as it needs through Open, typically one to
// write an element and another to read it, and compares merchandise by pointer because they share
// the center.
class ChartXml : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Added under market 0, which the elements below name as MakretId="0" together with the
        // code. The pointers are kept so that a test can check that reading found this very
        // object.
        a = center.Add(0, 0, L"600001", L"甲股份");
        sh = center.Add(0, 0, L"000001", L"上证指数");
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"P", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, nullptr, nullptr));
    }
    void TearDown() override
    {
        // Open only notes a failed Create and goes on, so a chart in the list may have no window.
        // The chart windows go before their parent, while their C++ objects still exist.
        for (auto& v : views)
            if (v->m_hWnd)
                v->DestroyWindow();
        parent.DestroyWindow();
    }
    // A chart as a page makes it: the window first without a size, then the element, then
    // the size that lays the regions out and applies what was read.
    CTestChartView* Open(int iKind, const std::string& StrXml)
    {
        // The list holds pointers, not charts, so the address handed out stays valid when a later
        // Open makes the vector grow. Tests rely on this when they use two or three charts at
        // once.
        views.push_back(std::make_unique<CTestChartView>(iKind));
        CTestChartView* v = views.back().get();
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and cannot
        // stand in a function that returns a pointer.
        EXPECT_TRUE(v->Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), &parent, 1));
        // Set before the element is read, since the element holds only market ids and codes and
        // the tests expect pointers from this center.
        v->SetCenterManager(&center);
        // An empty string skips reading, which gives a chart with its own start values.
        if (!StrXml.empty()) {
            TiXmlDocument Doc;
            // The encoding is given outright because the text has no XML declaration that could
            // name it.
            Doc.Parse(StrXml.c_str(), nullptr, TIXML_ENCODING_UTF8);
            EXPECT_NE(Doc.RootElement(), nullptr) << StrXml;
            // The document ends with this block, before the chart gets its size. Whatever the
            // chart needs for the later layout must therefore have been taken out of the elements
            // by the time FromXml returns.
            if (Doc.RootElement()) {
                EXPECT_TRUE(v->FromXml(Doc.RootElement()));
            }
        }
        // The height of 600 is the base for the height ratios checked below: a ratio of 0.1 gives
        // a region of 60 pixels.
        v->MoveWindow(0, 0, 800, 600);
        pt::Pump();
        return v;
    }
    std::string TypeAttr(CTestChartView* v) { return Utf8(v->GetIoViewXmlName()); }

    charttest::CMerchCenter center;
    CMerch *a = nullptr, *sh = nullptr;
    CWnd parent;
    // Declared last and so destroyed first: the charts go before the parent window object and the
    // center they were given.
    std::vector<std::unique_ptr<CTestChartView>> views;
};

TEST_F(ChartXml, TheStartTagKeepsItsAttributeOrderAndFormats)
{
    CTestChartView* v = Open(1, "");
    // Gives the chart its main merchandise, which fills MerchCode and MakretId. The entry at index
    // 0 of m_MerchParamArray is used a few lines down.
    v->OnVDataMerchChanged(0, L"600001", a);
    ASSERT_EQ(v->AddSubRegion(0, 0, 0, 0), 1);
    ASSERT_EQ(v->AddSubRegion(0, 0, 0, 0), 1);
    // Holds the four characters that need escaping inside a quoted attribute; the golden text has
    // them as &lt; &amp; &quot; and &gt;.
    v->m_StrTabName = L"K线<&\">";
    v->m_iCrossLink = 1;
    v->m_MerchParamArray[0]->m_iTimeUserMultipleMinutes = 5;
    v->m_MerchParamArray[0]->m_iTimeUserMultipleDays = 12;
    v->SetWeightType(EWTPre);
    const std::string StrOut = Utf8(v->ToXml());
    // Compared byte for byte, so spelling, order and blanks all count, including the two blanks
    // before DrawFalcorIndex and those around the equals sign of WeightType. The type name is
    // taken from the chart, everything else is literal.
    const std::string StrGolden =
        "<IoView IoViewType=\"" + TypeAttr(v) +
        "\" RelativeId=\"\" TABNAME=\"K线&lt;&amp;&quot;&gt;\" TABTRADNAME=\"\" MerchCode=\"600001\" MakretId=\"0\" "
        "UserMinutes=\"5\" UserDays=\"12\" SubRegion=\"2\" VolRegion=\"0\" KLineInterval=\"-1\" KLineDrawType=\"-1\" "
        "NodeNumber=\"0\" DrawTrendIndex=\"0\" DrawSaneIndex=\"0\"  DrawFalcorIndex=\"0\" AxisYType=\"0\" "
        "EnableRightY=\"1\" AutoAddCmpExp=\"0\" TopToolBar=\"1\" ShowTopMerchBar=\"0\" IndexToolBar=\"1\" HelpBtn=\"0\" "
        "ShowExpBtn=\"0\" RegionBtnStyle=\"0\" ShowKlineOutline=\"0\" CrossLink=\"1\" ShowWatersignet=\"0\" "
        "ShowDrawAlarm=\"1\" ShowGradient=\"1\" ShowBreathLamp=\"1\" ShowRFIndustryBlock=\"0\" ShowRFLogicBlock=\"0\" "
        "ShowShowRFAreaBlock=\"0\" ShowShowRFAll=\"0\" ShowShowRFLastKlineRise=\"0\" ShowRFKLineTop=\"0\"  "
        "ShowSpliteRightSpace=\"0\" SpliteRightSpacePer=\"0.000000\" WeightType = \"0\" ";
    // Stops the test on short output. Without it the substr at size() - 10 further down could wrap
    // below zero and throw.
    ASSERT_GE(StrOut.size(), StrGolden.size());
    EXPECT_EQ(StrOut.substr(0, StrGolden.size()), StrGolden);
    // Without indicators the Indexs element is still written, as an empty pair of tags, and the
    // SelfDraws element follows it directly.
    EXPECT_NE(StrOut.find(">\n<Indexs>\n</Indexs>\n<SelfDraws "), std::string::npos);
    EXPECT_EQ(StrOut.substr(StrOut.size() - 10), "</IoView>\n");

    // A trend chart writes no weight type; the element parses as XML whatever the tab name holds.
    CTestChartView* t = Open(0, "");
    t->m_StrTabName = L"分时\"";
    const std::string StrTrend = Utf8(t->ToXml());
    EXPECT_EQ(StrTrend.find("WeightType"), std::string::npos);
    TiXmlDocument Doc;
    Doc.Parse(StrTrend.c_str(), nullptr, TIXML_ENCODING_UTF8);
    ASSERT_NE(Doc.RootElement(), nullptr);
    EXPECT_STREQ(Doc.RootElement()->Attribute("TABNAME"), "分时\"");
    EXPECT_STREQ(Doc.RootElement()->Attribute("UserMinutes"), "10") << "no node data";
}

TEST_F(ChartXml, IndicatorsLinesButtonsAndComparedMerchandiseAreNested)
{
    CTestChartView* v = Open(1, "");
    v->ShowBars(a, charttest::MakeBars(40));
    // The last two arguments come back in the element as the user-operate flag and the height: 1
    // and 90 here, 0 and 80 for the next region.
    ASSERT_EQ(v->AddSubRegion(0, 0, 1, 90), 1);
    ASSERT_EQ(v->AddSubRegion(0, 0, 0, 80), 1);
    // The number after the name is what RegionMainIndex shows later: 0 for MA in the main region,
    // 1 for the indicators that lead a sub region.
    ASSERT_NE(v->AddIndex(v->m_pRegionMain, L"MA", 0, false), nullptr);
    ASSERT_NE(v->AddIndex(v->m_SubRegions[0].m_pSubRegionMain, L"MACD", 1, false), nullptr);
    ASSERT_NE(v->AddIndex(v->m_SubRegions[1].m_pSubRegionMain, L"VOL", 1, false), nullptr);
    v->m_aIndexToolBarNames.Add(L"MACD");
    v->m_aSpecialMerchBtns.push_back({L"上证指数", 0, L"000001"});
    ASSERT_NE(v->CreateMerchNodeUserData(sh, false, nullptr), nullptr);
    // Neither the node nor the line is deleted here: the node is handed to the line, and the line
    // to the main region.
    auto* pNode = new CSelfDrawNode;
    pNode->m_eType = ESDTSegment;
    // The second point lies ten days of 86400 seconds after the first: 1262304000 + 864000 =
    // 1263168000.
    pNode->m_iTime1 = 1262304000, pNode->m_iTime2 = 1262304000 + 86400 * 10;
    pNode->m_fPrice1 = 11, pNode->m_fPrice2 = 12;
    pNode->m_iMarketId = 0, pNode->m_StrMerchCode = L"600001";
    auto* pLine = new CSelfDrawCurve(v->m_pRegionMain);
    pLine->SetNode(pNode);
    v->m_pRegionMain->AddSelfDrawCurve(pLine);

    TiXmlDocument Doc;
    Doc.Parse(Utf8(v->ToXml()).c_str(), nullptr, TIXML_ENCODING_UTF8);
    const TiXmlElement* pRoot = Doc.RootElement();
    ASSERT_NE(pRoot, nullptr);
    std::vector<std::string> aChildren;
    for (const TiXmlElement* e = pRoot->FirstChildElement(); e; e = e->NextSiblingElement())
        aChildren.push_back(e->Value());
    // The vectors compare in order, so this fixes the sequence of the nested elements as well as
    // their names. The steps above gave each of the five something to hold.
    EXPECT_EQ(aChildren, std::vector<std::string>({KIoViewChartIndexs, KIoViewChartSelfDraws, KIoViewChartToolBarIndex,
                                                   KIoViewChartSpecialMerchBtn, KIoViewChartCmpMerchs}));
    const TiXmlElement* pIndexs = pRoot->FirstChildElement(KIoViewChartIndexs);
    // One row per Index entry, in the order written: main region first, then the sub regions from
    // the top of m_SubRegions. The main region's height is asked from the chart because it depends
    // on what the layout leaves over; the other two are the heights requested above.
    struct {
        const char* pszName;
        int iRegion, iHeight, iMain, iUser;
    } expected[] = {{"MA", 0, v->m_pRegionMain->GetRectView().Height(), 0, 0}, {"MACD", 1, 90, 1, 1}, {"VOL", 2, 80, 1, 0}};
    const TiXmlElement* e = pIndexs->FirstChildElement();
    for (const auto& x : expected) {
        // Ends the test if an entry is missing, before the null pointer is used.
        ASSERT_NE(e, nullptr);
        EXPECT_STREQ(e->Attribute(KIoViewChartIndexName), x.pszName);
        EXPECT_EQ(std::atoi(e->Attribute(KIoViewChartRegionId)), x.iRegion);
        EXPECT_EQ(std::atoi(e->Attribute(KIoViewChartRegionHeight)), x.iHeight);
        EXPECT_EQ(std::atoi(e->Attribute(KIoViewChartRegionMainIndex)), x.iMain);
        EXPECT_EQ(std::atoi(e->Attribute(KIoViewChartRegionUserOperate)), x.iUser);
        const std::string StrRatio = e->Attribute(KIoViewChartRegionHeightRatio);
        // Counts the digits after the point: "0.150000000000000" has 17 characters with the point
        // at position 1, and 17 - 1 - 1 = 15.
        EXPECT_EQ(StrRatio.size() - StrRatio.find('.') - 1, 15u) << "15 decimals";
        // The ratio is the region's height over the window's 600 pixels, so MACD gives 90 / 600 =
        // 0.15. The tolerance is far wider than the rounding at 15 decimals.
        EXPECT_NEAR(std::atof(StrRatio.c_str()), x.iHeight / 600.0, 1e-12);
        EXPECT_NE(e->FirstChildElement("IndexParam"), nullptr);
        e = e->NextSiblingElement();
    }
    const TiXmlElement* pCmp = pRoot->FirstChildElement(KIoViewChartCmpMerchs)->FirstChildElement();
    ASSERT_NE(pCmp, nullptr);
    EXPECT_STREQ(pCmp->Attribute("MerchCode"), "000001");
    const TiXmlElement* pRegion = pRoot->FirstChildElement(KIoViewChartSelfDraws)->FirstChildElement();
    ASSERT_NE(pRegion, nullptr);
    // Region ids count the main region as 0, as in the Index entries, and sub regions from 1.
    EXPECT_STREQ(pRegion->Attribute(KIoViewChartSelfDrawRgnID), "0");
}

TEST_F(ChartXml, WhatIsWrittenIsReadBack)
{
    CTestChartView* v = Open(1, "");
    v->OnVDataMerchChanged(0, L"600001", a);
    ASSERT_EQ(v->AddSubRegion(0, 0, 1, 90), 1);
    ASSERT_EQ(v->AddSubRegion(0, 0, 0, 80), 1);
    ASSERT_NE(v->AddIndex(v->m_pRegionMain, L"MA", 0, false), nullptr);
    T_IndexParam* pMacd = v->AddIndex(v->m_SubRegions[0].m_pSubRegionMain, L"MACD", 1, false);
    ASSERT_NE(pMacd, nullptr);
    pMacd->pContent->defaultValTemp[0] = 7;  // a customised parameter
    ASSERT_NE(v->AddIndex(v->m_SubRegions[1].m_pSubRegionMain, L"VOL", 1, false), nullptr);
    // These settings are moved off the values a new chart has, so a reader that skipped one of
    // them would be caught by the checks on the second chart.
    v->m_iCrossLink = 1;
    v->m_iEnableRightY = 0;
    v->m_iKLineInterval = 3;
    v->m_bSplitRightSpace = true;
    // 0.25 is exact both as a float and in the six decimals the attribute is written with, so
    // nothing is lost on the way.
    v->m_fSplitRightSpaceRatio = 0.25f;
    v->m_aIndexToolBarNames.Add(L"MACD");
    v->m_aIndexToolBarNames.Add(L"KDJ");
    v->m_aSpecialMerchBtns.push_back({L"上证指数", 0, L"000001"});
    auto* pNode = new CSelfDrawNode;
    pNode->m_eType = ESDTLine;
    pNode->m_iTime1 = 1262304000, pNode->m_iTime2 = 1262304000 + 86400 * 10;
    pNode->m_fPrice1 = 11, pNode->m_fPrice2 = 12;
    pNode->m_iMarketId = 0, pNode->m_StrMerchCode = L"600001";
    auto* pLine = new CSelfDrawCurve(v->m_pRegionMain);
    pLine->SetNode(pNode);
    v->m_pRegionMain->AddSelfDrawCurve(pLine);
    // Kept as the reference: the second chart is built from this text and must later write the
    // same text again.
    const CString StrFirst = v->ToXml();

    CTestChartView* r = Open(1, Utf8(StrFirst));
    EXPECT_EQ(r->m_pMerchXml, a);
    EXPECT_EQ(r->m_iCrossLink, 1);
    EXPECT_EQ(r->m_iEnableRightY, 0);
    EXPECT_EQ(r->m_iKLineInterval, 3);
    EXPECT_TRUE(r->m_bSplitRightSpace);
    EXPECT_FLOAT_EQ(r->m_fSplitRightSpaceRatio, 0.25f);
    EXPECT_TRUE(r->m_pRegionMain->GetFlag() & 0x4000);
    ASSERT_EQ(r->m_aIndexToolBarNames.GetSize(), 2);
    EXPECT_EQ(r->m_aIndexToolBarNames[1], CString(L"KDJ"));
    ASSERT_EQ(r->m_aSpecialMerchBtns.size(), 1u);
    EXPECT_EQ(r->m_aSpecialMerchBtns[0].m_StrMerchCode, CString(L"000001"));
    EXPECT_TRUE(r->m_bShowExpBtn);
    ASSERT_EQ(r->GetSubRegionCount(), 2);
    EXPECT_EQ(r->m_SubRegions[0].m_pSubRegionMain->GetRectView().Height(), 90);
    EXPECT_TRUE(r->m_SubRegions[0].m_pSubRegionMain->GetUserRegionOperate());
    T_IndexParam* pRead = r->FindIndexParamByName(L"MACD");
    ASSERT_NE(pRead, nullptr);
    // The indicator has to hang on the new chart's own region object, not merely be present by
    // name.
    EXPECT_EQ(pRead->pRegion, r->m_SubRegions[0].m_pSubRegionMain);
    EXPECT_FLOAT_EQ(pRead->pContent->defaultValTemp[0], 7);
    EXPECT_EQ(r->GetEditedContent(pRead->pRegion), pRead->pContent);
    ASSERT_EQ(r->m_pRegionMain->m_aSelfDrawCurves.size(), 1u);
    // The element stores the line's market and code; reading turns them back into the merchandise
    // pointer.
    EXPECT_EQ(r->m_pRegionMain->m_aSelfDrawCurves[0]->GetNode()->m_pMerch, a);
    EXPECT_TRUE(r->m_aRegionXml.empty() && r->m_mapIndexParamXml.empty()) << "applied and freed";
    // The same element again, but for the user cycle lengths the main record keeps.
    EXPECT_EQ(Utf8(r->ToXml()), Utf8(StrFirst));

    // Compared merchandise are handed to the derived view.
    ASSERT_NE(v->CreateMerchNodeUserData(sh, false, nullptr), nullptr);
    // The compared merchandise was added after StrFirst was taken, so the first chart is written
    // out a second time here and a third chart reads the result.
    CTestChartView* c = Open(1, Utf8(v->ToXml()));
    EXPECT_EQ(c->aAdded, std::vector<CMerch*>({sh}));
}

TEST_F(ChartXml, TheDefaultElementAndAForeignElement)
{
    CTestChartView* v = Open(1, "");
    TiXmlDocument Doc;
    Doc.Parse(Utf8(v->GetDefaultXML()).c_str(), nullptr, TIXML_ENCODING_UTF8);
    ASSERT_NE(Doc.RootElement(), nullptr);
    EXPECT_STREQ(Doc.RootElement()->Attribute("MerchCode"), "600000");
    EXPECT_STREQ(Doc.RootElement()->Attribute("MakretId"), "1");
    TiXmlElement other("IoView");
    other.SetAttribute("IoViewType", "SomethingElse");
    // Set to a value other than the start value, so that the check on m_iCrossLink shows the
    // refused element left the chart untouched.
    other.SetAttribute(KIoViewChartCrossLink, "1");
    EXPECT_FALSE(v->FromXml(&other));
    EXPECT_EQ(v->m_iCrossLink, 0);
}

TEST_F(ChartXml, ADamagedElementOpensWithWhatCanBeRead)
{
    // A temporary chart without a window is enough to ask for the type name, which must match or
    // FromXml would refuse the whole element.
    const std::string StrType = Utf8(CTestChartView(1).GetIoViewXmlName());
    const std::string StrXml =
        "<IoView IoViewType=\"" + StrType +
        "\" MerchCode=\"600001\" MakretId=\"0\" SubRegion=\"2\" AxisYType=\"7\" EnableRightY=\"zz\" CrossLink=\"\">"
        "<Indexs>"
        "<Index IndexName=\"MA\" RegionId=\"0\" RegionHeight=\"300\" RegionMainIndex=\"0\"><IndexParam/></Index>"
        "<Index IndexName=\"KDJ\" RegionHeight=\"80\" />"
        "<Index IndexName=\"没有的指标\" RegionId=\"1\" RegionHeight=\"80\" />"
        "<Index IndexName=\"MACD\" RegionId=\"3\" RegionHeight=\"garbage\" RegionHeightRatio=\"0.1\" RegionMainIndex=\"1\" />"
        "<Index IndexName=\"VOL\" RegionId=\"5\" RegionHeight=\"70\" RegionMainIndex=\"1\" />"
        "<Index IndexName=\"KDJ\" RegionId=\"6\" RegionHeight=\"70\" RegionMainIndex=\"1\" />"
        "</Indexs>"
        "<CmpMerchs><CmpMerch MakretId=\"9\" MerchCode=\"NOPE\" /></CmpMerchs>"
        "<SelfDraws><SelfDrawRegion SelfDrawRgnID=\"0\" SelfDrawNum=\"2\">"
        "<SelfDrawNode Type=\"1\" Time2=\"5\" Price1=\"1\" Price2=\"2\" />"
        "<SelfDrawNode Type=\"2\" Time1=\"1262304000\" Time2=\"1263168000\" Price1=\"11\" Price2=\"12\" MarketId=\"0\" MerchCode=\"600001\" />"
        "</SelfDrawRegion>"
        "<SelfDrawRegion SelfDrawRgnID=\"1\" SelfDrawNum=\"1\"><SelfDrawNode Type=\"2\" Time1=\"1\" Time2=\"2\" Price1=\"1\" Price2=\"2\" /></SelfDrawRegion>"
        "</SelfDraws>"
        "</IoView>";
    CTestChartView* v = Open(1, StrXml);
    EXPECT_EQ(v->m_pMerchXml, a);
    EXPECT_EQ(v->m_iAxisYType, 0) << "out of range: ignored";
    EXPECT_EQ(v->m_iEnableRightY, 0) << "a malformed number reads as 0";
    EXPECT_EQ(v->m_iCrossLink, 0);
    EXPECT_TRUE(v->aAdded.empty()) << "an unknown compared merchandise is skipped";
    // Two sub regions: MACD (id 3 became 1; its height from the ratio) and VOL (id 5 became
    // 2); KDJ's entry had no region, the unknown indicator was dropped, the last KDJ names
    // a third sub region that is not there.
    ASSERT_EQ(v->GetSubRegionCount(), 2);
    // RegionHeight holds no number, so the height comes from the ratio: 0.1 * 600 = 60.
    EXPECT_EQ(v->m_SubRegions[0].m_pSubRegionMain->GetRectView().Height(), 60);
    // This entry has no ratio, so its plain height of 70 is used.
    EXPECT_EQ(v->m_SubRegions[1].m_pSubRegionMain->GetRectView().Height(), 70);
    ASSERT_NE(v->FindIndexParamByName(L"MA"), nullptr);
    EXPECT_EQ(v->FindIndexParamByName(L"MA")->pRegion, v->m_pRegionMain);
    ASSERT_NE(v->FindIndexParamByName(L"MACD"), nullptr);
    EXPECT_EQ(v->FindIndexParamByName(L"MACD")->pRegion, v->m_SubRegions[0].m_pSubRegionMain);
    ASSERT_NE(v->FindIndexParamByName(L"VOL"), nullptr);
    EXPECT_EQ(v->FindIndexParamByName(L"VOL")->pRegion, v->m_SubRegions[1].m_pSubRegionMain);
    EXPECT_EQ(v->FindIndexParamByName(L"KDJ"), nullptr);
    EXPECT_EQ(v->FindIndexParamByName(L"没有的指标"), nullptr);
    // The line without a first time is dropped; sub-region lines are not restored.
    ASSERT_EQ(v->m_pRegionMain->m_aSelfDrawCurves.size(), 1u);
    // The surviving line is the second node, the one with Type="2" and both times.
    EXPECT_EQ(v->m_pRegionMain->m_aSelfDrawCurves[0]->GetNode()->m_eType, ESDTLine);
    EXPECT_TRUE(v->m_SubRegions[0].m_pSubRegionMain->m_aSelfDrawCurves.empty());
}

}  // namespace

namespace {

TEST_F(ChartXml, IndexTabStyleRecordsAndValuesAreAppliedAndWrittenBack)
{
    const std::string StrType = Utf8(CTestChartView(1).GetIoViewXmlName());
    // Used twice, as input and as the text searched for in the output. Attribute order, the empty
    // attributes and the two decimals of "10.50" must therefore all survive reading and writing.
    const std::string StrStyled =
        "<Index IndexName=\"MACD\" IndexOpenCfm=\"0\" IndexWidth=\"90\" IndexCharacter=\"\" IndexBlod=\"1\" "
        "IndexTextSize=\"10.50\" IndexNomarlBkColor=\"10,20,30\" IndexPressBkColor=\"\" IndexHotBkColor=\"\" "
        "IndexNomarlTextColor=\"255,255,0\" IndexPressTextColor=\"\" IndexHotTextColor=\"\" IndexDefName=\"默认\" />";
    const std::string StrXml = "<IoView IoViewType=\"" + StrType +
                               "\" MerchCode=\"600001\" MakretId=\"0\" IndexToolBar=\"1\"><ToolBarIndex>" + StrStyled +
                               "<Index IndexName=\"KDJ\" />"
                               "<Index IndexName=\"没有的指标\" IndexOpenCfm=\"1\" IndexWidth=\"70\" />"
                               "</ToolBarIndex></IoView>";
    CTestChartView* v = Open(1, StrXml);
    ASSERT_EQ(v->m_aIndexToolBarNames.GetSize(), 2) << "a name without formula is dropped with its record";
    // KDJ is on the bar but carries no style attributes, so it gets a tab and no record.
    ASSERT_EQ(v->m_mapIndexTabStyle.size(), 1u);
    // Records and tabs are keyed by the tab's id: 30 is MACD, the first on the bar, and 31 is KDJ.
    const CIoViewChart::T_IndexBtnStyle& r = v->m_mapIndexTabStyle.at(30);
    EXPECT_EQ(r.m_iOpenCfm, 0);
    EXPECT_EQ(r.m_iBold, 1);
    EXPECT_FLOAT_EQ(r.m_fTextSize, 10.5f);
    EXPECT_EQ(r.m_StrNormalBk, CString(L"10,20,30"));
    EXPECT_EQ(v->GetIndexTabOpenCfm(30), 0);
    // The tab keeps the record's width, value and normal background; the other tab the bar's look.
    EXPECT_EQ(v->m_mapIndexTabs.at(30).GetRect().Width(), 90);
    EXPECT_EQ(v->m_mapIndexTabs.at(30).GetUserValue(), CString(L"默认"));
    v->DrawIndexToolBar();
    const CRect rcTab = v->m_mapIndexTabs.at(30).GetRect();
    // The chart sits at the origin of a borderless parent, so the tab's rectangle can be used as
    // it is for points in the parent's picture.
    const pt::Capture shot = pt::CaptureWindow(parent.m_hWnd);
    // A point three pixels in from the lower left corner of the tab shows its background. KDJ is
    // sampled at the same height and only has to differ, as its colour comes from the bar.
    EXPECT_EQ(shot.at(rcTab.left + 3, rcTab.bottom - 3), RGB(10, 20, 30));
    EXPECT_NE(shot.at(v->m_mapIndexTabs.at(31).GetRect().left + 3, rcTab.bottom - 3), RGB(10, 20, 30));

    // Written back in the element's own layout, and read back to the same text.
    const CString StrOut = v->ToXml();
    EXPECT_NE(Utf8(StrOut).find(StrStyled), std::string::npos) << Utf8(StrOut);
    // An entry without a record is written with its name alone, and the two blanks before the
    // closing slash are part of the layout.
    EXPECT_NE(Utf8(StrOut).find("<Index IndexName=\"KDJ\"  />"), std::string::npos);
    CTestChartView* w = Open(1, Utf8(StrOut));
    EXPECT_EQ(w->ToXml(), StrOut);
}

}  // namespace
