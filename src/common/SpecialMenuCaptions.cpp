#include "common/SpecialMenuCaptions.h"

#include "commonlib/EtcConfig.h"

CSpecialMenuCaptions* CSpecialMenuCaptions::Instance()
{
    static CSpecialMenuCaptions instance;
    return &instance;
}

CString CSpecialMenuCaptions::TranslateMenuCaption(const wchar_t* pszCaption) const
{
    if (!pszCaption)
        return CString();
    CString Str;
    CEtcXmlConfig::Instance()->ReadEtcConfig(L"BeiJingString", pszCaption, pszCaption, Str);
    return Str;
}

CString CSpecialMenuCaptions::GetMenuText(int iId) const
{
    auto it = m_mapMenuTexts.find(iId);
    return it == m_mapMenuTexts.end() ? CString() : it->second;
}
