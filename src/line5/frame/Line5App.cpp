/*
 * Prepares two things the application needs at start: the skin source for DuiLib and the address
 * of the self-draw service.
 */
#include "line5/frame/Line5App.h"

#include "afx.h"
#include "afxres.h"
#include "config/ConfigManager.h"
#include "duilib/UIManager.h"
#include "plotcore/SelfDrawDataCenter.h"

int InitSkinResources()
{
    using DuiLib::CPaintManagerUI;
    CPaintManagerUI::SetResourceDll(CPaintManagerUI::GetInstance());
    CPaintManagerUI::SetResourcePath(CPaintManagerUI::GetInstancePath() + L"SKIN\\");
    const HINSTANCE hModule = CPaintManagerUI::GetResourceDll();
    // Without this resource no zip is set, the SKIN folder path stays in force, and the result is
    // still 1.
    if (HRSRC hRes = ::FindResourceW(hModule, MAKEINTRESOURCE(2601), L"ZIPRES")) {
        const HGLOBAL hGlobal = ::LoadResource(hModule, hRes);
        const DWORD dwSize = hGlobal ? ::SizeofResource(hModule, hRes) : 0;
        // A failed load leaves the size 0, so LockResource is not reached with a null handle.
        if (dwSize != 0)
            CPaintManagerUI::SetResourceZip(::LockResource(hGlobal), dwSize);
    }
    return 1;
}

CString SelfDrawServiceAddress(const std::vector<CString>& aHosts)
{
    // The first plain host name wins; a wildcard entry names no single host, and the other
    // characters would change how the URL is split.
    for (const CString& StrHost : aHosts)
        if (!StrHost.IsEmpty() && StrHost.Find(L'*') < 0 && StrHost.FindOneOf(L"/?#@ ") < 0)
            return L"https://" + StrHost + L"/index.php?g=Home&m=Public&a=algorithm";
    return CString();
}

bool StartSelfDrawService()
{
    return CSelfDrawDataCenter::Instance()->InitSelfDrawService(
        SelfDrawServiceAddress(CConfigManager::Instance()->GetTrustedPageHosts()));
}
