#include "offline_store.h"

#include "paths.h"
#include "text_util.h"

#include "quotemodel/Merch.h"
#include "quotemodel/MmiComm.h"
#include "atltime.h"
#include "winfile.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace centerhub::detail {

namespace {

// Requests on their way at once; quotes go in groups.
constexpr size_t kWindow = 8;
constexpr size_t kQuoteGroup = 50;

std::string Num(double v, const char* fmt = "%.3f")
{
    char buf[64];
    std::snprintf(buf, sizeof buf, fmt, v);
    return buf;
}

// The stamp of a bar as its file keeps it.
std::string Stamp(const CGmtTime& t, bool bMinute)
{
    if (bMinute)
        return ToUtf8(CTime(t.GetTime()).Format(L"%Y-%m-%d %H:%M"));
    return ToUtf8(t.Format(L"%Y%m%d"));
}

const char* HeaderOf(int iReqType, int iKLineType)
{
    if (iReqType == EOLRTRealtime)
        return "date,time,open,high,low,last,prevclose,volume,amount";
    return iKLineType == EKTBMinute || iKLineType == EKTB5Min ? "time,open,high,low,close,volume,amount"
                                                              : "date,open,high,low,close,volume,amount";
}

}  // namespace

OfflineStore::~OfflineStore()
{
    Listen(false);
}

const wchar_t* OfflineStore::KindFolder(int iReqType, int iKLineType)
{
    if (iReqType == EOLRTRealtime)
        return L"quote";
    if (iReqType != EOLRTKLine)
        return L"";
    switch (iKLineType) {
    case EKTBMinute: return L"min1";
    case EKTBDay: return L"day";
    case EKTB5Min: return L"min5";
    case EKTBMonth: return L"month";
    default: return L"";
    }
}

void OfflineStore::Listen(bool bOn)
{
    if (bOn == m_bListening)
        return;
    m_bListening = bOn;
    if (bOn)
        m_Center.AddDataListner(this);
    else
        m_Center.DelDataListner(this);
}

void OfflineStore::Stop()
{
    m_pJob.reset();
    Listen(false);
}

bool OfflineStore::GetDataTime(CGmtTime& Time, int iKLineType) const
{
    Time = CGmtTime();
    const CString folder = m_Center.GetUserPrivateFolder();
    if (folder.IsEmpty() || !*KindFolder(EOLRTKLine, iKLineType))
        return false;
    wchar_t buf[32] = {};
    const CString key = CString(KindFolder(EOLRTKLine, iKLineType));
    GetPrivateProfileStringW(L"DataTime", key, L"0", buf, 32, folder + L"/kline/offline.ini");
    const long long t = std::wcstoll(buf, nullptr, 10);
    if (t <= 0)
        return false;
    Time = CGmtTime(int64_t(t));
    return true;
}

bool OfflineStore::Start(const T_OffLineDataReq& Req)
{
    Stop();
    const CString folder = m_Center.GetUserPrivateFolder();
    const wchar_t* kind = KindFolder(Req.eReqType, Req.eKLineType);
    if (folder.IsEmpty() || !*kind)
        return false;
    auto job = std::make_unique<Job>();
    job->iReqType = Req.eReqType;
    job->iKLineType = Req.eKLineType;
    job->TimeStart = Req.TimeStart;
    job->TimeEnd = Req.TimeEnd;
    for (INT_PTR i = 0; i < Req.aMerchs.GetSize(); ++i)
        if (Req.aMerchs[i])
            job->aMerchs.push_back(Req.aMerchs[i]);
    job->strFolder = ToUtf8(folder) + "/kline/" + ToUtf8(CString(kind)) + "/";
    job->strIni = ToUtf8(folder) + "/kline/offline.ini";
    m_pJob = std::move(job);
    if (!EnsureFolder(m_pJob->strFolder)) {
        Fail(L"无法创建本地数据目录");
        return true;
    }
    Listen(true);
    Send();
    return true;
}

void OfflineStore::Send()
{
    while (m_pJob && m_pJob->mapPending.size() < kWindow && m_pJob->iNext < m_pJob->aMerchs.size()) {
        Job& job = *m_pJob;
        std::vector<CMerch*> merchs;
        int id = -1;
        if (job.iReqType == EOLRTRealtime) {
            CMmiReqRealtimePrice req;
            while (job.iNext < job.aMerchs.size() && merchs.size() < kQuoteGroup) {
                CMerch* m = job.aMerchs[job.iNext++];
                if (merchs.empty()) {
                    req.m_iMarketId = m->GetMarketId();
                    req.m_StrMerchCode = m->GetCode();
                } else {
                    req.m_aMerchMore.Add(CMerchKey(m->GetMarketId(), m->GetCode()));
                }
                merchs.push_back(m);
            }
            id = m_Center.RequestData(req);
        } else {
            CMerch* m = job.aMerchs[job.iNext++];
            CMmiReqMerchKLine req;
            req.m_iMarketId = m->GetMarketId();
            req.m_StrMerchCode = m->GetCode();
            req.m_eKLineTypeBase = E_KLineTypeBase(job.iKLineType);
            req.m_eReqTimeType = ERTYSpecifyTime;
            req.m_TimeStart = job.TimeStart;
            req.m_TimeEnd = job.TimeEnd + CGmtTimeSpan(86400 - 1);  // the whole last day
            req.m_byteKeepUpdate = 0;
            merchs.push_back(m);
            id = m_Center.RequestData(req);
        }
        if (id < 0) {
            Fail(L"行情服务器无法提供数据");
            return;
        }
        m_pJob->mapPending[id] = std::move(merchs);
    }
    if (m_pJob && m_pJob->mapPending.empty() && m_pJob->iNext >= m_pJob->aMerchs.size()) {
        Job& job = *m_pJob;
        if (job.iNewest > 0 && job.iReqType == EOLRTKLine) {
            CGmtTime old;
            if (!GetDataTime(old, job.iKLineType) || old.GetTime() < job.iNewest)
                WritePrivateProfileStringW(L"DataTime", KindFolder(EOLRTKLine, job.iKLineType),
                                           CString(std::to_wstring(job.iNewest).c_str()), FromUtf8(job.strIni));
        }
        Stop();
        if (m_pNotify)
            m_pNotify->OnOffLineDataFinish();
    }
}

void OfflineStore::Fail(const CString& StrError)
{
    Stop();
    if (m_pNotify)
        m_pNotify->OnOffLineDataError(StrError);
}

void OfflineStore::Step(CMerch* pMerch)
{
    ++m_pJob->iDone;
    if (!m_pNotify)
        return;
    T_OffLineDataItem item;
    item.m_pMerch = pMerch;
    item.m_StrText = pMerch->GetCode() + L" " + pMerch->m_MerchInfo.m_StrMerchCnName;
    m_pNotify->OnOffLineDataStep(&item, m_pJob->iReqType);
}

void OfflineStore::Done(int iCommunicationId)
{
    if (!m_pJob)
        return;
    auto it = m_pJob->mapPending.find(iCommunicationId);
    if (it == m_pJob->mapPending.end())
        return;
    const std::vector<CMerch*> merchs = std::move(it->second);
    m_pJob->mapPending.erase(it);
    for (CMerch* m : merchs) {
        if (!m_pJob)
            return;  // the receiver stopped the download
        Step(m);
    }
    Send();
}

bool OfflineStore::WriteLines(CMerch* pMerch, const std::map<std::string, std::string>& mapLines)
{
    const Job& job = *m_pJob;
    const std::string name = std::to_string(pMerch->GetMarketId()) + "_" + ToUtf8(pMerch->GetCode()) + ".csv";
    const std::string path = job.strFolder + name;
    std::map<std::string, std::string> lines;
    if (std::ifstream in{path}) {
        std::string line;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            const size_t comma = line.find(',');
            if (comma == std::string::npos || line.compare(0, 4, "date") == 0 || line.compare(0, 4, "time") == 0)
                continue;
            lines[line.substr(0, comma)] = line;
        }
    }
    for (const auto& [key, line] : mapLines)
        lines[key] = line;
    const std::string tmp = path + ".part";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out)
            return false;
        out << HeaderOf(job.iReqType, job.iKLineType) << '\n';
        for (const auto& [key, line] : lines)
            out << line << '\n';
        if (!out.flush())
            return false;
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    return !ec;
}

void OfflineStore::OnRealtimePriceGroup(CMerch*, int iCommunicationId, const CArray<CMerch*, CMerch*>& aMerchs)
{
    if (!m_pJob || m_pJob->iReqType != EOLRTRealtime || !m_pJob->mapPending.count(iCommunicationId))
        return;
    const std::string day = ToUtf8(CTime(m_Center.GetServerTime().GetTime()).Format(L"%Y%m%d"));  // market date
    for (INT_PTR i = 0; i < aMerchs.GetSize(); ++i) {
        CMerch* m = aMerchs[i];
        if (!m || !m->m_pRealtimePrice)
            continue;
        const CRealtimePrice& p = *m->m_pRealtimePrice;
        std::string line = day + "," + ToUtf8(CTime(p.m_TimeCurrent.GetTime().GetTime()).Format(L"%H:%M:%S")) + "," +
                           Num(p.m_fPriceOpen) + "," + Num(p.m_fPriceHigh) + "," + Num(p.m_fPriceLow) + "," +
                           Num(p.m_fPriceNew) + "," + Num(p.m_fPricePrevClose) + "," + Num(p.m_fVolumeTotal, "%.0f") +
                           "," + Num(p.m_fAmountTotal, "%.0f");
        if (!WriteLines(m, {{day, line}})) {
            Fail(L"写入本地数据失败");
            return;
        }
    }
    Done(iCommunicationId);
}

void OfflineStore::OnDataRespMerchKLine(int iCommunicationId, const CMmiRespMerchKLine* pResp)
{
    if (!m_pJob || m_pJob->iReqType != EOLRTKLine || !m_pJob->mapPending.count(iCommunicationId) || !pResp)
        return;
    CMerch* m = m_pJob->mapPending[iCommunicationId].front();
    const bool minute = m_pJob->iKLineType == EKTBMinute || m_pJob->iKLineType == EKTB5Min;
    std::map<std::string, std::string> lines;
    for (INT_PTR i = 0; i < pResp->m_aKLines.GetSize(); ++i) {
        const CKLine& k = pResp->m_aKLines[i];
        const std::string stamp = Stamp(k.m_TimeCurrent, minute);
        lines[stamp] = stamp + "," + Num(k.m_fPriceOpen) + "," + Num(k.m_fPriceHigh) + "," + Num(k.m_fPriceLow) + "," +
                       Num(k.m_fPriceClose) + "," + Num(k.m_fVolume, "%.0f") + "," + Num(k.m_fAmount, "%.0f");
        m_pJob->iNewest = std::max<int64_t>(m_pJob->iNewest, k.m_TimeCurrent.GetTime());
    }
    if (!lines.empty() && !WriteLines(m, lines)) {
        Fail(L"写入本地数据失败");
        return;
    }
    Done(iCommunicationId);
}

void OfflineStore::OnDataRespError(int iCommunicationId, const CMmiRespError*)
{
    // A merchandise the market does not know: nothing to keep, the rest goes on.
    Done(iCommunicationId);
}

}  // namespace centerhub::detail
