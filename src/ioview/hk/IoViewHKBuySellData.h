// "买卖经纪": the broker board. In queue mode the full broker queues of one Hong Kong
// merchandise, 40 entries a side in 20 rows by 4 columns; in broker-data mode the merchandise
// in whose queues one broker stands, buy side and sell side, asked for again every 3 s. A
// double click on a broker shows its positions; one on a position goes back to the queue of
// that merchandise. It lives mostly in the main frame's broker dialog.
#pragma once

#include "ctrlpack/GridCtrlSys.h"
#include "ctrlpack/XScrollBar.h"
#include "ioview/base/IoViewBase.h"
#include "ioview/hk/BrokerFollowNotify.h"
#include "ioview/hk/HkBrokerQueue.h"

#include <map>

class CMmiCommBase;
class CNewMenu;

class CIoViewHKBuySellData : public CIoViewBase, public CBrokerFollowNotify {
    DECLARE_DYNCREATE(CIoViewHKBuySellData)
public:
    enum : UINT {
        kScrollVId = 10203,
        kScrollHId = 10204,
        kGridQueueId = 20217,
        kGridBuyId = 20218,
        kGridSellId = 20219,
        kTimerPoll = 1,
        kTimerPollMs = 3000,
        kMsgDelayedStart = 0x50B,
    };
    enum {
        kQueueRows = 20,
        kQueueCols = 4,
        kQueueEntries = 40,
        kPositionRows = 20,
        kPositionCols = 5,
        kBarSize = 12,
        kAttendKinds = 61,
        kBrokerMarket = 2002,
    };
    enum { kModeQueue = 0, kModeBroker = 1 };

    CIoViewHKBuySellData();
    ~CIoViewHKBuySellData() override;

    // ---- CIoViewBase ----------------------------------------------------------------------------
    void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
    bool FromXml(TiXmlElement* pElement) override;
    CString ToXml() override;
    void AddXmlExtraAttributes(TiXmlElement& Element) override;
    CString GetDefaultXML() override { return CString(); }
    void SetChildFrameTitle() override;
    void OnIoViewActive() override;
    void OnIoViewDeactive() override;
    void LockRedraw() override {}
    void UnLockRedraw() override {}
    void RequestViewData() override { RequestViewDataEx(true); }
    BOOL GetStdMenuEnable(MSG*) override { return 0; }
    BOOL OnVDataAddCompareMerch(CMerch*) override { return 0; }
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // ---- CIoViewListner -------------------------------------------------------------------------
    void OnVDataRealtimeLevel2Update(CMerch* pMerch) override;
    void OnVDataBrokerBuySellUpdate(long lBrokerId) override;
    void OnVDataRealtimePricePush(CMerch* pMerch, const T_QuotePushFlag* pFlags) override;
    void OnVDataRealtimePriceUpdate(CMerch*) override {}
    BOOL IsNeedRealtimePricePushNotify() override { return 1; }
    void OnVDataForceUpdate() override { RequestViewDataEx(true); }

    // ---- IUiNotifyMsg ---------------------------------------------------------------------------
    bool UiNotifyUpdate() override;
    void SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate) override;

    // ---- CBrokerFollowNotify --------------------------------------------------------------------
    void OnBrokerFollowChanged() override;

    // ---- the board's own ------------------------------------------------------------------------
    void RequestViewDataEx(bool bForce);
    // One broker's positions, polled every 3 s.
    void ShowBrokerData(long lBroker);
    // The queues of the merchandise named by the text's code (up to a "-") in the market; the
    // current one when it is not found. With notify the frame makes it the board's merchandise.
    void ShowBrokerQueue(long lMarketId, const CString& StrText, int iShowNumber, int iNotify);
    void ToggleBrokerNameShow();
    bool IsBrokerNameShown() const { return m_iShowNumber == 0; }
    void UpdateBrokerQueue(bool bBid, bool bInvalidate);
    void UpdateBrokerData(bool bBuy);
    void RecalcLayout();
    void CalcTitleHeight();
    void SetInDialog(BOOL bHosted) { m_bHosted = bHosted ? 1 : 0; }

    int GetMode() const { return m_iMode; }
    long GetShownBroker() const { return m_lBroker; }
    int GetShowNumberFlag() const { return m_iShowNumber; }
    CGridCtrlSys& GetQueueGrid() { return m_GridQueue; }
    CGridCtrlSys& GetPositionGrid(bool bBuy) { return bBuy ? m_GridBuy : m_GridSell; }
    CXScrollBar& GetScrollBar(bool bVert) { return bVert ? m_ScrollV : m_ScrollH; }
    const CRect& GetTitleRect() const { return m_rcTitle; }
    // The title: "[number - name]" of the broker, "[name - code]" of the merchandise.
    CString GetTitleText() const;

protected:
    virtual DWORD SendViewRequest(CMmiCommBase& Req, bool bForce);
    virtual void NotifyFrameMerchChanged(CMerch* pMerch);
    virtual void TrackBrokerMenu(CNewMenu& Menu, CPoint ptScreen);
    virtual bool GetFrameBroker(CString& StrBroker);
    virtual bool SetFrameBroker(const CString& StrBroker);
    virtual void RunFavBrokerDialog();
    void SendBrokerRequest();
    void ShowModeWindows();
    bool ShowBrokerMenuAt(CPoint ptScreen);

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnDestroy();
    afx_msg LRESULT OnMouseLeave(WPARAM, LPARAM);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnQueueDblClk(NMHDR* pNotify, LRESULT* pResult);
    afx_msg void OnPositionDblClk(NMHDR* pNotify, LRESULT* pResult);
    afx_msg void OnBrokerCommand(UINT nID);
    afx_msg LRESULT OnMsgDelayedStart(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

    CXScrollBar m_ScrollV;
    CXScrollBar m_ScrollH;
    CGridCtrlSys m_GridQueue;
    CGridCtrlSys m_GridBuy;
    CGridCtrlSys m_GridSell;
    CRect m_rcTitle;
    CRect m_rcBuy;
    CRect m_rcSell;
    int m_iShowNumber = 1;
    HkBrokerThrottle m_BrokerThrottle;
    HkPriceThrottle m_PriceThrottle;
    int m_iMode = kModeQueue;
    int m_iTitleHeight = 0;
    long m_lBroker = -1;
    int m_iBrokerMarketId = kBrokerMarket;
    std::map<CString, COLORREF> m_mapFollow;
    BYTE m_bHosted = 0;
};
