// CDlgMerchViewHost: a modeless window of the main window holding one view for a merchandise,
// one for the program. Made on first request (given size, centred); closing only hides it, and
// the next request shows the same window and view for the new merchandise. Its title follows
// the language; it goes with its owner. UI thread only.
#pragma once

#include "ctrlpack/DialogEx.h"
#include "quotemodel/UiNotify.h"

class CIoViewBase;
class CMerch;

class CDlgMerchViewHost : public CDialogEx, public IUiNotifyMsg {
    DECLARE_DYNAMIC(CDlgMerchViewHost)
public:
    ~CDlgMerchViewHost() override;

    CMerch* GetMerch() const { return m_pMerch; }

    bool UiNotifyUpdate() override;
    void SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate) override;

protected:
    struct T_HostSpec {
        UINT m_nIDD;
        UINT m_nViewID;        // the view's control id
        int m_iWidth, m_iHeight;
        const wchar_t* m_pszTitleKey;  // the language entry of the title
        const wchar_t* m_pszTitle;     // its Chinese text
    };
    // `ppSlot` is where the program keeps its one window of this kind.
    CDlgMerchViewHost(const T_HostSpec& spec, CDlgMerchViewHost** ppSlot, CWnd* pParent);

    // The view, made but not created; the window owns it.
    virtual CIoViewBase* MakeView() = 0;
    // Called once the view's window is made, before it takes the merchandise.
    virtual void OnViewCreated() = 0;
    // Called once the view shows its merchandise.
    virtual void OnViewReady() {}
    CIoViewBase* HostedView() const { return m_pView; }

    // Shows the window the slot holds for the merchandise (restored when minimised), else makes
    // one with `make`. A null merchandise does nothing. Always 2.
    static int ShowInSlot(CDlgMerchViewHost** ppSlot, CMerch* pMerch, CDlgMerchViewHost* (*make)(CWnd* pParent));
    // The slot's window while it exists, else null.
    static CDlgMerchViewHost* OpenInSlot(CDlgMerchViewHost** ppSlot);

    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override { ShowWindow(SW_HIDE); }
    void PostNcDestroy() override;
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnPaint();
    afx_msg void OnClose();
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void SetTitle();
    void ShowMerchInView();

    T_HostSpec m_Spec;
    CDlgMerchViewHost** m_ppSlot;
    CIoViewBase* m_pView = nullptr;  // owned
    CMerch* m_pMerch = nullptr;
};
