// The A/H comparison's pair list: the pair file read into rows (unknown codes, repeated shares,
// missing attributes, no file or a damaged one), the market's own list written and read again,
// the realtime request of the visible rows, pushes, the next share, and the layout element.
#include "ah_report_support.h"

#include "commonlib/NumberFormat.h"

#include <tinyxml.h>

using namespace ahtest;

namespace {

// Checks the way from the pair file to the rows and on to the requests. WritePairs or WriteRaw
// puts a file on disk, the start of the view or OnVDataAHsymUpdate reads it, and the view then
// holds the lines, the map from merchandise to grid row and the grid's row count, which have to
// agree. Later tests push prices into those rows and look at the cell cache, or read and write the
// layout element.
class AHReportPairs : public AHReportTest {
protected:
    const char* Folder() const override { return "ahreport_pairs"; }
};

TEST_F(AHReportPairs, PairFileGivesTheRows)
{
    struct Case {
        const char* name;
        std::vector<T_Pair> pairs;
        int rows;
        // (merchandise code, market) -> grid row; -1 when not in the map
        std::vector<std::tuple<const wchar_t*, int, int>> map;
    };
    const Case cases[] = {
        {"a middle pair with both codes unknown is skipped; the third maps to fixed rows + 1",
         {{1, "600028", 2002, "00386"}, {1, "999990", 2002, "99990"}, {1, "601857", 2002, "00857"}},
         2,
         {{L"00386", 2002, 1}, {L"600028", 1, 1}, {L"00857", 2002, 2}, {L"601857", 1, 2}}},
        {"a merchandise in two pairs keeps its first row",
         {{1, "600028", 2002, "00386"}, {1, "600028", 2002, "00857"}},
         2,
         {{L"600028", 1, 1}, {L"00857", 2002, 2}}},
        {"one side unknown: the pair stays with the other",
         {{1, "999990", 2002, "00386"}, {1, "601857", 2002, "99990"}},
         2,
         {{L"00386", 2002, 1}, {L"601857", 1, 2}}},
    };
    // One view for all cases, so each reading has to replace the rows before it; if they were
    // added, the second case would show four rows instead of two.
    CTestAHReport& v = Make();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WritePairs(c.pairs);
        v.OnVDataAHsymUpdate();
        EXPECT_EQ(int(v.GetLines().GetSize()), c.rows);
        // The header is a row of the grid as well, so two pairs make three rows.
        EXPECT_EQ(v.GetGrid().GetRowCount(), 1 + c.rows);
        for (const auto& [code, market, row] : c.map) {
            // The key is the merchandise's address, and the row counts only pairs that were kept:
            // 601857 of the first case is third in the file but stands in row 2.
            auto it = v.GetMerchRows().find(Find(code, market));
            ASSERT_NE(it, v.GetMerchRows().end()) << U8(code);
            EXPECT_EQ(it->second, row) << U8(code);
        }
    }
}

TEST_F(AHReportPairs, MissingAttributeReadsEmpty)
{
    WriteRaw("<?xml version=\"1.0\"?><r><s a=\"600028\" am=\"1\" h=\"00386\"/><x h=\"00857\" hm=\"2002\"/></r>");
    CTestAHReport& v = Make();
    // No hm: market 0, the H share is not found; the x element is not a pair.
    ASSERT_EQ(v.GetLines().GetSize(), 1);
    EXPECT_EQ(v.GetLines()[0].m_pMerchA, Find(L"600028", 1));
    EXPECT_EQ(v.GetLines()[0].m_pMerchH, nullptr);
}

TEST_F(AHReportPairs, NoFileOrDamagedFileShowsNoRowsUntilTheNextList)
{
    // An empty file, one cut off inside a tag, and text that is no XML.
    const std::string damaged[] = {"", "<AHConfig><s am=\"1\" a=\"600028\"", "not xml at all"};
    CTestAHReport& v = Make();
    EXPECT_EQ(v.GetLines().GetSize(), 0);  // no file at all
    EXPECT_EQ(v.GetGrid().GetRowCount(), 1);
    for (const std::string& text : damaged) {
        SCOPED_TRACE(text);
        // Eight good rows first, so the 0 below shows that old rows are removed and not that there
        // never were any.
        WritePairs(MarketPairs());
        v.OnVDataAHsymUpdate();
        ASSERT_EQ(v.GetLines().GetSize(), 8);
        WriteRaw(text);
        v.OnVDataAHsymUpdate();
        EXPECT_EQ(v.GetLines().GetSize(), 0);
        // Entries left in the map would lead a price push to rows that no longer exist.
        EXPECT_TRUE(v.GetMerchRows().empty());
        EXPECT_EQ(v.GetGrid().GetRowCount(), 1);
    }
    // The next answer rewrites the file: rows again.
    WritePairs(MarketPairs());
    v.OnVDataAHsymUpdate();
    EXPECT_EQ(v.GetLines().GetSize(), 8);
}

TEST_F(AHReportPairs, StartAsksForTheListAndReadsTheFileOfTheLastRun)
{
    // Written before the view is made, because the start already reads the file.
    WritePairs(MarketPairs());
    CTestAHReport& v = Make();
    ASSERT_GE(v.Requests("ah"), 1);
    for (const T_AHSent& s : v.sent) {
        // The list holds other kinds of requests too; each request for the pair list must be a
        // forced one.
        if (s.kind == "ah") {
            EXPECT_TRUE(s.force);
        }
    }
    EXPECT_EQ(v.GetLines().GetSize(), 8);
    EXPECT_EQ(v.GetRateMerch(), Find(L"CNYHKD", 6000));
}

TEST_F(AHReportPairs, MarketListWrittenForTheUserAndRead)
{
    ASSERT_TRUE(LogIn(L"ahuser"));
    // Set up by hand because live and the path have to be changed before the window is created.
    // The list owns the host through a pointer, so the reference below stays good when the list
    // grows.
    hosts.push_back(std::make_unique<T_Host>());
    T_Host& h = *hosts.back();
    h.view.live = true;
    h.view.pairPath.Empty();
    ASSERT_TRUE(h.parent.CreateEx(0, AfxRegisterWndClass(0), L"P", WS_POPUP | WS_VISIBLE, 10, 10, 900, 400, nullptr, nullptr));
    h.view.SetCenterManager(center);
    ASSERT_TRUE(h.view.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 900, 400), &h.parent, 1));
    CTestAHReport& v = h.view;
    // The real path of the logged-in user.
    v.pairPath = v.CIoViewAHReport::GetPairFilePath();
    EXPECT_FALSE(v.pairPath.IsEmpty());
    pt::Pump();
    Settle();
    ASSERT_EQ(v.GetLines().GetSize(), 8);
    EXPECT_EQ(v.GetLines()[0].m_pMerchH, Find(L"00386", 2002));
    EXPECT_EQ(v.GetLines()[0].m_pMerchA, Find(L"600028", 1));
    // The rows' prices arrived with the answer to the visible rows' request.
    EXPECT_NE(v.GetLines()[0].m_pMerchH->m_pRealtimePrice, nullptr);
    ASSERT_NE(v.GetRateMerch(), nullptr);
    ASSERT_NE(v.GetRateMerch()->m_pRealtimePrice, nullptr);
    float fRate = 0;
    EXPECT_TRUE(v.GetRate(fRate));
    // The rate comes with the market's data, so a range is accepted: 1.04 to 1.14.
    EXPECT_NEAR(fRate, 1.09, 0.05);
}

TEST_F(AHReportPairs, NobodyLoggedInMeansNoFile)
{
    CTestAHReport& v = Make();
    // The qualified call asks the view's own function and not the path the test view may have been
    // given.
    EXPECT_TRUE(v.CIoViewAHReport::GetPairFilePath().IsEmpty());
}

// ---- requests and pushes -----------------------------------------------------------------------------

TEST_F(AHReportPairs, RequestHoldsTheRateThenHAndAOfTheVisibleRowsAndFiveBelow)
{
    std::vector<T_Pair> pairs = MarketPairs();
    // Only 60 pixels high, so that even with five more rows below the visible ones some of the
    // eight pairs stay out of the request.
    CTestAHReport& v = Make(900, 60);
    WritePairs(pairs);
    // The next realtime request is then the one caused by reading the new pairs.
    v.sent.clear();
    v.OnVDataAHsymUpdate();
    const T_AHSent* p = v.LastRealtime();
    ASSERT_NE(p, nullptr);
    ASSERT_FALSE(p->force);
    const CCellRange range = v.GetGrid().GetVisibleNonFixedCellRange(nullptr, TRUE);
    ASSERT_TRUE(range.IsValid());
    // Five rows more than are visible, but never past the grid's last row. With rows 1 and 2
    // visible this gives row 7, so n is 7 and the request has 1 + 2 * 7 = 15 keys.
    const int iLast = std::min(range.GetMaxRow() + 5, v.GetGrid().GetRowCount() - 1);
    const int n = iLast - range.GetMinRow() + 1;
    ASSERT_LT(n, 8) << "the view is short enough to leave rows out";
    ASSERT_EQ(int(p->keys.size()), 1 + 2 * n);
    EXPECT_EQ(p->keys[0], "6000:CNYHKD");
    EXPECT_EQ(p->keys[1], "2002:00386");
    // After the rate, each row adds its H share and then its A share, so row i starts at key 2 * i
    // - 1.
    EXPECT_EQ(p->keys[2], "1:600028");
    // The attend list is the request's merchandise, kind 8.
    ASSERT_EQ(int(v.m_aSmartAttendMerchs.GetSize()), 1 + 2 * n);
    EXPECT_EQ(v.m_aSmartAttendMerchs[0].m_iDataServiceTypes, 8u);
}

TEST_F(AHReportPairs, PushesRedrawOnlyWhatTheyChange)
{
    WritePairs(MarketPairs());
    CTestAHReport& v = Make(1400, 400);
    CMerch* h = Find(L"00386", 2002);
    CMerch* a = Find(L"600028", 1);
    CMerch* rate = v.GetRateMerch();
    ASSERT_NE(rate, nullptr);
    SetPrice(h, 4.5f, 4.4f);
    SetPrice(a, 6.0f, 5.9f);
    SetPrice(rate, 1.1f, 1.1f);
    v.OnVDataRealtimePriceUpdate(h);
    const std::string price = U8(Float2SymbolString(4.5f, 4.4f, h->m_MerchInfo.m_iSaveDec, false, true));
    // The push has filled the cache: pair index 0, type 2, the H share's price.
    ASSERT_NE(v.GetCellCache().Find(0, 2), nullptr);
    EXPECT_EQ(U8(v.GetCellCache().Find(0, 2)->strText), price);
    // An unrelated merchandise changes nothing.
    const auto before = v.GetCellCache().m_mapRows;
    SetPrice(Find(L"00700", 2002), 300, 290);
    v.OnVDataRealtimePriceUpdate(Find(L"00700", 2002));
    EXPECT_EQ(v.GetCellCache().m_mapRows.size(), before.size());
    // A rate push recomputes only the discount columns.
    SetPrice(h, 4.6f, 4.4f);  // not pushed: column 2 keeps its cached text
    SetPrice(rate, 1.2f, 1.1f);
    v.OnVDataRealtimePriceUpdate(rate);
    EXPECT_EQ(U8(v.GetCellCache().Find(0, 2)->strText), price);
    ASSERT_NE(v.GetCellCache().Find(0, 11), nullptr);
    // The discount is computed from the current prices, also those not pushed: 6.0 - 4.6 / 1.2 =
    // 2.1667. Column 2 still shows 4.5 at this moment.
    CString want = Float2SymbolString(6.0f - 4.6f / 1.2f, 0, h->m_MerchInfo.m_iSaveDec, false, true);
    EXPECT_EQ(U8(v.GetCellCache().Find(0, 11)->strText), U8(want));
}

TEST_F(AHReportPairs, HiddenColumnsAreDroppedFromTheCache)
{
    WritePairs(MarketPairs());
    CTestAHReport& v = Make(420, 400);  // only the first columns show
    CMerch* h = Find(L"00386", 2002);
    SetPrice(h, 4.5f, 4.4f);
    const CCellRange range = v.GetGrid().GetVisibleNonFixedCellRange(nullptr, TRUE);
    // Makes sure that column 13 is really out of sight at this width; the test would show nothing
    // otherwise.
    ASSERT_LT(range.GetMaxCol(), 13);
    // A cached hidden cell from an earlier display request.
    v.Cell(1, 13);
    ASSERT_NE(v.GetCellCache().Find(0, 18), nullptr);
    v.OnVDataRealtimePriceUpdate(h);
    // A push drops the hidden cell instead of computing it, so the old text cannot appear when the
    // column is scrolled into view.
    EXPECT_EQ(v.GetCellCache().Find(0, 18), nullptr);
    EXPECT_NE(v.GetCellCache().Find(0, 0), nullptr);  // fixed columns are kept up to date
    EXPECT_NE(v.GetCellCache().Find(0, 1), nullptr);
}

// ---- next share and the layout element ---------------------------------------------------------------

TEST_F(AHReportPairs, NextShareStaysOnItsSideWithoutWrapping)
{
    WritePairs(MarketPairs());
    CTestAHReport& v = Make();
    struct Case {
        const wchar_t* code;
        int market;
        DWORD prev;
        const wchar_t* want;
        int wantMarket;
    };
    // Any prev other than 0 is meant to go up the list. At either end the share itself comes back:
    // 03988 going down, 00386 going up. A merchandise outside the list starts at the first pair,
    // 00700 on the H side and the index 399001 on the A side.
    const Case cases[] = {
        {L"00386", 2002, 0, L"00857", 2002}, {L"03988", 2002, 0, L"03988", 2002}, {L"00386", 2002, 1, L"00386", 2002},
        {L"601857", 1, 1, L"600028", 1},     {L"601988", 1, 0, L"601988", 1},     {L"00700", 2002, 0, L"00386", 2002},
        {L"399001", 1000, 0, L"600028", 1},
    };
    for (const Case& c : cases) {
        CMerch* m = Find(c.code, c.market);
        ASSERT_NE(m, nullptr) << U8(c.code);
        EXPECT_EQ(v.GetNextMerch(m, c.prev), Find(c.want, c.wantMarket)) << U8(c.code) << " prev " << c.prev;
    }
}

TEST_F(AHReportPairs, LayoutElementRoundTripAndForeignTypes)
{
    CTestAHReport& v = Make();
    CMerch* h = Find(L"00386", 2002);
    struct Case {
        const char* xml;
        bool ok;
    };
    // The first two have a good merchandise but a foreign or missing type; the third has the right
    // type on an element of another name.
    const Case cases[] = {
        {"<IoView IoViewType=\"IoViewReport\" MerchCode=\"00386\" MakretId=\"2002\"/>", false},
        {"<IoView MerchCode=\"00386\" MakretId=\"2002\"/>", false},
        {"<View IoViewType=\"IoViewAHReport\"/>", false},
    };
    for (const Case& c : cases) {
        TiXmlDocument d;
        d.Parse(c.xml);
        EXPECT_EQ(v.FromXml(d.RootElement()), c.ok) << c.xml;
        // A refused element must leave the view as it was, without a merchandise taken over
        // halfway.
        EXPECT_EQ(v.m_pMerchXml, nullptr);
    }
    EXPECT_FALSE(v.FromXml(nullptr));

    TiXmlDocument d;
    // The name holds a quote, an ampersand and a less-than sign. The spelling MakretId is part of
    // the layout format; reading and writing must use the same one.
    d.Parse("<IoView IoViewType=\"IoViewAHReport\" TABNAME=\"a&quot;&amp;&lt;b\" TABTRADNAME=\"AH股\" MerchCode=\"00386\" "
            "MakretId=\"2002\" BindViewID=\"k2,k3\"/>");
    ASSERT_TRUE(v.FromXml(d.RootElement()));
    EXPECT_EQ(v.m_pMerchXml, h);
    const CString xml = v.ToXml();
    TiXmlDocument back;
    // The output is parsed again rather than compared as text, so the order of the attributes does
    // not matter.
    back.Parse(U8(xml).c_str());
    ASSERT_NE(back.RootElement(), nullptr) << U8(xml);
    // Points into the document back and is good only as long as that lives.
    const TiXmlElement* e = back.RootElement();
    EXPECT_STREQ(e->Attribute("IoViewType"), "IoViewAHReport");
    // Fails if ToXml writes the name without escaping it: the bare quote would end the attribute
    // after the first letter.
    EXPECT_STREQ(e->Attribute("TABNAME"), "a\"&<b");
    EXPECT_STREQ(e->Attribute("MerchCode"), "00386");
    EXPECT_STREQ(e->Attribute("MakretId"), "2002");
    EXPECT_STREQ(e->Attribute("BindViewID"), "k2,k3");
    EXPECT_EQ(v.GetDefaultXML(), CString());

    // A null merchandise keeps the current one.
    v.OnVDataMerchChanged(-1, CString(), nullptr);
    EXPECT_EQ(v.m_pMerchXml, h);
}

}  // namespace
