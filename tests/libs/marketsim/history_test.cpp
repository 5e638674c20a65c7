/*
 * Checks three things a simulated market needs from the past: day bars adjusted for dividends,
 * bonus and rights issues, day bars read from CSV text and files, and a clock that replays market
 * time at a chosen speed. The adjustment is first compared with a small hand-made table, then with
 * the events an engine generates itself. The CSV tests go from parsing text to file names to a
 * round trip on disk, and end with an engine that takes its history from such a directory while a
 * second engine with the same seed serves as the control.
 */
#include "marketsim_test_util.h"

#include <marketsim/clock.h>
#include <marketsim/daybar_csv.h>
#include <marketsim/rights.h>

#include <filesystem>
#include <fstream>

using namespace marketsim;
using namespace mstest;

namespace {

// Volume and amount are fixed at 1000 and 10000, and the round-trip test counts on that amount.
// The time field is not set here, so a caller that needs it must fill it in.
Bar DayBar(Date d, double o, double h, double l, double c) {
    Bar b;
    b.date = d;
    b.open = o;
    b.high = h;
    b.low = l;
    b.close = c;
    b.volume = 1000;
    b.amount = 10000;
    return b;
}

// The directory is emptied before use because files left by an earlier run would otherwise be
// loaded as user data.
std::string FreshDir(const char* name) {
    const std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

// Binary mode keeps line ends as given on every platform. The temporary stream is closed at the
// end of the statement, so the file is complete before anything reads it.
void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

}  // namespace

// A dividend of 0.50 on 2026-01-07 and a bonus of 5 shares per 10 on 2026-01-09, worked by hand.
TEST(MarketsimRights, MatchesHandComputedTable) {
    const std::vector<Bar> bars = {
        DayBar(20260105, 9.90, 10.10, 9.80, 10.00), DayBar(20260106, 10.00, 10.30, 9.95, 10.20),
        DayBar(20260107, 9.70, 9.90, 9.60, 9.80),   DayBar(20260108, 9.80, 10.00, 9.70, 9.90),
        DayBar(20260109, 6.60, 6.75, 6.50, 6.60),   DayBar(20260112, 6.60, 6.80, 6.55, 6.70),
    };
    ExRight dividend;
    dividend.date = 20260107;
    dividend.dividend = 0.50;
    ExRight bonus;
    bonus.date = 20260109;
    bonus.bonusRatio = 0.5;
    const std::vector<ExRight> events = {bonus, dividend};  // any order

    struct Row { double forwardClose, forwardHigh, backwardClose, backwardLow; };
    // Forward changes a bar by the events dated after it, backward by the events dated on or
    // before it, latest first. The close of 6.60 on 20260109 therefore stays 6.60 forward, while
    // backward it becomes 6.60 * 1.5 = 9.90 and then 9.90 + 0.50 = 10.40.
    const Row expected[] = {
        {(10.00 - 0.5) / 1.5, (10.10 - 0.5) / 1.5, 10.00, 9.80},  // before both events
        {(10.20 - 0.5) / 1.5, (10.30 - 0.5) / 1.5, 10.20, 9.95},
        {9.80 / 1.5, 9.90 / 1.5, 9.80 + 0.5, 9.60 + 0.5},          // after the dividend
        {9.90 / 1.5, 10.00 / 1.5, 9.90 + 0.5, 9.70 + 0.5},
        {6.60, 6.75, 6.60 * 1.5 + 0.5, 6.50 * 1.5 + 0.5},          // after both
        {6.70, 6.80, 6.70 * 1.5 + 0.5, 6.55 * 1.5 + 0.5},
    };
    // The same table in plain numbers.
    const double forwardCloses[] = {6.333333333, 6.466666667, 6.533333333, 6.6, 6.6, 6.7};
    // These literals do not repeat the formulas above, so a mistake in a formula cannot hide. Some
    // are rounded to nine decimals, hence the wider tolerance of 1e-9 below.
    const double backwardCloses[] = {10.00, 10.20, 10.30, 10.40, 10.40, 10.55};

    const auto fwd = AdjustRights(bars, events, AdjustMode::Forward);
    const auto bwd = AdjustRights(bars, events, AdjustMode::Backward);
    const auto none = AdjustRights(bars, events, AdjustMode::None);
    ASSERT_EQ(fwd.size(), bars.size());
    for (size_t i = 0; i < bars.size(); ++i) {
        SCOPED_TRACE(bars[i].date);
        EXPECT_NEAR(fwd[i].close, expected[i].forwardClose, 1e-12);
        EXPECT_NEAR(fwd[i].high, expected[i].forwardHigh, 1e-12);
        EXPECT_NEAR(fwd[i].close, forwardCloses[i], 1e-9);
        EXPECT_NEAR(bwd[i].close, expected[i].backwardClose, 1e-12);
        EXPECT_NEAR(bwd[i].low, expected[i].backwardLow, 1e-12);
        EXPECT_NEAR(bwd[i].close, backwardCloses[i], 1e-9);
        // Adjustment rewrites prices and leaves the traded volume alone, even across the bonus
        // issue.
        EXPECT_EQ(fwd[i].volume, bars[i].volume);
        EXPECT_EQ(none[i].close, bars[i].close);
    }
    // A rights issue: 3 shares per 10 at 5.00 with the previous close 10.00 gives (10 + 1.5) / 1.3.
    ExRight rights;
    rights.date = 20260110;
    rights.rightsRatio = 0.3;
    rights.rightsPrice = 5.0;
    EXPECT_NEAR(AdjustPrice(10.0, 20260109, {rights}, AdjustMode::Forward), 11.5 / 1.3, 1e-12);
    // Backward is the inverse of forward: 11.5 / 1.3 * 1.3 - 0.3 * 5.0 gives 10.0 again. The date
    // is now the event's own day, since backward counts an event from that day on.
    EXPECT_NEAR(AdjustPrice(11.5 / 1.3, 20260110, {rights}, AdjustMode::Backward), 10.0, 1e-12);
}

TEST(MarketsimRights, GeneratedEventsMoveThePreviousClose) {
    Engine e(EngineConfig{.seed = 7});
    e.SetTime(At(15, 30));
    const Universe& u = e.GetUniverse();
    int withEvents = 0, without = 0, checked = 0;
    for (const MerchInfo& m : u.Merchs()) {
        const auto events = e.ExRights(m.Key());
        // Events are expected for stocks in markets of report type 1 alone; everything else must
        // return an empty list.
        if (m.kind != Kind::Stock || u.MarketOf(m).reportType != 1) {
            EXPECT_TRUE(events.empty()) << m.code;
            continue;
        }
        (events.empty() ? without : withEvents)++;
        if (events.empty()) continue;
        const auto bars = e.DayBars(m.Key(), 0, 99991231);
        for (const ExRight& x : events) {
            EXPECT_GE(x.dividend, 0);
            EXPECT_TRUE(x.dividend > 0 || x.bonusRatio > 0 || x.rightsRatio > 0);
            // The remainder is month and day as one number, so 20260615 gives 615 and the range
            // runs from 1 June to 31 July.
            const int md = x.date % 10000;
            EXPECT_TRUE(md >= 601 && md <= 731) << x.date;
            auto it = std::find_if(bars.begin(), bars.end(), [&](const Bar& b) { return b.date == x.date; });
            // The event needs a bar on its own day and one before it, because the next step reads
            // it - 1.
            ASSERT_TRUE(it != bars.end() && it != bars.begin());
            // Adjusted forward by its own event, the day before lands on the reference price.
            const double ref = AdjustPrice((it - 1)->close, (it - 1)->date, {x}, AdjustMode::Forward);
            // The day's range has to overlap the 10 % band around the reference price, with limits
            // rounded to cents. A reference of 9.37 gives an upper limit of 10.307, rounded to
            // 10.31.
            EXPECT_LE(it->low, std::round(ref * 1.1 * 100) / 100 + 1e-9);
            EXPECT_GE(it->high, std::round(ref * 0.9 * 100) / 100 - 1e-9);
            ++checked;
        }
        const auto adjusted = AdjustRights(bars, events, AdjustMode::Forward);
        // No event follows the last bar, so it keeps its exact close. The first bar lies before
        // the events and must come out lower.
        EXPECT_EQ(adjusted.back().close, bars.back().close);
        EXPECT_LT(adjusted.front().close, bars.front().close);
    }
    // These floors keep the test from passing because the loop found little or nothing to check.
    EXPECT_GT(withEvents, 50);
    EXPECT_GT(without, 0);
    EXPECT_GT(checked, 100);
}

TEST(MarketsimDayBarCsv, ParsesTheDocumentedFormat) {
    std::vector<Bar> bars;
    std::string err;
    // One text mixes a byte order mark, a comment, a header, both date forms, both line ends, days
    // out of order and a repeated day. Its three data lines must become two bars sorted by date.
    ASSERT_TRUE(ParseDayBarCsv("\xEF\xBB\xBF# exported\r\n"
                               "date,open,high,low,close,volume,amount\r\n"
                               "2026-12-02,10.10,10.50,10.00,10.40,120000,1250000.5\r\n"
                               "20261201,10.00,10.20,9.90,10.10,100000,1010000\n"
                               "20261202,10.10,10.60,10.00,10.50,130000,1350000\n",
                               bars, &err))
        << err;
    ASSERT_EQ(bars.size(), 2u);
    EXPECT_EQ(bars[0].date, 20261201);
    EXPECT_EQ(bars[1].date, 20261202);
    EXPECT_EQ(bars[1].close, 10.50);  // the later line for a date wins
    EXPECT_EQ(bars[1].volume, 130000);
    EXPECT_EQ(bars[0].time, BeijingTime(20261201, 0, 0));

    // In turn: month 13, too few fields, a close of 3 above the high of 2, a letter for a price,
    // and a negative volume.
    const char* bad[] = {"20261301,1,1,1,1,1,1\n", "20261201,1,1,1\n", "20261201,1,2,0.5,3,1,1\n",
                         "20261201,a,1,1,1,1,1\n", "20261201,1,1,1,1,-5,1\n"};
    for (const char* text : bad) {
        EXPECT_FALSE(ParseDayBarCsv(text, bars, &err)) << text;
        EXPECT_EQ(err.rfind("line 1:", 0), 0u) << err;
    }

    MerchKey key;
    EXPECT_TRUE(ParseDayBarFileName("1_600000.csv", key));
    EXPECT_EQ(key, MerchKey(1, "600000"));
    EXPECT_TRUE(ParseDayBarFileName("4100_cu888.csv", key));
    EXPECT_EQ(key, MerchKey(4100, "cu888"));
    // Rejected are a name without a market, a wrong extension, an empty market, a market that is
    // not a number, and an empty code.
    for (const char* name : {"600000.csv", "1_600000.txt", "_600000.csv", "x_600000.csv", "1_.csv"})
        EXPECT_FALSE(ParseDayBarFileName(name, key)) << name;

    const std::string dir = FreshDir("marketsim_csv_roundtrip");
    // These prices are exact in binary, so the values read back can be compared without a
    // tolerance.
    const std::vector<Bar> out = {DayBar(20261201, 1.5, 2, 1, 1.75)};
    ASSERT_TRUE(WriteDayBarCsv(dir + "/1_600000.csv", out));
    ASSERT_TRUE(ReadDayBarCsv(dir + "/1_600000.csv", bars, &err));
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_EQ(bars[0].close, 1.75);
    EXPECT_EQ(bars[0].amount, 10000);
    EXPECT_FALSE(ReadDayBarCsv(dir + "/missing.csv", bars, &err));
}

TEST(MarketsimDayBarCsv, UserFilesReplaceTheHistory) {
    const std::string dir = FreshDir("marketsim_user_data");
    const MerchKey k{1, "600000"};
    const auto& cal = TradingCalendar::Get(CalendarId::China);
    std::vector<Bar> mine;
    Date d = 20261103;
    // Stepping by the calendar skips closed days: 25 trading days from 20261103 end on 20261207,
    // with a last close of 20.0 + 0.1 * 24 = 22.4.
    for (int i = 0; i < 25; ++i, d = cal.Next(d)) {
        const double c = 20.0 + 0.1 * i;
        Bar b = DayBar(d, c - 0.05, c + 0.2, c - 0.15, c);
        b.volume = 50000000 + 100000 * i;
        b.amount = double(b.volume) * c;
        b.time = LocalToUtc(d, 0);
        mine.push_back(b);
    }
    ASSERT_EQ(mine.back().date, 20261207);
    ASSERT_TRUE(WriteDayBarCsv(dir + "/1_600000.csv", mine));
    std::string err;
    // The bars are replaced by what was read back, so any rounding in the text form cannot disturb
    // the exact comparisons below.
    ASSERT_TRUE(ReadDayBarCsv(dir + "/1_600000.csv", mine, &err)) << err;  // what the file says exactly
    WriteText(dir + "/1001_000002.csv", "20261201,1,1,1\n");  // broken: reported, others still load
    WriteText(dir + "/readme.txt", "not a bar file");

    // Both engines share the seed and differ in the data directory alone, so a difference between
    // them comes from the files.
    Engine user(EngineConfig{.seed = 7, .userDataDir = dir});
    Engine plain(EngineConfig{.seed = 7});
    user.SetTime(At(14, 0));
    plain.SetTime(At(14, 0));
    EXPECT_NE(user.LoadError().find("1001_000002.csv"), std::string::npos) << user.LoadError();
    EXPECT_TRUE(user.HasUserData(k));
    EXPECT_FALSE(user.HasUserData({1001, "000002"}));
    EXPECT_FALSE(plain.HasUserData(k));

    const auto bars = user.DayBars(k, 0, 20261207);
    ASSERT_EQ(bars.size(), mine.size());
    for (size_t i = 0; i < bars.size(); ++i) {
        EXPECT_EQ(bars[i].date, mine[i].date);
        EXPECT_EQ(bars[i].open, mine[i].open);
        EXPECT_EQ(bars[i].high, mine[i].high);
        EXPECT_EQ(bars[i].low, mine[i].low);
        EXPECT_EQ(bars[i].close, mine[i].close);
        EXPECT_EQ(bars[i].volume, mine[i].volume);
        EXPECT_EQ(bars[i].amount, mine[i].amount);
    }
    // The walk goes on from the last bar of the file.
    const auto next = user.DayBars(k, 20261208, 20261208);
    ASSERT_EQ(next.size(), 1u);
    // From a last close of 22.4 the next day must stay between 20.16 and 24.64. A walk that
    // ignored the file would start from another price level.
    EXPECT_LE(next[0].high, std::round(mine.back().close * 1.1 * 100) / 100);
    EXPECT_GE(next[0].low, std::round(mine.back().close * 0.9 * 100) / 100);
    EXPECT_LT(std::fabs(next[0].open / mine.back().close - 1), 0.1);
    // No generated event may fall on the days the file covers, as it would alter bars the user
    // supplied.
    EXPECT_TRUE(user.ExRights(k).empty() || user.ExRights(k).front().date > 20261207);

    // Minute bars of a kept user day add up to the user's bar.
    const auto minutes = user.MinuteBars(k, 20261207);
    // Two sessions of two hours make 240 minutes.
    ASSERT_EQ(minutes.size(), 240u);
    double high = 0, low = 1e9, amount = 0;
    std::int64_t volume = 0;
    for (const Bar& m : minutes) {
        high = std::max(high, m.high);
        low = std::min(low, m.low);
        volume += m.volume;
        amount += m.amount;
    }
    EXPECT_EQ(minutes.front().open, mine.back().open);
    EXPECT_EQ(minutes.back().close, mine.back().close);
    EXPECT_EQ(high, mine.back().high);
    EXPECT_EQ(low, mine.back().low);
    EXPECT_EQ(volume, mine.back().volume);
    // Volume is a sum of integers and must match exactly; the amount is a sum of doubles and needs
    // a small tolerance.
    EXPECT_NEAR(amount, mine.back().amount, 1e-3);

    // Other merchandise are untouched.
    const auto a = user.LastDayBars({1, "600036"}, 30), b = plain.LastDayBars({1, "600036"}, 30);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].close, b[i].close);
    EXPECT_NE(user.LastDayBars(k, 1).back().close, plain.LastDayBars(k, 1).back().close);
}

TEST(MarketsimReplay, RunsAtTheChosenSpeed) {
    ReplayClock c;
    const UtcSeconds start = At(9, 25);
    // Real time starts at 100.0 seconds and runs at 60 times speed, so one real second is a market
    // minute and 101.5 maps to start + 90.
    c.Start(start, 100.0, 60.0);
    EXPECT_EQ(c.MarketTime(100.0), start);
    EXPECT_EQ(c.MarketTime(101.0), start + 60);
    EXPECT_EQ(c.MarketTime(101.5), start + 90);
    // A new speed counts from the moment of the change: 120 market seconds are already reached at
    // 102.0, and three more at speed 1 give 123. Applying it from the start would make market time
    // jump back.
    c.SetSpeed(1.0, 102.0);
    EXPECT_EQ(c.MarketTime(102.0), start + 120);
    EXPECT_EQ(c.MarketTime(105.0), start + 123);
    EXPECT_DOUBLE_EQ(c.Speed(), 1.0);
}
