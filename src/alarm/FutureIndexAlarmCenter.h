// The client side of the future-index signal alarm: the watched index futures with their
// conditions, the user's reminder settings, the accepted signal records and the listeners.
// OnNewRecord runs on the push thread; everything else on the UI thread.
#pragma once

#include "afx.h"
#include "commonlib/Thread.h"
#include "dialog/alarm/FutureAlarmRecord.h"

#include <map>
#include <set>
#include <vector>

class CAbsCenterManager;
class CMerch;

struct T_FutureIndexAlarmItem {
    CString m_StrIndexKey;
    std::vector<int> m_aFirstPeriods;   // rising: 1..4, 0 for a stored piece that is no period
    std::vector<int> m_aSecondPeriods;  // falling
};

struct T_FutureIndexAlarmCondition {
    std::vector<T_FutureIndexAlarmItem> m_aItems;
};

class CFutureIndexAlarmNotify {
public:
    CFutureIndexAlarmNotify() = default;
    virtual void OnAlarmMessage(int iArg1, int iArg2) = 0;
    virtual void OnNewAlarmRecord(T_FutureAlarmRecord Record) = 0;
    virtual void OnNotifyReserved() {}
    virtual void OnMerchAndIndexInfoInit() = 0;
    virtual void OnWarningSettingInit() = 0;
    virtual void OnRecordListInit() = 0;

protected:
    ~CFutureIndexAlarmNotify() = default;  // never deleted through the interface
};

class CFutureIndexAlarmCenter {
public:
    using AlarmMap = std::map<CMerch*, T_FutureIndexAlarmCondition>;
    // The market of the watched index futures.
    static constexpr int kFutureMarketId = 2015;

    explicit CFutureIndexAlarmCenter(CAbsCenterManager* pCenter);
    virtual ~CFutureIndexAlarmCenter();
    CFutureIndexAlarmCenter(const CFutureIndexAlarmCenter&) = delete;
    CFutureIndexAlarmCenter& operator=(const CFutureIndexAlarmCenter&) = delete;

    // The proxy that stores the choice and answers the reads; null: reads and stores do nothing.
    void SetProxy(auth::iFutureAlarmProxy* pProxy) { m_pProxy = pProxy; }

    void AddNotify(CFutureIndexAlarmNotify* pNotify);
    void DelNotify(CFutureIndexAlarmNotify* pNotify);

    unsigned long GetAlarmFlag() const { return m_uAlarmFlag; }
    int GetWarningMethod() const { return m_iWarningMethod; }
    int GetWarningTone() const { return m_iWarningTone; }
    int GetEnableObileTone() const { return m_iMobileTone; }
    void SetWarningMethod(int iValue);
    void SetWarningTone(int iValue);
    void SetEnableObileTone(int iValue);

    // Stores the choice and switches the alarm to its enabled state; false when nothing was
    // stored (no proxy, or the proxy failed).
    bool SaveFutureAlarmMerchAndIndexInfo(const auth::T_FutureAlarmMerchAndIndexInfo* pInfo);
    // Filters, keeps, sounds and tells the listeners; any thread.
    void OnNewRecord(T_FutureAlarmRecord Record);

    void AddAlarmMerch(CMerch* pMerch, const T_FutureIndexAlarmCondition& Condition);
    void DelAlarmMerch(CMerch* pMerch);
    void ClearAlarmMerchs();
    void GetAlarmMap(AlarmMap& Map) const;
    // A snapshot of the accepted records, oldest first: the push thread may append meanwhile.
    std::vector<T_FutureAlarmRecord> GetAlarmRecord() const;

    void InitFutureAlarmMerchAndIndexInfo();
    void InitFutureAlarmWarningSetting();
    void InitFutureAlarmRecordList();

    // A stored period text ("1,,3,x") as periods: empty pieces skipped, "1".."4" kept, else 0.
    static std::vector<int> ParsePeriodText(const CString& StrText);
    // The path of the default tone.
    static CString DefaultTonePath();

protected:
    // Plays a tone file; tests replace it.
    virtual void PlayTone(const CString& StrPath, bool bDefault);
    CString CustomTonePath() const;

private:
    CMerch* FindMerch(int iMarketId, const CString& StrCode) const;
    std::vector<CFutureIndexAlarmNotify*> CopyNotifies() const;
    void StoreWarningSetting();

    CArray<CFutureIndexAlarmNotify*, CFutureIndexAlarmNotify*> m_aNotifies;
    unsigned long m_uAlarmFlag = 0;
    int m_iWarningMethod = 0;
    int m_iWarningTone = 0;
    int m_iMobileTone = 0;
    AlarmMap m_mapAlarms;
    CAbsCenterManager* m_pCenter = nullptr;
    std::vector<T_FutureAlarmRecord> m_aRecords;
    std::set<int> m_setRecordIds;  // a record number is kept once
    mutable LockSingle m_Lock;
    auth::iFutureAlarmProxy* m_pProxy = nullptr;
};
