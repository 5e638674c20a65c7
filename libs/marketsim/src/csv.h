// Internal: minimal CSV reading (comma separated, optional double quotes, '#' comment lines).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace marketsim::detail {

// Splits one line into fields; quotes may enclose commas, "" is a literal quote.
void SplitCsv(std::string_view line, std::vector<std::string>& out);

// Calls f(lineNumber, line) for every line that is not empty and not a '#' comment;
// strips a UTF-8 byte order mark and trailing '\r'.
template <class F>
void ForEachCsvLine(std::string_view text, F&& f) {
    if (text.size() >= 3 && (unsigned char)text[0] == 0xEF && (unsigned char)text[1] == 0xBB &&
        (unsigned char)text[2] == 0xBF)
        text.remove_prefix(3);
    int lineNo = 0;
    while (!text.empty()) {
        const size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
        ++lineNo;
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
        size_t first = line.find_first_not_of(" \t");
        if (first == std::string_view::npos || line[first] == '#') continue;
        if (!f(lineNo, line)) break;
    }
}

bool ParseDouble(std::string_view s, double& out);
bool ParseInt64(std::string_view s, long long& out);
std::string_view Trim(std::string_view s);

}  // namespace marketsim::detail
