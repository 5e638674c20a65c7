#include "common/ProductMessageBox.h"

#include "config/ConfigManager.h"

namespace {

struct T_ButtonText {
    DWORD dwId;
    const wchar_t* pszSimplified;
    const wchar_t* pszTraditional;
};

// Windows' button ids, the kit's own (skip ... report), its detail button in both states
// and the caption of its "don't show again" check box.
const T_ButtonText kButtonTexts[] = {
    {IDOK, L"确定", L"確定"},
    {IDCANCEL, L"取消", L"取消"},
    {IDABORT, L"中断", L"中斷"},
    {IDRETRY, L"重试", L"重試"},
    {IDIGNORE, L"忽略", L"忽略"},
    {IDYES, L"是", L"是"},
    {IDNO, L"否", L"否"},
    {IDHELP, L"帮助", L"幫助"},
    {IDTRYAGAIN, L"重试", L"重試"},
    {IDCONTINUE, L"继续", L"繼續"},
    {PPMB_IDSKIP, L"跳过", L"跳過"},
    {PPMB_IDSKIPALL, L"跳过所有", L"跳過所有"},
    {PPMB_IDIGNOREALL, L"忽略所有", L"忽略所有"},
    {PPMB_IDYESTOALL, L"所有是", L"所有是"},
    {PPMB_IDNOTOALL, L"所有否", L"所有否"},
    {PPMB_IDREPORT, L"记录", L"記錄"},
    {PPMB_IDDETAILS_OPEN, L"信息打开 >>", L"進入詳情 >>"},
    {PPMB_IDDETAILS_CLOSE, L"<< 信息关闭", L"<< 關閉詳情"},
    {PPMB_CHECKBOX, L"核查", L"核查"},
};

int ShowKitBox(LPCWSTR lpszText, LPCWSTR lpszCaption, UINT nType, int iLanguage, LPCWSTR lpszCompany)
{
    PPMSGBOXPARAMS Params;
    Params.lpszModuleName = product_msgbox::kModuleName;
    Params.lpszCompanyName = lpszCompany;
    Params.hInstanceStrings = AfxGetInstanceHandle();
    Params.hInstanceIcons = AfxGetInstanceHandle();
    if (iLanguage != 1 && iLanguage != 2)
        return 0;
    Params.pLocalBtnText = &GetMessageBoxButtonTexts(iLanguage);
    switch (nType & MB_ICONMASK) {
    case MB_ICONHAND:
    case MB_ICONQUESTION:
    case MB_ICONEXCLAMATION:
    case MB_ICONASTERISK:
    case MB_USERICON:
        Params.dwStyle |= nType & MB_ICONMASK;
        break;
    default:
        break;
    }
    // No owner: the kit takes the active window.
    return PPMessageBox(nullptr, lpszText, lpszCaption, nType, &Params) & 0xFF;
}

} // namespace

CString product_msgbox::PartnerCompanyName()
{
    CConfigManager* pConfig = CConfigManager::Instance();
    if (pConfig && !pConfig->GetOrgKey().IsEmpty())
        return pConfig->GetOrgKey();
    return kMakerName;
}

PPMSGBOXBTNTEXT& GetMessageBoxButtonTexts(int iLanguage)
{
    static PPMSGBOXBTNTEXT s_mapTexts;
    s_mapTexts.clear();
    if (iLanguage == 1 || iLanguage == 2)
        for (const T_ButtonText& t : kButtonTexts)
            s_mapTexts[t.dwId] = iLanguage == 1 ? t.pszSimplified : t.pszTraditional;
    return s_mapTexts;
}

int ProductMessageBox(LPCWSTR lpszText, LPCWSTR lpszCaption, UINT nType, int iLanguage)
{
    const CString StrCompany = product_msgbox::PartnerCompanyName();
    return ShowKitBox(lpszText, lpszCaption, nType, iLanguage, StrCompany);
}

int ProductMessageBoxTitled(LPCWSTR lpszText, UINT nType, int iLanguage)
{
    return ShowKitBox(lpszText, product_msgbox::kModuleName, nType, iLanguage, product_msgbox::kMakerName);
}
