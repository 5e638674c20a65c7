/*
 * Builds two option lookup tables from the market universe: products keyed by the letters their
 * contract codes begin with, and option series keyed by name. Each builder clears the caller's map
 * first, so a rebuild replaces the old content. The product builder gathers expiries in one pass
 * over the merchandise and turns them into month lists afterwards, while the series builder copies
 * marketsim's own grouping.
 */
#include "centerhub/OptionProduct.h"

#include "text_util.h"

#include <marketsim/option_series.h>
#include <marketsim/universe.h>

#include <algorithm>
#include <set>

namespace centerhub {

namespace {

// The letters of a code before its first digit: "HSI19600L6" -> "HSI".
std::string LeadingLetters(const std::string& s)
{
    size_t n = 0;
    while (n < s.size() && !(s[n] >= '0' && s[n] <= '9'))
        ++n;
    return s.substr(0, n);
}

}  // namespace

wchar_t OptionMonthLetter(int iMonth)
{
    static const wchar_t kLetters[] = L"FGHJKMNQUVXZ";
    return iMonth >= 1 && iMonth <= 12 ? kLetters[iMonth - 1] : 0;
}

CString OptionMonthSuffix(int32_t iExpiry)
{
    // The expiry reads as YYYYMMDD: 20261230 gives month 12, letter Z, and year digit 6, so "Z6".
    // Expiries ten years apart share a suffix.
    const wchar_t letter = OptionMonthLetter(iExpiry / 100 % 100);
    if (!letter || iExpiry <= 0)
        return CString();
    CString s;
    s.Format(L"%c%d", letter, iExpiry / 10000 % 10);
    return s;
}

void BuildOptionProducts(const marketsim::Universe& universe, COptionProductMap& out)
{
    out.clear();
    std::map<CString, std::set<int32_t>> months;
    const auto& merchs = universe.Merchs();
    for (const auto& m : merchs) {
        // The underlying's index subscripts the merchandise list below, so a contract without one
        // must be skipped here.
        if (m.market != kHkOptionMarket || m.kind != marketsim::Kind::Option || m.underlyingIndex < 0 || m.expiry <= 0)
            continue;
        const CString code = detail::FromUtf8(LeadingLetters(m.code));
        if (code.IsEmpty())
            continue;
        months[code].insert(m.expiry);
        // The first contract of a product fills its labels and multiplier; later ones only add
        // their expiry, which is why the insert comes before this check.
        if (out.count(code))
            continue;
        const marketsim::MerchInfo& under = merchs[size_t(m.underlyingIndex)];
        T_OptionProduct& p = out[code];
        p.m_iMarketId = under.market;
        p.m_StrLabel1 = detail::FromUtf8(under.name);
        // Contract names begin with the product's short name ("恒指2612购19600").
        p.m_StrLabel2 = detail::FromUtf8(LeadingLetters(m.name)) + L"期权";
        p.m_StrCode = code;
        p.m_StrUnderlying = detail::FromUtf8(under.code);
        p.m_iMultiplier = int32_t(m.multiplier + 0.5);
    }
    // The sets are ordered and hold no duplicates, so the months come out once each, nearest
    // first.
    for (auto& [code, p] : out)
        for (int32_t expiry : months[code])
            p.m_aMonths.push_back(T_OptionMonth{expiry, OptionMonthSuffix(expiry)});
}

void BuildOptionSeriesTable(const marketsim::Universe& universe, COptionSeriesMap& out)
{
    out.clear();
    for (const marketsim::OptionSeries& s : marketsim::BuildOptionSeries(universe)) {
        T_OptionSeries& r = out[detail::FromUtf8(s.name)];
        r.m_StrName = detail::FromUtf8(s.name);
        r.m_iMarketId = s.underlyingMarket;
        r.m_StrCode = detail::FromUtf8(s.underlyingCode);
        for (const marketsim::OptionSeriesMonth& m : s.months)
            r.m_aMonths.push_back(T_OptionSeriesMonth{m.expiry, detail::FromUtf8(m.label)});
    }
}

}  // namespace centerhub
