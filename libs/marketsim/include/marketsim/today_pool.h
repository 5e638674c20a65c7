// Today's stock pool: the mainland A shares a selection service picked during the trading day,
// each with the moment and the price it was picked at. The picks are a function of the
// merchandise and the trading day only, so every run lists the same stocks; a pick shows once
// the clock has passed its moment.
#pragma once

#include <marketsim/engine.h>

#include <string>
#include <vector>

namespace marketsim {

struct PoolStock {
    MerchKey key;
    std::string name;      // UTF-8
    std::string industry;  // the stock's sector, UTF-8
    UtcSeconds time = 0;   // the moment it was picked (the close of that minute's bar)
    double price = 0;      // the price it was picked at (that bar's close)
};

// The picks of the clock's trading day made by now, in the order they were made, at most
// maxCount of them. Empty before the day's first minutes have traded.
std::vector<PoolStock> TodayStockPool(const Engine& engine, size_t maxCount = 30);

}  // namespace marketsim
