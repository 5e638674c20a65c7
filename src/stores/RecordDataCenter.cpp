#include "stores/RecordDataCenter.h"

#include "app/AppServices.h"
#include "centerhub/AbsCenterManager.h"
#include "commonlib/NumberFormat.h"
#include "commonlib/XmlHelper.h"
#include "ioview/panels/TimeSaleTick.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"
#include "quotemodel/MmiComm.h"
#include "quotemodel/TimeInterval.h"

#include "commonlib/PathFactory.h"
#include "shlwapi.h"
#include "winfile.h"

#include <algorithm>
#include <ctime>
#include <cwchar>
#include <fstream>

namespace recorder_detail {

const char* const kWorkerNames[3] = {"ThreadRequestData", "ThreadSaveData", "ThreadTimerRecord"};
constexpr DWORD kPassIntervalMs = 60000;
constexpr DWORD kRequestTimeoutMs = 120000;
constexpr int kRetryPauseSteps = 10;    // after a failed batch: 10 x 100 ms before the next try

// Elapsed milliseconds of the tick clock since a time taken from it (wraps as the clock does).
DWORD ElapsedSince(int64_t iThen)
{
    return DWORD(::GetTickCount() - DWORD(iThen));
}

bool AllDigits(const CString& s)
{
    for (int i = 0; i < s.GetLength(); ++i) {
        if (s[i] < L'0' || s[i] > L'9')
            return false;
    }
    return true;
}

}  // namespace recorder_detail

using namespace recorder_detail;

// ---- life ---------------------------------------------------------------------------------------

CRecordDataCenter::CRecordDataCenter(CAbsCenterManager* pCenter) : m_pCenter(pCenter)
{
    m_iDataListnerType = 98;
    // The trace file, named after the market's time of day, in the user's log folder.
    const CString StrUser = m_pCenter ? m_pCenter->GetUserName() : CString();
    m_StrLogFolder = (StrUser.IsEmpty() ? CPathFactory::GetAppPath() : CPathFactory::GetUserPath(StrUser)) + L"log/";
    ::SHCreateDirectoryEx(nullptr, m_StrLogFolder, nullptr);
    tm t{};
    GetMarketTm(CGmtTime(int64_t(std::time(nullptr))), &t);
    m_StrTraceFile.Format(L"%s_%04d%02d%02d%02d%02d%02d%s", (m_StrLogFolder + L"DbLog").GetString(), t.tm_year + 1900,
                          t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, L".txt");
    std::ofstream(platform::sys::NativePath(m_StrTraceFile), std::ios::binary | std::ios::trunc);
    if (m_pCenter) {
        m_pCenter->AddDataListner(this);
        m_bListening = true;
    }
}

CRecordDataCenter::~CRecordDataCenter()
{
    if (m_bRunning.load() || m_pDataBase)
        Stop();
    // Also when it never started: the center manager must not call a deleted listener.
    if (m_pCenter && m_bListening)
        m_pCenter->DelDataListner(this);
    m_bListening = false;
    ClearPending();
    for (CMmiReqMerchKLine* p : m_aBaseRequests)
        delete p;
    m_aBaseRequests.clear();
}

// ---- configuration ------------------------------------------------------------------------------

bool CRecordDataCenter::IsValidCycle(int iCycle)
{
    return (iCycle >= 1 && iCycle <= 500) || iCycle == 1000 || iCycle == 2000 || iCycle == 3000 || iCycle == 4000;
}

E_NodeTimeInterval CRecordDataCenter::IntervalOfCycle(int iCycle)
{
    switch (iCycle) {
    case 1: return ENTIMinute;
    case 1000: return ENTIDay;
    case 2000: return ENTIWeek;
    case 3000: return ENTIMonth;
    case 4000: return ENTIYear;
    default: return iCycle >= 2 && iCycle <= 500 ? ENTIMinuteUser : ENTICount;
    }
}

bool CRecordDataCenter::ParseRequestTime(const CString& StrTime, CGmtTime& Time) const
{
    if (StrTime == L"0") {
        Time = CGmtTime(0);
        return true;
    }
    if (StrTime.Compare(L"0") < 0) {
        Time = CGmtTime(-1);
        return true;
    }
    if (StrTime.GetLength() != 14 || !AllDigits(StrTime))
        return false;
    const int iYear = _wtoi(StrTime.Mid(0, 4));
    const int iMonth = _wtoi(StrTime.Mid(4, 2));
    const int iDay = _wtoi(StrTime.Mid(6, 2));
    const int iHour = _wtoi(StrTime.Mid(8, 2));
    const int iMinute = _wtoi(StrTime.Mid(10, 2));
    const int iSecond = _wtoi(StrTime.Mid(12, 2));
    if (iYear < 1 || iYear > 2999 || iMonth < 1 || iMonth > 12 || iDay < 1 || iDay > (iMonth == 2 ? 29 : 31) ||
        iHour > 23 || iMinute > 59 || iSecond > 59)
        return false;
    const CGmtTime t = GmtTimeFromMarketTime(iYear, iMonth, iDay, iHour, iMinute, iSecond);
    if (!m_pCenter || t > m_pCenter->GetServerTime())
        return false;
    Time = t;
    return true;
}

bool CRecordDataCenter::ReadConfig()
{
    if (!m_pCenter)
        return false;
    TiXmlDocument doc;
    if (!LoadTiXmlDoc(doc, m_StrConfigPath.GetString()))
        return false;
    TiXmlElement* pRoot = doc.RootElement();
    if (!pRoot)
        return false;
    TiXmlElement* pDb = pRoot->FirstChildElement();
    TiXmlElement* pMerchs = pDb ? pDb->NextSiblingElement() : nullptr;
    TiXmlElement* pCycles = pMerchs ? pMerchs->NextSiblingElement() : nullptr;
    TiXmlElement* pMa = pCycles ? pCycles->NextSiblingElement() : nullptr;
    if (!pMa)
        return false;

    // The database.
    const CString StrAddress = GetXmlAttrW(pDb, "address").c_str();
    const CString StrDbName = GetXmlAttrW(pDb, "dbname").c_str();
    const CString StrUser = GetXmlAttrW(pDb, "username").c_str();
    const CString StrPassword = GetXmlAttrW(pDb, "password").c_str();
    if (StrAddress.IsEmpty() || StrDbName.IsEmpty() || StrUser.IsEmpty() || StrPassword.IsEmpty())
        return false;
    m_StrAddress = StrAddress;
    m_StrDbName = StrDbName;
    m_StrUser = StrUser;
    m_StrPassword = StrPassword;
    m_StrProvider = GetXmlAttrW(pDb, "provider").c_str();
    const char* pszPort = pDb->Attribute("dbport");
    if (pszPort && *pszPort)
        m_iPort = atoi(pszPort);

    // The merchandise, each once.
    CMerchManager* pManager = m_pCenter->GetMerchManager();
    CSmartAttendMerchArray aAttends;
    for (TiXmlElement* p = pMerchs->FirstChildElement(); p; p = p->NextSiblingElement()) {
        const char* pszCode = p->Attribute("code");
        const char* pszId = p->Attribute("id");
        if (!pszCode || !pszId)
            continue;
        CMerch* pMerch = pManager ? pManager->FindMerch(CString(GetXmlAttrW(p, "code").c_str()), atoi(pszId)) : nullptr;
        if (!pMerch || m_setMerchs.count(pMerch))
            continue;
        m_setMerchs.insert(pMerch);
        m_aMerchOrder.push_back(pMerch);
        aAttends.Add(CSmartAttendMerch(pMerch, 0, FALSE));
    }
    m_pCenter->SetAttendMerchs(aAttends, 4);

    // The cycles; each request time is used once.
    for (TiXmlElement* p = pCycles->FirstChildElement(); p; p = p->NextSiblingElement()) {
        const char* pszValue = p->Attribute("value");
        const char* pszTime = p->Attribute("reqtime");
        if (!pszValue || !pszTime)
            continue;
        const int iCycle = atoi(pszValue);
        if (!IsValidCycle(iCycle))
            continue;
        CGmtTime TimeRequest;
        if (!ParseRequestTime(CString(GetXmlAttrW(p, "reqtime").c_str()), TimeRequest))
            continue;
        if (!m_mapCycles.count(iCycle)) {
            T_RecordCycle Cycle;
            Cycle.m_iCycle = iCycle;
            Cycle.m_TimeRequest = TimeRequest;
            Cycle.m_StrTableName.Format(L"%s%d", L"KLine", iCycle);
            m_mapCycles[iCycle] = Cycle;
        }
        if (iCycle == 1)
            m_bOneMinute = true;
        p->SetAttribute("reqtime", "0");
    }

    // The first three windows.
    {
        CLockSingleGuard guard(m_LockMa);
        int i = 0;
        for (TiXmlElement* p = pMa->FirstChildElement(); p && i < 3; p = p->NextSiblingElement(), ++i) {
            const char* pszValue = p->Attribute("value");
            if (!pszValue || !*pszValue)
                continue;
            m_aMaParams[i] = std::clamp(atoi(pszValue), 0, 200);
        }
    }
    SaveTiXmlDoc(doc, m_StrConfigPath.GetString());
    return true;
}

int CRecordDataCenter::GetMaxMaParam()
{
    CLockSingleGuard guard(m_LockMa);
    return std::max({m_aMaParams[0], m_aMaParams[1], m_aMaParams[2]});
}

void CRecordDataCenter::GetMaParams(int aMa[3])
{
    CLockSingleGuard guard(m_LockMa);
    for (int i = 0; i < 3; ++i)
        aMa[i] = m_aMaParams[i];
}

// ---- the request sequence -----------------------------------------------------------------------

void CRecordDataCenter::ClearPending()
{
    CLockSingleGuard guard(m_LockPending);
    for (auto& [pMerch, aReqs] : m_mapPending) {
        for (CMmiReqMerchKLine* p : aReqs)
            delete p;
    }
    m_mapPending.clear();
}

bool CRecordDataCenter::BuildRequestSequence()
{
    for (CMmiReqMerchKLine* p : m_aBaseRequests)
        delete p;
    m_aBaseRequests.clear();
    m_mapRequiredCount.clear();
    ClearPending();
    const int iMaxMa = GetMaxMaParam();

    // One base request per base type: the widest range wins. The base request keeps the cycle's
    // request time in m_TimeSpecify and the multiple in m_iCount.
    std::map<int, CMmiReqMerchKLine*> mapBase;
    for (auto& [iCycle, Cycle] : m_mapCycles) {
        const E_NodeTimeInterval eInterval = IntervalOfCycle(iCycle);
        E_NodeTimeInterval eBase = ENTICount;
        E_KLineTypeBase eType = EKTBCount;
        int iMultiple = 1;
        if (!GetTimeIntervalInfo(eInterval == ENTIMinuteUser ? iCycle : 0, 0, eInterval, eBase, eType, iMultiple))
            continue;
        Cycle.m_eInterval = eInterval;
        Cycle.m_eKLineTypeBase = eType;
        Cycle.m_iMultiple = iMultiple;
        m_mapRequiredCount[eType] = iMaxMa <= 0 ? 1 : iMultiple * iMaxMa;
        const int64_t iNew = Cycle.m_TimeRequest.GetTime();
        auto it = mapBase.find(eType);
        bool bReplace = it == mapBase.end();
        if (!bReplace) {
            const int64_t iOld = it->second->m_TimeSpecify.GetTime();
            if (iNew == -1)
                bReplace = true;
            else if (iNew != 0 && iOld != -1 && (iOld == 0 || iNew < iOld))
                bReplace = true;
        }
        if (!bReplace)
            continue;
        if (it != mapBase.end())
            delete it->second;
        auto* pReq = new CMmiReqMerchKLine;
        pReq->m_eKLineTypeBase = eType;
        pReq->m_TimeSpecify = Cycle.m_TimeRequest;
        pReq->m_iCount = iMultiple;
        mapBase[eType] = pReq;
    }
    if (mapBase.empty())
        return false;
    for (auto& [eType, pReq] : mapBase)
        m_aBaseRequests.push_back(pReq);

    const CGmtTime Now = m_pCenter ? m_pCenter->GetServerTime() : CGmtTime();
    CLockSingleGuard guard(m_LockPending);
    for (CMerch* pMerch : m_aMerchOrder) {
        std::list<CMmiReqMerchKLine*> aReqs;
        for (const CMmiReqMerchKLine* pBase : m_aBaseRequests) {
            auto* pReq = new CMmiReqMerchKLine;
            pReq->m_iMarketId = pMerch->GetMarketId();
            pReq->m_StrMerchCode = pMerch->GetCode();
            pReq->m_eKLineTypeBase = pBase->m_eKLineTypeBase;
            pReq->m_byteKeepUpdate = 1;  // the newest bar stays current for the timed pass
            const int64_t iTime = pBase->m_TimeSpecify.GetTime();
            if (iTime == -1 || iTime == 0) {
                pReq->m_eReqTimeType = ERTYFrontCount;
                pReq->m_TimeSpecify = Now;
                pReq->m_iFrontCount = iTime == -1 ? 10000 : (iMaxMa > 0 ? pBase->m_iCount * iMaxMa : 1);
            } else {
                pReq->m_eReqTimeType = ERTYSpecifyTime;
                pReq->m_TimeStart = pBase->m_TimeSpecify;
                pReq->m_TimeEnd = Now;
            }
            aReqs.push_back(pReq);
        }
        m_mapPending[pMerch] = std::move(aReqs);
    }
    return true;
}

std::map<CMerch*, std::list<CMmiReqMerchKLine*>> CRecordDataCenter::GetPendingRequests()
{
    CLockSingleGuard guard(m_LockPending);
    return m_mapPending;
}

bool CRecordDataCenter::PopNextKLineRequest(CMmiReqMerchKLine& Req)
{
    CLockSingleGuard guard(m_LockPending);
    for (CMerch* pMerch : m_aMerchOrder) {
        auto it = m_mapPending.find(pMerch);
        if (it == m_mapPending.end() || it->second.empty())
            continue;
        CMmiReqMerchKLine* p = it->second.front();
        it->second.pop_front();
        Req = *p;
        delete p;
        if (it->second.empty())
            m_mapPending.erase(it);
        return true;
    }
    return false;
}

bool CRecordDataCenter::RequestNext()
{
    if (!m_bNextRequestAllowed.exchange(false))
        return false;
    CRequestService* pService = m_pCenter ? m_pCenter->GetRequestService() : nullptr;
    if (!pService)
        return true;
    if (m_bNeedSubscribe.load() && !m_aMerchOrder.empty()) {
        CMmiReqRealtimePrice ReqPrice;
        CMmiReqRealtimeTick ReqTick;
        for (size_t i = 0; i < m_aMerchOrder.size(); ++i) {
            const CMerchKey Key = m_aMerchOrder[i]->GetKey();
            AddRequestMerch(ReqPrice, Key);
            AddRequestMerch(ReqTick, Key);
        }
        m_pCenter->RequestData(ReqPrice, -1, 0);
        m_pCenter->RequestData(ReqTick, -1, 0);
        m_bNeedSubscribe = false;
    }
    CMmiReqMerchKLine Req;
    if (!PopNextKLineRequest(Req))
        return true;
    CReqNodeArray aNodes;
    {
        CLockSingleGuard guard(m_LockSending);
        m_bSending = true;
        m_bEarly = false;
    }
    const bool bSent = pService->RequestData(Req, aNodes, 2, -1) && aNodes.GetSize() == 1;
    CLockSingleGuard guard(m_LockSending);
    m_bSending = false;
    if (!bSent) {
        m_bEarly = false;
        return true;
    }
    m_iPendingRequestId = aNodes[0].m_iCommunicationId;
    if (m_bEarly && m_iEarlyId == m_iPendingRequestId.load()) {
        ParkKLineNode(m_EarlyNode, 0);
        m_iSendTime = -1;
    } else {
        m_iSendTime = int64_t(::GetTickCount());
    }
    m_bEarly = false;
    m_EarlyNode.m_KLines.RemoveAll();
    return false;
}

void CRecordDataCenter::CheckRequestTimeout()
{
    const int64_t iSent = m_iSendTime.load();
    if (iSent == -1 || ElapsedSince(iSent) < kRequestTimeoutMs)
        return;
    m_iSendTime = int64_t(::GetTickCount());
    m_bNextRequestAllowed = true;
}

// ---- start and stop -----------------------------------------------------------------------------

bool CRecordDataCenter::StartWorker(int i)
{
    m_abStop[i] = false;
    DWORD dwId = 0;
    m_ahThreads[i] = platform::sys::StartThread(
        [this, i]() -> DWORD {
            int iPause = 0;
            while (!m_abStop[i].load() && m_bRunning.load()) {
                if (iPause > 0) {
                    --iPause;
                } else if (i == 0) {
                    if (RequestNext())
                        ClearPending();
                } else if (i == 1) {
                    if (!SaveStep())
                        iPause = kRetryPauseSteps;
                } else {
                    // The pass reads the merchandise, which the UI thread owns: it runs there.
                    if (m_bRecordingEnabled.load() &&
                        (m_iLastPass.load() == -1 || ElapsedSince(m_iLastPass.load()) >= kPassIntervalMs))
                        m_bTimedPassDue = true;
                }
                ::Sleep(100);
            }
            return 0;
        },
        false, &dwId);
    if (!m_ahThreads[i]) {
        m_abStop[i] = true;
        return false;
    }
    platform::sys::SetThreadName(dwId, kWorkerNames[i]);
    return true;
}

bool CRecordDataCenter::Start()
{
    if (!m_pCenter)
        return false;
    if (!ReadConfig())
        return false;
    if (!BuildRequestSequence())
        return false;
    if (CWnd* pMain = AfxGetMainWnd()) {
        pMain->SetTimer(kTimerId, 1000, nullptr);
        m_bTimerSet = true;
    }
    delete m_pDataBase;
    m_pDataBase = new CDataBase;
    CString StrProvider = m_StrProvider;
    StrProvider.MakeLower();
    if (StrProvider == L"postgresql") {
        CString s;
        s.Format(L"Provider=PostgreSQL;Password=%s;User ID=%s;Initial Catalog=%s;Data Source=%s,%d;",
                 CDataBase::QuoteValue(m_StrPassword).GetString(), CDataBase::QuoteValue(m_StrUser).GetString(),
                 CDataBase::QuoteValue(m_StrDbName).GetString(), CDataBase::QuoteValue(m_StrAddress).GetString(),
                 int(uint16_t(m_iPort)));
        m_pDataBase->SetConnectionString(s);
    } else if (StrProvider == L"sqlite") {
        m_pDataBase->SetConnectionString(L"Provider=SQLite;Data Source=" + CDataBase::QuoteValue(m_StrDbName) + L";");
    } else {
        m_pDataBase->SetConnectString(m_StrAddress, nullptr, m_iPort, m_StrDbName, m_StrUser, m_StrPassword);
    }
    Trace(L"连接数据库 " + m_StrDbName);
    if (!m_pDataBase->Open(-1)) {
        Trace(L"连接失败：" + m_pDataBase->GetLastErrorText());
        {
            CLockSingleGuard guard(m_LockError);
            m_bDbErrorPending = true;
            m_StrDbErrorPending = m_pDataBase->GetLastErrorText();
        }
        ShowDbError();
        return false;
    }
    for (const auto& [iCycle, Cycle] : m_mapCycles) {
        if (Cycle.m_TimeRequest.GetTime() == -1)
            ResetTable(Cycle.m_StrTableName);
    }
    Trace(L"开始记录");
    m_bRunning = true;
    m_bNextRequestAllowed = true;
    // The timed pass and the minute merge follow the history requests from the start.
    m_bRecordingEnabled = true;
    for (int i = 0; i < 3; ++i) {
        if (!StartWorker(i))
            return false;
    }
    return true;
}

bool CRecordDataCenter::Stop()
{
    const bool bWasStarted = m_bRunning.load() || m_pDataBase;
    m_bRunning = false;
    for (int i = 0; i < 3; ++i)
        m_abStop[i] = true;
    for (HANDLE& h : m_ahThreads) {
        if (h) {
            ::WaitForSingleObject(h, INFINITE);
            ::CloseHandle(h);
            h = nullptr;
        }
    }
    if (!bWasStarted)
        return true;
    Trace(L"停止记录");
    if (m_bTimerSet) {
        if (CWnd* pMain = AfxGetMainWnd())
            pMain->KillTimer(kTimerId);
        m_bTimerSet = false;
    }
    // What is still queued goes out while the connection is there.
    if (m_pDataBase && m_pDataBase->IsOpen())
        SaveStep();
    {
        CLockSingleGuard guard(m_LockDb);
        delete m_pDataBase;
        m_pDataBase = nullptr;
    }
    ResetParkedKLineNode();
    if (m_pCenter) {
        m_pCenter->ClearAttendKind(4);
        if (m_bListening)
            m_pCenter->DelDataListner(this);
        m_bListening = false;
    }
    m_bRecordingEnabled = false;
    m_bNeedSubscribe = true;
    m_setMerchs.clear();
    m_aMerchOrder.clear();
    ClearPending();
    {
        CLockSingleGuard guard(m_LockMa);
        m_aMaParams[0] = m_aMaParams[1] = m_aMaParams[2] = 0;
    }
    m_mapCycles.clear();
    m_bOneMinute = false;
    m_iSendTime = -1;
    m_iLastPass = -1;
    m_bTimedPassDue = false;
    {
        CLockSingleGuard guard(m_LockQueue);
        m_aQueue.clear();
    }
    return true;
}

void CRecordDataCenter::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kTimerId)
        return;
    CheckRequestTimeout();
    if (m_bTimedPassDue.exchange(false))
        RecordOnTimer();
    ShowDbError();
}

// ---- the listener -------------------------------------------------------------------------------

void CRecordDataCenter::Enqueue(T_RecordItem&& Item)
{
    CLockSingleGuard guard(m_LockQueue);
    if (Item.m_eKind == T_RecordItem::EKReport) {
        // Only the newest price of a merchandise matters to its Report row.
        for (T_RecordItem& Old : m_aQueue) {
            if (Old.m_eKind == T_RecordItem::EKReport && Old.m_StrCode == Item.m_StrCode) {
                Old = std::move(Item);
                return;
            }
        }
    }
    if (Item.m_eKind == T_RecordItem::EKKLines && !Item.m_bBatch && Item.m_aBars.size() == 1) {
        // The same bar queued again (a minute bar after every push): its newest values suffice.
        for (T_RecordItem& Old : m_aQueue) {
            if (Old.m_eKind == T_RecordItem::EKKLines && !Old.m_bBatch && Old.m_aBars.size() == 1 &&
                Old.m_StrTable == Item.m_StrTable && Old.m_StrCode == Item.m_StrCode &&
                Old.m_aBars[0][2] == Item.m_aBars[0][2]) {
                Old = std::move(Item);
                return;
            }
        }
    }
    m_aQueue.push_back(std::move(Item));
}

size_t CRecordDataCenter::GetQueuedItemCount()
{
    CLockSingleGuard guard(m_LockQueue);
    return m_aQueue.size() + m_iWriting;
}

std::deque<T_RecordItem> CRecordDataCenter::GetQueuedItems()
{
    CLockSingleGuard guard(m_LockQueue);
    return m_aQueue;
}

void CRecordDataCenter::OnRealtimePrice(const CRealtimePrice& RealtimePrice, long, long, bool)
{
    if (!m_pCenter || !m_bRunning.load())
        return;
    CMerchManager* pManager = m_pCenter->GetMerchManager();
    CMerch* pMerch = pManager ? pManager->FindMerch(RealtimePrice.m_StrMerchCode, RealtimePrice.m_iMarketId) : nullptr;
    if (!pMerch || !m_setMerchs.count(pMerch) || !pMerch->m_pRealtimePrice)
        return;
    const CRealtimePrice& p = *pMerch->m_pRealtimePrice;
    const int iDec = pMerch->m_MerchInfo.m_iSaveDec;
    T_RecordItem Item;
    Item.m_eKind = T_RecordItem::EKReport;
    Item.m_StrCode = pMerch->GetCode();
    Item.m_StrName = pMerch->m_MerchInfo.m_StrMerchCnName;
    Item.m_aValues = {Item.m_StrName,
                      Item.m_StrCode,
                      NumberText(p.m_fPriceOpen, iDec),
                      NumberText(p.m_fPriceHigh, iDec),
                      NumberText(p.m_fPriceLow, iDec),
                      NumberText(p.m_fPriceNew, iDec),
                      NumberText(p.m_fVolumeTotal, iDec),
                      NumberText(p.m_fHoldTotal, iDec),
                      NumberText(p.m_fPricePrevClose, iDec),
                      NumberText(p.m_fPriceAvg, iDec),
                      NumberText(p.m_fPricePrevAvg, iDec),
                      NumberText(p.m_fVolumeCur, iDec),
                      NumberText(double(p.m_fHoldTotal) - double(p.m_fHoldPrev), iDec),
                      NumberText(p.GetBuyPrice(0), iDec),
                      NumberText(p.GetSellPrice(0), iDec),
                      NumberText(p.GetBuyVolume(0), iDec),
                      NumberText(p.GetSellVolume(0), iDec),
                      TimeText(p.m_TimeCurrent.GetTime())};
    Enqueue(std::move(Item));
}

void CRecordDataCenter::OnRealtimeTick(const CMmiRespRealtimeTick* pResp, int)
{
    if (!pResp || !m_pCenter || !m_bRunning.load())
        return;
    CMerchManager* pManager = m_pCenter->GetMerchManager();
    CMerch* pMerch = pManager ? pManager->FindMerch(pResp->m_StrMerchCode, pResp->m_iMarketId) : nullptr;
    if (!pMerch || !pMerch->m_pMerchTimeSales || !m_setMerchs.count(pMerch))
        return;
    const CTickArray& aTicks = pMerch->m_pMerchTimeSales->m_Ticks;
    const int iDec = pMerch->m_MerchInfo.m_iSaveDec;
    for (INT_PTR i = 0; i < pResp->m_aTicks.GetSize(); ++i) {
        const int iPos = CMerchTimeSales::QuickFindTickByTime(aTicks, pResp->m_aTicks[i].m_TimeCurrent);
        if (iPos <= 0)
            continue;  // not found, or the day's first deal (no previous one)
        T_TimeSaleTick Row;
        Row.AssignTick(aTicks[iPos]);
        Row.m_TimePrev = aTicks[iPos - 1].m_TimeCurrent;
        Row.m_fHoldPrev = aTicks[iPos - 1].m_fHold;
        Row.CalcNature();
        T_RecordItem Item;
        Item.m_eKind = T_RecordItem::EKTick;
        Item.m_StrCode = pMerch->GetCode();
        Item.m_StrName = pMerch->m_MerchInfo.m_StrMerchCnName;
        // The hold change as a whole number: the unit form ("1.2万") is no number to a database.
        // Without a realtime price the average is unknown: NULL, which every number column takes.
        Item.m_aValues = {Item.m_StrName,
                          Item.m_StrCode,
                          NumberText(Row.m_fPrice, iDec),
                          pMerch->m_pRealtimePrice ? CDbValue(NumberText(pMerch->m_pRealtimePrice->m_fPriceAvg, iDec))
                                                   : CDbValue::Null(),
                          NumberText(Row.m_fVolume, iDec),
                          NumberText(double(Row.m_fHold) - double(Row.m_fHoldPrev), 0),
                          Row.m_StrNature,
                          TimeText(Row.m_TimeCurrent.GetTime())};
        Enqueue(std::move(Item));
    }
    if (m_bOneMinute && m_bRecordingEnabled.load())
        OneMinuteMerge(pMerch);
}

void CRecordDataCenter::OnDataRespMerchKLine(int iCommunicationId, const CMmiRespMerchKLine* pResp)
{
    if (!pResp || !m_pCenter)
        return;
    CMerchKLineNode Node(pResp->m_iMarketId, pResp->m_StrMerchCode, pResp->m_eKLineTypeBase);
    Node.m_KLines.Copy(pResp->m_aKLines);
    CLockSingleGuard guard(m_LockSending);
    if (iCommunicationId != m_iPendingRequestId.load()) {
        if (m_bSending) {
            m_bEarly = true;
            m_iEarlyId = iCommunicationId;
            m_EarlyNode = Node;
        }
        return;
    }
    ParkKLineNode(Node, 0);
    m_iSendTime = -1;
}

// ---- the parked series --------------------------------------------------------------------------

void CRecordDataCenter::ParkKLineNode(const CMerchKLineNode& Node, int iOrigin)
{
    CLockSingleGuard g1(m_LockParked);
    CLockSingleGuard g2(m_LockParkedNode);
    CLockSingleGuard g3(m_LockParkedOrigin);
    // A response not yet written is not replaced by newer minute bars: it would be lost and the
    // request chain would wait for it for ever.
    if (m_bParked && m_iParkedOrigin == 0 && iOrigin != 0)
        return;
    m_bParked = true;
    m_iParkedOrigin = iOrigin;
    m_ParkedNode = Node;
}

bool CRecordDataCenter::TakeParkedKLineNode(CMerchKLineNode& Node, int& iOrigin)
{
    CLockSingleGuard g1(m_LockParked);
    CLockSingleGuard g2(m_LockParkedNode);
    CLockSingleGuard g3(m_LockParkedOrigin);
    if (!m_bParked)
        return false;
    Node = m_ParkedNode;
    iOrigin = m_iParkedOrigin;
    m_bParked = false;
    m_ParkedNode.m_KLines.RemoveAll();
    return true;
}

bool CRecordDataCenter::HasParkedKLineNode()
{
    CLockSingleGuard guard(m_LockParked);
    return m_bParked;
}

void CRecordDataCenter::ResetParkedKLineNode()
{
    CLockSingleGuard g1(m_LockParked);
    CLockSingleGuard g2(m_LockParkedNode);
    CLockSingleGuard g3(m_LockParkedOrigin);
    m_bParked = false;
    m_iParkedOrigin = 0;
    m_ParkedNode.m_KLines.RemoveAll();
}

// ---- finding faults -----------------------------------------------------------------------------

void CRecordDataCenter::Trace(const CString& StrText)
{
    if (!m_Debug.m_bTrace)
        return;
    tm t{};
    GetMarketTm(CGmtTime(int64_t(std::time(nullptr))), &t);
    CString StrLine;
    StrLine.Format(L"%02d:%02d:%02d %s\n", t.tm_hour, t.tm_min, t.tm_sec, StrText.GetString());
    CLockSingleGuard guard(m_LockTrace);
    std::ofstream(platform::sys::NativePath(m_StrTraceFile), std::ios::binary | std::ios::app)
        << std::string(CW2A(StrLine, CP_UTF8));
}

void CRecordDataCenter::DumpStatements(const CString& StrFile, const wchar_t* pszDefaultName,
                                       const std::vector<std::pair<CString, std::vector<CDbValue>>>& aStatements)
{
    if (!m_Debug.m_bDumpStatements)
        return;
    std::string text;
    for (const auto& [StrSql, aValues] : aStatements) {
        text += std::string(CW2A(StrSql, CP_UTF8)) + "\n";
        for (size_t i = 0; i < aValues.size(); ++i)
            text += std::to_string(i + 1) + ": " +
                    (aValues[i].IsNull() ? std::string("NULL") : std::string(CW2A(aValues[i].GetText(), CP_UTF8))) + "\n";
    }
    const CString StrPath = StrFile.IsEmpty() ? m_StrLogFolder + pszDefaultName : StrFile;
    platform::sys::AtomicWriteFile(StrPath, text);
}

// ---- errors -------------------------------------------------------------------------------------

void CRecordDataCenter::ShowDbError()
{
    CString StrText;
    {
        CLockSingleGuard guard(m_LockError);
        if (!m_bDbErrorPending)
            return;
        StrText = m_StrDbErrorPending;
        m_bDbErrorPending = false;
    }
    m_StrDbErrorShown = StrText;
    ShowDbErrorText(StrText);
}

void CRecordDataCenter::ShowDbErrorText(const CString& StrText)
{
    TipsMessageBoxEx(::GetActiveWindow(), StrText, AfxGetAppName(), 0x30, true);
}
