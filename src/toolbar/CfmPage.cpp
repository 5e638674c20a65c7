#include "toolbar/CfmPage.h"

#include "toolbar/LeftToolBar.h"
#include "toolbar/NewCaptionTBWnd.h"

void NotifyCfmPageOpened(HWND hFrame, const CString& StrCaption, const CString& StrPageName)
{
    if (ICfmPage* pBar = CNewCaptionTBWnd::GetPageInstance())
        pBar->OnCfmPageShown(hFrame, StrCaption, StrPageName, true);
    CLeftToolBar::GetCfmPage()->OnCfmPageShown(hFrame, StrCaption, StrPageName, true);
}

void NotifyCfmPageClosed(HWND hFrame)
{
    if (ICfmPage* pBar = CNewCaptionTBWnd::GetPageInstance())
        pBar->OnPageClosed(hFrame);
    CLeftToolBar::GetCfmPage()->OnPageClosed(hFrame);
}

void NotifyCfmPageActivated(HWND hFrame, bool bActivate)
{
    if (ICfmPage* pBar = CNewCaptionTBWnd::GetPageInstance())
        pBar->OnPageActivated(hFrame, bActivate);
    CLeftToolBar::GetCfmPage()->OnPageActivated(hFrame, bActivate);
}
