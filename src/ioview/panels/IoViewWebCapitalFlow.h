// The "资金流向" view. Until its own drawing comes it shows its caption and keeps the
// shared view attributes of its layout element.
#pragma once

#include "ioview/base/IoViewBase.h"

class CIoViewWebCapitalFlow : public CIoViewBase {
    DECLARE_DYNCREATE(CIoViewWebCapitalFlow)
public:
    CIoViewWebCapitalFlow() = default;
    IOVIEW_PLAIN_OPERATIONS()

    // The view's page reported itself ready (both of its parts): it may be sent data.
    void SetPageReady() { m_bPageReady = m_bDataPageReady = true; }
    bool IsPageReady() const { return m_bPageReady && m_bDataPageReady; }

private:
    bool m_bPageReady = false;
    bool m_bDataPageReady = false;
};
