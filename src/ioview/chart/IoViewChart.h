// The base of every chart view (regions, curves, axes, indicators). For now the frame only
// needs its kind: commands of the chart ranges go to the active view when it is a chart.
#pragma once

#include "ioview/base/IoViewBase.h"

class CIoViewChart : public CIoViewBase {
    DECLARE_DYNCREATE(CIoViewChart)
public:
    CIoViewChart() = default;

    // The program-wide option that draws volume in buy and sell colours.
    static BOOL IsShowVolBuySellColor() { return s_bShowVolBuySellColor; }
    static void SetShowVolBuySellColor(BOOL bShow) { s_bShowVolBuySellColor = bShow ? TRUE : FALSE; }

private:
    static BOOL s_bShowVolBuySellColor;
};
