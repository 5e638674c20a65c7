// "大利市": the Hong Kong single-security panel. One Hong Kong security on one screen: title
// with the VCM/CAS marker, the pre-opening indicative price, the price block, ten bid and ask
// levels with broker counts, the last ten trades, both broker queues with followed brokers
// in their colours, finance or warrant figures, free text, summary, the paired A share and the
// warrants and contracts on the stock by pages. Beside it a VCM/CAS detail grid, above it the
// VCM and CAS boxes while those periods run; in broker mode two grids with one broker's
// positions replace the main grid.
//
// Files: IoViewBigLucky.cpp (creation, XML, requests, listener, timers, VCM/CAS rules),
// IoViewBigLuckyCells.cpp (geometry, quote rows, reference rows, linked pages),
// IoViewBigLuckyBroker.cpp (broker queue, broker mode, mouse, menu, commands),
// IoViewBigLuckyLayout.cpp (captions, layout, boxes and the broker title).
#pragma once

#include "ctrlpack/GridCtrlSys.h"
#include "ctrlpack/XScrollBar.h"
#include "ioview/base/IoViewBase.h"
#include "ioview/hk/BrokerFollowNotify.h"

#include <climits>
#include <map>

class CFont;
class CNewMenu;
class CMmiCommBase;

class CIoViewBigLucky : public CIoViewBase, public CGridCtrlCB, public CBrokerFollowNotify {
    DECLARE_DYNCREATE(CIoViewBigLucky)
public:
    enum : UINT {
        kGridMainId = 1,
        kGridBrokerBuyId = 2,
        kGridBrokerSellId = 3,
        kGridVcmCasId = 4,
        kScrollMainVId = 10203,
        kScrollMainHId = 10204,
        kScrollVcmCasId = 10210,
        kMsgDelayInit = 5030,
        kTimerBroker = 1,
        kTimerBrokerMs = 3000,
        kTimerClose = 2,
        kTimerCloseMs = 1000,
        kTimerVcm = 3,
        kTimerVcmMs = 1000,
        kCmdFollowBroker = 41002,
        kCmdFavBrokers = 41003,
        kCmdBrokerKindBase = 43001,  // + market id: 45003 stocks, 45004 warrants, 45005 contracts
        kCmdBrokerNames = 63046,
    };
    enum {
        kRows = 31,
        kCols = 8,
        kBrokerRows = 20,
        kBrokerCols = 5,
        kVcmCasRows = 13,
        kVcmCasCols = 2,
        kQueuePositions = 40,
        kScrollBarSize = 12,
    };
    static constexpr DWORD kAttendMerchChange = 63;
    static constexpr DWORD kAttendMerchXml = 61;
    static constexpr DWORD kAttendAShare = 8;
    static constexpr DWORD kAttendIndex = 9;
    // The colour of a broker followed from the menu (RGB 54, 95, 179).
    static constexpr COLORREF kFollowBrokerDefaultColor = 0x00B35F36;

    CIoViewBigLucky();
    ~CIoViewBigLucky() override;

    // ---- CIoViewBase ----------------------------------------------------------------------------
    BOOL TestKeyDown(UINT, UINT, UINT) override { return FALSE; }
    void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
    void OnVDataGridHeaderChanged(E_ReportType) override {}
    void OnVDataFormulaChanged(int, const CString&) override {}
    BOOL OnVDataAddCompareMerch(CMerch*) override { return TRUE; }
    void OnVDataRemoveCompareMerch(CMerch*) override {}
    void OnVDataClearCompareMerchs() override {}
    void OnIoViewGroupIdChange(int) override {}
    bool FromXml(TiXmlElement* pElement) override;
    CString ToXml() override;
    void AddXmlExtraAttributes(TiXmlElement& Element) override;
    CString GetDefaultXML() override { return CString(); }
    void SetChildFrameTitle() override {}
    BOOL GetStdMenuEnable(MSG*) override { return FALSE; }
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void LockRedraw() override {}
    void UnLockRedraw() override {}
    void RequestViewData() override { RequestAllData(TRUE); }
    void SetShortShow(BOOL bShort) override;
    bool UiNotifyUpdate() override;
    void SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate) override;

    // ---- CIoViewListner -------------------------------------------------------------------------
    void OnVDataRealtimePriceUpdate(CMerch* pMerch) override;
    void OnVDataRealtimePricePush(CMerch* pMerch, const T_QuotePushFlag* pFlags) override;
    void OnVDataRealtimeLevel2Update(CMerch* pMerch) override;
    void OnVDataMerchTimeSalesUpdate(CMerch* pMerch, DWORD dwFlag) override;
    void OnVDataMerchKLineUpdate(CMerch* pMerch, DWORD dwFlag) override;
    void OnVDataPublicFileUpdate(CMerch* pMerch, E_PublicFileType eType) override;
    void OnVDataSpreatTableUpdate(long lMarketId) override;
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
    virtual void RequestAllData(BOOL bForce);
    void RequestIndexPrices(BOOL bForce);
    void OnMerchPriceChanged(CMerch* pMerch);
    void UpdateLinkMerchs();

    // The stock layout serves no merchandise and markets 2000 and 2002.
    static bool IsStockMerch(const CMerch* pMerch);
    bool IsStockMerch() const { return IsStockMerch(m_pMerchXml); }
    static CString PadBrokerCount(int iCount, int iWidth);
    static CString PadToWidth(const CString& StrText, double fWidth);

    // Geometry and quote rows (IoViewBigLuckyCells.cpp).
    void MergeMainCells();
    void SetMainCellBorders();
    void SetMainCellMargins();
    void ResetGrid();
    void CreateFonts();
    void CalcHeadHeight();
    void AutoSizeMainColumns();
    void SetMainColumnWidths();
    void FitTickColumns();
    void AdjustRowHeights();
    void UpdateMainScrollBars();
    void EraseScrollBarAreas(CDC* pDC);
    void SetMergeCellText(int iRow, int iCol, const CString& StrText, int iColor, UINT nFormat, bool bTitleFont);
    void FillTitleRows();
    BOOL FillPriceRows(BOOL bRepaint);
    void FillTradeCompare();
    void FillSpreadCell(BOOL bRepaint);
    void FillTicks(BOOL bRepaint);
    void FillMonthHighLow();
    // Reference rows and linked pages.
    void FillFinanceRows(BOOL bRepaint);
    void FillFreeText(BOOL bRepaint);
    void FillSummaryRow(BOOL bRepaint);
    void FillAShareRow();
    void FillLinkPage(BOOL bRepaint);
    void TurnLinkPage(BOOL bBack);
    void UpdateLinkPageButtons();
    void ResetLinkList(BOOL bKeepList);

    // Broker queue and broker mode (IoViewBigLuckyBroker.cpp).
    void FillBrokerQueue(BOOL bBidSide, BOOL bRepaint);
    void ClearBrokerQueue();
    void ToggleShowName();
    void EnterBrokerMode(int iBrokerCode);
    void LeaveBrokerMode(int iMarketId, const CString& StrCode, BOOL bNotifyFrame);
    void RefreshBrokerMode();
    void FillBrokerGrid(BOOL bBuySide);
    void DrawBrokerTitle(CDC* pDC);
    CString GetBrokerTitle() const;
    void ShowContextMenu(const CString& StrBroker);

    // VCM and CAS.
    BOOL IsCasActiveNow();
    BOOL IsVcmActiveNow();
    void OnCasStateChanged();
    void OnVcmStateChanged();
    void UpdateVcmCasGrid();
    void FillVcmCasGrid(BOOL bClear);
    void DrawVcmBox(CDC* pDC);
    void DrawCasBox(CDC* pDC);

    // Captions and layout (IoViewBigLuckyLayout.cpp).
    void SetGridCaptions();
    void SetVcmCasCaptions();
    void RecalcLayout(BOOL bKeepMainGrid);

    // ---- state, for the page and for tests ------------------------------------------------------
    CGridCtrlSys& GetMainGrid() { return m_GridMain; }
    CGridCtrlSys& GetBrokerGrid(bool bBuy) { return bBuy ? m_GridBrokerBuy : m_GridBrokerSell; }
    CGridCtrlSys& GetVcmCasGrid() { return m_GridVcmCas; }
    CXScrollBar& GetMainScrollBar(bool bVert) { return bVert ? m_ScrollMainV : m_ScrollMainH; }
    CXScrollBar& GetVcmCasScrollBar() { return m_ScrollVcmCas; }
    BOOL IsBrokerMode() const { return m_bBrokerMode; }
    int GetBrokerCode() const { return m_iBrokerCode; }
    int GetBrokerMarketId() const { return m_iBrokerMarketId; }
    BOOL IsShowName() const { return m_bShowName; }
    BOOL IsVcmCasWanted() const { return m_bVcmCasWanted; }
    BOOL IsVcmCasSupported() const { return m_bVcmCasSupported; }
    BOOL IsVcmActive() const { return m_bVcmActive; }
    BOOL IsCasActive() const { return m_bCasActive; }
    BOOL IsPassedClose() const { return m_bPassedClose; }
    bool IsVcmBandPending() const { return m_bVcmBandPending; }
    const CRect& GetVcmRect() const { return m_rcVcm; }
    const CRect& GetCasRect() const { return m_rcCas; }
    const CRect& GetVcmCasGridRect() const { return m_rcVcmCasGrid; }
    const CRect& GetVcmCasTitleRect() const { return m_rcVcmCasTitle; }
    const CRect& GetBrokerTitleRect() const { return m_rcBrokerTitle; }
    const CRect& GetBrokerSplitRect() const { return m_rcBrokerSplit; }
    const CRect& GetBrokerSellRect() const { return m_rcBrokerSell; }
    int GetHeadHeight() const { return m_iHeadHeight; }
    const CArray<CMerch*, CMerch*>& GetLinkMerchs() const { return m_aLinkMerchs; }
    void SetLinkMerchs(const CArray<CMerch*, CMerch*>& a) { m_aLinkMerchs.Copy(a); }
    int GetLinkFirst() const { return m_iLinkFirst; }
    int GetLinkLast() const { return m_iLinkLast; }
    int GetLinkPageSize() const { return m_iLinkPageSize; }
    CMerch* GetUnderlying() const { return m_pMerchUnderlying; }
    CMerch* GetAShare() const { return m_pMerchAShare; }
    CMerch* GetRateMerch() const { return m_pMerchRate; }
    CMerch* GetIndexMerch(bool bHsi) const { return bHsi ? m_pMerchHsi : m_pMerchHscei; }
    const std::map<CString, COLORREF>& GetFollowBrokers() const { return m_mapFollowBrokers; }
    const LOGFONTW* GetTitleFont() const { return m_pFontTitle; }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnDestroy();
    afx_msg LRESULT OnDelayInit(WPARAM wParam, LPARAM lParam);
    afx_msg void OnMainGridDblClk(NMHDR* pNotifyStruct, LRESULT* pResult);
    afx_msg void OnBrokerGridDblClk(NMHDR* pNotifyStruct, LRESULT* pResult);
    afx_msg void OnMainGridSelChanging(NMHDR* pNotifyStruct, LRESULT* pResult);
    afx_msg void OnBrokerCommand(UINT nID);
    afx_msg void OnBrokerKindCommand(UINT nID);
    DECLARE_MESSAGE_MAP()

    // ---- what tests watch or answer -------------------------------------------------------------
    virtual DWORD SendViewRequest(CMmiCommBase& Req, BOOL bForce);
    virtual void TrackContextMenu(CNewMenu& Menu, CPoint ptScreen, CWnd* pOwner);
    virtual void NotifyFrameMerchChanged(CMerch* pMerch);
    // The frame's current broker text; false without a main frame.
    virtual bool SetFrameBroker(const CString& StrBroker);
    virtual bool GetFrameBroker(CString& StrBroker);
    virtual void OpenFavBrokerDialog();
    // Whether the application has its document (none: the panel creates no child window).
    virtual bool HasAppDocument() const;

    void CreateGrid(CGridCtrlSys& Grid, UINT nId);
    void AddIndexAttends();
    void OnIndexPriceUpdate(CMerch* pMerch);
    void RedrawAll();
    CString BrokerNameOf(int iBrokerNo) const;
    CString VcmPriceText(float fValue, bool bBand) const;
    void DrawBox(CDC* pDC, CRect& rcBox, bool bCas);

    CGridCtrlSys m_GridMain;
    CXScrollBar m_ScrollMainV;
    CXScrollBar m_ScrollMainH;
    int m_iScrollX = 0;
    int m_iScrollY = 0;
    CGridCtrlSys m_GridVcmCas;
    CXScrollBar m_ScrollVcmCas;
    BOOL m_bVcmCasWanted = FALSE;
    BOOL m_bVcmCasSupported = FALSE;
    CArray<CMerch*, CMerch*> m_aLinkMerchs;
    CMerch* m_pMerchHsi = nullptr;
    CMerch* m_pMerchHscei = nullptr;
    BOOL m_bBrokerMode = FALSE;
    int m_iBrokerCode = -1;
    CRect m_rcBrokerTitle;
    CRect m_rcBrokerSplit;
    CGridCtrlSys m_GridBrokerBuy;
    CGridCtrlSys m_GridBrokerSell;
    BOOL m_bShowName = TRUE;
    int m_iHeadHeight = 0;
    int m_iLinkFirst = -1;
    int m_iLinkLast = -1;
    int m_iLinkPageSize = -1;
    int m_iLinkPerRow = -1;
    CMerch* m_pMerchUnderlying = nullptr;
    CSize m_sizeGridVirtual{0, 0};
    BOOL m_bPassedClose = FALSE;
    LOGFONTW* m_pFontTitle = nullptr;
    int m_iBrokerMarketId = 2002;
    BOOL m_bVcmActive = FALSE;
    CRect m_rcVcm;
    CFont* m_pFontBox = nullptr;
    BOOL m_bCasActive = FALSE;
    CRect m_rcCas;
    CMerch* m_pMerchAShare = nullptr;
    CMerch* m_pMerchRate = nullptr;
    std::map<CString, COLORREF> m_mapFollowBrokers;
    BYTE m_bFirstFillDone = 0;
    CRect m_rcVcmCasGrid;
    CRect m_rcVcmCasTitle;
    CRect m_rcBrokerSell;
    // A VCM period began and the forced answer with its band is not in yet: the shared
    // quote record keeps its figures, this panel shows "-" for the band.
    bool m_bVcmBandPending = false;
    bool m_bInVirtualSizeChange = false;
    CPoint m_ptMenu{INT_MIN, INT_MIN};  // where the right button went down (screen)
};
