// The "AH行情" view: one row per company listed both as an A share (yuan) and as an H share
// (Hong Kong dollars): the H share's code, name, price, change and volume, the A share's code,
// price, change and volume, the H share's discount against the A share in yuan and per cent,
// and the time of the H share's last quote. The pairs come from the local pair file the center
// manager writes from the server's A/H list; the rate is the price of "CNYHKD". Only the rows on
// screen (and five below) are asked for and followed.
//
// IoViewAHReport.cpp: pairs, requests, pushes, cells and the layout element;
// IoViewAHReportGrid.cpp: the windows, layout, display requests and the user's actions.
#pragma once

#include "app/ColumnTables.h"
#include "ctrlpack/GridCtrlSys.h"
#include "ctrlpack/XScrollBar.h"
#include "ioview/base/IoViewBase.h"

#include <map>

class CNewMenu;

class CIoViewAHReport : public CIoViewBase, public CGridCtrlCB {
    DECLARE_DYNCREATE(CIoViewAHReport)
public:
    enum : UINT {
        kGridId = 4660,
        kVertBarId = 10203,
        kHorzBarId = 10204,
        kMsgRequestAHList = 0x149C,
        kMsgContextMenu = 0x149D,
        kTimerRefresh = 100005,
        kTimerRefreshMs = 120000,
        kTimerScroll = 1006,
        kTimerScrollMs = 50,
        kTimerUnlock = 1008,  // looks whether the drag or split track that locked drawing ended
        kMenuResource = 763,
        kBarWidth = 12,
        kRowsBelow = 5,  // rows asked for below the visible ones
    };

    // One pair; at least one side is known.
    struct T_AHLine {
        CMerch* m_pMerchH = nullptr;
        CMerch* m_pMerchA = nullptr;
    };

    // Computed cells by data row and column type, so display requests do not recompute them.
    struct T_AHCellCache {
        const GV_ITEM* Find(int iRow, int iType) const;
        // True when the item is new or its text, colours or format changed.
        bool Update(int iRow, int iType, const GV_ITEM& Item);
        void Erase(int iRow, int iType);
        void Clear() { m_mapRows.clear(); }
        bool IsEmpty() const { return m_mapRows.empty(); }
        std::map<int, std::map<int, GV_ITEM>> m_mapRows;
    };

    CIoViewAHReport();
    ~CIoViewAHReport() override;

    // ---- data (IoViewAHReport.cpp) ----------------------------------------------------------
    // The pair file read again (no file, an unreadable or damaged one: no rows).
    void LoadAHPairs();
    void ClearAHPairs();
    void RequestVisibleRealtime();
    // The rate first, then the H and A share of every visible pair (and five below).
    void GetVisibleMerchs(CArray<CMerch*, CMerch*>& aMerchs);
    void GetVisibleLines(CArray<T_AHLine, const T_AHLine&>& aLines);
    void GetCellValue(const T_AHLine& Line, int iType, GV_ITEM& Item);
    // The CNYHKD price (HKD per yuan); false without a price or with 0.
    bool GetRate(float& fRate);
    // Where the pair file is: the logged-in user's copy; empty with nobody logged in.
    virtual CString GetPairFilePath();

    // ---- window side (IoViewAHReportGrid.cpp) ----------------------------------------------
    void TranslateColumnTitles();
    void CopyDefaultHeaders();
    void SetupColumns();
    void ApplyColumnWidths();
    void ResetGridRows();
    void RedrawAll();
    void RecalcLayout();
    void OnVisibleRowsGrown(int iMore);
    CMerch* GetCellMerch(int iRow, int iCol);
    void OpenMerchTrend(CMerch* pMerch);
    void NotifyBoundViews(CMerch* pMerchA, CMerch* pMerchH);
    void ShowContextMenu();
    // The grid's display request for one cell.
    void OnGridGetDispInfo(GV_ITEM& Item);
    void OnGridSelChanged(int iRow);
    void OnGridDblClick(int iRow, int iCol);
    void OnScrollTimer();

    // ---- read access ----------------------------------------------------------------------------
    CGridCtrlNormalSys& GetGrid() { return m_GridCtrl; }
    CXScrollBar& GetVertBar() { return m_XSBVert; }
    const CArray<T_AHLine, const T_AHLine&>& GetLines() const { return m_aAHLines; }
    const std::map<CMerch*, int>& GetMerchRows() const { return m_mapMerchRow; }
    const T_AHCellCache& GetCellCache() const { return m_CellCache; }
    CMerch* GetRateMerch() const { return m_pMerchRate; }
    int GetVisibleRows() const { return m_iVisibleRows; }
    const CSize& GetColumnExtent() const { return m_sizeColumnExtent; }
    const CArray<T_AHReportHeader, const T_AHReportHeader&>& GetHeaders() const { return m_aHeaders; }

    // ---- CIoViewBase ------------------------------------------------------------------------
    bool FromXml(TiXmlElement* pElement) override;
    CString ToXml() override;
    CString GetDefaultXML() override { return CString(); }
    E_IoViewType GetIoViewType() override { return EIVTMerchList; }
    void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
    CMerch* GetNextMerch(CMerch* pMerch, DWORD dwPrev) override;
    BOOL GetStdMenuEnable(MSG*) override { return FALSE; }
    void SetChildFrameTitle() override {}
    void OnEscBackFrameMerch(CMerch*) override {}
    void RequestViewData() override {}
    BOOL OnVDataAddCompareMerch(CMerch*) override { return FALSE; }
    BOOL TestKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    CMerch* GetMerchXml() override;
    void SetShortShow(BOOL bShort) override;
    void OnIoViewActive() override;
    void OnIoViewDeactive() override;
    int OnContainer_ShowLayout(BOOL bShow) override;

    // ---- CIoViewListner ---------------------------------------------------------------------
    void OnVDataRealtimePriceUpdate(CMerch* pMerch) override;
    void OnVDataAHsymUpdate() override { LoadAHPairs(); }
    void OnVDataForceUpdate() override;

    // ---- IUiNotifyMsg -----------------------------------------------------------------------
    bool UiNotifyUpdate() override;
    void SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate) override;

    // ---- CGridCtrlCB: the view takes no part in the grid's own clicks and moves -------------
    void OnFixedRowClickCB(CCellID&) override {}
    void OnFixedColumnClickCB(CCellID&) override {}
    void OnHScrollEnd() override {}
    void OnVScrollEnd() override {}
    void OnCtrlMove(CPoint) override {}
    BOOL OnCanCtrlMove() override { return FALSE; }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnContextMenu(CWnd*, CPoint) {}
    afx_msg void OnHScroll(UINT, UINT, CScrollBar*) {}
    afx_msg LRESULT OnMsgRequestAHList(WPARAM, LPARAM);
    afx_msg LRESULT OnMsgContextMenu(WPARAM, LPARAM);
    afx_msg LRESULT OnScrollBarNotify(WPARAM wParam, LPARAM);
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    DECLARE_MESSAGE_MAP()

    // Hands one request to the center manager (tests watch what goes out); what
    // DoRequestViewData answers.
    virtual DWORD SendViewRequest(CMmiCommBase& Req, DWORD bForce);
    // The frame's side of opening a share, changing the linked views and finding the views
    // of the program (tests stand in for a frame); without a main frame they do nothing.
    virtual bool HasMainFrame() const;
    virtual void ShowChart(CMerch* pMerch);
    virtual void ChangeLinkedViews(CMerch* pMerch);
    virtual void GetFrameViews(CArray<CIoViewBase*, CIoViewBase*>& aViews);
    virtual void TrackContextMenu(CNewMenu& Popup, CPoint pt);
    // The text height the row count is measured with ("行高度测试" in view font 0).
    virtual int MeasureRowTextHeight();
    // The grid's column extent in view font 0.
    virtual CSize MeasureColumnExtent();

    void SetDefaultCellFonts();
    void SetBarsFace();
    int GetDataRowOfGridRow(int iRow);

    CGridCtrlNormalSys m_GridCtrl;
    CXScrollBar m_XSBVert;
    CXScrollBar m_XSBHorz;
    int m_iVisibleRows = 0;
    CArray<T_AHLine, const T_AHLine&> m_aAHLines;
    CArray<T_AHReportHeader, const T_AHReportHeader&> m_aHeaders;
    CMerch* m_pMerchRate = nullptr;
    std::map<CMerch*, int> m_mapMerchRow;
    CSize m_sizeColumnExtent{0, 0};
    T_AHCellCache m_CellCache;
    std::array<T_AHReportHeader, kAHReportHeaderCount> m_aTitles;  // the column table retitled
};
