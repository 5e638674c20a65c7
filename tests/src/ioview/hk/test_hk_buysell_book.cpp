// The buy/sell panel: its Hong Kong layout, the book (throttled pushes, blanks at the price
// limits, the count width), the broker queues with followed brokers, the broker menu, the
// way to the broker board and its layout element.
#include "hk_quote_support.h"

#include "ioview/hk/HkPanelText.h"

#include <tinyxml.h>

using namespace hkquote;

namespace {

// Names three brokers and makes the panel. Broker 9999, used in a queue below, has no name on
// purpose.
class HkBuySellTest : public HkQuoteTest {
protected:
    void SetUp() override
    {
        HkQuoteTest::SetUp();
        center.AddBroker(1234, L"甲证券");
        center.AddBroker(5678, L"乙证券");
        center.AddBroker(4321, L"丙证券");
        Make(buysell, CRect(0, 0, 500, 420));
    }
    // Columns 0 to 2 are the bid side and 3 to 5 the ask side, each as level number, price, and
    // volume with the order count in brackets.
    CString Book(int r, int c) { return buysell.GetBookGrid().GetItemText(r, c); }
    // Columns 0 and 1 hold the bid queue and the ask queue starts at column 2. A column takes five
    // entries before the next one begins.
    CString Broker(int r, int c) { return buysell.GetBrokerGrid().GetItemText(r, c); }
    CMerch* Tencent() { return M(2002, L"00700"); }
    // Fills ten levels a side in the price record but doesn't tell the panel, so a Show or an
    // update call has to follow. With 400 and 400.2, index 2 gives a bid of 399.6 with volume 3000
    // and 3 orders, and an ask of 400.6 with volume 1500 and 4 orders. The order counts differ
    // between the sides, so a mix-up shows.
    void Levels(CMerch* m, float fBid, float fAsk)
    {
        CRealtimePrice& p = Price(m);
        for (int i = 0; i < 10; ++i) {
            p.m_astBuyPrices[i].m_fPrice = fBid - 0.2f * float(i);
            p.m_astBuyPrices[i].m_fVolume = 1000.f * float(i + 1);
            p.m_astBuyPrices[i].m_iOrderCount = i + 1;
            p.m_astSellPrices[i].m_fPrice = fAsk + 0.2f * float(i);
            p.m_astSellPrices[i].m_fVolume = 500.f * float(i + 1);
            p.m_astSellPrices[i].m_iOrderCount = i + 2;
        }
    }
};

} // namespace

TEST(HkStockKinds, HongKongStocksAndWarrantsTakeTheHongKongLayout)
{
    PanelCenter center;
    struct {
        int market;
        const wchar_t* code;
        bool hk;
    } cases[] = {{2002, L"00700", true}, {2003, L"13502", true}, {2004, L"50123", true}, {2005, L"HSI", false}};
    for (const auto& c : cases)
        EXPECT_EQ(CIoViewBase::IsHKStock(center.Merch(c.market, c.code)), c.hk) << U8(c.code);
    // No merchandise counts as not Hong Kong, so callers may ask before one is chosen.
    EXPECT_FALSE(CIoViewBase::IsHKStock(nullptr));
}

TEST_F(HkBuySellTest, TenLevelsAndBrokersForAHongKongStockFiveForAnIndex)
{
    struct {
        int market;
        const wchar_t* code;
        int rows, height;
        const wchar_t* left;
    } cases[] = {{2002, L"00700", 10, 380, L"买盘十档"}, {2005, L"HSI", 5, 175, L"买盘五档"}};
    for (const auto& c : cases) {
        // The same panel goes from the stock to the index, so the second case also checks that the
        // Hong Kong parts are put away again.
        Show(buysell, M(c.market, c.code));
        EXPECT_EQ(buysell.GetBookGrid().GetRowCount(), c.rows);
        EXPECT_EQ(buysell.GetTotalHeight(), c.height);
        EXPECT_EQ(buysell.IsHKLayout(), c.rows == 10);
        CRect rcBroker;
        buysell.GetBrokerGrid().GetClientRect(&rcBroker);
        EXPECT_EQ(rcBroker.IsRectEmpty() != FALSE, c.rows == 5) << "the broker grid shows only for Hong Kong";
        EXPECT_EQ(buysell.GetButtonStripRect().IsRectEmpty() != FALSE, c.rows == 5);
    }
}

TEST_F(HkBuySellTest, TenPushesIn100MsGiveOneRefresh250MsLaterWithTheLastData)
{
    CMerch* m = Tencent();
    Levels(m, 400, 400.2f);
    Price(m).m_fPricePrevClose = 399;
    Show(buysell, m);
    // With the clock frozen, time moves only through AdvanceClock, so the throttle can be checked
    // to the millisecond however slow the machine is.
    pt::FreezeClock(true);
    auto Bid0 = [&] { return StripSymbolStringMark(Book(0, 1)); };
    buysell.OnVDataRealtimePricePush(m, nullptr);  // not throttled: shown at once
    EXPECT_EQ(Bid0(), L"400.000");
    // Pushes come at 10, 20 and so on up to 100 ms, with best bids from 400.2 to 402.0. Each
    // leaves the refresh pending.
    for (int i = 1; i <= 10; ++i) {
        pt::AdvanceClock(10);
        Price(m).m_astBuyPrices[0].m_fPrice = 400.f + 0.2f * float(i);
        buysell.OnVDataRealtimePricePush(m, nullptr);
        EXPECT_TRUE(buysell.IsPriceRefreshPending());
    }
    EXPECT_EQ(Bid0(), L"400.000") << "the burst waits for the timer";
    // Now at 200 ms: too early for a 250 ms wait, whether counted from the first or the last push
    // of the burst.
    pt::AdvanceClock(100);
    pt::Pump();
    EXPECT_EQ(Bid0(), L"400.000");
    // Now at 360 ms: past 260 and 350 ms, the times at which a 250 ms wait from the first or the
    // last push of the burst ends.
    pt::AdvanceClock(160);
    pt::Pump();
    EXPECT_FALSE(buysell.IsPriceRefreshPending());
    EXPECT_EQ(Bid0(), L"402.000") << "the last push's data";
    // Lets the clock run again for the tests that follow. Only EXPECTs stand above, so this line
    // is reached even when a check fails.
    pt::FreezeClock(false);
}

TEST_F(HkBuySellTest, ASideAtItsPriceLimitIsBlank)
{
    struct Case {
        float latest;
        bool bidBlank, askBlank;
    } cases[] = {{11.0f, false, true}, {12.0f, false, true}, {9.0f, true, false}, {10.0f, false, false},
                 {0.0f, false, false}};
    CMerch* m = Tencent();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.latest);
        Levels(m, 10.0f, 10.2f);
        CRealtimePrice& p = Price(m);
        p.m_fPriceNew = c.latest;
        p.m_fPricePrevClose = 10;
        p.m_fPriceLimitUp = 11;
        p.m_fPriceLimitDown = 9;
        // From the second case on m is already on show; going to another stock and back makes the
        // panel take it up afresh with the new prices.
        Show(buysell, M(2002, L"00005"));
        Show(buysell, m);
        const CString StrBidPrice = StripSymbolStringMark(Book(0, 1));
        const CString StrAskPrice = StripSymbolStringMark(Book(0, 4));
        EXPECT_EQ(StrBidPrice == L"-", c.bidBlank) << U8(StrBidPrice);
        EXPECT_EQ(StrAskPrice == L"-", c.askBlank) << U8(StrAskPrice);
        // A blank side keeps its counts.
        EXPECT_NE(Book(0, 2).Find(L"(") , -1);
        EXPECT_NE(Book(0, 5).Find(L"("), -1);
    }
}

TEST_F(HkBuySellTest, ACountAbove99WidensItsSideToThreeDigits)
{
    CMerch* m = Tencent();
    Levels(m, 10, 10.2f);
    // One level with three digits is enough: the width goes by the longest count of the side, so
    // level 0 is padded too.
    Price(m).m_astSellPrices[4].m_iOrderCount = 120;
    Show(buysell, m);
    // Ask level 0 has 2 orders, bid level 0 one.
    EXPECT_NE(Book(0, 5).Find(L"(" + HkPadBrokerCount(2, 3) + L")"), -1) << U8(Book(0, 5));
    // The padding is one space plus two for each missing digit: 2 in width 3 gets 1 + 2 * 2 = 5
    // spaces, 1 in width 2 gets 3, and 120 in width 3 gets 1.
    EXPECT_EQ(HkPadBrokerCount(2, 3), L"     2");
    // The bid counts run from 1 to 10, so that side stays at two digits; the widths of the sides
    // are independent.
    EXPECT_NE(Book(0, 2).Find(L"(" + HkPadBrokerCount(1, 2) + L") "), -1) << U8(Book(0, 2));
    EXPECT_EQ(HkPadBrokerCount(1, 2), L"   1");
    EXPECT_NE(Book(4, 5).Find(L"( 120)"), -1) << U8(Book(4, 5));
}

TEST_F(HkBuySellTest, AMerchandiseWithLevelsFillsItsBookWhateverItsMarket)
{
    CMerch* index = M(2005, L"HSI");
    Show(buysell, index);
    EXPECT_TRUE(Book(0, 1).IsEmpty()) << "no levels, nothing to show";
    Levels(index, 20000, 20001);
    // The update call, unlike a push in a burst, shows the data at once, so no clock is needed
    // here.
    buysell.OnVDataRealtimePriceUpdate(index);
    EXPECT_EQ(StripSymbolStringMark(Book(0, 1)), L"20000.00");
    EXPECT_EQ(Book(0, 0), L"1");
    EXPECT_EQ(Book(4, 3), L"5");
}

TEST_F(HkBuySellTest, BrokersAndMarkersFillTheQueueColumnsAndFollowedBrokersTakeTheirColour)
{
    CMerch* m = Tencent();
    // The second value of an entry marks a spread marker: {1, 1} becomes "-1s" on the bid side,
    // and {2, 1} becomes "+2s" on the ask side. The sixth bid entry no longer fits into column 0
    // and goes to the top of column 1.
    SetQueue(m, true, {{1234, 0}, {5678, 0}, {4321, 0}, {1, 1}, {9999, 0}, {1234, 0}});
    SetQueue(m, false, {{2, 1}, {5678, 0}});
    Show(buysell, m);
    struct {
        int r, c;
        const wchar_t* text;
        // The item data tells the kinds of cell apart: the broker number for a broker, -1 for a
        // marker and 0 for an empty cell.
        LPARAM data;
    } cells[] = {
        {0, 0, L"1234", 1234}, {1, 0, L"5678", 5678}, {2, 0, L"4321", 4321}, {3, 0, L"-1s", -1},
        {4, 0, L"9999", 9999}, {0, 1, L"1234", 1234}, {1, 1, L"", 0},        {4, 1, L"", 0},
        {0, 2, L"+2s  ", -1},  {1, 2, L"5678  ", 5678},                      {2, 2, L"", 0},
    };
    for (const auto& c : cells) {
        EXPECT_EQ(Broker(c.r, c.c), c.text) << c.r << "," << c.c;
        EXPECT_EQ(buysell.GetBrokerGrid().GetItemData(c.r, c.c), c.data) << c.r << "," << c.c;
    }
    EXPECT_EQ(buysell.GetBrokerGrid().GetCell(0, 0)->GetTipText(), CString(L"甲证券"));

    // Names in the cells: an unknown broker keeps its number.
    buysell.ToggleBrokerNameShow();
    EXPECT_EQ(Broker(0, 0), L"甲证券");
    EXPECT_EQ(Broker(4, 0), L"9999");
    buysell.ToggleBrokerNameShow();

    // Followed from the menu: both of its cells take the colour at once; unfollowed, back.
    buysell.frameBroker = L"甲证券";
    // The command works on the broker named in frameBroker and toggles: the first call follows it,
    // the second one below unfollows it.
    buysell.OnBrokerCommand(kHkCmdFollowBroker);
    EXPECT_EQ(buysell.GetBrokerGrid().GetCell(0, 0)->GetBackClr(), kHkFollowColor);
    EXPECT_EQ(buysell.GetBrokerGrid().GetCell(0, 1)->GetBackClr(), kHkFollowColor);
    EXPECT_NE(buysell.GetBrokerGrid().GetCell(1, 0)->GetBackClr(), kHkFollowColor);
    buysell.OnBrokerCommand(kHkCmdFollowBroker);
    EXPECT_NE(buysell.GetBrokerGrid().GetCell(0, 0)->GetBackClr(), kHkFollowColor);
    EXPECT_TRUE(CFavBrokerStore::Instance()->GetBrokers(m).empty());
}

TEST_F(HkBuySellTest, Level2UpdatesOfAnotherMerchandiseChangeNothing)
{
    CMerch* m = Tencent();
    CMerch* other = M(2002, L"00005");
    SetQueue(m, true, {{1234, 0}});
    SetQueue(other, true, {{5678, 0}});
    Show(buysell, m);
    // The queue is changed without telling the panel. Had the other merchandise's update caused a
    // refresh, 4321 would already show; seeing 1234 proves that the call was ignored.
    SetQueue(m, true, {{4321, 0}});
    buysell.OnVDataRealtimeLevel2Update(other);
    EXPECT_EQ(Broker(0, 0), L"1234");
    buysell.OnVDataRealtimeLevel2Update(m);
    EXPECT_EQ(Broker(0, 0), L"4321");
}

TEST_F(HkBuySellTest, TheButtonAndADoubleClickOnABrokerOpenTheBoard)
{
    CMerch* m = Tencent();
    SetQueue(m, true, {{1234, 0}, {1, 1}});
    Show(buysell, m);
    buysell.SendMessage(WM_COMMAND, CIoViewHKBuySellInfo::kCmdBrokerBoard, 0);
    ASSERT_EQ(buysell.boards.size(), 1u);
    EXPECT_EQ(buysell.boards[0].market, 2002);
    EXPECT_EQ(buysell.boards[0].code, L"00700");
    EXPECT_EQ(buysell.boards[0].showNumber, 1);
    // The button names no broker, which the request carries as 0; a double click passes the number
    // of its cell.
    EXPECT_EQ(buysell.boards[0].broker, 0);
    struct {
        int r, c;
        size_t boards;
    } clicks[] = {{0, 0, 2}, {1, 0, 2} /* a spread marker */, {2, 0, 2} /* empty */};
    // The counts are running totals: the button opened the first board, the broker's cell brings
    // the total to 2, and the marker and the empty cell leave it there.
    for (const auto& k : clicks) {
        NM_GRIDVIEW nm = {};
        nm.hdr.idFrom = CIoViewHKBuySellInfo::kGridBrokerId;
        nm.iRow = k.r;
        nm.iColumn = k.c;
        LRESULT lr = 0;
        buysell.OnBrokerGridDblClk(&nm.hdr, &lr);
        EXPECT_EQ(buysell.boards.size(), k.boards);
    }
    EXPECT_EQ(buysell.boards[1].broker, 1234);
}

TEST_F(HkBuySellTest, TheBrokerMenuNamesTheBrokerUnderTheCursor)
{
    CMerch* m = Tencent();
    SetQueue(m, true, {{1234, 0}, {1, 1}});
    Show(buysell, m);
    CRect rc;
    ASSERT_TRUE(buysell.GetBrokerGrid().GetCellRect(0, 0, &rc));
    CRect rcGrid;
    buysell.GetBrokerGrid().GetWindowRect(&rcGrid);
    // The menu takes a screen point, so the cell's centre in the grid is added to the grid's top
    // left corner on the screen.
    ASSERT_TRUE(buysell.ShowBrokerMenuAt(rcGrid.TopLeft() + rc.CenterPoint()));
    ASSERT_EQ(buysell.menus.size(), 1u);
    bool bFollow = false, bNames = false;
    for (const MenuItem& i : buysell.menus[0]) {
        if (i.id == kHkCmdFollowBroker)
            bFollow = i.text == L"关注经纪/关注[甲证券]";
        // bNames starts as false, so a menu without this item fails too, not only one where it is
        // checked.
        if (i.id == kHkCmdBrokerNames)
            bNames = !i.checked;
    }
    EXPECT_TRUE(bFollow);
    EXPECT_TRUE(bNames) << "numbers shown: the names item is not checked";
    EXPECT_EQ(buysell.frameBroker, L"甲证券");
    // Off every cell the base has the press.
    EXPECT_FALSE(buysell.ShowBrokerMenuAt(CPoint(rcGrid.right + 50, rcGrid.bottom + 50)));
}

TEST_F(HkBuySellTest, LayoutElementRoundTrips)
{
    Show(buysell, Tencent());
    const CString xml = buysell.ToXml();
    EXPECT_NE(xml.Find(L"IoViewType=\"IoViewHKBuySellInfo\""), -1);
    EXPECT_NE(xml.Find(L"filter=\"0.000000\""), -1);
    EXPECT_TRUE(buysell.GetDefaultXML().IsEmpty());
    // Moves the panel to another stock first; otherwise FromXml could do nothing and the check for
    // Tencent would still pass.
    Show(buysell, M(2002, L"00005"));
    TiXmlDocument doc;
    // TinyXML parses bytes, so the wide text is converted to UTF-8 first.
    doc.Parse(std::string(CW2A(xml, CP_UTF8)).c_str(), nullptr, TIXML_ENCODING_UTF8);
    ASSERT_TRUE(doc.RootElement());
    EXPECT_TRUE(buysell.FromXml(doc.RootElement()));
    EXPECT_EQ(buysell.GetMerchXml(), Tencent());
    TiXmlDocument wrong;
    // A different view type together with a different stock: if the element were accepted or half
    // applied, the panel's merchandise would change to 00005.
    wrong.Parse("<IoView IoViewType=\"IoViewHKPrice\" MerchCode=\"00005\" MakretId=\"2002\"/>");
    EXPECT_FALSE(buysell.FromXml(wrong.RootElement()));
    EXPECT_EQ(buysell.GetMerchXml(), Tencent());
}
