// The K-line chart view: the bars of one main merchandise in one cycle (1 minute to a year,
// user minutes and user days), adjusted for ex-rights events, with overlaid merchandise,
// indicator sub regions, marks and signals.
//
// The class is spread over files by concern: IoViewKLine.cpp (construction, settings,
// activation), IoViewKLineData.cpp (requests and the answers of the center manager),
// IoViewKLineCycle.cpp (cycles, merging, rights adjustment, bar times and the special
// indicator's timer).
#pragma once

#include "centerhub/IoViewListner.h"
#include "indicalc/SpecialIndex.h"
#include "ioview/chart/IndexSnapshoot.h"
#include "ioview/chart/IoViewChart.h"
#include "plotcore/ChartCurve.h"
#include "quotemodel/MerchKLineNode.h"

#include <map>

class CFormularContent;
class CMmiCommBase;
struct T_IndexOutArray;
namespace Gdiplus { class Image; }

// The record WM_CHART_UPDATE carries (a heap record the handler frees).
struct T_ChartUpdateMsg {
    HWND m_hWnd = nullptr;
    int m_iKind = 0;  // 0 activation, 1 main Y axis changed, 2 cross position, 3 bars rebuilt, 4 no cross
    float m_fValue = 0;
    int m_iValue = 0;
};

// The colour of the previous-close line, shared by every K-line view.
extern COLORREF g_clrKlinePrePrice;

class CIoViewKLine : public CIoViewChart, public CChartRegionViewParam, public CRegionDrawNotify {
    DECLARE_DYNCREATE(CIoViewKLine)
public:
    enum : UINT {
        kTimerMerchChanged = 45536,  // 50 ms after a merchandise change: the board index
        kMsgChartUpdate = 1285,      // WM_CHART_UPDATE
        kCmdCycleFirst = 32790,      // cycle commands: 32790 + cycle
        kCmdCycleLast = 32803,
        kCmdCycleMore = 32804,
    };
    enum { kShowNodeNumDefault = 150, kShowNodeNumMin = 5, kShowNodeNumMax = 10000 };
    // The mark images: 27 slots of the chart's marks and one more.
    enum { kMarkImageCount = 28 };

    CIoViewKLine();
    ~CIoViewKLine() override;

    // ---- class, state and persistence (IoViewKLine.cpp) -------------------------------------------
    int FromXmlInChild(TiXmlElement* pElement) override;
    int FromIoViewMemoryCache() override;
    CString ToXmlInChild() override;
    CString ToXmlEleInChild() override;
    void DoFromXml() override;
    void InitialShowNodeNums() override;
    void DoInitNoXml() override;
    void SetChildFrameTitle() override {}
    void OnIoViewActive() override;
    void OnIoViewDeactive() override;
    bool UiNotifyUpdate() override;
    void SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate) override;
    void ClearLocalData(unsigned long ulAll) override;
    BOOL IsKindOfIoViewKLine() override { return TRUE; }
    int IsKLineChart() override { return 1; }
    // An indicator was added (kind 0) or removed (kind 1): the snapshot records the regions'
    // indicators. Always true.
    bool OnIndexParamChanged(int iKind, T_IndexParam* pParam);
    void OnIndexParamAdded(T_IndexParam* pParam) override { OnIndexParamChanged(0, pParam); }
    void OnIndexParamRemoved(T_IndexParam* pParam) override { OnIndexParamChanged(1, pParam); }
    // The bars shown: m_iShowNodeNum from the chart's node number and the blank space.
    static int CalcShowNodeNum(int iXmlNodeNumber, float fKLineSpace);
    CIndexSnapshoot& GetIndexSnapshoot() { return m_IndexSnapshoot; }
    Gdiplus::Image* GetMarkImage(int iSlot) const
    {
        return iSlot >= 0 && iSlot < kMarkImageCount ? m_aMarkImages[iSlot] : nullptr;
    }

    // The K-line drawing style every K-line view shares (0 to 5; others are kept in range).
    enum { kKLineStyleFirst = 0, kKLineStyleLast = 5 };
    static int GetKLineDrawStyle() { return s_iKLineDrawStyle; }
    static void SetKLineDrawStyle(int iStyle);

    // ---- data requests and updates (IoViewKLineData.cpp) -----------------------------------------
    void RequestViewData() override;
    void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
    BOOL OnVDataAddCompareMerch(CMerch* pMerch) override;
    void OnVDataFormulaChanged(int eUpdateType, const CString& StrName) override;
    void OnVDataMerchKLineUpdate(CMerch* pMerch, DWORD dwKLineTypeBase) override;
    void OnVDataRealtimePriceUpdate(CMerch* pMerch) override;
    void OnVDataPublicFileUpdate(CMerch* pMerch, E_PublicFileType eType) override;
    void OnVDataLandMineUpdate(CMerch* pMerch) override;
    void OnVDataMerchCloudDataUpdate(CMerch* pMerch, const CString& StrFormulaName) override;
    void OnVDataStrategyData(const char* pszData) override;
    void OnVDataForceUpdate() override;
    void OnWeightTypeChange() override;
    BOOL IsAttendCloudIndexData() override { return TRUE; }
    void OnKlineOutlineShowRange(const CArray<CKLine>* pShown, int iFirst, int iLast) override;
    void OnKlineOutlineRequestMore() override;
    void OnShowDataTimeRangeChanged(T_MerchNodeUserData* pData) override;
    void RequestWeightData();
    void OnMerchChangedTimer(CMerch* pMerch);
    static void PostChartUpdateMessage(CWnd* pWnd, int iKind, float fValue, int iValue);
    void SetRequestNodeFlag(unsigned long ulFlag) { m_ulRequestNodeFlag = ulFlag; }
    unsigned long GetRequestNodeFlag() const { return m_ulRequestNodeFlag; }
    const CString& GetLastCloudIndexName() const { return m_StrLastCloudIndex; }
    // The bars asked for a node: (bars to show - blank space) x base bars per bar, doubled,
    // then kept within 300..10000.
    static int CalcRequestKLineCount(int iShowNodeNum, int iKLineSpace, int iScale);

    // ---- cycles, merging and rights adjustment (IoViewKLineCycle.cpp) ------------------------------
    E_NodeTimeInterval GetTimeInterval() const;
    // The main merchandise's node data (the first), or null.
    T_MerchNodeUserData* GetMainData() const
    {
        return m_MerchParamArray.GetSize() > 0 ? m_MerchParamArray[0] : nullptr;
    }
    void SetTimeInterval(T_MerchNodeUserData* pData, E_NodeTimeInterval eInterval);
    void SetNodeTimeInterval(T_MerchNodeUserData* pData, E_NodeTimeInterval eInterval, E_NodeTimeInterval eBase);
    void SetAllNodesInterval(E_NodeTimeInterval eInterval);
    void OnUserCircleChanged(E_NodeTimeInterval eInterval, int iCount);
    void SwitchNextTimeInterval();
    static E_NodeTimeInterval GetNextTimeInterval(E_NodeTimeInterval eInterval);
    // The minutes a cycle tells the main frame (the user minutes for 6, 7 and 10).
    static int GetCycleFrameMinutes(E_NodeTimeInterval eInterval, int iUserMinutes);
    void KLineCycleChange(UINT nCycle) override;
    void SetWeightType(E_WeightType eType) override;
    // The weight button's caption of a weight type: "前复权", "后复权", "不复权".
    static CString GetWeightTypeCaption(E_WeightType eType);
    void OnIntervalTimeChange(const CGmtTime& Begin, const CGmtTime& End) override;
    int UpdateMainMerchKLine(T_MerchNodeUserData* pData, bool bForce);
    int UpdateSubMerchKLine(T_MerchNodeUserData* pData, bool bForce);
    int GetShowTimeRange(CGmtTime& TimeFirst, CGmtTime& TimeLast);
    // 0 equal, 1 only the last bar changed (or a full window of 10000 moved by one), 2 one bar
    // appended, 3 anything else.
    static int CompareKLines(const CArray<CKLine, const CKLine&>& aOld, const CArray<CKLine, const CKLine&>& aNew);
    // The bars of a cycle from its base bars (already adjusted); false for a cycle that makes
    // no bars.
    static bool MergeToCycle(const CMerch* pMerch, E_NodeTimeInterval eInterval, int iUserMinutes, int iUserDays,
                             const CArray<CKLine, const CKLine&>& aSrc, CArray<CKLine, const CKLine&>& aDst);
    // The blank bars at the right of the chart, and a value kept at the smallest blank space.
    static int GetKLineSpace();
    static int ClampKLineSpace(int iSpace);

    // ---- update timing and bar time arithmetic (IoViewKLineCycle.cpp) ------------------------------
    void ResetSaneIndexTimer();
    void ClearSaneIndexState(int iKeepMerchs);
    static int GetKLineUpdateTime(CMerch* pMerch, CAbsCenterManager* pCenter, const CGmtTime& TimeBar,
                                  E_NodeTimeInterval eInterval, int iUserMinutes, bool& bNeedTimer, CGmtTime& TimeNext,
                                  bool& bPassed, bool bExact);
    int GetSaneNodeTip(CString& StrTip, int iIndex);
    static int GetMinuteAlignBase(E_NodeTimeInterval eInterval, int iUserMinutes);
    int64_t GetCycleBarEndTime(int64_t iTime, int iMinutes);
    // Whether the trading day of the time is the last of its month, quarter or year.
    static bool IsFutureMerch(const CMerch* pMerch);
    static bool BeLastTradeDayInPeriod(const CMerch* pMerch, const CGmtTime& Time, int iMonths);

    // ---- state shared by the K-line parts --------------------------------------------------------
    int m_iShowNodeNum = kShowNodeNumDefault;  // bars across the main region, blank space included
    BOOL m_bForceUpdate = FALSE;
    BOOL m_bShowTrendIndex = FALSE;
    BOOL m_bShowSaneIndex = FALSE;
    BOOL m_bShowFalcorIndex = FALSE;
    BOOL m_bRecalcSaneHistory = FALSE;
    // The main region's price range as last computed; the first pair means none yet.
    float m_fMaxPrice = 3.4028235e38f;
    float m_fMinPrice = 1.1754944e-38f;
    int m_iPrePriceMode = 0;                          // "KlinePrePrice"
    CFormularContent* m_pClrKLineFormula = nullptr;  // not owned
    T_IndexOutArray* m_pClrKLineOut = nullptr;        // owned
    CFormularContent* m_pStrategyFormula = nullptr;  // not owned
    T_IndexOutArray* m_pStrategyOut = nullptr;        // owned
    CIndexSnapshoot m_IndexSnapshoot;
    int m_iPickSubRegion = 0;                         // "PickSubRegion"
    CRect m_rcLastAxisLayout;
    CPriceToAxisYObject m_PriceToAxisY;
    int m_iKlineDrawStyle = 0;                        // "KlineDrawStyle"
    COLORREF m_clrKlineDrawLine = 0xff000000;         // "KlineDrawLineColor": kept, not drawn
    CStringArray m_aIndexNames;
    BOOL m_bSaneTimerOn = FALSE;
    CGmtTime m_SaneNextUpdateTime{-1};
    T_IndexOutArray* m_pSaneEmaOut = nullptr;         // owned
    CArray<T_SaneIndexNode, T_SaneIndexNode&> m_aSaneIndexNodes;
    CArray<CMerch*, CMerch*> m_aSaneMerchs;           // merchandise whose statistics were taken
    float m_fSaneAccuracy = 0, m_fSaneProfit = 0;     // the special indicator's statistics
    CArray<CKLine, const CKLine&> m_aIntervalKLines;
    float m_fIntervalPreClose = 0;
    LandMineMap m_LandMines;
    std::map<T_MerchNodeUserData*, CGmtTime> m_LandMineReqTimes;
    std::multimap<int64_t, CString> m_StrategyData;
    int m_bShowPriceVolumeProfile = 0;
    CString m_strPendingClrFormula;                   // "COLOR_FOMULAR" not yet applied
    bool m_bSaveUserNodeNum = true;
    bool m_bShowVGridLine = false;
    bool m_bShowHGridLine = true;
    CKLine m_KLineCross;
    unsigned long m_ulRequestNodeFlag = 0;
    bool m_bLoadedFromXml = false;         // the view was read from its element
    CString m_StrMainRegionIndexName;      // the special indicator named for the main region
    // The cycle length in minutes of the view last read, for the user-cycle dialog.
    static int GetFrameCycleMinutes() { return s_iFrameCycleMinutes; }

protected:
    // Every request passes here: through the view base, or straight to the center manager
    // (information mines). A seam for tests.
    virtual void SendViewRequest(CMmiCommBase& Req, bool bDirect);
    // The user-cycle dialog for user minutes (6) or days (7); true with the count on OK.
    virtual bool AskUserCycleCount(E_NodeTimeInterval eInterval, int& iCount);
    // One zoom-out step of the keys; false when the view cannot show more bars.
    virtual bool ZoomOutStep() { return false; }  // wired at merge: the keys' zoom-out step
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The indicators shown are made again for a new cycle or weight type.
    // wired at merge: indicator management's re-creation of the shown indicators
    virtual void RecreateShownIndexes(int a, int b, int c, int d) { (void)a, (void)b, (void)c, (void)d; }
    // The other K-line views linked to this one take the cycle command.
    void FollowCycleInLinkedViews(UINT nCommand, int iCount);
    void LoadMarkImages();
    void FreeMarkImages();
    void CreateMainCurves(T_MerchNodeUserData* pData);
    void ApplyPendingColorFormula();
    // The special indicator's upkeep after new merged bars (true when a redraw is due).
    bool UpdateSaneIndex(const CArray<CKLine, const CKLine&>& aOldMerged, T_MerchNodeUserData* pData);
    // The colour K-line and strategy formulas recomputed over the merged bars.
    void RecalcFormulaOutputs(T_MerchNodeUserData* pData);
    void TellFrameCycleMinutes(T_MerchNodeUserData* pData);
    // The snapshot takes the indicators shown for the merchandise type and cycle.
    void RecordIndexSnapshoot();

    Gdiplus::Image* m_aMarkImages[kMarkImageCount] = {};

private:
    CString m_StrLastCloudIndex;
    static int s_iKLineDrawStyle;
    static int s_iFrameCycleMinutes;
};
