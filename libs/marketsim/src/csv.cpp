/*
 * Cuts a CSV line into trimmed text fields and turns single fields into numbers. Both number
 * parsers trim first and then require the whole remainder to be consumed, so "12x" is refused
 * rather than read as 12.
 */
#include "csv.h"

#include <charconv>
#include <cstdlib>

namespace marketsim::detail {

void SplitCsv(std::string_view line, std::vector<std::string>& out) {
    out.clear();
    std::string cur;
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char ch = line[i];
        if (quoted) {
            if (ch == '"') {
                if (i + 1 < line.size() && line[i + 1] == '"') {
                    // A doubled quote inside quotes adds one quote, and the extra increment skips
                    // its twin, which would otherwise end the quoted part.
                    cur += '"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                cur += ch;
            }
        } else if (ch == '"') {
            quoted = true;
        } else if (ch == ',') {
            out.push_back(std::string(Trim(cur)));
            cur.clear();
        } else {
            cur += ch;
        }
    }
    // No comma follows the last field, so it is added here: "a,b," gives three fields and an empty
    // line gives one empty field.
    out.push_back(std::string(Trim(cur)));
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

bool ParseDouble(std::string_view s, double& out) {
    s = Trim(s);
    if (s.empty()) return false;
    // from_chars for double is in GCC 12's library; it accepts "4e10" and never reads the locale.
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

bool ParseInt64(std::string_view s, long long& out) {
    s = Trim(s);
    // from_chars accepts a minus but no plus.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return false;
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

}  // namespace marketsim::detail
