// The Hong Kong single-security panel's spine: creation (grid sizes, all hidden until the
// deferred start, no document → no child window), the XML element and its refusals, the
// requests of one merchandise (one or four realtime requests), the merchandise change
// (ignored merchandise, the same one twice) and the layout of the client area.
#include "big_lucky_support.h"

#include <tinyxml.h>

using namespace biglucky;

namespace {

TiXmlDocument BlcParse(const CString& StrXml)
{
    TiXmlDocument Doc;
    Doc.Parse(U8(StrXml).c_str(), nullptr, TIXML_ENCODING_UTF8);
    return Doc;
}

} // namespace

TEST_F(BigLuckyTest, CreationSizesAndHiddenUntilTheDeferredStart)
{
    ProbedBigLucky p;
    p.SetCenterManager(&center);
    ASSERT_TRUE(p.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 900, 700), &parent, 7));
    EXPECT_EQ(p.GetMainGrid().GetRowCount(), 31);
    EXPECT_EQ(p.GetMainGrid().GetColumnCount(), 8);
    for (bool bBuy : {true, false}) {
        EXPECT_EQ(p.GetBrokerGrid(bBuy).GetRowCount(), 20);
        EXPECT_EQ(p.GetBrokerGrid(bBuy).GetColumnCount(), 5);
        EXPECT_FALSE(p.GetBrokerGrid(bBuy).IsWindowVisible());
    }
    EXPECT_EQ(p.GetVcmCasGrid().GetRowCount(), 13);
    EXPECT_EQ(p.GetVcmCasGrid().GetColumnCount(), 2);
    EXPECT_FALSE(p.GetMainGrid().IsWindowVisible());
    EXPECT_FALSE(p.GetVcmCasGrid().IsWindowVisible());
    EXPECT_EQ(p.GetLinkPageSize(), 27);
    EXPECT_EQ(p.GetIndexMerch(true), M(2005, L"HSI"));
    pt::Pump();
    EXPECT_TRUE(p.GetMainGrid().IsWindowVisible());
    EXPECT_EQ(p.GetMerchXml(), M(2002, L"00001"));
    EXPECT_EQ(p.GetMainGrid().GetItemText(0, 0), CString(L"1"));
    p.DestroyWindow();
    p.SetCenterManager(nullptr);

    ProbedBigLucky q;
    q.hasDocument = false;
    q.SetCenterManager(&center);
    ASSERT_TRUE(q.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 900, 700), &parent, 8));
    pt::Pump();
    EXPECT_FALSE(::IsWindow(q.GetMainGrid().GetSafeHwnd()));
    EXPECT_TRUE(q.ToXml().Find(L"IoViewBigLucky") >= 0);
    q.DestroyWindow();
    q.SetCenterManager(nullptr);
}

TEST_F(BigLuckyTest, XmlRoundTripKeepsNameModeScrollAndTabName)
{
    // A small panel, so that both bars scroll.
    ProbedBigLucky s;
    Make(s, 4, CRect(0, 0, 300, 200));
    Show(M(2002, L"00700"), &s);
    s.m_StrTabName = L"a\"&<b";
    s.ToggleShowName();
    s.GetMainScrollBar(false).SetScrollPos(3, FALSE);
    s.GetMainScrollBar(true).SetScrollPos(5, FALSE);
    const CString StrXml = s.ToXml();
    s.DestroyWindow();
    s.SetCenterManager(nullptr);
    TiXmlDocument Doc = BlcParse(StrXml);
    ASSERT_FALSE(Doc.Error()) << U8(StrXml);
    TiXmlElement* pRoot = Doc.RootElement();
    EXPECT_STREQ(pRoot->Attribute("IoViewType"), "IoViewBigLucky");
    EXPECT_STREQ(pRoot->Attribute("MerchCode"), "00700");
    EXPECT_STREQ(pRoot->Attribute("MakretId"), "2002");
    EXPECT_STREQ(pRoot->Attribute("showname"), "0");
    EXPECT_STREQ(pRoot->Attribute("scrollx"), "3");
    EXPECT_STREQ(pRoot->Attribute("scrolly"), "5");

    ProbedBigLucky q;
    q.SetCenterManager(&center);
    ASSERT_TRUE(q.FromXml(pRoot));
    EXPECT_EQ(q.GetMerchXml(), M(2002, L"00700"));
    EXPECT_FALSE(q.IsShowName());
    EXPECT_EQ(q.m_StrTabName, CString(L"a\"&<b"));
    EXPECT_GE(q.Count("price"), 1);  // the restored merchandise is asked for at once
    // The window comes later: the deferred start puts the bars where the element said.
    ASSERT_TRUE(q.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), &parent, 9));
    ASSERT_TRUE(q.FromXml(pRoot));
    pt::Pump();
    EXPECT_EQ(q.GetMainScrollBar(false).GetScrollPos(), 3);
    EXPECT_EQ(q.GetMainScrollBar(true).GetScrollPos(), 5);
    q.DestroyWindow();
    q.SetCenterManager(nullptr);

    // Without a merchandise both values are empty.
    ProbedBigLucky e;
    TiXmlDocument Empty = BlcParse(e.ToXml());
    ASSERT_FALSE(Empty.Error());
    EXPECT_STREQ(Empty.RootElement()->Attribute("MerchCode"), "");
    EXPECT_STREQ(Empty.RootElement()->Attribute("MakretId"), "");
}

TEST_F(BigLuckyTest, XmlRefusalsChangeNothing)
{
    Show(M(2002, L"00700"));
    const struct {
        const char* name;
        const char* xml;
    } kCases[] = {
        {"other element", "<Other IoViewType=\"IoViewBigLucky\" MerchCode=\"00005\" MakretId=\"2002\"/>"},
        {"no type", "<IoView MerchCode=\"00005\" MakretId=\"2002\"/>"},
        {"other type", "<IoView IoViewType=\"IoViewPrice\" MerchCode=\"00005\" MakretId=\"2002\"/>"},
    };
    EXPECT_FALSE(panel.FromXml(nullptr));
    for (const auto& c : kCases) {
        TiXmlDocument Doc;
        Doc.Parse(c.xml);
        ASSERT_FALSE(Doc.Error()) << c.name;
        panel.sentRequests.clear();
        EXPECT_FALSE(panel.FromXml(Doc.RootElement())) << c.name;
        EXPECT_EQ(panel.GetMerchXml(), M(2002, L"00700")) << c.name;
        EXPECT_TRUE(panel.sentRequests.empty()) << c.name;
        EXPECT_TRUE(panel.IsShowName()) << c.name;
    }
}

TEST_F(BigLuckyTest, RequestAllDataSendsOneOrFourRealtimeRequests)
{
    Show(M(2002, L"00005"));
    panel.sentRequests.clear();
    const int iAttends = center.attendChanges;
    panel.RequestAllData(TRUE);
    const std::vector<std::string> kOrder = {"price",  "ticks",   "spread",  "level2", "file",  "link",  "oddlot",
                                             "freetext", "summary", "broker", "kline",  "price", "price"};
    EXPECT_EQ(panel.Kinds(), kOrder);  // the last two: the indexes
    EXPECT_EQ(panel.sentRequests[0].code, CString(L"00005"));
    EXPECT_EQ(panel.sentRequests[1].count, 15);
    EXPECT_EQ(panel.sentRequests[10].count, 2);
    EXPECT_EQ(center.attendChanges, iAttends + 1);

    // With an A share, the rate and an underlying: the same request goes out three times more.
    CMerch* pWarrant = M(2003, L"13502");
    Show(pWarrant);
    CArray<CMerch*, CMerch*> aLinks;
    aLinks.Add(M(2002, L"00700"));
    pWarrant->m_aLinkMerchs.Copy(aLinks);
    panel.OnVDataLinkMerchUpdate(pWarrant);
    ASSERT_EQ(panel.GetUnderlying(), M(2002, L"00700"));
    panel.sentRequests.clear();
    panel.RequestAllData(TRUE);
    EXPECT_EQ(panel.Count("price"), 2 + 2);  // own, underlying, two indexes
}

TEST_F(BigLuckyTest, MerchandiseChangeIgnoresOthersAndTheSameOne)
{
    Show(M(2002, L"00700"));
    ASSERT_EQ(panel.GetMerchXml(), M(2002, L"00700"));
    EXPECT_EQ(Text(0, 0), CString(L"700"));
    EXPECT_EQ(Text(1, 0), CString(L"(V&C)"));
    EXPECT_EQ(Shown(0, 2), CString(L"腾讯控股"));

    panel.sentRequests.clear();
    Show(M(2002, L"00002"));  // not a panel merchandise
    EXPECT_EQ(panel.GetMerchXml(), M(2002, L"00700"));
    Text(0, 0);
    panel.GetMainGrid().SetItemText(2, 1, L"kept");
    Show(M(2002, L"00700"));  // the same: no reset
    EXPECT_EQ(Text(2, 1), CString(L"kept"));
    EXPECT_TRUE(panel.sentRequests.empty());  // the change itself asks for nothing

    // Attend list: the merchandise (63) and the two indexes (9).
    const auto& a = panel.m_aSmartAttendMerchs;
    ASSERT_EQ(a.GetSize(), 3);
    EXPECT_EQ(a[0].m_pMerch, M(2002, L"00700"));
    EXPECT_EQ(a[0].m_iDataServiceTypes, CIoViewBigLucky::kAttendMerchChange);
    EXPECT_EQ(a[1].m_iDataServiceTypes, CIoViewBigLucky::kAttendIndex);
}

TEST_F(BigLuckyTest, LinkedListKeepsWarrantsOfAStockAndTheUnderlyingOfAWarrant)
{
    CMerch* pStock = M(2002, L"00700");
    Show(pStock);
    CArray<CMerch*, CMerch*> a;
    a.Add(M(2003, L"13502"));
    a.Add(M(2002, L"00005"));
    a.Add(M(2004, L"50123"));
    pStock->m_aLinkMerchs.Copy(a);
    panel.OnVDataLinkMerchUpdate(pStock);
    ASSERT_EQ(panel.GetLinkMerchs().GetSize(), 2);
    EXPECT_EQ(panel.GetLinkMerchs()[1], M(2004, L"50123"));
    EXPECT_EQ(panel.GetUnderlying(), nullptr);

    CMerch* pWarrant = M(2003, L"14218");
    Show(pWarrant);
    CArray<CMerch*, CMerch*> b;
    b.Add(M(2003, L"13502"));  // a code that begins with "1": no underlying
    pWarrant->m_aLinkMerchs.Copy(b);
    panel.OnVDataLinkMerchUpdate(pWarrant);
    EXPECT_EQ(panel.GetUnderlying(), nullptr);
}

TEST_F(BigLuckyTest, LayoutOfBrokerModeAndScrollBars)
{
    // Broker mode in an odd width: the halves at width/2 - 1 and 2 pixels further on.
    ProbedBigLucky p;
    Make(p, 5, CRect(0, 0, 701, 500));
    p.EnterBrokerMode(12);
    CRect rcClient;
    p.GetClientRect(&rcClient);
    const CRect& rcSplit = p.GetBrokerSplitRect();
    EXPECT_EQ(rcSplit.right, rcClient.left + rcClient.Width() / 2 - 1);
    EXPECT_EQ(p.GetBrokerSellRect().left, rcSplit.right + 2);
    EXPECT_EQ(p.GetBrokerTitleRect().Height(), 2 * p.GetHeadHeight());
    EXPECT_EQ(rcSplit.top, p.GetBrokerTitleRect().bottom + 1);
    p.DestroyWindow();
    p.SetCenterManager(nullptr);

    // Normal mode in a small view: both bars, the vertical one stops above the horizontal.
    ProbedBigLucky s;
    Make(s, 6, CRect(0, 0, 400, 300));
    Show(M(2002, L"00700"), &s);
    s.RecalcLayout(FALSE);
    ASSERT_TRUE(s.GetMainScrollBar(true).IsWindowVisible());
    ASSERT_TRUE(s.GetMainScrollBar(false).IsWindowVisible());
    CRect rcV, rcH, rcGrid;
    s.GetMainScrollBar(true).GetWindowRect(&rcV);
    s.GetMainScrollBar(false).GetWindowRect(&rcH);
    EXPECT_EQ(rcV.Width(), 12);
    EXPECT_EQ(rcH.Height(), 12);
    EXPECT_EQ(rcV.bottom, rcH.top);
    // A change of the grid's own virtual size moves the bars, not the grid.
    s.GetMainGrid().GetWindowRect(&rcGrid);
    s.GetMainGrid().SetColumnWidth(2, 400);
    s.OnGridVirtualSizeChange();
    CRect rcAfter;
    s.GetMainGrid().GetWindowRect(&rcAfter);
    EXPECT_EQ(rcAfter, rcGrid);
    s.DestroyWindow();
    s.SetCenterManager(nullptr);
}
