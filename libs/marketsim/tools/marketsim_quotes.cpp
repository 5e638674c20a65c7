// marketsim-quotes: prints a quote table of the simulated market at a given time.
//
//   marketsim-quotes [--time "2026-12-16 10:30"] [--seed N] [--market 1,1001] [--block 2000]
//                    [--sort pct|last|volume|amount|code|turnover|amplitude] [--asc] [--count N]
//                    [--detail 1:600000] [--data DIR] [--user DIR] [--now]
//
// Times are Beijing time. Without --time the table is shown for a fixed time (deterministic);
// --now uses the computer's clock.
#include <marketsim/engine.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace marketsim;

namespace {

// Display columns of a UTF-8 string (CJK characters take two).
int Width(const std::string& s) {
    int w = 0;
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = (unsigned char)s[i];
        // The top bits of the first byte give the length of the character: 110 means two bytes,
        // 1110 three, and what remains is taken as four. "买一" is six bytes but comes out as four
        // columns. A character cut short at the end just carries i past the size and ends the
        // loop.
        const int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
        w += len >= 3 ? 2 : 1;
        i += size_t(len);
    }
    return w;
}

// Pads by display columns, because a printf field width counts bytes and would misalign Chinese
// text. "代码" in 9 columns gets 5 spaces. Text wider than the column is kept whole and shifts the
// rest of its row.
std::string Pad(const std::string& s, int width, bool right = false) {
    const int w = Width(s);
    const std::string fill(size_t(width > w ? width - w : 0), ' ');
    return right ? fill + s : s + fill;
}

std::string Num(double v, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

std::string Big(double v) {
    char buf[64];
    // The larger unit is tested first. 123456789 prints as 1.23亿, 56789 as 5.7万 and 950 as 950.
    if (v >= 1e8) std::snprintf(buf, sizeof buf, "%.2f亿", v / 1e8);
    else if (v >= 1e4) std::snprintf(buf, sizeof buf, "%.1f万", v / 1e4);
    else std::snprintf(buf, sizeof buf, "%.0f", v);
    return buf;
}

const char* PhaseName(Phase p) {
    switch (p) {
    case Phase::BeforeOpen: return "未开盘";
    case Phase::Auction: return "集合竞价";
    case Phase::Trading: return "交易中";
    case Phase::Break: return "午间休市";
    case Phase::Closed: return "已收盘";
    }
    // Reached only by a value outside the listed phases; returning an empty text keeps the result
    // usable for %s and Pad.
    return "";
}

bool ParseTime(const char* s, UtcSeconds& out) {
    int y, mo, d, h = 0, mi = 0, sec = 0;
    const int n = std::sscanf(s, "%d-%d-%d %d:%d:%d", &y, &mo, &d, &h, &mi, &sec);
    // The three date parts are required and have no starting values, so they may not be read
    // before this test. Hour, minute and second stay 0 when left out, which makes a bare date mean
    // midnight.
    if (n < 3) return false;
    // Packs the date into decimal digits, year first, so month 3 and day 5 end the number in 0305.
    // The caller's time is written only once this date is accepted.
    const Date date = y * 10000 + mo * 100 + d;
    if (!IsValidDate(date)) return false;
    out = BeijingTime(date, h, mi, sec);
    return true;
}

// strtol stops at the comma by itself, so "1,1001" gives 1 and 1001. An empty text gives an empty
// list, a trailing comma adds nothing, and an item without digits becomes 0.
std::vector<std::int32_t> ParseList(const char* s) {
    std::vector<std::int32_t> out;
    for (const char* p = s; *p;) {
        out.push_back(std::int32_t(std::strtol(p, nullptr, 10)));
        const char* comma = std::strchr(p, ',');
        if (!comma) break;
        p = comma + 1;
    }
    return out;
}

void Usage() {
    std::fprintf(stderr,
                 "usage: marketsim-quotes [--time \"YYYY-MM-DD HH:MM[:SS]\"] [--now] [--seed N] [--market ID[,ID]]\n"
                 "                        [--block ID] [--sort pct|last|volume|amount|code|turnover|amplitude]\n"
                 "                        [--asc] [--count N] [--detail MARKET:CODE] [--data DIR] [--user DIR]\n");
}

void PrintDetail(const Engine& e, const MerchKey& key) {
    const Universe& u = e.GetUniverse();
    const int idx = u.Find(key);
    Quote q;
    // The index test comes first: a negative idx must not reach the Merchs() lookup below, and the
    // quote is then not asked for.
    if (idx < 0 || !e.GetQuote(key, q)) {
        std::printf("unknown merchandise %d:%s\n", key.market, key.code.c_str());
        return;
    }
    const MerchInfo& m = u.Merchs()[size_t(idx)];
    const int dec = m.decimals;
    std::printf("%s %s  %s  %s  trading day %d\n", m.code.c_str(), m.name.c_str(), KindName(m.kind),
                PhaseName(q.phase), int(q.tradingDay));
    // The strings from Num and Big are temporaries that live until the printf statement ends, so
    // their c_str() pointers are valid here but must not be stored.
    std::printf("  last %s  prev %s  open %s  high %s  low %s  vol %s  amount %s\n", Num(q.last, dec).c_str(),
                Num(q.prevClose, dec).c_str(), Num(q.open, dec).c_str(), Num(q.high, dec).c_str(),
                Num(q.low, dec).c_str(), Big(double(q.volume)).c_str(), Big(q.amount).c_str());
    // Only the levels the market's book has: ten in Hong Kong (with their orders), five elsewhere.
    const int levels = u.MarketOf(m).exchange == 2 ? kLevels : 5;
    // Asks run from the deepest level down to ask1 and bids from bid1 onwards, so the best two
    // prices meet in the middle as in a usual order book.
    for (int k = levels - 1; k >= 0; --k)
        std::printf("  ask%-2d %10s %10lld %5d\n", k + 1, Num(q.ask[k], dec).c_str(), (long long)q.askVolume[k], q.askOrders[k]);
    for (int k = 0; k < levels; ++k)
        std::printf("  bid%-2d %10s %10lld %5d\n", k + 1, Num(q.bid[k], dec).c_str(), (long long)q.bidVolume[k], q.bidOrders[k]);
    // This line and the next block appear only when the quote carries such data; zero in casRef or
    // vcmStart means there is nothing to print.
    if (q.casRef > 0)
        std::printf("  closing auction: ref %s  band %s-%s  imbalance %lld %c\n", Num(q.casRef, dec).c_str(),
                    Num(q.casLower, dec).c_str(), Num(q.casUpper, dec).c_str(), (long long)q.imbalanceQty,
                    q.imbalanceDirection);
    if (q.vcmStart > 0) {
        // Seconds of the day become hours and minutes by division: 37500 / 3600 is 10 and 37500 /
        // 60 % 60 is 25, so 10:25.
        const int a = LocalSecondOfDay(q.vcmStart), b = LocalSecondOfDay(q.vcmEnd);
        std::printf("  volatility control %02d:%02d-%02d:%02d: ref %s  band %s-%s\n", a / 3600, a / 60 % 60, b / 3600,
                    b / 60 % 60, Num(q.vcmRef, dec).c_str(), Num(q.vcmLower, dec).c_str(), Num(q.vcmUpper, dec).c_str());
    }
    const auto bars = e.LastDayBars(key, 5);
    std::printf("  last day bars:\n");
    for (const Bar& b : bars)
        std::printf("    %d  O %s  H %s  L %s  C %s  V %s\n", int(b.date), Num(b.open, dec).c_str(),
                    Num(b.high, dec).c_str(), Num(b.low, dec).c_str(), Num(b.close, dec).c_str(),
                    Big(double(b.volume)).c_str());
    // The first call serves only to learn the total, from which the start of the last eight is
    // worked out: 20 ticks start at 12. With eight or fewer it starts at 0, as the unsigned
    // subtraction would otherwise wrap.
    const TickPage page = e.Ticks(key, 0, 0);
    const TickPage tail = e.Ticks(key, page.total > 8 ? page.total - 8 : 0, 8);
    std::printf("  last ticks (%zu today):\n", page.total);
    for (const Tick& t : tail.ticks) {
        const int s = LocalSecondOfDay(t.time);
        // A tick that is neither a buy nor a sell is marked with a dash.
        std::printf("    %02d:%02d:%02d  %s  %lld %s\n", s / 3600, s / 60 % 60, s % 60, Num(t.price, dec).c_str(),
                    (long long)t.volume, t.side == Side::Buy ? "B" : t.side == Side::Sell ? "S" : "-");
    }
}

}  // namespace

int main(int argc, char** argv) {
    EngineConfig cfg;
    // A fixed time rather than the clock, so that runs with the same options can be compared;
    // --time and --now replace it, and the later of the two on the command line wins.
    UtcSeconds t = BeijingTime(20261216, 14, 30);
    RankQuery q;
    q.count = 30;
    MerchKey detail;
    bool haveDetail = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
        // Hands out the option's value and steps i over it, so the loop does not read the value as
        // an option. It ends the program with code 2 when the command line stops short. Options
        // without a value must not call it, or they would swallow the next argument.
        auto need = [&]() {
            if (!v) {
                Usage();
                std::exit(2);
            }
            ++i;
            return v;
        };
        if (a == "--time") {
            if (!ParseTime(need(), t)) {
                std::fprintf(stderr, "bad time\n");
                return 2;
            }
        } else if (a == "--now") {
            t = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
        } else if (a == "--seed") {
            cfg.seed = std::strtoull(need(), nullptr, 10);
        } else if (a == "--market") {
            q.markets = ParseList(need());
        } else if (a == "--block") {
            q.blockId = std::int32_t(std::strtol(need(), nullptr, 10));
        } else if (a == "--sort") {
            const std::string s = need();
            if (s == "pct") q.field = SortField::ChangePercent;
            else if (s == "last") q.field = SortField::Last;
            else if (s == "volume") q.field = SortField::Volume;
            else if (s == "amount") q.field = SortField::Amount;
            else if (s == "code") q.field = SortField::Code;
            else if (s == "turnover") q.field = SortField::Turnover;
            else if (s == "amplitude") q.field = SortField::Amplitude;
            else { Usage(); return 2; }
        } else if (a == "--asc") {
            q.descending = false;
        } else if (a == "--count") {
            q.count = size_t(std::strtoul(need(), nullptr, 10));
        } else if (a == "--detail") {
            const std::string s = need();
            // Splits at the first colon: "1:600000" becomes market 1 and code "600000". The code
            // stays text, so leading zeros are kept.
            const size_t colon = s.find(':');
            if (colon == std::string::npos) { Usage(); return 2; }
            detail = MerchKey(std::int32_t(std::stol(s.substr(0, colon))), s.substr(colon + 1));
            haveDetail = true;
        } else if (a == "--data") {
            cfg.dataDir = need();
        } else if (a == "--user") {
            cfg.userDataDir = need();
        } else {
            Usage();
            return 2;
        }
    }
    // Done after all options are read, so sorting by code is ascending wherever --sort and --asc
    // stand.
    if (q.field == SortField::Code) q.descending = false;
    // The default markets apply only when neither a market nor a block was chosen; adding them to
    // a --block request would change what it asks for.
    if (q.markets.empty() && q.blockId < 0) q.markets = {1, 1001, 1004, 1008};

    // The engine gets its configuration here, so the seed and directories must be settled before
    // this line.
    Engine e(cfg);
    // A load error is only reported, on stderr, and the program goes on to print with what the
    // engine has.
    if (!e.LoadError().empty()) std::fprintf(stderr, "warning: %s\n", e.LoadError().c_str());
    // The time is set before any quote is read, since both the detail view and the table ask the
    // engine for its quotes afterwards.
    e.SetTime(t);
    const int sec = LocalSecondOfDay(t);
    std::printf("模拟行情  %d %02d:%02d:%02d (北京时间)  seed %llu\n", int(LocalDate(t)), sec / 3600, sec / 60 % 60,
                sec % 60, (unsigned long long)cfg.seed);
    // The detail view replaces the table, so the sort, market and count options have no effect on
    // it. The exit code is 0 even when the key is unknown.
    if (haveDetail) {
        PrintDetail(e, detail);
        return 0;
    }
    const RankResult r = e.Rank(q);
    const Universe& u = e.GetUniverse();
    // These column widths are repeated in the row printf below; change both together or the
    // headings no longer stand over their values.
    std::printf("%s%s%s%s%s%s%s%s%s%s\n", Pad("代码", 9).c_str(), Pad("名称", 16).c_str(), Pad("最新", 10, true).c_str(),
                Pad("涨跌", 9, true).c_str(), Pad("涨跌幅", 9, true).c_str(), Pad("成交量", 11, true).c_str(),
                Pad("成交额", 11, true).c_str(), Pad("买一", 10, true).c_str(), Pad("卖一", 10, true).c_str(),
                Pad("状态", 10, true).c_str());
    for (const Quote& x : r.quotes) {
        // merchIndex is a position in the universe's own list, which supplies the code, the name
        // and the number of decimals for the prices of this row.
        const MerchInfo& m = u.Merchs()[x.merchIndex];
        const int dec = m.decimals;
        std::printf("%s%s%s%s%s%s%s%s%s%s\n", Pad(m.code, 9).c_str(), Pad(m.name, 16).c_str(),
                    Pad(Num(x.last, dec), 10, true).c_str(), Pad(Num(x.Change(), dec), 9, true).c_str(),
                    Pad(Num(x.ChangePercent(), 2) + "%", 9, true).c_str(), Pad(Big(double(x.volume)), 11, true).c_str(),
                    Pad(Big(x.amount), 11, true).c_str(), Pad(Num(x.bid[0], dec), 10, true).c_str(),
                    Pad(Num(x.ask[0], dec), 10, true).c_str(), Pad(PhaseName(x.phase), 10, true).c_str());
    }
    std::printf("%zu of %zu\n", r.quotes.size(), r.total);
    return 0;
}
