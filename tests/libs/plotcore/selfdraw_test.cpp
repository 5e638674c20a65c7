// User-drawn lines: XML round trip, damaged elements, hit tests, drawing and moving with
// the mouse, copies, and the alarm lines' hand-over.
#include "plotcore/PlotCore.h"
#include "commonlib/XmlHelper.h"

#include <gtest/gtest.h>

namespace {

// 100 nodes over a 500 x 300 curve area, closes rising from 10 to 19.9.
struct Board {
    CChartRegionViewParam param;
    CChartRegion region{&param, nullptr, L"main", 0};
    CNodeSequence nodes;
    CMemDCEx dc;
    // The curve is given the address of the node sequence before it is filled, so the nodes added
    // in the loop are the ones it shows.
    Board()
    {
        region.SetRectView(CRect(0, 0, 500, 300));
        CChartCurve* c = region.CreateCurve(ECFDependent | ECFKLine);
        c->AttatchNodes(&nodes);
        c->AttatchDrawer(new CChartDrawer(nullptr, ECDSHollowCandle));
        for (int i = 0; i < 100; ++i) {
            CNodeData d;
            // IDs go up in tens from 1000, so node 20 has ID 1200. The lines store these IDs as
            // their times, and the tests turn a node index into a time with the same formula.
            d.m_iID = 1000 + i * 10;
            d.m_fOpen = d.m_fClose = 10 + i * 0.1f;
            d.m_fHigh = d.m_fClose + 0.05f, d.m_fLow = d.m_fClose - 0.05f;
            nodes.Add(d);
        }
        // 20 pixels larger each way than the region, so that drawing past its right or bottom edge
        // lands on pixels that can be read back.
        dc.Create(520, 320);
        region.ReDrawAll(&dc);
    }
    // Client pixel of a node and price, used to aim the mouse. The x conversion answers in client
    // coordinates directly; the price gives a region y, which still needs the region's top added.
    CPoint At(int iNode, float fPrice)
    {
        CPoint pt;
        int y;
        region.NodeToClientX(iNode, pt.x);
        region.GetDependentCurve()->PriceYToRegionY(fPrice, y);
        pt.y = region.RegionYToClient(y);
        return pt;
    }
    // Builds a line from node indices, as the mouse would from pixels: nodes 10 and 50 become
    // times 1100 and 1500. The third anchor repeats the second, the same value a node read from
    // XML gets when its third is absent.
    CSelfDrawCurve* Add(int eType, int i1, float p1, int i2, float p2)
    {
        auto* pNode = new CSelfDrawNode;
        pNode->m_eType = eType;
        pNode->m_iTime1 = 1000 + i1 * 10, pNode->m_fPrice1 = p1;
        pNode->m_iTime2 = 1000 + i2 * 10, pNode->m_fPrice2 = p2;
        pNode->m_iTime3 = pNode->m_iTime2, pNode->m_fPrice3 = p2;
        auto* p = new CSelfDrawCurve(&region);
        p->SetNode(pNode);
        return region.AddSelfDrawCurve(p);
    }
};

// Records what a region reports: the command of each alarm call, in order, and the number of
// changes to other lines.
class CRecordData : public IChartRegionData {
public:
    void OnDrawAlarmCurve(int iEnabled, CSelfDrawCurve* pCurve, int iCommand) override { m_aAlarm.push_back(iCommand); }
    void OnSelfDrawChanged(CChartRegion*, CSelfDrawCurve*) override { ++m_iChanged; }
    std::vector<int> m_aAlarm;
    int m_iChanged = 0;
};

TEST(PlotSelfDraw, NodeXmlRoundTrip)
{
    CSelfDrawNode n;
    n.m_eType = ESDTGolden;
    n.m_iMarketId = 1001;
    n.m_StrMerchCode = L"600000";
    n.m_clr = RGB(12, 34, 56);
    n.m_iLineStyle = 1;
    n.m_iLineThick = 3;
    n.m_iExtend = 1;
    n.m_bShowData = true;
    n.m_iFirst = 5;
    n.m_iTime1 = 1700000000, n.m_iTime2 = 1700086400, n.m_iTime3 = -7;
    // The prices span several magnitudes and a sign, so a fixed number of decimals would lose
    // digits of the small one. Nine significant digits are enough to bring any float back exactly.
    n.m_fPrice1 = 12345.678f, n.m_fPrice2 = 0.001234f, n.m_fPrice3 = -3.5f;
    // Text outside ASCII together with characters that XML has to escape; both must come back
    // unchanged.
    n.m_StrText = L"注意<压力>&\"突破\"";
    TiXmlElement e(CSelfDrawNode::XmlElementName());
    n._ToXml(&e, 2);
    TiXmlPrinter printer;
    e.Accept(&printer);
    TiXmlDocument doc;
    doc.Parse(printer.CStr(), nullptr, TIXML_ENCODING_UTF8);
    ASSERT_NE(doc.RootElement(), nullptr);
    EXPECT_EQ(GetXmlAttrInt(doc.RootElement(), "RegionId", -1), 2);
    // Starts from defaults, so the values compared below can only have come from the XML.
    CSelfDrawNode m;
    ASSERT_TRUE(m._FromXml(doc.RootElement()));
    EXPECT_EQ(m.m_eType, n.m_eType);
    EXPECT_EQ(m.m_iMarketId, 1001);
    EXPECT_EQ(m.m_StrMerchCode, n.m_StrMerchCode);
    EXPECT_EQ(m.m_clr, n.m_clr);
    EXPECT_EQ(m.m_iLineStyle, 1);
    EXPECT_EQ(m.m_iLineThick, 3);
    EXPECT_EQ(m.m_iExtend, 1);
    EXPECT_TRUE(m.m_bShowData);
    EXPECT_EQ(m.m_iFirst, 5);
    EXPECT_EQ(m.m_iTime1, n.m_iTime1);
    EXPECT_EQ(m.m_iTime2, n.m_iTime2);
    EXPECT_EQ(m.m_iTime3, n.m_iTime3);
    EXPECT_EQ(m.m_fPrice1, n.m_fPrice1);  // exactly: a float survives
    EXPECT_EQ(m.m_fPrice2, n.m_fPrice2);
    EXPECT_EQ(m.m_fPrice3, n.m_fPrice3);
    EXPECT_EQ(m.m_StrText, n.m_StrText);
    // Reading a node does not count as changing it.
    EXPECT_FALSE(m.m_bChanged);
}

TEST(PlotSelfDraw, DamagedElementsAreRefusedAndLeaveTheNode)
{
    // Each string has a single defect. 99999999999 does not fit 32 bits (at most 2147483647), and
    // 1e300 is a valid double but far above the float limit of about 3.4e38. All are well-formed
    // XML, so it is _FromXml that refuses them and not the parser.
    const char* bad[] = {
        "<Other Type=\"1\" Time1=\"1\" Time2=\"2\" Price1=\"1\" Price2=\"2\"/>",
        "<SelfDrawNode Time1=\"1\" Time2=\"2\" Price1=\"1\" Price2=\"2\"/>",
        "<SelfDrawNode Type=\"-3\" Time1=\"1\" Time2=\"2\" Price1=\"1\" Price2=\"2\"/>",
        "<SelfDrawNode Type=\"1\" Time1=\"x\" Time2=\"2\" Price1=\"1\" Price2=\"2\"/>",
        "<SelfDrawNode Type=\"1\" Time1=\"99999999999\" Time2=\"2\" Price1=\"1\" Price2=\"2\"/>",
        "<SelfDrawNode Type=\"1\" Time1=\"1\" Time2=\"2\" Price1=\"inf\" Price2=\"2\"/>",
        "<SelfDrawNode Type=\"1\" Time1=\"1\" Time2=\"2\" Price1=\"nan\" Price2=\"2\"/>",
        "<SelfDrawNode Type=\"1\" Time1=\"1\" Time2=\"2\" Price1=\"1e300\" Price2=\"2\"/>",
        "<SelfDrawNode Type=\"1\" Time1=\"1\" Time2=\"2\" Price1=\"1\"/>",
    };
    for (const char* x : bad) {
        TiXmlDocument doc;
        doc.Parse(x);
        ASSERT_NE(doc.RootElement(), nullptr) << x;
        CSelfDrawNode n;
        // A marker that must survive. In the last string Price1 is valid and only Price2 is
        // absent, so the node may be written only after every attribute has been checked.
        n.m_fPrice1 = 42;
        EXPECT_FALSE(n._FromXml(doc.RootElement())) << x;
        EXPECT_EQ(n.m_fPrice1, 42) << x;
    }
    // Out-of-range looks are brought into range; an unknown kind is kept (drawn as a segment).
    TiXmlDocument doc;
    // Thickness 9 is cut to the largest allowed, 3, while style 7 falls back to 0 and not to the
    // nearest valid style.
    doc.Parse("<SelfDrawNode Type=\"40\" Time1=\"1\" Time2=\"2\" Price1=\"1\" Price2=\"2\" LineThick=\"9\" LineStyle=\"7\"/>");
    CSelfDrawNode n;
    ASSERT_TRUE(n._FromXml(doc.RootElement()));
    EXPECT_EQ(n.m_eType, 40);
    EXPECT_EQ(n.m_iLineThick, 3);
    EXPECT_EQ(n.m_iLineStyle, 0);
    EXPECT_EQ(n.m_iTime3, 2);  // a missing third anchor is the second
}

TEST(PlotSelfDraw, RegionXmlListsItsLinesButNotAlarmLines)
{
    Board b;
    // With no lines the result is an empty string, not an element with a count of 0.
    EXPECT_TRUE(b.region.GetSelfDrawXmlString(3).IsEmpty());
    b.Add(ESDTSegment, 10, 12.0f, 50, 15.0f);
    b.Add(ESDTHorizontal, 20, 13.0f, 20, 13.0f);
    b.Add(ESDTAlarmLine, 30, 13.0f, 60, 16.0f);
    CString Str = b.region.GetSelfDrawXmlString(3);
    TiXmlDocument doc;
    doc.Parse(std::string(CW2A(Str, CP_UTF8)).c_str(), nullptr, TIXML_ENCODING_UTF8);
    const TiXmlElement* pRegion = doc.RootElement();
    ASSERT_NE(pRegion, nullptr);
    // The region element carries its id and number of lines; each line is a child.
    EXPECT_EQ(GetXmlAttrInt(pRegion, KIoViewChartSelfDrawRgnID, -1), 3);
    // Three lines were added and two are counted: the count leaves out the alarm line too, so it
    // agrees with the children.
    EXPECT_EQ(GetXmlAttrInt(pRegion, KIoViewChartSelfDrawNum, -1), 2);
    std::vector<int> aTypes;
    for (const TiXmlElement* e = pRegion->FirstChildElement(); e; e = e->NextSiblingElement()) {
        CSelfDrawNode node;
        EXPECT_TRUE(node.FromXml(e));
        aTypes.push_back(node.m_eType);
    }
    EXPECT_EQ(aTypes, std::vector<int>({ESDTSegment, ESDTHorizontal}));
}

TEST(PlotSelfDraw, HitTests)
{
    Board b;
    CSelfDrawCurve* seg = b.Add(ESDTSegment, 10, 12.0f, 50, 16.0f);
    CSelfDrawCurve* hor = b.Add(ESDTHorizontal, 20, 18.0f, 20, 18.0f);
    CSelfDrawCurve* rect = b.Add(ESDTRect, 60, 11.0f, 90, 13.0f);
    CSelfDrawCurve* vert = b.Add(ESDTVertical, 70, 17.0f, 70, 17.0f);
    // Both anchors and the midpoint are taken in pixels, so the cases hold whatever the scale of
    // the price axis.
    const CPoint s1 = b.At(10, 12.0f), s2 = b.At(50, 16.0f), mid((s1.x + s2.x) / 2, (s1.y + s2.y) / 2);
    const CPoint r1 = b.At(60, 11.0f), r2 = b.At(90, 13.0f);
    // Each line is asked directly, so the vertical line crossing the rectangle does not disturb
    // the cases. A near miss counts: 2 rows off the segment is a hit, 12 is not; 1 row off the
    // horizontal is a hit, 8 is not. The horizontal and vertical lines have both anchors on one
    // point, yet are hit along their whole length.
    struct Case {
        CSelfDrawCurve* p;
        CPoint pt;
        int iHit;
    } cases[] = {
        {seg, s1, ESDHPoint1},
        {seg, s2, ESDHPoint2},
        {seg, mid, ESDHBody},
        {seg, CPoint(mid.x, mid.y + 2), ESDHBody},
        {seg, CPoint(mid.x, mid.y + 12), ESDHNone},
        {seg, CPoint(s2.x + 30, s2.y - 12), ESDHNone},  // beyond the end of a segment
        {hor, CPoint(5, b.At(0, 18.0f).y), ESDHBody},   // anywhere along the line
        {hor, CPoint(480, b.At(0, 18.0f).y + 1), ESDHBody},
        {hor, CPoint(480, b.At(0, 18.0f).y + 8), ESDHNone},
        {rect, CPoint((r1.x + r2.x) / 2, r1.y), ESDHBody},  // an edge
        {rect, CPoint((r1.x + r2.x) / 2, (r1.y + r2.y) / 2), ESDHNone},  // inside
        {vert, CPoint(b.At(70, 0).x, 10), ESDHBody},
        {vert, CPoint(b.At(70, 0).x + 6, 10), ESDHNone},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.p->HitTest(c.pt), c.iHit) << c.pt.x << "," << c.pt.y;
    // The region answers the topmost line under a point.
    int iHit = 0;
    EXPECT_EQ(b.region.HitTestSelfDraw(mid, iHit), seg);
    EXPECT_EQ(iHit, ESDHBody);
    // iHit still holds the body hit from the call before, so this also shows that a miss resets
    // it.
    EXPECT_EQ(b.region.HitTestSelfDraw(CPoint(mid.x, mid.y + 40), iHit), nullptr);
    EXPECT_EQ(iHit, ESDHNone);
}

TEST(PlotSelfDraw, DrawingMovingAndCopyingWithTheMouse)
{
    CRecordData data, toolData;  // outlive the board: its region tells them of its lines' end
    Board b;
    b.region.SetRegionData(&data);
    // The tool belongs to the class, not to one region: it is set without an object and stays
    // until used or cleared. Its data interface differs from the region's here, so the counts tell
    // which of the two was notified.
    CChartRegion::SetSelfDrawType(ESDTSegment, &toolData);
    EXPECT_EQ(CChartRegion::GetSelfDrawRegionData(), &toolData);
    EXPECT_EQ(CChartRegion::GetSelfDrawValue(), ESDTSegment);
    const CPoint p = b.At(20, 12.0f), q = b.At(40, 14.0f);
    EXPECT_EQ(b.region.TestLButtonDown(MK_LBUTTON, p), 1);
    EXPECT_EQ(b.region.TestMouseMove(MK_LBUTTON, CPoint(q.x - 20, q.y)), 1);
    EXPECT_EQ(b.region.TestMouseMove(MK_LBUTTON, q), 1);
    EXPECT_EQ(b.region.TestLButtonUp(0, q), 1);
    ASSERT_EQ(b.region.m_aSelfDrawCurves.size(), 1u);
    // This pointer is used until the end of the test; moving the line changes the node in place
    // and does not replace it.
    CSelfDrawNode* n = b.region.m_aSelfDrawCurves[0]->GetNode();
    EXPECT_EQ(n->m_iTime1, 1000 + 20 * 10);
    EXPECT_EQ(n->m_iTime2, 1000 + 40 * 10);
    // The mouse gives whole pixels, so a price comes back only to about one row: 10 units of price
    // over 300 rows is roughly 0.03 a row.
    EXPECT_NEAR(n->m_fPrice1, 12.0f, 0.05f);
    EXPECT_NEAR(n->m_fPrice2, 14.0f, 0.05f);
    // Two moves and a release make one notification: it comes when the line is finished, not with
    // each move.
    EXPECT_EQ(data.m_iChanged, 1);
    EXPECT_EQ(CChartRegion::GetSelfDrawValue(), ESDTNone);  // the tool is used once
    EXPECT_EQ(CChartRegion::GetSelfDrawRegionData(), nullptr);
    EXPECT_EQ(toolData.m_iChanged, 0);  // the region's own data interface is told

    // Dragging the body moves both anchors by the same nodes.
    const CPoint mid((p.x + q.x) / 2, (p.y + q.y) / 2);
    // Taken at one price, so d has no vertical part and is exactly 10 nodes wide. The times go
    // from 1200 and 1400 to 1300 and 1500, and the price stays.
    const CPoint d = b.At(50, 12.0f) - b.At(40, 12.0f);
    EXPECT_EQ(b.region.TestLButtonDown(MK_LBUTTON, mid), 1);
    EXPECT_EQ(b.region.TestMouseMove(MK_LBUTTON, mid + d), 1);
    EXPECT_EQ(b.region.TestLButtonUp(0, mid + d), 1);
    EXPECT_EQ(n->m_iTime1, 1000 + 30 * 10);
    EXPECT_EQ(n->m_iTime2, 1000 + 50 * 10);
    EXPECT_NEAR(n->m_fPrice1, 12.0f, 0.05f);
    EXPECT_EQ(data.m_iChanged, 2);

    // A copy lies beside the original, and is its own node.
    CSelfDrawCurve* pCopy = b.region.CopySelfDrawCurve(b.region.m_aSelfDrawCurves[0], d.x, 0);
    ASSERT_NE(pCopy, nullptr);
    EXPECT_NE(pCopy->GetNode(), n);
    // Shifted by d.x, again 10 nodes: 1300 becomes 1400 in the copy and stays 1300 in the
    // original.
    EXPECT_EQ(pCopy->GetNode()->m_iTime1, 1000 + 40 * 10);
    EXPECT_EQ(n->m_iTime1, 1000 + 30 * 10);
    // The copy follows the mouse until a press puts it down.
    const int iChanged = data.m_iChanged;
    const CPoint c0 = b.At(40, 12.0f);
    // c0 is the copy's first anchor and the point the mouse holds it by; later moves count from
    // there.
    b.region.StartMoveSelfDraw(pCopy, c0);
    EXPECT_TRUE(b.region.GetFlag() & ECRFMovingSelfDraw);
    // No button is down: while carried, the line follows plain mouse moves.
    EXPECT_EQ(b.region.TestMouseMove(0, c0 + d), 1);
    EXPECT_EQ(b.region.TestLButtonUp(0, c0 + d), 1);  // a stray release keeps carrying it
    EXPECT_EQ(b.region.TestMouseMove(0, c0 + d + d), 1);
    EXPECT_EQ(b.region.TestLButtonDown(MK_LBUTTON, c0 + d + d), 1);
    EXPECT_FALSE(b.region.GetFlag() & ECRFMovingSelfDraw);
    // Two steps of 10 nodes from node 40 end at node 60. The release in between neither dropped
    // the copy nor moved it back.
    EXPECT_EQ(pCopy->GetNode()->m_iTime1, 1000 + 60 * 10);
    EXPECT_EQ(data.m_iChanged, iChanged + 1);
    EXPECT_EQ(b.region.TestMouseMove(0, c0), 0);  // no longer carried
    EXPECT_EQ(pCopy->GetNode()->m_iTime1, 1000 + 60 * 10);
    EXPECT_TRUE(b.region.RemoveSelfDrawCurve(pCopy));
    // The region no longer lists this line, so the second removal answers false.
    EXPECT_FALSE(b.region.RemoveSelfDrawCurve(pCopy));

    // Without a tool a press away from any line and curve is not taken.
    EXPECT_EQ(b.region.TestLButtonDown(MK_LBUTTON, b.At(90, 12.0f)), 0);

    // An alarm line is announced to the alarm store when drawn and when moved.
    CChartRegion::SetSelfDrawType(ESDTAlarmLine, &toolData);
    EXPECT_EQ(b.region.TestLButtonDown(MK_LBUTTON, b.At(60, 17.0f)), 1);
    // No move comes between press and release; the release alone sets the second anchor.
    EXPECT_EQ(b.region.TestLButtonUp(0, b.At(80, 18.0f)), 1);
    // The first segment and the alarm line; the copy was removed above.
    ASSERT_EQ(b.region.m_aSelfDrawCurves.size(), 2u);
    CSelfDrawCurve* pAlarm = b.region.m_aSelfDrawCurves[1];
    EXPECT_TRUE(pAlarm->BeDrawAlarmCurve());
    const CPoint a = b.At(60, 17.0f);
    EXPECT_EQ(b.region.TestLButtonDown(MK_LBUTTON, a), 1);
    EXPECT_EQ(b.region.TestLButtonUp(0, CPoint(a.x, a.y + 10)), 1);
    // One entry from drawing the line and one from moving it, in that order.
    EXPECT_EQ(data.m_aAlarm, std::vector<int>({9000, 9001}));
    EXPECT_EQ(data.m_iChanged, iChanged + 1);  // alarm lines go to the alarm store only
    // The chosen kind is class-wide, so it is cleared here, or it could reach the next test.
    CChartRegion::SetSelfDrawType(ESDTNone, nullptr);
}

// With the drawing lock on the kind stays chosen: each drag draws another line of it, until
// the lock is off again and the next line ends the tool.
TEST(PlotSelfDraw, TheLockKeepsTheKindForTheNextLine)
{
    CRecordData data;
    Board b;
    b.region.SetRegionData(&data);
    // The lock is static as well; a value left on by another test would make this one meaningless.
    ASSERT_FALSE(CChartRegion::IsSeffLock());
    CChartRegion::SetSelfDrawLock(true);
    EXPECT_TRUE(CChartRegion::IsSeffLock());
    CChartRegion::SetSelfDrawType(ESDTPriceChannel, &data);
    // One complete press, move and release from one node to another. The three calls below use
    // separate stretches, nodes 10 to 30, 40 to 60 and 70 to 90.
    auto drag = [&b](int from, int to) {
        b.region.TestLButtonDown(MK_LBUTTON, b.At(from, 12.0f));
        b.region.TestMouseMove(MK_LBUTTON, b.At(to, 14.0f));
        b.region.TestLButtonUp(0, b.At(to, 14.0f));
    };
    drag(10, 30);
    drag(40, 60);
    ASSERT_EQ(b.region.m_aSelfDrawCurves.size(), 2u);
    for (CSelfDrawCurve* c : b.region.m_aSelfDrawCurves)
        EXPECT_EQ(c->GetNode()->m_eType, ESDTPriceChannel);
    EXPECT_EQ(CChartRegion::GetSelfDrawValue(), ESDTPriceChannel);
    EXPECT_EQ(CChartRegion::GetSelfDrawRegionData(), &data);
    CChartRegion::SetSelfDrawLock(false);
    EXPECT_FALSE(CChartRegion::IsSeffLock());
    // Turning the lock off does not clear the kind by itself: this drag still draws a third line,
    // and only then is the tool used up.
    drag(70, 90);
    EXPECT_EQ(b.region.m_aSelfDrawCurves.size(), 3u);
    EXPECT_EQ(CChartRegion::GetSelfDrawValue(), ESDTNone);
}

TEST(PlotSelfDraw, EveryKindDrawsInsideItsRegion)
{
    // Each kind builds a shape from its anchors and draws without touching pixels outside
    // the curve area.
    for (int k = 0; k <= ESDTAlarmChannel; ++k) {
        Board b;
        // Rows 0 to 19 now lie in the region but outside the curve area, so a line that runs on
        // too far upwards is caught there.
        b.region.SetTopSkip(20);
        b.region.SetDrawFlag(ERDFAll);
        b.region.ReDrawAll(&b.dc);
        CSelfDrawCurve* p = b.Add(k, 30, 13.5f, 60, 16.0f);
        // Set for every kind, because some may have text as their only output; the shape check
        // below accepts segments or texts for the same reason.
        p->GetNode()->m_StrText = L"注释";
        // A colour of its own: on the black fill, with only the drawings flag set, a pixel of
        // exactly this value can only come from the line.
        p->GetNode()->m_clr = RGB(1, 2, 3);
        CSelfDrawCurve::T_Shape s;
        EXPECT_TRUE(p->BuildShape(s)) << k;
        EXPECT_FALSE(s.aSegments.empty() && s.aTexts.empty()) << k;
        b.dc.FillSolidRect(0, 0, 520, 320, RGB(0, 0, 0));
        b.region.SetDrawFlag(ERDFDrawings);
        b.region.ReDrawAll(&b.dc);
        // Read after the skip is set, so it is the narrowed area. PtInRect leaves out the right
        // and bottom edges, so a pixel at x = 500 or y = 300 counts as outside.
        CRect rc = b.region.GetRectCurves();
        int iOutside = 0, iInside = 0;
        for (int y = 0; y < 320; ++y)
            for (int x = 0; x < 520; ++x)
                if (b.dc.GetPixel(x, y) == RGB(1, 2, 3))
                    ++(rc.PtInRect(CPoint(x, y)) ? iInside : iOutside);
        EXPECT_EQ(iOutside, 0) << k;
        // Without this, a kind that drew nothing at all would pass the check above.
        EXPECT_GT(iInside, 0) << k;
    }
}

} // namespace
