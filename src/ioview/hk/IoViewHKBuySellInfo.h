// "买卖信息": the buy/sell panel of one merchandise. A book of five or ten levels (price, volume
// and the count of orders at the level) and, for a Hong Kong stock, both broker queues at the
// best prices with followed brokers in their colours. Its button, or a double click on a
// broker, opens the main frame's broker board.
//
// The broker-queue cell rules, the 250 ms throttles and the broker menu are shared with the
// broker board (CIoViewHKBuySellData) through HkBrokerQueue.h.
#pragma once

#include "ctrlpack/GridCtrlSys.h"
#include "ctrlpack/NCButton.h"
#include "ioview/base/IoViewBase.h"
#include "ioview/hk/BrokerFollowNotify.h"
#include "ioview/hk/HkBrokerQueue.h"

#include <map>

class CMmiCommBase;
class CNewMenu;

namespace Gdiplus {
class Image;
}

class CIoViewHKBuySellInfo : public CIoViewBase, public CBrokerFollowNotify {
    DECLARE_DYNCREATE(CIoViewHKBuySellInfo)
public:
    enum : UINT {
        kGridBookId = 20216,
        kGridBrokerId = 20217,
        kCmdBrokerBoard = 6000,
        kMsgDelayedStart = 0x50B,
    };
    enum {
        kBookCols = 6,
        kBrokerRows = 5,
        kBrokerCols = 4,
        kBrokerEntries = 10,
        kStripHeight = 25,
        kBookHeightHK = 220,
        kBrokerGridHeight = 110,
        kHeightHK = 380,
        kHeightOther = 175,
        kAttendKinds = 61,
    };

    CIoViewHKBuySellInfo();
    ~CIoViewHKBuySellInfo() override;

    // ---- CIoViewBase ----------------------------------------------------------------------------
    void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
    bool FromXml(TiXmlElement* pElement) override;
    CString ToXml() override;
    void AddXmlExtraAttributes(TiXmlElement& Element) override;
    CString GetDefaultXML() override { return CString(); }
    void SetChildFrameTitle() override;
    void OnIoViewActive() override;
    void OnIoViewDeactive() override;
    void LockRedraw() override;
    void UnLockRedraw() override;
    void SetShortShow(BOOL bShort) override;
    void RequestViewData() override { RequestViewDataEx(true); }
    BOOL GetStdMenuEnable(MSG*) override { return 0; }
    BOOL OnVDataAddCompareMerch(CMerch*) override { return 0; }
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // ---- CIoViewListner -------------------------------------------------------------------------
    void OnVDataRealtimePriceUpdate(CMerch* pMerch) override { RefreshBuySellPrices(pMerch, false); }
    void OnVDataRealtimePricePush(CMerch* pMerch, const T_QuotePushFlag* pFlags) override;
    BOOL IsNeedRealtimePricePushNotify() override { return 1; }
    void OnVDataRealtimeLevel2Update(CMerch* pMerch) override;
    void OnVDataForceUpdate() override { RequestViewDataEx(true); }

    // ---- IUiNotifyMsg ---------------------------------------------------------------------------
    bool UiNotifyUpdate() override;
    void SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate) override;

    // ---- CBrokerFollowNotify --------------------------------------------------------------------
    void OnBrokerFollowChanged() override;

    // ---- the panel's own ------------------------------------------------------------------------
    void RequestViewDataEx(bool bForce);
    // Broker numbers in the cells (names as tips) or the other way round.
    void ToggleBrokerNameShow();
    bool IsBrokerNameShown() const { return m_iShowNumber == 0; }
    int GetShowNumberFlag() const { return m_iShowNumber; }
    int GetTotalHeight() const { return m_iPanelHeight; }
    void UpdateBrokerQueue(bool bBid, bool bInvalidate);
    // 1 when the whole grid was refreshed.
    int UpdateBuySellPrices(bool bInvalidateOnly);
    void RefreshBuySellPrices(CMerch* pMerch, bool bFromPush);
    void RecalcLayout();
    bool IsHKLayout() const { return IsHKStock(m_pMerchXml); }
    // Opens the broker board: the current merchandise's queues (the button) or one broker's
    // positions (a double click on a broker, iBroker > 0).
    void OpenBrokerBoard(int iBroker);

    CGridCtrlSys& GetBookGrid() { return m_GridBook; }
    CGridCtrlSys& GetBrokerGrid() { return m_GridBroker; }
    const CNCButton& GetBoardButton() const { return m_BtnBoard; }
    const std::map<CString, COLORREF>& GetFollowedBrokers() const { return m_mapFollow; }
    const CRect& GetTitleRect() const { return m_rcTitle; }
    const CRect& GetButtonStripRect() const { return m_rcButtonStrip; }
    bool IsPriceRefreshPending() const { return m_PriceThrottle.bPending; }

    // The view height: 64 until the first layout, then what the layout gives.
    int m_iPanelHeight = 64;

protected:
    // Where requests, menus, the frame's broker text and the board go; tests record them.
    virtual DWORD SendViewRequest(CMmiCommBase& Req, bool bForce);
    virtual void TrackBrokerMenu(CNewMenu& Menu, CPoint ptScreen);
    virtual bool ShowBrokerBoard(int iMarketId, const CString& StrCode, int iShowNumber, int iBroker);
    virtual void RunFavBrokerDialog();
    virtual bool GetFrameBroker(CString& StrBroker);
    virtual bool SetFrameBroker(const CString& StrBroker);
    virtual void AfterRequests();

    void DrawStripTexts(CDC& dc, const CRect& rcStrip, const CString& StrLeft, const CString& StrRight);
    void LoadButtonImage();
    CString BrokerNameOf(int iBroker) const;
    // The broker menu over the broker grid at a screen point; false when no cell is hit.
    bool ShowBrokerMenuAt(CPoint ptScreen);

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg LRESULT OnMouseLeave(WPARAM, LPARAM);
    afx_msg void OnBrokerGridDblClk(NMHDR* pNotify, LRESULT* pResult);
    afx_msg void OnBrokerCommand(UINT nID);
    afx_msg LRESULT OnMsgDelayedStart(WPARAM, LPARAM);
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    DECLARE_MESSAGE_MAP()

    CGridCtrlSys m_GridBook;
    CGridCtrlSys m_GridBroker;
    CNCButton m_BtnBoard;
    CRect m_rcTitle;
    CRect m_rcButtonStrip;
    Gdiplus::Image* m_pImageButton = nullptr;
    int m_iShowNumber = 1;
    HkBrokerThrottle m_BrokerThrottle;
    HkPriceThrottle m_PriceThrottle;
    int m_iHoverId = -1;
    std::map<CString, COLORREF> m_mapFollow;
    BOOL m_bRedrawLocked = FALSE;
};
