/*
 * Values options with the Black-Scholes formula and turns a pair of dates into the year fraction
 * it needs.
 */
#include <marketsim/options.h>

#include <marketsim/calendar.h>

#include <algorithm>
#include <cmath>

namespace marketsim {

namespace {

double NormalCdf(double x) { return 0.5 * std::erfc(-x / std::sqrt(2.0)); }

}  // namespace

double BlackScholesValue(bool call, double S, double K, double T, double r, double sigma) {
    if (!(S > 0) || !(K > 0)) return 0.0;
    const double discount = std::exp(-r * std::max(T, 0.0));
    // With no time or volatility v would be zero and d1 would divide by it, so the payoff against
    // the discounted strike is returned.
    if (T <= 0 || sigma <= 0) return std::max(0.0, call ? S - K * discount : K * discount - S);
    const double v = sigma * std::sqrt(T);
    const double d1 = (std::log(S / K) + (r + 0.5 * sigma * sigma) * T) / v;
    const double d2 = d1 - v;
    return call ? S * NormalCdf(d1) - K * discount * NormalCdf(d2) : K * discount * NormalCdf(-d2) - S * NormalCdf(-d1);
}

double YearsToExpiry(Date d, Date expiry) {
    // Counts at least one day, so on or after expiry the result is 1/365.
    return double(std::max(1, DaysFromCivil(expiry) - DaysFromCivil(d))) / 365.0;
}

}  // namespace marketsim
