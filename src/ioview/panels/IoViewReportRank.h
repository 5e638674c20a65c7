// The "报价排行" view: the first rows of one block ranked by one quote field (today's rise,
// amplitude, rise speed, volume ratio, bid ratio or amount). The quote service sorts; the
// view asks for as many rows as its window shows, subscribes to exactly those prices and
// lists name, price and the ranked value. Hosts (the composite ranking window, the 3x3
// board) place nine of them and drive them through the host operations.
//
// IoViewReportRank.cpp: rankings, layout element, requests, answers and timers;
// IoViewReportRankGrid.cpp: the grid, the title band, cells and the context menu. UI thread.
#pragma once

#include "centerhub/BlockConfig.h"
#include "ctrlpack/GridCtrlSys.h"
#include "ioview/base/IoViewBase.h"
#include "quotemodel/MmiComm.h"

class CNewMenu;

class CIoViewReportRank : public CIoViewBase, public CBlockConfigListener {
    DECLARE_DYNCREATE(CIoViewReportRank)
public:
    enum : UINT {
        kIdGrid = 8224,
        kMsgStartRequest = 0x504,
        kTimerRank = 100005,  // asks again while the block trades
        kTimerRankMs = 5000,
        kTimerGrow = 100006,  // asks for the longer list once the window grew
        kTimerGrowMs = 50,
    };
    enum : int {
        kCmdMarketFirst = 10,     // "选择市场" items: first id + position in the market menu
        kCmdRankingFirst = 1000,  // "选择排行" items: first id + position in the ranking menu
    };

    struct T_Header {
        int m_eField = 0;  // E_MerchReportField the quote service sorts on
        int m_bDesc = 1;   // 1 largest first
        CString m_StrName = L"今日涨幅排名";
    };

    CIoViewReportRank();
    ~CIoViewReportRank() override;

    // The nine rankings, in the order hosts number them.
    static const CArray<T_Header, const T_Header&>& GetHeaders() { return s_aHeaders; }

    // ---- host operations ----------------------------------------------------------------------
    BOOL SetHeaderIndex(int n);
    void SetHeader(const T_Header& Header);
    // A block the block configuration knows becomes the ranked one (asked for at once).
    void SetBlock(int iBlockId);
    void SetShowBlockName(BOOL bShow);
    void OpenSelectedMerch();
    CMerch* GetSelectedMerch();
    BOOL GetVisibleCellSpan(int& iRows, int& iCols);
    BOOL GetFocusCell(int& iRow, int& iCol);
    BOOL SelectRow(int iRow, int iCol, BOOL bFocus);

    const T_Header& GetHeader() const { return m_HeaderCur; }
    int GetBlockId() const { return m_iBlockId; }
    int GetVisibleRows() const { return m_iVisibleRows; }
    const CArray<CMerch*, CMerch*>& GetMerchs() const { return m_aMerchs; }
    const CMmiReqBlockReport& GetRankRequest() const { return m_ReqBlockReport; }
    const CMmiReqRealtimePrice& GetRealtimeRequest() const { return m_ReqRealtime; }
    // Ranking and realtime requests handed to the center manager since creation.
    int GetRankRequestCount() const { return m_iRankRequests; }
    int GetRealtimeRequestCount() const { return m_iRealtimeRequests; }
    const CRect& GetTitleRect() const { return m_RectTitle; }
    CGridCtrlNormalSys& GetGrid() { return m_GridRank; }
    void SetScreenHeight(int iHeight) { m_iScreenHeight = iHeight; }
    // "%s  %s" with the block's name when it shows, else the caption alone.
    CString GetTitleText() const;
    // The item a grid cell is drawn from (what the grid's display request gets).
    GV_ITEM GetCellItem(int iRow, int iCol);

    void RequestRank(BOOL bForce);
    void RequestRealtimePrices();

    // ---- CIoViewBase ----------------------------------------------------------------------------
    void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
    bool FromXml(TiXmlElement* pElement) override;
    CString ToXml() override;
    CString GetDefaultXML() override;
    void SetChildFrameTitle() override;
    void OnIoViewActive() override;
    void OnIoViewDeactive() override;
    E_IoViewType GetIoViewType() override { return EIVTMerchList; }
    BOOL GetStdMenuEnable(MSG*) override { return FALSE; }
    BOOL TestKeyDown(UINT, UINT, UINT) override { return FALSE; }
    void LockRedraw() override {}
    void UnLockRedraw() override {}
    CMerch* GetMerchXml() override;
    bool UiNotifyUpdate() override { return false; }
    void SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate) override;

    // ---- CIoViewListner ---------------------------------------------------------------------------
    using CIoViewBase::OnVDataReportInBlockUpdate;
    using CIoViewBase::OnVDataReportUpdate;
    void GetAttendMarketDataArray(CAttendMarketDataArray& aAttends) override;
    void OnVDataReportInBlockUpdate(int iBlockId, E_MerchReportField eField, DWORD bDescSort, long lStart, long lCount,
                                    const CMerchPtrArray& aMerchs) override;
    void OnVDataRealtimePriceUpdate(CMerch* pMerch) override;
    void OnVDataForceUpdate() override { RequestRank(TRUE); }
    void OnVDataReportUpdate(int, E_MerchReportField, DWORD, long, long, const CMerchPtrArray&) override {}

    // ---- CBlockConfigListener ----------------------------------------------------------------------
    void OnBlockConfigChange(long lBlockId, int iKind) override;
    void OnBlockConfigInitialize(int) override {}

    // ---- the grid and the menu (IoViewReportRankGrid.cpp) -------------------------------------------
    void RecalcLayout();
    void RebuildGrid();
    // What the two pop-ups list: the market-class blocks but the current one, and the rankings
    // (table rows) whose caption is not the current one.
    void GetMenuMarkets(CArray<CBlockLikeMarket*, CBlockLikeMarket*>& aMarkets) const;
    void GetMenuRankings(CArray<int, int>& aRankings) const;
    // The context menu as it is shown; false when the view shows none here.
    bool BuildRankMenu(CNewMenu& Menu, CArray<CBlockLikeMarket*, CBlockLikeMarket*>& aMarkets,
                       CArray<int, int>& aRankings);
    void ShowRankMenu(int x, int y);
    // Runs what the menu's item iCmd stands for.
    void OnRankMenuCommand(int iCmd, const CArray<CBlockLikeMarket*, CBlockLikeMarket*>& aMarkets,
                           const CArray<int, int>& aRankings);
    bool CanOpenOnSelect();

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
    afx_msg LRESULT OnStartRequest(WPARAM wParam, LPARAM lParam);
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    // Tracks the menu and gives the chosen id (tests answer here).
    virtual int TrackRankMenu(CNewMenu& Menu, int x, int y);
    DECLARE_MESSAGE_MAP()

private:
    E_SysFont FaceFont() const { return m_iScreenHeight < 900 ? E_SysFont(1) : E_SysFont(0); }
    void SetGridFonts();
    void FillCell(GV_ITEM& Item);
    void ReleaseHotKey();

    static CArray<T_Header, const T_Header&> s_aHeaders;

    CMmiReqBlockReport m_ReqBlockReport;
    CMmiReqRealtimePrice m_ReqRealtime;
    CRect m_RectTitle;
    CGridCtrlNormalSys m_GridRank;
    CArray<CMerch*, CMerch*> m_aMerchs;
    T_Header m_HeaderCur;
    int m_iBlockId;
    int m_iVisibleRows = 0;
    BOOL m_bInitialized = FALSE;
    BOOL m_bShowBlockName = TRUE;
    int m_iScreenHeight;
    bool m_bListening = false;
    int m_iRankRequests = 0;
    int m_iRealtimeRequests = 0;
};
