// The quote list's layout element: the exact text written, what is read and in which
// cases an element is refused.
#include "ioview/report/IoViewReport.h"
#include "ioview/report/report_test_support.h"

#include "quotemodel/Market.h"
#include "quotemodel/MerchManager.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>

namespace {

// Parses one element and hands it to the list.
bool Read(CIoViewReport& report, const char* xml)
{
    TiXmlDocument doc;
    doc.Parse(xml, nullptr, TIXML_ENCODING_UTF8);
    if (doc.Error() || !doc.RootElement())
        return false;
    return report.FromXml(doc.RootElement());
}

// The attribute list of a list with the given values, as written.
std::string Head(const char* curTab, const char* readCurTab, const char* rest)
{
    return std::string("<IoView IoViewType=\"IoViewReport\" BindViewID=\"\" CURTAB=\"") + curTab + "\" ISREADCURTAB=\"" +
           readCurTab + "\"  " + rest;
}

std::string Tail(CIoViewReport& report)
{
    return U8(report.SaveColorsToXml() + report.SaveFontsToXml()) + ">\n";
}

const char kNewAttributes[] =
    "SHOWGRIDVERTSCROOL=\"1\" SHOWTAB=\"0\" SHOWGRIDLINE=\"0\" SHOWCUSTOMGRID=\"0\" SHOWUSERBLOCK=\"0\" ISESCREPORT=\"0\" "
    "ESCBLOCK=\"\" TABNAME=\"\" TABTRADNAME=\"\" Lock=\"0\" MakretId=\"-1\" tabClassId=\"0\" MAXTAB=\"1000\" "
    "TabFixWidth=\"0\" HEADTYPE=\"\" ShowTopTabbar=\"0\" SORTHEADER=\"-1\" SORTHEADER_DESC=\"0\" ";

} // namespace

TEST(ReportXml, NewListWritesItsDefaultsAndNothingElse)
{
    CIoViewReport report;
    EXPECT_EQ(U8(report.ToXml()), Head("-1", "-1", kNewAttributes) + Tail(report) + "</IoView>\n");
}

TEST(ReportXml, DefaultElementNamesTheViewAndNoMerchandise)
{
    CIoViewReport report;
    EXPECT_EQ(U8(report.GetDefaultXML()),
              "<IoView IoViewType=\"IoViewReport\" MerchCode=\"\" MakretId=\"-1\" >\n</IoView>\n");
    CIoViewReport other;
    EXPECT_TRUE(Read(other, U8(report.GetDefaultXML()).c_str()));
}

TEST(ReportXml, KeptValuesGoBackAsReadAndTheEscapeBlockIsDropped)
{
    CIoViewReport report;
    ASSERT_TRUE(Read(report,
                     "<IoView IoViewType=\"IoViewReport\" SHOWGRIDVERTSCROOL=\"0\" SHOWTAB=\"1\" TabFixWidth=\"70\" "
                     "HEADTYPE=\"甲\" MAXTAB=\"3\" MakretId=\"1000\" Lock=\"1\" showMoreCol=\"0\" SHOWGRIDLINE=\"1\" "
                     "SHOWCUSTOMGRID=\"1\" SHOWUSERBLOCK=\"0\" autoSizeCol=\"0\" SORTHEADER=\"6\" SORTHEADER_DESC=\"1\" "
                     "ISESCREPORT=\"1\" ESCBLOCK=\"旧板块\" BindViewID=\"3,4\" ISREADCURTAB=\"1\" CURTAB=\"2\" "
                     "ShowTopTabbar=\"0\" tabClassId=\"5\"></IoView>"));
    EXPECT_EQ(report.m_bShowMoreCol, 0);
    EXPECT_EQ(report.m_bAutoSizeCol, 0);
    EXPECT_EQ(U8(report.ToXml()),
              "<IoView IoViewType=\"IoViewReport\" BindViewID=\"3,4\" CURTAB=\"2\" ISREADCURTAB=\"1\"  "
              "SHOWGRIDVERTSCROOL=\"0\" SHOWTAB=\"1\" SHOWGRIDLINE=\"1\" SHOWCUSTOMGRID=\"1\" SHOWUSERBLOCK=\"0\" "
              "ISESCREPORT=\"0\" ESCBLOCK=\"\" TABNAME=\"\" TABTRADNAME=\"\" Lock=\"1\" MakretId=\"1000\" "
              "tabClassId=\"5\" MAXTAB=\"3\" TabFixWidth=\"70\" HEADTYPE=\"甲\" ShowTopTabbar=\"0\" SORTHEADER=\"6\" "
              "SORTHEADER_DESC=\"1\" " +
                  Tail(report) +
                  // Class 5 (全球指数, the shipped tab classes): its four market tabs, empty
                  // without a center manager, are the tabs.
                  "<BLOCK VALUE=\"\" TYPE=\"\"/>\n<BLOCK VALUE=\"\" TYPE=\"\"/>\n<BLOCK VALUE=\"\" TYPE=\"\"/>\n"
                  "<BLOCK VALUE=\"\" TYPE=\"\"/>\n"
                  "</IoView>\n");
    EXPECT_EQ(report.GetTabCount(), 4);
}

TEST(ReportXml, ElementsOfAnotherKindAreRefusedWithoutChange)
{
    const char* cases[] = {
        "<IoView IoViewType=\"IoViewKLine\" SHOWTAB=\"1\"/>",
        "<IoView SHOWTAB=\"1\"/>",
        "<IoViewManager IoViewType=\"IoViewReport\" SHOWTAB=\"1\"/>",
    };
    for (const char* xml : cases) {
        CIoViewReport report;
        const CString before = report.ToXml();
        EXPECT_FALSE(Read(report, xml)) << xml;
        EXPECT_EQ(report.ToXml(), before) << xml;
    }
    CIoViewReport report;
    EXPECT_FALSE(report.FromXml(nullptr));
}

TEST(ReportXml, CurrentTabAndSortDirectionOnlyUnderTheirSwitches)
{
    const struct {
        const char* attrs;
        int curTab;
        long sortHeader, sortDesc;
    } cases[] = {
        {"CURTAB=\"4\"", -1, -1, 0},                                   // no ISREADCURTAB
        {"ISREADCURTAB=\"0\" CURTAB=\"4\"", -1, -1, 0},
        {"ISREADCURTAB=\"1\" CURTAB=\"4\"", 4, -1, 0},
        {"ISREADCURTAB=\"1\" CURTAB=\"\"", -1, -1, 0},                 // empty: none
        {"ISREADCURTAB=\"1\"", -1, -1, 0},
        {"SORTHEADER=\"-1\" SORTHEADER_DESC=\"1\"", -1, -1, 0},
        {"SORTHEADER_DESC=\"1\"", -1, -1, 0},
        {"SORTHEADER=\"7\" SORTHEADER_DESC=\"1\"", -1, 7, 1},
        {"SORTHEADER=\"abc\" SORTHEADER_DESC=\"1\"", -1, 0, 1},         // not a number: 0
    };
    for (const auto& c : cases) {
        CIoViewReport report;
        const std::string xml = std::string("<IoView IoViewType=\"IoViewReport\" ") + c.attrs + "/>";
        ASSERT_TRUE(Read(report, xml.c_str())) << c.attrs;
        EXPECT_EQ(report.GetCurTab(), c.curTab) << c.attrs;
        EXPECT_EQ(report.m_lSortHeader, c.sortHeader) << c.attrs;
        EXPECT_EQ(report.m_lSortHeaderDesc, c.sortDesc) << c.attrs;
    }
}

TEST(ReportXml, MissingAttributesKeepTheCurrentValuesAndEmptyLockIsIgnored)
{
    CIoViewReport report;
    report.m_iMaxTab = 15;
    report.m_iLock = 1;
    ASSERT_TRUE(Read(report, "<IoView IoViewType=\"IoViewReport\" Lock=\"\" SHOWTAB=\"x\"/>"));
    EXPECT_EQ(report.m_iMaxTab, 15);
    EXPECT_EQ(report.m_iLock, 1);
    EXPECT_EQ(report.m_bShowTab, 0);
}

TEST(ReportXml, NamesHoldingMarkupStayReadable)
{
    CIoViewReport report;
    report.m_StrTabName = L"A&B \"<甲>\"";
    report.m_StrHeadType = L"x\"y";
    const std::string xml = U8(report.ToXml());
    TiXmlDocument doc;
    doc.Parse(xml.c_str(), nullptr, TIXML_ENCODING_UTF8);
    ASSERT_FALSE(doc.Error()) << xml;
    EXPECT_STREQ(doc.RootElement()->Attribute("TABNAME"), "A&B \"<甲>\"");
    CIoViewReport copy;
    ASSERT_TRUE(copy.FromXml(doc.RootElement()));
    EXPECT_EQ(copy.m_StrHeadType, CString(L"x\"y"));
}

TEST(ReportXml, TabsAreWrittenOneLineEachOnlyWithACurrentTab)
{
    CMerchManager manager;
    CBreed* breed = manager.AddBreed(0, L"上海");
    CMarketInfo info;
    info.m_iMarketId = 1000;
    CMarket* market = manager.AddMarket(*breed, info);

    CIoViewReport report;
    T_BlockDesc marketTab;
    marketTab.m_eType = T_BlockDesc::EBTMarket;
    marketTab.m_iId = 1000;
    marketTab.m_pMarket = market;
    marketTab.m_StrBlockName = L"沪深A股";
    T_BlockDesc userTab;
    userTab.m_eType = T_BlockDesc::EBTUserBlock;
    userTab.m_StrBlockName = L"自选<1>";
    T_BlockDesc logicTab;
    logicTab.m_eType = T_BlockDesc::EBTLogicBlock;
    logicTab.m_iId = 7;
    logicTab.m_StrBlockName = L"行业";
    InstallFixedTabClass(903, 3);
    report.SetTabClassId(903);
    report.SetTabBlockDesc(0, marketTab);
    report.SetTabBlockDesc(1, userTab);
    report.SetTabBlockDesc(2, logicTab);
    ASSERT_EQ(report.GetTabCount(), 3);
    CIoViewReport empty;
    EXPECT_EQ(U8(empty.ToXml()).find("<BLOCK"), std::string::npos) << "no current tab, no BLOCK lines";

    // Tab 1 current as a saved page makes it: showing the tab would drop the tabs whose lists
    // this test does not make (the user block and the configured block).
    TiXmlDocument cur;
    cur.Parse("<IoView IoViewType=\"IoViewReport\" ISREADCURTAB=\"1\" CURTAB=\"1\" tabClassId=\"903\"/>", nullptr,
              TIXML_ENCODING_UTF8);
    ASSERT_TRUE(report.FromXml(cur.RootElement()));
    ASSERT_EQ(report.GetCurTab(), 1);
    const std::string xml = U8(report.ToXml());
    const std::string blocks = "<BLOCK VALUE=\"1000\" TYPE=\"SOLID\"/>\n"
                               "<BLOCK VALUE=\"自选&lt;1&gt;\" TYPE=\"USER\"/>\n"
                               "<BLOCK VALUE=\"7\" TYPE=\"BLOCKLOGIC\"/>\n"
                               "</IoView>\n";
    ASSERT_GE(xml.size(), blocks.size());
    EXPECT_EQ(xml.substr(xml.size() - blocks.size()), blocks);

    // Reading the written element back changes nothing: the BLOCK lines are not read.
    TiXmlDocument doc;
    doc.Parse(xml.c_str(), nullptr, TIXML_ENCODING_UTF8);
    ASSERT_FALSE(doc.Error());
    ASSERT_TRUE(report.FromXml(doc.RootElement()));
    EXPECT_EQ(report.GetTabCount(), 3);
    EXPECT_EQ(U8(report.ToXml()), xml);
}
