// CDlgMarketProfileContainer: the "四度空间" window, holding one tick market profile view for
// the merchandise it is given. One for the program, made on first use as a pop-up owned by the
// main window (900 x 688, centred); its close box destroys it. UI thread only.
#pragma once

#include "afx.h"
#include "ctrlpack/DialogEx.h"

class CIoViewMarketProfile;
class CMerch;

class CDlgMarketProfileContainer : public CDialogEx {
    DECLARE_DYNCREATE(CDlgMarketProfileContainer)
public:
    enum { IDD = 338, IDC_VIEW = 360, kWidth = 900, kHeight = 688 };

    explicit CDlgMarketProfileContainer(CWnd* pParent = nullptr);
    ~CDlgMarketProfileContainer() override;

    CIoViewMarketProfile* GetView() const { return m_pView; }
    // The merchandise to show (null keeps the one shown).
    void SetMerch(CMerch* pMerch);
    // The window now open, else null.
    static CDlgMarketProfileContainer* GetOpen();
    // Shows the window for the merchandise (made on first use, in front): false when it could
    // not be made.
    static bool Show(CMerch* pMerch, CWnd* pOwner);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override { DestroyWindow(); }
    void PostNcDestroy() override;
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()

    CIoViewMarketProfile* m_pView = nullptr;  // owned
    CMerch* m_pMerchInit = nullptr;
};
