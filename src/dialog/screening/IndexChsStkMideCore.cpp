/*
 * Computes accuracy and return of the trend signals for the merchandise of the chosen blocks, on
 * worker threads. The UI thread calls Prepare, SetNotifyWnd and Start, then Stop or Reset. In the
 * full and incremental modes one worker sends requests, one turns replies into queue entries and
 * one calculates; in local mode Start fills the queue from stored bars and runs just the
 * calculating worker. They share the pending ids, the queue and the results under two locks.
 * Progress and the final list are posted to the dialog as heap objects that the receiver frees.
 */
#include "dialog/screening/IndexChsStkMideCore.h"

#include "app/PlexarApp.h"
#include "app/PlexarDoc.h"
#include "app/AppServices.h"
#include "centerhub/AbsCenterManager.h"
#include "centerhub/BlockManager.h"
#include "centerhub/ReportScheme.h"
#include "centerhub/UserBlockManager.h"
#include "commonlib/CodeConvert.h"
#include "commonlib/Thread.h"
#include "ioview/base/IoViewBase.h"
#include "ioview/kline/IoViewKLine.h"
#include "quotemodel/Market.h"
#include "quotemodel/MerchData.h"
#include "quotemodel/MerchManager.h"
#include "quotemodel/TimeInterval.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace {

// A series with this many bars or more is refused, both from the local store and from a reply.
constexpr int kIcsMaxBars = 100000;
// CDlgIndexChooseStock::OnClose clears this group by its number, so a change here has to be made
// there too.
constexpr int kIcsAttendGroup = 5;

// Copies element by element between the two array types; the target is resized first, so its old
// content is gone.
void IcsToKLineArray(const CArray<CKLine, CKLine&>& aSrc, CKLineArray& aDst)
{
    aDst.SetSize(aSrc.GetSize());
    for (INT_PTR i = 0; i < aSrc.GetSize(); ++i)
        aDst[i] = aSrc[i];
}

void IcsFromKLineArray(const CKLineArray& aSrc, CArray<CKLine, CKLine&>& aDst)
{
    aDst.SetSize(aSrc.GetSize());
    for (INT_PTR i = 0; i < aSrc.GetSize(); ++i)
        aDst[i] = aSrc[i];
}

// The day-bar file of the user's K-line folder: "date,open,high,low,close,volume,amount".
std::string IcsDayFile(const CString& StrFolder, const CMerch* pMerch)
{
    if (!pMerch)
        return std::string();
    if (StrFolder.IsEmpty())
        return std::string();
    return UnicodeToUtf8(std::wstring((StrFolder + L"/kline/day/").GetString())) + std::to_string(pMerch->GetMarketId()) +
           "_" + UnicodeToUtf8(std::wstring(pMerch->GetCode().GetString())) + ".csv";
}

// Accepts a line only when exactly nine values are read: year, month and day from the first eight
// digits, then six numbers. The heading line fails at the first digit and is refused like any
// damaged line.
bool IcsParseDayLine(const std::string& strLine, CKLine& Bar)
{
    int y = 0, m = 0, d = 0;
    double o = 0, h = 0, l = 0, c = 0, v = 0, a = 0;
    // Catches anything behind the last number: one extra character makes ten conversions, and the
    // line is refused.
    char tail = 0;
    if (std::sscanf(strLine.c_str(), "%4d%2d%2d,%lf,%lf,%lf,%lf,%lf,%lf%c", &y, &m, &d, &o, &h, &l, &c, &v, &a, &tail) != 9)
        return false;
    if (m < 1 || m > 12 || d < 1 || d > 31)
        return false;
    // Starts from a fresh bar, so fields the file does not hold keep their defaults and nothing of
    // an earlier line remains.
    Bar = CKLine();
    Bar.m_TimeCurrent = CGmtTime(y, m, d, 0, 0, 0);
    Bar.m_fPriceOpen = float(o);
    Bar.m_fPriceHigh = float(h);
    Bar.m_fPriceLow = float(l);
    Bar.m_fPriceClose = float(c);
    // The file has no average price, so the close stands in for it.
    Bar.m_fPriceAvg = float(c);
    Bar.m_fVolume = float(v);
    Bar.m_fAmount = float(a);
    return true;
}

// Prices keep three decimals, volume and amount none, so a bar read back may differ slightly from
// the one written. The first eight characters are the day stamp that WriteLocal uses as its key.
std::string IcsDayLine(const CKLine& k)
{
    char buf[256];
    std::snprintf(buf, sizeof buf, "%s,%.3f,%.3f,%.3f,%.3f,%.0f,%.0f",
                  UnicodeToUtf8(std::wstring(k.m_TimeCurrent.Format(L"%Y%m%d").GetString())).c_str(), k.m_fPriceOpen,
                  k.m_fPriceHigh, k.m_fPriceLow, k.m_fPriceClose, double(k.m_fVolume), double(k.m_fAmount));
    return buf;
}

// False only when the file cannot be opened; lines that do not parse are passed over. Of two lines
// with the same day the later one wins.
bool IcsReadDayFile(const std::string& strPath, std::map<std::string, CKLine>& mapBars)
{
    std::ifstream in(strPath);
    if (!in)
        return false;
    std::string line;
    while (std::getline(in, line)) {
        // A carriage return left at the end would count as the extra character in IcsParseDayLine
        // and cost the whole line.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        CKLine k;
        if (IcsParseDayLine(line, k))
            mapBars[line.substr(0, 8)] = k;
    }
    return true;
}

// Lock order: m_LockRecv, then m_LockCalc.
struct IcsBothLocks {
    // Members are initialised in the order of their declaration, so ga locks before gb whatever
    // the initialiser list says. The mutexes are not recursive: a method that builds this must not
    // be called with either lock held.
    IcsBothLocks(std::mutex& a, std::mutex& b) : ga(a), gb(b) {}
    std::lock_guard<std::mutex> ga, gb;
};

}  // namespace

// CArray has no assignment of its own, so the arrays are copied by hand. A field added to the type
// must be added here as well, or entries lose it when the queue moves them.
T_IndexChsStkCalcParam& T_IndexChsStkCalcParam::operator=(const T_IndexChsStkCalcParam& o)
{
    if (this != &o) {
        m_bFuture = o.m_bFuture;
        m_pMerch = o.m_pMerch;
        m_iRequestId = o.m_iRequestId;
        m_iKLineType = o.m_iKLineType;
        m_aKLines.Copy(o.m_aKLines);
        m_aWeights.Copy(o.m_aWeights);
    }
    return *this;
}

CIndexChsStkMideCore::CIndexChsStkMideCore() = default;

CIndexChsStkMideCore::~CIndexChsStkMideCore()
{
    // The flags go up before the join, or the workers would never leave their loops. The sink is
    // not called from here.
    m_bStopRequest = m_bStopRecv = m_bStopCalc = true;
    JoinAll();
    // Unregistered only after the join, when no worker can register this object again.
    if (m_pReplies)
        m_pReplies->Register(nullptr, 0);
}

// ---- data access (defaults) --------------------------------------------------------------------

CAbsCenterManager* CIndexChsStkMideCore::GetCenterManager()
{
    // The pointer is kept after the first success. Worker code uses m_pCenter directly and so does
    // not look up the document from its own thread.
    if (!m_pCenter) {
        if (auto* pDoc = dynamic_cast<CPlexarDoc*>(GetAppDocument()))
            m_pCenter = pDoc->m_pAbsCenterManager;
    }
    return m_pCenter;
}

// A name is tried as a market first, then as a system block, then as a user block; the first that
// knows it supplies the list. An unknown or empty name gives an empty list or whatever the user
// block manager leaves in it.
void CIndexChsStkMideCore::GetBlockMerchs(const CString& StrName, CArray<CMerch*, CMerch*>& aMerchs)
{
    aMerchs.RemoveAll();
    if (StrName.IsEmpty())
        return;
    CAbsCenterManager* pCenter = GetCenterManager();
    CMerchManager* pMerchs = pCenter ? pCenter->GetMerchManager() : nullptr;
    CMarket* pMarket = nullptr;
    if (pMerchs && pMerchs->FindMarket(StrName, pMarket) && pMarket) {
        aMerchs.Copy(pMarket->m_MerchsPtr);
        return;
    }
    if (CSysBlockManager::Instance()->GetMerchsInBlock(StrName, aMerchs))
        return;
    CUserBlockManager::Instance()->GetMerchsInBlock(StrName, aMerchs);
}

void CIndexChsStkMideCore::AttendMerchs(bool bClearOnly)
{
    CAbsCenterManager* pCenter = GetCenterManager();
    if (!pCenter)
        return;
    // The group is cleared in either case, so the new list replaces the old one and never adds to
    // it.
    pCenter->ClearAttendKind(kIcsAttendGroup);
    if (bClearOnly || m_aMerchs.empty())
        return;
    CSmartAttendMerchArray aAttends;
    for (CMerch* pMerch : m_aMerchs)
        aAttends.Add(CSmartAttendMerch(pMerch, 2));
    pCenter->SetAttendMerchs(aAttends, kIcsAttendGroup);
}

// Sends the checksum of the weights the merchandise already holds along with the request. False
// means no center, no merchandise or a negative request id.
bool CIndexChsStkMideCore::SendWeightRequest(CMerch* pMerch)
{
    CAbsCenterManager* pCenter = m_pCenter;
    if (!pCenter || !pMerch)
        return false;
    CMmiReqPublicFile Req;
    Req.m_iMarketId = pMerch->GetMarketId();
    Req.m_StrMerchCode = pMerch->GetCode();
    Req.m_ePublicFileType = EPFTWeight;
    Req.m_uiCRC32 = pMerch->m_uiWeightDataCRC;
    return pCenter->RequestData(Req) >= 0;
}

// Without a reply holder the result is -1, which RequestKLine treats as a request that was not
// sent.
int CIndexChsStkMideCore::SendKLineRequest(const CMmiReqMerchKLine& Req)
{
    return m_pReplies ? m_pReplies->RequestKLine(Req) : -1;
}

void CIndexChsStkMideCore::RegisterReceiver(bool bOn, int iExpected)
{
    if (m_pReplies)
        m_pReplies->Register(bOn ? this : nullptr, iExpected);
}

void CIndexChsStkMideCore::TakeReplies(std::vector<T_IndexChsStkRespData>& aReplies)
{
    if (m_pReplies)
        m_pReplies->TakeReplies(aReplies);
}

bool CIndexChsStkMideCore::IsReplyComplete()
{
    return !m_pReplies || m_pReplies->IsComplete();
}

CMerch* CIndexChsStkMideCore::FindMerch(const CString& StrCode, int iMarketId)
{
    CMerchManager* pMerchs = m_pCenter ? m_pCenter->GetMerchManager() : nullptr;
    return pMerchs ? pMerchs->FindMerch(StrCode, iMarketId) : nullptr;
}

// Reads the whole local series just to learn its first and last time. The two times are left
// untouched when it returns false.
bool CIndexChsStkMideCore::GetLocalRange(CMerch* pMerch, int iKLineType, CGmtTime& TimeFirst, CGmtTime& TimeLast)
{
    CKLineArray aBars;
    if (!ReadLocal(pMerch, iKLineType, aBars) || aBars.IsEmpty())
        return false;
    TimeFirst = aBars[0].m_TimeCurrent;
    TimeLast = aBars[aBars.GetSize() - 1].m_TimeCurrent;
    return true;
}

bool CIndexChsStkMideCore::ReadLocal(CMerch* pMerch, int iKLineType, CKLineArray& aBars)
{
    aBars.RemoveAll();
    if (!m_pCenter || !pMerch)
        return false;
    return m_pCenter->ReadOffLineKLines(pMerch->GetMarketId(), pMerch->GetCode(), iKLineType, 0, CGmtTime(), -1, 0, aBars);
}

// Merges the given bars into the day file: the old content is loaded first, and a new bar replaces
// the stored one of the same day. Other bar types and an empty list return false without touching
// the disk.
bool CIndexChsStkMideCore::WriteLocal(CMerch* pMerch, int iKLineType, const CKLineArray& aBars)
{
    // Day bars, in the layout the local store reads.
    if (iKLineType != EKTBDay || aBars.IsEmpty())
        return false;
    const std::string strPath = IcsDayFile(m_StrLocalFolder, pMerch);
    if (strPath.empty())
        return false;
    std::map<std::string, CKLine> mapBars;
    IcsReadDayFile(strPath, mapBars);
    // Keys are eight-digit stamps with the year first, so the sorted order of the map is also the
    // order in time.
    for (INT_PTR i = 0; i < aBars.GetSize(); ++i)
        mapBars[IcsDayLine(aBars[i]).substr(0, 8)] = aBars[i];
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(strPath).parent_path(), ec);
    // The new content goes to a temporary file first, so a failed write leaves the existing day
    // file as it was.
    const std::string strTmp = strPath + ".pick";
    {
        std::ofstream out(strTmp, std::ios::binary | std::ios::trunc);
        if (!out)
            return false;
        out << "date,open,high,low,close,volume,amount\n";
        for (auto& [stamp, bar] : mapBars)
            out << IcsDayLine(bar) << '\n';
        // Flushed and tested here, as a full disk may show only now. Leaving the block closes the
        // file, which Windows wants before the rename.
        if (!out.flush())
            return false;
    }
    std::filesystem::rename(strTmp, strPath, ec);
    return !ec;
}

// Reads into local variables first, so on failure the merchandise keeps the weights and checksum
// it had.
bool CIndexChsStkMideCore::ReadLocalWeights(CMerch* pMerch)
{
    if (!pMerch)
        return false;
    UINT uiCrc = 0;
    CWeightDataArray aWeights;
    if (!CIoViewBase::ReadWeightDataFromLocalFile(pMerch, aWeights, uiCrc))
        return false;
    pMerch->m_aWeightDatas.Copy(aWeights);
    pMerch->m_uiWeightDataCRC = uiCrc;
    pMerch->m_bHaveReadLocalWeightFile = TRUE;
    return true;
}

// Only bPassed is used; the timer flag and the next update time are outputs the call insists on.
bool CIndexChsStkMideCore::IsLastBarComplete(CMerch* pMerch, const CGmtTime& TimeBar)
{
    bool bNeedTimer = false, bPassed = true;
    CGmtTime TimeNext;
    CIoViewKLine::GetKLineUpdateTime(pMerch, m_pCenter, TimeBar, E_NodeTimeInterval(m_iCycle), m_iMultiple, bNeedTimer,
                                     TimeNext, bPassed, false);
    return bPassed;
}

void CIndexChsStkMideCore::ShowTimeoutToast()
{
    ShowToastMessageAt(m_hNotifyWnd, L"数据下载超时...", 0, 2000);
}

// Posts and does not send: the UI thread may be waiting in JoinAll for this very worker, and a
// sent message would then block both for good.
void CIndexChsStkMideCore::Post(UINT uMsg, int iKind, const CString& StrText)
{
    if (!m_hNotifyWnd)
        return;
    if (uMsg != UM_IndexChsStkProgress) {
        ::PostMessageW(m_hNotifyWnd, uMsg, 0, 0);
        return;
    }
    // The text belongs to the receiver once posted. If posting fails nobody receives it, so it is
    // deleted here.
    auto* pText = new CString(StrText);
    if (!::PostMessageW(m_hNotifyWnd, uMsg, reinterpret_cast<WPARAM>(pText), LPARAM(iKind)))
        delete pText;
}

void CIndexChsStkMideCore::PostDone(const std::vector<T_IndexChsStkResult>& aResults)
{
    if (!m_hNotifyWnd)
        return;
    // The message takes a copy of the results, which stays valid after Reset has cleared the
    // core's own list.
    auto* pDone = new T_IndexChsStkDone{L"完成", aResults};
    if (!::PostMessageW(m_hNotifyWnd, UM_IndexChsStkProgress, reinterpret_cast<WPARAM>(pDone), LPARAM(EICSPDone)))
        delete pDone;
}

// ---- run -----------------------------------------------------------------------------------------

bool CIndexChsStkMideCore::Prepare(int& iCount, int iMode, const CStringArray& aBlockNames,
                                   const std::vector<T_IndexChsStkCondition>& aConds, int iCycle, int iMultiple)
{
    // Zeroed before the test for a run, so a caller that looks only at the count also sees that
    // nothing was prepared.
    iCount = 0;
    if (IsRunning())
        return false;
    m_pCenter = GetCenterManager();
    m_iMode = iMode;
    m_aMerchs.clear();
    // Drops what an earlier Prepare attended; the second call below attends the new list.
    AttendMerchs(true);
    std::set<CMerch*> setSeen;
    for (INT_PTR i = 0; i < aBlockNames.GetSize(); ++i) {
        CArray<CMerch*, CMerch*> aMerchs;
        GetBlockMerchs(aBlockNames[i], aMerchs);
        // A merchandise found in several blocks is taken once, at its first place. Blocks {A, B}
        // and {B, C} give A, B, C and a count of 3, which is also the range of the progress bars.
        for (INT_PTR j = 0; j < aMerchs.GetSize(); ++j)
            if (aMerchs[j] && setSeen.insert(aMerchs[j]).second)
                m_aMerchs.push_back(aMerchs[j]);
    }
    AttendMerchs(false);
    m_aConds = aConds;
    m_iCycle = iCycle;
    m_iMultiple = iMultiple;
    iCount = int(m_aMerchs.size());
    return true;
}

void CIndexChsStkMideCore::SetNotifyWnd(HWND hWnd, CIndexChsStkSink* pSink)
{
    m_hNotifyWnd = hWnd;
    m_pSink = pSink;
}

// Maps the chosen cycle to the bar type to request or read, and to the number of such bars in one
// bar of the cycle. An unknown cycle falls back to day bars, and the scale is at least 1, as
// RequestKLine multiplies by it.
void CIndexChsStkMideCore::GetBaseType(int& iKLineType, int& iScale) const
{
    E_NodeTimeInterval eBase = ENTIDay;
    E_KLineTypeBase eType = EKTBDay;
    iScale = 1;
    if (!GetTimeIntervalInfo(m_iMultiple, m_iMultiple, E_NodeTimeInterval(m_iCycle), eBase, eType, iScale))
        eType = EKTBDay;
    if (iScale <= 0)
        iScale = 1;
    iKLineType = int(eType);
}

// False means that no worker was started: a run is active, there is no merchandise, the mode is
// unknown, or local mode found no usable bars. The threads of the last run must have been joined
// by Stop or Reset, since assigning to a std::thread that is still joinable terminates the
// program.
bool CIndexChsStkMideCore::Start()
{
    if (IsRunning() || m_aMerchs.empty())
        return false;
    CAbsCenterManager* pCenter = m_pCenter = GetCenterManager();
    // Taken once, so all requests and calculations of a run refer to the same moment.
    m_TimeServer = pCenter ? pCenter->GetServerTime() : CGmtTime(int64_t(time(nullptr)));
    m_StrLocalFolder = pCenter ? pCenter->GetUserPrivateFolder() : CString();
    {
        IcsBothLocks g(m_LockRecv, m_LockCalc);
        m_setPending.clear();
        m_aCalcQueue.clear();
        m_aResults.clear();
    }
    if (m_iMode == EICSMFull || m_iMode == EICSMIncrement) {
        if (pCenter && !m_pReplies)
            m_pReplies = std::make_unique<CIndexChsStkReplies>(*pCenter, AfxGetMainWnd() ? AfxGetMainWnd()->GetSafeHwnd() : nullptr);
        if (m_pReplies)
            m_pReplies->Clear();
        // Lowered before the threads exist: each worker tests its flag first and would quit at
        // once if it were still up.
        m_bStopRequest = m_bStopRecv = m_bStopCalc = false;
        // All three start here, on the UI thread, so only the UI thread makes and joins them.
        m_ThreadRequest = std::thread([this] { RequestThread(); });
        m_ThreadRecv = std::thread([this] { RecvThread(); });
        m_ThreadCalc = std::thread([this] { CalcThread(); });
        return true;
    }
    if (m_iMode != EICSMLocal)
        return false;
    int iType = EKTBDay, iScale = 1;
    GetBaseType(iType, iScale);
    for (CMerch* pMerch : m_aMerchs) {
        CKLineArray aBars;
        // Merchandise without local bars, or with too many, is left out silently; the others go
        // on.
        if (!ReadLocal(pMerch, iType, aBars) || aBars.GetSize() < 1 || aBars.GetSize() >= kIcsMaxBars)
            continue;
        // The result is not needed: when no local file can be read, the weights already in memory
        // are used below.
        ReadLocalWeights(pMerch);
        T_IndexChsStkCalcParam Param;
        Param.m_bFuture = CReportScheme::IsFuture(CIoViewBase::GetMerchKind(pMerch));
        Param.m_pMerch = pMerch;
        Param.m_iKLineType = iType;
        // There are no server requests in this mode, so the position in the queue serves as the
        // id: 0, 1, 2 and so on, each used once.
        Param.m_iRequestId = int(m_aCalcQueue.size());
        IcsFromKLineArray(aBars, Param.m_aKLines);
        Param.m_aWeights.Copy(pMerch->m_aWeightDatas);
        m_setPending.insert(Param.m_iRequestId);
        m_aCalcQueue.push_back(Param);
    }
    if (m_aCalcQueue.empty())
        return false;
    // The other two flags are still up, as IsRunning was false above. CalcThread relies on that:
    // it finishes only once m_bStopRequest is set.
    m_bStopCalc = false;
    m_ThreadCalc = std::thread([this] { CalcThread(); });
    return true;
}

// Each worker raises its own flag when it ends, so this can turn false by itself while the threads
// still have to be joined.
bool CIndexChsStkMideCore::IsRunning() const
{
    return !m_bStopRequest || !m_bStopRecv || !m_bStopCalc;
}

void CIndexChsStkMideCore::JoinAll()
{
    for (std::thread* t : {&m_ThreadRequest, &m_ThreadRecv, &m_ThreadCalc})
        if (t->joinable())
            t->join();
}

// Must run on the thread that made the workers, never on a worker, which would wait for itself in
// JoinAll.
void CIndexChsStkMideCore::Stop(bool bTimeout)
{
    m_bStopRequest = m_bStopRecv = m_bStopCalc = true;
    JoinAll();
    if (m_pSink) {
        // The results are handed over after the join, when they no longer change, and before Reset
        // clears them. OnPickingStopped comes second because the dialog fills its grid from the
        // stored list.
        m_pSink->SetResults(GetResults());
        m_pSink->OnPickingStopped();
    }
    Reset();
    if (bTimeout)
        ShowTimeoutToast();
}

// Ends a run without telling the sink, and may be called again at any time. The window and sink
// set by SetNotifyWnd are kept.
void CIndexChsStkMideCore::Reset()
{
    m_bStopRequest = m_bStopRecv = m_bStopCalc = true;
    // Joined before the locks are taken: a worker waiting for one of them could otherwise never
    // finish.
    JoinAll();
    RegisterReceiver(false, 0);
    if (m_pReplies)
        m_pReplies->Clear();
    IcsBothLocks g(m_LockRecv, m_LockCalc);
    m_aMerchs.clear();
    m_aConds.clear();
    m_setPending.clear();
    m_aCalcQueue.clear();
    m_aResults.clear();
    m_iMode = EICSMIdle;
    m_iCycle = 14;
    m_iMultiple = -1;
}

std::vector<T_IndexChsStkResult> CIndexChsStkMideCore::GetResults() const
{
    IcsBothLocks g(m_LockRecv, m_LockCalc);
    return m_aResults;
}

bool CIndexChsStkMideCore::IsPendingRequest(int iRequestId)
{
    IcsBothLocks g(m_LockRecv, m_LockCalc);
    return m_setPending.count(iRequestId) != 0;
}

// Reports one arrival, with an empty name if the merchandise is not found. Once the replies are
// complete the timeout timer is stopped, so a long calculation is not mistaken for a stalled
// download.
void CIndexChsStkMideCore::OnKLineArrived(int iMarketId, const CString& StrCode, bool bComplete)
{
    CMerch* pMerch = FindMerch(StrCode, iMarketId);
    Post(UM_IndexChsStkProgress, EICSPKLine, pMerch ? pMerch->m_MerchInfo.m_StrMerchCnName : CString());
    if (bComplete && m_hNotifyWnd)
        ::KillTimer(m_hNotifyWnd, kIndexChsStkTimerId);
}

// Waits in slices of 5 ms so that a stop is noticed quickly and a join stays short. False means
// the wait ended because of a stop, and callers leave their loop on it.
bool CIndexChsStkMideCore::Sleep(int iMs, const std::atomic<bool>& bStop) const
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(GetPause(iMs));
    while (!bStop && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return !bStop;
}

bool CIndexChsStkMideCore::RequestKLine(CMerch* pMerch)
{
    int iType = EKTBDay, iScale = 1;
    GetBaseType(iType, iScale);
    CMmiReqMerchKLine Req;
    Req.m_iMarketId = pMerch->GetMarketId();
    Req.m_StrMerchCode = pMerch->GetCode();
    Req.m_eKLineTypeBase = E_KLineTypeBase(iType);
    Req.m_byteKeepUpdate = 0;
    Req.m_eReqTimeType = ERTYFrontCount;
    Req.m_TimeSpecify = m_TimeServer;
    // The count is in base bars, so it grows with the scale: a cycle made of 3 base bars asks for
    // 900 to end up with about 300.
    Req.m_iFrontCount = 300 * iScale;
    CGmtTime TimeFirst, TimeLast;
    // Incremental mode asks only for the time from the last local bar up to the server time.
    // Without local bars, or with a last bar later than the server time, the full count above is
    // requested.
    if (m_iMode == EICSMIncrement && GetLocalRange(pMerch, iType, TimeFirst, TimeLast) && TimeLast <= m_TimeServer) {
        Req.m_eReqTimeType = ERTYSpecifyTime;
        Req.m_TimeStart = TimeLast;
        Req.m_TimeEnd = m_TimeServer;
    }
    // The caller holds m_LockCalc: the reply cannot be handled before its id is pending.
    const int iId = SendKLineRequest(Req);
    if (iId < 0)
        return false;  // skipped
    m_setPending.insert(iId);
    return true;
}

// Weights go out first, with a pause after each, then the K-line requests in one go. Raising
// m_bStopRequest at the end tells the other two workers that no further ids will appear.
void CIndexChsStkMideCore::RequestThread()
{
    SetThreadName("ThreadRequestData");
    for (CMerch* pMerch : m_aMerchs) {
        if (m_bStopRequest)
            break;
        // No weight data is requested for futures; their K-lines are requested below like all
        // others.
        if (CReportScheme::IsFuture(CIoViewBase::GetMerchKind(pMerch)))
            continue;
        SendWeightRequest(pMerch);
        Post(UM_IndexChsStkProgress, EICSPWeight, pMerch->m_MerchInfo.m_StrMerchCnName);
        if (!Sleep(50, m_bStopRequest))
            break;
    }
    if (!m_bStopRequest) {
        // The timeout starts only now, so the paced weight requests do not count against it.
        Post(UM_IndexChsStkStartTimer, 0, CString());
        std::lock_guard g(m_LockCalc);
        // Registered before the first request goes out, so that an early reply finds its receiver.
        RegisterReceiver(true, int(m_aMerchs.size()));
        for (CMerch* pMerch : m_aMerchs) {
            if (m_bStopRequest)
                break;
            RequestKLine(pMerch);
        }
    }
    m_bStopRequest = true;
}

// Fetches replies in batches about every 200 ms. The locks are taken for one reply at a time,
// which lets the calculating worker in between.
void CIndexChsStkMideCore::RecvThread()
{
    SetThreadName("ThreadRecvData");
    while (!m_bStopRecv) {
        std::vector<T_IndexChsStkRespData> aReplies;
        TakeReplies(aReplies);
        for (T_IndexChsStkRespData& Resp : aReplies) {
            if (m_bStopRecv)
                break;
            IcsBothLocks g(m_LockRecv, m_LockCalc);
            OnKLineResponse(Resp);
        }
        {
            // Done once every request is out and each pending id waits in the queue.
            IcsBothLocks g(m_LockRecv, m_LockCalc);
            if (m_bStopRequest && m_setPending.size() == m_aCalcQueue.size()) {
                RegisterReceiver(false, 0);
                break;
            }
        }
        if (!Sleep(200, m_bStopRecv))
            break;
    }
    m_bStopRecv = true;
}

// The caller holds both locks. A reply that cannot be used has its id removed from the pending
// set, because the run ends only when that set is empty; a usable one keeps its id until it has
// been calculated.
void CIndexChsStkMideCore::OnKLineResponse(T_IndexChsStkRespData& Resp)
{
    if (!m_setPending.count(Resp.m_iRequestId))
        return;
    if (Resp.m_aKLines.IsEmpty() || Resp.m_aKLines.GetSize() >= kIcsMaxBars) {
        m_setPending.erase(Resp.m_iRequestId);
        return;
    }
    CMerch* pMerch = FindMerch(Resp.m_StrMerchCode, Resp.m_iMarketId);
    if (!pMerch) {
        m_setPending.erase(Resp.m_iRequestId);
        return;
    }
    T_IndexChsStkCalcParam Param;
    Param.m_bFuture = CReportScheme::IsFuture(CIoViewBase::GetMerchKind(pMerch));
    Param.m_pMerch = pMerch;
    Param.m_iRequestId = Resp.m_iRequestId;
    Param.m_iKLineType = Resp.m_iKLineType;
    Param.m_aWeights.Copy(Resp.m_aWeights);
    // The reply holds just the newest part here, so it is merged into the local store and the
    // whole series is read back for the calculation.
    if (m_iMode == EICSMIncrement) {
        CKLineArray aBars, aAll;
        IcsToKLineArray(Resp.m_aKLines, aBars);
        WriteLocal(pMerch, Resp.m_iKLineType, aBars);
        if (!ReadLocal(pMerch, Resp.m_iKLineType, aAll) || aAll.IsEmpty()) {
            m_setPending.erase(Resp.m_iRequestId);
            return;
        }
        IcsFromKLineArray(aAll, Param.m_aKLines);
    } else {
        Param.m_aKLines.Copy(Resp.m_aKLines);
    }
    m_aCalcQueue.push_back(Param);
}

// False for a cycle not listed. Four cycles take the bars as they are, the others are combined
// from smaller ones, and iMultiple matters only for the two user-defined cycles.
bool CIndexChsStkMideCore::MergeBars(const CMerch* pMerch, int iCycle, int iMultiple, const CKLineArray& aSrc, CKLineArray& aDst)
{
    aDst.RemoveAll();
    switch (iCycle) {
    case ENTIMinute:
    case ENTIDay:
    case ENTIMinute5:
    case ENTIMinute60: aDst.Copy(aSrc); return true;
    case ENTIMinute15: return CMerchKLineNode::CombinMinuteN(pMerch, 15, aSrc, aDst);
    case ENTIMinute30: return CMerchKLineNode::CombinMinuteN(pMerch, 30, aSrc, aDst);
    case ENTIMinuteUser: return CMerchKLineNode::CombinMinuteN(pMerch, iMultiple, aSrc, aDst);
    case ENTIDayUser: return CMerchKLineNode::CombinDayN(aSrc, iMultiple, aDst);
    case ENTIWeek: return CMerchKLineNode::CombinWeek(aSrc, aDst);
    case ENTIMonth: return CMerchKLineNode::CombinMonthN(aSrc, 1, aDst);
    case ENTIQuarter: return CMerchKLineNode::CombinMonthN(aSrc, 3, aDst);
    case ENTIYear: return CMerchKLineNode::CombinMonthN(aSrc, 12, aDst);
    case ENTIMinute180: return CMerchKLineNode::CombinMinuteN(pMerch, 180, aSrc, aDst);
    case ENTIMinute240: return CMerchKLineNode::CombinMinuteN(pMerch, 240, aSrc, aDst);
    default: return false;
    }
}

bool CIndexChsStkMideCore::PassesConditions(const std::vector<T_IndexChsStkCondition>& aConds,
                                            const CArray<T_SaneIndexNode, T_SaneIndexNode&>& aNodes)
{
    // No conditions at all means that everything passes, while conditions of which none can be
    // tested let nothing pass.
    if (aConds.empty())
        return true;
    if (aNodes.IsEmpty())
        return false;
    // Chosen by position, so the rows must keep the order in which the dialog builds its
    // conditions.
    static const std::vector<int> kStates[3] = {{2, 9}, {5, 6}, {4, 5, 8, 9}};
    // One match is enough; the conditions are alternatives and need not all hold.
    for (size_t i = 0; i < aConds.size() && i < 3; ++i) {
        const T_IndexChsStkCondition& c = aConds[i];
        if (!c.m_bEnable || c.m_iCount < 1 || c.m_iCount > aNodes.GetSize())
            continue;
        // Counted back from the newest node: with 250 nodes, a count of 1 reads index 249 and a
        // count of 3 reads index 247. A count beyond the number of nodes was skipped above.
        const int iState = aNodes[aNodes.GetSize() - c.m_iCount].m_iState;
        for (int s : kStates[i])
            if (iState == s)
                return true;
    }
    return false;
}

// The largest count among the enabled conditions, or 200 without any: 5 and 20 enabled beside a
// disabled 60 give 20.
int CIndexChsStkMideCore::GetStatWindow(const std::vector<T_IndexChsStkCondition>& aConds)
{
    int iWindow = 0;
    for (const T_IndexChsStkCondition& c : aConds)
        if (c.m_bEnable && c.m_iCount > iWindow)
            iWindow = c.m_iCount;
    return iWindow > 0 ? iWindow : 200;
}

// Called with both locks held, which protects m_aResults. The steps build on each other: weight
// the bars, merge them to the cycle, compute the averages, derive the signal nodes, then filter
// and rate them.
CIndexChsStkMideCore::E_CalcOutcome CIndexChsStkMideCore::Calculate(T_IndexChsStkCalcParam& Param)
{
    if (Param.m_aKLines.IsEmpty() || !Param.m_pMerch)
        return ECODropped;
    CKLineArray aRaw, aAdjusted, aMerged;
    IcsToKLineArray(Param.m_aKLines, aRaw);
    // When the bars cannot be weighted the calculation goes on with the raw ones.
    if (!CMerchKLineNode::WeightKLine(Param.m_pMerch, aRaw, Param.m_aWeights, E_KLineTypeBase(Param.m_iKLineType), true,
                                      aAdjusted))
        aAdjusted.Copy(aRaw);
    if (aAdjusted.IsEmpty())
        return ECODropped;
    CMarketIOCTimeInfo Info;
    // Info is not read afterwards; what counts is whether the call succeeds.
    if (!Param.m_pMerch->m_Market.GetRecentTradingDay(m_TimeServer, Info, Param.m_pMerch))
        return ECODropped;
    if (!MergeBars(Param.m_pMerch, m_iCycle, m_iMultiple, aAdjusted, aMerged) || aMerged.IsEmpty())
        return ECODropped;
    CArray<CKLine, CKLine&> aBars;
    IcsFromKLineArray(aMerged, aBars);
    std::unique_ptr<T_IndexOutArray> pEma(CalcIndexEMAForSane(aBars));
    if (!pEma)
        return ECODroppedRemove;
    const CKLine& Last = aBars[aBars.GetSize() - 1];
    // Tells the signal calculation whether the newest bar is final or may still change.
    const bool bComplete = IsLastBarComplete(Param.m_pMerch, Last.m_TimeCurrent);
    CArray<T_SaneIndexNode, T_SaneIndexNode&> aNodes;
    CalcHistorySaneIndex(Param.m_bFuture, bComplete, pEma.get(), aBars, aNodes);
    if (aNodes.IsEmpty())
        return ECODropped;
    // A merchandise that fails the conditions adds no result but still counts as done and moves
    // the progress bar.
    if (PassesConditions(m_aConds, aNodes)) {
        int iKLines = 0, iTrades = 0, iWins = 0, iLosses = 0;
        float fAccuracy = 0, fProfit = 0, fLastSignal = 0;
        StatisticaSaneValues2(GetStatWindow(m_aConds), Last.m_fPriceClose, iKLines, aNodes, iTrades, iWins, iLosses,
                              fAccuracy, fProfit, fLastSignal);
        m_aResults.push_back({Param.m_pMerch, fAccuracy, fProfit});
    }
    int iType = EKTBDay, iScale = 1;
    GetBaseType(iType, iScale);
    // Stores the raw bars, not the weighted or merged ones, so that the next read can weight them
    // afresh. WriteLocal ignores everything but day bars.
    WriteLocal(Param.m_pMerch, iType, aRaw);
    Post(UM_IndexChsStkProgress, EICSPCalc, Param.m_pMerch->m_MerchInfo.m_StrMerchCnName);
    return ECODone;
}

void CIndexChsStkMideCore::CalcThread()
{
    SetThreadName("ThreadCalcIndexValue");
    while (!m_bStopCalc) {
        size_t n = 0;
        {
            IcsBothLocks g(m_LockRecv, m_LockCalc);
            n = m_aCalcQueue.size();
        }
        // From the last entry to the first; the locks are taken per entry so the frame's reply
        // route and the receive worker are not held up by a long pass (only this worker removes
        // entries, the receive worker appends behind the walk).
        while (n-- > 0 && !m_bStopCalc) {
            IcsBothLocks g(m_LockRecv, m_LockCalc);
            T_IndexChsStkCalcParam& Param = m_aCalcQueue[n];
            // An entry whose id is no longer pending was dealt with in an earlier pass.
            if (!m_setPending.count(Param.m_iRequestId))
                continue;
            const int iId = Param.m_iRequestId;
            const E_CalcOutcome e = Calculate(Param);
            m_setPending.erase(iId);
            if (e != ECODropped)
                m_aCalcQueue.erase(m_aCalcQueue.begin() + std::ptrdiff_t(n));
        }
        {
            IcsBothLocks g(m_LockRecv, m_LockCalc);
            // Finished when all requests are out and no id is pending; an empty set alone could
            // also mean that the first request has not been sent yet. After a stop nothing is
            // posted, as Stop delivers the results itself.
            if (!m_bStopCalc && m_setPending.empty() && m_bStopRequest) {
                PostDone(m_aResults);
                break;
            }
        }
        if (!Sleep(50, m_bStopCalc))
            break;
    }
    m_bStopCalc = true;
}
