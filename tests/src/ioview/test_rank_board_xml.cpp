// The ranking board's layout element: the board and refresh period it opens with (defaults,
// refused and clamped values, the timer they give), the market list, the width and flag lists,
// the elements refused, and the element written back in its order with every value escaped.
#include "rank_board_support.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>

using namespace ranktest;

namespace {

std::string Element(const std::string& attrs)
{
    return "<IoView IoViewType=\"IoViewSort20\" " + attrs + " ></IoView>";
}

}  // namespace

using RankBoardXml = BoardTest<>;

TEST_F(RankBoardXml, TheBoardItOpensWith)
{
    Start("rank-xml-board");
    struct Case {
        const char* attrs;
        int board;    // 26: none
        int sent;     // sorted reports asked for at once
        int tab;      // the value of the current tab
    };
    const Case cases[] = {
        {"", 0, 1, 0},                     // no "sortype": the Hong Kong stocks by change
        {"sortype=\"3\"", 3, 1, 3},
        {"sortype=\"22\"", 22, 1, -1},     // no tab of its own: the strip stays as it was
        {"sortype=\"25\"", 25, 1, 26},     // an A-share board: under "更多"
        {"sortype=\"26\"", 26, 0, 26},     // "更多": no board, nothing asked
        {"sortype=\"-5\"", 0, 1, 0},       // refused: the default board
        {"sortype=\"30\"", 0, 1, 0},
        {"sortype=\"x\"", 0, 1, 0},
        {"sortype=\"7x\"", 0, 1, 0},
        {"sortype=\"\"", 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attrs);
        // A new board each time: the board shown is never asked for again.
        CIoViewSort20 fresh;
        fresh.SetCenterManager(center);
        ASSERT_TRUE(fresh.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1200, 700), &parent, 2));
        TiXmlDocument Doc;
        Doc.Parse(Element(c.attrs).c_str(), nullptr, TIXML_ENCODING_UTF8);
        ASSERT_TRUE(fresh.FromXml(Doc.RootElement()));
        EXPECT_EQ(fresh.GetSortType(), c.board);
        EXPECT_EQ(fresh.GetReportRequestCount(), c.sent);
        // The tab of the board is current.
        CGuiTabWnd& tabs = fresh.GetTabs();
        ASSERT_GE(tabs.GetCurtab(), 0);
        EXPECT_EQ(std::string(CW2A(tabs.GetTabsValue(tabs.GetCurtab()), CP_UTF8)), std::to_string(c.tab));
        fresh.DestroyWindow();
        pt::Pump();
        fresh.SetCenterManager(nullptr);
    }
}

TEST_F(RankBoardXml, RefreshPeriodAndItsTimer)
{
    Start("rank-xml-period");
    struct Case {
        const char* period;  // the attribute's value; null: none
        UINT ms;
    };
    const Case cases[] = {
        {nullptr, 30000}, {"1.5", 90000}, {"0.5", 30000}, {"0", 30000}, {"-1", 30000}, {"abc", 30000},
        {"nan", 30000},   {"inf", 30000}, {"1.5x", 30000}, {"0.01", 6000}, {"0.1", 6000}, {"2", 120000},
    };
    pt::FreezeClock(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.period ? c.period : "(none)");
        ASSERT_TRUE(ApplyXml(Element(c.period ? std::string("PeriodSort=\"") + c.period + "\"" : std::string())));
        EXPECT_EQ(view.GetRefreshPeriodMs(), c.ms);
        // The timer asks again once a period has passed, not before.
        const int iSent = view.GetReportRequestCount();
        pt::AdvanceClock(int(c.ms) - 1);
        pt::Pump();
        EXPECT_EQ(view.GetReportRequestCount(), iSent);
        pt::AdvanceClock(1);
        pt::Pump();
        EXPECT_EQ(view.GetReportRequestCount(), iSent + 1);
        // The attribute missing from the next element leaves the period as it is: start over.
        ASSERT_TRUE(ApplyXml(Element("PeriodSort=\"0.5\"")));
    }
    // A hidden board asks nothing on its timer; "更多" starts none.
    ASSERT_TRUE(ApplyXml(Element("PeriodSort=\"0.5\"")));
    view.ShowWindow(SW_HIDE);
    const int iSent = view.GetReportRequestCount();
    pt::AdvanceClock(60000);
    pt::Pump();
    EXPECT_EQ(view.GetReportRequestCount(), iSent);
    pt::FreezeClock(false);
}

TEST_F(RankBoardXml, NoBoardStartsNoTimer)
{
    Start("rank-xml-none");
    pt::FreezeClock(true);
    ASSERT_TRUE(ApplyXml(Element("sortype=\"26\"")));
    pt::AdvanceClock(10 * 60000);
    pt::Pump();
    EXPECT_EQ(view.GetReportRequestCount(), 0);
    pt::FreezeClock(false);
}

TEST_F(RankBoardXml, MarketListWidthsAndFlags)
{
    Start("rank-xml-lists");
    struct Case {
        const char* attrs;
        const wchar_t* markets;
        std::vector<long> widths, flags;
    };
    const Case cases[] = {
        {"AMarkets=\"\"", L"1,1001,1004,1008", {}, {}},
        {"AMarkets=\"1,1001\"", L"1,1001", {}, {}},
        {"widths=\"30,,40,\" flags=\"0,1,\"", L"1,1001", {30, 100, 40}, {0, 1}},  // no list: kept
        {"widths=\"7\" flags=\",\"", L"1,1001", {7}, {100}},
        {"widths=\"a,5,\"", L"1,1001", {0, 5}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attrs);
        // A board with flags of its own is applied after the element's, so the lists are read
        // from a view that shows "更多".
        ASSERT_TRUE(ApplyXml(Element(std::string(c.attrs) + " sortype=\"26\"")));
        EXPECT_EQ(W(view.GetAMarkets()), c.markets);
        if (!c.widths.empty()) {
            ASSERT_EQ(view.GetColumnWidths().GetSize(), INT_PTR(c.widths.size()));
            for (size_t i = 0; i < c.widths.size(); ++i)
                EXPECT_EQ(view.GetColumnWidths()[INT_PTR(i)], c.widths[i]) << i;
        }
        if (!c.flags.empty()) {
            ASSERT_EQ(view.GetColumnFlags().GetSize(), INT_PTR(c.flags.size()));
            for (size_t i = 0; i < c.flags.size(); ++i)
                EXPECT_EQ(view.GetColumnFlags()[INT_PTR(i)], c.flags[i]) << i;
        }
    }
    // An empty list leaves the one read before.
    ASSERT_TRUE(ApplyXml(Element("widths=\"\" sortype=\"26\"")));
    EXPECT_EQ(view.GetColumnWidths().GetSize(), 2);
    // The A-share boards ask for the markets of the element.
    ASSERT_TRUE(ApplyXml(Element("AMarkets=\"1,1001\" sortype=\"24\"")));
    EXPECT_EQ(view.GetMultiMarketRequest().m_StrMarketList, CString(L"1,1001"));
}

TEST_F(RankBoardXml, ElementsOfOtherKindsAreRefused)
{
    Start("rank-xml-refused");
    ASSERT_TRUE(ApplyXml(Element("sortype=\"4\"")));
    for (const char* xml : {"<IoView IoViewType=\"IoViewReport\" sortype=\"1\"></IoView>",
                            "<IoView sortype=\"1\"></IoView>", "<View IoViewType=\"IoViewSort20\" sortype=\"1\"></View>"}) {
        SCOPED_TRACE(xml);
        EXPECT_FALSE(ApplyXml(xml));
        EXPECT_EQ(view.GetSortType(), 4);
        EXPECT_EQ(view.GetReportRequestCount(), 1);
    }
}

TEST_F(RankBoardXml, WrittenInItsOrderAndReadBack)
{
    Start("rank-xml-round");
    ASSERT_TRUE(ApplyXml(Element("sortype=\"5\" showline=\"1\" ShowTab=\"0\" PeriodSort=\"1.5\" "
                                 "AMarkets=\"a&quot;&amp;&lt;b\" flags=\"0,1,\"")));
    ASSERT_EQ(W(view.GetAMarkets()), L"a\"&<b");
    CString StrWidths;
    for (int i = 0; i < view.GetGrid().GetColumnCount(); ++i)
        StrWidths.AppendFormat(L"%d,", view.GetGrid().GetColumnWidth(i));
    CString StrFlags;
    for (INT_PTR i = 0; i < view.GetColumnFlags().GetSize(); ++i)
        StrFlags.AppendFormat(L"%d,", int(view.GetColumnFlags()[i]));
    const std::wstring xml = W(view.ToXml());
    const std::wstring head = L"<IoView IoViewType=\"IoViewSort20\" BindViewID=\"\" MerchCode=\"\" MakretId=\"\" sortype=\"5\" "
                              L"showline=\"1\" widths=\"" + W(StrWidths) + L"\" flags=\"" + W(StrFlags) +
                              L"\"  ShowTab=\"0\"  PeriodSort=\"1.500000\"  AMarkets=\"a&quot;&amp;&lt;b\" ";
    EXPECT_EQ(xml.substr(0, head.size()), head);
    const std::wstring tail = L">\n</IoView>\n";
    ASSERT_GE(xml.size(), head.size() + tail.size());
    EXPECT_EQ(xml.substr(xml.size() - tail.size()), tail);

    // A second board reads back what the first wrote, the selected merchandise too.
    BoardTest<>::Settle([&] { return Filled(); });
    ASSERT_TRUE(Filled());
    CMerch* pSelected = view.GetRowMerch(1);
    view.OnGridSelChanged(1);
    const std::wstring xml2 = W(view.ToXml());
    EXPECT_NE(xml2.find(L"MerchCode=\"" + W(pSelected->GetCode()) + L"\" MakretId=\"" +
                        std::to_wstring(pSelected->GetMarketId()) + L"\""),
              std::wstring::npos);
    CIoViewSort20 other;
    TiXmlDocument Doc;
    Doc.Parse(std::string(CW2A(CString(xml2.c_str()), CP_UTF8)).c_str(), nullptr, TIXML_ENCODING_UTF8);
    ASSERT_FALSE(Doc.Error()) << Doc.ErrorDesc();
    ASSERT_TRUE(other.FromXml(Doc.RootElement()));
    EXPECT_EQ(W(other.GetAMarkets()), L"a\"&<b");
    EXPECT_EQ(other.GetSortType(), 5);
    EXPECT_FALSE(other.IsShowTab());
    EXPECT_FLOAT_EQ(other.GetPeriodSort(), 1.5f);
    EXPECT_EQ(other.GetColumnWidths().GetSize(), view.GetGrid().GetColumnCount());
}

TEST_F(RankBoardXml, WithoutTheTabStripTheGridReachesTheScrollBar)
{
    Start("rank-xml-tabless", 900, 400);
    ASSERT_TRUE(ApplyXml(Element("ShowTab=\"0\"")));
    CRect rc;
    view.GetGrid().GetWindowRect(&rc);
    view.ScreenToClient(&rc);
    EXPECT_EQ(rc.bottom, 400 - 12);
    ASSERT_TRUE(ApplyXml(Element("ShowTab=\"1\"")));
    view.GetGrid().GetWindowRect(&rc);
    view.ScreenToClient(&rc);
    EXPECT_EQ(rc.bottom, 400 - 12 - 24);
}
