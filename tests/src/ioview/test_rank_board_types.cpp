// The ranking board's boards: what each of the 26 asks for and the columns it shows, the
// market of a board, the boards refused, and that the board shown is not asked for again.
#include "rank_board_support.h"

#include <gtest/gtest.h>

#include <vector>

using namespace ranktest;

namespace {

// Copies the MFC array of column ids into a vector, which gtest can compare with == and print in
// full when a list differs.
std::vector<int> Headers(const CIoViewSort20& v)
{
    std::vector<int> a;
    for (INT_PTR i = 0; i < v.GetReportHeaders().GetSize(); ++i)
        a.push_back(v.GetReportHeaders()[i]);
    return a;
}

// The order counts here, not just the set of ids: Ranked() works by position on this list of 16.
const std::vector<int> kBase = {0, 33, 1, 2, 6, 28, 29, 5, 8, 9, 3, 14, 11, 12, 15, 10};

// The base list with the ranked column moved to the fifth place.
std::vector<int> Ranked(int iRanked, bool bWarrant)
{
    // Works on a copy, so kBase stays the same for the next call. Example: Ranked(11, false) gives
    // 0, 33, 1, 2, 11, 6, 28, 29, 5, 8, 9, 3, 14, 12, 15, 10, still 16 ids.
    std::vector<int> a = kBase;
    // The two warrant ids are appended before the move, so either of them can be the ranked one:
    // Ranked(49, true) takes 49 from the tail to the fifth place and leaves 60 last, 18 ids in
    // all.
    if (bWarrant)
        a.insert(a.end(), {49, 60});
    // Erasing before inserting keeps the id from appearing twice, and makes begin() + 4 count in
    // the list without it.
    std::erase(a, iRanked);
    a.insert(a.begin() + 4, iRanked);
    return a;
}

}  // namespace

TEST(RankBoardTypes, EveryBoardsRequestAndColumns)
{
    struct Case {
        int type;
        int market;  // -1: the A-share markets together
        int field;
        bool desc;
        int count;
        std::vector<int> columns;
    };
    // The base list with 200 put in at the fifth place. As 200 is not a base id nothing is taken
    // out, so these boards show 17 columns.
    const std::vector<int> kUnnamed = {0, 33, 1, 2, 200, 6, 28, 29, 5, 8, 9, 3, 14, 11, 12, 15, 10};
    // Two ids move up here, 11 to the fifth and 15 to the sixth place, which Ranked() cannot
    // express; the length stays 16.
    const std::vector<int> kSelection = {0, 33, 1, 2, 11, 15, 6, 28, 29, 5, 8, 9, 3, 14, 12, 10};
    // Row 0 spells out what Ranked(15, false) would return, so one expected list does not depend
    // on the helper. Board 2 is the one row that sorts ascending, and board 22 the one that asks
    // for 100 entries.
    const Case cases[] = {
        {0, 2002, 0, true, 50, {0, 33, 1, 2, 15, 6, 28, 29, 5, 8, 9, 3, 14, 11, 12, 10}},
        {1, 2003, 0, true, 50, Ranked(15, true)},
        {2, 2003, 71, false, 50, Ranked(49, true)},
        {3, 2003, 70, true, 50, Ranked(60, true)},
        {4, 2002, 9, true, 50, Ranked(11, false)},
        {5, 2003, 9, true, 50, Ranked(11, false)},
        {6, 2002, 14, true, 50, Ranked(12, false)},
        {7, 2003, 14, true, 50, Ranked(12, false)},
        {8, 2004, 0, true, 50, Ranked(15, false)},
        {9, 2004, 9, true, 50, Ranked(11, false)},
        {10, 2004, 14, true, 50, Ranked(12, false)},
        {11, 1, 0, true, 50, Ranked(15, false)},
        {12, 1, 9, true, 50, Ranked(11, false)},
        {13, 1, 14, true, 50, Ranked(12, false)},
        {14, 1001, 0, true, 50, Ranked(15, false)},
        {15, 1001, 9, true, 50, Ranked(11, false)},
        {16, 1001, 14, true, 50, Ranked(12, false)},
        {17, 2002, 0, true, 50, kUnnamed},
        {19, 2002, 0, true, 50, kUnnamed},
        {21, 2002, 0, true, 50, kUnnamed},
        {22, 2002, 9, true, 100, kSelection},
        {23, -1, 0, true, 50, Ranked(15, false)},
        {24, -1, 9, true, 50, Ranked(11, false)},
        {25, -1, 14, true, 50, Ranked(12, false)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        CIoViewSort20 v;  // no window, no frame: the board is applied, nothing is sent
        v.SetSortType(c.type);
        // Fatal on purpose: if the board was not taken, the comparisons below would describe some
        // other state.
        ASSERT_EQ(v.GetSortType(), c.type);
        EXPECT_EQ(Headers(v), c.columns);
        // One flag per entry of the list the board starts from.
        EXPECT_EQ(int(v.GetColumnFlags().GetSize()), c.type >= 1 && c.type <= 3 ? 18 : 16);
        // The view holds a request for one market and one for several. Start and market list are
        // checked for each board; field, order and count just on the request that the board uses.
        const CMmiReqReport& r = v.GetReportRequest();
        const CMmiReqNoSingleMarketReport& m = v.GetMultiMarketRequest();
        EXPECT_EQ(r.m_iStart, 0);
        EXPECT_EQ(m.m_iStart, 0);
        EXPECT_EQ(m.m_StrMarketList, CString(L"1,1001,1004,1008"));
        if (c.market < 0) {
            EXPECT_EQ(int(m.m_eMerchReportField), c.field);
            EXPECT_EQ(m.m_bDescSort != 0, c.desc);
            EXPECT_EQ(m.m_iCount, c.count);
            EXPECT_EQ(r.m_iMarketId, 1001);  // GetSortMarketId's answer for the A-share boards
        } else {
            EXPECT_EQ(r.m_iMarketId, c.market);
            EXPECT_EQ(int(r.m_eMerchReportField), c.field);
            EXPECT_EQ(r.m_bDescSort != 0, c.desc);
            EXPECT_EQ(r.m_iCount, c.count);
        }
        // The static definition has to agree with the way the view filled its requests, so a
        // change to one of them alone shows up here.
        CIoViewSort20::T_BoardDef def;
        ASSERT_TRUE(CIoViewSort20::GetBoardDef(c.type, def));
        EXPECT_EQ(def.m_bMultiMarket, c.market < 0);
    }
}

TEST(RankBoardTypes, MarketOfEveryBoardAndTheBoardsRefused)
{
    // Indexed by board number. Boards 23 to 25 answer 1001 although their request goes to a list
    // of markets.
    const int markets[26] = {2002, 2003, 2003, 2003, 2002, 2003, 2002, 2003, 2004, 2004, 2004, 1, 1, 1, 1001, 1001, 1001,
                             2002, 2002, 2002, 2002, 2002, 2002, 1001, 1001, 1001};
    for (int t = 0; t < 26; ++t)
        EXPECT_EQ(CIoViewSort20::GetSortMarketId(t), markets[t]) << t;
    // Numbers outside 0 to 25 fall back to 2002 instead of giving an error value, so a caller
    // cannot tell a refused board by its market.
    for (int t : {-1, 26, 27, 1000})
        EXPECT_EQ(CIoViewSort20::GetSortMarketId(t), 2002) << t;

    CIoViewSort20 v;
    // 26 is the state of a view with no board yet, one past the last valid number. A refused
    // number leaves both this state and the empty header list as they were.
    EXPECT_EQ(v.GetSortType(), 26);
    for (int t : {-5, -1, 26, 30}) {
        CIoViewSort20::T_BoardDef def;
        EXPECT_FALSE(CIoViewSort20::GetBoardDef(t, def)) << t;
        v.SetSortType(t);
        EXPECT_EQ(v.GetSortType(), 26) << t;
        EXPECT_TRUE(v.GetReportHeaders().IsEmpty()) << t;
    }
}

TEST(RankBoardTypes, MenuEntriesOpenTheBoardsOfTheirRows)
{
    // Entry 0 gives -1, entries 1 to 11 give the entry less one (entry 11 gives board 10), and
    // entries 12 to 14 jump to 23 to 25.
    const int boards[] = {-1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 23, 24, 25};
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(CIoViewSort20::GetMenuEntryBoard(i), boards[i]) << i;
    // Outside the table the answer is 26 and not -1, since -1 is already the value of entry 0.
    for (int i : {-1, 15, 21})
        EXPECT_EQ(CIoViewSort20::GetMenuEntryBoard(i), 26) << i;
}

using RankBoardRequests = BoardTest<>;

TEST_F(RankBoardRequests, TheBoardShownIsNotAskedForAgain)
{
    Start("rank-types-again");
    view.SelectSortType(0);
    const int iSent = view.GetReportRequestCount();
    EXPECT_EQ(iSent, 1);
    // Kept to tell a repeated request from a new one: the id must survive the second
    // SetSortType(0) and change with the next board.
    const int iId = view.GetCommReqId();
    view.SetSortType(0);
    EXPECT_EQ(view.GetReportRequestCount(), iSent);
    EXPECT_EQ(view.GetCommReqId(), iId);
    // Another board goes out at once with a new communication id.
    view.SetSortType(2);
    EXPECT_EQ(view.GetReportRequestCount(), iSent + 1);
    EXPECT_NE(view.GetCommReqId(), iId);
    // Board 2 ranks ascending, so the flag also proves that the request was rebuilt and not
    // carried over from board 0, which ranks descending.
    EXPECT_FALSE(view.GetReportRequest().m_bDescSort);
    // "更多" selects no board and sends nothing.
    view.SelectSortType(26);
    // 26 passed to SelectSortType must leave the board alone; taking it as a board number would
    // lose board 2.
    EXPECT_EQ(view.GetSortType(), 2);
    EXPECT_EQ(view.GetReportRequestCount(), iSent + 1);
}
