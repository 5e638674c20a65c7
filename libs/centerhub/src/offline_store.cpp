/*
 * Downloads bars, quotes and finance texts into one file per merchandise under the user's private
 * folder, and reads them back. A download is one job: Start fills it, Send keeps a window of
 * requests open, and the answer handlers write files and free places until Send finds nothing left
 * and reports the end. The receiver may stop the job from inside a notification, so m_pJob is
 * tested again after one. Bar readers share a locked cache of parsed files, checked through
 * COffLineReadRun, which each writer tells about its rename.
 */
#include "offline_store.h"
#include "commonlib/FileUtil.h"

#include "paths.h"
#include "text_util.h"

#include "centerhub/OffLineReadRun.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MmiComm.h"
#include "atltime.h"
#include "winfile.h"

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <fstream>
#include <sstream>
#include <unordered_map>

namespace centerhub::detail {

namespace {

// Requests on their way at once; quotes go in groups.
constexpr size_t kWindow = 8;
// With 120 merchandises a quote job sends three requests, of 50, 50 and 20.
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
    // Both forms have a fixed width with the largest unit first, so sorting them as text sorts
    // them by time; WriteLines relies on this. ParseStamp reads the same two forms back.
    if (bMinute)
        return ToUtf8(CTime(t.GetTime()).Format(L"%Y-%m-%d %H:%M"));
    return ToUtf8(t.Format(L"%Y%m%d"));
}

// The column order must match the field positions used in ParseKLines and ReadRealtimePrice. The
// first word must stay "date" or "time", because WriteLines knows an old header by it.
const char* HeaderOf(int iReqType, int iKLineType)
{
    if (iReqType == EOLRTRealtime)
        return "date,time,open,high,low,last,prevclose,volume,amount,volrate,traderate,perate";
    return iKLineType == EKTBMinute || iKLineType == EKTB5Min ? "time,open,high,low,close,volume,amount"
                                                              : "date,open,high,low,close,volume,amount";
}

// Binary mode leaves line ends as they are, so the callers strip a '\r' themselves. An empty file
// gives true and an empty text.
bool ReadWhole(const std::string& path, std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    text = ss.str();
    return true;
}

// Splits a line at commas.
std::vector<std::string> Fields(const std::string& line)
{
    // Empty fields are kept: "a,,b" gives three fields, "a," gives two, and an empty line gives
    // one empty field.
    std::vector<std::string> out;
    size_t pos = 0;
    while (true) {
        const size_t comma = line.find(',', pos);
        out.push_back(line.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos));
        if (comma == std::string::npos)
            break;
        pos = comma + 1;
    }
    return out;
}

// A number written whole ("1.5.2" or "12x" is none).
bool WholeNumber(const std::string& s, double& v)
{
    // Without this test an empty field would pass as 0, since strtod stops at once on the
    // terminating zero.
    if (s.empty())
        return false;
    char* end = nullptr;
    v = std::strtod(s.c_str(), &end);
    // Only NaN differs from itself, so v == v refuses the text "nan".
    return end && *end == '\0' && v == v;
}

// "YYYYMMDD" (00:00 UTC of the date) or "YYYY-MM-DD HH:MM" (market time).
bool ParseStamp(const std::string& s, CGmtTime& t)
{
    int y = 0, mo = 0, d = 0, h = 0, mi = 0;
    char tail = 0;
    // The extra %c catches leftovers: "20240315" gives exactly 3 conversions, while "2024031x"
    // gives a fourth for the 'x' and is refused.
    if (s.size() == 8 && std::sscanf(s.c_str(), "%4d%2d%2d%c", &y, &mo, &d, &tail) == 3) {
        if (y < 1970 || mo < 1 || mo > 12 || d < 1 || d > 31)
            return false;
        t = CGmtTime(y, mo, d, 0, 0, 0);
        return true;
    }
    // Same check with %c: "2024-03-15 09:35" gives 5 conversions, and added seconds would make it
    // 6 and fail.
    if (std::sscanf(s.c_str(), "%4d-%2d-%2d %2d:%2d%c", &y, &mo, &d, &h, &mi, &tail) == 5) {
        if (y < 1970 || mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59)
            return false;
        t = CGmtTime(int64_t(CTime(y, mo, d, h, mi, 0).GetTime()));
        return true;
    }
    return false;
}

// Folder "/u", kind "day", market 1 and code 600000 give "/u/kline/day/1_600000.csv". WriteLines
// and WriteFinance build the same names on their own, so a change here must be made there too. The
// code goes into the path as it is; callers test it with IsPlainFileCode first.
std::string KeptPath(const CString& StrPrivate, const wchar_t* kind, int iMarketId, const CString& StrCode,
                     const char* ext)
{
    // A screening run names a file of the same folder for every merchandise: the folder's
    // UTF-8 form is kept from the call before on this thread.
    thread_local std::wstring t_StrFolderWide;
    thread_local std::string t_StrFolderUtf8;
    const std::wstring_view folder(StrPrivate.GetString(), size_t(StrPrivate.GetLength()));
    if (folder != t_StrFolderWide) {
        t_StrFolderWide.assign(folder);
        t_StrFolderUtf8 = ToUtf8(folder);
    }
    std::string path;
    path.reserve(t_StrFolderUtf8.size() + 40);
    path += t_StrFolderUtf8;
    path += "/kline/";
    path += ToUtf8(std::wstring_view(kind));
    path += '/';
    path += std::to_string(iMarketId);
    path += '_';
    path += ToUtf8(StrCode);
    path += ext;
    return path;
}

}  // namespace

namespace {

// Parsed bar files by path, taken again when the file's time or size changed: a screening run
// reads every file of a market, and the next run finds most of them as they were. Entries are
// shared and never changed once made, so a reader may hold one while the cache moves on.
struct KLineCacheEntry {
    // Time and size together decide whether the parsed bars still match the file.
    int64_t iModified = 0;
    int64_t iSize = -1;
    uint64_t iEpoch = 0;  // the folder's run epoch when the file was last found so (0: none)
    std::shared_ptr<const CKLineArray> pKLines;
};
// Guards the map and the bar count. Files are looked at, read and parsed outside it, so a slow
// file does not hold up other threads; two threads may then parse the same file, and the later
// result replaces the earlier.
std::mutex g_KLineCacheLock;
std::unordered_map<std::string, KLineCacheEntry> g_KLineCache;
// Sum of the array sizes of the entries in the map; each insertion and clearing must keep it in
// step.
size_t g_nKLineCacheBars = 0;
constexpr size_t kKLineCacheBars = 1000000;  // about 48 MB of bars; beyond it the cache starts anew

}  // namespace

// Null means the file is missing or unreadable. A file without a valid line gives an empty array
// instead, which is cached like the others.
std::shared_ptr<const CKLineArray> OfflineStore::SharedKLines(const std::string& path)
{
    // In a run, a file found unchanged in its folder's current epoch is still so: one lookup.
    const size_t iSlash = path.rfind('/');
    // The folder is passed with its trailing '/', the same form FileStamp uses, so both share one
    // epoch. The result is 0 outside a run, or when the folder's time is too recent to rely on.
    const uint64_t iEpoch =
        iSlash == std::string::npos ? 0 : COffLineReadRun::FolderEpoch(std::string_view(path).substr(0, iSlash + 1));
    if (iEpoch != 0) {
        std::lock_guard<std::mutex> Guard(g_KLineCacheLock);
        auto it = g_KLineCache.find(path);
        if (it != g_KLineCache.end() && it->second.iEpoch == iEpoch)
            return it->second.pKLines;
    }
    // The stamp is taken before the file is read. If the file is replaced in between, new bars are
    // kept under the old stamp and the next check simply parses again; the other order could keep
    // old bars under the new stamp.
    int64_t iModified = 0, iSize = -1;
    if (!COffLineReadRun::FileStamp(path, iModified, iSize))
        return nullptr;
    {
        std::lock_guard<std::mutex> Guard(g_KLineCacheLock);
        auto it = g_KLineCache.find(path);
        if (it != g_KLineCache.end() && it->second.iModified == iModified && it->second.iSize == iSize) {
            // Lets later lookups in this epoch take the short way above. Outside a run this stores
            // 0, which closes the short way until the next check.
            it->second.iEpoch = iEpoch;
            return it->second.pKLines;
        }
    }
    std::string text;
    if (!ReadWhole(path, text))
        return nullptr;
    auto pParsed = std::make_shared<CKLineArray>();
    ParseKLines(text, *pParsed);
    std::shared_ptr<const CKLineArray> pKLines = std::move(pParsed);
    std::lock_guard<std::mutex> Guard(g_KLineCacheLock);
    KLineCacheEntry& e = g_KLineCache[path];
    // The bars of the entry about to be replaced leave the count first; the min keeps the unsigned
    // value from wrapping below zero.
    g_nKLineCacheBars -= std::min(g_nKLineCacheBars, size_t(e.pKLines ? e.pKLines->GetSize() : 0));
    // With 990000 bars kept, a file of 15000 passes the limit: everything is dropped and the count
    // restarts at 15000. One array larger than the limit is still kept, alone. Readers holding a
    // dropped array keep it alive through their pointer.
    if (g_nKLineCacheBars + size_t(pKLines->GetSize()) > kKLineCacheBars) {
        g_KLineCache.clear();
        g_nKLineCacheBars = 0;
    }
    // Looked up again because clear() above ends the life of the entry e refers to.
    KLineCacheEntry& entry = g_KLineCache[path];
    entry.iModified = iModified;
    entry.iSize = iSize;
    entry.iEpoch = iEpoch;
    entry.pKLines = pKLines;
    g_nKLineCacheBars += size_t(pKLines->GetSize());
    return pKLines;
}

bool OfflineStore::CachedKLines(const std::string& path, CKLineArray& aKLines)
{
    const std::shared_ptr<const CKLineArray> pKLines = SharedKLines(path);
    if (!pKLines)
        return false;
    // Copied, since ReadKLines cuts its array afterwards and the cached one must stay unchanged.
    aKLines.Copy(*pKLines);
    return true;
}

// Lines that do not parse are skipped rather than failing the file; the header drops out this way,
// as its first field is no stamp. Bars keep the order of the file.
void OfflineStore::ParseKLines(const std::string& strText, CKLineArray& aKLines)
{
    aKLines.RemoveAll();
    std::istringstream in(strText);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::vector<std::string> f = Fields(line);
        // A stamp and six numbers are needed; further fields are ignored.
        if (f.size() < 7)
            continue;
        CKLine k;
        double v[6] = {};
        if (!ParseStamp(f[0], k.m_TimeCurrent))
            continue;
        bool bOk = true;
        for (int i = 0; i < 6 && bOk; ++i)
            bOk = WholeNumber(f[size_t(i) + 1], v[i]);
        if (!bOk)
            continue;
        k.m_fPriceOpen = float(v[0]);
        k.m_fPriceHigh = float(v[1]);
        k.m_fPriceLow = float(v[2]);
        k.m_fPriceClose = float(v[3]);
        k.m_fVolume = float(v[4]);
        k.m_fAmount = float(v[5]);
        // An amount of 12500 over a volume of 1000 gives 12.5. Without volume the close stands in,
        // which avoids a division by zero.
        k.m_fPriceAvg = k.m_fVolume > 0 ? float(v[5] / v[4]) : k.m_fPriceClose;
        aKLines.Add(k);
    }
}

// Gives the newest iCount bars not later than End. With ten daily bars, End on the eighth and
// iCount 3, the result is bars 6, 7 and 8. An End of zero or a negative iCount sets no limit;
// false always comes with an empty array.
bool OfflineStore::ReadKLines(const CString& StrPrivate, int iMarketId, const CString& StrCode, int iKLineType,
                              const CGmtTime& End, int iCount, CKLineArray& aKLines)
{
    // The caller's array keeps its room: a run reading one merchandise after the other fills
    // the same memory again.
    const wchar_t* kind = KindFolder(EOLRTKLine, iKLineType);
    if (StrPrivate.IsEmpty() || !*kind || !IsPlainFileCode(StrCode) ||
        !CachedKLines(KeptPath(StrPrivate, kind, iMarketId, StrCode, ".csv"), aKLines)) {
        aKLines.RemoveAll();
        return false;
    }
    if (End.GetTime() > 0) {
        INT_PTR n = aKLines.GetSize();
        // Walking back from the end is enough because WriteLines keeps the bars in time order.
        while (n > 0 && aKLines[n - 1].m_TimeCurrent > End)
            --n;
        aKLines.SetSize(n);
    }
    if (iCount >= 0 && aKLines.GetSize() > iCount)
        aKLines.RemoveAt(0, aKLines.GetSize() - iCount);
    return aKLines.GetSize() > 0;
}

// Hands out the cached array itself, without a copy, so it spares memory when many files are read.
// The caller's pointer stays valid after the cache drops the entry. An empty array is turned into
// null, so callers have one case to test.
std::shared_ptr<const CKLineArray> OfflineStore::ReadKLinesShared(const CString& StrPrivate, int iMarketId,
                                                                  const CString& StrCode, int iKLineType)
{
    const wchar_t* kind = KindFolder(EOLRTKLine, iKLineType);
    if (StrPrivate.IsEmpty() || !*kind || !IsPlainFileCode(StrCode))
        return nullptr;
    std::shared_ptr<const CKLineArray> pKLines = SharedKLines(KeptPath(StrPrivate, kind, iMarketId, StrCode, ".csv"));
    return pKLines && pKLines->GetSize() > 0 ? pKLines : nullptr;
}

// Price is written only on success; each failing path leaves it as it was.
bool OfflineStore::ReadRealtimePrice(const CString& StrPrivate, int iMarketId, const CString& StrCode,
                                     CRealtimePrice& Price)
{
    if (StrPrivate.IsEmpty() || !IsPlainFileCode(StrCode))
        return false;
    std::string text;
    if (!ReadWhole(KeptPath(StrPrivate, L"quote", iMarketId, StrCode, ".csv"), text))
        return false;
    // The newest well-formed line counts (lines are kept in date order).
    std::istringstream in(text);
    std::string line, newest;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::vector<std::string> f = Fields(line);
        CGmtTime t;
        // Nine fields are the date, the time and the seven numbers up to the amount; the last
        // three columns may be absent. The length of 8 admits date stamps only.
        if (f.size() >= 9 && f[0].size() == 8 && ParseStamp(f[0], t))
            newest = line;
    }
    if (newest.empty())
        return false;
    const std::vector<std::string> f = Fields(newest);
    double v[10] = {};
    // Nine fields give n = 7, so v[7] to v[9] stay 0; twelve fields give the full 10. The test
    // above ensures the subtraction cannot go below zero.
    const size_t n = std::min<size_t>(f.size() - 2, 10);
    for (size_t i = 0; i < n; ++i)
        if (!WholeNumber(f[i + 2], v[i]))
            return false;
    CRealtimePrice p;
    p.m_iMarketId = iMarketId;
    p.m_StrMerchCode = StrCode;
    p.m_fPriceOpen = float(v[0]);
    p.m_fPriceHigh = float(v[1]);
    p.m_fPriceLow = float(v[2]);
    p.m_fPriceNew = float(v[3]);
    p.m_fPricePrevClose = float(v[4]);
    p.m_fVolumeTotal = float(v[5]);
    p.m_fAmountTotal = float(v[6]);
    p.m_fVolumeRate = float(v[7]);  // 0 in files kept before these columns
    p.m_fTradeRate = float(v[8]);
    p.m_fPeRate = float(v[9]);
    Price = p;
    return true;
}

// Only names the file; whether it exists is not checked. StrPath is empty whenever the result is
// false.
bool OfflineStore::FilePath(const CString& StrPrivate, int iKind, int iMarketId, const CString& StrCode,
                            CString& StrPath)
{
    StrPath.Empty();
    if (iKind != 1 || StrPrivate.IsEmpty() || !IsPlainFileCode(StrCode))
        return false;
    StrPath = FromUtf8(KeptPath(StrPrivate, L"finance", iMarketId, StrCode, ".fin"));
    return true;
}

OfflineStore::~OfflineStore()
{
    // The center was given a pointer to this object, so it must be taken back before the object
    // goes.
    Listen(false);
}

// An unsupported kind gives an empty string, never null, so callers may test the first character
// directly. The bar names also serve as keys in offline.ini, so renaming one loses both its files
// and its stored time.
const wchar_t* OfflineStore::KindFolder(int iReqType, int iKLineType)
{
    if (iReqType == EOLRTRealtime)
        return L"quote";
    if (iReqType == EOLRTFinance)
        return L"finance";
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
    // Keeps registrations paired: however often Listen is called, one add is followed by one
    // removal.
    if (bOn == m_bListening)
        return;
    m_bListening = bOn;
    if (bOn)
        m_Center.AddDataListner(this);
    else
        m_Center.DelDataListner(this);
}

// Ends the job without a notification. Requests already sent are not called back; an answer
// arriving later finds no job and is ignored.
void OfflineStore::Stop()
{
    m_pJob.reset();
    Listen(false);
}

// Reads the time of the newest bar that finished downloads of this bar type have stored, in UTC
// seconds. A missing entry reads as "0" and gives false.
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

// Replaces a running job silently. False means nothing was started; true means the outcome comes
// through the receiver, even when the folder cannot be made. With no merchandise in the list, Send
// reports the end before Start returns.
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
    // Listening comes before the first request so that no answer can be missed.
    Listen(true);
    Send();
    return true;
}

void OfflineStore::Send()
{
    // Both maps count towards the window. A daily bar request may add an entry to each, so seven
    // open requests can become nine.
    while (m_pJob && m_pJob->mapPending.size() + m_pJob->mapFinance.size() < kWindow &&
           m_pJob->iNext < m_pJob->aMerchs.size()) {
        Job& job = *m_pJob;
        std::vector<CMerch*> merchs;
        int id = -1;
        if (job.iReqType == EOLRTRealtime) {
            CMmiReqRealtimePrice req;
            while (job.iNext < job.aMerchs.size() && merchs.size() < kQuoteGroup) {
                CMerch* m = job.aMerchs[job.iNext++];
                // The first merchandise goes into the request's own fields and the others into the
                // list, so one id stands for the whole group.
                if (merchs.empty()) {
                    req.m_iMarketId = m->GetMarketId();
                    req.m_StrMerchCode = m->GetCode();
                } else {
                    req.m_aMerchMore.Add(CMerchKey(m->GetMarketId(), m->GetCode()));
                }
                merchs.push_back(m);
            }
            id = m_Center.RequestData(req);
        } else if (job.iReqType == EOLRTFinance) {
            CMerch* m = job.aMerchs[job.iNext++];
            CMmiReqPublicFile req;
            req.m_iMarketId = m->GetMarketId();
            req.m_StrMerchCode = m->GetCode();
            req.m_ePublicFileType = EPFTF10;
            req.m_uiCRC32 = 0;  // always answered
            merchs.push_back(m);
            id = m_Center.RequestData(req);
        } else {
            CMerch* m = job.aMerchs[job.iNext++];
            CMmiReqMerchKLine req;
            req.m_iMarketId = m->GetMarketId();
            req.m_StrMerchCode = m->GetCode();
            req.m_eKLineTypeBase = E_KLineTypeBase(job.iKLineType);
            req.m_eReqTimeType = ERTYSpecifyTime;
            req.m_TimeStart = job.TimeStart;
            // An end of 00:00 becomes 23:59:59 of the same day; without it, minute bars of the
            // last day would be left out.
            req.m_TimeEnd = job.TimeEnd + CGmtTimeSpan(86400 - 1);  // the whole last day
            req.m_byteKeepUpdate = 0;
            merchs.push_back(m);
            id = m_Center.RequestData(req);
            // Daily bars bring the finance text along. It waits in its own map so that the
            // merchandise is not reported twice, and a refused finance request does not end the
            // job.
            if (id >= 0 && job.iKLineType == EKTBDay) {
                CMmiReqPublicFile fin;
                fin.m_iMarketId = m->GetMarketId();
                fin.m_StrMerchCode = m->GetCode();
                fin.m_ePublicFileType = EPFTF10;
                fin.m_uiCRC32 = 0;
                const int finId = m_Center.RequestData(fin);
                if (finId >= 0)
                    job.mapFinance[finId] = m;
            }
        }
        if (id < 0) {
            Fail(L"行情服务器无法提供数据");
            return;
        }
        m_pJob->mapPending[id] = std::move(merchs);
    }
    // The end needs all three: nothing left to send and no answer awaited in either map.
    if (m_pJob && m_pJob->mapPending.empty() && m_pJob->mapFinance.empty() && m_pJob->iNext >= m_pJob->aMerchs.size()) {
        Job& job = *m_pJob;
        if (job.iNewest > 0 && job.iReqType == EOLRTKLine) {
            CGmtTime old;
            // The stored time only moves forward, so downloading an older range later does not set
            // it back.
            if (!GetDataTime(old, job.iKLineType) || old.GetTime() < job.iNewest)
                WritePrivateProfileStringW(L"DataTime", KindFolder(EOLRTKLine, job.iKLineType),
                                           CString(std::to_wstring(job.iNewest).c_str()), FromUtf8(job.strIni));
        }
        // The job is gone before the receiver is told, so the receiver may start the next download
        // from inside the call.
        Stop();
        if (m_pNotify)
            m_pNotify->OnOffLineDataFinish();
    }
}

// Files already written stay. As at the normal end, the job is removed before the receiver hears
// of it.
void OfflineStore::Fail(const CString& StrError)
{
    Stop();
    if (m_pNotify)
        m_pNotify->OnOffLineDataError(StrError);
}

// The item lives only during the call. The receiver may stop the download there, so after Step the
// caller must test m_pJob before using it.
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
    // The list is moved out and its entry erased before the first Step, because a receiver that
    // stops the download destroys the map.
    const std::vector<CMerch*> merchs = std::move(it->second);
    m_pJob->mapPending.erase(it);
    for (CMerch* m : merchs) {
        if (!m_pJob)
            return;  // the receiver stopped the download
        Step(m);
    }
    Send();
}

// Merges new lines into the file by stamp: a file with 20240313 and 20240314 that receives
// 20240314 and 20240315 ends with three lines, the middle one new. The map writes them back
// sorted, which the readers depend on.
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
    // Written beside the target and then renamed, so a reader finds either the old file or the
    // complete new one.
    const std::string tmp = path + ".part";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out)
            return false;
        out << HeaderOf(job.iReqType, job.iKLineType) << '\n';
        for (const auto& [key, line] : lines)
            out << line << '\n';
        // The flush brings out write errors such as a full disk while the old file is still in
        // place.
        if (!out.flush())
            return false;
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    // Comes after the rename: a run that already saw the new count could otherwise still find the
    // old file and trust it.
    COffLineReadRun::NoteStoreWrite();
    return !ec;
}

void OfflineStore::OnRealtimePriceGroup(CMerch*, int iCommunicationId, const CArray<CMerch*, CMerch*>& aMerchs)
{
    // The center's answers to other requests arrive here too; only ids of this job are taken.
    if (!m_pJob || m_pJob->iReqType != EOLRTRealtime || !m_pJob->mapPending.count(iCommunicationId))
        return;
    // The date is the line's key, so a second download on the same day replaces that day's line
    // instead of adding one.
    const std::string day = ToUtf8(CTime(m_Center.GetServerTime().GetTime()).Format(L"%Y%m%d"));  // market date
    for (INT_PTR i = 0; i < aMerchs.GetSize(); ++i) {
        CMerch* m = aMerchs[i];
        if (!m || !m->m_pRealtimePrice)
            continue;
        const CRealtimePrice& p = *m->m_pRealtimePrice;
        std::string line = day + "," + ToUtf8(CTime(p.m_TimeCurrent.GetTime().GetTime()).Format(L"%H:%M:%S")) + "," +
                           Num(p.m_fPriceOpen) + "," + Num(p.m_fPriceHigh) + "," + Num(p.m_fPriceLow) + "," +
                           Num(p.m_fPriceNew) + "," + Num(p.m_fPricePrevClose) + "," + Num(p.m_fVolumeTotal, "%.0f") +
                           "," + Num(p.m_fAmountTotal, "%.0f") + "," + Num(p.m_fVolumeRate) + "," +
                           Num(p.m_fTradeRate) + "," + Num(p.m_fPeRate);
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
    // Bar requests are sent for one merchandise each, so the list has exactly one element.
    CMerch* m = m_pJob->mapPending[iCommunicationId].front();
    const bool minute = m_pJob->iKLineType == EKTBMinute || m_pJob->iKLineType == EKTB5Min;
    std::map<std::string, std::string> lines;
    for (INT_PTR i = 0; i < pResp->m_aKLines.GetSize(); ++i) {
        const CKLine& k = pResp->m_aKLines[i];
        const std::string stamp = Stamp(k.m_TimeCurrent, minute);
        lines[stamp] = stamp + "," + Num(k.m_fPriceOpen) + "," + Num(k.m_fPriceHigh) + "," + Num(k.m_fPriceLow) + "," +
                       Num(k.m_fPriceClose) + "," + Num(k.m_fVolume, "%.0f") + "," + Num(k.m_fAmount, "%.0f");
        // Collects the newest time over all merchandises of the job; Send stores it only once the
        // whole job has finished.
        m_pJob->iNewest = std::max<int64_t>(m_pJob->iNewest, k.m_TimeCurrent.GetTime());
    }
    // An answer without bars leaves the file alone and still counts as done.
    if (!lines.empty() && !WriteLines(m, lines)) {
        Fail(L"写入本地数据失败");
        return;
    }
    Done(iCommunicationId);
}

bool OfflineStore::WriteFinance(CMerch* pMerch, const CStringA& StrData)
{
    if (StrData.IsEmpty() || !IsPlainFileCode(pMerch->GetCode()))
        return true;  // nothing to keep
    // Built here rather than taken from the job, whose folder is the daily bars' one when the text
    // comes along with them.
    const std::string folder = ToUtf8(m_Center.GetUserPrivateFolder()) + "/kline/finance/";
    if (!EnsureFolder(folder))
        return false;
    const std::string path = folder + std::to_string(pMerch->GetMarketId()) + "_" + ToUtf8(pMerch->GetCode()) + ".fin";
    const std::string tmp = path + ".part";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out || !out.write(StrData.GetString(), StrData.GetLength()).flush())
            return false;
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    COffLineReadRun::NoteStoreWrite();
    return !ec;
}

void OfflineStore::OnDataRespPublicFile(int iCommunicationId, const CMmiRespPublicFile* pResp)
{
    if (!m_pJob || !pResp || pResp->m_ePublicFileType != EPFTF10)
        return;
    // A text that came along with daily bars: no Step, since the bar answer reports the
    // merchandise, but Send must run because this may have been the last answer awaited.
    if (auto it = m_pJob->mapFinance.find(iCommunicationId); it != m_pJob->mapFinance.end()) {
        CMerch* m = it->second;
        m_pJob->mapFinance.erase(it);
        if (!WriteFinance(m, pResp->m_StrData)) {
            Fail(L"写入本地数据失败");
            return;
        }
        Send();
        return;
    }
    if (m_pJob->iReqType != EOLRTFinance || !m_pJob->mapPending.count(iCommunicationId))
        return;
    if (!WriteFinance(m_pJob->mapPending[iCommunicationId].front(), pResp->m_StrData)) {
        Fail(L"写入本地数据失败");
        return;
    }
    Done(iCommunicationId);
}

void OfflineStore::OnDataRespError(int iCommunicationId, const CMmiRespError*)
{
    // A merchandise the market does not know: nothing to keep, the rest goes on.
    if (m_pJob && m_pJob->mapFinance.erase(iCommunicationId)) {
        Send();
        return;
    }
    // Done ignores ids that are not pending. For a quote group, each merchandise of the group is
    // reported as a step although nothing was written.
    Done(iCommunicationId);
}

}  // namespace centerhub::detail
