// The signal statistics panel: the trend indicator of the K-line view ("Stelmar趋势") on
// three cycles of one merchandise at once. The panel on top shows an optional title row,
// one row per cycle (a selection box, the cycle's name and three verdict texts of the
// latest bar) and two rows of statistics of the selected cycle; the grid below lists the
// selected cycle's buy and sell points, newest first. While a bar is forming, a one-second
// timer per cycle confirms its signal once the bar is complete.
//
// The class is spread over files: IoViewDetail.cpp (window, XML, listener, commands and
// menus), IoViewDetailData.cpp (requests, bar updates, confirmation), IoViewDetailList.cpp
// (the signal list) and IoViewDetailDraw.cpp (layout and painting). UI thread only.
#pragma once

#include "ctrlpack/GridCtrlSys.h"
#include "ctrlpack/XScrollBar.h"
#include "indicalc/SpecialIndex.h"
#include "ioview/base/IoViewBase.h"
#include "quotemodel/GmtTime.h"
#include "quotemodel/KLine.h"
#include "quotemodel/MerchKLineNode.h"

#include <memory>

// One cycle of the panel.
struct T_DetailCycle {
    T_DetailCycle() = default;
    T_DetailCycle(const T_DetailCycle&) = delete;
    T_DetailCycle& operator=(const T_DetailCycle&) = delete;

    int m_iUserMinutes = 10;
    int m_iUserDays = 10;
    int m_iKLineNums = 0;       // bars the statistics counted
    int m_iPending = 1;         // 1 while the confirmation timer runs
    CGmtTime m_TimeClose{0};    // from then on the last bar counts as complete
    CKLineArray m_aKLines;      // rights-adjusted, merged to the cycle
    CArray<CMerch*, CMerch*> m_aConfirmed;  // merchandise whose last bar is confirmed
    std::unique_ptr<T_IndexOutArray> m_pEma;
    CArray<T_SaneIndexNode, T_SaneIndexNode&> m_aNodes;
    E_NodeTimeInterval m_eInterval = ENTIDay;
    int m_iTradeTimes = 0;
    float m_fAccuracy = 0;
    float m_fProfit = 0;
    CRect m_RectBox{-1, -1, -1, -1};  // the selection box, set on every paint
};

class CIoViewDetail : public CIoViewBase {
    DECLARE_DYNCREATE(CIoViewDetail)
public:
    enum : int {
        kCycleCount = 3,
        kGridId = 20205,
        kVScrollId = 10203,
        kHScrollId = 10204,
        kTimerConfirm = 504,  // + slot
        kTimerConfirmMs = 1000,
        kMsgTitleMenu = 0x644,
        kCmdCycleFirst = 32790,
        kCmdCycleLast = 32801,
        kCmdCycleRangeEnd = 32805,
        kCmdIndicator = 33573,
        kCmdIndicatorLast = 33574,
        kMenuTitle = 149,
        kMenuContext = 418,
        kMenuCycleImage = 441,
        kBarsPerScale = 300,
        kStatisticWindow = 200,
        kRowsSized = 500,
        kCompareWindow = 10000,
    };

    CIoViewDetail();
    ~CIoViewDetail() override;

    // The height the panel asks of a page container that stacks views: 25 rows and the panel.
    int m_iContentHeight = 0;

    // ---- CIoViewBase --------------------------------------------------------------------------
    void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
    bool FromXml(TiXmlElement* pElement) override;
    CString ToXml() override;
    CString GetDefaultXML() override;
    void SetChildFrameTitle() override;
    void RequestViewData() override;
    void OnVDataForceUpdate() override { RequestViewData(); }
    void OnVDataMerchKLineUpdate(CMerch* pMerch, DWORD) override { OnVDataMerchKLineUpdate(pMerch); }
    void OnVDataMerchKLineUpdate(CMerch* pMerch);
    void OnVDataPublicFileUpdate(CMerch* pMerch, E_PublicFileType eType) override;
    void OnVDataRealtimePriceUpdate(CMerch*) override {}
    // A new rights adjustment: its data asked for again, the bars merged again.
    void OnWeightTypeChange();
    void OnIoViewActive() override;
    void OnIoViewDeactive() override { m_bActive = FALSE; }
    void LockRedraw() override;
    void UnLockRedraw() override;
    BOOL TestKeyDown(MSG*) { return FALSE; }
    BOOL GetStdMenuEnable(MSG*) override { return FALSE; }
    bool UiNotifyUpdate() override { return false; }
    void SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // ---- own operations -----------------------------------------------------------------------
    // Kind 6 takes 1 to 720 minutes, kind 7 1 to 364 days for the current slot; then the
    // bars are merged again.
    void SetUserCycle(int iKind, int iCount);
    // A cycle command 32790..32805; false when nothing changed.
    bool OnCycleCommand(UINT nID);
    // 0 equal, 1 only the last bar changed (or a window of 10000 moved by one), 2 one bar
    // appended, 3 anything else.
    static int CompareKLines(const CKLineArray& aOld, const CKLineArray& aNew);
    // Confirmation of the forming bar of a slot: its scheduling and one timer tick.
    void ScheduleConfirm(int iSlot);
    void OnConfirmTick(int iSlot);
    // The list of the current slot: 1 row 0 again, 2 a new top row, 3 everything.
    void RefreshList(int iKind);
    // Fills row iRow from node iNode; false when nothing was filled.
    bool FillRow(int iRow, int iNode, int iKind);

    // ---- inspection ---------------------------------------------------------------------------
    T_DetailCycle& GetCycle(int i) { return m_aCycles[i]; }
    int GetCurIndex() const { return m_iCurIndex; }
    void SetCurIndex(int i) { m_iCurIndex = i; }
    bool IsShowTitle() const { return m_bShowTitle; }
    int GetPanelRowCount() const { return m_iRowCount; }
    int GetRowUnit() const { return m_iRowUnit; }
    const CRect& GetPanelRect() const { return m_RectPanel; }
    const CRect& GetListRect() const { return m_RectList; }
    CGridCtrlSys& GetGrid() { return m_Grid; }
    bool IsConfirmTimerOn(int iSlot) const { return m_abTimer[iSlot]; }
    // The texts and colours of the panel's statistics rows of the current slot.
    CString GetAccuracyText() const;
    CString GetProfitText() const;
    COLORREF GetAccuracyColor();
    COLORREF GetProfitColor();
    static COLORREF ValueColor() { return RGB(224, 128, 224); }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnCycleCmd(UINT nID);
    afx_msg void OnIndicatorCmd(UINT nID);
    afx_msg LRESULT OnTitleMenu(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    // Seams for tests: the user-cycle dialog (false when cancelled), the clock and the
    // market's closed state, and the menu shown.
    virtual bool RunUserCycleDialog(int iKind);
    virtual CGmtTime GetNow();
    virtual bool IsPassedClose(CMerch* pMerch);

    void ShowContextMenu();
    void ShowTitleMenu(int iWhich);

private:
    void RequestWeightData();
    void CalcRowUnit();
    void ApplyGridColors();
    void SetColumnWidths();
    void RecalcLayout();
    void DrawPanel(CDC& dc);
    void RecalcStatistics(T_DetailCycle& Cycle);
    void ClearSlot(int iSlot);
    void DeleteAllRows();
    bool IsCurrent(int iSlot) const { return iSlot == m_iCurIndex; }
    bool IsFuturesMerch() const;
    void SetConfirmTimer(int iSlot, bool bOn);
    CString CycleName(int iSlot) const;
    CString RowTimeText(const T_DetailCycle& Cycle, const CGmtTime& Time) const;
    void RepaintNow();

    T_DetailCycle m_aCycles[kCycleCount];
    int m_iCurIndex = 0;
    bool m_bShowTitle = false;
    int m_iRowCount = 6;
    int m_iRowUnit = -1;
    CRect m_RectPanel;
    CRect m_RectList;
    CGmtTime m_TimeLastRow{0};
    CGridCtrlSys m_Grid{0, 0, 0, 0};
    CXScrollBar m_XSBVert;
    CXScrollBar m_XSBHorz;
    bool m_abTimer[kCycleCount] = {};
};
