// The "指标走势" view: a reduced K-line chart that shows what an indicator alarm saw. The
// index-alarm dialog sets the merchandise, cycle, a fixed time period around the alarm and
// the alarm record; the view asks for the bars of that period only (no live updates) and
// marks the alarm's bar with a rising or falling sign.
#pragma once

#include "indicalc/SpecialIndex.h"
#include "ioview/chart/IoViewChart.h"
#include "plotcore/ChartRegion.h"

#include <memory>

class CIoViewIndexAlarmKline : public CIoViewChart, public CChartRegionViewParam, public CRegionDrawNotify {
    DECLARE_DYNCREATE(CIoViewIndexAlarmKline)
public:
    enum : int {
        kChartType = 8,
        kMaxShowNodeNum = 450,
        kSignWidth = 15,   // the sign images' size
        kSignHeight = 15,
        kSignGap = 3,      // between the sign and the bar's low or high
    };
    CIoViewIndexAlarmKline();
    ~CIoViewIndexAlarmKline() override;

    // ---- what the owner sets ----
    void SetTimeRange(const CGmtTime& Start, const CGmtTime& End);
    void SetRecordInfo(const CGmtTime& AlarmTime, bool bMainRegion, bool bRise);
    void SetNeedDrawRiseFallSign(bool b) { m_bNeedDrawRiseFallSign = b; }
    void SetHideMenuR(unsigned long ul) { m_ulHideMenu = ul; }
    void SetTimeInterval(T_MerchNodeUserData* pData, E_NodeTimeInterval eInterval);
    E_NodeTimeInterval GetTimeInterval();
    const CGmtTime& GetPeriodStart() const { return m_TimeStart; }
    const CGmtTime& GetPeriodEnd() const { return m_TimeEnd; }
    const CGmtTime& GetAlarmTime() const { return m_TimeAlarm; }

    // ---- the view base and chart base ----
    CString GetDefaultXML() override { return CString(); }
    void SetChildFrameTitle() override;
    CMerch* GetNextMerch(CMerch* pMerch, DWORD dwPrev) override { (void)pMerch, (void)dwPrev; return nullptr; }
    void KLineCycleChange(UINT nCycle) override;
    void RequestViewData() override;
    void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
    void OnVDataFormulaChanged(int eUpdateType, const CString& StrName) override;
    void OnVDataSpecificPeriodMerchKLineUpdate(CMerch* pMerch, DWORD dwKLineTypeBase) override;
    void OnVDataMerchKLineUpdate(CMerch* pMerch, DWORD dwKLineTypeBase) override { (void)pMerch, (void)dwKLineTypeBase; }
    void OnVDataRealtimePriceUpdate(CMerch* pMerch) override { (void)pMerch; }
    void OnVDataPublicFileUpdate(CMerch* pMerch, E_PublicFileType eType) override;
    void OnVDataForceUpdate() override;
    void OnWeightTypeChange() override;
    bool UiNotifyUpdate() override { return false; }
    int FromXmlInChild(TiXmlElement* pElement) override;
    CString ToXmlInChild() override;
    void DoFromXml() override;
    void CreateRegion() override;
    void SetCurveTitle(T_MerchNodeUserData* pData) override;
    void ChangeIndexToMainRegion(const CString& StrName) override;
    void ClearRegionIndex(CChartRegion* pRegion, unsigned long ul) override;
    int AddShowIndex(const CString& StrName, unsigned long ulClearMain, unsigned long ulFollow, unsigned long ulFourth) override;
    int GetRegionTitleBtnCount() override { return 0; }
    const void* GetRegionTitleBtn(int i) override { (void)i; return nullptr; }

    // ---- keys ----
    void OnKeyHome() override {}
    void OnKeyEnd() override {}
    void OnKeyUp() override {}
    void OnKeyDown() override {}
    void OnKeySpace() override {}
    void OnKeyLeftAndCtrl() override { OnKeyLeftAndCtrl(1); }
    void OnKeyLeftAndCtrl(long lStep) override;
    void OnKeyRightAndCtrl() override { OnKeyRightAndCtrl(1); }
    void OnKeyRightAndCtrl(long lStep) override;
    bool IsAtEdge() const { return m_bAtEdge; }

    // ---- CChartRegionViewParam ----
    CString OnFloat2String(float fValue, bool bZeroAsHyphen, bool bAddPercent) override;
    bool OnGetCurveTitlePostfixString(CChartCurve* pCurve, CPoint pt, bool bHover, CString& StrPostfix) override;
    bool GetTips(CPoint pt, CString& StrText, CString& StrTitle) override;

    // ---- CRegionDrawNotify ----
    void OnDrawNotify(CMemDCEx* pDC, CRegion* pRegion, int iKind) override;

    // ---- indicators ----
    void ShowIndexInSubRegion(const CString& StrName, bool bAllowDuplicate, int iPos);
    void ReplaceRegionIndex(const CString& StrName, CChartRegion* pRegion);
    void ReplaceIndex(const CString& StrOld, const CString& StrNew, unsigned long a, unsigned long b, bool bStrict);
    void RemoveIndexByName(const CString& StrName);
    int CheckIndexExist(const CString& StrName) override;
    void GetCurrentIndexNameArray(CStringArray& aNames);
    void ShowSaneIndexOrFalcor(bool bStelmar, bool bFalcor);

    // ---- data ----
    int UpdateMainMerchKLine(T_MerchNodeUserData* pData, int iForce);
    int UpdateSubMerchKLine(T_MerchNodeUserData* pData, int iForce);
    // The node index of the alarm's bar (its minute); -1 when the period has none.
    int FindRecordNode();
    // Where the alarm sign goes in client coordinates; false when none is drawn.
    bool GetRiseFallSignRect(CRect& rc);
    static int GetDrawStyleKind(int iStyle);

    int m_iPickSubRegion = 0;
    int m_iShowNodeNum = 100;
    int m_iKlineDrawStyle = 0;
    bool m_bShowSaneIndex = false;
    bool m_bShowFalcorIndex = false;
    bool m_bRecalcSaneHistory = false;
    bool m_bForceUpdate = false;
    COLORREF m_clrKlineDrawLine = 0xff000000;
    CString m_StrSpecialIndexName;  // the chart's special-indicator name
    CArray<T_SaneIndexNode, T_SaneIndexNode&> m_aSaneIndexNodes;
    CArray<CRect, CRect&> m_aSaneNodeRects;  // where the drawing put the special nodes

protected:
    void DrawRiseFallSign(CDC* pDC);
    // The merged bars of a node from the raw bars of its series.
    bool BuildNodeBars(T_MerchNodeUserData* pData);
    void RecalcNodeIndexes(T_MerchNodeUserData* pData);
    void CalcSaneIndex(T_MerchNodeUserData* pData);
    void ScrollShownRange(int iFirst);
    void ClearSaneIndexState();
    void RemoveIndexSet(T_IndexParam* pParam);
    // Changing the merchandise through the main frame for an indicator restricted to
    // indexes or stocks; a seam for tests.
    virtual void ChangeMerchForIndex(int iMarketId, const CString& StrCode);

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    DECLARE_MESSAGE_MAP()

private:
    bool m_bNeedDrawRiseFallSign = false;
    unsigned long m_ulHideMenu = 0;
    CGmtTime m_TimeStart, m_TimeEnd, m_TimeAlarm;
    bool m_bAlarmMainRegion = false;
    bool m_bAlarmRise = false;
    bool m_bFromXml = false;
    bool m_bAtEdge = false;
    std::unique_ptr<T_IndexOutArray> m_pSaneEmaOut;
    CChartCurve* m_pCurveKLine = nullptr;
    CChartRegion* m_pPendingIndexRegion = nullptr;  // an indicator waiting for a merchandise
    CString m_StrPendingIndex;
    void OnDrawingCurveGone(CDrawingCurve* pCurve) override
    {
        CIoViewChart::OnDrawingCurveGone(pCurve);
        LetGoCurve(pCurve, m_pCurveKLine);
    }
    void OnChartRegionGone(CChartRegion* pRegion) override
    {
        CIoViewChart::OnChartRegionGone(pRegion);
        LetGoRegion(pRegion, m_pPendingIndexRegion);
    }
};
