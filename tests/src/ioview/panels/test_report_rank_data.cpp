// The ranking view's layout element, its ranking answers and its requests: which rankings and
// blocks an element selects, which answers are taken and how many rows they give, the price
// subscription that follows, and when the timers ask again.
#include "report_rank_support.h"

#include <tinyxml.h>

#include <map>
#include <string>

namespace pt = platform::test;

namespace {

using Rank = RankViewTest;

std::string RankXmlOf(const std::map<std::string, std::string>& attrs)
{
    TiXmlElement e("IoView");
    for (const auto& [k, v] : attrs)
        e.SetAttribute(k.c_str(), v.c_str());
    TiXmlPrinter printer;
    e.Accept(&printer);
    return printer.CStr();
}

bool RankFromXml(CIoViewReportRank& view, const std::string& xml)
{
    TiXmlDocument doc;
    doc.Parse(xml.c_str(), nullptr, TIXML_ENCODING_UTF8);
    return doc.RootElement() && view.FromXml(doc.RootElement());
}

TEST_F(Rank, LayoutElementSelectsRankingAndBlock)
{
    Start("rank-xml", 300, 300);
    CArray<CBlockLikeMarket*, CBlockLikeMarket*> markets;
    view.GetMenuMarkets(markets);
    ASSERT_GE(markets.GetSize(), 1);
    const int other = markets[0]->m_blockInfo.m_iBlockId;
    const int home = view.GetBlockId();
    struct Case {
        const char* name;
        std::map<std::string, std::string> attrs;
        bool taken;
        const wchar_t* caption;
        bool otherBlock;
    };
    const Case cases[] = {
        {"bid ratio, smallest first", {{"RANKFIELD", "17"}, {"RANKDESC", "0"}}, true, L"今日委比后排名", false},
        {"no ranking of that field keeps the first", {{"RANKFIELD", "3"}}, true, L"今日涨幅排名", false},
        {"any non-zero order is descending", {{"RANKFIELD", "17"}, {"RANKDESC", "5"}}, true, L"今日委比前排名", false},
        {"amount", {{"RANKFIELD", "14"}}, true, L"今日总金额排名", false},
        {"unknown block keeps the default", {{"BLOCKID", "987654"}}, true, L"今日涨幅排名", false},
        {"known block", {{"BLOCKID", std::to_string(other)}}, true, L"今日涨幅排名", true},
        {"another view's element", {{"RANKFIELD", "17"}, {"BLOCKID", std::to_string(other)}}, false, L"今日涨幅排名", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CIoViewReportRank fresh;
        fresh.SetCenterManager(center);
        std::map<std::string, std::string> attrs = c.attrs;
        attrs["IoViewType"] = c.taken ? "IoViewReportRank" : "IoViewReport";
        EXPECT_EQ(RankFromXml(fresh, RankXmlOf(attrs)), c.taken);
        EXPECT_EQ(fresh.GetHeader().m_StrName, CString(c.caption));
        EXPECT_EQ(fresh.GetBlockId(), c.otherBlock ? other : home);
        // A view without a window has no row to ask for: nothing is sent.
        EXPECT_EQ(fresh.GetRankRequestCount(), 0);
        fresh.SetCenterManager(nullptr);
    }
    // A shown view asks for its ranking at once, whatever the element's block.
    for (const char* blockId : {"987654", "-5"}) {
        SCOPED_TRACE(blockId);
        const int before = view.GetRankRequestCount();
        EXPECT_TRUE(RankFromXml(view, RankXmlOf({{"IoViewType", "IoViewReportRank"}, {"BLOCKID", blockId}, {"RANKFIELD", "15"}})));
        EXPECT_EQ(view.GetRankRequestCount(), before + 1);
        EXPECT_EQ(view.GetRankRequest().m_iBlockId, home);
        EXPECT_EQ(view.GetRankRequest().m_eMerchReportField, EMRFAmplitude);
        EXPECT_EQ(view.GetRankRequest().m_iCount, view.GetVisibleRows());
    }
}

TEST_F(Rank, LayoutElementRoundTrip)
{
    Start("rank-xml-trip", 300, 300);
    CArray<CBlockLikeMarket*, CBlockLikeMarket*> markets;
    view.GetMenuMarkets(markets);
    ASSERT_GE(markets.GetSize(), 1);
    view.SetBlock(markets[0]->m_blockInfo.m_iBlockId);
    ASSERT_TRUE(view.SetHeaderIndex(5));
    view.m_StrTabName = L"a\"&<b";
    const CString xml = view.ToXml();
    TiXmlDocument doc;
    doc.Parse(U8(xml).c_str(), nullptr, TIXML_ENCODING_UTF8);
    const TiXmlElement* e = doc.RootElement();
    ASSERT_TRUE(e) << U8(xml);
    // The attributes in their order, then the element closes on a line of its own.
    const char* order[] = {"IoViewType", "TABNAME", "TABTRADNAME", "MerchCode", "MakretId", "BLOCKID", "RANKFIELD", "RANKDESC"};
    const TiXmlAttribute* a = e->FirstAttribute();
    for (const char* name : order) {
        ASSERT_TRUE(a) << name;
        EXPECT_STREQ(a->Name(), name);
        a = a->Next();
    }
    EXPECT_STREQ(e->Attribute("IoViewType"), "IoViewReportRank");
    EXPECT_STREQ(e->Attribute("TABNAME"), "a\"&<b");
    EXPECT_STREQ(e->Attribute("MerchCode"), "");
    EXPECT_STREQ(e->Attribute("MakretId"), "-1");
    EXPECT_EQ(std::atoi(e->Attribute("BLOCKID")), markets[0]->m_blockInfo.m_iBlockId);
    EXPECT_STREQ(e->Attribute("RANKFIELD"), "16");
    EXPECT_STREQ(e->Attribute("RANKDESC"), "1");
    EXPECT_EQ(xml.Right(10), CString(L"\n</IoView>\n").Right(10));

    CIoViewReportRank back;
    ASSERT_TRUE(RankFromXml(back, U8(xml)));
    EXPECT_EQ(back.GetHeader().m_StrName, CString(L"今日量比排名"));
    EXPECT_EQ(back.GetBlockId(), markets[0]->m_blockInfo.m_iBlockId);

    // The default element makes a view of the default block and the first ranking.
    const CString def = view.GetDefaultXML();
    CIoViewReportRank plain;
    ASSERT_TRUE(RankFromXml(plain, U8(def))) << U8(def);
    EXPECT_EQ(plain.GetHeader().m_StrName, CString(L"今日涨幅排名"));
    EXPECT_EQ(plain.GetBlockId(), CBlockConfig::GetDefaultMarketlClassBlockPseudoId());
}

TEST_F(Rank, AnswersTakenAndDropped)
{
    Start("rank-answers", 300, 300, false);
    // Ten visible rows: nine text heights of client.
    const int h = TextHeight();
    ASSERT_GT(h, 5);
    view.SetWindowPos(nullptr, 0, 0, 300, 9 * h, SWP_NOZORDER);
    pt::Pump();
    ASSERT_EQ(view.GetVisibleRows(), 10);
    view.RequestRank(TRUE);
    ASSERT_EQ(view.GetRankRequest().m_iCount, 10);
    CMerch* outsider = Outsider();
    ASSERT_TRUE(outsider);

    const CMmiReqBlockReport r = view.GetRankRequest();
    auto other = [&](int block, int field, DWORD desc, long start) {
        CMerchPtrArray a;
        for (CMerch* p : Members(10))
            a.Add(p);
        view.OnVDataReportInBlockUpdate(block, E_MerchReportField(field), desc, start, 10, a);
    };
    other(r.m_iBlockId + 1, r.m_eMerchReportField, r.m_bDescSort, 0);
    other(r.m_iBlockId, EMRFAmountTotal, r.m_bDescSort, 0);
    other(r.m_iBlockId, r.m_eMerchReportField, !r.m_bDescSort, 0);
    other(r.m_iBlockId, r.m_eMerchReportField, r.m_bDescSort, 5);
    EXPECT_EQ(view.GetMerchs().GetSize(), 0);
    Answer(Members(8));  // fewer than asked
    EXPECT_EQ(view.GetMerchs().GetSize(), 0);
    EXPECT_EQ(view.GetRealtimeRequestCount(), 0);

    struct Case {
        const char* name;
        std::vector<CMerch*> merchs;
        std::vector<CMerch*> rows;
    };
    std::vector<CMerch*> withOutsider = Members(25);
    withOutsider.insert(withOutsider.begin() + 2, outsider);
    const Case cases[] = {
        {"25 for 10 rows: one row more than shown", Members(25), Members(11)},
        {"exactly as many as asked", Members(10), Members(10)},
        // Entries 0 to 10 hold the outsider: ten rows are left.
        {"members that left the block are skipped", withOutsider, Members(10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = view.GetRealtimeRequestCount();
        Answer(c.merchs);
        ASSERT_EQ(size_t(view.GetMerchs().GetSize()), c.rows.size());
        for (size_t i = 0; i < c.rows.size(); ++i)
            EXPECT_EQ(view.GetMerchs()[INT_PTR(i)], c.rows[i]) << i;
        EXPECT_EQ(view.GetGrid().GetRowCount(), int(c.rows.size()));
        // The rows' prices: attended with kind 8 and asked for in one request.
        ASSERT_EQ(size_t(view.m_aSmartAttendMerchs.GetSize()), c.rows.size());
        for (size_t i = 0; i < c.rows.size(); ++i) {
            EXPECT_EQ(view.m_aSmartAttendMerchs[INT_PTR(i)].m_pMerch, c.rows[i]);
            EXPECT_EQ(view.m_aSmartAttendMerchs[INT_PTR(i)].m_iDataServiceTypes, 8u);
        }
        const CMmiReqRealtimePrice& p = view.GetRealtimeRequest();
        EXPECT_EQ(p.m_iMarketId, c.rows[0]->GetMarketId());
        EXPECT_EQ(p.m_StrMerchCode, c.rows[0]->GetCode());
        ASSERT_EQ(size_t(p.m_aMerchMore.GetSize()), c.rows.size() - 1);
        EXPECT_EQ(p.m_aMerchMore[0].m_StrMerchCode, c.rows[1]->GetCode());
        // No center manager: the request is built, not sent.
        EXPECT_EQ(view.GetRealtimeRequestCount(), before);
    }
    // The first row is selected once rows come.
    EXPECT_EQ(view.GetSelectedMerch(), Member(0));
}

TEST_F(Rank, RankingsAnsweredByTheMarket)
{
    Start("rank-market", 300, 300);
    ASSERT_TRUE(Settle([&] { return view.GetMerchs().GetSize() > 0 && view.GetRealtimeRequestCount() > 0; }));
    // The market answers as many as asked: one per visible row.
    EXPECT_EQ(view.GetMerchs().GetSize(), view.GetVisibleRows());
    EXPECT_EQ(view.GetRankRequest().m_iCount, view.GetVisibleRows());
    // Another ranking: asked for at once, its answer replaces the rows.
    CMerch* top = view.GetMerchs()[0];
    ASSERT_TRUE(view.SetHeaderIndex(1));
    EXPECT_EQ(view.GetRankRequest().m_eMerchReportField, EMRFRisePercent);
    EXPECT_FALSE(view.GetRankRequest().m_bDescSort);
    ASSERT_TRUE(Settle([&] { return view.GetMerchs().GetSize() > 0 && view.GetMerchs()[0] != top; }));
    // Smallest rise first.
    const CRealtimePrice* a = view.GetMerchs()[0]->m_pRealtimePrice;
    const CRealtimePrice* b = view.GetMerchs()[view.GetMerchs().GetSize() - 1]->m_pRealtimePrice;
    ASSERT_TRUE(a && b);
    EXPECT_LE((a->m_fPriceNew - a->m_fPricePrevClose) / a->m_fPricePrevClose,
              (b->m_fPriceNew - b->m_fPricePrevClose) / b->m_fPricePrevClose);

    // Markets attended for the block: those of its members, each once.
    CAttendMarketDataArray markets;
    view.GetAttendMarketDataArray(markets);
    ASSERT_GE(markets.GetSize(), 1);
    for (INT_PTR i = 0; i < markets.GetSize(); ++i)
        EXPECT_EQ(markets[i].m_iEDSTypes, 1u);
    EXPECT_EQ(markets[0].m_iMarketId, Member(0)->GetMarketId());
}

TEST_F(Rank, TimersAskOnlyWhileShownAndGrowing)
{
    Start("rank-timers", 300, 230);
    // The start's own requests and answers first.
    ASSERT_TRUE(Settle([&] { return view.GetRealtimeRequestCount() > 0; }));
    struct ClockGuard {
        ClockGuard() { pt::FreezeClock(true); }
        ~ClockGuard() { pt::FreezeClock(false); }
    } frozen;
    const int h = TextHeight();
    EXPECT_EQ(view.GetVisibleRows(), 230 / h + 1);
    EXPECT_EQ(view.GetTitleRect().Height(), h + 8);
    const int start = view.GetRankRequestCount();

    // Taller: the longer list is asked for 50 ms later, once.
    view.SetWindowPos(nullptr, 0, 0, 300, 230 + 3 * h, SWP_NOZORDER);
    pt::Pump();
    EXPECT_EQ(view.GetRankRequestCount(), start);
    pt::AdvanceClock(60);
    pt::Pump();
    EXPECT_EQ(view.GetRankRequestCount(), start + 1);
    EXPECT_EQ(view.GetRankRequest().m_iCount, (230 + 3 * h) / h + 1);
    pt::AdvanceClock(60);
    pt::Pump();
    EXPECT_EQ(view.GetRankRequestCount(), start + 1);
    // Shorter: nothing.
    view.SetWindowPos(nullptr, 0, 0, 300, 230, SWP_NOZORDER);
    pt::AdvanceClock(60);
    pt::Pump();
    EXPECT_EQ(view.GetRankRequestCount(), start + 1);

    // Out of sight the 5-second tick asks nothing; in sight and in trading time it asks.
    view.m_bShowFlag = FALSE;
    pt::MakeTimersDue(view.m_hWnd);
    pt::Pump();
    EXPECT_EQ(view.GetRankRequestCount(), start + 1);
    view.m_bShowFlag = TRUE;
    pt::MakeTimersDue(view.m_hWnd);
    pt::Pump();
    EXPECT_EQ(view.GetRankRequestCount(), start + 2);
}

}  // namespace
