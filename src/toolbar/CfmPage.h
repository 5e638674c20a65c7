// Page notifications of the frame bars: the page manager and the page frames tell the
// caption tab bar and the left tool bar that a page frame was opened, closed or activated.
#pragma once

#include "afx.h"

class ICfmPage {
public:
    // A page frame was opened or brought back (always with bCheck true); the result is
    // not used by the callers.
    virtual bool OnCfmPageShown(HWND hFrame, const CString& StrCaption, const CString& StrPageName, bool bCheck) = 0;
    virtual void OnPageClosed(HWND hFrame) = 0;
    virtual void OnPageActivated(HWND hFrame, bool bActivate) = 0;

protected:
    ~ICfmPage() = default;
};

// The same notice to every listener (the caption tab bar when it exists, the left tool bar).
void NotifyCfmPageOpened(HWND hFrame, const CString& StrCaption, const CString& StrPageName);
void NotifyCfmPageClosed(HWND hFrame);
void NotifyCfmPageActivated(HWND hFrame, bool bActivate);
