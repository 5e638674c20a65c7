// Shared helpers of the simulated-market tests.
#pragma once

#include <marketsim/engine.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace mstest {

using namespace marketsim;

// A Wednesday; the day before (20261215) is a trading day too.
constexpr Date kDay = 20261216;
constexpr Date kPrevDay = 20261215;

inline UtcSeconds At(int h, int m, int s = 0, Date d = kDay) { return BeijingTime(d, h, m, s); }

// One merchandise of every kind and session shape.
inline std::vector<MerchKey> Sample() {
    return {
        {1, "600000"},    // Shanghai A share, ±10%
        {1008, "300750"}, // ChiNext, ±20%
        {1, "688981"},    // STAR, ±20%
        {0, "000001"},    // Shanghai index
        {3, "510050"},    // fund, 0.001 tick
        {2002, "00700"},  // Hong Kong stock, spread table
        {2003, "13502"},  // Hong Kong warrant
        {2004, "50123"},  // bull/bear contract
        {2005, "HSI"},    // Hong Kong index
        {4000, "IF888"},  // index future
        {4100, "cu888"},  // commodity future, night session past midnight
        {4200, "m888"},   // commodity future, night session
        {4300, "AP888"},  // commodity future, no night session
        {9, "10009004"},  // ETF option
    };
}

// Is x a whole number of steps of `step` (within rounding)?
inline bool OnGrid(double x, double step) {
    const double k = x / step;
    return std::fabs(k - std::round(k)) < 1e-6;
}

inline bool OnGrid(const MerchInfo& m, double price) { return OnGrid(price, m.TickSize(price)); }

}  // namespace mstest
