// The market's new-share calendar: the stocks that listed in the last weeks before the clock's
// trading day (taken from the universe's STAR-market and ChiNext shares, their first day's
// close from their own day bars) and the issues still to list, whose subscription days lie
// ahead of the clock. Everything follows from the universe, the seed and the clock's day, so
// two engines at the same day give the same calendar.
#pragma once

#include <marketsim/engine.h>

#include <cstdint>
#include <string>
#include <vector>

namespace marketsim {

struct NewStock {
    std::string code;          // listed issues: a code of the universe
    std::int32_t market = 0;   // listed issues: the universe's market; 0 for the ones to come
    std::string name;          // UTF-8
    std::string purchaseCode;  // the subscription code
    Date purchaseDate = 0;     // subscription day
    Date signDate = 0;         // day the allotment result is published
    Date listedDate = 0;       // 0 while not listed
    double issuePrice = 0;
    double issuePe = 0;        // price-earnings ratio at the issue price
    double industryPe = 0;
    std::int64_t issueTotal = 0;     // shares issued, in units of 10 000
    std::int64_t netIssueTotal = 0;  // shares offered to the public, in shares
    double purchaseLimit = 0;        // in units of 10 000 shares
    double firstDayClose = 0;        // 0 while not listed
};

// The issues listed in the kListedWindow trading days up to the clock's day (today excluded),
// latest listing first.
std::vector<NewStock> ListedNewStocks(const Engine& engine);
// The issues whose subscription is today or in the next trading days, earliest first.
std::vector<NewStock> UpcomingNewStocks(const Engine& engine);

constexpr int kListedWindow = 60;

}  // namespace marketsim
