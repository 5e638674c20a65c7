// The single F10 page dialog: the company-information page for one merchandise, which
// follows the merchandise of the view that opened it (or of any grouped view). Modeless;
// it deletes itself when its window is gone and the process-wide instance goes with it.
// Escape or Enter closes it; a skin change sends the page the display style.
// UI thread only.
#pragma once

#include "cefclient/WndCef.h"
#include "ctrlpack/DialogEx.h"
#include "quotemodel/UiNotify.h"

class CMerch;

class CDlgWebF10 : public CDialogEx, public IUiNotifyMsg {
    DECLARE_DYNAMIC(CDlgWebF10)
public:
    enum { IDD = 456, kWndCefId = 13369 };

    // Makes the dialog when none exists (over the main window), shows it and gives it the
    // merchandise of the owner (an opaque view pointer, compared only).
    static void OpenWebF10Dialog(const void* pOwner, CMerch* pMerch);
    // The dialog takes the merchandise when it exists and pOwner is null or its owner.
    static void UpdateWebF10DialogMerch(const void* pOwner, CMerch* pMerch);
    // Closes the dialog when it exists and pOwner is null or its owner.
    static void CloseWebF10Dialog(const void* pOwner);
    // The dialog on screen; null when none.
    static CDlgWebF10* GetInstance();

    // Sends the page "updateStockCode" for the merchandise; nothing without one.
    void SendStockCode();
    CMerch* GetMerch() const { return m_pMerch; }
    const void* GetOwner() const { return m_pOwner; }
    const CString& GetUrl() const { return m_StrUrl; }
    CWndCef& GetWndCef() { return m_wndCef; }

    bool UiNotifyUpdate() override { return false; }
    void SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate) override;

protected:
    explicit CDlgWebF10(CWnd* pParent);
    ~CDlgWebF10() override;

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnOK() override;
    void OnCancel() override;
    void PostNcDestroy() override;
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    CWndCef m_wndCef;
    CMerch* m_pMerch = nullptr;     // not owned
    const void* m_pOwner = nullptr; // compared, never used
    CString m_StrUrl;
};
