// The option series of the universe: one record per option product on one underlying (the
// Hong Kong stock and index options of market 2007 and the Shanghai ETF options of market 9),
// with the months its contracts expire in.
#pragma once

#include <marketsim/universe.h>

#include <cstdint>
#include <string>
#include <vector>

namespace marketsim {

struct OptionSeriesMonth {
    Date expiry = 0;    // yyyymmdd
    std::string label;  // year and month of the expiry, "2612"
};

struct OptionSeries {
    std::string name;                 // the product: "TCH", "HSI", "50ETF"
    std::int32_t underlyingMarket = 0;
    std::string underlyingCode;
    std::vector<OptionSeriesMonth> months;  // earliest first
};

// Every series, ordered by name; contracts without a listed underlying are left out.
std::vector<OptionSeries> BuildOptionSeries(const Universe& universe);
// The series name of an option contract ("HSI17000L6" -> "HSI", "50ETF购3月2500" -> "50ETF");
// empty for any other merchandise.
std::string OptionSeriesName(const MerchInfo& m);

}  // namespace marketsim
