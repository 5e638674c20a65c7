// The Hong Kong buy/sell broker panel. For now the frame needs its kind and the broker-name
// switch; the panel comes with the Hong Kong quote panels.
#pragma once

#include "ioview/base/IoViewBase.h"

class CIoViewHKBuySellInfo : public CIoViewBase {
    DECLARE_DYNCREATE(CIoViewHKBuySellInfo)
public:
    IOVIEW_PLAIN_OPERATIONS()

    CIoViewHKBuySellInfo() = default;

    // Inverts the broker-name display and redraws.
    void ToggleBrokerNameDisplay();
    bool IsBrokerNameShown() const { return m_bShowBrokerName; }
    // The panel's height in pixels: 64 at first, then what the state of its merchandise
    // asks for (the panel sets it).
    int m_iPanelHeight = 64;

private:
    bool m_bShowBrokerName = false;
};
