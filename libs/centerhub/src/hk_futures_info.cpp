#include "hk_futures_info.h"

#include "text_util.h"

#include <cstring>

namespace centerhub::detail {

namespace {

bool IsMonthLetterForHkFutures(char c) { return c && std::strchr("FGHJKMNQUVXZ", c) != nullptr; }

}  // namespace

CString HkFuturesProduct(const std::string& code)
{
    size_t n = code.size();
    while (n > 0 && code[n - 1] >= '0' && code[n - 1] <= '9')
        --n;
    // One year digit after a month letter: a monthly contract.
    if (n > 1 && code.size() - n == 1 && IsMonthLetterForHkFutures(code[n - 1]))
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
