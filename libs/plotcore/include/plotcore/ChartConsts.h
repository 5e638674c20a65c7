// Names of the chart view's XML attributes.
#pragma once

// Only declares the names: each is an extern pointer to constant characters, so its spelling is
// set in one definition that all users share. Compare them by content, since == on pointers
// compares addresses.
extern const char* KIoViewChartKLineInterval;
extern const char* KIoViewChartUserMinutes;
extern const char* KIoViewChartUserDays;
extern const char* KIoViewChartKLineDrawType;
extern const char* KIoViewChartNodeNumber;
extern const char* KIoViewChartEnableRightY;
extern const char* KIoViewChartShowBreathLamp;
extern const char* KIoViewChartTopToolBar;
extern const char* KIoViewChartIndexToolBar;
extern const char* KIoViewChartShowTopMerchBar;
extern const char* KIoViewChartDrawTrendIndex;
extern const char* KIoViewChartDrawSaneIndex;
extern const char* KIoViewChartDrawFalcorIndex;
extern const char* KIoViewChartCrossLink;
extern const char* KIoViewChartShowDrawAlarm;
