/*
 * Builds the table of markets and merchandise from two CSV texts and answers lookups on it. Parse
 * reads the markets first, because each merchandise row starts from its market's defaults, then
 * Index links derivatives to what they follow and BuildBlocks groups the merchandise. Links, block
 * members and the key map all hold positions in merchs_, so its order must not change without
 * rebuilding them. AddSynthetic appends to the end for that reason and rebuilds the blocks
 * afterwards.
 */
#include <marketsim/universe.h>

#include "csv.h"
#include "embedded_data.h"
#include "gen.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <map>
#include <cstdio>
#include <sstream>

namespace marketsim {

using detail::ParseDouble;
using detail::ParseInt64;

const char* KindName(Kind k) {
    switch (k) {
    case Kind::Stock: return "stock";
    case Kind::Index: return "index";
    case Kind::Fund: return "fund";
    case Kind::Warrant: return "warrant";
    case Kind::Cbbc: return "cbbc";
    case Kind::Future: return "future";
    case Kind::Option: return "option";
    case Kind::Bond: return "bond";
    }
    return "?";
}

// Feeds the market's four bytes, lowest first, then a colon and the code, so the value doesn't
// depend on the machine's byte order. The hash seeds generated figures, such as the share counts
// and prices in AddSynthetic, so any change to it changes those too.
std::uint64_t MerchHash(std::int32_t market, std::string_view code) {
    std::uint64_t h = 1469598103934665603ull;
    auto feed = [&h](unsigned char c) {
        h ^= c;
        h *= 1099511628211ull;
    };
    for (int i = 0; i < 4; ++i) feed((unsigned char)(std::uint32_t(market) >> (8 * i)));
    feed(':');
    for (char c : code) feed((unsigned char)c);
    return detail::SplitMix(h);
}

// Works on whole price units: with 2 decimals a price of 10.50 becomes 1050, the grid gives the
// tick there in units, and a tick of 1 unit comes back as 0.01.
double MerchInfo::TickSize(double price) const {
    double scale = 1;
    for (int i = 0; i < decimals; ++i) scale *= 10;
    detail::Grid g{tickUnits};
    return double(g.TickAt(std::llround(price * scale))) / scale;
}

namespace {

// Matches the lower-case names exactly and leaves k untouched when none fits.
bool ParseKind(std::string_view s, Kind& k) {
    static const std::pair<const char*, Kind> kinds[] = {
        {"stock", Kind::Stock},     {"index", Kind::Index}, {"fund", Kind::Fund},     {"warrant", Kind::Warrant},
        {"cbbc", Kind::Cbbc},       {"future", Kind::Future}, {"option", Kind::Option}, {"bond", Kind::Bond}};
    for (const auto& [name, kind] : kinds)
        if (s == name) { k = kind; return true; }
    return false;
}

// Zero or a negative n gives 1.
std::int64_t Pow10(int n) {
    std::int64_t v = 1;
    while (n-- > 0) v *= 10;
    return v;
}

// Header-driven rows: fields are looked up by column name.
struct Table {
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;
    // Runs parallel to rows: the source line of each one, kept for error messages.
    std::vector<int> lines;
    // Returns -1 for an absent column, which Field then reads as empty text; this is how optional
    // columns work.
    int Col(std::string_view name) const {
        for (size_t i = 0; i < header.size(); ++i)
            if (header[i] == name) return int(i);
        return -1;
    }
};

Table ReadTable(std::string_view text) {
    Table t;
    std::vector<std::string> fields;
    detail::ForEachCsvLine(text, [&](int lineNo, std::string_view line) {
        detail::SplitCsv(line, fields);
        // The header stays empty until the first line arrives, so that line becomes the header and
        // the later ones become rows.
        if (t.header.empty()) t.header = fields;
        else {
            t.rows.push_back(fields);
            t.lines.push_back(lineNo);
        }
        return true;
    });
    return t;
}

// A row shorter than the header is accepted, and its missing cells read as empty.
std::string Field(const Table& t, const std::vector<std::string>& row, int col) {
    return col >= 0 && size_t(col) < row.size() ? row[size_t(col)] : std::string();
}

// An empty file counts as read and gives empty text; only a file that can't be opened fails.
bool ReadFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

std::string LineError(const char* file, int line, const std::string& what) {
    return std::string(file) + ":" + std::to_string(line) + ": " + what;
}

}  // namespace

// Shares one profile among equal session, auction, calendar and time zone settings, and returns
// its index. An index is used because profiles_ grows during loading and a pointer into it could
// dangle. Returns -1, with the reason in error, when the session texts don't parse.
int Universe::ProfileFor(std::string_view sessions, std::string_view auction, CalendarId cal, int tz, std::string* error) {
    std::string key = std::string(sessions) + "/" + std::string(auction) + "/" + std::to_string(int(cal)) + "/" + std::to_string(tz);
    for (size_t i = 0; i < profileKeys_.size(); ++i)
        if (profileKeys_[i] == key) return int(i);
    SessionProfile p;
    if (!SessionProfile::Parse(sessions, auction, p)) {
        if (error) *error = "bad sessions \"" + std::string(sessions) + "\" or auction \"" + std::string(auction) + "\"";
        return -1;
    }
    p.calendar = cal;
    p.tzMinutes = tz;
    profiles_.push_back(std::move(p));
    // The two vectors must grow together, since the search above returns a position in
    // profileKeys_ as the index into profiles_.
    profileKeys_.push_back(std::move(key));
    return int(profiles_.size() - 1);
}

// Loads into a local universe and moves it to out only at the end, so a failure at any row leaves
// out as it was. The first bad row stops the load, and error may be null.
bool Universe::Parse(std::string_view marketsCsv, std::string_view universeCsv, Universe& out, std::string* error) {
    Universe u;
    std::string err;
    auto fail = [&](std::string e) {
        if (error) *error = std::move(e);
        return false;
    };

    const Table mt = ReadTable(marketsCsv);
    const int cId = mt.Col("id"), cName = mt.Col("name"), cEx = mt.Col("exchange"), cRt = mt.Col("report_type"),
              cCal = mt.Col("calendar"), cTz = mt.Col("tz_minutes"), cDec = mt.Col("decimals"), cTick = mt.Col("tick"),
              cLot = mt.Col("lot"), cSes = mt.Col("sessions"), cAuc = mt.Col("auction");
    if (cId < 0 || cName < 0 || cRt < 0 || cSes < 0) return fail("markets.csv: missing columns");
    std::map<std::int32_t, double> marketTick;  // tick as a price (0 = spread table)
    for (size_t i = 0; i < mt.rows.size(); ++i) {
        const auto& r = mt.rows[i];
        MarketInfo m;
        long long v = 0;
        if (!ParseInt64(Field(mt, r, cId), v)) return fail(LineError("markets.csv", mt.lines[i], "bad id"));
        m.id = std::int32_t(v);
        m.name = Field(mt, r, cName);
        // An optional number that doesn't parse leaves the member's default in place, unlike id
        // and report_type, which reject the row.
        if (ParseInt64(Field(mt, r, cEx), v)) m.exchange = std::int32_t(v);
        if (!ParseInt64(Field(mt, r, cRt), v)) return fail(LineError("markets.csv", mt.lines[i], "bad report_type"));
        m.reportType = std::int32_t(v);
        const CalendarId cal = Field(mt, r, cCal) == "HK" ? CalendarId::HongKong : CalendarId::China;
        if (ParseInt64(Field(mt, r, cTz), v)) m.tzMinutes = std::int32_t(v);
        // Decimals have to be read before the tick, which is converted to units of that precision
        // below.
        if (ParseInt64(Field(mt, r, cDec), v)) m.decimals = std::int32_t(v);
        const std::string tick = Field(mt, r, cTick);
        double tv = 0;
        // The word hk selects the spread table, marked by zero tick units, and sets 3 decimals
        // whatever the decimals column says.
        if (tick == "hk") {
            m.tickUnits = 0;
            m.decimals = 3;
        } else if (ParseDouble(tick, tv) && tv > 0) {
            // A tick of 0.05 with 2 decimals is 5 units. One finer than the decimals is raised to
            // 1 unit, because 0 would mean the spread table.
            m.tickUnits = std::max<std::int64_t>(1, std::llround(tv * double(Pow10(m.decimals))));
        }
        // Kept as a price rather than in units, so a merchandise with its own number of decimals
        // can scale it anew.
        marketTick[m.id] = m.tickUnits ? double(m.tickUnits) / double(Pow10(m.decimals)) : 0.0;
        if (ParseInt64(Field(mt, r, cLot), v)) m.lotSize = std::int32_t(v);
        m.sessionText = Field(mt, r, cSes);
        m.auctionText = Field(mt, r, cAuc);
        m.profile = u.ProfileFor(m.sessionText, m.auctionText, cal, m.tzMinutes, &err);
        if (m.profile < 0) return fail(LineError("markets.csv", mt.lines[i], err));
        if (u.FindMarket(m.id)) return fail(LineError("markets.csv", mt.lines[i], "duplicate market id"));
        u.markets_.push_back(std::move(m));
    }

    const Table ut = ReadTable(universeCsv);
    const int uMarket = ut.Col("market"), uCode = ut.Col("code"), uName = ut.Col("name"), uPy = ut.Col("pinyin"),
              uKind = ut.Col("kind"), uTotal = ut.Col("total_wan"), uFloat = ut.Col("float_wan"), uBase = ut.Col("base"),
              uSector = ut.Col("sector"), uRegion = ut.Col("region"), uConcepts = ut.Col("concepts"),
              uExtra = ut.Col("extra");
    // These columns must exist; the others may be absent and leave defaults.
    if (uMarket < 0 || uCode < 0 || uName < 0 || uKind < 0 || uBase < 0)
        return fail("universe.csv: missing columns");
    for (size_t i = 0; i < ut.rows.size(); ++i) {
        const auto& r = ut.rows[i];
        const int line = ut.lines[i];
        MerchInfo m;
        long long v = 0;
        if (!ParseInt64(Field(ut, r, uMarket), v)) return fail(LineError("universe.csv", line, "bad market"));
        m.market = std::int32_t(v);
        // The pointer stays valid through the row because markets_ no longer grows at this point.
        const MarketInfo* mk = u.FindMarket(m.market);
        if (!mk) return fail(LineError("universe.csv", line, "unknown market " + std::to_string(v)));
        m.code = Field(ut, r, uCode);
        m.name = Field(ut, r, uName);
        m.pinyin = Field(ut, r, uPy);
        if (m.code.empty()) return fail(LineError("universe.csv", line, "empty code"));
        if (!ParseKind(Field(ut, r, uKind), m.kind)) return fail(LineError("universe.csv", line, "bad kind"));
        double d = 0;
        // The file gives shares in units of ten thousand: 1.5 is stored as 15000.
        if (ParseDouble(Field(ut, r, uTotal), d)) m.totalShares = std::llround(d * 1e4);
        if (ParseDouble(Field(ut, r, uFloat), d)) m.floatShares = std::llround(d * 1e4);
        // Writing the test as !(x > 0) rejects NaN as well as zero and negative prices.
        if (!ParseDouble(Field(ut, r, uBase), m.basePrice) || !(m.basePrice > 0))
            return fail(LineError("universe.csv", line, "bad base price"));
        m.sector = Field(ut, r, uSector);
        m.region = Field(ut, r, uRegion);
        {
            // Splits on semicolons, trims and drops empty parts, so "a; b;;c" gives a, b and c.
            // The views point into this string, which must outlive the loop.
            std::string all = Field(ut, r, uConcepts);
            std::string_view rest = all;
            while (!rest.empty()) {
                const size_t semi = rest.find(';');
                std::string_view c = detail::Trim(rest.substr(0, semi));
                if (!c.empty()) m.concepts.emplace_back(c);
                rest = semi == std::string_view::npos ? std::string_view() : rest.substr(semi + 1);
            }
        }
        m.lotSize = mk->lotSize;
        m.decimals = mk->decimals;
        // From here the market's tick, sessions and auction are only starting values that the
        // extra items may replace.
        double tick = marketTick[m.market];
        std::string sessions = mk->sessionText, auction = mk->auctionText;
        std::int64_t vol = -1;
        double amt = 0;

        std::string extra = Field(ut, r, uExtra);
        std::string_view rest = extra;
        while (!rest.empty()) {
            const size_t semi = rest.find(';');
            std::string_view kv = detail::Trim(rest.substr(0, semi));
            rest = semi == std::string_view::npos ? std::string_view() : rest.substr(semi + 1);
            if (kv.empty()) continue;
            const size_t eq = kv.find('=');
            if (eq == std::string_view::npos) return fail(LineError("universe.csv", line, "bad extra item"));
            const std::string_view key = kv.substr(0, eq), val = kv.substr(eq + 1);
            double x = 0;
            // Each value is tried as a number once; keys that take text simply ignore the outcome.
            const bool num = ParseDouble(val, x);
            // Records the error and yields false on a bad value, so each branch can return at
            // once. NaN fails the range tests too.
            auto need = [&](bool ok) { return ok ? true : fail(LineError("universe.csv", line, "bad value for " + std::string(key))); };
            if (key == "lot") { if (!need(num && x >= 1)) return false; m.lotSize = std::int32_t(x); }
            else if (key == "dec") { if (!need(num && x >= 0 && x <= 6)) return false; m.decimals = int(x); }
            else if (key == "tick") {
                if (val == "hk") tick = 0;
                else { if (!need(num && x > 0)) return false; tick = x; }
            }
            else if (key == "mult") { if (!need(num && x > 0)) return false; m.multiplier = x; }
            else if (key == "limit") { if (!need(num && x >= 0 && x < 1)) return false; m.limitRatio = x; }
            else if (key == "sigma") { if (!need(num && x > 0 && x < 1)) return false; m.volatility = x; }
            else if (key == "vol") { if (!need(num && x > 0)) return false; vol = std::llround(x); }
            else if (key == "amt") { if (!need(num && x > 0)) return false; amt = x; }
            else if (key == "oi") { if (!need(num && x >= 0)) return false; m.baseOpenInterest = std::llround(x); }
            else if (key == "sessions") sessions = std::string(val);
            else if (key == "auction") auction = std::string(val);
            else if (key == "expiry") { if (!need(num && IsValidDate(Date(x)))) return false; m.expiry = Date(x); }
            else if (key == "strike") { if (!need(num)) return false; m.strike = x; }
            else if (key == "cp") m.optionType = val.empty() ? 0 : val[0];
            else if (key == "under") m.underlying = std::string(val);
            else if (key == "ashare") m.aShare = std::string(val);
            else if (key == "vcm") {
                // HHMM, the daily start of a volatility-control window.
                const int hhmm = int(x);
                // The comparison with hhmm refuses fractions, and the last two digits must be real
                // minutes: 1475 is rejected.
                if (!need(num && x == double(hhmm) && hhmm >= 0 && hhmm / 100 < 24 && hhmm % 100 < 60)) return false;
                // 1430 becomes 14 * 60 + 30 = 870 minutes after midnight.
                m.vcmMinute = hhmm / 100 * 60 + hhmm % 100;
            }
            else if (key == "cas") { if (!need(num && (x == 0 || x == 1))) return false; m.cas = x == 1; }
            else if (key == "ratio") { if (!need(num && x > 0)) return false; m.conversionRatio = x; }
            else if (key == "issued") { if (!need(num && x > 0)) return false; m.issued = std::llround(x); }
            else if (key == "call") { if (!need(num && x > 0)) return false; m.callLevel = x; }
            else if (key == "iv") { if (!need(num && x > 0 && x < 5)) return false; m.optionVolatility = x; }
            else return fail(LineError("universe.csv", line, "unknown extra key " + std::string(key)));
        }
        // Units are worked out only after the loop, because dec and tick may come in either order.
        // The spread table again sets 3 decimals, over any dec item.
        if (tick == 0) {
            m.decimals = 3;
            m.tickUnits = 0;
        } else {
            // A market tick of 0.01 becomes 10 units for a merchandise with 3 decimals, and 1 unit
            // for one with 2.
            m.tickUnits = std::max<std::int64_t>(1, std::llround(tick * double(Pow10(m.decimals))));
        }
        const bool mainland = mk->reportType == 1 || mk->reportType == 3;
        // Zero stands for "not given", so an explicit limit=0 on a mainland stock or fund also
        // ends up with a default here.
        if (m.limitRatio == 0 && mainland && (m.kind == Kind::Stock || m.kind == Kind::Fund)) {
            const bool wide = m.code.rfind("300", 0) == 0 || m.code.rfind("301", 0) == 0 || m.code.rfind("688", 0) == 0 ||
                              m.code.rfind("689", 0) == 0;
            const bool st = m.name.find("ST") != std::string::npos;
            // ST in the name wins over the code: such a stock gets 5% even when its code starts
            // with 300 or 688.
            m.limitRatio = st ? 0.05 : (wide ? 0.2 : 0.1);
        }
        // Has to follow the limit, which it reads for stocks: 0.2 gives 0.03, 0.05 gives 0.018,
        // and 0.1 or no limit gives 0.022. On exchange 2 a stock gets 0.02 whatever its limit.
        if (m.volatility == 0) {
            switch (m.kind) {
            case Kind::Stock:
                m.volatility = m.limitRatio >= 0.2 ? 0.03 : (m.limitRatio > 0 && m.limitRatio < 0.1 ? 0.018 : 0.022);
                if (mk->exchange == 2) m.volatility = 0.02;
                break;
            case Kind::Index: m.volatility = 0.011; break;
            case Kind::Fund: m.volatility = 0.012; break;
            case Kind::Warrant: m.volatility = 0.07; break;
            case Kind::Cbbc: m.volatility = 0.06; break;
            case Kind::Future: m.volatility = 0.013; break;
            case Kind::Option: m.volatility = 0.06; break;
            case Kind::Bond: m.volatility = 0.002; break;
            }
        }
        // A volume given in the row comes first, then an estimate from the share count, then a
        // flat million, so baseVolume is set for each kind.
        if (vol > 0) m.baseVolume = vol;
        else if (m.kind == Kind::Stock && m.floatShares > 0) {
            // Dear shares turn over less: about 1% a day at 20 yuan, 0.2% at 500.
            const double turnover = (mk->exchange == 2 ? 0.003 : 0.01) * std::clamp(std::sqrt(20.0 / m.basePrice), 0.2, 2.0);
            // With 100 million floating shares at 20 yuan the root is 1 and the volume 1,000,000.
            // At 5 yuan or less the factor is capped at 2, at 500 or more it is held at 0.2.
            m.baseVolume = std::llround(double(m.floatShares) * turnover);
        }
        else if (m.kind == Kind::Fund && m.totalShares > 0) m.baseVolume = std::llround(double(m.totalShares) * 0.03);
        else m.baseVolume = 1000000;
        // An index trades no shares of its own: its amount is its constituents', their shares at
        // their own prices. The multiplier turns volume times level into that amount, so amount
        // over volume and multiplier stays at the index's level as for anything else.
        if (amt > 0) {
            if (m.kind != Kind::Index) return fail(LineError("universe.csv", line, "amt is for indexes"));
            // Needs the final baseVolume. For an amount of 5 billion, a volume of 1,000,000 and a
            // level of 4000 the multiplier is 5e9 / 4e9 = 1.25.
            m.multiplier = amt / (double(m.baseVolume) * m.basePrice);
        }
        // Sessions and auction may be the row's own, but calendar and time zone come from the
        // market. The calendar is passed by value, so the call may grow profiles_.
        m.profile = u.ProfileFor(sessions, auction, u.profiles_[size_t(mk->profile)].calendar, mk->tzMinutes, &err);
        if (m.profile < 0) return fail(LineError("universe.csv", line, err));
        m.hash = MerchHash(m.market, m.code);
        if (u.byKey_.count(std::to_string(m.market) + ":" + m.code))
            return fail(LineError("universe.csv", line, "duplicate merchandise " + m.code));
        // The current size is the position m is about to take, and m.code must be read before the
        // move below empties it.
        u.byKey_[std::to_string(m.market) + ":" + m.code] = std::uint32_t(u.merchs_.size());
        u.merchs_.push_back(std::move(m));
    }
    // Links are made once the table is complete, since a warrant may stand before its underlying
    // in the file.
    u.Index();
    u.BuildBlocks();
    out = std::move(u);
    return true;
}

Universe Universe::Embedded() {
    Universe u;
    std::string err;
    Parse(detail::kEmbeddedMarkets, detail::kEmbeddedUniverse, u, &err);
    return u;
}

bool Universe::LoadFolder(const std::string& dir, Universe& out, std::string* error) {
    std::string markets, universe;
    // An empty dir leaves the file names bare, so they are looked up in the working directory.
    const std::string base = dir.empty() || dir.back() == '/' ? dir : dir + "/";
    if (!ReadFile(base + "markets.csv", markets)) {
        if (error) *error = "cannot read " + base + "markets.csv";
        return false;
    }
    if (!ReadFile(base + "universe.csv", universe)) {
        if (error) *error = "cannot read " + base + "universe.csv";
        return false;
    }
    return Parse(markets, universe, out, error);
}

void Universe::Index() {
    byKey_.clear();
    for (size_t i = 0; i < merchs_.size(); ++i) byKey_[std::to_string(merchs_[i].market) + ":" + merchs_[i].code] = std::uint32_t(i);
    // A warrant's underlying: the share or index of that code on the warrant's exchange; so for
    // an option priced from its underlying.
    for (auto& w : merchs_) {
        // Cleared first, so that running Index again leaves no stale link.
        w.underlyingIndex = -1;
        // An option is linked here only when its row gave an iv; the others keep -1 and walk on
        // their own.
        const bool priced = w.kind == Kind::Option && w.optionVolatility > 0;
        if ((w.kind != Kind::Warrant && w.kind != Kind::Cbbc && !priced) || w.underlying.empty()) continue;
        const MarketInfo* wm = FindMarket(w.market);
        for (const auto& mk : markets_) {
            if (!wm || mk.exchange != wm->exchange) continue;
            const int i = Find(mk.id, w.underlying);
            // A code that isn't found is given the kind Warrant, which both tests below refuse, so
            // merchs_ is not indexed with -1.
            const Kind k = i >= 0 ? merchs_[size_t(i)].kind : Kind::Warrant;
            // A priced option follows only a stock or an index. A warrant or CBBC may follow
            // anything except another warrant or CBBC. The first market that fits, in file order,
            // wins.
            if (priced ? (k == Kind::Stock || k == Kind::Index) : (i >= 0 && k != Kind::Warrant && k != Kind::Cbbc)) {
                w.underlyingIndex = i;
                break;
            }
        }
        // The option is priced from its underlying unless a future of the same month turns up
        // below. For warrants and CBBCs it stays -1.
        w.pricingIndex = priced ? w.underlyingIndex : -1;
        if (priced && w.underlyingIndex >= 0 && w.expiry > 0) {
            const int f = MonthFutureOf(w);
            if (f >= 0) w.pricingIndex = f;
        }
    }
}

// The product letters a contract code starts with ("HSI" of HSI17000L6 and of HSI6Z).
static std::string_view ProductLetters(std::string_view code) {
    size_t n = 0;
    while (n < code.size() && std::isalpha(static_cast<unsigned char>(code[n]))) ++n;
    // The view points into the caller's text and is empty when the code starts with a digit.
    return code.substr(0, n);
}

// Finds the future that shares the option's expiry, underlying, product letters and exchange. The
// letters keep apart products that share an underlying and an expiry. The first match in file
// order wins, and -1 leaves the option on its underlying.
int Universe::MonthFutureOf(const MerchInfo& option) const {
    const MarketInfo* om = FindMarket(option.market);
    const std::string_view product = ProductLetters(option.code);
    // Without letters, any two codes that start with digits would count as the same product, so
    // such options get no future.
    if (!om || product.empty()) return -1;
    for (size_t i = 0; i < merchs_.size(); ++i) {
        const MerchInfo& f = merchs_[i];
        if (f.kind != Kind::Future || f.expiry != option.expiry || f.underlying != option.underlying ||
            ProductLetters(f.code) != product)
            continue;
        const MarketInfo* fm = FindMarket(f.market);
        if (fm && fm->exchange == om->exchange) return int(i);
    }
    return -1;
}

// Gives the premium in percent and the gearing as a multiple. Both are set to zero first, so a
// caller that ignores a false return sees zeros and no stale figures.
bool WarrantFigures(const MerchInfo& w, double price, double underlyingPrice, double& premium, double& gearing) {
    premium = gearing = 0;
    if ((w.kind != Kind::Warrant && w.kind != Kind::Cbbc) || (w.optionType != 'C' && w.optionType != 'P') ||
        !(w.strike > 0) || !(w.conversionRatio > 0) || !(price > 0) || !(underlyingPrice > 0))
        return false;
    // The price of exposure to one whole underlying: at 0.5 with a ratio of 10 it is 5.
    const double cost = price * w.conversionRatio;
    // Measures how far the underlying must move to break even. With strike 100, cost 5 and the
    // underlying at 102, a call gives 3 / 102 = 2.94% and a put 7 / 102 = 6.86%.
    premium = (w.optionType == 'C' ? w.strike + cost - underlyingPrice : underlyingPrice - w.strike + cost) /
              underlyingPrice * 100.0;
    // In the same example 102 / 5 = 20.4.
    gearing = underlyingPrice / cost;
    return true;
}

// A null result means an unknown id. The pointer refers into markets_, so it lasts only until that
// vector grows or is replaced.
const MarketInfo* Universe::FindMarket(std::int32_t id) const {
    for (const auto& m : markets_)
        if (m.id == id) return &m;
    return nullptr;
}

const MarketInfo& Universe::MarketOf(const MerchInfo& m) const {
    const MarketInfo* mk = FindMarket(m.market);
    return *mk;  // every merchandise was checked against the market table when loaded
}

int Universe::Find(std::int32_t market, std::string_view code) const {
    // This text must match the keys written by Parse, Index and AddSynthetic. The market is part
    // of it because one code may be listed in several markets.
    std::string key = std::to_string(market);
    key += ':';
    key += code;
    auto it = byKey_.find(key);
    return it == byKey_.end() ? -1 : int(it->second);
}

std::vector<std::uint32_t> Universe::MerchsOfMarket(std::int32_t market) const {
    std::vector<std::uint32_t> out;
    for (size_t i = 0; i < merchs_.size(); ++i)
        if (merchs_[i].market == market) out.push_back(std::uint32_t(i));
    return out;
}

// The result points into blocks_ and dangles once BuildBlocks has run again, as it does in
// AddSynthetic.
const Block* Universe::FindBlock(std::int32_t id) const {
    for (const auto& b : blocks_)
        if (b.id == id) return &b;
    return nullptr;
}

// Lists a market's merchandise that warrants or CBBCs are written on. Marking flags first means an
// underlying with many warrants appears once. Options don't count here, even when they are linked.
std::vector<std::uint32_t> Universe::MainMerchs(std::int32_t market) const {
    std::vector<bool> isUnderlying(merchs_.size(), false);
    for (const auto& w : merchs_)
        if ((w.kind == Kind::Warrant || w.kind == Kind::Cbbc) && w.underlyingIndex >= 0)
            isUnderlying[size_t(w.underlyingIndex)] = true;
    std::vector<std::uint32_t> out;
    for (size_t i = 0; i < merchs_.size(); ++i)
        if (merchs_[i].market == market && isUnderlying[i]) out.push_back(std::uint32_t(i));
    // Sorts positions by the code they stand for, as text, so the result doesn't follow file
    // order.
    std::sort(out.begin(), out.end(), [this](std::uint32_t a, std::uint32_t b) { return merchs_[a].code < merchs_[b].code; });
    return out;
}

const std::vector<std::int32_t>& StatisticsBlockIds() {
    // These ids have to agree with the Statistic rows of the fixed table in BuildBlocks.
    static const std::vector<std::int32_t> ids = {1999, 7700, 7701, 7702};
    return ids;
}

// Names may repeat between kinds, such as a sector and a concept; the block built first is
// returned.
const Block* Universe::FindBlock(std::string_view name) const {
    for (const auto& b : blocks_)
        if (b.name == name) return &b;
    return nullptr;
}

// Rebuilds the blocks from nothing, so it can run again after merchandise is added. Fixed blocks
// come first, then those named by the rows, then the derived ones.
void Universe::BuildBlocks() {
    blocks_.clear();
    struct Fixed { std::int32_t id; BlockKind kind; const char* name; bool (*pick)(const MerchInfo&); };
    static const auto aShare = [](const MerchInfo& m) {
        return m.kind == Kind::Stock && (m.market == 1 || m.market == 1001 || m.market == 1004 || m.market == 1008);
    };
    // The A share row has to stay first, because the derived groups take their stocks from
    // blocks_.front().
    static const Fixed fixed[] = {
        {2000, BlockKind::Market, "沪深A股", aShare},
        {2005, BlockKind::Market, "中小企业", [](const MerchInfo& m) { return m.kind == Kind::Stock && m.market == 1004; }},
        {2006, BlockKind::Market, "沪深创业板股", [](const MerchInfo& m) { return m.kind == Kind::Stock && m.market == 1008; }},
        {2007, BlockKind::Market, "科创板", [](const MerchInfo& m) { return m.kind == Kind::Stock && m.market == 1 && m.code.rfind("688", 0) == 0; }},
        // The blocks of the daily market statistics.
        {1999, BlockKind::Statistic, "全部A股", aShare},
        {7700, BlockKind::Statistic, "港股主板", [](const MerchInfo& m) { return m.kind == Kind::Stock && m.market == 2002; }},
        {7701, BlockKind::Statistic, "港股认股证", [](const MerchInfo& m) { return m.kind == Kind::Warrant && m.market == 2003; }},
        {7702, BlockKind::Statistic, "港股牛熊证", [](const MerchInfo& m) { return m.kind == Kind::Cbbc && m.market == 2004; }},
    };
    // These blocks are added even when empty, so their ids can be found in any universe.
    for (const auto& f : fixed) {
        Block b;
        b.id = f.id;
        b.kind = f.kind;
        b.name = f.name;
        for (size_t i = 0; i < merchs_.size(); ++i)
            if (f.pick(merchs_[i])) b.members.push_back(std::uint32_t(i));
        blocks_.push_back(std::move(b));
    }
    // Sector, concept and region blocks in order of first appearance, so ids are stable for a file.
    auto addTo = [this](BlockKind kind, std::int32_t firstId, const std::string& name, std::uint32_t idx) {
        if (name.empty()) return;
        for (auto& b : blocks_) {
            if (b.kind == kind && b.name == name) {
                // Positions arrive in ascending order, so comparing with the last member is enough
                // to stop a row that names a concept twice from being added twice.
                if (b.members.empty() || b.members.back() != idx) b.members.push_back(idx);
                return;
            }
        }
        // A new block takes the highest id of its kind plus one: the first sector is 3001, the
        // second 3002.
        std::int32_t id = firstId;
        for (const auto& b : blocks_)
            if (b.kind == kind) id = std::max(id, b.id + 1);
        Block b;
        b.id = id;
        b.kind = kind;
        b.name = name;
        b.members.push_back(idx);
        blocks_.push_back(std::move(b));
    };
    for (size_t i = 0; i < merchs_.size(); ++i) {
        const MerchInfo& m = merchs_[i];
        addTo(BlockKind::Sector, 3001, m.sector, std::uint32_t(i));
        for (const auto& c : m.concepts) addTo(BlockKind::Concept, 5001, c, std::uint32_t(i));
        addTo(BlockKind::Region, 7001, m.region, std::uint32_t(i));
    }
    // The style and curated groups, drawn from the A shares (block 2000, built first).
    const std::vector<std::uint32_t> aShares = blocks_.front().members;
    struct Derived { std::int32_t id; BlockKind kind; const char* name; bool (*pick)(const MerchInfo&, size_t); };
    static const Derived derived[] = {
        {8001, BlockKind::Style, "高价股", [](const MerchInfo& m, size_t) { return m.basePrice >= 30; }},
        {8002, BlockKind::Style, "低价股", [](const MerchInfo& m, size_t) { return m.basePrice > 0 && m.basePrice < 8; }},
        {8101, BlockKind::Curated, "精选组合", [](const MerchInfo&, size_t n) { return n < 30; }},
    };
    for (const auto& d : derived) {
        Block b;
        b.id = d.id;
        b.kind = d.kind;
        b.name = d.name;
        // aShares is a copy because adding to blocks_ can move the blocks. n counts A shares
        // rather than merchandise, so the curated block takes the first 30 of them in table order.
        for (size_t n = 0; n < aShares.size(); ++n)
            if (d.pick(merchs_[aShares[n]], n)) b.members.push_back(aShares[n]);
        // Unlike the fixed blocks, an empty group is left out.
        if (!b.members.empty()) blocks_.push_back(std::move(b));
    }
    AddBlockIndices();
}

// Fills the universe with made-up stocks until it holds total merchandise, real ones included.
// Figures come from the code's hash and the loop counter, so the same universe and total give the
// same stocks each time.
void Universe::AddSynthetic(size_t total) {
    std::vector<std::string> sectors, regions;
    for (const auto& b : blocks_) {
        if (b.kind == BlockKind::Sector) sectors.push_back(b.name);
        // Region names come from the existing blocks, less the one that doesn't suit stocks placed
        // in markets 1 and 1001.
        if (b.kind == BlockKind::Region && b.name != "香港") regions.push_back(b.name);
    }
    if (sectors.empty()) sectors.push_back("综合");
    if (regions.empty()) regions.push_back("上海");
    const MarketInfo* sh = FindMarket(1);
    const MarketInfo* sz = FindMarket(1001);
    if (!sh || !sz) return;
    // The bound on n ends the loop even if total is out of reach, so fewer stocks than asked for
    // may be added.
    for (size_t n = 0; merchs_.size() < total && n < 20000; ++n) {
        const bool shanghai = n % 2 == 0;
        const MarketInfo& mk = shanghai ? *sh : *sz;
        char code[8];
        // Even n fill market 1 from 690000 and odd n fill market 1001 from 080000: n = 0, 1, 2
        // give 690000, 080000, 690001.
        std::snprintf(code, sizeof code, "%06d", int((shanghai ? 690000 : 80000) + n / 2));
        // Codes already taken are skipped, so a second call with a larger total carries on after
        // the stocks of the first.
        if (Find(mk.id, code) >= 0) continue;
        MerchInfo m;
        m.market = mk.id;
        m.code = code;
        char buf[32];
        std::snprintf(buf, sizeof buf, "%04d", int(n % 10000));
        m.name = std::string("模拟股份") + buf;
        m.pinyin = std::string("MNGF") + buf;
        m.kind = Kind::Stock;
        m.hash = MerchHash(m.market, m.code);
        // Gives from 200 million to just under 5.2 billion shares, in steps of 10,000, so that the
        // 80% float below divides evenly.
        m.totalShares = std::int64_t(20000 + (m.hash >> 20) % 500000) * 10000;
        m.floatShares = m.totalShares / 10 * 8;
        m.lotSize = mk.lotSize;
        m.decimals = mk.decimals;
        m.tickUnits = mk.tickUnits;
        // Ranges from 3.00 to 79.99 in steps of 0.01. It draws on other bits of the hash than the
        // share count does.
        m.basePrice = 3.0 + double((m.hash >> 8) % 7700) / 100.0;
        m.limitRatio = 0.1;
        m.volatility = 0.022;
        m.baseVolume = std::llround(double(m.floatShares) * 0.01 * std::clamp(std::sqrt(20.0 / m.basePrice), 0.2, 2.0));
        m.sector = sectors[n % sectors.size()];
        // Dividing n by 3 makes the region change more slowly than the sector, so the two don't
        // move in step.
        m.region = regions[(n / 3) % regions.size()];
        m.profile = mk.profile;
        m.synthetic = true;
        // Index isn't run again here, so the key must be entered by hand, before the move empties
        // m.code.
        byKey_[std::to_string(m.market) + ":" + m.code] = std::uint32_t(merchs_.size());
        merchs_.push_back(std::move(m));
    }
    // The blocks hold positions gathered before the loop; only a rebuild brings the new stocks
    // into their market, sector, region and style groups.
    BuildBlocks();
}

}  // namespace marketsim
