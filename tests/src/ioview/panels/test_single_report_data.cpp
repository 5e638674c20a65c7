// What the extended Hong Kong panel asks for and how it shows what comes: the batch of
// requests, the broker queue with its spread markers, level-2 bursts held back on the test
// clock, the day's last ticks, the summary and the free text cut to their room, the VCM
// window and its limits, the close of the day and the CAS state, a warrant's late underlying.
#include "single_report_support.h"

#include "ctrlpack/GridCellSelBuy.h"
#include "quotemodel/RealtimeLevel2.h"

using namespace hkpanel;

namespace {

// Feeds the panel with market data, broker queues, deals and texts, and checks both what it shows
// and which requests it sends. The helpers fill the merchandise's records or build messages; the
// tests then call the matching OnVData method and read cells, tips and item data. Two sources of
// time are used: center.m_Time is the market time that decides trading day, VCM window and close,
// while the pt clock drives the panel's timers. A test of a timed change therefore moves both and
// pumps messages before it looks.
class SingleReportData : public PanelTest {
protected:
    // Replaces the whole queue of one side. The first number of a pair is the broker or the size
    // of a spread step, the second is 0 for a broker and 1 for a spread marker. The panel is not
    // told; the caller follows with Show or a level-2 update.
    void SetQueue(CMerch* m, bool bBuy, const std::vector<std::pair<int, int>>& entries)
    {
        CRealtimeLevel2* l2 = m->GetOrCreateRealtimeLevel2();
        CLevel2DetailArray& a = bBuy ? l2->m_aBuyDetails : l2->m_aSellDetails;
        a.RemoveAll();
        for (const auto& [value, kind] : entries) {
            CLevel2Detail d;
            d.m_iValue = value;
            d.m_iKind = kind;
            a.Add(d);
        }
    }
    LPARAM Data(int r, int c) { return panel.GetGrid().GetItemData(r, c); }
    CString Tip(int r, int c) { return panel.GetGrid().GetCell(r, c)->GetTipText(); }
    // A selection notice of the page grid, as a click on the cell gives it.
    void SelectCell(int r, int c)
    {
        // The structure starts zeroed, so only the fields that identify the grid, the event and
        // the cell are filled. SendMessage returns after the panel has handled the notice, so the
        // test may look at the result at once.
        NM_GRIDVIEW nm = {};
        nm.hdr.hwndFrom = panel.GetGrid().GetSafeHwnd();
        nm.hdr.idFrom = CIoViewSingleReportEx::kGridId;
        nm.hdr.code = GVN_SELCHANGING;
        nm.iRow = r;
        nm.iColumn = c;
        panel.SendMessage(WM_NOTIFY, CIoViewSingleReportEx::kGridId, reinterpret_cast<LPARAM>(&nm));
    }
    // Kind 1 is shown as B, 2 as A and 0 as a blank. The type goes through uint8_t first, since a
    // negative char would otherwise spread its sign over the upper bits of the flag: -1 must give
    // 255.
    CTick Deal(const CGmtTime& t, float price, float volume, int kind, char type = 0)
    {
        CTick d;
        d.m_TimeCurrent = CMsTime(t);
        d.m_fPrice = price;
        d.m_fVolume = volume;
        d.m_eTradeKind = uint32_t(kind);
        d.m_dwFlag = uint32_t(uint8_t(type));
        return d;
    }
};

} // namespace

TEST_F(SingleReportData, OneBatchOfRequestsForTheMerchandise)
{
    Show(M(2002, L"00700"));
    EXPECT_TRUE(panel.sentRequests.empty()) << "the change itself asks for nothing";
    // Taken before the batch so that exactly one change of attention can be counted, however many
    // came from Show.
    const int attends = center.attendChanges;
    panel.RequestViewData();
    // The comparison includes the order, and the indexes used below depend on it: 1 is the ticks,
    // 9 the broker request, 10 and 11 the prices of the two indexes.
    const std::vector<std::string> want = {"price",    "ticks",   "spread",  "level2", "file",  "link",
                                           "oddlot",   "freetext", "summary", "broker", "price", "price"};
    EXPECT_EQ(panel.Kinds(), want);
    // Ends the test before the list is indexed if it has another length.
    ASSERT_EQ(panel.sentRequests.size(), want.size());
    EXPECT_EQ(panel.sentRequests[1].count, 10);
    EXPECT_EQ(panel.sentRequests[9].count, 2) << "the breed of the market";
    EXPECT_EQ(U8(panel.sentRequests[10].code), "HSI");
    EXPECT_EQ(U8(panel.sentRequests[11].code), "HSCEI");
    EXPECT_TRUE(panel.sentRequests[10].force && panel.sentRequests[11].force);
    EXPECT_EQ(center.attendChanges, attends + 1) << "the end of the batch";
    // What the view attends: the merchandise with 61, the indexes with 9.
    CSmartAttendMerchArray attended;
    panel.GetSmartAttendArray(attended);
    ASSERT_EQ(attended.GetSize(), 3);
    EXPECT_EQ(attended[0].m_pMerch, M(2002, L"00700"));
    EXPECT_EQ(attended[0].m_iDataServiceTypes, 61u);
    EXPECT_EQ(attended[1].m_iDataServiceTypes, 9u);
}

TEST_F(SingleReportData, QueueOfTwelveEntriesBySideWithSpreadMarkers)
{
    center.AddBroker(123, L"甲证券");
    center.AddBroker(4567, L"乙证券");
    CMerch* m = M(2002, L"00700");
    // Three entries here and nine from the loop make twelve, so the queue runs over the ten rows
    // of the first column.
    std::vector<std::pair<int, int>> buy = {{123, 0}, {1, 1}, {4567, 0}};
    for (int i = 0; i < 9; ++i)
        buy.push_back({9000 + i, 0});  // brokers without a name known
    SetQueue(m, true, buy);
    // The marker stands first on this side, so its text and item data are checked in the top row
    // as well.
    SetQueue(m, false, {{2, 1}, {123, 0}});
    Show(m);
    // Column 5 holds positions 0-9, then column 6 from row 6 on.
    EXPECT_EQ(U8(Text(6, 5)), "0123");
    // The item data holds the broker number as an integer, without the padding to four digits that
    // the text has.
    EXPECT_EQ(Data(6, 5), 123);
    EXPECT_EQ(U8(Tip(6, 5)), U8(L"甲证券"));
    EXPECT_EQ(U8(Text(7, 5)), "-1s");
    // A spread marker takes up a position like a broker but has no number, so its data is -1.
    EXPECT_EQ(Data(7, 5), -1);
    EXPECT_EQ(U8(Text(8, 5)), "4567");
    // Position p of the bid side is row 6 + p % 10 in column 5 + p / 10. 9006 is position 9 and
    // ends column 5; 9007 is position 10 and starts column 6.
    EXPECT_EQ(U8(Text(15, 5)), "9006");
    EXPECT_EQ(U8(Text(6, 6)), "9007");
    EXPECT_EQ(U8(Text(7, 6)), "9008");
    // Unused positions have to be cleared in both text and data; a number left in the data would
    // still point to a broker.
    for (int r = 8; r <= 15; ++r) {
        EXPECT_TRUE(Text(r, 6).IsEmpty()) << r;
        EXPECT_EQ(Data(r, 6), 0) << r;
    }
    for (int c = 7; c <= 8; ++c)
        for (int r = 6; r <= 15; ++r)
            EXPECT_EQ(Data(r, c), 0) << r << "," << c;
    EXPECT_EQ(U8(Text(6, 9)), "+2s");
    EXPECT_EQ(Data(6, 9), -1);
    EXPECT_EQ(U8(Text(7, 9)), "0123");

    // Names instead of numbers, the number as the tip; a broker without a name keeps its number.
    panel.ToggleDisplayMode();
    EXPECT_EQ(panel.GetDisplayMode(), 1);
    EXPECT_EQ(U8(Text(6, 5)), U8(L"甲证券"));
    EXPECT_EQ(U8(Tip(6, 5)), "0123");
    EXPECT_EQ(U8(Text(15, 5)), "9006");
    // Spread markers read the same in both display modes.
    EXPECT_EQ(U8(Text(7, 5)), "-1s");
    panel.ToggleDisplayMode();
    EXPECT_EQ(U8(Text(6, 5)), "0123");
}

TEST_F(SingleReportData, LevelTwoBurstIsHeldBackAndTheLastStateShown)
{
    CMerch* m = M(2002, L"00700");
    SetQueue(m, true, {{1111, 0}});
    Show(m);
    // From here on time moves only by the steps below, so the hold-back can be checked to the
    // millisecond.
    pt::FreezeClock(true);
    panel.OnVDataRealtimeLevel2Update(m);  // the first at once
    EXPECT_EQ(U8(Text(6, 5)), "1111");
    EXPECT_FALSE(panel.IsLevel2Pending());

    pt::AdvanceClock(100);
    // The queue is overwritten in the record at once; only its display waits.
    SetQueue(m, true, {{2222, 0}});
    panel.OnVDataRealtimeLevel2Update(m);
    EXPECT_EQ(U8(Text(6, 5)), "1111") << "held back";
    EXPECT_TRUE(panel.IsLevel2Pending());
    pt::AdvanceClock(100);
    SetQueue(m, true, {{3333, 0}});
    // The second held update must not start the wait over. The timer runs from the update at 100
    // ms and is due more than 200 but at most 260 ms later, as the checks at 300 and 360 ms show.
    panel.OnVDataRealtimeLevel2Update(m);
    EXPECT_EQ(U8(Text(6, 5)), "1111");

    pt::AdvanceClock(100);  // 300 ms: the timer started with the second update is not due yet
    pt::Pump();
    EXPECT_EQ(U8(Text(6, 5)), "1111");
    pt::AdvanceClock(60);
    pt::Pump();
    // 2222 never reaches the cell: when the timer fires, the panel reads the record as it is then.
    EXPECT_EQ(U8(Text(6, 5)), "3333") << "the latest state, once";
    EXPECT_FALSE(panel.IsLevel2Pending());
    // Long after, an update goes through at once again.
    pt::AdvanceClock(400);
    SetQueue(m, true, {{4444, 0}});
    panel.OnVDataRealtimeLevel2Update(m);
    EXPECT_EQ(U8(Text(6, 5)), "4444");
    // Gives the running clock back, so that later tests do not start with a frozen one.
    pt::FreezeClock(false);
}

TEST_F(SingleReportData, TicksOfTheTradingDayOnly)
{
    // Today is taken from the market time, so it is set before any deal is made.
    center.m_Time = At(1430);
    CMerch* m = M(2002, L"00700");
    CMerchTimeSales* sales = m->GetOrCreateTimeSales();
    // The span of four numbers is days, hours, minutes and seconds; the one with a single number
    // below is in seconds, half a minute.
    const CGmtTime yesterday = At(1559) - CGmtTimeSpan(1, 0, 0, 0);
    sales->m_Ticks.Add(Deal(yesterday, 370.f, 100, 1));
    sales->m_Ticks.Add(Deal(yesterday + CGmtTimeSpan(30), 370.2f, 200, 2));
    sales->m_Ticks.Add(Deal(At(931), 371.f, 300, 1));
    // Carries a type as well as kind 2, so the expected X shows that the type wins over the A.
    sales->m_Ticks.Add(Deal(At(932), 371.2f, 400, 2, 'X'));
    sales->m_Ticks.Add(Deal(At(933), 371.4f, 12500, 0));
    Show(m);
    // Four rows, 13 to 16, are filled from the top. With three deals of today the last row stays
    // empty instead of reaching back to yesterday.
    EXPECT_EQ(U8(Text(13, 0)), "09:31B");
    EXPECT_EQ(U8(Text(13, 1)), "300");
    EXPECT_EQ(U8(Text(13, 2)), "371.000");
    EXPECT_EQ(U8(Text(14, 0)), "09:32X") << "the deal type comes before the side";
    EXPECT_EQ(U8(Text(15, 0)), "09:33 ");
    EXPECT_EQ(U8(Text(15, 1)), U8(L"1.25万"));
    EXPECT_TRUE(Text(16, 0).IsEmpty()) << "yesterday's deals are not shown";
    EXPECT_TRUE(Text(16, 2).IsEmpty());

    // Adds 10:00, 10:01 and 10:02 at 372, 373 and 374. Today then has six deals, so 09:31 and
    // 09:32 leave the page and 09:33 moves up to row 13.
    for (int i = 0; i < 3; ++i)
        sales->m_Ticks.Add(Deal(At(1000 + i), 372.f + float(i), 100, 2));
    panel.OnVDataMerchTimeSalesUpdate(m, 0);
    EXPECT_EQ(U8(Text(13, 0)), "09:33 ") << "the last four, oldest at the top";
    EXPECT_EQ(U8(Text(16, 0)), "10:02A");
    EXPECT_EQ(U8(Text(16, 2)), "374.000");
}

TEST_F(SingleReportData, SummaryAndFreeTextCutToTheirRoom)
{
    CMerch* m = M(2002, L"00700");
    // A full page (book and queues) gives the row its width.
    CRealtimePrice& p = Price(m);
    p.m_fPriceNew = 372.2f;
    p.m_fPricePrevClose = 377.4f;
    for (int i = 0; i < 10; ++i) {
        p.m_astBuyPrices[i] = {372.f - 0.2f * float(i), 123456.f, 12};
        p.m_astSellPrices[i] = {372.2f + 0.2f * float(i), 654321.f, 34};
    }
    // Forty entries fill all four columns of ten on each side.
    std::vector<std::pair<int, int>> queue;
    for (int i = 0; i < 40; ++i)
        queue.push_back({1000 + i, 0});
    SetQueue(m, true, queue);
    SetQueue(m, false, queue);
    Show(m);
    // The lengths below are worked out for this room, so the test stops here if the width of the
    // page gives another one.
    ASSERT_EQ(panel.GetSummaryRoom(), 36) << "the most the row takes";
    // Kept over several updates, which holds only as long as the page is not changed in between.
    CGridCellBase* detail = panel.GetGrid().GetCell(17, 12);
    const CString forty(L'字', 40);
    m->m_StrSummary = forty;
    panel.OnVDataMerchSummaryUpdate(m);
    // Of forty characters 36 stay, followed by three dots; the tip of the detail cell keeps the
    // full text.
    EXPECT_EQ(U8(Text(17, 0)), U8(CString(L'字', 36) + L"..."));
    EXPECT_EQ(U8(Text(17, 12)), U8(L"[详细]"));
    EXPECT_EQ(U8(detail->GetTipText()), U8(forty));

    CString longer;
    for (int i = 0; i < 170; ++i)
        longer += wchar_t(L'a' + i % 26);
    m->m_StrSummary = longer;
    panel.OnVDataMerchSummaryUpdate(m);
    const CString tip = detail->GetTipText();
    // The breaks are put at positions 80 and 160 of the growing text, so the second line has only
    // 78 characters of the summary: 80 + 2 + 78 + 2 + 12 = 174.
    EXPECT_EQ(tip.GetLength(), 174);
    EXPECT_EQ(U8(tip.Mid(80, 2)), "\r\n");
    EXPECT_EQ(U8(tip.Mid(160, 2)), "\r\n");
    EXPECT_EQ(U8(tip.Left(80)), U8(longer.Left(80)));

    m->m_StrSummary = CString(L'字', 20);
    panel.OnVDataMerchSummaryUpdate(m);
    EXPECT_EQ(U8(Text(17, 0)), U8(CString(L'字', 20)));
    // When the text fits, the detail cell goes back to a single blank and offers nothing more.
    EXPECT_EQ(U8(Text(17, 12)), " ");

    struct Case {
        int length;
        // The first line takes up to 19 characters and the rest goes to the second, which is not
        // cut at 19 itself: 45 gives 19 and 26.
        int first, second;
    } cases[] = {{19, 19, 0}, {20, 19, 1}, {5, 5, 0}, {45, 19, 26}};
    for (const Case& c : cases) {
        m->m_StrFreeText = CString(L'文', c.length);
        panel.OnVDataFreeTextUpdate(m);
        EXPECT_EQ(Text(16, 5).GetLength(), c.first) << c.length;
        EXPECT_EQ(Text(16, 9).GetLength(), c.second) << c.length;
    }
    // The warrant page's two lines are in column 0.
    CMerch* w = M(2003, L"13502");
    w->m_StrFreeText = CString(L'文', 20);
    Show(w);
    EXPECT_EQ(Text(14, 0).GetLength(), 19);
    EXPECT_EQ(Text(15, 0).GetLength(), 1);
}

TEST_F(SingleReportData, VcmWindowEdgesAndItsLimits)
{
    CMerch* m = M(2002, L"00700");
    CRealtimePrice& p = Price(m);
    p.m_fPriceNew = 372.2f;
    p.m_fPricePrevClose = 377.4f;
    // The limits are stored as plain time numbers, hence GetTime.
    p.m_iVcmStartTime = At(1436).GetTime();
    p.m_iVcmEndTime = At(1441).GetTime();
    p.m_fVcmRefPrice = 371.8f;
    p.m_fVcmLowerPrice = 334.6f;
    p.m_fVcmUpperPrice = 409.0f;
    // One second before the window, so that showing the stock does not enter the state already.
    center.m_Time = At(1435, 59);
    Show(m);
    SelectCell(0, 0);  // the code cell shows the CAS/VCM grid
    // Later steps read the texts of this grid, so the test ends here if the click did not open it.
    ASSERT_TRUE(panel.IsShowCasVcm());
    ASSERT_TRUE(panel.GetCasVcmGrid().IsWindowVisible());

    struct Step {
        const char* what;
        CGmtTime time;
        bool active;
    } steps[] = {
        {"a second before the start", At(1435, 59), false},
        {"the start", At(1436), true},
        {"the end", At(1441), true},
        {"a second after the end", At(1441, 1), false},
    };
    for (const Step& s : steps) {
        center.m_Time = s.time;
        // The push carries no new price; it only makes the panel compare the limits with the
        // market time again.
        panel.OnVDataRealtimePricePush(m, nullptr);
        EXPECT_EQ(panel.IsVcmActive(), s.active) << s.what;
    }

    // Entering the window asks for the band afresh; the shared record keeps its limits, the
    // panel shows "-" for them until the answer.
    center.m_Time = At(1438);
    // The last step above left the state off, so the next push counts as an entry. Emptying the
    // list makes the forced request its first element.
    panel.sentRequests.clear();
    panel.OnVDataRealtimePricePush(m, nullptr);
    ASSERT_TRUE(panel.IsVcmActive());
    ASSERT_EQ(panel.Count("price"), 1);
    EXPECT_TRUE(panel.sentRequests[0].force);
    // The panel must not blank the limits in the record, which is shared with others; it only
    // remembers that they are pending.
    EXPECT_FLOAT_EQ(p.m_fVcmLowerPrice, 334.6f);
    EXPECT_FLOAT_EQ(p.m_fVcmUpperPrice, 409.0f);
    EXPECT_TRUE(panel.IsVcmLimitsPending());
    CGridCtrl& grid = panel.GetCasVcmGrid();
    EXPECT_EQ(U8(grid.GetItemText(7, 1)), "ENABLE");
    EXPECT_EQ(U8(grid.GetItemText(8, 1)), "371.800");
    EXPECT_EQ(U8(grid.GetItemText(9, 1)), "14:36:00");
    EXPECT_EQ(U8(grid.GetItemText(10, 1)), "14:41:00");
    EXPECT_EQ(U8(grid.GetItemText(11, 1)), "-");
    EXPECT_EQ(U8(grid.GetItemText(12, 1)), "-");
    EXPECT_FALSE(panel.GetVcmRect().IsRectEmpty());
    EXPECT_EQ(panel.GetVcmRect().Height(), 2 * panel.GetTextRowHeight());
    CRect rcGrid;
    panel.GetGrid().GetWindowRect(&rcGrid);
    panel.ScreenToClient(&rcGrid);
    EXPECT_EQ(rcGrid.top, panel.GetVcmRect().bottom) << "the page below the banner";
    panel.OnVDataRealtimePricePush(m, nullptr);  // a push is no answer
    EXPECT_TRUE(panel.IsVcmLimitsPending());
    // An update, unlike a push, ends the wait, and the limits come from the record that was never
    // touched.
    panel.OnVDataRealtimePriceUpdate(m);  // the forced answer
    EXPECT_FALSE(panel.IsVcmLimitsPending());
    EXPECT_EQ(U8(grid.GetItemText(11, 1)), "409.000");
    EXPECT_EQ(U8(grid.GetItemText(12, 1)), "334.600");

    // Leaving the window is noticed within a second, without a push.
    pt::FreezeClock(true);
    // The market time passes the end, and the panel clock then moves a full second so that the
    // timer gets a chance to notice it.
    center.m_Time = At(1441, 1);
    pt::AdvanceClock(1000);
    pt::Pump();
    EXPECT_FALSE(panel.IsVcmActive());
    pt::FreezeClock(false);

    // A zero start, end or reference keeps the state off.
    for (int which = 0; which < 3; ++which) {
        center.m_Time = At(1438);
        CRealtimePrice& q = Price(m);
        q.m_iVcmStartTime = which == 0 ? 0 : At(1436).GetTime();
        q.m_iVcmEndTime = which == 1 ? 0 : At(1441).GetTime();
        q.m_fVcmRefPrice = which == 2 ? 0.f : 371.8f;
        panel.OnVDataRealtimePricePush(m, nullptr);
        EXPECT_FALSE(panel.IsVcmActive()) << which;
    }
    // A merchandise without the VCM flag never enters.
    Price(m).m_fVcmRefPrice = 371.8f;
    // The last round left valid times and the reference is restored, so the flag is the only
    // reason left for staying off.
    m->m_MerchInfo.m_dwFlag &= ~DWORD(CMerchInfo::EMFVcm);
    panel.OnVDataRealtimePricePush(m, nullptr);
    EXPECT_FALSE(panel.IsVcmActive());
    // Put back so that the merchandise keeps its flags for whatever uses it next.
    m->m_MerchInfo.m_dwFlag |= CMerchInfo::EMFVcm;
}

TEST_F(SingleReportData, CloseLabelTurnsWithinASecondAndTheCasStateEnds)
{
    CMerch* m = M(2002, L"00005");
    CRealtimePrice& p = Price(m);
    p.m_fPriceNew = 80.f;
    p.m_fCasRefPrice = 80.1f;
    p.m_fCasLowerPrice = 76.1f;
    p.m_fCasUpperPrice = 84.1f;
    p.m_fImbalanceQty = 12000;
    p.m_StrImbalanceDirection = L"B";
    // Half a minute past 16:00, where neither the label nor the CAS state may have changed yet.
    center.m_Time = At(1600, 30);
    Show(m);
    EXPECT_EQ(U8(Shown(5, 0)), U8(L"成交价"));
    panel.OnVDataRealtimePricePush(m, nullptr);
    EXPECT_TRUE(panel.IsCasActive());
    EXPECT_FALSE(panel.GetCasRect().IsRectEmpty());

    pt::FreezeClock(true);
    // The panel clock moves a second here and again below, so the timer runs both times; only the
    // market time makes the difference between 16:00:59 and 16:01:00.
    center.m_Time = At(1600, 59);
    pt::AdvanceClock(1000);
    pt::Pump();
    EXPECT_EQ(U8(Shown(5, 0)), U8(L"成交价")) << "a minute after the close is not over yet";
    EXPECT_TRUE(panel.IsCasActive());
    // No push follows, so label and state have to change through the timer alone.
    center.m_Time = At(1601);
    pt::AdvanceClock(1000);
    pt::Pump();
    EXPECT_EQ(U8(Shown(5, 0)), U8(L"收盘价"));
    EXPECT_FALSE(panel.IsCasActive());
    pt::FreezeClock(false);

    // Changing to a merchandise on a day still trading brings the label back.
    center.m_Time = At(1430);
    Show(M(2002, L"00700"));
    EXPECT_EQ(U8(Shown(5, 0)), U8(L"成交价"));
}

TEST_F(SingleReportData, LateUnderlyingIsAttendedAndItsPriceShown)
{
    CMerch* warrant = M(2003, L"13502");
    CMerch* under = M(2002, L"00700");
    // The list is filled with a stock and another warrant; the stock is the one expected as the
    // underlying.
    warrant->m_aLinkMerchs.RemoveAll();
    warrant->m_aLinkMerchs.Add(under);
    warrant->m_aLinkMerchs.Add(M(2003, L"14218"));
    Price(warrant).m_fPriceNew = 0.35f;
    Show(warrant);
    const int attends = center.attendChanges;
    // Drops what Show asked for, so that only the requests caused by the link notice are compared.
    panel.sentRequests.clear();
    panel.OnVDataLinkMerchUpdate(warrant);
    EXPECT_EQ(panel.GetUnderlyingMerch(), under);
    CSmartAttendMerchArray attended;
    panel.GetSmartAttendArray(attended);
    bool found = false;
    // Searches the whole list, as the test does not fix the place of the underlying in it.
    for (INT_PTR i = 0; i < attended.GetSize(); ++i)
        found = found || (attended[i].m_pMerch == under && attended[i].m_iDataServiceTypes == 61u);
    EXPECT_TRUE(found);
    EXPECT_EQ(center.attendChanges, attends + 1) << "the center gathers the attention again";
    ASSERT_EQ(panel.Kinds(), (std::vector<std::string>{"price", "file"}));
    EXPECT_TRUE(panel.sentRequests[0].force && panel.sentRequests[1].force);
    EXPECT_EQ(U8(panel.sentRequests[0].code), "00700");

    CRealtimePrice& u = Price(under);
    u.m_fPriceNew = 372.2f;
    u.m_fPricePrevClose = 377.4f;
    // The notice names the underlying and not the warrant on the page, so the panel has to accept
    // both. 372.2 - 377.4 gives the -5.200 in parentheses.
    panel.OnVDataRealtimePricePush(under, nullptr);
    EXPECT_EQ(U8(Shown(18, 4)), U8(L"372.200（-5.200）  "));

    // A contract on an index has no underlying stock.
    CMerch* cbbc = M(2004, L"50123");
    cbbc->m_aLinkMerchs.RemoveAll();
    // The link leads to an index of market 2005, so it must not be taken as the underlying, and
    // the stock of the warrant shown before must be gone too.
    cbbc->m_aLinkMerchs.Add(M(2005, L"HSI"));
    Show(cbbc);
    panel.OnVDataLinkMerchUpdate(cbbc);
    EXPECT_EQ(panel.GetUnderlyingMerch(), nullptr);
}
