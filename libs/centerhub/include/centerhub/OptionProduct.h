// The option product table: one record per option product (an underlying's options of one
// contract size), as the center manager lists it for the options views and dialogs.
#pragma once

#include "afxstr.h"

#include <cstdint>
#include <map>
#include <vector>

class CMerchManager;
namespace marketsim { class Universe; }

// One expiry month of a product.
struct T_OptionMonth {
    int32_t m_iMonth = 0;  // expiry date of that month's options, yyyymmdd
    CString m_StrSuffix;   // month letter and year digit ("Z6"): product code + suffix is the month's input code
};

struct T_OptionProduct {
    int32_t m_iMarketId = -1;     // the underlying's market (2005 Hong Kong indexes, 2002 Hong Kong shares)
    CString m_StrLabel1;          // the underlying's name ("恒生指数")
    CString m_StrLabel2;          // the product's name ("恒指期权")
    CString m_StrCode;            // product code ("HSI"), the code's letters before its strike
    CString m_StrUnderlying;      // the underlying's merchandise code ("HSI", "00700")
    int32_t m_iMultiplier = 0;    // contract multiplier (index points or shares per contract)
    std::vector<T_OptionMonth> m_aMonths;  // by expiry, earliest first
};

// Keyed by product code.
typedef std::map<CString, T_OptionProduct> COptionProductMap;

// The option series table: one record per option product on one underlying, named as the
// option key of its contracts and its underlying (CMerchInfo::m_StrOptionKey).
struct T_OptionSeriesMonth {
    int32_t m_iDate = 0;  // expiry, yyyymmdd
    CString m_StrLabel;   // "2612"
};
struct T_OptionSeries {
    int32_t m_iMarketId = -1;  // the underlying's market
    CString m_StrCode;         // the underlying's code
    CString m_StrName;         // "TCH", "HSI", "50ETF"
    std::vector<T_OptionSeriesMonth> m_aMonths;  // earliest first
};
// Keyed by series name.
typedef std::map<CString, T_OptionSeries> COptionSeriesMap;

// Default annual risk-free rate of the option pricing (decimal: 0.03 = 3 %).
constexpr float kDefaultRiskFreeRate = 0.03f;

namespace centerhub {

// The Hong Kong futures month letter of month 1-12 (F G H J K M N Q U V X Z); 0 outside.
wchar_t OptionMonthLetter(int iMonth);
// The month suffix of an expiry date: its month letter and the last digit of its year
// (20261230 -> "Z6"); empty for a date without a valid month.
CString OptionMonthSuffix(int32_t iExpiry);
// The option products of the universe's option market 2007: every contract's product (its code's
// letters before the strike) with the months its contracts expire in. Products without a
// known underlying are left out.
void BuildOptionProducts(const marketsim::Universe& universe, COptionProductMap& out);
// The option series table of the universe's option markets.
void BuildOptionSeriesTable(const marketsim::Universe& universe, COptionSeriesMap& out);

// The Hong Kong option market of the embedded market.
constexpr int32_t kHkOptionMarket = 2007;

}  // namespace centerhub
