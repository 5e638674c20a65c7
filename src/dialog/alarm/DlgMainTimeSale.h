// CDlgMainTimeSale: the floating "主力监控" window, one for the program, holding a
// main-force view without its "浮出" tab and title. Made on first use as a pop-up owned by
// the main window; its close box hides it. UI thread only.
#pragma once

#include "afx.h"
#include "ctrlpack/DialogEx.h"
#include "quotemodel/UiNotify.h"

class CIoViewMainTimeSale;

class CDlgMainTimeSale : public CDialogEx, public IUiNotifyMsg {
    DECLARE_DYNCREATE(CDlgMainTimeSale)
public:
    enum { IDD = 1907, IDC_VIEW = 515 };

    explicit CDlgMainTimeSale(CWnd* pParent = nullptr);
    ~CDlgMainTimeSale() override;

    CIoViewMainTimeSale* GetView() const { return m_pView; }
    // The window now open, else null.
    static CDlgMainTimeSale* GetOpen();

    // IUiNotifyMsg: the title again on a language change; a new skin on a skin change.
    bool UiNotifyUpdate() override;
    void SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate) override;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override { ShowWindow(SW_HIDE); }
    void PostNcDestroy() override;
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnClose();
    afx_msg void OnDestroy();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()

    void UpdateTitle();
    // The view over the whole client area, its current tab selected again.
    void LayoutView();

    CIoViewMainTimeSale* m_pView = nullptr;  // owned
};

// Shows the floating window (made on first use), centred when it was hidden, in front and
// focused: 1, or 2 when it could not be made.
int ShowMainTimeSaleDialog();
