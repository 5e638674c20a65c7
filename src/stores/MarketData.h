// The daily market statistics: for each trading day the data service publishes one file of
// 24-byte records, one per block (rising, falling and unchanged merchandise, capital in and
// out). The store fetches whole months of these files on request, fetches today's file
// again and again during a daily window, keeps the records by day and tells its listeners.
// Two worker threads run between StartDownload and StopDownload; listeners are called on
// them and must return at once (the statistics view posts to itself).
#pragma once

#include "afx.h"
#include "commonlib/GmtTime.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

struct T_MarketDataRecord {
    int32_t m_iBlockId = 0;
    int32_t m_iRiseCount = 0;
    int32_t m_iFallCount = 0;
    int32_t m_iEqualCount = 0;
    float m_fCapitalIn = 0;
    float m_fCapitalOut = 0;
};

class CMarketDataNotify {
public:
    virtual void OnMarketDataTodayUpdate() = 0;
    virtual void OnMarketDataDownloadBegin(int iMonth, int iCount) = 0;
    virtual void OnMarketDataDownloadProgress(int iMonth, int iCount, int iDone) = 0;
    virtual void OnMarketDataDownloadEnd(int iMonth) = 0;

protected:
    ~CMarketDataNotify() = default;
};

// The MarketData settings of the system configuration (-1 where an attribute is missing).
struct T_MarketDataSettings {
    int m_iBegin = -1;      // minutes after the start of the server's day
    int m_iEnd = -1;
    int m_iFrequency = -1;  // poll period, ms
    int m_iFlag = -1;
};

class CMarketData {
public:
    typedef std::map<int, std::vector<T_MarketDataRecord>> DayMap;

    static CMarketData* Instance();

    // A store over its own folder and service address (tests); Instance uses the
    // configured ones. Starts no thread.
    CMarketData(const T_MarketDataSettings& Settings, const CString& StrBaseUrl, const CString& StrDataDir,
                const CString& StrFlagPath, const CString& StrFlagName);
    ~CMarketData();  // stops the workers
    CMarketData(const CMarketData&) = delete;
    CMarketData& operator=(const CMarketData&) = delete;

    void AddListener(CMarketDataNotify* pListener);
    void RemoveListener(CMarketDataNotify* pListener);

    // 1 when the month of tTime has records (nothing queued); else queues it and 0.
    int RequestMonth(int tTime);
    // Adds the days of Month's month that have records; 1 when Days then holds any.
    int GetMonthRecords(const CGmtTime& Month, DayMap& Days);
    // The day keys of every file the service lists (-1 for a name that is no day file's).
    void GetAvailableDays(std::set<int>& setDays);

    void StartDownload();
    void StopDownload();
    bool IsDownloading() const { return !m_bStop; }
    // Starts the workers unless they run. A store with no configured address first takes
    // StrLocalUrl (the embedded market's published day files); with neither, nothing starts.
    void EnsureDownload(const CString& StrLocalUrl);
    void SetFlag(int iFlag);
    int GetFlag() const { return m_iFlag; }
    // The listed files with no local copy or another checksum, in name order.
    void GetChangedFiles(CStringArray& aFiles);

    // The server time the today window is judged by; false when there is none. By default
    // the document's center manager.
    void SetServerTimeSource(std::function<bool(CGmtTime&)> Source) { m_ServerTime = std::move(Source); }

    int GetWindowBegin() const { return m_iWindowBegin; }
    int GetWindowEnd() const { return m_iWindowEnd; }
    int GetPollPeriod() const { return m_iPollPeriod; }
    int GetTodaySleepSteps() const;
    const CString& GetBaseUrl() const { return m_StrBaseUrl; }

    // ---- file helpers -----------------------------------------------------------------------
    // The valid records of a day file's bytes (block ids 1999, 7700, 7701, 7702).
    static std::vector<T_MarketDataRecord> ParseDayFile(const std::string& strBytes);
    // The day key (midnight of the day, seconds) of a day file's name; -1 for another name.
    static int DayKeyOfFileName(const std::string& strName);
    // CRC-32 of a file's bytes; 0 for an empty or unreadable file.
    static unsigned int FileChecksum(const CString& StrPath);

private:
    void MonthThread();
    void TodayThread();
    void LoadServerList(bool bStoppable);
    void MonthPass();
    void RescanLocalChecksums();
    // Up to four attempts; a worker's fetch (bStoppable) gives up when asked to stop.
    bool FetchFile(const std::string& strName, const CString& StrTarget, bool bPauseBetween, bool bStoppable = true);
    void ReadDayFile(const std::string& strName);  // under the day lock
    bool InTodayWindow();
    void FetchToday();
    bool SleepSteps(int iSteps);  // false when asked to stop
    CString DayFilePath(const std::string& strName) const;
    // Calls f on every listener, under the listener lock.
    void Notify(const std::function<void(CMarketDataNotify*)>& f);

    CString m_StrBaseUrl, m_StrDataDir, m_StrFlagPath, m_StrFlagName;
    int m_iWindowBegin, m_iWindowEnd, m_iPollPeriod;
    int m_iFlag;
    std::function<bool(CGmtTime&)> m_ServerTime;

    std::mutex m_DayLock;
    DayMap m_mapDays;
    std::mutex m_ListLock;  // the server list and the local checksums
    std::map<std::string, int> m_mapServerFiles;
    std::map<std::string, unsigned int> m_mapLocalFiles;
    std::mutex m_QueueLock;
    std::deque<int> m_Months;
    std::mutex m_PassLock;      // one month pass at a time
    std::mutex m_ListenerLock;
    std::set<CMarketDataNotify*> m_setListeners;

    std::atomic<bool> m_bStop{true};
    std::thread m_MonthThread, m_TodayThread;
};
