// The ranking board over the embedded market: the answer's rows in the answer's order, stale
// and foreign answers, a merchandise listed twice, change figures from the bid, volumes by
// market and the short display, the warrant boards by premium and gearing, marks and
// user-block colours in the name column, one row's repaint, what a periodic answer repaints,
// and the redraw lock while a pane is dragged.
#include "rank_board_support.h"

#include "centerhub/UserBlockManager.h"
#include "commonlib/NumberFormat.h"
#include "dialog/blocks/MarkManager.h"
#include "quotemodel/RealtimePrice.h"
#include "quotemodel/UtilTool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ranktest;

using RankBoardData = BoardTest<>;

namespace {

// Builds the array the answer handlers take. Order, repeats and null entries go through untouched,
// which the test of a merchandise listed twice depends on.
CMerchPtrArray List(const std::vector<CMerch*>& a)
{
    CMerchPtrArray out;
    for (CMerch* p : a)
        out.Add(p);
    return out;
}

}  // namespace

TEST_F(RankBoardData, AHongKongBoardListsItsAnswerInOrder)
{
    Start("rank-data-order");
    view.DoInitNoXml();
    // Settle waits for its condition to hold. It has to be an ASSERT, because everything below
    // reads rows that exist only once the first answer is in.
    ASSERT_TRUE(Settle([&] { return Filled(); }));
    const int iStocks = int(Market(2002)->m_MerchsPtr.GetSize());
    // The board lists at most 50 rows: a market of 30 stocks gives 30, one of 80 gives 50.
    EXPECT_EQ(view.GetListedCount(), std::min(iStocks, 50));
    EXPECT_EQ(view.GetGrid().GetColumnCount(), 16);
    // Once their prices are in, the rows stand by change, biggest first: the server's order.
    ASSERT_TRUE(Settle([&] {
        // Row 0 is the header, so merchandises stand in rows 1 to GetListedCount(), and the grid
        // has one row more than the board lists.
        for (int r = 1; r <= view.GetListedCount(); ++r)
            if (Text(r, 6).IsEmpty())
                return false;
        return true;
    }));
    // Starts at 2 because each row is held against the one above it. Equal changes are allowed, so
    // the test does not depend on how ties are ordered.
    for (int r = 2; r <= view.GetListedCount(); ++r)
        EXPECT_GE(Cell(r - 1, 15)->GetCompareFloat(), Cell(r, 15)->GetCompareFloat()) << r;
    // The sort column is a position in the grid, while Cell and Text take a field's number: the
    // board sorted at position 4 shows field 15 there.
    EXPECT_EQ(view.GetGrid().GetSortColumn(), 4);
    EXPECT_FALSE(view.GetGrid().GetSortAscending());

    // Whatever order an answer brings is the rows' order.
    const std::vector<CMerch*> order = {Merch(2002, 5), Merch(2002, 2), Merch(2002, 9)};
    // The request id must be the view's current one, or the answer is dropped, as the next test
    // shows. The three merchandises are deliberately in no natural order.
    view.OnVDataReportUpdate(view.GetCommReqId(), 2002, EMRFRisePercent, 0, 0, 3, List(order));
    // Three rows and the header: a shorter answer also removes the rows left over from the longer
    // one.
    ASSERT_EQ(view.GetGrid().GetRowCount(), 4);
    for (int r = 1; r <= 3; ++r) {
        EXPECT_EQ(view.GetRowMerch(r), order[size_t(r - 1)]) << r;
        EXPECT_EQ(Text(r, 1), order[size_t(r - 1)]->GetCode()) << r;
        EXPECT_EQ(Text(r, 0), CString(std::to_wstring(r).c_str())) << r;
    }
    EXPECT_TRUE(view.GetGrid().GetSortAscending()) << "an ascending answer marks the column ascending";
    // Stepping through the rows stops at both ends.
    EXPECT_EQ(view.GetNextMerch(order[2], 0), order[2]);
    // A second argument of 0 steps down and 1 steps up. At an end the same merchandise comes back,
    // with no wrap to the other end.
    EXPECT_EQ(view.GetNextMerch(order[0], 1), order[0]);
    EXPECT_EQ(view.GetNextMerch(order[0], 0), order[1]);
    // A merchandise that is not in the list has no neighbour, so stepping from it lands on the
    // first row.
    EXPECT_EQ(view.GetNextMerch(Merch(2002, 20), 0), order[0]);
}

TEST_F(RankBoardData, StaleAndForeignAnswersChangeNothing)
{
    Start("rank-data-stale");
    view.DoInitNoXml();
    ASSERT_TRUE(Settle([&] { return Filled(); }));
    const int iRows = view.GetGrid().GetRowCount();
    // Kept before the switch below, so that the old board's answer can be played back after it.
    const int iOld = view.GetCommReqId();
    const CMerchPtrArray two = List({Merch(2002, 1), Merch(2002, 2)});
    view.OnVDataReportUpdate(iOld + 1000, 2002, EMRFRisePercent, 1, 0, 2, two);  // another view's
    // Had the two merchandises been taken, the grid would now have 3 rows.
    EXPECT_EQ(view.GetGrid().GetRowCount(), iRows);
    // After a switch the old board's late answer is dropped, the new one's taken.
    view.SetSortType(4);
    // The switch must draw a new request id at once: the id is what tells the old board's late
    // answer from the new one's.
    ASSERT_NE(view.GetCommReqId(), iOld);
    view.OnVDataReportUpdate(iOld, 2002, EMRFRisePercent, 1, 0, 2, two);
    EXPECT_EQ(view.GetGrid().GetRowCount(), iRows);
    // This answer names no single market and comes through its own handler, but it passes the same
    // check of the id. Two merchandises and the header make 3 rows.
    view.OnVDataReportNoSignleMarketUpdate(view.GetCommReqId(), {}, EMRFVolumeTotal, 1, 0, 2, two);
    EXPECT_EQ(view.GetGrid().GetRowCount(), 3);
}

TEST_F(RankBoardData, AMerchandiseTwiceIsListedOnce)
{
    Start("rank-data-twice");
    view.DoInitNoXml();
    ASSERT_TRUE(Settle([&] { return Filled(); }));
    CMerch* a = Merch(2002, 3);
    CMerch* b = Merch(2002, 4);
    CMerch* c = Merch(2002, 7);
    // Six entries hold three different merchandises. The null is skipped and each merchandise
    // keeps the place where it first came, so a, b, null, a, c, b becomes a, b, c.
    view.OnVDataReportUpdate(view.GetCommReqId(), 2002, EMRFRisePercent, 1, 0, 6, List({a, b, nullptr, a, c, b}));
    ASSERT_EQ(view.GetListedCount(), 3);
    ASSERT_EQ(view.GetGrid().GetRowCount(), 4);
    const CMerch* rows[] = {a, b, c};
    for (int r = 1; r <= 3; ++r) {
        EXPECT_EQ(view.GetRowMerch(r), rows[r - 1]) << r;
        EXPECT_EQ(Text(r, 1), rows[r - 1]->GetCode()) << r;
        // This array counts from 0 and the rows from 1. It has to be closed up in the same way as
        // the rows, or the two would drift apart after the first skipped entry.
        EXPECT_EQ(view.m_aSmartAttendMerchs[r - 1].m_pMerch, rows[r - 1]) << r;
        EXPECT_EQ(view.m_aSmartAttendMerchs[r - 1].m_iDataServiceTypes, 8u) << r;
    }
    // A price of the last one refreshes the last row.
    c->GetOrCreateRealtimePrice()->m_fVolumeTotal = 123456789.f;
    view.OnVDataRealtimePriceUpdate(c);
    EXPECT_EQ(Text(3, 11), Float2DelvoString2(true, 123456789.f, 0, true));
}

TEST_F(RankBoardData, ChangeFiguresFromTheBidWhenNothingTraded)
{
    Start("rank-data-bid");
    view.DoInitNoXml();
    ASSERT_TRUE(Settle([&] { return Filled(); }));
    CMerch* m = view.GetRowMerch(1);
    ASSERT_NE(m, nullptr);
    // Two decimals are forced, so that the expected texts do not depend on what the first
    // merchandise happens to use.
    m->m_MerchInfo.m_iSaveDec = 2;
    struct Case {
        float last, bid, prev;
        const wchar_t* change;  // as written (mark character first)
        const wchar_t* percent;
    };
    // The first character of a text is the mark, and a minus sign follows it for a fall: a bid of
    // 9.8 against 10 gives -0.20, written "--0.20". The percentage is the change over the previous
    // close, 0.5 / 10 = 5.00. In the last case the bid is 0, but the last price of 9.5 is enough.
    const Case cases[] = {
        {10.5f, 10.4f, 10.f, L"+0.50", L"+5.00"},
        {0.f, 10.4f, 10.f, L"+0.40", L"+4.00"},   // no deal yet: from the best bid
        {0.f, 9.8f, 10.f, L"--0.20", L"--2.00"},
        {0.f, 0.f, 10.f, L" -", L" -"},           // neither: a dash
        {0.f, 10.4f, 0.f, L" -", L" -"},          // no reference either
        {9.5f, 0.f, 10.f, L"--0.50", L"--5.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.last) + " " + std::to_string(c.bid) + " " + std::to_string(c.prev));
        CRealtimePrice* p = m->GetOrCreateRealtimePrice();
        // All three prices are set in each case, so nothing carries over from the case before.
        p->m_fPriceNew = c.last;
        p->m_astBuyPrices[0].m_fPrice = c.bid;
        p->m_fPricePrevClose = c.prev;
        view.UpdateTableContent(m);
        EXPECT_EQ(W(Cell(1, 14)->GetText()), c.change);
        EXPECT_EQ(W(Cell(1, 15)->GetText()), c.percent);
    }
}

TEST_F(RankBoardData, VolumesByMarketAndTheShortDisplay)
{
    Start("rank-data-volume");
    view.SelectSortType(12);  // Shanghai stocks by volume
    ASSERT_TRUE(Settle([&] { return Filled() && !Text(1, 11).IsEmpty(); }));
    CMerch* sh = view.GetRowMerch(1);
    ASSERT_EQ(sh->GetMarketId(), 1);
    const float v = sh->m_pRealtimePrice->m_fVolumeTotal;
    ASSERT_GT(v, 1e4f);
    EXPECT_EQ(Text(1, 11), Float2String(v, 0, true, true));
    // The setting stays off through the switch of board below, which is why the Hong Kong volume
    // is first expected in its full form.
    view.SetShortShow(FALSE);  // A shares keep their form
    EXPECT_EQ(Text(1, 11), Float2String(v, 0, true, true));

    view.SelectSortType(4);  // Hong Kong stocks by volume
    // Filled() alone could still be true of the Shanghai rows, since a switch leaves the old rows
    // until the new answer comes. The market of the first row tells the two boards apart.
    ASSERT_TRUE(Settle([&] { return Filled() && view.GetRowMerch(1)->GetMarketId() == 2002 && !Text(1, 11).IsEmpty(); }));
    CMerch* hk = view.GetRowMerch(1);
    const float h = hk->m_pRealtimePrice->m_fVolumeTotal;
    // The volume must be large enough for the full and short texts to differ in length, or the
    // comparison of widths at the end would mean nothing.
    ASSERT_GT(h, 1e5f);
    EXPECT_EQ(Text(1, 11), Float2DelvoString2(false, h, 0, true));
    const int iFull = view.GetGrid().GetColumnWidth(Col(11));
    view.SetShortShow(TRUE);  // the rows are filled again and the columns sized anew
    EXPECT_EQ(Text(1, 11), Float2DelvoString2(true, h, 0, true));
    // Volumes below the 万 form have no decimals; the amount keeps the merchandise's.
    CRealtimePrice* p = hk->m_pRealtimePrice;
    // 4000 is under 10,000, so it is written out even with the short display on.
    p->m_fVolumeCur = 4000.f;
    p->m_fAmountTotal = 1234.5f;
    view.UpdateTableContent(hk);
    EXPECT_EQ(Text(1, 10), CString(L"4000"));
    EXPECT_EQ(Text(1, 12), Float2DelvoString2(true, 1234.5f, hk->m_MerchInfo.m_iSaveDec, true));
    // The column gives up the width that the full figures needed; it does not only grow.
    EXPECT_LT(view.GetGrid().GetColumnWidth(Col(11)), iFull);
}

TEST_F(RankBoardData, WarrantBoardsByPremiumAndGearing)
{
    Start("rank-data-warrants");
    struct Case {
        int board;
        int column;
        bool ascending;
    };
    // Board 2 ranks by field 49 with the smallest first, board 3 by field 60 with the largest
    // first.
    for (const Case& c : {Case{2, 49, true}, Case{3, 60, false}}) {
        SCOPED_TRACE(c.board);
        view.SelectSortType(c.board);
        ASSERT_EQ(view.GetGrid().GetColumnCount(), 18);
        // The headers turn a grid position into a field's number. Field 49 on a board of 18
        // columns shows that the two must not be mixed: widths below go by position 4, texts by
        // the field.
        ASSERT_EQ(view.GetReportHeaders()[4], c.column);
        ASSERT_TRUE(Settle([&] {
            // The order of the tests matters: the first row is asked for its merchandise only once
            // the board is filled.
            if (!Filled() || view.GetRowMerch(1)->GetMarketId() != 2003)
                return false;
            for (int r = 1; r <= view.GetListedCount(); ++r)
                if (Text(r, c.column).IsEmpty())
                    return false;
            return true;
        }));
        ASSERT_GE(view.GetListedCount(), 5);
        // A figure that comes later and is longer than any the column held widens it.
        if (c.board == 2) {
            CMerch* m = view.GetRowMerch(3);
            const int before = view.GetGrid().GetColumnWidth(4);
            // The figure is kept and put back afterwards. Left at 123456.789 in row 3, it would
            // break the ascending order checked below.
            const float premium = m->m_pFinanceData->GetWord(CFinanceDataNew::EFWPremium);
            m->m_pFinanceData->SetWord(CFinanceDataNew::EFWPremium, 123456.789f);
            view.OnVDataPublicFileUpdate(m, EPFTF10);
            EXPECT_GT(view.GetGrid().GetColumnWidth(4), before);
            EXPECT_GE(view.GetGrid().GetColumnWidth(4), view.GetGrid().GetColumnVirtualWidth(4));
            m->m_pFinanceData->SetWord(CFinanceDataNew::EFWPremium, premium);
            view.OnVDataPublicFileUpdate(m, EPFTF10);
        }
        for (int r = 2; r <= view.GetListedCount(); ++r) {
            const float prev = Cell(r - 1, c.column)->GetCompareFloat(), cur = Cell(r, c.column)->GetCompareFloat();
            if (c.ascending)
                EXPECT_LE(prev, cur) << r;
            else
                EXPECT_GE(prev, cur) << r;
        }
    }
}

TEST_F(RankBoardData, MarksAndUserBlockColoursInTheNameColumn)
{
    Start("rank-data-marks");
    // The mark manager is shared by the whole process, so marks are cleared before the test and
    // again at its end.
    CMarkManager::Instance().ResetForTest();
    view.DoInitNoXml();
    ASSERT_TRUE(Settle([&] { return Filled(); }));
    CMerch* m = view.GetRowMerch(2);
    // The cell is fetched once and read after every later fill, which relies on a fill updating
    // the cell in place and not replacing it.
    auto* name = dynamic_cast<CGridCellSys*>(Cell(2, 2));
    ASSERT_NE(name, nullptr);

    ASSERT_TRUE(CMarkManager::Instance().SetMark(m, T_MarkData(EMT_Text, L"看好")));
    view.UpdateTableContent(m);
    EXPECT_TRUE(name->GetState() & GVIS_MARKTEXT);
    EXPECT_EQ(name->GetMarkText(), CString(L"看好"));
    // The tip is the name, the code in brackets, a tab and then the hint for editing the mark's
    // text.
    EXPECT_EQ(W(name->GetTipText()), W(CUtilTool::GetMerchNameUseLanguage(m->m_MerchInfo) + L"(" + m->GetCode() +
                                        L")\tCtrl+Q修改标记文字"));
    ASSERT_NE(name->GetDrawMarkItem(), nullptr);
    EXPECT_EQ(name->GetDrawMarkItem()->eDrawMarkFlag, 1);

    // The new mark replaces the text mark without a removal in between. The text state must go
    // while the drawn mark's flag stays at 1.
    ASSERT_TRUE(CMarkManager::Instance().SetMark(m, EMT_2));  // a numbered mark: no mark text
    view.UpdateTableContent(m);
    EXPECT_FALSE(name->GetState() & GVIS_MARKTEXT);
    EXPECT_EQ(name->GetDrawMarkItem()->eDrawMarkFlag, 1);
    CMarkManager::Instance().RemoveMark(m);
    view.UpdateTableContent(m);
    EXPECT_FALSE(name->GetState() & GVIS_MARKTEXT);
    EXPECT_EQ(name->GetDrawMarkItem()->eDrawMarkFlag, 0);

    EXPECT_EQ(name->GetDefaultTextColorIndex(), 45) << "in no user block";
    {
        ScopedUserBlock block(L"排行测试", {m});
        view.UpdateTableContent(m);
        EXPECT_EQ(name->GetDefaultTextColorIndex(), 1) << "a block without a colour";
        ASSERT_TRUE(CUserBlockManager::Instance()->SetUserBlockStyle(L"排行测试", RGB(10, 200, 30), block.Get()->m_iHeadType));
        view.UpdateTableContent(m);
        // An index of -1 means that the colour does not come from the indexed ones but is the
        // block's own RGB value, read in the next line.
        EXPECT_EQ(name->GetDefaultTextColorIndex(), -1);
        EXPECT_EQ(name->GetTextClr(), RGB(10, 200, 30));
    }
    // The block ended with the scope above, but the cell takes its old colour back only when the
    // row is filled again.
    view.UpdateTableContent(m);
    EXPECT_EQ(name->GetDefaultTextColorIndex(), 45);
    CMarkManager::Instance().ResetForTest();
}

TEST_F(RankBoardData, OneRowUpdateRedrawsAVisibleRowOnly)
{
    // The window is low on purpose, so that not all rows fit and the last one is out of view; the
    // check of the visible range below makes sure of it.
    Start("rank-data-redraw", 1700, 260);
    view.DoInitNoXml();
    ASSERT_TRUE(Settle([&] { return Filled() && !Text(1, 6).IsEmpty(); }));
    const CCellRange visible = view.GetGrid().GetVisibleNonFixedCellRange();
    ASSERT_TRUE(visible.IsValid());
    ASSERT_LT(visible.GetMaxRow(), view.GetListedCount());
    // Paints still waiting are worked off before the counters are read, or they would be counted
    // as the push's.
    pt::Pump();
    CMerch* hidden = view.GetRowMerch(view.GetListedCount());
    CMerch* shown = view.GetRowMerch(1);
    // A push: a new last price and a deal's volume.
    auto Push = [](CMerch* m) {
        CRealtimePrice* p = m->m_pRealtimePrice;
        p->m_fPriceNew *= 1.05f;
        p->m_fVolumeTotal += 1000.f;
    };
    const unsigned long drawn = view.GetGrid().GetDrawnCellCount();
    const int fills = view.GetRowFillCount();
    Push(hidden);
    view.OnVDataRealtimePriceUpdate(hidden);
    pt::Pump();
    // The hidden row is still filled, so its texts are right when it is scrolled into view; only
    // the painting is saved.
    EXPECT_EQ(view.GetRowFillCount(), fills + 1);
    EXPECT_EQ(view.GetGrid().GetDrawnCellCount(), drawn) << "a row out of view is not painted";
    Push(shown);
    view.OnVDataRealtimePriceUpdate(shown);
    pt::Pump();
    const unsigned long painted = view.GetGrid().GetDrawnCellCount() - drawn;
    // The price, its change and the change in per cent, within the one row.
    EXPECT_GE(painted, 3u);
    EXPECT_LE(painted, unsigned(view.GetGrid().GetColumnCount())) << "one row, no more";
    // The same push again changes nothing shown: nothing is painted.
    view.OnVDataRealtimePriceUpdate(shown);
    pt::Pump();
    EXPECT_EQ(view.GetGrid().GetDrawnCellCount() - drawn, painted);
    // A merchandise the board does not list changes nothing.
    view.OnVDataRealtimePriceUpdate(Merch(1, 0));
    pt::Pump();
    // Three fills: the hidden row, the shown row and the shown row again. The merchandise from
    // another market adds none.
    EXPECT_EQ(view.GetRowFillCount(), fills + 3);
}

// A periodic answer over the same rows repaints what it changes: nothing for the same order,
// the rows that moved for another; the screen is then what painting the whole board gives.
TEST_F(RankBoardData, AnAnswerRepaintsTheRowsItChanges)
{
    Start("rank-data-answer", 1700, 700);
    view.DoInitNoXml();
    ASSERT_TRUE(Settle([&] { return Filled() && !Text(1, 6).IsEmpty() && !Text(2, 6).IsEmpty(); }));
    // The counts and the two captures below hold only if nothing else on the screen changes
    // meanwhile.
    pt::FreezeClock(true);
    for (int i = 0; i < 5; ++i)
        pt::Pump();
    std::vector<CMerch*> rows;
    for (int r = 1; r <= view.GetListedCount(); ++r)
        rows.push_back(view.GetRowMerch(r));
    ASSERT_GE(rows.size(), 3u);
    const int iColumns = view.GetGrid().GetColumnCount();
    const unsigned long before = view.GetGrid().GetDrawnCellCount();
    // The same merchandises in the order they already stand in, so no row has anything new to
    // show.
    view.OnSortReportUpdate(view.GetCommReqId(), 1, List(rows));
    pt::Pump();
    EXPECT_LE(view.GetGrid().GetDrawnCellCount() - before, unsigned(iColumns)) << "the header's mark at most";

    std::swap(rows[0], rows[2]);
    // Read before the answer, because the merchandise in row 3 is the one that moves to row 1.
    const CString StrCode = Text(3, 1);
    const unsigned long swapped = view.GetGrid().GetDrawnCellCount();
    view.OnSortReportUpdate(view.GetCommReqId(), 1, List(rows));
    pt::Pump();
    EXPECT_EQ(view.GetRowMerch(1), rows[0]);
    EXPECT_EQ(Text(1, 1), StrCode);
    const unsigned long painted = view.GetGrid().GetDrawnCellCount() - swapped;
    // With 16 columns this asks for at least 28 cells and at most 48. The four spared cells allow
    // for those that look the same in both rows, such as the row number, which stays with the row
    // and not with the merchandise.
    EXPECT_GE(painted, 2u * unsigned(iColumns) - 4u) << "both rows that moved";
    EXPECT_LE(painted, 3u * unsigned(iColumns)) << "those two rows and the header, no more";

    // Taken before the full refresh, so that it holds only what the partial repaint left. A cell
    // that was changed but not painted would differ from the second capture.
    const pt::Capture partial = pt::CaptureScreen();
    view.GetGrid().Refresh();
    pt::Pump();
    const pt::Capture whole = pt::CaptureScreen();
    ASSERT_EQ(partial.width, whole.width);
    ASSERT_EQ(partial.height, whole.height);
    EXPECT_TRUE(partial.pixels == whole.pixels) << "the repaint of the changed cells left the screen as a whole paint";
}

TEST_F(RankBoardData, DraggingFreezesTheBoardAndReleasingRefillsItOnce)
{
    Start("rank-data-lock");
    view.DoInitNoXml();
    ASSERT_TRUE(Settle([&] { return Filled(); }));
    CMerch* m = view.GetRowMerch(1);
    // Run once with the board shown and once with it hidden, because locking and releasing must
    // leave its visibility as it was.
    for (bool hiddenBefore : {false, true}) {
        SCOPED_TRACE(hiddenBefore);
        view.ShowWindow(hiddenBefore ? SW_HIDE : SW_SHOW);
        const int fills = view.GetRowFillCount();
        // 1 begins the drag and locks the board, 0 ends it.
        view.SetBiSplitTrackDelFlag(1);
        view.UpdateTableContent(m);
        EXPECT_TRUE(view.IsLockRedraw());
        EXPECT_EQ(view.GetRowFillCount(), fills) << "no fill while locked";
        // A call without a merchandise is held back by the lock just as one for a single row is.
        view.UpdateTableContent(nullptr);
        EXPECT_EQ(view.GetRowFillCount(), fills);
        view.m_bShowFlag = TRUE;
        view.SetBiSplitTrackDelFlag(0);  // asks anew, which fills nothing yet
        view.UpdateTableContent(m);
        EXPECT_FALSE(view.IsLockRedraw());
        // What was held back is made up for by one refill, however many updates came during the
        // drag. With 50 rows listed the count grows by 51: 50 for the refill and 1 for the row
        // asked for.
        EXPECT_EQ(view.GetRowFillCount(), fills + view.GetListedCount() + 1) << "every row once, then the row";
        // Ending the lock must not bring a hidden board onto the screen.
        EXPECT_EQ(view.IsWindowVisible() != FALSE, !hiddenBefore);
    }
}
