/*
 * Defines the shared option names of a chart view as pointers to string literals. The pointers
 * themselves are not const, which gives them external linkage, so each needs exactly one
 * definition; the literals must never be written through or freed.
 */
#include "plotcore/ChartConsts.h"

const char* KIoViewChartKLineInterval = "KLineInterval";
const char* KIoViewChartUserMinutes = "UserMinutes";
const char* KIoViewChartUserDays = "UserDays";
const char* KIoViewChartKLineDrawType = "KLineDrawType";
const char* KIoViewChartNodeNumber = "NodeNumber";
const char* KIoViewChartEnableRightY = "EnableRightY";
const char* KIoViewChartShowBreathLamp = "ShowBreathLamp";
const char* KIoViewChartTopToolBar = "TopToolBar";
const char* KIoViewChartIndexToolBar = "IndexToolBar";
const char* KIoViewChartShowTopMerchBar = "ShowTopMerchBar";
const char* KIoViewChartDrawTrendIndex = "DrawTrendIndex";
const char* KIoViewChartDrawSaneIndex = "DrawSaneIndex";
const char* KIoViewChartDrawFalcorIndex = "DrawFalcorIndex";
const char* KIoViewChartCrossLink = "CrossLink";
const char* KIoViewChartShowDrawAlarm = "ShowDrawAlarm";
