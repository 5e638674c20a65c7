// The day's profile from deals: counted deals, grid levels, letters, marks and the value area.
#include "ioview/chart/MarketProfileGrid.h"
#include "ioview/panels/MarketProfileTicks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The deals and the input's first open time share this base, so a deal at offset 0 falls into the
// first period, letter A.
const CGmtTime kTpOpen = GmtTimeFromMarketTime(2026, 12, 17, 9, 30);

// Only time, price and volume are filled in. The offset counts in seconds, so with the fixture's
// 15 minute period an offset of 900 is the first deal of the second period.
CTick TpDeal(int iSecondsAfterOpen, float fPrice, float fVolume)
{
    CTick d;
    d.m_TimeCurrent = CMsTime(CGmtTime(kTpOpen.GetTime() + iSecondsAfterOpen));
    d.m_fPrice = fPrice;
    d.m_fVolume = fVolume;
    return d;
}

// The input holds a pointer into this same object's letters, so the fixture must outlive each
// calculation that uses it. A copied fixture would still point at the letters of the one it was
// copied from.
struct TpFixture {
    std::vector<CString> aLetters;
    T_TickProfileInput in;
    TpFixture(float fInterval = 0.1f, int iLot = 100)
    {
        mprofile::InitPeriodLetters(aLetters, false);
        in.m_fInterval = fInterval;
        in.m_iPeriod = 15;
        in.m_iLotSize = iLot;
        in.m_iDecimals = 2;
        in.m_bHasOpenTime = true;
        in.m_TimeFirstOpen = kTpOpen;
        in.m_pLetters = &aLetters;
    }
};

// "price:volume:letters:mark" of every row from the lowest price up.
std::string TpRows(const CTickProfile& p)
{
    // Volumes are cut to whole numbers. The cell's letters end in a space of their own, which is
    // why expected rows read "A :" before the mark.
    std::string s;
    for (const auto& [key, cell] : p.GetCells()) {
        CStringA a(key.GetText()), l(cell.m_StrLetters);
        s += std::string(a.GetString()) + ":" + std::to_string(int(cell.m_fVolume)) + ":" + l.GetString() + ":" +
             std::to_string(cell.m_iMark) + " ";
    }
    return s;
}

}  // namespace

TEST(TickProfileCalc, KeysComeOutInPriceOrderNotTextOrder)
{
    // Compared as text, "10" and "10.25" would both come before "9.5", because '1' sorts before
    // '9'. The key has to compare by value for rows to run by price.
    CMarketProfileMap map;
    for (const wchar_t* p : {L"10.25", L"9.5", L"10"})
        map.emplace(CMarketProfileKey(p), T_MarketProfileCell());
    std::vector<std::wstring> order;
    for (const auto& kv : map)
        order.emplace_back(kv.first.GetText().GetString());
    EXPECT_EQ(order, (std::vector<std::wstring>{L"9.5", L"10", L"10.25"}));
}

TEST(TickProfileCalc, NewRecordIsEmptyAndCopiesCarryEveryField)
{
    T_MarketProfileCell c;
    EXPECT_EQ(c.m_iMark, -1);
    EXPECT_EQ(c.m_fPrice, 0.f);
    EXPECT_EQ(c.m_aLetters.GetSize(), 0);
    EXPECT_EQ(c.m_aTicks.GetSize(), 0);
    EXPECT_TRUE(c.m_Rect.left == 0 && c.m_Rect.top == 0 && c.m_Rect.right == 0 && c.m_Rect.bottom == 0);
    EXPECT_TRUE(c.m_StrLetters.IsEmpty());
    EXPECT_EQ(c.m_fVolume, 0.f);

    c.AddTick(TpDeal(0, 10, 300));
    c.AddLetter(L"A");
    c.AddLetter(L"a");  // the same letter in the other case is not repeated
    c.AddLetter(L"B");
    // A letter is dropped only when it repeats the one just before it: "a" after "A" goes, but
    // this "A" follows "B" and stays, giving "A B A ".
    c.AddLetter(L"A");
    c.m_iMark = 2;
    c.m_Rect = RECT{1, 2, 3, 4};
    T_MarketProfileCell copy(c);
    // Assigning a record to itself must not clear its tick and letter arrays before they are read;
    // the checks below would then find them empty.
    copy = copy;
    EXPECT_EQ(CStringA(copy.m_StrLetters), "A B A ");
    EXPECT_EQ(copy.m_aTicks.GetSize(), 1);
    EXPECT_EQ(copy.m_fVolume, 300.f);
    EXPECT_EQ(copy.m_iMark, 2);
    EXPECT_EQ(copy.m_Rect.bottom, 4);
}

TEST(TickProfileCalc, DealsThatAreNotWholeLotsAreNotCounted)
{
    // With a lot of 500, the 1000 and the 500 are whole lots and add up to 1500, while 300 is not.
    // Both counted deals are at 10.00, so that row carries mark 2, opening and closing at once.
    TpFixture fx(0.1f, 500);
    const CTick ticks[] = {TpDeal(0, 10.0f, 1000), TpDeal(10, 10.5f, 300), TpDeal(20, 10.0f, 500)};
    CTickProfile p;
    ASSERT_EQ(p.Calc(fx.in, ticks, 3), CTickProfile::ERDone);
    // The odd lot at 10.50 leaves no row, no letter and no gap between 10.00 and 10.50.
    EXPECT_EQ(TpRows(p), "10.00:1500:A :2 ");
}

// Marks as the expected rows use them: -1 none, 0 the opening price, 1 the closing price, 2 both
// on one row. In the third case the newest deal is 150 with a lot of 100, so it is not counted and
// no row gets the closing mark.
TEST(TickProfileCalc, OpeningAndClosingMarks)
{
    TpFixture fx;
    struct Case {
        const char* name;
        std::vector<CTick> ticks;
        const char* want;
    } cases[] = {
        {"last deal back at the open", {TpDeal(0, 10.0f, 100), TpDeal(5, 10.1f, 100), TpDeal(9, 10.0f, 100)},
         "10.00:200:A :2 10.10:100:A :-1 "},
        {"closing mark moves to the last price", {TpDeal(0, 10.0f, 100), TpDeal(5, 10.0f, 100), TpDeal(9, 10.1f, 100)},
         "10.00:200:A :0 10.10:100:A :1 "},
        {"newest deal an odd lot: no closing mark", {TpDeal(0, 10.0f, 100), TpDeal(5, 10.1f, 100), TpDeal(9, 10.1f, 150)},
         "10.00:100:A :0 10.10:100:A :-1 "},
        {"a single price shows both marks", {TpDeal(0, 10.0f, 100), TpDeal(5, 10.0f, 200)}, "10.00:300:A :2 "},
    };
    for (const Case& c : cases) {
        CTickProfile p;
        ASSERT_EQ(p.Calc(fx.in, c.ticks.data(), int(c.ticks.size())), CTickProfile::ERDone) << c.name;
        EXPECT_EQ(TpRows(p), c.want) << c.name;
    }
}

TEST(TickProfileCalc, LevelsPassedThroughGetTheLetterButNoVolume)
{
    TpFixture fx;
    // The second deal comes 900 seconds after the open, so it belongs to period B. The move from
    // 10.00 to 10.30 crosses 10.10 and 10.20, which take B with volume 0; 10.00 keeps only its A.
    const CTick ticks[] = {TpDeal(0, 10.0f, 100), TpDeal(15 * 60, 10.3f, 200)};
    CTickProfile p;
    ASSERT_EQ(p.Calc(fx.in, ticks, 2), CTickProfile::ERDone);
    EXPECT_EQ(TpRows(p), "10.00:100:A :0 10.10:0:B :-1 10.20:0:B :-1 10.30:200:B :1 ");
}

TEST(TickProfileCalc, WaitsForAnIntervalAndRefusesEmptyInput)
{
    // A negative interval means it is not known yet, which has its own result so that a caller can
    // tell waiting from having nothing to calculate. No deals, or a period of 0, gives ERNothing
    // even with a good interval.
    TpFixture fx(-1);
    const CTick ticks[] = {TpDeal(0, 10.0f, 100)};
    CTickProfile p;
    EXPECT_EQ(p.Calc(fx.in, ticks, 1), CTickProfile::ERNoInterval);
    fx.in.m_fInterval = 0.1f;
    EXPECT_EQ(p.Calc(fx.in, ticks, 0), CTickProfile::ERNothing);
    fx.in.m_iPeriod = 0;
    EXPECT_EQ(p.Calc(fx.in, ticks, 1), CTickProfile::ERNothing);
}

// A day computed in one run and the same day computed as the deals arrive give one profile,
// every deal counted once.
TEST(TickProfileCalc, NewDealsAfterTheFirstRunGiveTheSameProfileAsOneRun)
{
    TpFixture fx(0.05f);
    std::vector<CTick> day;
    float fPrice = 10.0f;
    unsigned seed = 7;
    for (int i = 0; i < 3000; ++i) {
        // The fixed seed and the wrapping unsigned arithmetic give the same day on each run.
        // Prices move by -3 to +3 cents a deal, and about one deal in 13 is an odd lot of 150 that
        // must be left out in both ways of calculating.
        seed = seed * 1103515245u + 12345u;
        fPrice += float(int((seed >> 16) % 7) - 3) * 0.01f;
        const float fVol = ((seed >> 8) % 13 == 0) ? 150.f : float(100 * (1 + (seed >> 4) % 9));
        day.push_back(TpDeal(i * 7, fPrice, fVol));
    }
    CTickProfile whole;
    ASSERT_EQ(whole.Calc(fx.in, day.data(), int(day.size())), CTickProfile::ERDone);

    // Each call hands over the day from its first deal, not just the new part, so the object must
    // find where it stopped. The steps from 1 to 2 and from 1000 to 1001 add a single deal.
    CTickProfile grown;
    for (int iUpTo : {1, 2, 1000, 1001, 2900, 3000})
        ASSERT_EQ(grown.Calc(fx.in, day.data(), iUpTo), CTickProfile::ERDone) << iUpTo;
    EXPECT_EQ(TpRows(grown), TpRows(whole));
    EXPECT_EQ(grown.Calc(fx.in, day.data(), 3000), CTickProfile::ERNothing);  // nothing new

    // Deals that no longer hold the last processed one (another day) start over.
    std::vector<CTick> other(day.begin(), day.begin() + 500);
    // With each price one higher, the last deal processed is no longer found where it was, so the
    // object that has grown must drop its rows and match a fresh one.
    for (CTick& t : other)
        t.m_fPrice += 1.0f;
    CTickProfile fresh;
    ASSERT_EQ(fresh.Calc(fx.in, other.data(), int(other.size())), CTickProfile::ERDone);
    ASSERT_EQ(grown.Calc(fx.in, other.data(), int(other.size())), CTickProfile::ERDone);
    EXPECT_EQ(TpRows(grown), TpRows(fresh));
}

TEST(TickProfileCalc, ValueArea)
{
    struct Case {
        const char* name;
        std::vector<float> volumes;
        int iPercent;
        int iPoc;
        std::vector<int> flagged;
        int iPercentShown;
    } cases[] = {
        {"below first, then above", {100, 200, 500, 200, 100}, 70, 2, {1, 2, 3}, 82},
        {"tie: the higher price", {300, 100, 300}, 50, 0, {0, 1}, 57},
        {"off at 0", {100, 200}, 0, -1, {}, 0},
        {"off at 100", {100, 200}, 100, -1, {}, 0},
        {"all rows when needed", {100, 100, 100}, 99, 0, {0, 1, 2}, 100},
    };
    for (const Case& c : cases) {
        // First case: the total is 1100 and 70 percent is 770. The busiest row gives 500, its two
        // neighbours bring 700 and then 900, which is enough, and 900 / 1100 shows as 82. In the
        // tie, 300 + 100 passes half of 700 and shows 57.
        const T_ValueArea va = CalcValueArea(c.volumes, c.iPercent);
        EXPECT_EQ(va.m_iPoc, c.iPoc) << c.name;
        EXPECT_EQ(va.m_aFlagged, c.flagged) << c.name;
        EXPECT_EQ(int(va.m_fRatio * 100 + 0.5f), c.iPercentShown) << c.name;
    }
}
