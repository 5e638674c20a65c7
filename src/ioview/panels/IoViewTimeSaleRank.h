// The "大单排行" view: eight top-ten tables of the Shanghai and Shenzhen A shares, each led
// by one big-order statistic over 1, 3, 5 or 10 trading days, four to a row below a band of
// period buttons. The tab area is at least 1000 pixels wide; a narrower view scrolls it with
// an outside horizontal bar. Each table asks the plug-in service for its ranking, then for
// the statistics of its merchandise and their pushes; every two minutes while shown and on
// every period change. Its layout element only names it. UI thread only.
#pragma once

#include "centerhub/UserBlockManager.h"
#include "ctrlpack/GridCtrlSys.h"
#include "ctrlpack/XScrollBar.h"
#include "ioview/base/IoViewBase.h"
#include "ioview/panels/BigOrderCommon.h"

#include <memory>
#include <vector>

class CIoViewTimeSaleRank : public CIoViewBase, public CObserverUserBlock {
    DECLARE_DYNCREATE(CIoViewTimeSaleRank)
public:
    enum : int {
        kTabCount = 8,
        kTopCount = 10,
        kFirstGridId = 1792,
        kLabelId = 30002,
        kMsgInit = 0x504,
        kMsgContextMenu = 0x50E,
        kTimerRequest = 100005,
        kTimerRequestMs = 120000,
        kBandHeight = 40,
        kTitleHeight = 30,
        kMinTabAreaWidth = 1000,
        kCmdOpenMerch = 1,
    };

    // One ranking table.
    struct T_Tab : public CGridCtrlCB {
        int m_iIndex = 0;
        CGridCtrlNormalSys m_Grid;
        CXScrollBar m_XSBVert, m_XSBHorz;
        CRect m_rcTab, m_rcTitle;
        CIoViewTimeSaleRank* m_pOwner = nullptr;
        CArray<CMerch*, CMerch*> m_aMerchs;  // best first, at most the request's count
        CMmiReqPeriodMerchSort m_ReqSort;
        CPendingRequest m_PendingSort;  // keyed by the period

        void Create(CIoViewTimeSaleRank* pOwner, UINT nId);
        void ResetGrid();
        int GetSortKind() const;
        CString GetTitle() const;
        CString GetValueHeader() const;
        // The value the table ranks by, as shown.
        CString FormatValue(const T_TickEx& TickEx) const;
        void RequestSort(BOOL bForce, int iPeriod);
        void SetTopMerchs(const CArray<CMerch*, CMerch*>& aMerchs, int iPeriod);
        void SetMerchs(const CArray<CMerch*, CMerch*>& aMerchs);
        void RequestStatistics(int iPeriod);
        void RedrawMerch(CMerch* pMerch, BOOL bRedrawRow);
        void MoveTo(const CRect& rc, BOOL bRepaint);
        // Code column as measured, name 130 and the value column the rest (never narrower
        // than the code column); a value column too narrow for its texts borrows from the
        // name column's spare room.
        void SetColumnWidths();
        // Column widths again after new values; the grid redrawn when they changed.
        void FitValues();
        void DrawTitle(CDC& dc);
        void GetDispInfo(GV_ITEM& Item);

        void OnFixedRowClickCB(CCellID&) override {}
        void OnFixedColumnClickCB(CCellID&) override {}
        void OnHScrollEnd() override {}
        void OnVScrollEnd() override {}
        void OnCtrlMove(CPoint) override {}
        BOOL OnCanCtrlMove() override { return FALSE; }
    };

    CIoViewTimeSaleRank();
    ~CIoViewTimeSaleRank() override;

    // ---- hosts --------------------------------------------------------------------------------
    void SetStatMode(int iPeriod);
    int GetStatMode() const { return m_iPeriod; }
    CXScrollBar* SetHScrollBar(CXScrollBar* pBar);
    BOOL UpdateHScrollBar();
    void RecalcLayout();
    int GetTabAreaWidth() const;
    int GetHScrollPos() const;
    void UpdateHScrollRange(BOOL bResetPos);

    // ---- requests and answers -------------------------------------------------------------------
    void RequestAllTabs(BOOL bForce, int iPeriod);
    void SetBlock(int iBlockId);
    void OnPeriodSortResp(const CMmiRespPeriodMerchSort& Resp);
    // Statistics of one period (an answer, or a push, which names its period).
    void OnStatisticResp(const CTickExArray& aTickEx, int iPeriod, bool bPush);
    void OpenMerch(CMerch* pMerch);

    // ---- inspection ---------------------------------------------------------------------------
    int GetTabCount() const { return int(m_aTabs.size()); }
    T_Tab* GetTab(int i) { return i >= 0 && i < GetTabCount() ? m_aTabs[size_t(i)].get() : nullptr; }
    const CTickExStore& GetStatistics() const { return m_Statistics; }
    CPeriodButtonBand& GetBand() { return m_Band; }
    CPluginReplyIds& ReplyIds() { return m_ReplyIds; }
    int GetCurrentTab() const { return m_iCurTab; }
    void SetCurrentTab(int i) { m_iCurTab = i; }
    // The cell of a tab's grid as it is drawn (virtual mode).
    GV_ITEM GetCellItem(int iTab, int iRow, int iCol);

    // ---- CIoViewBase --------------------------------------------------------------------------
    void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
    void OnVDataForceUpdate() override;
    void OnVDataPluginResp(const CMmiQuotePluginBase* pResp) override;
    BOOL IsPluginDataView() override { return TRUE; }
    void GetAttendMarketDataArray(CAttendMarketDataArray& aAttends) override;
    CMerch* GetNextMerch(CMerch* pMerch, DWORD dwPrev) override;
    bool GetMerchArray(CArray<CMerch*, CMerch*>& aMerchs) override;
    // The view keeps no settings of its own; its element only names it, so that a saved
    // page or workspace brings the view back.
    bool FromXml(TiXmlElement*) override { return true; }
    CString ToXml() override { return ToXmlSimple(); }
    CString GetDefaultXML() override { return GetDefaultXmlSimple(GetIoViewXmlName()); }
    E_IoViewType GetIoViewType() override { return EIVTMerchList; }
    BOOL GetStdMenuEnable(MSG*) override { return FALSE; }
    void SetChildFrameTitle() override {}
    void LockRedraw() override {}
    void UnLockRedraw() override {}
    void OnIoViewActive() override;
    void OnIoViewDeactive() override { m_bActive = FALSE; }
    bool UiNotifyUpdate() override { return false; }
    void SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnUserBlockUpdate(int iKind) override;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg LRESULT OnInitBlock(WPARAM, LPARAM);
    afx_msg LRESULT OnShowContextMenu(WPARAM, LPARAM);
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    DECLARE_MESSAGE_MAP()

    void ShowContextMenu(CPoint pt);

private:
    friend struct T_Tab;
    // The communication id of the request sent, -1 when it was not sent now.
    int SendRequest(CMmiQuotePluginBase& Req, BOOL bForce);

    int m_iPeriod = 1;
    int m_iBlockId;
    std::vector<std::unique_ptr<T_Tab>> m_aTabs;
    CGridCtrlNormalSys* m_pFocusGrid = nullptr;
    CTickExStore m_Statistics;
    CXScrollBar* m_pHScrollBar = nullptr;
    CPeriodButtonBand m_Band;
    int m_iCurTab = -1;
    CPluginReplyIds m_ReplyIds;
};
