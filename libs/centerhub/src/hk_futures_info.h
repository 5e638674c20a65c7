// Directory fields of the Hong Kong index futures (report type 5): the product a contract
// belongs to, its contract kind and its place in the product's list.
#pragma once

#include "quotemodel/Merch.h"

#include <marketsim/universe.h>

namespace centerhub::detail {

// The product of a futures code: "HSI6Z" (year digit, then the month letter) and the
// continuous "HSI888" both give "HSI".
CString HkFuturesProduct(const std::string& code);

// Product code, contract kind "4" and a sort number (the continuous contract first, then the
// months by expiry) for a merchandise of a report-type-5 market; nothing for others.
void FillHkFuturesInfo(const marketsim::MarketInfo& market, const marketsim::MerchInfo& m, CMerchInfo& info);

}  // namespace centerhub::detail
