// CDlgMarketProfileContainer: the "四度空间" window (template 809), holding one tick market
// profile view for the merchandise it is given. One for the program, made on first request as
// a modeless window of the main window (900 x 688, centred); closing only hides it, and the
// next request shows the same window with its view. It goes with its owner. UI thread only.
#pragma once

#include "afx.h"
#include "ctrlpack/DialogEx.h"
#include "quotemodel/UiNotify.h"

class CIoViewMarketProfile;
class CMerch;

class CDlgMarketProfileContainer : public CDialogEx, public IUiNotifyMsg {
    DECLARE_DYNCREATE(CDlgMarketProfileContainer)
public:
    enum { IDD = 809, IDC_VIEW = 360, kWidth = 900, kHeight = 688 };

    explicit CDlgMarketProfileContainer(CWnd* pParent = nullptr);
    ~CDlgMarketProfileContainer() override;

    CIoViewMarketProfile* GetView() const { return m_pView; }
    CMerch* GetMerch() const { return m_pMerch; }
    // The window made for the program (shown or hidden), else null.
    static CDlgMarketProfileContainer* GetOpen();
    // Shows the window for the merchandise: the one made takes it and comes up (restored when
    // minimised), else it is made. A null merchandise does nothing. Always 2.
    static int ShowForMerch(CMerch* pMerch);

    bool UiNotifyUpdate() override;
    void SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate) override;

protected:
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

    CIoViewMarketProfile* m_pView = nullptr;  // owned
    CMerch* m_pMerch = nullptr;
};
