/*
 * Builds a page address afresh on each call from the current skin and language, caching nothing
 * between calls.
 */
#include "dialog/options/OptPageUrl.h"

#include "app/PlexarApp.h"
#include "commonlib/UrlParser.h"
#include "quotemodel/Language.h"

CString OwnPageUrl(const wchar_t* pszAlias)
{
    UrlParser Url(pszAlias);
    Url.SetQueryValue(L"theme", IsBlackTheme() ? L"black" : L"white");
    Url.SetQueryValue(L"lang", CLanguage::GetInistance().isHKChinese() ? L"hk" : L"cn");
    return Url.GetUrl();
}
