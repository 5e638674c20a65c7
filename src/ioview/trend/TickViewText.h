// Small helpers the tick view's files share.
#pragma once

#include "quotemodel/GmtTime.h"
#include "quotemodel/Language.h"

#include <cstdint>
#include <ctime>

namespace tickview {

// A text of the view in the interface language.
inline CString Tr(const wchar_t* pszKey, const wchar_t* pszText)
{
    return CLanguage::GetInistance().TranslateText(pszKey, pszText);
}

// A time cut to its minute.
inline int64_t CutMinute(int64_t t)
{
    return t - ((t % 60) + 60) % 60;
}

// The market-time fields of a time.
inline std::tm MarketFields(int64_t t)
{
    std::tm tm{};
    GetMarketTm(CGmtTime(t), &tm);
    return tm;
}

// A time as "HH:MM" in market time.
inline CString HourMinute(int64_t t)
{
    const std::tm tm = MarketFields(t);
    CString Str;
    Str.Format(L"%02d:%02d", tm.tm_hour, tm.tm_min);
    return Str;
}

}  // namespace tickview
