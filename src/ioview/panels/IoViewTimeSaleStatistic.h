// The "大单统计" view: the big-order statistics of one block's members over 1, 3, 5 or 10
// trading days (super-large, large, medium and small orders bought and sold, net amounts,
// totals, per-deal figures, turnover), one row per member. The rows follow a server sort on
// a statistics column (or on the price, through the block report), or a local sort on code
// or name. Only the visible rows and the next five are asked for. The band on top chooses
// the period; the right-click menu chooses the industry block. Its layout element only names
// it. UI thread only.
#pragma once

#include "centerhub/UserBlockManager.h"
#include "ctrlpack/GridCtrlSys.h"
#include "ctrlpack/XScrollBar.h"
#include "ioview/base/IoViewBase.h"
#include "ioview/panels/BigOrderCommon.h"
#include "quotemodel/MmiComm.h"

#include <set>
#include <vector>

class CIoViewTimeSaleStatistic : public CIoViewBase, public CGridCtrlCB, public CObserverUserBlock {
    DECLARE_DYNCREATE(CIoViewTimeSaleStatistic)
public:
    enum : int {
        kGridId = 10205,
        kVScrollId = 10203,
        kHScrollId = 10204,
        kLabelId = 10002,
        kExportId = 10007,
        kMsgInit = 0x504,
        kMsgContextMenu = 0x50E,
        kTimerRequest = 100005,
        kTimerRequestMs = 120000,
        kTimerScroll = 1006,
        kTimerScrollMs = 50,
        kColumnCount = 20,
        kNoSortField = 135,
        kPriceColumnId = 2,
        kSectorCollection = 3,
    };

    struct T_StatisticBlockInfo {
        int m_iBlockId;
        int m_iStart = 0;
        int m_iSortColumn = -1;
        CArray<CMerch*, CMerch*> m_aMerchs;    // block order
        CArray<CMerch*, CMerch*> m_aRowOrder;  // display order
        int m_iSortState = 0;                  // 0 none, 1 ascending, 2 descending
        CString m_StrBlockName;

        void Reset();
        // The click on a column: the new direction, true for descending.
        bool Toggle(int iColumn);
        bool IsServerSorted() const { return m_iSortState != 0 && m_iSortColumn >= 0; }
        // Answered merchandise that are members, in answer order, then the other members in
        // block order.
        void MergeOrder(const CArray<CMerch*, CMerch*>& aAnswered);
    };

    CIoViewTimeSaleStatistic();
    ~CIoViewTimeSaleStatistic() override;

    // The industry blocks of the menu, in order, and the block the view starts on (the first
    // of them; else iCurrent, or in krvnmain 1999).
    static void GetIndustryBlockIds(CArray<int, int>& aIds);
    static int GetDefaultIndustryBlock(int iCurrent);

    // ---- hosts --------------------------------------------------------------------------------
    void SetStatMode(int iPeriod);
    int GetStatMode() const { return m_iPeriod; }
    CXScrollBar* SetHScrollBar(CXScrollBar* pBar);
    int UpdateHScrollBar();

    // ---- blocks, requests and answers ----------------------------------------------------------
    void SelectBlock(int iBlockId);
    void RequestStatisticData();
    void RequestSortData();
    void OnGridHeaderClick(int iColumn);
    void OnSortResp(const CMmiRespPeriodMerchSort& Resp);
    void OnStatisticResp(const CTickExArray& aTickEx, int iPeriod, bool bPush);

    // ---- inspection ---------------------------------------------------------------------------
    static int ColumnIdAt(int iPos);
    static int SortFieldAt(int iPos);
    const T_StatisticBlockInfo& GetBlockInfo() const { return m_Block; }
    const CMmiReqPeriodMerchSort& GetSortRequest() const { return m_ReqSort; }
    const CMmiReqBlockReport& GetBlockReportRequest() const { return m_ReqBlockReport; }
    const CTickExStore& GetStatistics() const { return m_Statistics; }
    CGridCtrlNormalSys& GetGrid() { return m_Grid; }
    CPeriodButtonBand& GetBand() { return m_Band; }
    CPluginReplyIds& ReplyIds() { return m_ReplyIds; }
    int GetPageRows() const { return m_iPageRows; }
    // The cell as the grid draws it (display-information notification).
    GV_ITEM GetCellItem(int iRow, int iCol);
    CMerch* GetRowMerch(int iRow) const;

    // ---- CIoViewBase --------------------------------------------------------------------------
    void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override { m_pMerchXml = pMerch; }
    void OnVDataPluginResp(const CMmiQuotePluginBase* pResp) override;
    BOOL IsPluginDataView() override { return TRUE; }
    void OnVDataReportInBlockUpdate(int iBlockId, E_MerchReportField eField, DWORD bDescSort, long lStart, long lCount,
                                    const CMerchPtrArray& aMerchs) override;
    void OnVDataRealtimePriceUpdate(CMerch* pMerch) override;
    void OnVDataForceUpdate() override;
    void GetAttendMarketDataArray(CAttendMarketDataArray& aAttends) override;
    // The view keeps no settings of its own; its element only names it, so that a saved
    // page or workspace brings the view back.
    bool FromXml(TiXmlElement*) override { return true; }
    CString ToXml() override { return ToXmlSimple(); }
    CString GetDefaultXML() override { return GetDefaultXmlSimple(GetIoViewXmlName()); }
    E_IoViewType GetIoViewType() override { return EIVTMerchList; }
    BOOL GetStdMenuEnable(MSG*) override { return FALSE; }
    void SetChildFrameTitle() override {}
    void OnIoViewActive() override;
    void OnIoViewDeactive() override { m_bActive = FALSE; }
    CMerch* GetMerchXml() override;
    bool GetMerchArray(CArray<CMerch*, CMerch*>& aMerchs) override;
    CMerch* GetNextMerch(CMerch* pMerch, DWORD dwPrev) override;
    void OnEscBackFrameMerch(CMerch* pMerch) override;
    void SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate) override;
    BOOL TestKeyDown(MSG* pMsg);
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnUserBlockUpdate(int iKind) override;

    // ---- CGridCtrlCB --------------------------------------------------------------------------
    void OnFixedRowClickCB(CCellID& cell) override { OnGridHeaderClick(cell.col); }
    void OnFixedColumnClickCB(CCellID&) override {}
    void OnHScrollEnd() override {}
    void OnVScrollEnd() override;
    void OnCtrlMove(CPoint) override {}
    BOOL OnCanCtrlMove() override { return FALSE; }

    void RecalcLayout();

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg LRESULT OnMsgInit(WPARAM, LPARAM);
    afx_msg LRESULT OnMsgContextMenu(WPARAM, LPARAM);
    afx_msg LRESULT OnBarScrolled(WPARAM, LPARAM);
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    DECLARE_MESSAGE_MAP()

    // Opens the merchandise's intraday chart (overridable for tests).
    virtual void OpenMerch(CMerch* pMerch);

private:
    void SendPlugin(CMmiQuotePluginBase& Req);
    // Column widths: the measured base width (160 for the name, 20 more for the medium and
    // small columns), widened where the header or a row's text needs more so that every text
    // shows whole. Widths only grow while the block, the period and the face stay; setting
    // them starts again from the base.
    void SetColumnWidths();
    // Widens the columns for the header and every row, or only for the rows of pOnly.
    void FitColumnWidths(const std::set<CMerch*>* pOnly = nullptr);
    // The width cell (row, column) needs for its text (the header with room for the sort mark).
    int CellNeed(CDC& dc, int iRow, int iCol);
    void SortLocally(int iColumn);
    void ShowContextMenu(CPoint pt);

    int m_iPeriod = 1;
    CMmiReqPeriodMerchSort m_ReqSort;
    CMmiReqBlockReport m_ReqBlockReport;
    CGridCtrlNormalSys m_Grid;
    CXScrollBar m_XSBVert;
    CXScrollBar m_XSBHorz;
    CXScrollBar* m_pXSBHorzInUse = nullptr;
    int m_iPageRows = 0;
    CTickExStore m_Statistics;
    T_StatisticBlockInfo m_Block;
    CPeriodButtonBand m_Band;
    CPluginReplyIds m_ReplyIds;
    bool m_bLocalAscending = true;
    int m_iLocalColumn = -1;
    std::vector<int> m_aWidths;  // column widths set, empty before the first setting
};
