// Our future-index signal service: it turns the quotes of the watched index futures into
// one-, three-, five- and fifteen-minute bars, works out six indicator signals at each bar
// close on its own thread and hands every signal, numbered, to the frame's push entry as a
// pushed message of kind 6, code 600. It also keeps each user's alarm choice and reminder
// settings (a file of the user's) and answers the future-index alarm centre as its proxy.
#pragma once

#include "afx.h"
#include "dialog/alarm/FutureAlarmRecord.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct T_SignalBar {
    __time64_t m_tStart = 0;  // GMT seconds of the bar's first second
    double m_fOpen = 0, m_fHigh = 0, m_fLow = 0, m_fClose = 0;
    double m_fVolume = 0;
};

// A signal firing at a bar close: its key and direction (1 rising, 2 falling).
struct T_FiredSignal {
    CString m_StrKey;
    int m_iDirection = 0;
    bool operator==(const T_FiredSignal& o) const { return m_StrKey == o.m_StrKey && m_iDirection == o.m_iDirection; }
};

class CFutureIndexSignalService : public auth::iFutureAlarmProxy {
public:
    using PushSink = std::function<void(const std::string& strJson)>;
    // Minutes of the four periods, in period order 1..4.
    static constexpr int kPeriodMinutes[4] = {1, 3, 5, 15};
    // Closed bars kept per merchandise and period.
    static constexpr size_t kKeptBars = 400;
    // Records kept for the next login's batch.
    static constexpr size_t kKeptRecords = 10000;

    CFutureIndexSignalService();
    ~CFutureIndexSignalService() override;
    CFutureIndexSignalService(const CFutureIndexSignalService&) = delete;
    CFutureIndexSignalService& operator=(const CFutureIndexSignalService&) = delete;

    // Starts the worker; every signal goes to the sink, on the worker's thread.
    void Start(PushSink Sink);
    // Stops the worker at once; queued quotes are dropped.
    void Stop();
    // A quote of a future (price and the day's total volume at that market time). Any thread.
    void PushQuote(int iMarketId, const CString& StrCode, __time64_t tTime, double fPrice, double fVolumeTotal);
    // The market clock moved without a quote: bars whose time is over close.
    void PushClock(__time64_t tTime);
    // History of a future: its one-minute bars (oldest first) as the market had them at tNow.
    // They become the earlier bars of every period; what they close fires nothing, so only
    // bars closing after this hand-over signal. Minutes the live quotes already hold stay theirs.
    void SeedMinuteBars(int iMarketId, const CString& StrCode, std::vector<T_SignalBar> aMinutes, __time64_t tNow);
    // The closed bars of a future's period (1..4), oldest first, once the worker is idle.
    std::vector<T_SignalBar> GetClosedBars(int iMarketId, const CString& StrCode, int iPeriod);
    // Until the worker has handled everything queued so far (tests and shutdown).
    void WaitIdle();

    // The futures of the stored choice (market 2015), in its order. UI thread.
    std::vector<CString> GetWatchedCodes() const;

    // The user logged in: reads the user's stored choice and settings from the file and
    // posts 0x1388, 0x138A and 0x1389 to the window (when it is one).
    void Login(const CString& StrSettingsFile, HWND hNotify);

    // ---- auth::iFutureAlarmProxy ----
    bool StoreFutureAlarmMerchAndIndexInfo(const auth::T_FutureAlarmMerchAndIndexInfo* pInfo) override;
    void StoreFutureAlarmWarningSetting(auth::T_FutureAlarmWarningSetting* pSetting) override;
    const auth::T_FutureAlarmMerchAndIndexInfo* GetFutureAlarmMerchAndIndexInfo() override;
    const auth::T_FutureAlarmWarningSetting* GetFutureAlarmWarningSetting() override;
    void GetFutureAlarmRecordList(const T_FutureAlarmRecord** ppFirst, int* pCount) override;

    // The signals of the last bar of the closed bars (oldest first).
    static std::vector<T_FiredSignal> SignalsAtClose(const std::vector<T_SignalBar>& aBars);
    // The pushed message that carries a record.
    static std::string BuildPushJson(const T_FutureAlarmRecord& Record, __time64_t tTime);
    // Writes records as a CSV file (UTF-8 with a byte-order mark) atomically; false when the
    // file could not be written (it then stays as it was).
    static bool WriteRecordsCsv(const CString& StrPath, const std::vector<T_FutureAlarmRecord>& aRecords,
                                const std::function<CString(const T_FutureAlarmRecord&)>& SignalName);

    // The settings file's text for a choice and settings, and back (false: not ours).
    static std::string SettingsToJson(const auth::T_FutureAlarmMerchAndIndexInfo& Info,
                                      const auth::T_FutureAlarmWarningSetting& Setting);
    static bool SettingsFromJson(const std::string& strJson, auth::T_FutureAlarmMerchAndIndexInfo& Info,
                                 auth::T_FutureAlarmWarningSetting& Setting);

private:
    struct T_Event {
        enum E_Kind { EClock, EQuote, ESeed } m_eKind = EClock;
        int m_iMarketId = 0;
        CString m_StrCode;
        __time64_t m_tTime = 0;
        double m_fPrice = 0, m_fVolumeTotal = 0;
        std::vector<T_SignalBar> m_aMinutes;
    };
    struct T_Series {
        T_SignalBar m_Current;
        bool m_bOpen = false;
        std::vector<T_SignalBar> m_aClosed;
    };
    struct T_Merch {
        T_Series m_aSeries[4];
        double m_fLastVolumeTotal = -1;
        __time64_t m_tLiveFrom = 0;  // the first live quote's time; 0: none yet
    };
    void Run();
    void Handle(const T_Event& Event);
    void Seed(const T_Event& Event);
    void Enqueue(T_Event&& Event);
    void CloseDue(int iMarketId, const CString& StrCode, T_Merch& Merch, __time64_t tTime);
    void Emit(int iMarketId, const CString& StrCode, int iPeriod, const T_SignalBar& Bar, const T_FiredSignal& Signal);
    bool SaveSettings();

    // The worker's side.
    std::map<std::pair<int, CString>, T_Merch> m_mapMerchs;
    int m_iNextId = 1;
    PushSink m_Sink;

    std::mutex m_Mutex;
    std::condition_variable m_Wake, m_Idle;
    std::deque<T_Event> m_Queue;
    bool m_bStop = false;
    bool m_bBusy = false;
    std::thread m_Thread;

    // The records made so far (guarded by m_RecordMutex) and the batch handed out last.
    std::mutex m_RecordMutex;
    std::vector<T_FutureAlarmRecord> m_aRecords;
    std::vector<T_FutureAlarmRecord> m_aBatch;

    // The logged-in user's stored choice and settings (UI thread).
    CString m_StrSettingsFile;
    auth::T_FutureAlarmMerchAndIndexInfo m_Info;
    auth::T_FutureAlarmWarningSetting m_Setting{2, 1, 2};
};
