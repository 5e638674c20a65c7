// Helpers every chart view shares: an indicator parameter set computed into chart curves, the
// time texts of axes and data windows, searches and conversions of bars and ticks, merchandise
// and formula look-ups, the redraw lock, the shown-range guard and the signal icons.
#pragma once

#include "afx.h"
#include "afxwin.h"
#include "gdiplus.h"
#include "indicalc/FormulaLib.h"
#include "plotcore/ChartCurve.h"
#include "plotcore/ChartRegion.h"
#include "plotcore/IndexNodeList.h"
#include "plotcore/MerchNodeUserData.h"
#include "quotemodel/KLine.h"
#include "quotemodel/QuoteTypes.h"

class CMerch;
class IIoViewBase;

// What the indicator computation needs of its chart; the chart view answers it.
class IChartIndexHost {
public:
    virtual ~IChartIndexHost() = default;
    // The face the indicator drawers take their colours from; its chart kind (2: tick chart)
    // colours volume by the deals' side.
    virtual IIoViewBase* GetIndexCurveFace() = 0;
    virtual CChartRegion* GetIndexMainRegion() = 0;
    // The curves showing the set's lines, wherever they are.
    virtual void GetIndexParamCurves(T_IndexParam* pParam, CArray<CChartCurve*, CChartCurve*>& aCurves) = 0;
    // A cloud indicator (formula kind 4 or 5) is drawn from the cloud service's answer, not
    // computed here: false when the chart has no cloud drawer.
    virtual bool CalcCloudIndexToCurves(CFormularContent* pFormula, CChartRegionViewParam* pViewParam,
                                        CChartRegion* pRegion, T_MerchNodeUserData* pData, T_IndexParam* pParam,
                                        int iBegin, int iEnd, E_NodeTimeInterval eInterval)
    {
        return false;
    }
};

// Computes the set over the node data's bars and replaces its curves in pRegion; bars
// [iBegin, iEnd) are the shown ones. False when nothing was built: with iEnd < iBegin or no
// bars the old curves stay; any later refusal (no merchandise, formula, or a cycle the formula
// does not allow) leaves the set without curves.
bool CalcIndexToCurves(IChartIndexHost* pChart, CChartRegionViewParam* pViewParam, CChartRegion* pRegion,
                       T_MerchNodeUserData* pData, T_IndexParam* pParam, int iBegin, int iEnd);
// What formula_index is told of a node besides its bars.
MerchExtraInfo IndexExtraInfo(T_MerchNodeUserData* pData);
// The base cycle and server bar kind of the node's cycle (with its user counts), stored in the
// node; pBaseBars, when given, takes the base bars per bar. False, the node unchanged, for a
// cycle the service has no bars of.
bool TakeNodeBaseCycle(T_MerchNodeUserData* pData, int* pBaseBars = nullptr);
// A push that left the bars before iFrom as they were (the newest bar changed or one was
// appended): the set is computed again over the newest kIndexTailBars bars only (a shorter
// series whole) and its lines
// take the new values from iFrom on, its shown nodes [iBegin, iEnd) and titles follow; the
// curves stay. On the last kIndexTailChecked unchanged bars (at least kIndexTailWarmup bars
// into the tail) the result must agree bit for bit with the kept values, so a formula that
// reaches further back or forward is refused (false, nothing changed) and the caller
// computes it whole.
inline constexpr int kIndexTailBars = 1024;
inline constexpr int kIndexTailWarmup = 512;
inline constexpr int kIndexTailChecked = 64;
bool UpdateIndexCurvesTail(T_MerchNodeUserData* pData, T_IndexParam* pParam, int iFrom, int iBegin, int iEnd);
// What a push did to a chart's bars, for the tail updates above: 1 only the newest bar changed,
// 2 one bar was appended, 3 anything else, 0 nothing.
int NewestBarsChange(const CArray<CKLine, const CKLine&>& aOld, const CArray<CKLine, const CKLine&>& aNew);
// The same for an output the caller keeps (colour K-lines, trade systems): Out takes the
// values from iFrom on and grows to the node's bar count; false leaves it as it was.
bool UpdateIndexOutTail(const CFormularContent* pContent, T_MerchNodeUserData* pData, int iFrom, T_IndexOutArray& Out);
// Frees the set's output lines (their curves must be gone from their regions first).
void ClearIndexParamLines(T_IndexParam* pParam);

// The cycle's bit in a formula's allowed-period set.
unsigned TimeIntervalToPeriodFlag(E_NodeTimeInterval eInterval);
// The library's formula of that name; null when there is none.
CFormularContent* GetFomular(const CString& StrName);
// Puts the formula on the main frame's recent list (nothing without the main frame).
void AddFormulaToRecentList(CFormularContent* pContent);

// ---- time texts (market time) ----
CString Time2String(CGmtTime& Time, E_NodeTimeInterval eInterval, unsigned long bLongForm, unsigned long bSundayFirst);
CString Time2FullString(CGmtTime& Time, E_NodeTimeInterval eInterval, unsigned long bSundayFirst);
// The two lines a data window shows for a node; both "-" for no time.
void Time2DateTimeStrings(const CGmtTime& Time, E_NodeTimeInterval eInterval, CString& StrFirst, CString& StrSecond,
                          bool bWithSeconds);
// One character of the weekday ("日" ... "六"); empty for the zero time.
CString GetWeekString(CTime Time);
// A node's time as the chart data export writes it, by cycle: minute cycles (0, 2 to 6)
// "y/m/d h:mm", the day cycle (1) "y/m/d/weekday" (bSundayFirst: 1 Sunday to 7 Saturday, else
// 1 Monday to 7 Sunday), longer cycles (7 to 11) "y/m/d", any other an empty text. A time of 0
// or less is an empty text, told to the user as a fault.
CString FormatNodeTime(int64_t iTime, E_NodeTimeInterval eInterval, unsigned long bSundayFirst);

// ---- searches and conversions ----
// The index of the element whose time is exactly lSeconds (the arrays are in time order), -1.
int FindKLineIndexByTime(const CArray<CKLine, CKLine&>& aKLines, long lSeconds);
int FindKLineIndexByTime(const CArray<CKLine, const CKLine&>& aKLines, long lSeconds);
int FindTickIndexByTime(const CArray<CTick, CTick&>& aTicks, long lSeconds);
void NodeData2KLine(const CNodeData& Node, CKLine& KLine);
void NodeData2Tick(const CNodeData& Node, CTick& Tick);
// A tick as a bar: every price the deal's, its trade-type word and side (1 buy, 2 sell) in
// the bar's two trailing words.
void Tick2KLine(const CTick& Tick, CKLine& KLine);
// The side word of Tick2KLine: 1 active buy, 2 active sell, 0 unknown.
int TickDirection(const CTick& Tick);

// ---- look-ups in the center manager's merchandise ----
unsigned long FindTradeMerchByBreedNameAndCode(CString StrBreedName, CString StrCode, CMerch*& pMerch);
unsigned long FindTradeMerchByCodeAndName(const CString& StrCode, CMerch*& pMerch);
// The Hang Seng index ("HSI", market 2005); null for a null merchandise.
CMerch* GetHSIMerch(CMerch* pMerch);
// A Hong Kong deal outside the automatic matching ("T" in the time-and-sales export).
bool BeTMarkedTick(int iTradeType, int iMarketId);

// Stops a window's redrawing while it lives.
class CAutoLockWindowUpdate {
public:
    explicit CAutoLockWindowUpdate(CWnd* pWnd);
    ~CAutoLockWindowUpdate();
    CAutoLockWindowUpdate(const CAutoLockWindowUpdate&) = delete;
    CAutoLockWindowUpdate& operator=(const CAutoLockWindowUpdate&) = delete;

private:
    CWnd* m_pWnd = nullptr;
};

// Told when the time range of the shown nodes changed.
class CUpdateShowDataChangeListener {
public:
    virtual ~CUpdateShowDataChangeListener() = default;
    virtual void OnShowDataTimeRangeChanged(T_MerchNodeUserData* pData) = 0;
};

// Around code that changes the shown nodes: tells the listener when the first or last shown
// time (place holders not counted) differs afterwards.
class CUpdateShowDataChange {
public:
    CUpdateShowDataChange(CUpdateShowDataChangeListener* pListener, T_MerchNodeUserData* pData);
    ~CUpdateShowDataChange();
    CUpdateShowDataChange(const CUpdateShowDataChange&) = delete;
    CUpdateShowDataChange& operator=(const CUpdateShowDataChange&) = delete;

private:
    static void ShownTimeRange(const T_MerchNodeUserData* pData, CGmtTime& First, CGmtTime& Last);
    CUpdateShowDataChangeListener* m_pListener;
    T_MerchNodeUserData* m_pData;
    CGmtTime m_TimeFirst, m_TimeLast;
};

// The value range of a region's shown curves that have one; false (the range untouched) when
// none has.
bool ShownCurvesRange(CChartRegion* pRegion, float& fMin, float& fMax);
// Puts every curve of the region on the range, or on 0 to 0 without one (bAny false).
void SetCurvesRange(CChartRegion* pRegion, bool bAny, float fMin, float fMax);

// The K-line views' two signal icons: kind 1 one, any other the other; loaded on first use.
Gdiplus::Image* GetSignalIcon(int iKind);
void DrawSignalIcon(Gdiplus::Graphics& Graphics, int iKind, const CRect& Rect, unsigned long ulFlag);
void ReleaseSignalIcons();
