// The "筹码分布" view. Until its own drawing comes it shows its caption and keeps the
// shared view attributes of its layout element.
#pragma once

#include "ioview/chart/ChartUpdateMsg.h"
#include "ioview/chart/IoViewChart.h"

class CIoViewChouMa : public CIoViewChart {
    DECLARE_DYNCREATE(CIoViewChouMa)
public:
    CIoViewChouMa() = default;

    // An event of a K-line view of the same frame and group: kept for the drawing to follow.
    void OnKLineEvent(const T_ChartUpdateMsg& Msg)
    {
        m_LastKLineEvent = Msg;
        ++m_iKLineEvents;
    }
    const T_ChartUpdateMsg& GetLastKLineEvent() const { return m_LastKLineEvent; }
    int GetKLineEventCount() const { return m_iKLineEvents; }

private:
    T_ChartUpdateMsg m_LastKLineEvent;
    int m_iKLineEvents = 0;
};

// Passes a K-line view's event to every chip-distribution view of the sender's child frame
// and view group; the number of views reached. The caller keeps and frees the record.
int DispatchKLineEventToChouMaViews(CIoViewBase* pFrom, const T_ChartUpdateMsg& Msg);
