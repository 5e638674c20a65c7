// The broker board: 40 queue entries a side, one broker's positions polled every 3 s, the way
// back to a merchandise's queue from a "code-count" position, the hosted board's right button,
// its layout element and its window.
#include "hk_quote_support.h"

#include "ioview/hk/DlgBuySellBrokerData.h"

#include <tinyxml.h>

using namespace hkquote;

namespace {

// Drives the broker board through its two modes, the queue of a merchandise and the positions of
// one broker. The fixture gives broker 1234 two buy and two sell positions before it creates the
// board. The tests then set queues, pass double clicks straight to the handlers and read back grid
// texts, item data, recorded requests and the merchandise reported to the frame. The later tests
// save and restore the layout element and host the board in its window, which keeps its state when
// closed.
class BrokerBoardTest : public HkQuoteTest {
protected:
    void SetUp() override
    {
        HkQuoteTest::SetUp();
        center.AddBroker(1234, L"甲证券");
        CBrokerInfo& b = center.brokers[1234];
        // Builds one position. The count shows only when above one: 00005 with 1 stays "00005",
        // while 00700 with 3 becomes "00700-3". With the spread flag set, the code is a number of
        // spreads, so "2" is shown as "+2s".
        auto Pos = [](int spread, int count, int market, const wchar_t* code) {
            T_BrokerPosition p;
            p.m_iSpreadFlag = spread;
            p.m_iCount = count;
            p.m_iMarketId = market;
            p.m_StrCode = code;
            return p;
        };
        b.m_aBuyPositions.Add(Pos(0, 1, 2002, L"00005"));
        b.m_aBuyPositions.Add(Pos(0, 3, 2002, L"00700"));
        b.m_aSellPositions.Add(Pos(1, 2, 2002, L"2"));
        b.m_aSellPositions.Add(Pos(0, 1, 2003, L"13502"));
        Make(board, CRect(0, 0, 800, 500));
    }
    CString Queue(int r, int c) { return board.GetQueueGrid().GetItemText(r, c); }
    CString Pos(bool bBuy, int r, int c) { return board.GetPositionGrid(bBuy).GetItemText(r, c); }
    // Calls the handler directly, without a mouse message. Both position grids share one handler,
    // so idFrom is the only thing in the notification that tells buy from sell. Row and column are
    // passed unchecked, which lets a test click an empty cell.
    void DblClk(UINT nId, int r, int c)
    {
        NM_GRIDVIEW nm = {};
        nm.hdr.idFrom = nId;
        nm.iRow = r;
        nm.iColumn = c;
        LRESULT lr = 0;
        if (nId == CIoViewHKBuySellData::kGridQueueId)
            board.OnQueueDblClk(&nm.hdr, &lr);
        else
            board.OnPositionDblClk(&nm.hdr, &lr);
    }
};

} // namespace

TEST_F(BrokerBoardTest, FortyEntriesASideRunDownTwentyRowsThenTheNextColumn)
{
    CMerch* m = M(2002, L"00700");
    std::vector<std::pair<int, int>> bid;
    // Numbers follow the index, so a cell's text tells which entry landed there: 1000 to 1024 for
    // the bid, 2000 to 2044 for the ask.
    for (int i = 0; i < 25; ++i)
        bid.push_back({1000 + i, 0});
    std::vector<std::pair<int, int>> ask;
    for (int i = 0; i < 45; ++i)
        ask.push_back({2000 + i, 0});
    // The second value of a pair marks a spread entry. It still takes up a place in the queue,
    // here the first of the second ask column.
    ask[20] = {3, 1};
    SetQueue(m, true, bid);
    SetQueue(m, false, ask);
    Show(board, m);
    EXPECT_EQ(board.GetQueueGrid().GetRowCount(), 20);
    // Entry i lands in row i % 20 and column i / 20, with 2 added for the ask. Bid entry 24 is
    // therefore at (4, 1), and ask entry 39 fills the last cell (19, 3) with 2039; the five
    // entries after it have no cell.
    struct {
        int r, c;
        const wchar_t* text;
    } cells[] = {{0, 0, L"1000"}, {19, 0, L"1019"}, {0, 1, L"1020"}, {4, 1, L"1024"}, {5, 1, L""},
                 {19, 1, L""},    {0, 2, L"2000"},  {0, 3, L"+3s"},  {19, 3, L"2039"}};
    for (const auto& c : cells)
        EXPECT_EQ(Queue(c.r, c.c), c.text) << c.r << "," << c.c;
    EXPECT_NE(board.GetTitleText().Find(L"00700"), -1);
}

TEST_F(BrokerBoardTest, ABrokerShowsItsPositionsPolledEvery3sUntilTheQueueComesBack)
{
    CMerch* m = M(2002, L"00700");
    // Row 0 is broker 1234 and row 1 a spread marker; the rest of the bid is empty.
    SetQueue(m, true, {{1234, 0}, {1, 1}});
    Show(board, m);
    // With the clock frozen, polls come only from AdvanceClock, so they can be counted exactly.
    pt::FreezeClock(true);
    // A spread marker and an empty cell lead nowhere.
    DblClk(CIoViewHKBuySellData::kGridQueueId, 1, 0);
    DblClk(CIoViewHKBuySellData::kGridQueueId, 5, 0);
    EXPECT_EQ(board.GetMode(), CIoViewHKBuySellData::kModeQueue);
    EXPECT_EQ(board.Count("brokerbuysell"), 0);

    DblClk(CIoViewHKBuySellData::kGridQueueId, 0, 0);
    EXPECT_EQ(board.GetMode(), CIoViewHKBuySellData::kModeBroker);
    EXPECT_EQ(board.GetShownBroker(), 1234);
    ASSERT_EQ(board.Count("brokerbuysell"), 1);
    EXPECT_EQ(board.sent.back().broker, 1234);
    EXPECT_EQ(board.sent.back().market, 2002);
    EXPECT_FALSE(board.sent.back().force);
    EXPECT_TRUE(board.GetPositionGrid(true).IsWindowVisible());
    EXPECT_FALSE(board.GetQueueGrid().IsWindowVisible());
    EXPECT_EQ(board.GetTitleText(), L"[1234 - 甲证券]");
    // The item data says where a double click may lead: the market id for a real code, -1 for a
    // spread marker and 0 for an empty cell.
    struct {
        bool buy;
        int r, c;
        const wchar_t* text;
        LPARAM data;
    } cells[] = {{true, 0, 0, L"00005", 2002}, {true, 1, 0, L"00700-3", 2002}, {true, 2, 0, L"", 0},
                 {false, 0, 0, L"+2s", -1},    {false, 1, 0, L"13502", 2003}};
    for (const auto& c : cells) {
        EXPECT_EQ(Pos(c.buy, c.r, c.c), c.text) << c.buy << c.r;
        EXPECT_EQ(board.GetPositionGrid(c.buy).GetItemData(c.r, c.c), c.data);
    }
    // One request went out on entering the mode, and each step of 3000 ms adds exactly one, giving
    // 2, 3 and 4.
    for (int i = 1; i <= 3; ++i) {
        pt::AdvanceClock(3000);
        pt::Pump();
        EXPECT_EQ(board.Count("brokerbuysell"), 1 + i);
    }
    // Another broker's answer changes nothing; this one's refills.
    center.brokers[1234].m_aBuyPositions[0].m_StrCode = L"00001";
    board.OnVDataBrokerBuySellUpdate(5678);
    EXPECT_EQ(Pos(true, 0, 0), L"00005");
    board.OnVDataBrokerBuySellUpdate(1234);
    EXPECT_EQ(Pos(true, 0, 0), L"00001");

    // "00700-3" goes back to 00700's queue, numbers shown, the frame told.
    board.ToggleBrokerNameShow();
    DblClk(CIoViewHKBuySellData::kGridBuyId, 1, 0);
    EXPECT_EQ(board.GetMode(), CIoViewHKBuySellData::kModeQueue);
    EXPECT_EQ(board.GetShownBroker(), -1);
    EXPECT_EQ(board.GetShowNumberFlag(), 1);
    ASSERT_EQ(board.frameMerchs.size(), 1u);
    EXPECT_EQ(board.frameMerchs[0], m);
    EXPECT_TRUE(board.GetQueueGrid().IsWindowVisible());
    EXPECT_FALSE(board.GetPositionGrid(true).IsWindowVisible());
    // 9000 ms covers three polling periods, so a timer still running would raise the count.
    const int iRequests = board.Count("brokerbuysell");
    pt::AdvanceClock(9000);
    pt::Pump();
    EXPECT_EQ(board.Count("brokerbuysell"), iRequests) << "no polling in queue mode";
    // A spread marker among the positions does nothing.
    board.ShowBrokerData(1234);
    DblClk(CIoViewHKBuySellData::kGridSellId, 0, 0);
    EXPECT_EQ(board.GetMode(), CIoViewHKBuySellData::kModeBroker);
    pt::FreezeClock(false);
}

TEST_F(BrokerBoardTest, APositionOfAnUnknownCodeStaysOnTheCurrentMerchandise)
{
    CMerch* m = M(2002, L"00700");
    Show(board, m);
    // The text has the "code-count" form, but no merchandise has the code 99999. The board falls
    // back to the one it shows and still tells the frame once.
    board.ShowBrokerQueue(2002, L"99999-2", 0, 1);
    ASSERT_EQ(board.frameMerchs.size(), 1u);
    EXPECT_EQ(board.frameMerchs[0], m);
    EXPECT_EQ(board.GetShowNumberFlag(), 0);
    // A merchandise the Hong Kong panels do not show is refused.
    Show(board, M(2002, L"00002"));
    EXPECT_EQ(board.GetMerchXml(), m);
}

TEST_F(BrokerBoardTest, TheHostedBoardSwallowsTheRightButton)
{
    // The message is addressed to the child grid but offered to the board first. A TRUE from
    // PreTranslateMessage means it is not dispatched, so the grid never receives the click.
    MSG msg = {};
    msg.hwnd = board.GetQueueGrid().GetSafeHwnd();
    msg.message = WM_RBUTTONDOWN;
    board.SetInDialog(TRUE);
    EXPECT_TRUE(board.PreTranslateMessage(&msg));
}

TEST_F(BrokerBoardTest, LayoutElementRoundTrips)
{
    Show(board, M(2002, L"00700"));
    const CString xml = board.ToXml();
    EXPECT_NE(xml.Find(L"IoViewType=\"IoViewHKBuySellData\""), -1);
    EXPECT_NE(xml.Find(L"MerchCode=\"00700\""), -1);
    EXPECT_NE(xml.Find(L"filter=\"0.000000\""), -1);
    // Another merchandise is shown in between, so 00700 can only come back from the element.
    Show(board, M(2002, L"00005"));
    TiXmlDocument doc;
    doc.Parse(std::string(CW2A(xml, CP_UTF8)).c_str(), nullptr, TIXML_ENCODING_UTF8);
    ASSERT_TRUE(doc.RootElement());
    EXPECT_TRUE(board.FromXml(doc.RootElement()));
    EXPECT_EQ(board.GetMerchXml(), M(2002, L"00700"));
}

TEST_F(BrokerBoardTest, TheBoardWindowHidesOnCloseAndKeepsWhatItShows)
{
    CDlgBuySellBrokerData dlg;
    dlg.SetCenterManager(&center);
    ASSERT_TRUE(dlg.Create(CDlgBuySellBrokerData::IDD, &parent));
    CIoViewHKBuySellData* pView = dlg.GetHostedView();
    ASSERT_TRUE(pView);
    EXPECT_EQ(pView->GetDlgCtrlID(), int(CDlgBuySellBrokerData::kHostedViewId));
    CString StrTitle;
    dlg.GetWindowText(StrTitle);
    EXPECT_EQ(StrTitle, L"买卖经纪");
    dlg.ShowWindow(SW_SHOW);
    pt::Pump();
    dlg.ShowBroker(1234);
    EXPECT_EQ(pView->GetMode(), CIoViewHKBuySellData::kModeBroker);
    // SendMessage returns after the close has been handled, so the window can be checked at once.
    // Window, hosted view and shown broker must all survive.
    dlg.SendMessage(WM_CLOSE);
    EXPECT_TRUE(::IsWindow(dlg.GetSafeHwnd()));
    EXPECT_FALSE(dlg.IsWindowVisible());
    EXPECT_EQ(dlg.GetHostedView(), pView);
    EXPECT_EQ(pView->GetShownBroker(), 1234);
    // The hosted board fills the window.
    CRect rcDlg, rcView;
    dlg.GetClientRect(&rcDlg);
    pView->GetClientRect(&rcView);
    EXPECT_EQ(rcView.Size(), rcDlg.Size());
    // Works on the hidden window too, and takes the board out of broker mode.
    dlg.ShowMerch(2002, L"00700", TRUE, FALSE);
    EXPECT_EQ(pView->GetMode(), CIoViewHKBuySellData::kModeQueue);
    // Closing merely hides the window, so it has to be destroyed explicitly.
    dlg.DestroyWindow();
    pt::Pump();
}
