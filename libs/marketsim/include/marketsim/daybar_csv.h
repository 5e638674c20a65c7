// User day-bar files. One file per merchandise, named "<market>_<code>.csv" (e.g. "1_600000.csv"),
// UTF-8 text, one bar per line:
//   date,open,high,low,close,volume,amount
// date is YYYYMMDD or YYYY-MM-DD; volume in shares (contracts for futures), amount in currency.
// An optional header line starting with "date" and '#' comment lines are skipped. Bars are sorted
// by date; a later line with the same date replaces the earlier one.
#pragma once

#include <marketsim/types.h>

#include <string>
#include <string_view>
#include <vector>

namespace marketsim {

bool ParseDayBarCsv(std::string_view text, std::vector<Bar>& out, std::string* error);
bool ReadDayBarCsv(const std::string& path, std::vector<Bar>& out, std::string* error);
bool WriteDayBarCsv(const std::string& path, const std::vector<Bar>& bars, int decimals = 2);
// "<market>_<code>.csv" -> key; false for other names.
bool ParseDayBarFileName(std::string_view fileName, MerchKey& key);

}  // namespace marketsim
