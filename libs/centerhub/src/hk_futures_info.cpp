/*
 * Fills the directory fields of Hong Kong futures: the product code cut from the contract code, a
 * fixed contract kind, and the expiry as sort number.
 */
#include "hk_futures_info.h"

#include "text_util.h"

#include <cstring>

namespace centerhub::detail {

namespace {

// strchr also finds the string's closing zero, so a zero character has to be ruled out first.
bool IsMonthLetterForHkFutures(char c) { return c && std::strchr("FGHJKMNQUVXZ", c) != nullptr; }

}  // namespace

CString HkFuturesProduct(const std::string& code)
{
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    size_t n = code.size();
    // A month letter after the year digit: a monthly contract.
    if (n > 2 && IsMonthLetterForHkFutures(code[n - 1]) && digit(code[n - 2]))
        --n;
    // A code of digits only gives an empty product.
    while (n > 0 && digit(code[n - 1]))
        --n;
    return FromUtf8(code.substr(0, n));
}

void FillHkFuturesInfo(const marketsim::MarketInfo& market, const marketsim::MerchInfo& m, CMerchInfo& info)
{
    if (market.reportType != ERTFuturesForeign || m.kind != marketsim::Kind::Future)
        return;
    info.m_StrProductCode = HkFuturesProduct(m.code);
    info.m_StrContractKind = L"4";
    info.m_iSortNo = int32_t(m.expiry);  // 0 for the continuous contract
}

}  // namespace centerhub::detail
