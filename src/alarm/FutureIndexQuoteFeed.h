// Feeds the signal service with the quotes of the four index futures: once a second, on the
// UI thread, it asks for their prices and hands the last ones (with the market clock) over.
// The watched futures' one-minute history is asked for when the feed starts and whenever the
// watch list gains a future, and handed over as it arrives, so that signals can fire at the
// first bar close.
#pragma once

#include "afx.h"
#include "centerhub/IoViewListner.h"

#include <map>

class CAbsCenterManager;
class CFutureIndexSignalService;

class CFutureIndexQuoteFeed : public CWnd, public CIoViewListner {
public:
    // One-minute bars asked for as history: thirty fifteen-minute bars and some over.
    static constexpr int kSeedMinutes = 1000;
    // A history request left unanswered this long (milliseconds) is sent again.
    static constexpr DWORD kSeedRetryMs = 30000;

    CFutureIndexQuoteFeed(CFutureIndexSignalService* pService, CAbsCenterManager* pCenter);
    ~CFutureIndexQuoteFeed() override;
    // A hidden window of its own; false when it cannot be made.
    bool Start();
    void Stop();
    // One round: the request and the hand-over (the timer's work; tests call it).
    void Sample();
    // Asks for the history of watched futures not yet handed over.
    void SeedWatched();

    void OnVDataMerchKLineUpdate(CMerch* pMerch, DWORD dwKLineTypeBase) override;

protected:
    afx_msg void OnTimer(UINT_PTR nId);
    void PostNcDestroy() override {}
    DECLARE_MESSAGE_MAP()

private:
    CFutureIndexSignalService* m_pService = nullptr;
    CAbsCenterManager* m_pCenter = nullptr;
    bool m_bListening = false;
    // Watched futures by code: 0 handed over, else the tick of the last request.
    std::map<CString, DWORD> m_mapSeeds;
};
