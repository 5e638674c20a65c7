// The compact Hong Kong panel ("小利市"): one merchandise in a narrow grid of 27 rows and 4
// columns: code and name, the day's prices, the bid/ask volume bar, the five latest deals, the
// last price in a large font, the best bid and ask, five levels with their order counts and the
// broker queues of both sides, twenty entries each. Rows 10 to 15 of the left half hold the
// stock rows (markets 2000 and 2002) or the warrant rows (any other market, whose first linked
// merchandise is the underlying). Followed brokers are painted in their colours; following a
// broker in any panel recolours every panel (the favourite-broker store tells them all).
//
// IoViewSmLucky.cpp: creation, the layout element, the merchandise, requests, notifications
// and layout; IoViewSmLuckyCells.cpp: every cell; IoViewSmLuckyMenu.cpp: the context menu and
// its commands.
#pragma once

#include "ctrlpack/GridCtrlSys.h"
#include "ctrlpack/XScrollBar.h"
#include "ioview/base/IoViewBase.h"
#include "ioview/hk/BrokerFollowNotify.h"

#include <map>

class CNewMenu;

class CIoViewSmLucky : public CIoViewBase, public CGridCtrlCB, public CBrokerFollowNotify {
    DECLARE_DYNCREATE(CIoViewSmLucky)
public:
    enum : UINT {
        kGridId = 1,
        kVertBarId = 10203,
        kHorzBarId = 10204,
        kMsgDeferredStart = 0x50B,
        kBarSize = 12,
        kCmdFirst = 41001,
        kCmdFollow = 41002,
        kCmdFavDialog = 41003,
        kCmdAddToBlockFirst = 41010,
        kCmdLast = 45000,
        kCmdBrokerNames = 63046,
    };
    enum { kRows = 27, kCols = 4, kFirstBrokerRow = 17, kBrokersPerSide = 20 };
    // What the panel attends of its merchandise and of the underlying.
    static constexpr int kAttendMask = EDSTKLine | EDSTTick | EDSTPrice | EDSTTimeSale | EDSTLevel2;  // 61
    // The colour of a newly followed broker.
    static constexpr COLORREF kFollowColor = RGB(54, 95, 179);

    CIoViewSmLucky();
    ~CIoViewSmLucky() override;

    // ---- CIoViewBase ---------------------------------------------------------------------------
    void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
    bool FromXml(TiXmlElement* pElement) override;
    CString ToXml() override;
    CString GetDefaultXML() override { return CString(); }
    void SetChildFrameTitle() override {}
    void RequestViewData() override { RequestMerchData(true); }
    void SetShortShow(BOOL bShort) override;
    void OnIoViewActive() override;
    BOOL OnVDataAddCompareMerch(CMerch*) override { return TRUE; }
    BOOL GetStdMenuEnable(MSG*) override { return FALSE; }
    BOOL TestKeyDown(UINT, UINT, UINT) override { return FALSE; }
    void OnIoViewGroupIdChange(int) override {}
    void OnVDataGridHeaderChanged(E_ReportType) override {}
    void OnVDataFormulaChanged(int, const CString&) override {}
    void OnVDataRemoveCompareMerch(CMerch*) override {}
    void OnVDataClearCompareMerchs() override {}
    void LockRedraw() override {}
    void UnLockRedraw() override {}
    BOOL PreTranslateMessage(MSG* pMsg) override;
    bool UiNotifyUpdate() override;
    void SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate) override;

    // ---- CIoViewListner ------------------------------------------------------------------------
    void OnVDataRealtimePriceUpdate(CMerch* pMerch) override;
    void OnVDataMerchTimeSalesUpdate(CMerch* pMerch, DWORD dwFlag) override;
    // Deals pushed as they happen reach the panel this way.
    void OnVDataRealtimeTickUpdate(CMerch* pMerch) override { OnVDataMerchTimeSalesUpdate(pMerch, 1); }
    void OnVDataRealtimeLevel2Update(CMerch* pMerch) override;
    void OnVDataPublicFileUpdate(CMerch* pMerch, E_PublicFileType eType) override;
    void OnVDataSpreatTableUpdate(long lMarketId) override;
    void OnVDataLinkMerchUpdate(CMerch* pMerch) override;
    void OnVDataForceUpdate() override;

    // ---- CGridCtrlCB ---------------------------------------------------------------------------
    void OnFixedRowClickCB(CCellID&) override {}
    void OnFixedColumnClickCB(CCellID&) override {}
    void OnHScrollEnd() override {}
    void OnVScrollEnd() override {}
    void OnCtrlMove(CPoint) override {}
    BOOL OnCanCtrlMove() override { return FALSE; }
    BOOL OnEditingCB(int, int) override { return FALSE; }
    void OnGridVirtualSizeChange() override;

    // ---- CBrokerFollowNotify -------------------------------------------------------------------
    void OnBrokerFollowChanged() override;

    // ---- own operations ------------------------------------------------------------------------
    // Sends the panel's requests (the merchandise's price, the underlying's, the day's last
    // deals, the spread table, the finance file, the brokers, level 2, the linked merchandise),
    // then ends the batch.
    virtual void RequestMerchData(bool bForce);
    // Broker names or broker numbers in the queues.
    void ToggleDisplayMode();
    // 0 while names show (as created), 1 once switched to numbers.
    int GetDisplayMode() const { return m_bShowName ? 0 : 1; }
    bool IsShowName() const { return m_bShowName; }
    // The stock rows: markets 2000 and 2002, and no merchandise at all.
    static bool IsStockPage(const CMerch* pMerch);
    void RecalcLayout(bool bKeepGrid);

    // Cells (IoViewSmLuckyCells.cpp).
    void SetGridLabels();
    void UpdatePriceCells();
    void UpdateTickCells();
    void UpdateFinanceCells(bool bRedraw);
    void UpdateBrokerQueue(bool bBuy, bool bRedraw);
    void ResetValueCells();
    void SetCellBorders();
    void SetCellMargins();
    void SetRowHeights();
    void CreatePriceFont();
    void AutoSizeColumns();
    // An order count padded for its side's width (a digit counts two blanks).
    static CString PadOrderCount(int iCount, int iWidth);
    // A volume text padded to the widest of the shown deals' volumes.
    static CString PadVolumeText(const CString& StrText, double fWidth);
    // The length a volume text is padded by: its characters, half a one less with a point,
    // half a one more with a "K".
    static double VolumeTextWidth(const CString& StrText);
    // The code as the panel's title shows it: leading zeros dropped, then the VCM/CAS marks.
    static CString TitleCode(const CMerch* pMerch);

    // Context menu (IoViewSmLuckyMenu.cpp).
    void ShowContextMenu(const CString& StrBroker);
    void OnBrokerMenuCommand(UINT nID);

    // ---- read access -----------------------------------------------------------------------------
    CGridCtrlSys& GetGrid() { return m_GridCtrl; }
    CXScrollBar& GetVertBar() { return m_XSBVert; }
    CXScrollBar& GetHorzBar() { return m_XSBHorz; }
    CMerch* GetUnderlyingMerch() const { return m_pUnderlyingMerch; }
    const std::map<CString, COLORREF>& GetFavBrokers() const { return m_mapFavBrokers; }
    const LOGFONT* GetPriceFont() const { return m_pPriceLogFont; }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg LRESULT OnDeferredStart(WPARAM wParam, LPARAM lParam);
    afx_msg void OnGridClick(NMHDR* pNotifyStruct, LRESULT* pResult);
    afx_msg void OnBrokerMenuRange(UINT nID) { OnBrokerMenuCommand(nID); }
    DECLARE_MESSAGE_MAP()

    // Sends one request (tests watch what goes out).
    virtual DWORD SendViewRequest(CMmiCommBase& Req, bool bForce) { return DoRequestViewData(Req, bForce, 1); }
    // Tracks the context menu at the screen point with the main window as owner.
    virtual void TrackContextMenu(CNewMenu& Menu, CPoint ptScreen, CWnd* pOwner);

    void UpdateUnderlyingMerch();
    void UpdateScrollBars();
    void SetBarsFace(bool bInvalidate);
    void RedrawAll();
    // Attends the merchandise with the panel's mask unless it is attended already; true when
    // it was added.
    bool Attend(CMerch* pMerch);
    // Writes a cell's text, plainly or as a changed value.
    void SetText(int iRow, int iCol, const CString& StrText, bool bBlink = false);
    // A cell's format, text colour (face colour) and background (face colour 0).
    void SetLook(int iRow, int iCol, UINT nFormat, int iTextColor);
    void SetPriceFontOn(int iRow, int iCol);

    CGridCtrlSys m_GridCtrl;
    CXScrollBar m_XSBVert;
    CXScrollBar m_XSBHorz;
    CMerch* m_pUnderlyingMerch = nullptr;
    bool m_bShowName = true;
    LOGFONT* m_pPriceLogFont = nullptr;  // owned
    std::map<CString, COLORREF> m_mapFavBrokers;
    bool m_bSizingColumns = false;
};
