// The base of every chart view (regions, curves, axes, indicators). For now the frame only
// needs its kind: commands of the chart ranges go to the active view when it is a chart.
#pragma once

#include "ioview/base/IoViewBase.h"

class CIoViewChart : public CIoViewBase {
    DECLARE_DYNCREATE(CIoViewChart)
public:
    IOVIEW_PLAIN_OPERATIONS()

    CIoViewChart() = default;

    // The entry before (bPrev) or after the current merchandise in the chart's own list of
    // merchandise, wrapping at both ends; null when the list is empty or the chart shows
    // no merchandise.
    CMerch* GetPrevNextMerch(bool bPrev);
    CArray<CMerch*, CMerch*> m_aChartMerchs;

    // The program-wide option that draws volume in buy and sell colours.
    static BOOL IsShowVolBuySellColor() { return s_bShowVolBuySellColor; }
    static void SetShowVolBuySellColor(BOOL bShow) { s_bShowVolBuySellColor = bShow ? TRUE : FALSE; }

private:
    static BOOL s_bShowVolBuySellColor;
};
