// The war-zone view itself: its saved element read back whole (codes holding markup
// characters too), the old hand-written form, foreign elements and unknown modes, the layout
// of its panels and the routing of realtime prices.
#include "warzone_view_support.h"

#include <tinyxml.h>

using namespace warzonetest;
using namespace zvq_cloudengine;

namespace {

// The converter's buffer lives only until the end of the statement, so the text is copied into a
// string before returning.
std::string U8(const CString& s)
{
    return std::string(CW2A(s, CP_UTF8));
}

// Gives false both when the text yields no root element and when the view refuses it. The document
// is destroyed on return, so the view must have copied what it needs by then.
bool ReadInto(CIoViewWarZone& v, const CString& StrXml)
{
    TiXmlDocument doc;
    doc.Parse(U8(StrXml).c_str());
    return doc.RootElement() && v.FromXml(doc.RootElement());
}

TEST_F(WarZoneViewTest, SavedElementReadsBackWholeWithMarkupInCodes)
{
    MakeView(MarketTime(2026, 12, 17, 10, 45));
    // A quote, an ampersand and a less-than sign each have a meaning in XML. Written unescaped
    // into an attribute, they would end the value early or spoil the parse.
    const CString odd = L"Z\"&<1";
    view->m_mapWarZoneChecks = {{odd, true}, {L"Z2", false}};
    view->m_mapBlockChecks = {{L"B1", true}, {L"B<2>", false}};
    view->m_SectorsParam.includeSt = false;
    view->m_SectorsParam.includeStandby = true;
    view->m_SectorsParam.mode = L"indicator";
    view->m_SectorsParam.period = L"Day1";
    view->m_SectorsParam.strategyCode = L"i_jb";
    // Deliberately not in sorted order: the vectors are compared element by element below, so a
    // reader that sorted the codes would fail.
    view->m_SectorsParam.rotateCodes = {L"r2", odd, L"r1"};
    view->m_PositionParam.period = {L"Day1"};
    view->m_PositionParam.periodAlert = {L"Min60", L"a&b"};
    const CString xml = view->ToXml();

    TestWarZoneView copy;
    ASSERT_TRUE(ReadInto(copy, xml)) << U8(xml);
    EXPECT_EQ(copy.started, 1);
    EXPECT_EQ(copy.m_mapWarZoneChecks, view->m_mapWarZoneChecks);
    EXPECT_EQ(copy.m_mapBlockChecks, view->m_mapBlockChecks);
    EXPECT_TRUE(copy.m_bWarZonesFromXml);
    EXPECT_TRUE(copy.m_bBlocksFromXml);
    // The sector codes are not set on the first view; reading derives them from the checked
    // entries of both maps. Z2 and B<2> are unchecked and stay out.
    EXPECT_EQ(copy.m_SectorsParam.sectorCodes, (std::set<CString>{odd, L"B1"}));
    EXPECT_FALSE(copy.m_SectorsParam.includeSt);
    EXPECT_TRUE(copy.m_SectorsParam.includeStandby);
    EXPECT_EQ(copy.m_SectorsParam.mode, CString(L"indicator"));
    EXPECT_EQ(copy.m_SectorsParam.period, CString(L"Day1"));
    EXPECT_EQ(copy.m_SectorsParam.strategyCode, CString(L"i_jb"));
    EXPECT_EQ(copy.m_SectorsParam.rotateCodes, view->m_SectorsParam.rotateCodes);
    EXPECT_EQ(copy.m_PositionParam.period, view->m_PositionParam.period);
    EXPECT_EQ(copy.m_PositionParam.periodAlert, view->m_PositionParam.periodAlert);
    // The element is the shared view element of the war zone.
    EXPECT_NE(xml.Find(L"<IoView IoViewType=\"IoViewWarZone\""), -1);
}

TEST(WarZoneViewXml, OldHandWrittenElementsStillReadAndStrangeValuesFallBack)
{
    struct Case {
        const char* name;
        const char* xml;
        bool accepted;
        const wchar_t* mode;
        const wchar_t* period;
        std::set<CString> codes;
    };
    // In the old form a missing check attribute counts as checked, so Z1 and Z3 are taken and Z2,
    // with 0, is not. Unknown values fall back to rotate and Min60. The last three rows are
    // refused and leave the view as it was, even where they name the indicator mode.
    const Case cases[] = {
        {"old form, unquoted values",
         "<IoView IoViewType=\"IoViewWarZone\" MerchCode=\"600000\" MakretId=\"1\"  >\n<WarZones>\n"
         "<b1 code=\"Z1\" check=\"1\" />\n<b1 code=\"Z2\" check=\"0\" />\n<b1 code=\"Z3\" />\n</WarZones>\n"
         "<includeSt check=0/>\n<mode type=rotate/>\n<period type=Min60/>\n<strategyCode type=r_a/>\n"
         "<rotateFields>\n<b1 code=\"x\" />\n</rotateFields>\n</IoView>\n",
         true, L"rotate", L"Min60", {L"Z1", L"Z3"}},
        {"unknown mode and period", "<IoView IoViewType=\"IoViewWarZone\"><mode type=\"heat\"/><period type=\"Week1\"/></IoView>",
         true, L"rotate", L"Min60", {}},
        {"another view's element", "<IoView IoViewType=\"IoViewReport\"><mode type=\"indicator\"/></IoView>", false,
         L"rotate", L"Day1", {}},
        {"no type", "<IoView><mode type=\"indicator\"/></IoView>", false, L"rotate", L"Day1", {}},
        {"another element", "<Other IoViewType=\"IoViewWarZone\"/>", false, L"rotate", L"Day1", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestWarZoneView v;
        // Day1 is set beforehand to tell the outcomes apart: an accepted element with an unknown
        // period ends at Min60, while a refused one leaves Day1 in place.
        v.m_SectorsParam.period = L"Day1";
        TiXmlDocument doc;
        doc.Parse(c.xml);
        ASSERT_NE(doc.RootElement(), nullptr);
        EXPECT_EQ(v.FromXml(doc.RootElement()), c.accepted);
        // A refused element must not start the view either.
        EXPECT_EQ(v.started, c.accepted ? 1 : 0);
        EXPECT_EQ(v.m_SectorsParam.mode, CString(c.mode));
        EXPECT_EQ(v.m_SectorsParam.period, CString(c.period));
        if (c.accepted)
            EXPECT_EQ(v.m_SectorsParam.sectorCodes, c.codes);
    }
}

TEST_F(WarZoneViewTest, PanelsShareTheViewAsTheLayoutSays)
{
    MakeView(MarketTime(2026, 12, 17, 10, 45), CRect(0, 0, 100, 300));
    view->MoveWindow(0, 0, 100, 300);
    platform::test::Pump();
    // 300 high: 30 the condition bar, 21 the line strip, the rest in thirds (83 each).
    EXPECT_EQ(view->m_rcWarZoneStatus, CRect(30, 51, 65, 134));
    // Across, the left panel takes 30 of the 100, and the two status areas share the other 70 at
    // 35 each, meeting at 65.
    EXPECT_EQ(view->m_rcSectorStatus, CRect(65, 51, 100, 134));
    EXPECT_EQ(view->GetCom(CIoViewWarZone::kComResult)->GetRect(), CRect(30, 134, 100, 217));
    // Down, 300 - 30 - 21 leaves 249, or 83 for each third, so the edges fall at 51, 134, 217 and
    // 300.
    EXPECT_EQ(view->GetCom(CIoViewWarZone::kComStrategy)->GetRect(), CRect(30, 217, 100, 300));
    // The left panel begins right under the condition bar, so it also runs beside the line strip.
    EXPECT_EQ(view->GetCom(CIoViewWarZone::kComLeft)->GetRect(), CRect(0, 30, 30, 300));
    // A name that is no panel answers a panel that does nothing.
    auto none = view->GetCom(L"nothing");
    ASSERT_NE(none, nullptr);
    bool due = false;
    none->CheckUpdateDue(&due);
    EXPECT_FALSE(due);
    EXPECT_EQ(none, view->GetCom(L"other"));
}

TEST(WarZoneViewColours, HexColoursAndTheLightPalette)
{
    EXPECT_EQ(CIoViewWarZone::ColorFromHex(L""), 0u);
    // A COLORREF keeps red in its lowest byte, so the digits cannot be read as one number: #FF8000
    // has to become 0x0080FF.
    EXPECT_EQ(CIoViewWarZone::ColorFromHex(L"#FF8000"), RGB(0xFF, 0x80, 0x00));
    // Lower-case digits count too, and blue must land in the highest of the three bytes.
    EXPECT_EQ(CIoViewWarZone::ColorFromHex(L"#0000ff"), RGB(0, 0, 0xFF));
    TestWarZoneView v;
    EXPECT_EQ(v.GetIoViewColor(E_SysColor(0)), RGB(255, 255, 255));
    EXPECT_EQ(v.GetIoViewColor(E_SysColor(6)), RGB(242, 48, 48));
    EXPECT_EQ(v.GetIoViewColor(E_SysColor(8)), RGB(45, 158, 0));
}

// The light palette keeps the white skin's images and frame colour whatever the skin; what
// the view does not name comes from the skin.
TEST(WarZoneViewColours, ImagesAndFrameColourOfTheLightPalette)
{
    TestWarZoneView v;
    // The position in this table is the E_SkinImgID value asked for, so the entries must stay in
    // the order of that enum.
    const int kIds[] = {6008, 6010, 6012, 6014, 606, 6018, 6020, 6022, 6024, 6026};
    for (int i = 0; i < int(std::size(kIds)); ++i) {
        // Starts at -1 so that a call which returns true without writing an id is caught.
        int iId = -1;
        EXPECT_TRUE(v.GetIoViewImageID(E_SkinImgID(i), iId)) << i;
        EXPECT_EQ(iId, kIds[i]) << i;
    }
    int iSkin = 0, iView = 0;
    // ESIICount is not an image the view names, so the call must pass to the skin manager. Both
    // the return value and the id are compared, whatever the current skin answers.
    EXPECT_EQ(v.GetIoViewImageID(ESIICount, iView), CSkinManager::Ins()->GetImageID(ESIICount, iSkin));
    EXPECT_EQ(iView, iSkin);
    DWORD dwColor = 0;
    EXPECT_TRUE(v.GetOneColor(ESOCTabFrame, dwColor));
    EXPECT_EQ(dwColor, DWORD(RGB(215, 215, 215)));
    DWORD dwSkin = 0, dwView = 0;
    // The same rule for colours: ESOCTabFrame above is the view's own, while ESOCTabBk must match
    // the skin in both result and value.
    EXPECT_EQ(v.GetOneColor(ESOCTabBk, dwView), CSkinManager::Ins()->GetOneColor(ESOCTabBk, dwSkin));
    EXPECT_EQ(dwView, dwSkin);
}

}  // namespace
