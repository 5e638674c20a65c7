#include "toolbar/OpenCfmPage.h"

#include "app/AppServices.h"
#include "app/CfmManager.h"
#include "app/MainFrm.h"
#include "app/NamedPages.h"

namespace {
// (special-page kind, named-page type); only the named pages 0-3 are special.
struct T_SpecialPage {
    int iKind;
    int iPageType;
    int iViewCommand;
};
const T_SpecialPage kSpecialPages[] = {
    {1, 0, 33358},  // quote list
    {2, 1, 33352},  // K-line chart
    {3, 2, 33351},  // trend chart
    {4, 3, 33356},  // news view
};
} // namespace

int GetSpecialPageKind(const CString& StrName)
{
    const int iType = GetNamedPageType(StrName);
    for (const T_SpecialPage& Row : kSpecialPages)
        if (Row.iPageType == iType)
            return Row.iKind;
    return 0;
}

int GetSpecialPageViewCommand(int iKind)
{
    for (const T_SpecialPage& Row : kSpecialPages)
        if (Row.iKind == iKind)
            return Row.iViewCommand;
    return 0;
}

int ShowSpecialPageView(int iKind, int)
{
    const int iCommand = GetSpecialPageViewCommand(iKind);
    auto* pFrame = DYNAMIC_DOWNCAST(CMainFrame, AfxGetMainWnd());
    if (iCommand == 0 || !pFrame)
        return 0;
    return pFrame->TryShowIoViewWithMerch(iCommand) ? 1 : 0;
}

int OpenSpecialPage(const CString& StrName, int iIgnored)
{
    const int iKind = GetSpecialPageKind(StrName);
    return iKind != 0 ? ShowSpecialPageView(iKind, iIgnored) : 0;
}

int OpenCfmPage(const CString& StrName, CString StrExtra, int iReopen, int iMode, int iReserved)
{
    (void)iMode, (void)iReserved;  // the page manager builds every frame alike
    const int iKind = GetSpecialPageKind(StrName);
    CCfmManager& Manager = CCfmManager::Instance();
    auto TellMissing = [] {
        TipsMessageBoxEx(AfxGetMainWnd() ? AfxGetMainWnd()->GetSafeHwnd() : nullptr, L"页面文件缺失，请确认是否已经安装!",
                         L"错误", MB_ICONERROR);
    };
    if (!Manager.QueryCfm(StrName, nullptr) && !Manager.FindCfmFrame(StrName) && iKind == 0) {
        TellMissing();
        return 0;
    }
    // The special view wins over a page file of the same name.
    if (iKind != 0)
        return OpenSpecialPage(StrName);
    if (Manager.OpenCfm(StrName, iReopen == 1 ? TRUE : FALSE, StrExtra))
        return 1;
    // A page whose file went away is told about here; one that cannot be read, by the manager.
    if (!Manager.IsLastFailureTold())
        TellMissing();
    return 0;
}
