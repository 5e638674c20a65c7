/*
 * Checks the bar and tick series of a merchandise: finding entries by time, merging new data into
 * what is held, and telling a reader from which bar on it must look again. Lookups and merges
 * depend on the series being in time order, so the tests insert at the front, in the middle and at
 * the end. The last test covers how a merchandise creates and keeps its series and its price and
 * finance records.
 */
#include "quotemodel_test_util.h"

#include <gtest/gtest.h>

using namespace qmtest;

TEST(Series, BarLookupsByTime)
{
    CKLineArray a;
    // The 25th is left out to make a gap: a search for it finds no exact bar, index 2 as the next
    // and index 1 as the one before.
    for (int d : {20240923, 20240924, 20240926})
        a.Add(DayBar(d, 10));
    const CGmtTime t24 = GmtTimeFromDate(20240924), t25 = GmtTimeFromDate(20240925);
    struct Case {
        CGmtTime t;
        int exact, bigOrEqual, smallOrEqual;
    } cases[] = {
        {t24, 1, 1, 1},
        {t25, -1, 2, 1},
        {GmtTimeFromDate(20240901), -1, 0, -1},
        {GmtTimeFromDate(20241001), -1, -1, 2},
        {t24 + CGmtTimeSpan(1), -1, 2, 1},
    };
    // A result of -1 means no such bar, as when the time lies before the first bar for
    // smallOrEqual or after the last for bigOrEqual.
    for (const Case& c : cases) {
        EXPECT_EQ(CMerchKLineNode::QuickFindKLineByTime(a, c.t), c.exact);
        EXPECT_EQ(CMerchKLineNode::QuickFindKLineWithBigOrEqualReferTime(a, c.t), c.bigOrEqual);
        EXPECT_EQ(CMerchKLineNode::QuickFindKLineWithSmallOrEqualReferTime(a, c.t), c.smallOrEqual);
    }
    CKLineArray empty;
    EXPECT_EQ(CMerchKLineNode::QuickFindKLineWithSmallOrEqualReferTime(empty, t24), -1);
}

TEST(Series, MergingBarsReplacesByTimeAndKeepsOrder)
{
    CMerchKLineNode node(1, L"600000", EKTBDay);
    CKLineArray first;
    for (int d : {20240923, 20240925})
        first.Add(DayBar(d, 10));
    // The return value counts bars that were added or altered, so merging the same bars again
    // gives 0.
    EXPECT_EQ(node.MergeKLines(first), 2);
    EXPECT_EQ(node.MergeKLines(first), 0);  // nothing new

    CKLineArray more;
    more.Add(DayBar(20240924, 11));
    more.Add(DayBar(20240925, 12));  // the live bar changed
    more.Add(DayBar(20240926, 13));
    // One bar is inserted, one replaced and one appended. That makes three changes but only two
    // more bars, hence four in the node.
    EXPECT_EQ(node.MergeKLines(more), 3);
    ASSERT_EQ(node.m_KLines.GetSize(), 4);
    EXPECT_EQ(node.m_KLines[1].m_TimeCurrent, GmtTimeFromDate(20240924));
    EXPECT_FLOAT_EQ(node.m_KLines[2].m_fPriceClose, 12);
    EXPECT_EQ(node.QuickFindKLineByTime(GmtTimeFromDate(20240926)), 3);
}

// ChangedSince gives the index of the first bar that differs from what the reader saw. The bar
// count means nothing changed, and -1 means the stamp cannot be used and the whole series must be
// read again.
TEST(Series, AReaderLearnsTheFirstBarChangedSinceItLooked)
{
    CMerchKLineNode node(1, L"600000", EKTBDay), other(1, L"600001", EKTBDay);
    CKLineArray bars;
    for (int d : {20240923, 20240924, 20240925, 20240926})
        bars.Add(DayBar(d, 10));
    node.MergeKLines(bars);
    const uint64_t seen = node.GetChangeStamp();
    EXPECT_EQ(node.ChangedSince(seen), 4) << "nothing since";
    // Stamps from different nodes must not be mixed up, or a reader that switched nodes would keep
    // stale bars.
    EXPECT_EQ(node.ChangedSince(other.GetChangeStamp()), -1) << "another node's stamp";

    CKLineArray live;
    live.Add(DayBar(20240926, 11));
    node.MergeKLines(live);
    EXPECT_EQ(node.ChangedSince(seen), 3);
    live[0] = DayBar(20240927, 12);
    node.MergeKLines(live);
    // Since the stamp, bar 3 was replaced and bar 4 appended; the lower index covers both.
    EXPECT_EQ(node.ChangedSince(seen), 3) << "the earliest of the changes since";
    live[0] = DayBar(20240920, 9);  // before every bar: all shift
    const uint64_t beforeInsert = node.GetChangeStamp();
    node.MergeKLines(live);
    EXPECT_EQ(node.ChangedSince(beforeInsert), 0);
    EXPECT_EQ(node.MergeKLines(live), 0);
    // Four bars plus one appended and one inserted in front make 6, the answer for no change.
    EXPECT_EQ(node.ChangedSince(node.GetChangeStamp()), 6) << "merging what it holds notes nothing";

    // A reader that last looked many changes ago takes the whole series.
    const uint64_t old = node.GetChangeStamp();
    for (int i = 0; i < 20; ++i)
        node.NoteChanged(5);
    // Every change was at index 5, yet the answer is -1, because a node does not remember changes
    // back without limit.
    EXPECT_EQ(node.ChangedSince(old), -1);
}

TEST(Series, TicksCompareByteForByteAndMergeByTime)
{
    CTick a, b;
    a.m_TimeCurrent = CMsTime(CGmtTime(1000), 1);
    a.m_fPrice = 10;
    b = a;
    EXPECT_TRUE(a == b);
    // Time and price stay equal, so only the flag can make the two ticks differ.
    b.m_dwFlag = 'X';
    EXPECT_FALSE(a == b);
    EXPECT_EQ(b.GetTickString(), CString(L"X"));
    EXPECT_EQ(a.GetTickString(), CString(L" "));

    CMerchTimeSales ts;
    CTick t[4];
    for (int i = 0; i < 4; ++i) {
        t[i].m_TimeCurrent = CMsTime(CGmtTime(1000 + i), 0);
        t[i].m_fPrice = float(i);
    }
    ts.MergeTicks(&t[0], 2);
    ts.MergeTicks(&t[2], 2);  // appended
    ASSERT_EQ(ts.m_Ticks.GetSize(), 4);
    CTick again = t[1];
    again.m_fPrice = 99;
    // The batch covers second 1001 only, so its tick is swapped and the neighbours at 1000 and
    // 1002 stay.
    ts.MergeTicks(&again, 1);  // replaces the span it covers
    ASSERT_EQ(ts.m_Ticks.GetSize(), 4);
    EXPECT_FLOAT_EQ(ts.m_Ticks[1].m_fPrice, 99);
    EXPECT_FLOAT_EQ(ts.m_Ticks[2].m_fPrice, 2);
    EXPECT_EQ(ts.QuickFindTickByTime(CMsTime(CGmtTime(1002), 0)), 2);
    // Half a second past 1001 falls between index 1 and index 2, so the two searches give one
    // each.
    EXPECT_EQ(ts.QuickFindTickWithBigOrEqualReferTime(CMsTime(CGmtTime(1001), 500)), 2);
    EXPECT_EQ(ts.QuickFindTickWithSmallOrEqualReferTime(CMsTime(CGmtTime(1001), 500)), 1);
    EXPECT_EQ(ts.QuickFindTickWithSmallOrEqualReferTime(CMsTime(CGmtTime(999), 0)), -1);
}

TEST(Series, MerchandiseOwnsItsSeriesAndLiveRecords)
{
    CMerchManager mgr;
    CMarket* m = mgr.AddMarket(*mgr.AddBreed(0, L"上海"), StockMarketInfo());
    CMerch* p = mgr.AddMerch(*m, Info(L"600000", L"浦发银行"));
    // Find never creates a series. GetOrCreate does so once and returns the same pointer
    // afterwards, so callers may keep it.
    EXPECT_EQ(p->FindMerchKLineNode(EKTBDay), nullptr);
    CMerchKLineNode* day = p->GetOrCreateMerchKLineNode(EKTBDay);
    EXPECT_EQ(p->GetOrCreateMerchKLineNode(EKTBDay), day);
    CMerchKLineNode* minute = p->GetOrCreateMerchKLineNode(EKTBMinute);
    int pos = -1;
    CMerchKLineNode* found = nullptr;
    ASSERT_TRUE(p->FindMerchKLineNode(EKTBMinute, pos, found));
    EXPECT_EQ(found, minute);
    // The minute series was created second, after the day series at position 0.
    EXPECT_EQ(pos, 1);
    EXPECT_EQ(day->m_StrMerchCode, CString(L"600000"));
    EXPECT_EQ(p->GetOrCreateRealtimePrice()->m_iMarketId, 1);
    EXPECT_EQ(p->GetOrCreateRealtimePrice(), p->m_pRealtimePrice);

    CFinanceDataNew* f = p->GetOrCreateFinanceData();
    EXPECT_TRUE(f->IsEmpty());
    const char file[] = "w10=1.5e9\nw11=1.2e9\nCurrency=CNY\nFuture=ignored\n";
    // The length leaves out the terminating zero of the literal. The unknown name Future is passed
    // over and the call still succeeds.
    ASSERT_TRUE(f->ProcessData(file, int(sizeof file - 1)));
    EXPECT_FALSE(f->IsEmpty());
    EXPECT_FLOAT_EQ(f->GetWord(CFinanceDataNew::EFWTotalShares), 1.5e9f);
    EXPECT_EQ(f->m_StrCurrency, CString(L"CNY"));
    CFinanceDataNew g;
    // The text written out is read into an empty record, so writing and parsing must agree on the
    // format.
    const CStringA text = f->ToFileText();
    ASSERT_TRUE(g.ProcessData(text.GetString(), text.GetLength()));
    EXPECT_FLOAT_EQ(g.GetWord(11), 1.2e9f);
    // Unlike an unknown name, a numbered word out of range makes the call fail.
    EXPECT_FALSE(g.ProcessData("w999=1\n", 7));
}
