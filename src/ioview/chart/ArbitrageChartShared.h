// What the arbitrage K-line chart and the arbitrage intraday chart do alike: the model's
// merchandise and name, the leg records that follow the main one, the cross keys, the
// floating data window, the fixed regions and the pan limits. UI thread.
#pragma once

#include "afx.h"
#include "dialog/alarm/ArbitrageManage.h"

struct CAxisDivide;
class CChartRegion;
class CChartRegionViewParam;
class CDC;
class CGridCtrl;
class CIoViewChart;
class CKLine;
class CRegionDrawNotify;
class T_MerchNodeUserData;

enum : UINT {
    kArbCombineTimerId = 10086,  // one-shot, re-armed by every leg update
    kArbCombineTimerMs = 10,
};
// The cycle the charts report while they have no main record.
constexpr int kArbNoCycle = 14;

// Every merchandise the model needs, legs first; 1 for a model whose legs are all set
// (two for kind 0, three for the butterfly), else 0 with the list empty.
int GetArbitrageMerchs(const CArbitrage& Arb, CArray<CMerch*, CMerch*>& aMerchs);
// "两腿套利", "蝶式套利" or "未知套利模型".
CString GetArbitrageModelName(int iKind);

// The main record's cycle, kArbNoCycle without one.
int GetArbitrageMainCycle(const T_MerchNodeUserData* pMain);
// A leg's record starts again from the main record's cycle: its bars and nodes go, the
// shown range is zero. 0 for no record, no main record, or the main record itself.
int ResetArbitrageSubNodeData(const T_MerchNodeUserData* pMain, T_MerchNodeUserData* pData);

// Where Left / Right put the cross: the node it goes to and the bars the chart pans first
// (0: none). iCross < 0: the cross is not shown yet (Left starts on the last node, Right on
// the first). iStep: 10 with Ctrl, else 1.
struct T_ArbCrossMove {
    int iCross = 0;
    int iPan = 0;
};
T_ArbCrossMove ArbitrageCrossLeft(int iCross, int iNodeCount, int iStep);
T_ArbCrossMove ArbitrageCrossRight(int iCross, int iNodeCount, int iStep);
inline int ArbitrageKeyStep(bool bCtrl) { return bCtrl ? 10 : 1; }

// Whether the chart may pan past the bar at lTime (its time must be one of the bars).
bool ArbitrageCanPanLeft(const CArray<CKLine, const CKLine&>& aKLines, long lTime);
bool ArbitrageCanPanRight(const CArray<CKLine, const CKLine&>& aKLines, long lTime);

// The floating data window: five rows of caption and value, the captions translated
// through the view's own language keys.
void InitArbitrageFloatGrid(CGridCtrl* pGrid, const wchar_t* const apszKeys[5]);
// Rows 0..4: the time, the cursor value, and the bar's open, close and average coloured
// against the reference value.
void SetArbitrageFloatRows(CGridCtrl* pGrid, const CKLine& KLine, float fPrev, float fCur, const CString& StrDate,
                           const CString& StrTime, int iDecimals, int iMaxLength);
// Row 1 alone (a sub chart's value under the cursor).
void SetArbitrageFloatValue(CGridCtrl* pGrid, float fValue, int iDecimals);

// The chart's fixed regions (main chart, x axis, split bar, corners and both y axes) with
// their flags and the draw notifications sent to pNotify.
void CreateArbitrageRegions(CIoViewChart& View, CChartRegionViewParam* pViewParam, CRegionDrawNotify* pNotify);

// The height of one value label: the translated sample "测试值" (pszKey) in the axis font,
// plus 12 pixels.
int ArbitrageAxisRowHeight(CIoViewChart& View, CDC* pDC, const wchar_t* pszKey);
// A region's value labels, alike in both charts: two or three even steps by the region's
// height, whole numbers for a model without decimals. A sub chart (bSubChart) shows the fixed
// levels of its first indicator instead when the formula has any (those inside the range), and
// a value of 1000 or more (or -1000 or less) without decimals.
void CalcArbitrageValueAxis(CIoViewChart& View, const T_MerchNodeUserData* pMain, CChartRegion* pRegion, int iRowHeight,
                            int iDecimals, bool bSubChart, CArray<CAxisDivide, CAxisDivide&>& aDivides);
