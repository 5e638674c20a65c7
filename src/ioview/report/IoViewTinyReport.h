// The tiny quote table ("微型报价表"): the first ten merchandise of a set of markets ranked by
// one column on the quote service (by default the change percentage), with name, code,
// latest price, change and the ranking value. It asks again every PeriodSort minutes, keeps
// the prices live through realtime updates and pushes, colours each name by its user block,
// shows marks and opens a row's K-line chart on a double click. Its report requests go
// through the center manager's request channel and only answers to them are taken.
//
// The class is spread over two files: IoViewTinyReport.cpp (window, layout element,
// requests and answers) and IoViewTinyReportCells.cpp (rows and cells).
#pragma once

#include "centerhub/AbsCenterManager.h"
#include "centerhub/ReportScheme.h"
#include "centerhub/UserBlockManager.h"
#include "ctrlpack/GridCtrl.h"
#include "ioview/base/IoViewBase.h"
#include "quotemodel/MmiComm.h"

#include <map>
#include <memory>

class CGridCtrlSys;
class CNewMenu;
class CXScrollBar;

class CIoViewTinyReport : public CIoViewBase, public CGridCtrlCB, public CObserverUserBlock {
    DECLARE_DYNCREATE(CIoViewTinyReport)
public:
    enum : UINT {
        kIdGrid = 4660,
        kIdVertBar = 10203,
        kIdHorzBar = 10204,
        kTimerRequest = 1,
        kCmdKLine = 33352,
    };
    enum { kDataRows = 10, kDefaultSortColumn = 15, kFiveRiseColumn = 194, kAttendKind = 8, kColumnCount = 5 };
    // A PeriodSort of none, zero or less, or not a number: half a minute; never below 0.1.
    static constexpr float kDefaultPeriod = 0.5f;
    static constexpr float kMinPeriod = 0.1f;
    static const wchar_t* const kDefaultMarkets;  // "1,1001,1004,1008"

    CIoViewTinyReport();
    ~CIoViewTinyReport() override;

    // ---- view operations ------------------------------------------------------------------
    void OnVDataMerchChanged(int, const CString&, CMerch*) override {}
    bool FromXml(TiXmlElement* pElement) override;
    CString ToXml() override;
    CString GetDefaultXML() override { return CString(); }
    void SetChildFrameTitle() override {}
    BOOL GetStdMenuEnable(MSG*) override { return FALSE; }
    E_IoViewType GetIoViewType() override { return EIVTMerchList; }
    void RequestViewData() override;
    CMerch* GetNextMerch(CMerch* pMerch, DWORD dwPrev) override;
    bool GetMerchArray(CArray<CMerch*, CMerch*>& aMerchs) override;
    bool UiNotifyUpdate() override;
    void SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate) override;

    // ---- data -----------------------------------------------------------------------------------
    using CIoViewBase::OnVDataReportUpdate;
    using CIoViewBase::OnVDataReportNoSignleMarketUpdate;
    void OnVDataRealtimePriceUpdate(CMerch* pMerch) override;
    void OnVDataRealtimePricePush(CMerch* pMerch, const T_QuotePushFlag* pFlags) override;
    // Several markets ranked together arrive as a report of market -1: handed to the ranking
    // answer below.
    void OnVDataReportUpdate(int iCommunicationId, int iMarketId, E_MerchReportField eField, DWORD bDescSort,
                             long lStart, long lCount, const CMerchPtrArray& aMerchs) override;
    void OnVDataReportNoSignleMarketUpdate(int iCommunicationId, const std::map<long, long>& mapMarkets,
                                           E_MerchReportField eField, DWORD bDescSort, long lStart, long lCount,
                                           const CMerchPtrArray& aMerchs) override;
    BOOL IsAttendCommReqId(int) override { return TRUE; }
    BOOL IsNeedRealtimePricePushNotify() override { return TRUE; }

    // ---- user blocks --------------------------------------------------------------------------
    void OnUserBlockUpdate(int iKind) override;

    // ---- rows and cells (IoViewTinyReportCells.cpp) ---------------------------------------------
    // One row per merchandise of the last answer again.
    void ResetRows();
    void SetGridHeader();
    // Every row (pOnly null) or the row of pOnly; push flags limit it to the columns whose
    // fields changed.
    void UpdateCells(CMerch* pOnly, bool bPushed, const T_QuotePushFlag* pFlags = nullptr);
    void UpdateCell(int iRow, int iCol, const T_QuotePushFlag* pFlags, bool bPushed);
    void SetCellFonts();
    // The column types in column order: name, code, latest, change, the ranking column.
    int GetColumnType(int iCol) const;
    CMerch* GetRowMerch(int iRow) const;

    // ---- grid notices ---------------------------------------------------------------------------
    void OnGridDblClick(int iRow);
    void OnGridRClick(int iRow);
    // The right-button menu as it is shown (the row's merchandise made current first).
    CNewMenu* BuildContextMenu(CNewMenu& Menu, int iRow);

    // ---- what the element and the answers set (read by tests) -----------------------------------
    const CString& GetMarkets() const { return m_StrMarkets; }
    const CString& GetTabName() const { return m_StrTabName; }
    bool IsShowTab() const { return m_bShowTab; }
    float GetPeriodSort() const { return m_fPeriodSort; }
    bool IsDesc() const { return m_bDesc; }
    int GetSortColumn() const { return m_eSortColumn; }
    UINT GetTimerPeriod() const { return m_uTimerPeriod; }
    const CMmiReqNoSingleMarketReport& GetReportRequest() const { return m_reqReport; }
    const CMmiReqNoSingleMarketFiveRiseReport& GetFiveRiseRequest() const { return m_reqFiveRise; }
    const std::map<int, int>& GetAwaitedReqIds() const { return m_mapAwaitedReqId; }
    const CArray<CMerch*, CMerch*>& GetMerchs() const { return m_aMerchs; }
    CGridCtrlSys* GetGrid() const { return m_pGrid.get(); }
    int GetFixedRows() const { return m_nFixedRows; }

protected:
    // Hands a ranking request to the center manager's request channel; false when it did
    // not go out.
    virtual bool SendToRequestChannel(const CMmiCommBase& Req, CReqNodeArray& aNodes);
    // Shows the menu at the cursor for the main frame (tests read it instead).
    virtual void TrackContextMenu(CNewMenu& Menu);
    void RequestRealtimePrices();

    // ---- grid callbacks: nothing to do -----------------------------------------------------------
    void OnFixedRowClickCB(CCellID&) override {}
    void OnFixedColumnClickCB(CCellID&) override {}
    void OnHScrollEnd() override {}
    void OnVScrollEnd() override {}
    void OnCtrlMove(CPoint) override {}
    BOOL OnCanCtrlMove() override { return FALSE; }

    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    DECLARE_MESSAGE_MAP()

    std::unique_ptr<CXScrollBar> m_pVert, m_pHorz;
    std::unique_ptr<CGridCtrlSys> m_pGrid;
    CArray<CMerch*, CMerch*> m_aMerchs;
    std::map<CMerch*, int> m_mapMerchRow;
    CMmiReqNoSingleMarketReport m_reqReport;
    CMmiReqNoSingleMarketFiveRiseReport m_reqFiveRise;
    std::map<int, int> m_mapAwaitedReqId;
    int m_nPendingReports = 0;
    CString m_StrMarkets;
    CString m_StrTabName;
    bool m_bShowTab = false;
    float m_fPeriodSort = kDefaultPeriod;
    bool m_bDesc = true;
    int m_eSortColumn = kDefaultSortColumn;
    int m_nFixedRows = 1;
    int m_nTabHeight = 24;
    UINT m_uTimerPeriod = 0;  // timer 1's period in force, 0 while it does not run
};
