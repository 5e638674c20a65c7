// "新大利市": the extended Hong Kong single-merchandise panel. One merchandise on a dense page
// of grid cells (title, auction figures, the day's prices, ten levels with their order counts,
// both broker queues, four ticks, the two Hong Kong indexes, finance figures, free text, the
// company summary and the related warrants as clickable codes), laid out as a stock page or a
// warrant page; a CAS/VCM grid with its banners; and a broker view that lists what one broker
// buys and sells.
//
// The class is spread over files by concern: IoViewSingleReportEx.cpp (creation, XML,
// merchandise, requests, listener callbacks, timers), IoViewSingleReportExCells.cpp (labels,
// merged ranges, value cells, the CAS/VCM grid), IoViewSingleReportExBroker.cpp (broker view,
// context menu, commands, related-code paging) and IoViewSingleReportExLayout.cpp (placing the
// children, painting the banners and the broker caption, leaving the broker view).
#pragma once

#include "ctrlpack/GridCtrlSys.h"
#include "ctrlpack/XScrollBar.h"
#include "ioview/base/IoViewBase.h"
#include "ioview/hk/BrokerFollowNotify.h"

#include <map>

class CFont;
class CNewMenu;
class CRealtimePrice;
class CTick;
class CMmiCommBase;

class CIoViewSingleReportEx : public CIoViewBase, public CGridCtrlCB, public CBrokerFollowNotify {
    DECLARE_DYNCREATE(CIoViewSingleReportEx)
public:
    enum : UINT {
        kGridId = 1,
        kGridBrokerBuyId = 2,
        kGridBrokerSellId = 3,
        kGridCasVcmId = 4,
        kScrollVertId = 10203,
        kScrollHorzId = 10204,
        kMsgDeferredStart = 5030,
        kTimerBrokerView = 1,
        kTimerBrokerViewMs = 3000,
        kTimerClose = 2,
        kTimerCloseMs = 1000,
        kTimerVcm = 3,
        kTimerVcmMs = 1000,
        kTimerLevel2 = 12346,
        kLevel2Ms = 250,
        kCmdFollowBroker = 41002,
        kCmdBrokerColors = 41003,
        kCmdAddToUserBlockFirst = 41010,
        kCmdBrokerMarketBase = 43001,  // + market id: 45003 stocks, 45004 warrants, 45005 contracts
        kCmdBrokerNames = 63046,
    };
    enum {
        kRows = 23,
        kCols = 13,
        kBrokerRows = 20,
        kBrokerCols = 5,
        kCasVcmRows = 13,
        kCasVcmCols = 2,
        kQueuePositions = 40,  // per side: four columns of ten
        kScrollBarSize = 12,
    };
    // The attention masks: the current merchandise and a warrant's underlying, the indexes.
    static constexpr DWORD kAttendMerch = 61;
    static constexpr DWORD kAttendIndex = 9;
    // The background of a broker followed from this panel (RGB 54, 95, 179).
    static constexpr COLORREF kFavBrokerColor = 0x00B35F36;

    CIoViewSingleReportEx();
    ~CIoViewSingleReportEx() override;

    // ---- CIoViewBase --------------------------------------------------------------------------
    void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
    bool FromXml(TiXmlElement* pElement) override;
    CString ToXml() override;
    CString GetDefaultXML() override { return CString(); }
    void SetChildFrameTitle() override {}
    void OnIoViewGroupIdChange(int) override {}
    void OnVDataGridHeaderChanged(E_ReportType) override {}
    void OnVDataRemoveCompareMerch(CMerch*) override {}
    void OnVDataClearCompareMerchs() override {}
    void OnVDataFormulaChanged(int, const CString&) override {}
    BOOL OnVDataAddCompareMerch(CMerch*) override { return TRUE; }
    void LockRedraw() override {}
    void UnLockRedraw() override {}
    BOOL GetStdMenuEnable(MSG*) override { return FALSE; }
    BOOL TestKeyDown(UINT, UINT, UINT) override { return FALSE; }
    void SetShortShow(BOOL bShort) override;
    void RequestViewData() override { RequestMerchData(true); }
    BOOL PreTranslateMessage(MSG* pMsg) override;
    bool UiNotifyUpdate() override;
    void SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate) override;

    // ---- CIoViewListner -------------------------------------------------------------------------
    void OnVDataRealtimePriceUpdate(CMerch* pMerch) override;
    void OnVDataRealtimePricePush(CMerch* pMerch, const T_QuotePushFlag* pFlags) override;
    void OnVDataRealtimeLevel2Update(CMerch* pMerch) override;
    void OnVDataMerchTimeSalesUpdate(CMerch* pMerch, DWORD dwFlag) override;
    void OnVDataSpreatTableUpdate(long lMarketId) override;
    void OnVDataPublicFileUpdate(CMerch* pMerch, E_PublicFileType eType) override;
    void OnVDataLinkMerchUpdate(CMerch* pMerch) override;
    void OnVDataFreeTextUpdate(CMerch* pMerch) override;
    void OnVDataMerchSummaryUpdate(CMerch* pMerch) override;
    void OnVDataBrokerBuySellUpdate(long lBrokerId) override;
    void OnVDataForceUpdate() override;
    BOOL IsNeedRealtimePricePushNotify() override { return TRUE; }

    // ---- CGridCtrlCB ----------------------------------------------------------------------------
    void OnFixedRowClickCB(CCellID&) override {}
    void OnFixedColumnClickCB(CCellID&) override {}
    void OnHScrollEnd() override {}
    void OnVScrollEnd() override {}
    void OnCtrlMove(CPoint) override {}
    BOOL OnCanCtrlMove() override { return FALSE; }
    BOOL OnEditingCB(int, int) override { return FALSE; }
    void OnGridVirtualSizeChange() override;

    // ---- CBrokerFollowNotify --------------------------------------------------------------------
    void OnBrokerFollowChanged() override;

    // ---- the panel's own ------------------------------------------------------------------------
    // The requests of the current merchandise, then the end of the batch.
    virtual void RequestMerchData(bool bForce);
    // Broker numbers or broker names in the queues.
    void ToggleDisplayMode();
    // 1 while the queues show broker names, 0 while they show numbers (the start).
    int GetDisplayMode() const { return m_bShowBrokerNo ? 0 : 1; }

    // The stock page serves markets 2000 and 2002 and no merchandise; every other market
    // has the warrant page.
    static bool IsStockPage(const CMerch* pMerch);
    bool IsStockPage() const { return IsStockPage(m_pMerchXml); }
    // An order count padded to the width of a side (see the cells' file).
    static CString PadOrderCount(int iCount, int iWidth);
    // An index's price and change texts.
    static void FormatIndexQuote(const CMerch* pIndex, CString& StrPrice, CString& StrChange);
    // The mark after a tick's time: its deal type, else the side (B at the bid, A at the ask).
    static CString GetTickMark(const CTick& Tick);
    // The code shown in the title: leading zeros off, then (V&C), (V) or (C).
    static CString TitleCode(const CMerch* pMerch);

    // ---- cells (IoViewSingleReportExCells.cpp) ------------------------------------------------
    void SetGridLabels();
    void SetCasVcmLabels();
    void UpdateCasVcmGrid(bool bClear);
    void InitMerges();
    void ApplyPageMerges();
    void SetCellMargins();
    void SetCellBorders();
    void ResetValueCells();
    void UpdateTitleCells();
    void UpdatePriceCells(bool bRedraw);
    void UpdateSpreadCell(bool bRedraw);
    void UpdateTickCells(bool bRedraw);
    void UpdateFreeTextCells(bool bRedraw);
    void UpdateSummaryCells(bool bRedraw);
    void UpdateFinanceCells(bool bRedraw);
    void UpdateBrokerQueue(bool bBuy, bool bRedraw);
    void ClearBrokerQueue();
    void UpdateIndexCell();
    void UpdateLinkMerchCells(bool bRedraw);
    void ClearLinkMerchs(bool bKeepList);
    // One merged-range-aware cell: text, colour (face colour number), format, name font.
    void SetCellTextEx(int iRow, int iCol, const CString& StrText, int iColor, UINT nFormat, bool bNameFont,
                       bool bBlink = false);
    bool SetCellText(int iRow, int iCol, const CString& StrText);

    // ---- broker view, menu, commands (IoViewSingleReportExBroker.cpp) -------------------------
    void EnterBrokerView(int iBrokerNo);
    void ReloadBrokerView();
    void FillBrokerTradeGrid(bool bBuy);
    void ShowContextMenu(const CString& StrBroker);
    void PageLinkMerchs(bool bUp);
    void UpdateLinkPageButtons();
    void UpdateCasVcmPanel();

    // ---- layout and painting (IoViewSingleReportExLayout.cpp) ---------------------------------
    void RecalcLayout(bool bKeepGrid);
    void ExitBrokerView(int iMarketId, const CString& StrCode, bool bNotifyFrame);

    // ---- state, for the page and for tests ----------------------------------------------------
    CGridCtrlSys& GetGrid() { return m_GridCtrl; }
    CGridCtrlSys& GetBrokerGrid(bool bBuy) { return bBuy ? m_GridBrokerBuy : m_GridBrokerSell; }
    CGridCtrlSys& GetCasVcmGrid() { return m_GridCasVcm; }
    CXScrollBar& GetScrollBar(bool bVert) { return bVert ? m_XSBVert : m_XSBHorz; }
    bool IsBrokerView() const { return m_bBrokerView; }
    int GetBrokerNo() const { return m_iBrokerNo; }
    int GetBrokerMarket() const { return m_iBrokerMarket; }
    bool IsShowBrokerNo() const { return m_bShowBrokerNo; }
    bool IsShowCasVcm() const { return m_bShowCasVcm; }
    bool IsCasVcmMerch() const { return m_bCasVcmMerch; }
    bool IsCasActive() const { return m_bCasActive; }
    bool IsVcmActive() const { return m_bVcmActive; }
    bool IsPassedClose() const { return m_bPassedCloseTime; }
    // Entered the VCM window, the limits of the forced answer not in yet: they show "-".
    bool IsVcmLimitsPending() const { return m_bVcmLimitsPending; }
    const CArray<CMerch*, CMerch*>& GetLinkMerchs() const { return m_aLinkMerchs; }
    int GetLinkFirst() const { return m_iLinkFirst; }
    int GetLinkLast() const { return m_iLinkLast; }
    int GetLinkPageSize() const { return m_iLinkPageSize; }
    // The first related-code row of the page (20 stock, 19 warrant).
    int GetLinkFirstRow() const { return IsStockPage() ? 20 : 19; }
    CMerch* GetUnderlyingMerch() const { return m_pUnderlyingMerch; }
    CMerch* GetIndexMerch(bool bHSI) const { return bHSI ? m_pMerchHSI : m_pMerchHSCEI; }
    const std::map<CString, COLORREF>& GetFavBrokers() const { return m_mapFavBrokers; }
    const CRect& GetVcmRect() const { return m_rcVcm; }
    const CRect& GetCasRect() const { return m_rcCas; }
    const CRect& GetBrokerCaptionRect() const { return m_rcBrokerCaption; }
    const CRect& GetBrokerBuyRect() const { return m_rcBrokerBuy; }
    int GetTextRowHeight() const { return m_iTextRowHeight; }
    bool IsLevel2Pending() const { return m_bLevel2Pending; }
    // The caption of the broker view ("[%04d - name]", " " without a center manager).
    CString GetBrokerCaption() const;
    // The summary's room in characters (0 while the cells have no rectangles).
    int GetSummaryRoom();

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnDestroy();
    afx_msg LRESULT OnMsgDeferredStart(WPARAM wParam, LPARAM lParam);
    afx_msg void OnGridDblClick(NMHDR* pNotifyStruct, LRESULT* pResult);
    afx_msg void OnBrokerGridDblClick(NMHDR* pNotifyStruct, LRESULT* pResult);
    afx_msg void OnGridSelChanging(NMHDR* pNotifyStruct, LRESULT* pResult);
    afx_msg void OnBrokerMarketCommand(UINT nID);
    afx_msg void OnBrokerCommand(UINT nID);
    DECLARE_MESSAGE_MAP()

    // ---- what tests watch or answer -----------------------------------------------------------
    // Sends one request through the base (forced or when the view may request now).
    virtual DWORD SendViewRequest(CMmiCommBase& Req, bool bForce);
    // Tracks the built context menu (frame as owner).
    virtual void TrackContextMenu(CNewMenu& Menu, CPoint ptScreen, CWnd* pOwner);
    // Tells the frame to show the merchandise in this view and its linked views.
    virtual void NotifyFrameMerchChanged(CMerch* pMerch);
    // The frame's current broker text (the menu's broker); false without a main frame.
    virtual bool SetFrameBroker(const CString& StrBroker);
    virtual bool GetFrameBroker(CString& StrBroker);

    // ---- steps of the spine --------------------------------------------------------------------
    void CreateGrid(CGridCtrlSys& Grid, UINT nId, int iRows, int iCols);
    void CalcTextRowHeight();
    void CreateFonts();
    void AutoSizeColumns();
    void AddIndexAttends();
    void ResetAttends();
    void RequestIndexPrices(bool bForce);
    void OnPriceUpdate(CMerch* pMerch, bool bPush);
    void OnIndexPrice(CMerch* pMerch);
    bool CalcCasActive();
    bool CalcVcmActive();
    bool IsLevel2Deferred(CMerch* pMerch);
    void CancelLevel2Deferral();
    void UpdateLinkMerchs();
    void UpdateScrollBars();
    void RelabelCloseCell();
    void RedrawWhole();
    void FillAll(bool bRedrawQueues);
    bool PassedCloseTime(CMerch* pMerch);
    CString BrokerNameOf(int iBrokerNo) const;

    // ---- painting ----------------------------------------------------------------------------------
    void DrawVcmBanner(CDC* pDC);
    void DrawCasBanner(CDC* pDC);
    void DrawBrokerCaption(CDC* pDC);
    void EraseHiddenScrollBars(CDC* pDC);
    void DrawBannerLines(CDC* pDC, const CRect& rcBanner, const CString& StrTitle, const CString& StrUpperLeft,
                         const CString& StrUpperRight, const CString& StrLowerLeft, const CString& StrLowerMid,
                         const CString& StrLowerRight, COLORREF clrFill);
    // The VCM price shown in the banner and the grid: "-" for a limit while the forced answer
    // is awaited.
    CString VcmPriceText(float fValue, bool bLimit) const;

    CGridCtrlSys m_GridCtrl;
    CGridCtrlSys m_GridBrokerBuy;
    CGridCtrlSys m_GridBrokerSell;
    CGridCtrlSys m_GridCasVcm;
    CXScrollBar m_XSBVert;
    CXScrollBar m_XSBHorz;

    bool m_bShowBrokerNo = true;
    int m_iScrollX = 0;
    int m_iScrollY = 0;
    bool m_bShowCasVcm = false;
    bool m_bCasVcmMerch = false;
    bool m_bCasActive = false;
    CRect m_rcCas;
    bool m_bVcmActive = false;
    bool m_bVcmLimitsPending = false;
    CRect m_rcVcm;
    bool m_bPassedCloseTime = false;
    CArray<CMerch*, CMerch*> m_aLinkMerchs;
    int m_iLinkFirst = -1;
    int m_iLinkLast = -1;
    int m_iLinkPerRow = kCols + 1;
    int m_iLinkPageSize = 3 * (kCols + 1);
    CMerch* m_pUnderlyingMerch = nullptr;
    CMerch* m_pMerchHSI = nullptr;
    CMerch* m_pMerchHSCEI = nullptr;
    bool m_bBrokerView = false;
    int m_iBrokerNo = -1;
    int m_iBrokerMarket = 2002;
    std::map<CString, COLORREF> m_mapFavBrokers;
    int m_iTextRowHeight = 0;
    CSize m_szLastVirtual{0, 0};
    LOGFONT* m_pNameLogFont = nullptr;
    CFont* m_pBannerFont = nullptr;
    bool m_bColumnsSized = false;
    CMerch* m_pLevel2Merch = nullptr;
    DWORD m_dwLevel2Time = 0;
    bool m_bLevel2Pending = false;
    CRect m_rcBrokerCaption;
    CRect m_rcBrokerBuy;
    // The page the grid's merged ranges and labels were made for.
    bool m_bMergedForStock = true;
};
