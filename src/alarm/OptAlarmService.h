// Our option alarm service: it watches every contract of the Hong Kong option market and
// reports, once per trading day, each contract whose total volume passes the previous day's
// open interest. Quotes come from the UI thread (the feed below); the rule runs on the
// service's own thread, which hands each list of records to its sink. A list lives only for
// the call: whoever keeps it copies it.
#pragma once

#include "afx.h"
#include "centerhub/IoViewListner.h"
#include "dialog/alarm/AlarmCenter.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class CAbsCenterManager;

namespace optAlarmService {

// The option alarm market.
constexpr int kOptionMarketId = 2007;

// A receiver of the service's record lists, on the service's thread. The records stay valid
// until the call returns.
class IOptAlarmServiceObs : public CAlarmNotify {
public:
    virtual void OnServiceAlarmRecords(const T_OptAlarmContract* pRecords, int iCount) = 0;

protected:
    ~IOptAlarmServiceObs() = default;
};

// A contract's quote as the rule needs it.
struct T_OptQuote {
    int m_iMarketId = 0;
    std::string m_strCode;    // UTF-8
    int64_t m_tTime = 0;      // UTC seconds of the market clock
    double m_fHoldPrev = 0;   // the previous day's open interest
    double m_fVolumeTotal = 0;
    double m_fVolume = 0;     // of the last deal
};

class COptAlarmService {
public:
    using Sink = std::function<void(const T_OptAlarmContract* pRecords, int iCount)>;

    explicit COptAlarmService(Sink fnSink);
    ~COptAlarmService();
    COptAlarmService(const COptAlarmService&) = delete;
    COptAlarmService& operator=(const COptAlarmService&) = delete;

    void Start();
    // Stops the thread; queued quotes are dropped, and no delivery runs after it returns.
    void Stop();
    bool IsRunning() const;
    // Quotes of one round; any thread. Their records are handed over as one list.
    void PushQuotes(std::vector<T_OptQuote> aQuotes);
    // The scope (0: every contract of the market).
    void SetScope(long lScope);
    // Until the thread has handled everything queued so far.
    void WaitIdle();

    // Whether a quote passes the rule: some volume, and a total above the previous day's
    // open interest.
    static bool Passes(const T_OptQuote& Quote);
    // The record of a quote that passed.
    static T_OptAlarmContract MakeRecord(const T_OptQuote& Quote);
    // The market time of a record: "yyyy-mm-dd hh:mm:ss+0800".
    static std::string FormatTime(int64_t tUtc);

private:
    void Run();

    Sink m_fnSink;
    mutable std::mutex m_Mutex;
    std::condition_variable m_Wake, m_Idle;
    std::deque<std::vector<T_OptQuote>> m_Queue;
    bool m_bStop = false;
    bool m_bBusy = false;
    long m_lScope = 0;
    std::thread m_Thread;
    // The thread's: the trading day each contract last fired on.
    std::map<std::pair<int, std::string>, int64_t> m_mapFiredDay;
};

// Hands the option market's pushed prices to the service: it attends every contract of the
// market and passes each round of prices on. UI thread.
class COptAlarmQuoteFeed : public CIoViewListner {
public:
    COptAlarmQuoteFeed(COptAlarmService& Service, CAbsCenterManager* pCenter);
    ~COptAlarmQuoteFeed() override;
    void Start();
    void Stop();

    void OnVDataRealtimePriceUpdate(CMerch* pMerch) override;
    DWORD GetNeedPushDataType() override;
    void GetSmartAttendArray(CSmartAttendMerchArray& aAttends) override;

    // The quote of a contract's price now; false without a price.
    static bool QuoteOf(CMerch* pMerch, int64_t tNow, T_OptQuote& Out);

private:
    COptAlarmService& m_Service;
    CAbsCenterManager* m_pCenter = nullptr;
    bool m_bListening = false;
};

}  // namespace optAlarmService
