// The indicators of the arbitrage charts (K-line and intraday): which ones a region may show,
// putting one on a region, clearing a region, the menu of every indicator and its commands.
// Both charts keep their indicators on the spread record (the chart's first record). UI thread.
#pragma once

#include "afx.h"

class CChartCurve;
class CChartRegion;
class CChartRegionViewParam;
class CIoViewChart;
class CNewMenu;
struct T_IndexParam;

enum : UINT {
    kArbCmdAllIndexFirst = 34020,  // the menu of every indicator: + position in its names
    kArbCmdAllIndexLast = 34200,
    kArbCmdCommonIndexFirst = 34201,  // the common indicators: + position in the chart's list
    kArbCmdCommonIndexLast = 34401,
    kArbCmdClearIndexFirst = 34402,
    kArbCmdClearIndexLast = 34425,
    kArbMaxCommonIndexes = 200,
};

// The names the region may show for the spread's cycle (main-chart formulas for the main
// region, sub-chart formulas below), without those already shown there with bExclude; the
// volume indicators go last (pVolPos: where they begin). Empty without a region, spread
// record or merchandise.
void GetArbitrageAllowIndexNames(CIoViewChart& View, CChartRegion* pRegion, CStringArray& aNames, int* pVolPos,
                                 bool bExclude);
// Every indicator shown in the region taken away (its curves with it), the chart redrawn.
void ClearArbitrageRegionIndex(CIoViewChart& View, CChartRegion* pRegion);
// The indicator added to the region and computed over the shown range, the chart redrawn
// (bUpdateNow: at once); null when it cannot be added.
T_IndexParam* ShowArbitrageIndex(CIoViewChart& View, CChartRegionViewParam* pViewParam, CChartRegion* pRegion,
                                 const CString& StrName, bool bUpdateNow);
// The region shows that indicator instead of its own.
void SetArbitrageRegionIndex(CIoViewChart& View, CChartRegionViewParam* pViewParam, const CString& StrName,
                             CChartRegion* pRegion);
// A sub-chart indicator into sub region iSub (a new sub region when there is none such);
// nothing when it is shown below already and bAllowRepeat is clear.
void AddArbitrageSubRegionIndex(CIoViewChart& View, CChartRegionViewParam* pViewParam, const CString& StrName,
                                bool bAllowRepeat, int iSub);
// The first indicator curve of the region (the main region for null), or null.
CChartCurve* GetArbitrageRegionIndexCurve(CIoViewChart& View, CChartRegion* pRegion);
// The pop-ups of the library's groups with the indicators the menu region may show, their
// names in aNames; false without a menu region or library, or when nothing was offered.
bool FillArbitrageAllIndexMenu(CIoViewChart& View, CNewMenu* pMenu, CStringArray& aNames);
// The commands of that menu and of the common-indicator list (the chart's m_aMenuIndexNames):
// the chosen indicator replaces the menu region's.
void OnArbitrageIndexCommand(CIoViewChart& View, CChartRegionViewParam* pViewParam, UINT nId, CStringArray& aAllNames);
