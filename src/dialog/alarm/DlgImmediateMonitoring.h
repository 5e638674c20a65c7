// CDlgImmediateMonitoring: the modeless "即时监察" window that hosts the real-time
// monitoring view outside the pages, the view filling its whole client area. The main
// frame keeps one: made hidden on first use, shown by its command, hidden (not destroyed)
// by the close box, so the view and its settings stay until the frame goes. UI thread only.
#pragma once

#include "afx.h"
#include "ctrlpack/DialogEx.h"
#include "quotemodel/UiNotify.h"

class CIoViewMainMonitoring;

class CDlgImmediateMonitoring : public CDialogEx, public IUiNotifyMsg {
    DECLARE_DYNCREATE(CDlgImmediateMonitoring)
public:
    enum { IDD = 1906, IDC_VIEW = 12304 };

    explicit CDlgImmediateMonitoring(CWnd* pParent = nullptr);
    ~CDlgImmediateMonitoring() override;

    // The caption: the translated "即时监察".
    void SetTitle();
    CIoViewMainMonitoring* GetView() const { return m_pView; }

    // IUiNotifyMsg
    bool UiNotifyUpdate() override;
    void SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate) override;

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    BOOL OnInitDialog() override;
    // Enter and Esc leave the window as it is; only the close box hides it.
    void OnOK() override {}
    void OnCancel() override {}
    void PostNcDestroy() override;

    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnClose();
    afx_msg void OnDestroy();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

    void LayoutView();

    CIoViewMainMonitoring* m_pView = nullptr;  // owned
};
