// The K-line chart view. For now the frame needs its kind and its cloud-index entry: the
// chart itself comes with the K-line views.
#pragma once

#include "centerhub/IoViewListner.h"
#include "ioview/chart/IoViewChart.h"

class CIoViewKLine : public CIoViewChart {
    DECLARE_DYNCREATE(CIoViewKLine)
public:
    CIoViewKLine() = default;

    // The view attends cloud-index data of its own merchandise: its bars and the general
    // data the cloud indices are computed from.
    BOOL IsAttendCloudIndexData() override { return TRUE; }
    void GetSmartAttendArray(CSmartAttendMerchArray& aAttends) override;
    BOOL IsAttendData(CMerch* pMerch, E_DataServiceType eType) override;
    // New data of a cloud index of a merchandise it shows: the index to draw again.
    void OnVDataMerchCloudDataUpdate(CMerch* pMerch, const CString& StrFormulaName) override;
    const CString& GetLastCloudIndexName() const { return m_StrLastCloudIndex; }
    BOOL IsKindOfIoViewKLine() override { return TRUE; }

    // The K-line drawing style every K-line view shares (0 to 5; others are kept in range).
    enum { kKLineStyleFirst = 0, kKLineStyleLast = 5 };
    static int GetKLineDrawStyle() { return s_iKLineDrawStyle; }
    static void SetKLineDrawStyle(int iStyle);

private:
    CString m_StrLastCloudIndex;
    static int s_iKLineDrawStyle;

    // ---- keys, zoom, commands and data window ----
public:
    enum : UINT {
        kCmdCycleFirst = 32790,
        kCmdCycleLast = 32803,
        kCmdWeightFirst = 34807,  // 前复权, 后复权, 不复权
        kCmdWeightLast = 34809,
        kCmdIntervalStatistics = 9999,
        kCmdStrategyBarSwitch = 34509,
        kTimerMerchChanged = 45536,
        kMsgTitleBarCommand = 0x644,
        kMenuKLineRegion = 149,
        kMenuLineStyle = 63079,
        kMaxShowNodeNum = 10000,
        kMinShownKLines = 5,
        kKLineWidth = 8,  // the bar width of the K-line parameter record
    };
    // Float-window rows (column 0 captions, column 1 values).
    enum {
        kFloatRowTime = 0, kFloatRowValue, kFloatRowOpen, kFloatRowHigh, kFloatRowLow, kFloatRowClose,
        kFloatRowVolume, kFloatRowAmount, kFloatRowRise, kFloatRowAmplitude, kFloatRowTurnover, kFloatRowCount
    };

    int m_iShowNodeNum = 150;  // shared state: bar slots across the main region, blank space included
    bool m_bShowPriceVolumeProfile = false;  // shared state: the volume-by-price histogram
    CArray<CKLine, const CKLine&> m_aIntervalKLines;  // the bars of the interval statistics
    float m_fIntervalPreClose = 0;                    // the close before the interval's first bar
    bool m_bFloatInitialized = false;

    // Zoom steps and the linked views.
    int GetKLineSpace() const;
    static float ClampKLineSpace(float fSpace);
    int ZoomOutKLines();
    int ZoomInKLines();
    void ApplyCycleToLinkedViews(UINT nCmd, int iFlag);
    void ShowViewToolBar(bool bShow);

    // The one road that changes the shown range; false when the range cannot be shown.
    bool ApplyShowRange(T_MerchNodeUserData* pData, int iFirst, int iCount, bool bNewestShownBefore, bool bRedraw);
    // Whether the last shown bar is the newest bar (also when nothing is shown).
    static bool IsNewestBarShown(const T_MerchNodeUserData* pData);

    // Keys.
    BOOL TestKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnKeyHome() override;
    void OnKeyEnd() override;
    void OnKeyUp() override;
    void OnKeyDown() override;
    void OnKeyLeft() override;
    void OnKeyRight() override;
    void OnKeyLeftAndCtrl(long lStep) override;
    void OnKeyLeftAndCtrl() override { OnKeyLeftAndCtrl(1); }
    void OnKeyRightAndCtrl(long lStep) override;
    void OnKeyRightAndCtrl() override { OnKeyRightAndCtrl(1); }
    void OnKeySpace() override;
    void GetCrossKLine(CKLine& KLine) override;
    void SetCrossKLine(CKLine KLine) override;
    void OnRectIntervalStatistics(int iFirst, int iLast) override;
    void OnRectZoomOut(int iFirst, int iLast) override;
    void DragMoveKLine(int iOffset) override;
    void SetWeightTypeByCommand(UINT nId);
    void PostCrossPosition();
    afx_msg void SyncCrossOnMouseMove(UINT nFlags, CPoint point);

    // Commands and messages.
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnMenu(UINT nId);
    afx_msg void OnKLineShowMenu(UINT nId);
    afx_msg void OnAxisMenu(UINT nId);
    afx_msg void OnIntervalStatistics();
    afx_msg void OnStrategyBarSwitch();
    afx_msg LRESULT OnTitleBarCommand(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnChartUpdateMessage(WPARAM wParam, LPARAM lParam);
    int SetRightSpace(float fBars);
    int ShiftShowCountByPixels(int iPixels, bool bFewer);

    // The floating data window.
    void InitCtrlFloat(CGridCtrl* pGrid) override;
    void InitFloatGridCells(CGridCtrl* pGrid);
    void SetFloatData(CGridCtrl* pGrid, float fValue, long lDecimals) override;
    void SetFloatData(CGridCtrl* pGrid, CKLine& KLine, float fPrev, float fCur, CString StrDate, CString StrTime,
                      long lDecimals) override;
    void SetFloatToLatestData() override;
    void ClipGridCtrlFloat(CRect& rc) override;
    // The circulating shares of a stock on the bar's day; 0 (shares 0) when unknown.
    static int GetCirculatingSharesAt(CMerch* pMerch, const CKLine& KLine, float& fShares);

protected:
    // The value dialog of the axis menu: IDOK with the value and the check box, else IDCANCEL.
    struct T_AxisValueAsk {
        CString StrCaption, StrPrompt, StrRange;
        float fBound = 0;
        bool bBoundIsMinimum = true;
        float fValue = 0;
        bool bChecked = false;
        bool bShowCheck = true;
    };
    virtual int AskAxisValue(T_AxisValueAsk& Ask);
    // The modal interval statistics dialog over m_aIntervalKLines.
    virtual void RunIntervalDialog();
    // The user-cycle count dialog (kind 6 minutes, 7 days): IDOK with the count.
    virtual int AskUserCycle(int iKind, int& iCount);
    // Pop-ups of the title bar and the line-style menu; the chosen command (0: none).
    virtual UINT TrackKLinePopup(CMenu* pPopup, CPoint ptScreen, UINT nFlags);

private:
    bool FlyCrossTo(int iIndex);
    void DrawCrossAndRedraw();
    void MarkAllRegionsDirty();
    void CopyIntervalKLines(int iBegin, int iEnd);
    void GetIntervalNodeRange(int& iBegin, int& iEnd);
    void SaveKLineParamAndRedraw();
    void RepaintMain();
    bool PlaceZoomWindow(T_MerchNodeUserData* pData, int iCount, bool bCrossCentred, int& iFirst, int& iShown);
    void DoCycleCommand(UINT nId);
    void DoLineStylePopup();
    // wired at merge: the operations of the other K-line topics.
    void WiredUpdateMainMerchKLine();
    void WiredSetTimeInterval(T_MerchNodeUserData* pData, int iCycle);
    void WiredOnUserCircleChanged(int iCycle, int iCount);
    void WiredSwitchNextTimeInterval();
    void WiredCall(const char* pszName);
    void WiredUpdateFloatGridCaptions(bool bFuture, bool bStockLike);
    void WiredStepSubRegionIndex(bool bNext);
    DECLARE_MESSAGE_MAP()
    // ---- end keys, zoom, commands and data window ----
};
