// "买卖经纪": the floating window of the broker board. The main frame keeps one; the buy/sell
// panel shows it with a merchandise's queues or a broker's positions. Its close box only
// hides it, so it shows what it showed when it comes back.
#pragma once

#include "ctrlpack/DialogEx.h"
#include "quotemodel/UiNotify.h"

class CAbsCenterManager;
class CIoViewHKBuySellData;

class CDlgBuySellBrokerData : public CDialogEx, public IUiNotifyMsg {
    DECLARE_DYNCREATE(CDlgBuySellBrokerData)
public:
    enum { IDD = 764, kHostedViewId = 8192 };

    explicit CDlgBuySellBrokerData(CWnd* pParent = nullptr);
    ~CDlgBuySellBrokerData() override;

    // The queues of a merchandise, with the opener's broker-number flag.
    void ShowMerch(int iMarketId, const CString& StrCode, BOOL bShowNumber, BOOL bNotify);
    // The positions of one broker.
    void ShowBroker(int iBrokerNo);
    void ResizeView();
    CIoViewHKBuySellData* GetHostedView() const { return m_pHostedView; }
    // The data the hosted view asks; the main frame's when none is set before creation.
    void SetCenterManager(CAbsCenterManager* pCenter) { m_pCenter = pCenter; }

    bool UiNotifyUpdate() override;
    void SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate) override;

protected:
    BOOL OnInitDialog() override;
    void PostNcDestroy() override;
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnPaint();
    afx_msg void OnClose();
    DECLARE_MESSAGE_MAP()

    void SetTitle();

    CIoViewHKBuySellData* m_pHostedView = nullptr;
    CAbsCenterManager* m_pCenter = nullptr;
};
