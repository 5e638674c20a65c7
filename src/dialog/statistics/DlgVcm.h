// Today's VCM (cooling-off period) list: one modeless window, made on first use. The list
// itself comes with the trade subsystem; until then a refresh finds nothing and the window
// stays empty under its caption.
#pragma once

#include "ctrlpack/DialogEx.h"

class CDlgVcm : public CDialogEx {
    DECLARE_DYNAMIC(CDlgVcm)
public:
    enum { IDD = 748 };

    // Creates the window once (parent pParent), brings it to the top and shows it, then
    // refreshes and shows it. Null when the window cannot be created (nothing is left behind).
    static CDlgVcm* ShowVcm(CWnd* pParent);
    // The window while it exists, else null.
    static CDlgVcm* GetInstance() { return s_pInstance; }

    // Reads today's list again and shows the window.
    void RefreshAndShow();
    int GetRefreshCount() const { return m_iRefreshCount; }

protected:
    explicit CDlgVcm(CWnd* pParent);
    ~CDlgVcm() override;
    void OnCancel() override;        // modeless: closing destroys the window
    void PostNcDestroy() override;   // the window owns the object

private:
    static CDlgVcm* s_pInstance;
    int m_iRefreshCount = 0;
};
