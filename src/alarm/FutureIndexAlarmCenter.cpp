/*
 * Decides which pushed signal records reach the user, and keeps what that decision needs. The
 * three Init methods read stored state from the proxy and then tell the listeners; the setters and
 * SaveFutureAlarmMerchAndIndexInfo write it back. A pushed record goes through OnNewRecord, which
 * filters it, keeps it, may sound a tone and passes it on. m_Lock guards the listener list, the
 * alarm map and the records with their ids, and is released before a tone or a listener call.
 */
#include "alarm/FutureIndexAlarmCenter.h"

#include "centerhub/AbsCenterManager.h"
#include "commonlib/PathFactory.h"
#include "mmsystem.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"

#include <algorithm>

CFutureIndexAlarmCenter::CFutureIndexAlarmCenter(CAbsCenterManager* pCenter) : m_pCenter(pCenter) {}

CFutureIndexAlarmCenter::~CFutureIndexAlarmCenter() = default;

// The list holds bare pointers and owns none, so a listener has to call DelNotify before it is
// destroyed. A second add of the same pointer is ignored, which is why DelNotify can stop at the
// first match.
void CFutureIndexAlarmCenter::AddNotify(CFutureIndexAlarmNotify* pNotify)
{
    if (!pNotify)
        return;
    CLockSingleGuard Guard(m_Lock);
    for (INT_PTR i = 0; i < m_aNotifies.GetSize(); ++i)
        if (m_aNotifies[i] == pNotify)
            return;
    m_aNotifies.Add(pNotify);
}

void CFutureIndexAlarmCenter::DelNotify(CFutureIndexAlarmNotify* pNotify)
{
    if (!pNotify)
        return;
    CLockSingleGuard Guard(m_Lock);
    for (INT_PTR i = 0; i < m_aNotifies.GetSize(); ++i)
        if (m_aNotifies[i] == pNotify) {
            m_aNotifies.RemoveAt(i);
            return;
        }
}

// Callers loop over this copy with m_Lock released, so a listener may add or remove itself inside
// its callback without upsetting the loop.
std::vector<CFutureIndexAlarmNotify*> CFutureIndexAlarmCenter::CopyNotifies() const
{
    CLockSingleGuard Guard(m_Lock);
    std::vector<CFutureIndexAlarmNotify*> a;
    for (INT_PTR i = 0; i < m_aNotifies.GetSize(); ++i)
        if (m_aNotifies[i])
            a.push_back(m_aNotifies[i]);
    return a;
}

void CFutureIndexAlarmCenter::StoreWarningSetting()
{
    auth::T_FutureAlarmWarningSetting Setting{m_iWarningMethod, m_iWarningTone, m_iMobileTone};
    if (m_pProxy)
        m_pProxy->StoreFutureAlarmWarningSetting(&Setting);
    // Takes back whatever the proxy left in Setting. Without a proxy these are the values just
    // passed in, so a setter still takes effect in memory.
    m_iWarningMethod = Setting.m_iWarningMethod;
    m_iWarningTone = Setting.m_iWarningTone;
    m_iMobileTone = Setting.m_iMobileTone;
}

void CFutureIndexAlarmCenter::SetWarningMethod(int iValue)
{
    m_iWarningMethod = iValue;
    StoreWarningSetting();
}

void CFutureIndexAlarmCenter::SetWarningTone(int iValue)
{
    m_iWarningTone = iValue;
    StoreWarningSetting();
}

void CFutureIndexAlarmCenter::SetEnableObileTone(int iValue)
{
    m_iMobileTone = iValue;
    StoreWarningSetting();
}

bool CFutureIndexAlarmCenter::SaveFutureAlarmMerchAndIndexInfo(const auth::T_FutureAlarmMerchAndIndexInfo* pInfo)
{
    if (!pInfo)
        return false;
    const bool bStored = m_pProxy && m_pProxy->StoreFutureAlarmMerchAndIndexInfo(pInfo);
    // Follows pInfo even when the store failed; the return value reports only the storing. The
    // watch list is not touched here.
    m_uAlarmFlag = pInfo->m_bEnabled ? 1 : 0;
    return bStored;
}

CMerch* CFutureIndexAlarmCenter::FindMerch(int iMarketId, const CString& StrCode) const
{
    CMerchManager* pMerchs = m_pCenter ? m_pCenter->GetMerchManager() : nullptr;
    CMerch* pMerch = nullptr;
    if (!pMerchs || !pMerchs->FindMerch(StrCode, iMarketId, pMerch))
        return nullptr;
    return pMerch;
}

CString CFutureIndexAlarmCenter::DefaultTonePath() { return L".\\Sound\\futureAlarm.wav"; }

CString CFutureIndexAlarmCenter::CustomTonePath() const
{
    // No user name gives an empty path, and OnNewRecord then stays silent instead of falling back
    // to the default tone.
    const CString StrUser = m_pCenter ? m_pCenter->GetUserName() : CString();
    if (StrUser.IsEmpty())
        return CString();
    return CPathFactory::GetCustomAlarmPath(StrUser) + L"CustomAlarm.wav";
}

// SND_ASYNC returns at once, so the caller is not held for the length of the sound. With
// SND_NOSTOP a custom tone gives way to a sound already playing, while the default tone cuts it
// off.
void CFutureIndexAlarmCenter::PlayTone(const CString& StrPath, bool bDefault)
{
    ::PlaySound(StrPath, nullptr, SND_FILENAME | SND_ASYNC | (bDefault ? SND_NOWAIT : SND_NOSTOP));
}

void CFutureIndexAlarmCenter::OnNewRecord(T_FutureAlarmRecord Record)
{
    if (m_uAlarmFlag == 0)
        return;
    CMerch* pMerch = FindMerch(Record.m_iMarketId, Record.m_StrCode);
    if (!pMerch)
        return;
    {
        CLockSingleGuard Guard(m_Lock);
        // This and the flag check come before the id is noted, so a record refused here can still
        // be accepted if it is sent again once the future is watched and the alarm is on.
        if (m_mapAlarms.find(pMerch) == m_mapAlarms.end())
            return;
        if (!m_setRecordIds.insert(Record.m_iId).second)
            return;  // the service sent this record before
        m_aRecords.push_back(Record);
    }
    // Only method 2 sounds: tone 1 plays the default file, tone 2 the user's own, other values
    // nothing. The record is kept and passed on whatever the method.
    if (m_iWarningMethod == 2) {
        if (m_iWarningTone == 1)
            PlayTone(DefaultTonePath(), true);
        else if (m_iWarningTone == 2) {
            const CString StrPath = CustomTonePath();
            if (!StrPath.IsEmpty())
                PlayTone(StrPath, false);
        }
    }
    for (CFutureIndexAlarmNotify* p : CopyNotifies())
        p->OnNewAlarmRecord(Record);
}

void CFutureIndexAlarmCenter::AddAlarmMerch(CMerch* pMerch, const T_FutureIndexAlarmCondition& Condition)
{
    if (!pMerch)
        return;
    CLockSingleGuard Guard(m_Lock);
    m_mapAlarms[pMerch] = Condition;
}

void CFutureIndexAlarmCenter::DelAlarmMerch(CMerch* pMerch)
{
    if (!pMerch)
        return;
    CLockSingleGuard Guard(m_Lock);
    m_mapAlarms.erase(pMerch);
}

void CFutureIndexAlarmCenter::ClearAlarmMerchs()
{
    CLockSingleGuard Guard(m_Lock);
    m_mapAlarms.clear();
}

void CFutureIndexAlarmCenter::GetAlarmMap(AlarmMap& Map) const
{
    CLockSingleGuard Guard(m_Lock);
    Map = m_mapAlarms;
}

std::vector<T_FutureAlarmRecord> CFutureIndexAlarmCenter::GetAlarmRecord() const
{
    CLockSingleGuard Guard(m_Lock);
    return m_aRecords;
}

std::vector<int> CFutureIndexAlarmCenter::ParsePeriodText(const CString& StrText)
{
    std::vector<int> a;
    int iStart = 0;
    const int n = StrText.GetLength();
    // The <= admits an empty last piece, which is then skipped. For "1,5" (n = 3) the pieces are
    // "1" at 0 and "5" at 2, then iStart = 4 ends the loop with {1, 0}.
    while (iStart <= n) {
        int iEnd = StrText.Find(L',', iStart);
        if (iEnd < 0)
            iEnd = n;
        const CString StrPiece = StrText.Mid(iStart, iEnd - iStart);
        if (!StrPiece.IsEmpty()) {
            int iPeriod = 0;
            if (StrPiece == L"1" || StrPiece == L"2" || StrPiece == L"3" || StrPiece == L"4")
                iPeriod = StrPiece[0] - L'0';
            a.push_back(iPeriod);
        }
        iStart = iEnd + 1;
    }
    return a;
}

void CFutureIndexAlarmCenter::InitFutureAlarmMerchAndIndexInfo()
{
    if (!m_pProxy)
        return;
    const auth::T_FutureAlarmMerchAndIndexInfo* pInfo = m_pProxy->GetFutureAlarmMerchAndIndexInfo();
    if (!pInfo)
        return;
    T_FutureIndexAlarmCondition Condition;
    for (const auth::T_FutureAlarmIndexInfo& Info : pInfo->m_aIndexInfo) {
        T_FutureIndexAlarmItem Item;
        Item.m_StrIndexKey = Info.m_StrIndexKey;
        Item.m_aFirstPeriods = ParsePeriodText(Info.m_StrFirstPeriods);
        Item.m_aSecondPeriods = ParsePeriodText(Info.m_StrSecondPeriods);
        Condition.m_aItems.push_back(Item);
    }
    // The stored choice is the whole watch list: a future left out of it is no longer watched.
    AlarmMap Map;
    const CString& StrCodes = pInfo->m_StrMerchCodes;
    int iStart = 0;
    while (iStart <= StrCodes.GetLength()) {
        int iEnd = StrCodes.Find(L',', iStart);
        if (iEnd < 0)
            iEnd = StrCodes.GetLength();
        const CString StrCode = StrCodes.Mid(iStart, iEnd - iStart);
        // A code that FindMerch cannot resolve is left out, and stays unwatched until this method
        // runs again or AddAlarmMerch adds it.
        if (!StrCode.IsEmpty())
            if (CMerch* pMerch = FindMerch(kFutureMarketId, StrCode))
                Map[pMerch] = Condition;
        iStart = iEnd + 1;
    }
    {
        CLockSingleGuard Guard(m_Lock);
        // The map is built without the lock and swapped in whole, so the push thread sees the old
        // list or the new one, never a half-filled one.
        m_mapAlarms.swap(Map);
    }
    m_uAlarmFlag = pInfo->m_bEnabled ? 1 : 0;
    for (CFutureIndexAlarmNotify* p : CopyNotifies())
        p->OnMerchAndIndexInfoInit();
}

void CFutureIndexAlarmCenter::InitFutureAlarmWarningSetting()
{
    if (!m_pProxy)
        return;
    if (const auth::T_FutureAlarmWarningSetting* p = m_pProxy->GetFutureAlarmWarningSetting()) {
        m_iWarningMethod = p->m_iWarningMethod;
        m_iWarningTone = p->m_iWarningTone;
        m_iMobileTone = p->m_iMobileTone;
    }
    for (CFutureIndexAlarmNotify* p : CopyNotifies())
        p->OnWarningSettingInit();
}

void CFutureIndexAlarmCenter::InitFutureAlarmRecordList()
{
    if (!m_pProxy)
        return;
    const T_FutureAlarmRecord* pFirst = nullptr;
    int iCount = 0;
    m_pProxy->GetFutureAlarmRecordList(&pFirst, &iCount);
    {
        CLockSingleGuard Guard(m_Lock);
        // Merges by id instead of replacing, so a second call, or a record pushed before this ran,
        // adds no duplicate. Unlike OnNewRecord, it does not consult the alarm flag or the watch
        // list.
        for (int i = 0; pFirst && i < iCount; ++i)
            if (m_setRecordIds.insert(pFirst[i].m_iId).second)
                m_aRecords.push_back(pFirst[i]);
    }
    for (CFutureIndexAlarmNotify* p : CopyNotifies())
        p->OnRecordListInit();
}
