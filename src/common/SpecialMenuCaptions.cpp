#include "common/SpecialMenuCaptions.h"

#include "afx.h"
#include "commonlib/EtcConfig.h"
#include "ctrlpack/NewMenu.h"

namespace {

// The caption of the item at nPos; a CNewMenu keeps it in its owner-drawn item data.
CString ItemCaption(CMenu& menu, UINT nPos)
{
    CString Str;
    if (auto* pNew = dynamic_cast<CNewMenu*>(&menu))
        pNew->GetMenuText(nPos, Str, MF_BYPOSITION);
    else
        menu.GetMenuString(nPos, Str, MF_BYPOSITION);
    return Str;
}

// Only the text changes: state, check marks and owner drawing stay.
bool SetItemCaption(CMenu& menu, UINT nPos, const CString& StrText)
{
    if (auto* pNew = dynamic_cast<CNewMenu*>(&menu))
        return pNew->SetMenuText(nPos, StrText, MF_BYPOSITION) != FALSE;
    CString StrCopy = StrText;
    MENUITEMINFOW mii{};
    mii.cbSize = sizeof(mii);
    mii.fMask = MIIM_STRING;
    mii.dwTypeData = StrCopy.GetBuffer();
    const BOOL bOk = ::SetMenuItemInfoW(menu.GetSafeHmenu(), nPos, TRUE, &mii);
    StrCopy.ReleaseBuffer();
    return bOk != FALSE;
}

} // namespace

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

int CSpecialMenuCaptions::TranslateMenu(CMenu* pMenu)
{
    if (!pMenu || !::IsMenu(pMenu->GetSafeHmenu()))
        return 0;
    std::map<int, CString> mapTexts;
    GetMenuTexts(mapTexts);
    int iRenamed = 0;
    const int iCount = pMenu->GetMenuItemCount();
    for (int i = 0; i < iCount; ++i) {
        const UINT nId = pMenu->GetMenuItemID(i);
        if (nId == 0 || nId == UINT(-1))  // separator, pop-up
            continue;
        const CString StrCaption = ItemCaption(*pMenu, UINT(i));
        const CString StrText = TranslateMenuCaption(StrCaption);
        mapTexts[int(nId)] = StrText;
        if (StrText != StrCaption && SetItemCaption(*pMenu, UINT(i), StrText))
            ++iRenamed;
    }
    SetMenuTexts(mapTexts);
    return iRenamed;
}
