// Small helpers the tick view's files share.
#pragma once

#include "quotemodel/Language.h"

#include <cstdint>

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

}  // namespace tickview
