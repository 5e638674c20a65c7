// The left tool bar: a process-wide listener of page and view-type notices. No window of
// it is ever created, so every notice is taken and changes nothing.
#pragma once

#include "afx.h"
#include "afxext.h"
#include "quotemodel/UiNotify.h"
#include "toolbar/CfmPage.h"

namespace leftbar {
class IViewNotiy {
public:
    virtual void OnViewTypeChanged(int iViewType) = 0;

protected:
    ~IViewNotiy() = default;
};
} // namespace leftbar

class CLeftToolBar : public CToolBar, public ICfmPage, public IUiNotifyMsg, public leftbar::IViewNotiy {
    DECLARE_DYNAMIC(CLeftToolBar)
public:
    static CLeftToolBar* Instance();
    static ICfmPage* GetCfmPage() { return Instance(); }
    static leftbar::IViewNotiy* GetViewNotify() { return Instance(); }

    bool OnCfmPageShown(HWND hFrame, const CString& StrCaption, const CString& StrPageName, bool bCheck) override;
    void OnPageClosed(HWND hFrame) override;
    void OnPageActivated(HWND hFrame, bool bActivate) override;
    void ShowForPage(const CString& StrPageName);
    void OnViewTypeChanged(int iViewType) override;
    bool UiNotifyUpdate() override;
    void SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate) override;

private:
    bool HasWindow() const { return ::IsWindow(m_hWnd) != FALSE; }
};
