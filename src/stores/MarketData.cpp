/*
 * Downloads daily data files and keeps their records in memory by day. One worker serves the queue
 * of requested months, the other refreshes today's file while someone listens and the server time
 * lies in the window. Both pick names from the server's file list, store the files in the data
 * folder, parse them into m_mapDays and tell the listeners from their own thread. Separate locks
 * guard the days, the file lists, the queue and the listeners; they are held briefly and not
 * during a download, apart from m_PassLock, which covers a whole month pass.
 */
#include "stores/MarketData.h"

#include "app/AppServices.h"
#include "app/PlexarDoc.h"
#include "centerhub/AbsCenterManager.h"
#include "commonlib/CodeConvert.h"
#include "commonlib/CodeFile.h"
#include "commonlib/FileUtil.h"
#include "commonlib/HttpReq.h"
#include "commonlib/PathFactory.h"
#include "commonlib/Thread.h"
#include "commonlib/UrlParser.h"
#include "commonlib/XmlHelper.h"
#include "config/ConfigManager.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>

namespace {

// Six fields of four bytes each, as ParseDayFile copies them.
constexpr size_t kRecordSize = 24;
// Workers sleep in slices of this length, so a stop request is noticed soon.
constexpr int kStepMs = 50;

bool IsValidBlock(int32_t iBlockId) { return iBlockId == 1999 || iBlockId == 7700 || iBlockId == 7701 || iBlockId == 7702; }

// bOpened tells an empty file from one that could not be opened; the returned text is empty for
// both.
std::string ReadWholeFile(const CString& StrPath, bool& bOpened)
{
    std::ifstream in(std::filesystem::path(StrPath.GetString()), std::ios::binary);
    bOpened = bool(in);
    if (!in)
        return std::string();
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The MarketData element of the system configuration file, as the configuration manager read it.
T_MarketDataSettings ReadConfiguredSettings()
{
    const CConfigManager* pConfig = CConfigManager::Instance();
    T_MarketDataSettings settings;
    settings.m_iBegin = pConfig->GetMarketDataBegin();
    settings.m_iEnd = pConfig->GetMarketDataEnd();
    settings.m_iFrequency = pConfig->GetMarketDataFrequency();
    settings.m_iFlag = pConfig->GetMarketDataFlag();
    return settings;
}

bool DocumentServerTime(CGmtTime& Time)
{
    auto* pDoc = dynamic_cast<CPlexarDoc*>(GetAppDocument());
    if (!pDoc || !pDoc->m_pAbsCenterManager)
        return false;
    Time = pDoc->m_pAbsCenterManager->GetServerTime();
    return true;
}

}  // namespace

// ---- file helpers ---------------------------------------------------------------------------

std::vector<T_MarketDataRecord> CMarketData::ParseDayFile(const std::string& strBytes)
{
    std::vector<T_MarketDataRecord> records;
    // Only whole records are read: 50 bytes give records at 0 and 24, and the last 2 bytes are
    // ignored.
    for (size_t at = 0; at + kRecordSize <= strBytes.size(); at += kRecordSize) {
        T_MarketDataRecord r;
        const char* p = strBytes.data() + at;
        // memcpy is used because the bytes need not be aligned for an int or a float; the values
        // are taken in the machine's own byte order.
        std::memcpy(&r.m_iBlockId, p, 4);
        std::memcpy(&r.m_iRiseCount, p + 4, 4);
        std::memcpy(&r.m_iFallCount, p + 8, 4);
        std::memcpy(&r.m_iEqualCount, p + 12, 4);
        std::memcpy(&r.m_fCapitalIn, p + 16, 4);
        std::memcpy(&r.m_fCapitalOut, p + 20, 4);
        if (IsValidBlock(r.m_iBlockId))
            records.push_back(r);
    }
    return records;
}

int CMarketData::DayKeyOfFileName(const std::string& strName)
{
    std::string strRest = strName;
    const size_t at = strRest.find(".dat");
    // "20240315.dat" leaves "20240315", and the key is the time of that day's midnight. A name
    // without ".dat", or whose rest is not eight characters long, gives -1.
    if (at == std::string::npos)
        return -1;
    strRest.erase(at, 4);
    if (strRest.size() != 8)
        return -1;
    const int iYear = std::atoi(strRest.substr(0, 4).c_str());
    const int iMonth = std::atoi(strRest.substr(4, 2).c_str());
    const int iDay = std::atoi(strRest.substr(6, 2).c_str());
    return int(CGmtTime(iYear, iMonth, iDay, 0, 0, 0).GetTime());
}

unsigned int CMarketData::FileChecksum(const CString& StrPath)
{
    bool bOpened = false;
    const std::string strBytes = ReadWholeFile(StrPath, bOpened);
    // Zero stands for an empty file as well as for one that cannot be opened.
    return strBytes.empty() ? 0u : CCodeFile::crc_32(strBytes.data(), strBytes.size());
}

// ---- the store ---------------------------------------------------------------------------------

CMarketData* CMarketData::Instance()
{
    static std::mutex s_Lock;
    static CMarketData* s_pStore = nullptr;  // lives to the end of the process
    // The first call may come from any thread; the lock makes sure one store is built.
    std::lock_guard<std::mutex> guard(s_Lock);
    if (!s_pStore) {
        const CString StrBase = UrlParser(L"alias://marketData").GetUrl();
        s_pStore = new CMarketData(ReadConfiguredSettings(), StrBase, CPathFactory::GetMarketDataDir(),
                                   CPathFactory::GetMarketDataFlagPath(1), CPathFactory::GetMarketDataFlagName(1));
    }
    return s_pStore;
}

// Negative window limits and a poll period of zero or less fall back to the defaults. The limits
// are minutes of the server's day, so 90 and 510 mean 01:30 to 08:30. A limit of zero is kept, and
// InTodayWindow then never opens the window.
CMarketData::CMarketData(const T_MarketDataSettings& Settings, const CString& StrBaseUrl, const CString& StrDataDir,
                         const CString& StrFlagPath, const CString& StrFlagName)
    : m_StrBaseUrl(StrBaseUrl),
      m_StrDataDir(StrDataDir),
      m_StrFlagPath(StrFlagPath),
      m_StrFlagName(StrFlagName),
      m_iWindowBegin(Settings.m_iBegin < 0 ? 90 : Settings.m_iBegin),
      m_iWindowEnd(Settings.m_iEnd < 0 ? 510 : Settings.m_iEnd),
      m_iPollPeriod(Settings.m_iFrequency <= 0 ? 5000 : Settings.m_iFrequency),
      m_iFlag(Settings.m_iFlag),
      m_ServerTime(DocumentServerTime)
{
}

// The workers use this object, and destroying a std::thread that is still joinable ends the
// process, so both are joined first.
CMarketData::~CMarketData() { StopDownload(); }

void CMarketData::AddListener(CMarketDataNotify* pListener)
{
    std::lock_guard<std::mutex> guard(m_ListenerLock);
    if (pListener)
        m_setListeners.insert(pListener);
}

void CMarketData::RemoveListener(CMarketDataNotify* pListener)
{
    // Waits for a call in progress: a removed listener is called no more.
    std::lock_guard<std::mutex> guard(m_ListenerLock);
    m_setListeners.erase(pListener);
}

void CMarketData::Notify(const std::function<void(CMarketDataNotify*)>& f)
{
    // The callbacks run on the calling worker with this lock held. A listener must not add or
    // remove listeners from its callback, as the mutex is not recursive.
    std::lock_guard<std::mutex> guard(m_ListenerLock);
    for (CMarketDataNotify* pListener : m_setListeners)
        f(pListener);
}

int CMarketData::RequestMonth(int tTime)
{
    DayMap days;
    // One day with records is enough for the month to count as held, and then nothing is queued.
    // Otherwise the month worker picks the request up in its next pass.
    if (GetMonthRecords(CGmtTime(tTime), days))
        return 1;
    std::lock_guard<std::mutex> guard(m_QueueLock);
    m_Months.push_back(tTime);
    return 0;
}

int CMarketData::GetMonthRecords(const CGmtTime& Month, DayMap& Days)
{
    std::lock_guard<std::mutex> guard(m_DayLock);
    // Matching days are added to what Days already holds, and the result depends on Days as a
    // whole, so callers should pass an empty map. Days without records are left out.
    for (const auto& [iDay, records] : m_mapDays) {
        const CGmtTime Day(iDay);
        if (Day.GetYear() == Month.GetYear() && Day.GetMonth() == Month.GetMonth() && !records.empty())
            Days[iDay] = records;
    }
    return Days.empty() ? 0 : 1;
}

void CMarketData::GetAvailableDays(std::set<int>& setDays)
{
    setDays.clear();
    std::lock_guard<std::mutex> guard(m_ListLock);
    for (const auto& [strName, iCrc] : m_mapServerFiles)
        setDays.insert(DayKeyOfFileName(strName));
}

void CMarketData::StartDownload()
{
    // The old workers must be gone before their folder is deleted. StopDownload also leaves
    // m_bStop set, so it has to be cleared before the new threads start or they would end at once.
    StopDownload();
    DeleteDirectory(m_StrDataDir.GetString());
    m_bStop = false;
    m_MonthThread = std::thread([this] {
        SetThreadName("CallBackThreadDownLoad");
        MonthThread();
    });
    m_TodayThread = std::thread([this] {
        SetThreadName("CallBackThreadDownLoadToday");
        TodayThread();
    });
}

void CMarketData::EnsureDownload(const CString& StrLocalUrl)
{
    if (m_StrBaseUrl.IsEmpty()) {
        if (StrLocalUrl.IsEmpty())
            return;  // nothing to fetch from yet
        StopDownload();  // workers read the address: it changes only while none runs
        m_StrBaseUrl = StrLocalUrl;
    }
    if (!IsDownloading())
        StartDownload();
}

void CMarketData::StopDownload()
{
    // The flag is set before the first join, so both workers wind down together. This must not be
    // called from a listener's callback, since a worker cannot join itself.
    m_bStop = true;
    if (m_MonthThread.joinable())
        m_MonthThread.join();
    if (m_TodayThread.joinable())
        m_TodayThread.join();
}

void CMarketData::SetFlag(int iFlag)
{
    // The configuration manager writes a changed flag into the system configuration file.
    if (iFlag != m_iFlag) {
        m_iFlag = iFlag;
        CConfigManager::Instance()->SetMarketDataFlag(iFlag);
    }
}

void CMarketData::GetChangedFiles(CStringArray& aFiles)
{
    aFiles.RemoveAll();
    // Both calls take m_ListLock themselves, so it can be locked here only after they return.
    RescanLocalChecksums();
    LoadServerList(false);
    std::lock_guard<std::mutex> guard(m_ListLock);
    for (const auto& [strName, iCrc] : m_mapServerFiles) {
        // A file counts as changed when it is missing locally or its checksum differs. The
        // server's value is held as int, so the local one is cast the same way before comparing.
        const auto it = m_mapLocalFiles.find(strName);
        if (it == m_mapLocalFiles.end() || int(it->second) != iCrc)
            aFiles.Add(CString(Utf8ToUnicode(strName).c_str()));
    }
}

// A period of 5000 ms makes 100 steps of 50 ms. A short one of 200 ms would make 4 and is raised
// to 20, so the pause is at least about a second.
int CMarketData::GetTodaySleepSteps() const { return std::max(m_iPollPeriod / kStepMs, 20); }

// False means a stop was requested, and the calling loop ends.
bool CMarketData::SleepSteps(int iSteps)
{
    for (int i = 0; i < iSteps; ++i) {
        if (m_bStop)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(kStepMs));
    }
    return !m_bStop;
}

CString CMarketData::DayFilePath(const std::string& strName) const
{
    CString StrPath = m_StrDataDir;
    if (!StrPath.IsEmpty() && StrPath.Right(1) != L"/" && StrPath.Right(1) != L"\\")
        StrPath += L"/";
    return StrPath + CString(Utf8ToUnicode(strName).c_str());
}

bool CMarketData::FetchFile(const std::string& strName, const CString& StrTarget, bool bPauseBetween, bool bStoppable)
{
    if (m_StrBaseUrl.IsEmpty())
        return false;
    if (m_StrBaseUrl.Left(7).CompareNoCase(L"file://") == 0) {
        // A local folder (the embedded market's published files): a plain file name is copied.
        if (strName.empty() || strName.find('/') != std::string::npos || strName.find('\\') != std::string::npos ||
            strName == "." || strName == "..")
            return false;
        const std::filesystem::path From =
            std::filesystem::path(std::wstring(m_StrBaseUrl.Mid(7).GetString())) / std::filesystem::u8path(strName);
        const std::filesystem::path To(std::wstring(StrTarget.GetString()));
        std::error_code ec;
        std::filesystem::create_directories(To.parent_path(), ec);
        // The copy goes to a side file that is then renamed, so a reader does not meet a
        // half-copied file under the final name.
        const std::filesystem::path Part = To.string() + ".part";
        std::filesystem::copy_file(From, Part, std::filesystem::copy_options::overwrite_existing, ec);
        if (!ec)
            std::filesystem::rename(Part, To, ec);
        return !ec;
    }
    // Up to four attempts are made. Only a stoppable fetch gives up between them when a stop is
    // requested.
    for (int iAttempt = 0; iAttempt < 4 && !(bStoppable && m_bStop); ++iAttempt) {
        // A fresh number each time keeps caches out of the way.
        std::srand(unsigned(std::time(nullptr)));
        CString StrUrl;
        StrUrl.Format(L"%s%s?abc=%d", m_StrBaseUrl.GetString(), CString(Utf8ToUnicode(strName).c_str()).GetString(),
                      std::rand());
        if (DownloadUrlToFile(StrUrl.GetString(), StrTarget.GetString(), nullptr, false) >= 0)
            return true;
        // The pause follows a failed attempt, but not the last one, after which there is nothing
        // to wait for.
        if (bPauseBetween && iAttempt < 3)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

void CMarketData::LoadServerList(bool bStoppable)
{
    {
        std::lock_guard<std::mutex> guard(m_ListLock);
        // Emptied before the fetch, so a list that cannot be read leaves no names from the one
        // before. The lock is released for the download, and other threads see an empty list until
        // the new one is in.
        m_mapServerFiles.clear();
    }
    FetchFile(Unicode2MultiChar(CP_UTF8, m_StrFlagName.GetString()), m_StrFlagPath, false, bStoppable);
    TiXmlDocument doc;
    if (!LoadTiXmlDoc(doc, m_StrFlagPath.GetString()) || !doc.RootElement())
        return;
    std::lock_guard<std::mutex> guard(m_ListLock);
    for (const TiXmlElement* pFile = doc.RootElement()->FirstChildElement("file"); pFile;
         pFile = pFile->NextSiblingElement("file")) {
        const char* pszName = pFile->Attribute("name");
        const char* pszCrc = pFile->Attribute("crc32");
        if (!pszName || !*pszName || !pszCrc || !*pszCrc)
            continue;
        // A CRC-32 can exceed the range of int, so it is read as 64 bits and then cut: 4294967295
        // becomes -1, the same as the cast in GetChangedFiles gives.
        m_mapServerFiles[pszName] = int(std::strtoll(pszCrc, nullptr, 10));
    }
}

void CMarketData::RescanLocalChecksums()
{
    // The checksums are collected in a local map and swapped in at the end, so the lock is not
    // held while files are read.
    std::map<std::string, unsigned int> files;
    std::error_code ec;
    // With the error code a missing folder gives an empty loop instead of an exception, and the
    // local list ends up empty.
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(m_StrDataDir.GetString()), ec)) {
        if (!entry.is_regular_file(ec) || entry.path().extension() != ".dat")
            continue;
        files[entry.path().filename().string()] = FileChecksum(CString(entry.path().wstring().c_str()));
    }
    std::lock_guard<std::mutex> guard(m_ListLock);
    m_mapLocalFiles.swap(files);
}

// The caller must hold m_DayLock, as both callers do.
void CMarketData::ReadDayFile(const std::string& strName)
{
    const int iDay = DayKeyOfFileName(strName);
    if (iDay <= 0)
        return;
    bool bOpened = false;
    const std::string strBytes = ReadWholeFile(DayFilePath(strName), bOpened);
    // A file that opens but has no valid records still gets an entry, an empty one that
    // GetMonthRecords passes over. A file that does not open removes the day.
    if (bOpened)
        m_mapDays[iDay] = ParseDayFile(strBytes);
    else
        m_mapDays.erase(iDay);
}

void CMarketData::MonthThread()
{
    // The list is loaded once per thread start; the passes below work from it without fetching it
    // again.
    LoadServerList(true);
    while (!m_bStop) {
        MonthPass();
        if (!SleepSteps(10))
            break;
    }
}

void CMarketData::MonthPass()
{
    // Only one pass runs at a time. The removal at the end depends on this: the front of the queue
    // must still be the months copied here.
    std::lock_guard<std::mutex> pass(m_PassLock);
    // The months asked for so far; the queue stays open to new requests meanwhile.
    std::deque<int> months;
    {
        std::lock_guard<std::mutex> guard(m_QueueLock);
        months = m_Months;
    }
    if (months.empty())
        return;
    for (const int iMonth : months) {
        if (m_bStop)
            break;
        const CGmtTime Month(iMonth);
        std::vector<std::string> names;
        {
            // The names are copied out so that the lock is free during the downloads.
            std::lock_guard<std::mutex> guard(m_ListLock);
            for (const auto& [strName, iCrc] : m_mapServerFiles) {
                const CGmtTime Day(DayKeyOfFileName(strName));
                if (DayKeyOfFileName(strName) > 0 && Day.GetYear() == Month.GetYear() &&
                    Day.GetMonth() == Month.GetMonth())
                    names.push_back(strName);
            }
        }
        // A month without files on the server is passed over with no call to the listeners.
        if (names.empty())
            continue;
        const int iCount = int(names.size());
        Notify([&](CMarketDataNotify* p) { p->OnMarketDataDownloadBegin(iMonth, iCount); });
        for (int i = 0; i < iCount; ++i) {
            // Progress counts files tried, not files fetched. The stop flag is checked between
            // months and not between files, so a Begin call is followed by its End call even
            // during a stop.
            FetchFile(names[size_t(i)], DayFilePath(names[size_t(i)]), true);
            Notify([&](CMarketDataNotify* p) { p->OnMarketDataDownloadProgress(iMonth, iCount, i + 1); });
        }
        Notify([&](CMarketDataNotify* p) { p->OnMarketDataDownloadEnd(iMonth); });
        std::lock_guard<std::mutex> guard(m_DayLock);
        for (const std::string& strName : names)
            ReadDayFile(strName);
    }
    RescanLocalChecksums();
    std::lock_guard<std::mutex> guard(m_QueueLock);
    // Only as many entries go as were copied at the start. With two copied and a third requested
    // meanwhile, the third stays for the next pass.
    for (size_t i = 0; i < months.size() && !m_Months.empty(); ++i)
        m_Months.pop_front();
}

bool CMarketData::InTodayWindow()
{
    CGmtTime Now;
    // Without a server time there is no window, so nothing is fetched for today.
    if (m_iWindowBegin <= 0 || m_iWindowEnd <= 0 || !m_ServerTime || !m_ServerTime(Now))
        return false;
    CGmtTime Day = Now;
    SaveDay(Day);
    // The limits turn into seconds after the start of the server's day: 90 minutes are 5400
    // seconds. Both ends belong to the window.
    const CGmtTime Begin = Day + CGmtTimeSpan(int64_t(m_iWindowBegin) * 60);
    const CGmtTime End = Day + CGmtTimeSpan(int64_t(m_iWindowEnd) * 60);
    return Begin <= Now && Now <= End;
}

void CMarketData::FetchToday()
{
    CGmtTime Now;
    if (!m_ServerTime || !m_ServerTime(Now))
        return;
    char szName[32];
    // The name comes from the server's date and not the computer's clock; 5 March 2024 gives
    // "20240305.dat".
    std::snprintf(szName, sizeof szName, "%04d%02d%02d.dat", Now.GetYear(), Now.GetMonth(), Now.GetDay());
    {
        std::lock_guard<std::mutex> guard(m_ListLock);
        // Today's file is fetched only when the server's list names it.
        if (!m_mapServerFiles.count(szName))
            return;
    }
    const CString StrPath = DayFilePath(szName);
    if (!FetchFile(szName, StrPath, false))
        return;
    {
        // The checksum and the records are renewed under one day lock, so they stay in step.
        // m_ListLock is taken inside m_DayLock here; code that needs both must keep this order, or
        // two threads could block each other.
        std::lock_guard<std::mutex> guard(m_DayLock);
        const unsigned int iCrc = FileChecksum(StrPath);
        {
            std::lock_guard<std::mutex> list(m_ListLock);
            m_mapLocalFiles[szName] = iCrc;
        }
        ReadDayFile(szName);
    }
    // Called after the day lock is released, so a listener can read the new records with
    // GetMonthRecords from its callback.
    Notify([](CMarketDataNotify* p) { p->OnMarketDataTodayUpdate(); });
}

void CMarketData::TodayThread()
{
    if (m_StrBaseUrl.IsEmpty())
        return;
    const int iSteps = GetTodaySleepSteps();
    while (!m_bStop) {
        bool bListening = false;
        {
            // The lock is held only for the test, because FetchToday takes it again in Notify.
            std::lock_guard<std::mutex> guard(m_ListenerLock);
            bListening = !m_setListeners.empty();
        }
        if (bListening && InTodayWindow())
            FetchToday();
        if (!SleepSteps(iSteps))
            break;
    }
}
