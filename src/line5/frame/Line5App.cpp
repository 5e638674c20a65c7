#include "line5/frame/Line5App.h"

#include "afx.h"
#include "afxres.h"
#include "duilib/UIManager.h"

int InitSkinResources()
{
    using DuiLib::CPaintManagerUI;
    CPaintManagerUI::SetResourceDll(CPaintManagerUI::GetInstance());
    CPaintManagerUI::SetResourcePath(CPaintManagerUI::GetInstancePath() + L"SKIN\\");
    const HINSTANCE hModule = CPaintManagerUI::GetResourceDll();
    if (HRSRC hRes = ::FindResourceW(hModule, MAKEINTRESOURCE(2601), L"ZIPRES")) {
        const HGLOBAL hGlobal = ::LoadResource(hModule, hRes);
        const DWORD dwSize = hGlobal ? ::SizeofResource(hModule, hRes) : 0;
        if (dwSize != 0)
            CPaintManagerUI::SetResourceZip(::LockResource(hGlobal), dwSize);
    }
    return 1;
}
