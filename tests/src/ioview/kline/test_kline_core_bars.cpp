// How the K-line view turns a merchandise's server bars into the bars of its cycle over the
// embedded market's 600000 (sessions 09:30-11:30, 13:00-15:00): user minutes across the lunch
// break, 15 minutes from 5-minute bars, weeks and months from days, ex-rights adjustment
// forward, backward and none; and when a bar of a cycle is complete.
#include "../../window_pixels.h"
#include "ioview/kline/kline_core_support.h"
#include "../../picture_checks.h"

#include "quotemodel/GmtTime.h"
#include "quotemodel/Language.h"
#include "quotemodel/MerchKLineNode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

using klinetest::KLineCenterTest;

namespace {

int64_t At(int month, int day, int hour, int minute)
{
    return GmtTimeFromMarketTime(2024, month, day, hour, minute).GetTime();
}

int64_t Day(int yyyymmdd)
{
    return GmtTimeFromDate(yyyymmdd).GetTime();
}

CKLine Bar(int64_t t, float price, float volume = 100)
{
    CKLine k;
    k.m_TimeCurrent = CGmtTime(t);
    k.m_fPriceOpen = k.m_fPriceClose = k.m_fPriceAvg = price;
    k.m_fPriceHigh = price + 0.5f;
    k.m_fPriceLow = price - 0.5f;
    k.m_fVolume = volume;
    k.m_fAmount = price * volume;
    return k;
}

// The bars of a trading day on 2024-06-03 every `step` minutes, the i-th priced 10 + i/100.
CArray<CKLine, const CKLine&> SessionBars(int step)
{
    CArray<CKLine, const CKLine&> a;
    int i = 0;
    for (int m = 0; m < 120; m += step)
        a.Add(Bar(At(6, 3, 9, 30 + m), 10 + 0.01f * float(i++)));
    for (int m = 0; m < 120; m += step)
        a.Add(Bar(At(6, 3, 13, m), 10 + 0.01f * float(i++)));
    return a;
}

// Day bars of the trading days from 2024-05-27 to 2024-06-07, close 10 before 06-03 and 5 on
// and after it (a 1:1 bonus issue on 06-03).
CArray<CKLine, const CKLine&> DayBars()
{
    CArray<CKLine, const CKLine&> a;
    for (int d : {20240527, 20240528, 20240529, 20240530, 20240531, 20240603, 20240604, 20240605, 20240606, 20240607})
        a.Add(Bar(Day(d), d < 20240603 ? 10.f : 5.f, 1000));
    return a;
}

struct Expected {
    int64_t time;
    float open, close, high, low, volume;
};

void ExpectBars(const CArray<CKLine, const CKLine&>& a, const std::vector<Expected>& e, const char* what)
{
    ASSERT_EQ(a.GetSize(), INT_PTR(e.size())) << what;
    for (size_t i = 0; i < e.size(); ++i) {
        const CKLine& k = a[INT_PTR(i)];
        EXPECT_EQ(k.m_TimeCurrent.GetTime(), e[i].time) << what << " bar " << i;
        EXPECT_NEAR(k.m_fPriceOpen, e[i].open, 1e-4) << what << " bar " << i;
        EXPECT_NEAR(k.m_fPriceClose, e[i].close, 1e-4) << what << " bar " << i;
        EXPECT_NEAR(k.m_fPriceHigh, e[i].high, 1e-4) << what << " bar " << i;
        EXPECT_NEAR(k.m_fPriceLow, e[i].low, 1e-4) << what << " bar " << i;
        EXPECT_NEAR(k.m_fVolume, e[i].volume, 1e-2) << what << " bar " << i;
    }
}

float P(int i)
{
    return 10 + 0.01f * float(i);
}

class KLineBars : public KLineCenterTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(Start());
        merch = Find(1, L"600000");
        ASSERT_NE(merch, nullptr);
        view.OnVDataMerchChanged(1, L"600000", merch);
        ASSERT_NE(view.Main(), nullptr);
    }
    // The merchandise holds these bars of the kind; the main node takes the cycle.
    void Show(E_KLineTypeBase eKind, const CArray<CKLine, const CKLine&>& aBars, E_NodeTimeInterval eCycle, int iUserMinutes = 0)
    {
        merch->GetOrCreateMerchKLineNode(eKind)->m_KLines.Copy(aBars);
        view.Main()->m_iTimeUserMultipleMinutes = iUserMinutes ? iUserMinutes : 10;
        view.SetTimeInterval(view.Main(), eCycle);
    }
    CMerch* merch = nullptr;
};

}  // namespace

TEST_F(KLineBars, UserMinutesAcrossTheLunchBreak)
{
    // 90-minute bars from 5-minute bars: 09:30-11:00; 11:00-11:30 with 13:00-14:00; 14:00-15:00
    // (the day's rest).
    Show(EKTB5Min, SessionBars(5), ENTIMinuteUser, 90);
    EXPECT_EQ(view.Main()->m_eTimeIntervalFull, ENTIMinuteUser);
    EXPECT_EQ(view.Main()->m_eTimeIntervalCompare, E_NodeTimeInterval(2));
    ExpectBars(view.Main()->m_aKLinesFull,
               {{At(6, 3, 9, 30), P(0), P(17), P(17) + 0.5f, P(0) - 0.5f, 1800},
                {At(6, 3, 11, 0), P(18), P(35), P(35) + 0.5f, P(18) - 0.5f, 1800},
                {At(6, 3, 14, 0), P(36), P(47), P(47) + 0.5f, P(36) - 0.5f, 1200}},
               "90 minutes");
    EXPECT_EQ(view.Main()->m_aKLinesCompare.GetSize(), 48) << "the raw bars stay as received";
    EXPECT_EQ(view.Main()->m_iShowCountInFullList, 3);
    // 7 minutes are made of 1-minute bars. Bars count trading minutes from the first session, so
    // the bar that starts at 11:29 runs on to 13:05.
    Show(EKTBMinute, SessionBars(1), ENTIMinuteUser, 7);
    EXPECT_EQ(view.Main()->m_eTimeIntervalCompare, ENTIMinute);
    const auto& a = view.Main()->m_aKLinesFull;
    ASSERT_EQ(a.GetSize(), 35);  // 240 minutes: 34 bars of 7 and one of 2
    EXPECT_EQ(a[17].m_TimeCurrent.GetTime(), At(6, 3, 11, 29));
    EXPECT_NEAR(a[16].m_fVolume, 700, 1e-2);
    EXPECT_EQ(a[16].m_TimeCurrent.GetTime(), At(6, 3, 11, 22));
    EXPECT_NEAR(a[17].m_fPriceOpen, P(119), 1e-4);
    EXPECT_NEAR(a[17].m_fPriceClose, P(125), 1e-4);
    EXPECT_NEAR(a[34].m_fVolume, 200, 1e-2);
}

TEST_F(KLineBars, FifteenMinutesFromFiveAndTheCyclesTakenAsTheyAre)
{
    Show(EKTB5Min, SessionBars(5), E_NodeTimeInterval(3));
    const auto& a = view.Main()->m_aKLinesFull;
    ASSERT_EQ(a.GetSize(), 16);
    // The morning's last bar holds 11:15, 11:20 and 11:25; the afternoon starts anew.
    std::vector<Expected> e;
    for (int b = 0; b < 16; ++b) {
        const int64_t t = b < 8 ? At(6, 3, 9, 30 + 15 * b) : At(6, 3, 13, 15 * (b - 8));
        e.push_back({t, P(3 * b), P(3 * b + 2), P(3 * b + 2) + 0.5f, P(3 * b) - 0.5f, 300});
    }
    ExpectBars(a, e, "15 minutes");

    // 1, 5 and 60 minutes and days are the server bars themselves.
    const auto five = SessionBars(5), hours = SessionBars(60);
    const struct {
        int cycle;
        const CArray<CKLine, const CKLine&>& src;
    } same[] = {{0, SessionBars(1)}, {2, five}, {5, hours}, {1, DayBars()}};
    for (const auto& c : same) {
        CArray<CKLine, const CKLine&> out;
        ASSERT_TRUE(CIoViewKLine::MergeToCycle(merch, E_NodeTimeInterval(c.cycle), 0, 0, c.src, out)) << c.cycle;
        ASSERT_EQ(out.GetSize(), c.src.GetSize()) << c.cycle;
        EXPECT_EQ(CIoViewKLine::CompareKLines(c.src, out), 0) << c.cycle;
    }
    // 60 minutes from the view: two bars in the morning, two in the afternoon.
    Show(EKTBHour, hours, E_NodeTimeInterval(5));
    ExpectBars(view.Main()->m_aKLinesFull,
               {{At(6, 3, 9, 30), P(0), P(0), P(0) + 0.5f, P(0) - 0.5f, 100},
                {At(6, 3, 10, 30), P(1), P(1), P(1) + 0.5f, P(1) - 0.5f, 100},
                {At(6, 3, 13, 0), P(2), P(2), P(2) + 0.5f, P(2) - 0.5f, 100},
                {At(6, 3, 14, 0), P(3), P(3), P(3) + 0.5f, P(3) - 0.5f, 100}},
               "60 minutes");
    // A cycle outside 0..13 makes no bars.
    CArray<CKLine, const CKLine&> out;
    EXPECT_FALSE(CIoViewKLine::MergeToCycle(merch, E_NodeTimeInterval(14), 0, 0, five, out));
    EXPECT_EQ(out.GetSize(), 0);
}

TEST_F(KLineBars, WeeksAndMonthsFromDays)
{
    // Weeks: Monday to Friday, stamped with the newest day; the open of Monday, the close of Friday.
    Show(EKTBDay, DayBars(), ENTIWeek);
    EXPECT_EQ(view.Main()->m_eTimeIntervalCompare, ENTIDay);
    ExpectBars(view.Main()->m_aKLinesFull,
               {{Day(20240531), 10, 10, 10.5f, 9.5f, 5000}, {Day(20240607), 5, 5, 5.5f, 4.5f, 5000}}, "weeks");
    // Months: May's last five days and June's first five.
    view.SetTimeInterval(view.Main(), ENTIMonth);
    ExpectBars(view.Main()->m_aKLinesFull,
               {{Day(20240531), 10, 10, 10.5f, 9.5f, 5000}, {Day(20240607), 5, 5, 5.5f, 4.5f, 5000}}, "months");
    // Three days a bar, counted from the oldest.
    view.Main()->m_iTimeUserMultipleDays = 3;
    view.SetTimeInterval(view.Main(), ENTIDayUser);
    ExpectBars(view.Main()->m_aKLinesFull,
               {{Day(20240529), 10, 10, 10.5f, 9.5f, 3000},
                {Day(20240603), 10, 5, 10.5f, 4.5f, 3000},
                {Day(20240606), 5, 5, 5.5f, 4.5f, 3000},
                {Day(20240607), 5, 5, 5.5f, 4.5f, 1000}},
               "3 days");
    // A year: one bar.
    view.SetTimeInterval(view.Main(), ENTIYear);
    ExpectBars(view.Main()->m_aKLinesFull, {{Day(20240607), 10, 5, 10.5f, 4.5f, 10000}}, "year");
}

TEST_F(KLineBars, ExRightsForwardBackwardAndNone)
{
    CWeightData w;
    w.m_TimeCurrent = CGmtTime(Day(20240603));
    w.m_fBonusRatio = 1;  // one share given per share held
    merch->m_aWeightDatas.RemoveAll();
    merch->m_aWeightDatas.Add(w);
    merch->GetOrCreateMerchKLineNode(EKTBDay)->m_KLines.Copy(DayBars());
    view.SetTimeInterval(view.Main(), ENTIDay);

    const struct {
        E_WeightType type;
        float before, after, volumeBefore;
    } cases[] = {
        {EWTPre, 5, 5, 2000},     // history in today's terms: halved, twice the shares
        {EWTAft, 10, 10, 1000},   // today in the first day's terms: doubled
        {EWTNone, 10, 5, 1000},   // as traded
    };
    for (const auto& c : cases) {
        view.SetWeightType(c.type);
        // The weight button names the type in both character forms.
        auto it = view.m_mapRegionBtns.find(CIoViewChart::kBtnWeight);
        ASSERT_TRUE(it != view.m_mapRegionBtns.end());
        EXPECT_EQ(it->second.GetCaption(1), CIoViewKLine::GetWeightTypeCaption(c.type));
        EXPECT_EQ(it->second.GetCaption(0), CLanguage::ConvertTS(CIoViewKLine::GetWeightTypeCaption(c.type), FALSE));
        ASSERT_EQ(view.UpdateMainMerchKLine(view.Main(), true), 1);
        const auto& a = view.Main()->m_aKLinesFull;
        ASSERT_EQ(a.GetSize(), 10) << c.type;
        EXPECT_NEAR(a[0].m_fPriceClose, c.before, 1e-4) << c.type;
        EXPECT_NEAR(a[4].m_fPriceClose, c.before, 1e-4) << c.type;
        EXPECT_NEAR(a[5].m_fPriceClose, c.after, 1e-4) << c.type;
        EXPECT_NEAR(a[9].m_fPriceClose, c.after, 1e-4) << c.type;
        EXPECT_NEAR(a[0].m_fVolume, c.volumeBefore, 1e-2) << c.type;
        // The raw bars are never adjusted.
        EXPECT_NEAR(view.Main()->m_aKLinesCompare[0].m_fPriceClose, 10, 1e-4) << c.type;
    }
    // Weekly bars are merged from the adjusted days.
    view.SetWeightType(EWTPre);
    view.SetTimeInterval(view.Main(), ENTIWeek);
    ExpectBars(view.Main()->m_aKLinesFull,
               {{Day(20240531), 5, 5, 5.25f, 4.75f, 10000}, {Day(20240607), 5, 5, 5.5f, 4.5f, 5000}}, "adjusted weeks");
}

TEST_F(KLineBars, AnUnchangedAnswerChangesNothing)
{
    Show(EKTBDay, DayBars(), ENTIDay);
    T_MerchNodeUserData* p = view.Main();
    p->m_aKLinesFull[0].m_fVolume = 12345;  // marks the node: a rebuild would restore it
    EXPECT_EQ(view.UpdateMainMerchKLine(p, false), 1);
    EXPECT_EQ(p->m_aKLinesFull[0].m_fVolume, 12345) << "the same bars: nothing rebuilt";
    // The newest bar changed: rebuilt.
    merch->FindMerchKLineNode(EKTBDay)->m_KLines[9].m_fPriceClose = 6;
    EXPECT_EQ(view.UpdateMainMerchKLine(p, false), 1);
    EXPECT_EQ(p->m_aKLinesFull[0].m_fVolume, 1000);
    EXPECT_NEAR(p->m_aKLinesFull[9].m_fPriceClose, 6, 1e-4);
    // A forced update rebuilds the same bars too.
    p->m_aKLinesFull[0].m_fVolume = 12345;
    EXPECT_EQ(view.UpdateMainMerchKLine(p, true), 1);
    EXPECT_EQ(p->m_aKLinesFull[0].m_fVolume, 1000);
    // Only the first node is the main one.
    EXPECT_EQ(view.UpdateMainMerchKLine(nullptr, false), 0);
}

TEST_F(KLineBars, ShownRangeFollowsTheNewestOrKeepsTheFirstShownBar)
{
    CKLineBParamMgr& mgr = CKLineBParamMgr::Instance();
    const float fOld = mgr.GetKLineSpace();
    mgr.SetKLineSpace(3);
    view.m_iShowNodeNum = 13;  // 10 bars shown
    CArray<CKLine, const CKLine&> a;
    for (int i = 0; i < 40; ++i)
        a.Add(Bar(Day(20240101) + int64_t(i) * 86400, 10));
    Show(EKTBDay, a, ENTIDay);
    T_MerchNodeUserData* p = view.Main();
    EXPECT_EQ(p->m_iShowPosInFullList, 30);
    EXPECT_EQ(p->m_iShowCountInFullList, 10);
    // At the newest bar: one more bar keeps the view at the newest.
    merch->FindMerchKLineNode(EKTBDay)->m_KLines.Add(Bar(Day(20240101) + 40 * 86400, 11));
    view.UpdateMainMerchKLine(p, false);
    EXPECT_EQ(p->m_iShowPosInFullList, 31);
    // Scrolled back with more than 10 bars after the first shown: the first shown bar stays.
    p->UpdateShowData(5, 15);
    merch->FindMerchKLineNode(EKTBDay)->m_KLines.Add(Bar(Day(20240101) + 41 * 86400, 12));
    view.UpdateMainMerchKLine(p, false);
    EXPECT_EQ(p->m_iShowPosInFullList, 5);
    EXPECT_EQ(p->m_iShowCountInFullList, 10);
    // Scrolled back near the end (10 bars or fewer follow): back to the newest.
    p->UpdateShowData(34, 42);
    merch->FindMerchKLineNode(EKTBDay)->m_KLines.Add(Bar(Day(20240101) + 42 * 86400, 13));
    view.UpdateMainMerchKLine(p, false);
    EXPECT_EQ(p->m_iShowPosInFullList, 33);
    EXPECT_EQ(p->m_iShowCountInFullList, 10);
    mgr.SetKLineSpace(fOld);
}

TEST_F(KLineBars, WhenABarIsComplete)
{
    CAbsCenterManager* c = center;
    const int64_t iEnd = At(6, 3, 15, 0);  // the trading day ends at the close
    const struct {
        const char* what;
        int cycle, user;
        int64_t bar;
        bool exact;
        int ok;
        bool timer;
        int64_t next;
        bool passed;
    } cases[] = {
        {"1 minute", 0, 0, At(6, 3, 11, 29), false, 1, true, At(6, 3, 11, 30) - 10, false},
        {"1 minute, exact", 0, 0, At(6, 3, 11, 29), true, 1, true, At(6, 3, 11, 30), false},
        {"1 minute, over", 0, 0, At(6, 3, 10, 0), false, 1, true, At(6, 3, 10, 1) - 10, true},
        {"30 minutes before lunch", 4, 0, At(6, 3, 11, 0), false, 1, true, At(6, 3, 11, 30) - 10, false},
        {"60 minutes", 5, 0, At(6, 3, 10, 30), false, 1, true, At(6, 3, 11, 30) - 10, false},
        {"90 minutes across lunch", 6, 90, At(6, 3, 11, 0), false, 1, true, At(6, 3, 14, 0) - 10, false},
        {"240 minutes", 13, 0, At(6, 3, 9, 30), false, 1, true, iEnd - 10, false},
        {"day", 1, 0, Day(20240603), false, 1, true, iEnd - 10, false},
        {"day, exact", 1, 0, Day(20240603), true, 1, true, iEnd, false},
        {"week, on Friday", 8, 0, Day(20240607), false, 1, true, At(6, 7, 15, 0) - 10, false},
        {"week, on Thursday", 8, 0, Day(20240606), false, 1, false, At(6, 6, 15, 0), false},
        {"month, its last trading day", 9, 0, Day(20240628), false, 1, true, At(6, 28, 15, 0) - 10, false},
        {"month, another day", 9, 0, Day(20240627), false, 1, false, At(6, 27, 15, 0), false},
        {"quarter, its last trading day", 10, 0, Day(20240628), false, 1, true, At(6, 28, 15, 0) - 10, false},
        {"year, in June", 11, 0, Day(20240628), false, 1, false, At(6, 28, 15, 0), false},
        {"user days", 7, 0, Day(20240603), false, 0, true, 0, false},
    };
    for (const auto& k : cases) {
        bool timer = !k.timer, passed = !k.passed;
        CGmtTime next;
        const int ok = CIoViewKLine::GetKLineUpdateTime(merch, c, CGmtTime(k.bar), E_NodeTimeInterval(k.cycle), k.user, timer,
                                                        next, passed, k.exact);
        EXPECT_EQ(ok, k.ok) << k.what;
        if (!ok)
            continue;
        EXPECT_EQ(timer, k.timer) << k.what;
        EXPECT_EQ(next.GetTime(), k.next) << k.what;
        EXPECT_EQ(passed, k.passed) << k.what;
    }
    bool timer = false, passed = false;
    CGmtTime next;
    EXPECT_EQ(CIoViewKLine::GetKLineUpdateTime(nullptr, c, CGmtTime(Day(20240603)), ENTIDay, 0, timer, next, passed, false), 0);
    EXPECT_EQ(CIoViewKLine::GetKLineUpdateTime(merch, nullptr, CGmtTime(Day(20240603)), ENTIDay, 0, timer, next, passed, false), 0);
}

TEST_F(KLineBars, EndOfAMinuteBarAcrossTheBreak)
{
    const struct {
        const char* what;
        int64_t time;
        int minutes;
        int64_t end;
    } cases[] = {
        {"1 minute", At(6, 3, 9, 31), 1, At(6, 3, 9, 31)},
        {"60 minutes before lunch", At(6, 3, 10, 31), 60, At(6, 3, 11, 30)},
        {"90 minutes, nominal end in the break", At(6, 3, 11, 1), 90, At(6, 3, 14, 0)},
        {"90 minutes, afternoon part", At(6, 3, 13, 1), 90, At(6, 3, 14, 0)},
        {"240 minutes spanning the break, capped at the close", At(6, 3, 9, 31), 240, At(6, 3, 15, 0)},
        {"the day's last hour", At(6, 3, 14, 31), 60, At(6, 3, 15, 0)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(view.GetCycleBarEndTime(c.time, c.minutes), c.end) << c.what;
    CIoViewKLine empty;
    EXPECT_EQ(empty.GetCycleBarEndTime(At(6, 3, 10, 31), 60), 0) << "without a merchandise";
}

TEST_F(KLineBars, UserCountsOutOfRangeKeepTheNodesCount)
{
    Show(EKTBDay, DayBars(), ENTIDay);
    T_MerchNodeUserData* p = view.Main();
    p->m_iTimeUserMultipleDays = 10;
    p->m_iTimeUserMultipleMinutes = 10;
    const struct {
        int cycle, count, days, minutes;
    } cases[] = {
        {7, 364, 364, 10}, {7, 365, 364, 10}, {7, 0, 364, 10}, {7, 3, 3, 10},
        {6, 720, 3, 720},  {6, 721, 3, 720},  {6, 15, 3, 15},
    };
    for (const auto& c : cases) {
        view.OnUserCircleChanged(E_NodeTimeInterval(c.cycle), c.count);
        EXPECT_EQ(p->m_eTimeIntervalFull, E_NodeTimeInterval(c.cycle)) << c.cycle << "/" << c.count;
        EXPECT_EQ(p->m_iTimeUserMultipleDays, c.days) << c.cycle << "/" << c.count;
        EXPECT_EQ(p->m_iTimeUserMultipleMinutes, c.minutes) << c.cycle << "/" << c.count;
    }
    // The cycle commands: 32790 + cycle; the "more" command and others change nothing.
    view.KLineCycleChange(CIoViewKLine::kCmdCycleFirst + 8);
    EXPECT_EQ(view.GetTimeInterval(), ENTIWeek);
    view.KLineCycleChange(CIoViewKLine::kCmdCycleMore);
    view.KLineCycleChange(CIoViewKLine::kCmdCycleFirst - 1);
    EXPECT_EQ(view.GetTimeInterval(), ENTIWeek);
    // Every node to its next cycle: three months -> year -> user days -> 1 minute.
    view.SetAllNodesInterval(ENTIQuarter);
    std::vector<int> seen;
    for (int i = 0; i < 3; ++i) {
        view.SwitchNextTimeInterval();
        seen.push_back(view.GetTimeInterval());
    }
    EXPECT_EQ(seen, (std::vector<int>{11, 7, 0}));
}

TEST_F(KLineBars, OverlayShowsTheMainRangeOrNothing)
{
    Show(EKTBDay, DayBars(), ENTIDay);
    CMerch* other = Find(1, L"600004");
    ASSERT_NE(other, nullptr);
    T_MerchNodeUserData* pCmp = view.CreateMerchNodeUserData(other, false, nullptr);
    ASSERT_NE(pCmp, nullptr);
    pCmp->m_eTimeIntervalFull = pCmp->m_eTimeIntervalCompare = ENTIDay;
    // Bars that cover the main range: the overlay shows the same days.
    CArray<CKLine, const CKLine&> a;
    for (int d : {20240520, 20240527, 20240603, 20240604, 20240607, 20240610})
        a.Add(Bar(Day(d), 20));
    other->GetOrCreateMerchKLineNode(EKTBDay)->m_KLines.Copy(a);
    EXPECT_EQ(view.UpdateSubMerchKLine(pCmp, false), 1);
    EXPECT_EQ(pCmp->m_iShowPosInFullList, 1);
    EXPECT_EQ(pCmp->m_iShowCountInFullList, 4);
    // Bars that end before the main node's first shown bar: nothing shown, answer 0.
    a.RemoveAll();
    for (int d : {20240502, 20240503, 20240506})
        a.Add(Bar(Day(d), 20));
    other->GetOrCreateMerchKLineNode(EKTBDay)->m_KLines.Copy(a);
    EXPECT_EQ(view.UpdateSubMerchKLine(pCmp, false), 0);
    EXPECT_EQ(pCmp->m_iShowCountInFullList, 0);
    // The main node is not an overlay.
    EXPECT_EQ(view.UpdateSubMerchKLine(view.Main(), true), 0);
}

// An overlay's update gives every superimposed line switched on its reference node: the main
// bar 500 bars before the end, once the main node has that many.
TEST_F(KLineBars, OverlayUpdateSetsTheReferenceNodesOfTheLinesSwitchedOn)
{
    CArray<CKLine, const CKLine&> aDays;
    const int64_t iFirst = Day(20220103);
    for (int i = 0; i < 600; ++i)
        aDays.Add(Bar(iFirst + int64_t(i) * 86400, 10 + 0.01f * float(i)));
    CMerch* other = Find(1, L"600004");
    ASSERT_NE(other, nullptr);
    other->GetOrCreateMerchKLineNode(EKTBDay)->m_KLines.Copy(aDays);
    struct Case {
        int iMainBars;
        bool bSet;
    } cases[] = {{499, false}, {500, true}, {600, true}};
    T_MerchNodeUserData* pCmp = nullptr;
    for (const Case& c : cases) {
        CArray<CKLine, const CKLine&> aMain;
        for (int i = 0; i < c.iMainBars; ++i)
            aMain.Add(aDays[600 - c.iMainBars + i]);
        Show(EKTBDay, aMain, ENTIDay);
        ASSERT_EQ(view.Main()->m_aKLinesFull.GetSize(), c.iMainBars);
        CKLineBParam& Param = view.m_KLineBParam;
        for (CSuperimposedKLlineParam& Line : Param.m_aOverlay)
            Line.m_Node = CNodeData();
        Param.m_aOverlay[2].m_bOn = true;
        Param.m_aOverlay[5].m_bOn = true;
        if (!pCmp) {
            pCmp = view.CreateMerchNodeUserData(other, false, nullptr);
            ASSERT_NE(pCmp, nullptr);
            pCmp->m_eTimeIntervalFull = pCmp->m_eTimeIntervalCompare = ENTIDay;
        }
        view.UpdateSubMerchKLine(pCmp, true);
        const int64_t iRefer = c.bSet ? aMain[c.iMainBars - 500].m_TimeCurrent.GetTime() : 0;
        EXPECT_EQ(Param.m_aOverlay[2].m_Node.m_iID, iRefer) << c.iMainBars << " main bars";
        EXPECT_EQ(Param.m_aOverlay[5].m_Node.m_iID, iRefer) << c.iMainBars << " main bars";
        EXPECT_EQ(Param.m_aOverlay[3].m_Node.m_iID, 0) << "a line switched off keeps its node";
        if (c.bSet) {
            EXPECT_FLOAT_EQ(Param.m_aOverlay[2].m_Node.m_fClose, aMain[c.iMainBars - 500].m_fPriceClose);
        }
    }
}

TEST_F(KLineBars, SpecialIndicatorTipsAndTimerState)
{
    CString StrTip = L"x";
    EXPECT_EQ(view.GetSaneNodeTip(StrTip, 0), 0);
    EXPECT_TRUE(StrTip.IsEmpty());
    T_SaneIndexNode node;
    node.m_fPrice = 12.5f;
    view.m_aSaneIndexNodes.Add(node);
    EXPECT_EQ(view.GetSaneNodeTip(StrTip, 1), 0) << "an index equal to the count";
    EXPECT_EQ(view.GetSaneNodeTip(StrTip, 0), 1);
    EXPECT_FALSE(StrTip.IsEmpty());
    // Without a special indicator shown the timer stays off.
    view.m_bSaneTimerOn = TRUE;
    view.ResetSaneIndexTimer();
    EXPECT_FALSE(view.m_bSaneTimerOn);
    // Shown in the day cycle during the session: a timer until 10 seconds before the day's end.
    view.m_bShowSaneIndex = TRUE;
    Show(EKTBDay, DayBars(), ENTIDay);
    view.ResetSaneIndexTimer();
    EXPECT_TRUE(view.m_bSaneTimerOn);
    EXPECT_EQ(view.m_SaneNextUpdateTime.GetTime(), At(6, 7, 15, 0) - 10);
    view.ClearSaneIndexState(0);
    EXPECT_FALSE(view.m_bSaneTimerOn);
    EXPECT_EQ(view.m_SaneNextUpdateTime.GetTime(), -1);
    EXPECT_EQ(view.m_aSaneIndexNodes.GetSize(), 0);
}

TEST_F(KLineBars, APushOnAFullWindowOfBarsUpdatesOnlyTheNewestIndicatorValuesAndTheStrip)
{
    // Exactly as many day bars as the view ever holds: a push that changes the newest of them
    // keeps the indicator's curves (only its newest values are computed) and gives the values
    // a whole computation gives.
    constexpr int kBars = 10000;
    CArray<CKLine, const CKLine&> aBars;
    const int64_t t0 = Day(20240603) - int64_t(kBars) * 86400;
    for (int i = 0; i < kBars; ++i)
        aBars.Add(Bar(t0 + int64_t(i) * 86400, 10 + 2 * std::sin(float(i) / 40.0f), 1000 + float(i % 13)));
    Show(EKTBDay, aBars, ENTIDay);
    T_MerchNodeUserData* p = view.Main();
    ASSERT_EQ(p->m_aKLinesFull.GetSize(), kBars);
    T_IndexParam* pMa = view.AddIndex(view.m_pRegionMain, L"MA", 1, false);
    ASSERT_NE(pMa, nullptr);
    ASSERT_GT(pMa->aIndexLines.GetSize(), 0);
    CChartCurve* pCurve = pMa->aIndexLines[0]->m_pCurve;

    CKLine& k = merch->FindMerchKLineNode(EKTBDay)->m_KLines[kBars - 1];
    k.m_fPriceClose = k.m_fPriceHigh = 14.5f;
    view.OnVDataMerchKLineUpdate(merch, EKTBDay);
    ASSERT_GT(pMa->aIndexLines.GetSize(), 0);
    EXPECT_EQ(pMa->aIndexLines[0]->m_pCurve, pCurve) << "the curves were made anew: a whole computation";
    const CNodeData Pushed = pMa->aIndexLines[0]->m_aNodesFull[kBars - 1];
    EXPECT_NEAR(p->m_aKLinesFull[kBars - 1].m_fPriceClose, 14.5f, 1e-4);

    // The strip shows the pushed bar.
    ASSERT_NE(view.m_pKlineOutline, nullptr);
    ASSERT_EQ(view.m_pKlineOutline->GetHistory().GetSize(), kBars);
    EXPECT_EQ(view.m_pKlineOutline->GetHistory()[kBars - 1].m_fPriceHigh, 14.5f);

    EXPECT_EQ(view.UpdateMainMerchKLine(p, true), 1);
    EXPECT_NE(pMa->aIndexLines[0]->m_pCurve, pCurve);
    EXPECT_EQ(std::memcmp(&pMa->aIndexLines[0]->m_aNodesFull[kBars - 1].m_fClose, &Pushed.m_fClose, sizeof(float)), 0);
}

// A zoom step or a pan shows a new range of the same bars: the indicators' curves cover that
// range too, node for node with the price bars.
TEST_F(KLineBars, TheIndicatorsFollowTheShownRangeOfAZoomOrAPan)
{
    // The market's bars of 600000 and its board index, which the view overlays by itself.
    CKLineBParamMgr::Instance().SetKLineSpace(3);
    auto settleAll = [&] {
        for (int i = 0; i < 2; ++i) {
            platform::test::MakeTimersDue(view.m_hWnd);
            Settle();
        }
    };
    settleAll();
    T_MerchNodeUserData* p = view.Main();
    ASSERT_GT(p->m_aKLinesFull.GetSize(), 200);
    ASSERT_EQ(view.m_MerchParamArray.GetSize(), 2) << "the board index";
    T_MerchNodeUserData* pCmp = view.m_MerchParamArray[1];
    T_IndexParam* pMa = view.AddIndex(view.m_pRegionMain, L"MA", 1, false);
    ASSERT_NE(pMa, nullptr);
    ASSERT_EQ(view.AddSubRegion(0, 0, 0, 120), 1);
    T_IndexParam* pVol = view.AddIndex(view.m_SubRegions[0].m_pSubRegionMain, L"VOL", 0, false);
    ASSERT_NE(pVol, nullptr);
    const std::function<void()> steps[] = {
        [&] { view.ZoomInKLines(); },
        [&] { view.ZoomInKLines(); },
        [&] { view.OnKeyLeftAndCtrl(7); },
        [&] { view.ZoomOutKLines(); },
    };
    for (size_t s = 0; s < std::size(steps); ++s) {
        steps[s]();
        settleAll();  // the overlay's deferred update, and any answer asked for
        const int n = p->m_pKLinesShow->GetSize();
        ASSERT_EQ(n, p->m_iShowCountInFullList) << "step " << s;
        ASSERT_EQ(pCmp->m_pKLinesShow->GetSize(), n) << "the overlay, step " << s;
        EXPECT_EQ(pCmp->m_pKLinesShow->GetNodes()[0].m_iID, p->m_pKLinesShow->GetNodes()[0].m_iID) << "step " << s;
        for (T_IndexParam* pSet : {pMa, pVol}) {
            ASSERT_GT(pSet->aIndexLines.GetSize(), 0);
            CNodeSequence* pNodes = pSet->aIndexLines[0]->m_pCurve->GetNodes();
            ASSERT_EQ(pNodes->GetSize(), n) << "step " << s;
            EXPECT_EQ(pNodes->GetNodes()[0].m_iID, p->m_pKLinesShow->GetNodes()[0].m_iID) << "step " << s;
            EXPECT_EQ(pNodes->GetNodes()[n - 1].m_iID, p->m_pKLinesShow->GetNodes()[n - 1].m_iID) << "step " << s;
        }
    }
}

namespace {

}  // namespace

TEST_F(KLineBars, APushRepaintsWhatAWholeRepaintShows)
{
    // The view repaints a push of the newest bar by the newest node's strips, the titles and
    // the overview strip; a push that moves a scale repaints whole. Either way the window must
    // show what a whole repaint shows. (Enough bars for the indicators' tail update: a whole
    // computation makes their curves anew and repaints whole.)
    CArray<CKLine, const CKLine&> aBars;
    const int64_t t0 = Day(20240603) - 2000 * 86400;
    for (int i = 0; i < 2000; ++i)
        aBars.Add(Bar(t0 + int64_t(i) * 86400, 10 + 2 * std::sin(float(i) / 9.0f), 1000 + float((i * 37) % 400)));
    Show(EKTBDay, aBars, ENTIDay);
    view.AddIndex(view.m_pRegionMain, L"MA", 1, false);
    ASSERT_EQ(view.AddSubRegion(0, 0, 0, 120), 1);
    ASSERT_EQ(view.AddSubRegion(0, 0, 0, 120), 1);
    ASSERT_NE(view.AddIndex(view.m_SubRegions[0].m_pSubRegionMain, L"VOL", 0, false), nullptr);
    ASSERT_NE(view.AddIndex(view.m_SubRegions[1].m_pSubRegionMain, L"MACD", 0, false), nullptr);
    auto repaintWhole = [&] {
        view.m_pRegionMain->SetDrawFlag(ERDFAll);
        view.Invalidate();
        view.UpdateWindow();
        return picture::WindowPixels(view);
    };
    repaintWhole();
    // Whatever the set-up asked of the redraw timer is done.
    view.SendMessage(WM_TIMER, CIoViewChart::kTimerRedrawAsync);
    view.UpdateWindow();

    struct Case {
        const char* name;
        std::function<void(CKLine&)> push;
        bool bNewestOnly;
    };
    const Case cases[] = {
        {"the close inside the shown range", [](CKLine& k) { k.m_fPriceClose = k.m_fPriceLow + 0.2f; }, true},
        {"the volume inside its range", [](CKLine& k) { k.m_fVolume += 3; }, true},
        {"a high above every shown high", [](CKLine& k) { k.m_fPriceHigh = k.m_fPriceClose = 15; }, false},
        {"a volume above every shown volume", [](CKLine& k) { k.m_fVolume = 9000; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMerchKLineNode* pNode = merch->FindMerchKLineNode(EKTBDay);
        c.push(pNode->m_KLines[pNode->m_KLines.GetSize() - 1]);
        const int iPasses = view.m_pRegionMain->m_iCurvePasses;
        view.OnVDataMerchKLineUpdate(merch, EKTBDay);
        view.SendMessage(WM_TIMER, CIoViewChart::kTimerRedrawAsync);
        view.UpdateWindow();
        EXPECT_EQ(view.m_pRegionMain->m_iCurvePasses == iPasses, c.bNewestOnly);
        const std::vector<BYTE> pushed = picture::WindowPixels(view);
        EXPECT_TRUE(pushed == repaintWhole());
    }
    EXPECT_TRUE(platform::test::RenderToPng(view.GetSafeHwnd(), platform::test::OutputPath("kline_after_pushes.png")));
    // The level bars of the series and the pushed bar risen above them.
    EXPECT_TRUE(picture::ShowsColours(view.m_hWnd, view.m_pRegionMain->GetRectCurves(),
                                      {view.GetIoViewColor(ESCKLineKeep), view.GetIoViewColor(ESCKLineRise)}));
}

// Pushes merged into the series take only the newest bars into the view; whatever the writer,
// the view then holds what taking the whole series again gives.
TEST_F(KLineBars, PushesMergedIntoTheSeriesGiveWhatTakingItWholeGives)
{
    constexpr int kBars = 3000;
    CArray<CKLine, const CKLine&> aBars;
    const int64_t t0 = Day(20240603) - int64_t(kBars) * 86400;
    for (int i = 0; i < kBars; ++i)
        aBars.Add(Bar(t0 + int64_t(i) * 86400, 10 + 2 * std::sin(float(i) / 40.0f), 1000 + float(i % 13)));
    Show(EKTBDay, aBars, ENTIDay);
    T_MerchNodeUserData* p = view.Main();
    T_IndexParam* pMa = view.AddIndex(view.m_pRegionMain, L"MA", 1, false);
    ASSERT_NE(pMa, nullptr);
    ASSERT_EQ(view.UpdateMainMerchKLine(p, true), 1);
    CMerchKLineNode* pNode = merch->FindMerchKLineNode(EKTBDay);

    auto newest = [&](float fClose) {
        CKLine k = pNode->m_KLines[pNode->m_KLines.GetSize() - 1];
        k.m_fPriceClose = fClose;
        k.m_fVolume += 7;
        return k;
    };
    struct Case {
        const char* name;
        std::function<void()> write;
    };
    const Case cases[] = {
        {"the newest bar changes", [&] { CKLine k = newest(13.25f); pNode->MergeKLines(&k, 1); }},
        {"the same newest bar again", [&] { CKLine k = pNode->m_KLines[pNode->m_KLines.GetSize() - 1]; pNode->MergeKLines(&k, 1); }},
        {"a new bar",
         [&] {
             CKLine k = newest(9.5f);
             k.m_TimeCurrent = CGmtTime(k.m_TimeCurrent.GetTime() + 86400);
             pNode->MergeKLines(&k, 1);
         }},
        {"an older bar changed and noted, then a push",
         [&] {
             pNode->m_KLines[100].m_fPriceClose = 30;
             pNode->NoteChanged(100);
             CKLine k = newest(11);
             pNode->MergeKLines(&k, 1);
         }},
        {"the series replaced without a note, then a push",
         [&] {
             CArray<CKLine, const CKLine&> aOther;
             for (INT_PTR i = 0; i < pNode->m_KLines.GetSize(); ++i)
                 aOther.Add(Bar(pNode->m_KLines[i].m_TimeCurrent.GetTime(), 8 + float(i % 5), 500));
             pNode->m_KLines.Copy(aOther);
             CKLine k = newest(12);
             pNode->MergeKLines(&k, 1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.write();
        view.OnVDataMerchKLineUpdate(merch, EKTBDay);
        CArray<CKLine, const CKLine&> aPushed;
        aPushed.Copy(p->m_aKLinesFull);
        ASSERT_GT(pMa->aIndexLines.GetSize(), 0);
        CArray<CNodeData, CNodeData&> aMaPushed;
        aMaPushed.Copy(pMa->aIndexLines[0]->m_aNodesFull);
        ASSERT_NE(view.m_pKlineOutline, nullptr);
        CArray<CKLine> aStrip;
        aStrip.Copy(view.m_pKlineOutline->GetHistory());
        const int iShowPos = p->m_iShowPosInFullList, iShowCount = p->m_iShowCountInFullList;
        const CNodeData ShownNewest = p->m_pKLinesShow->GetNodes()[p->m_pKLinesShow->GetSize() - 1];

        ASSERT_EQ(view.UpdateMainMerchKLine(p, true), 1);
        ASSERT_EQ(aPushed.GetSize(), pNode->m_KLines.GetSize());
        ASSERT_EQ(p->m_aKLinesFull.GetSize(), aPushed.GetSize());
        EXPECT_EQ(std::memcmp(aPushed.GetData(), p->m_aKLinesFull.GetData(), sizeof(CKLine) * size_t(aPushed.GetSize())), 0);
        ASSERT_EQ(aStrip.GetSize(), aPushed.GetSize());
        EXPECT_EQ(std::memcmp(aStrip.GetData(), p->m_aKLinesFull.GetData(), sizeof(CKLine) * size_t(aStrip.GetSize())), 0);
        EXPECT_EQ(iShowPos, p->m_iShowPosInFullList);
        EXPECT_EQ(iShowCount, p->m_iShowCountInFullList);
        const CNodeData& Shown = p->m_pKLinesShow->GetNodes()[p->m_pKLinesShow->GetSize() - 1];
        EXPECT_EQ(ShownNewest.m_fClose, Shown.m_fClose);
        EXPECT_EQ(ShownNewest.m_fVolume, Shown.m_fVolume);
        const CArray<CNodeData, CNodeData&>& aMa = pMa->aIndexLines[0]->m_aNodesFull;
        ASSERT_EQ(aMaPushed.GetSize(), aMa.GetSize());
        for (INT_PTR i = 0; i < aMa.GetSize(); ++i)
            ASSERT_EQ(std::memcmp(&aMaPushed[i].m_fClose, &aMa[i].m_fClose, sizeof(float)), 0) << "MA at " << i;
    }
}
