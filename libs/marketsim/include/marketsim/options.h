// Black-Scholes value of a European option, as the market prices the options it derives from
// their underlying (market 2007): no dividend yield, the time to expiry in calendar days.
#pragma once

#include <marketsim/types.h>

namespace marketsim {

// Value of a call (or put) on S at strike K, T years to expiry, annual rate r and volatility
// sigma. At T <= 0 or sigma <= 0 the discounted intrinsic value; 0 for S <= 0 or K <= 0.
double BlackScholesValue(bool call, double S, double K, double T, double r, double sigma);

// Years from trading day d to the expiry date: the calendar days between them over 365, at least
// one day (a contract on or past its expiry day is valued a day from it).
double YearsToExpiry(Date d, Date expiry);

}  // namespace marketsim
