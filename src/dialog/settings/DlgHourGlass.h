// CDlgHourGlass: the window of the market-profile hourglass ("市场轮廓", template 891), 900 x 688
// pixels and centred, holding one hourglass view over the document's center manager. One for
// the program, made on first request as a modeless window of the main window; closing only
// hides it, and the next request shows the same window and view for the new merchandise. It
// goes with its owner. UI thread only.
#pragma once

#include "ctrlpack/DialogEx.h"
#include "quotemodel/UiNotify.h"

class CMerch;
namespace hourclass {
class CIoViewHourGlass;
}

class CDlgHourGlass : public CDialogEx, public IUiNotifyMsg {
    DECLARE_DYNAMIC(CDlgHourGlass)
public:
    enum { IDD = 891, IDC_VIEW = 361, kWidth = 900, kHeight = 688 };

    explicit CDlgHourGlass(CWnd* pParent = nullptr);
    ~CDlgHourGlass() override;

    // The window made for the program (shown or hidden), or null.
    static CDlgHourGlass* GetOpen();
    // Shows the window for the merchandise: the one made takes it and comes up (restored when
    // minimised), else it is made. A null merchandise does nothing. Always 2.
    static int ShowForMerch(CMerch* pMerch);

    hourclass::CIoViewHourGlass* GetView() const { return m_pView; }
    CMerch* GetMerch() const { return m_pMerch; }

    bool UiNotifyUpdate() override;
    void SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate) override;

protected:
    BOOL OnInitDialog() override;
    void OnCancel() override { ShowWindow(SW_HIDE); }
    void OnOK() override {}
    void PostNcDestroy() override;
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnPaint();
    afx_msg void OnClose();
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void SetTitle();

    hourclass::CIoViewHourGlass* m_pView = nullptr;  // owned
    CMerch* m_pMerch = nullptr;
};
