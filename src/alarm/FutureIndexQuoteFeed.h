// Feeds the signal service with the quotes of the four index futures: once a second, on the
// UI thread, it asks for their prices and hands the last ones (with the market clock) over.
#pragma once

#include "afx.h"

class CAbsCenterManager;
class CFutureIndexSignalService;

class CFutureIndexQuoteFeed : public CWnd {
public:
    CFutureIndexQuoteFeed(CFutureIndexSignalService* pService, CAbsCenterManager* pCenter);
    // A hidden window of its own; false when it cannot be made.
    bool Start();
    void Stop();
    // One round: the request and the hand-over (the timer's work; tests call it).
    void Sample();

protected:
    afx_msg void OnTimer(UINT_PTR nId);
    void PostNcDestroy() override {}
    DECLARE_MESSAGE_MAP()

private:
    CFutureIndexSignalService* m_pService = nullptr;
    CAbsCenterManager* m_pCenter = nullptr;
};
