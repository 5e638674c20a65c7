// Rights adjustment of day bars (reference implementation).
//
// For an ex-rights event E (dividend d, bonus ratio b, rights ratio r at price p per share):
//   forward  (前复权, prices before E in today's terms): P' = (P - d + p*r) / (1 + b + r)
//            applied to bars dated before E.date, earliest event first;
//   backward (后复权, prices after E in the first day's terms): P' = P * (1 + b + r) + d - p*r
//            applied to bars dated on or after E.date, latest event first.
// Open, high, low, close and settle are adjusted; volume, amount and open interest are not.
#pragma once

#include <marketsim/types.h>

#include <vector>

namespace marketsim {

enum class AdjustMode : std::uint8_t { None, Forward, Backward };

std::vector<Bar> AdjustRights(const std::vector<Bar>& bars, const std::vector<ExRight>& events, AdjustMode mode);
double AdjustPrice(double price, Date barDate, const std::vector<ExRight>& events, AdjustMode mode);

}  // namespace marketsim
