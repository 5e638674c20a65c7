/*
 * Loads daily price bars from CSV, writes them in the same column order, and gets a merchandise
 * key from a file name. Reading a file takes its whole text, checks each line, sorts the bars by
 * date and keeps one per date. The first bad line ends the parse, and its message gains the path
 * on the way out.
 */
#include <marketsim/daybar_csv.h>

#include "csv.h"

#include <marketsim/calendar.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace marketsim {

namespace {

// Drops dashes and slashes, so 2024-01-31, 2024/01/31 and 20240131 all become the number 20240131,
// which must then be a valid date.
bool ParseDate(std::string_view s, Date& out) {
    std::string digits;
    for (char c : s)
        if (c != '-' && c != '/') digits += c;
    long long v = 0;
    if (digits.size() != 8 || !detail::ParseInt64(digits, v)) return false;
    out = Date(v);
    return IsValidDate(out);
}

}  // namespace

bool ParseDayBarCsv(std::string_view text, std::vector<Bar>& out, std::string* error) {
    out.clear();
    std::vector<std::string> f;
    bool ok = true;
    detail::ForEachCsvLine(text, [&](int lineNo, std::string_view line) {
        detail::SplitCsv(line, f);
        // Returning true moves on to the next line, so a header is skipped wherever it stands.
        if (!f.empty() && (f[0] == "date" || f[0] == "Date" || f[0] == "DATE")) return true;
        Bar b;
        double v[6] = {};
        bool good = f.size() >= 7 && ParseDate(f[0], b.date);
        for (int i = 0; good && i < 6; ++i) good = detail::ParseDouble(f[size_t(i + 1)], v[i]);
        if (good) {
            b.open = v[0];
            b.high = v[1];
            b.low = v[2];
            b.close = v[3];
            // Adding a half before the cut to an integer rounds to nearest: 1234.6 becomes 1235.
            b.volume = std::int64_t(v[4] + 0.5);
            b.amount = v[5];
            good = b.low > 0 && b.high >= b.low && b.open >= b.low && b.open <= b.high && b.close >= b.low &&
                   b.close <= b.high && v[4] >= 0 && v[5] >= 0;
        }
        if (!good) {
            if (error) *error = "line " + std::to_string(lineNo) + ": expected date,open,high,low,close,volume,amount";
            ok = false;
            // Returning false stops the line loop, and ok carries the failure out of the lambda.
            // Bars from earlier lines stay in out, not yet sorted or merged.
            return false;
        }
        b.time = LocalToUtc(b.date, 0);
        out.push_back(b);
        return true;
    });
    if (!ok) return false;
    // The sort must be stable: bars of equal date keep their file order, which the merge below
    // relies on to let the last one win.
    std::stable_sort(out.begin(), out.end(), [](const Bar& a, const Bar& b) { return a.date < b.date; });
    // Later lines win over earlier ones with the same date.
    std::vector<Bar> unique;
    for (const Bar& b : out) {
        if (!unique.empty() && unique.back().date == b.date) unique.back() = b;
        else unique.push_back(b);
    }
    out.swap(unique);
    return true;
}

bool ReadDayBarCsv(const std::string& path, std::vector<Bar>& out, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot read " + path;
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    std::string err;
    if (!ParseDayBarCsv(ss.str(), out, &err)) {
        if (error) *error = path + ": " + err;
        return false;
    }
    return true;
}

bool WriteDayBarCsv(const std::string& path, const std::vector<Bar>& bars, int decimals) {
    std::ofstream o(path, std::ios::binary | std::ios::trunc);
    if (!o) return false;
    o << "date,open,high,low,close,volume,amount\n";
    char buf[256];
    for (const Bar& b : bars) {
        std::snprintf(buf, sizeof buf, "%d,%.*f,%.*f,%.*f,%.*f,%lld,%.2f\n", int(b.date), decimals, b.open, decimals,
                      b.high, decimals, b.low, decimals, b.close, (long long)b.volume, b.amount);
        o << buf;
    }
    return bool(o);
}

bool ParseDayBarFileName(std::string_view name, MerchKey& key) {
    // The shortest name that passes has seven characters, such as 1_A.csv.
    if (name.size() < 7 || name.substr(name.size() - 4) != ".csv") return false;
    name.remove_suffix(4);
    // The first underscore splits the name, so 1_A_B.csv gives market 1 and code A_B.
    const size_t us = name.find('_');
    if (us == std::string_view::npos || us == 0 || us + 1 >= name.size()) return false;
    long long m = 0;
    if (!detail::ParseInt64(name.substr(0, us), m)) return false;
    key = MerchKey(std::int32_t(m), name.substr(us + 1));
    return true;
}

}  // namespace marketsim
