// The new-stock service's reply made from the embedded market's new-share calendar: a JSON
// object {"code": 0, "message": "", "result": {"records": [...]}}, one record per issue with
// its dates in milliseconds (noon UTC of the day, so the day reads the same from UTC-11 to
// UTC+11) and "listed_date" 0 while the issue is not listed.
#pragma once

#include <marketsim/new_stocks.h>

#include <string>
#include <vector>

namespace centerhub::detail {

std::string NewStockReplyJson(const std::vector<marketsim::NewStock>& aStocks);
// The calendar at the engine's clock: the listed issues (bListed) or the issues to come.
std::string NewStockReplyText(const marketsim::Engine& engine, bool bListed);

}  // namespace centerhub::detail
