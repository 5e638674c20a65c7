// The frame's periodic work: one timer handler for the caption clock, the news-server
// connection poll, the one-shot update check and market-state request after the login,
// the authentication client's calls, the housekeeping of the usage records, and the timers
// the quote recorder and the optimise-server object set on the frame's window. Also the
// start of the update program and the news-server connect/disconnect the poll completes.
#include "app/MainFrm.h"
#include "plugquote/PluginComm.h"

#include "app/AppServices.h"
#include "app/PlexarDoc.h"
#include "centerhub/AbsCenterManager.h"
#include "centerhub/OptimizeServer.h"
#include "commonlib/GmtTime.h"
#include "commonlib/Pelling.h"
#include "config/ConfigManager.h"
#include "dialog/alarm/AlarmCenter.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"
#include "shlwapi.h"

#include <cerrno>
#include <climits>
#include <cwchar>
#include <ctime>
#include <vector>

namespace {

CPlexarDoc* TimersDoc()
{
    return dynamic_cast<CPlexarDoc*>(GetAppDocument());
}

// The program's arguments as the update check reads them: separated by spaces; one that
// starts with a double quote runs to the next double quote; at most 255 characters kept.
std::vector<CString> SplitUpdateArguments(const CString& StrLine)
{
    std::vector<CString> aArgs;
    const wchar_t* p = StrLine.GetString();
    while (*p) {
        while (*p == L' ')
            ++p;
        if (!*p)
            break;
        CString StrArg;
        if (*p == L'"') {
            for (++p; *p && *p != L'"'; ++p)
                StrArg += *p;
            if (*p == L'"')
                ++p;
        } else {
            for (; *p && *p != L' '; ++p)
                StrArg += *p;
        }
        aArgs.push_back(StrArg.GetLength() > 255 ? StrArg.Left(255) : StrArg);
    }
    return aArgs;
}

// The standard string-to-integer reading: leading white space, a sign, digits that start
// the text; false when there are none or the value does not fit an int.
bool ReadUpdateNumber(const CString& StrText, int& iValue)
{
    const wchar_t* p = StrText.GetString();
    wchar_t* end = nullptr;
    errno = 0;
    const long long v = std::wcstoll(p, &end, 10);
    if (end == p || errno == ERANGE || v < INT_MIN || v > INT_MAX)
        return false;
    iValue = int(v);
    return true;
}

} // namespace

void CMainFrame::RequestMarketState(CAbsCenterManager* pCenter)
{
    if (!pCenter)
        return;
    CMmiReqDapanState Req;
    pCenter->RequestPluginData(&Req, -1);
}

// ---- the timer handler -----------------------------------------------------------------------

void CMainFrame::OnTimer(UINT_PTR nIDEvent)
{
    // An id that is none of these does nothing (the base handler is not called).
    if (nIDEvent == kTimerQuoteRecorder) {
        OnQuoteRecorderTimer(nIDEvent);
    } else if (nIDEvent == COptimizeServer::kTimerId) {
        COptimizeServer::Instance()->OnMyTimer(nIDEvent);
    } else if (nIDEvent == kTimerNewsPoll) {
        OnNewsPollTick();
    } else if (nIDEvent == kTimerUpdateCheck) {
        OnUpdateCheckTick();
    } else if (nIDEvent == kTimerMarketState) {
        if (CAbsCenterManager* pCenter = TimersDoc() ? GetCenterManager() : nullptr) {
            RequestMarketState(pCenter);
            KillTimer(kTimerMarketState);
        }
    } else if (nIDEvent == kTimerAuthHourly) {
        OnAuthHourlyTick();
    } else if (nIDEvent == kTimerAuthClient) {
        if (CAuthClientHolder* pAuth = GetAuthClient())
            pAuth->OnTimerTick();
    } else if (nIDEvent == kTimerRecentUsed) {
        m_mapRecentUsed.clear();  // nothing delivers the records yet
    } else if (nIDEvent == kCaptionClockTimer) {
        UpdateCaptionClock();
    }
}

void CMainFrame::UpdateCaptionClock()
{
    CAbsCenterManager* pCenter = TimersDoc() ? GetCenterManager() : nullptr;
    if (pCenter) {
        // The market's clock, in local (market) time.
        const CTime tmLocal = pCenter->GetServerTime().ToLocalTime();
        m_StrClockText.Format(L"%02d:%02d:%02d", tmLocal.GetHour(), tmLocal.GetMinute(), tmLocal.GetSecond());
        // Day formula alarms fire at the market's close, pushes or not.
        if (CAlarmCenterNew* pAlarms = TimersDoc()->m_pAlarmCenter)
            pAlarms->CheckFormularDayCloses(pCenter->GetServerTime().GetTime());
    } else {
        UpdateClockText();  // no market yet: the machine's clock
    }
    DrawCaptionClock();
}

void CMainFrame::OnAuthHourlyTick()
{
    // A failed check ends the hourly checks; the next login completion starts them again.
    CAuthClientHolder* pAuth = GetAuthClient();
    if (pAuth && !pAuth->CheckAuthorization())
        KillTimer(kTimerAuthHourly);
}

CAuthClientHolder* CMainFrame::GetAuthClient() const
{
    const CPlexarDoc* pDoc = TimersDoc();
    return pDoc ? pDoc->m_pAuthClient : nullptr;
}

CNewsClient* CMainFrame::GetNewsClient() const
{
    const CPlexarDoc* pDoc = TimersDoc();
    return pDoc ? pDoc->m_pNewsClient : nullptr;
}

// ---- news servers ----------------------------------------------------------------------------

void CMainFrame::UpdateStyleFlags(DWORD dwClear, DWORD dwSet, DWORD dwMask)
{
    m_dwConnectFlags = (m_dwConnectFlags & ~(dwClear & dwMask)) | (dwSet & dwMask);
}

void CMainFrame::ConnectNewsServers()
{
    CNewsClient* pNews = GetNewsClient();
    if (!pNews)
        return;
    UpdateStyleFlags(0, kConnectNewsServers, DWORD(-1));
    pNews->Connect(1);
    m_uNewsPollCount = 0;
    SetTimer(kTimerNewsPoll, kNewsPollPeriodMs, nullptr);
}

void CMainFrame::DisconnectNewsServers()
{
    CNewsClient* pNews = GetNewsClient();
    if (!pNews)
        return;
    // A poll that runs goes on; it ends by itself on success or timeout.
    UpdateStyleFlags(kConnectNewsServers, 0, DWORD(-1));
    pNews->Disconnect();
}

void CMainFrame::OnNewsPollTick()
{
    ++m_uNewsPollCount;
    bool bConnected = false;
    if (CNewsClient* pNews = GetNewsClient()) {
        CArray<CNewsComm*, CNewsComm*> aComms;
        pNews->GetNewsComms(aComms);
        for (INT_PTR i = 0; i < aComms.GetSize() && !bConnected; ++i) {
            CNewsComm* pComm = aComms[i];
            if (!pComm)
                continue;
            int iConnected = 0, iValue1 = 0, iValue2 = 0;
            CString StrStatus;
            pComm->GetConnectStatus(iConnected, StrStatus, iValue1, iValue2);
            CNewsServerState State;
            pComm->FillServerState(State);
            bConnected = iConnected != 0;
        }
    }
    if (bConnected) {
        m_uNewsPollCount = 0;
        KillTimer(kTimerNewsPoll);
        ShowToastMessage(L"连接资讯服务器成功!", 0, 2000);
        return;
    }
    // A tick without a server adds 2: the poll gives up on its 181st tick (about 15 minutes).
    const UINT uBefore = m_uNewsPollCount++;
    if (uBefore >= kNewsPollGiveUp) {
        m_uNewsPollCount = 0;
        KillTimer(kTimerNewsPoll);
        ShowToastMessage(L"连接资讯服务器超时！", 0, 2000);
    }
}

// ---- the update program ----------------------------------------------------------------------

CMainFrame::EUpdateArgs CMainFrame::ParseUpdateArguments(const CString& StrCommandLine, int64_t iTodayDays)
{
    const std::vector<CString> aArgs = SplitUpdateArguments(StrCommandLine);
    if (aArgs.size() < 2 || aArgs[1].IsEmpty())
        return EUpdateArgs::Skip;
    // One leading character, then "A-B-D".
    const CString StrRest = aArgs[1].Mid(1);
    std::vector<CString> aParts(1);
    for (int i = 0; i < StrRest.GetLength(); ++i) {
        if (StrRest[i] == L'-')
            aParts.emplace_back();
        else
            aParts.back() += StrRest[i];
    }
    if (aParts.size() < 3)
        return EUpdateArgs::Skip;
    int iA = 0, iB = 0, iD = 0;
    if (!ReadUpdateNumber(aParts[0], iA) || !ReadUpdateNumber(aParts[1], iB) || !ReadUpdateNumber(aParts[2], iD))
        return EUpdateArgs::Malformed;
    if (iA == 0)
        return EUpdateArgs::Skip;
    // Within a week after day D nothing starts; a D in the future wraps round and starts.
    if (iB != 0 && uint32_t(uint64_t(iTodayDays) - uint64_t(int64_t(iD))) < 7)
        return EUpdateArgs::Skip;
    return EUpdateArgs::Start;
}

CString CMainFrame::GetUpdateProgramPath()
{
    return ResolveProgramPath(int(CConfigManager::EProgram::Update));
}

void CMainFrame::OnUpdateCheckTick()
{
    KillTimer(kTimerUpdateCheck);
    T_UserInfoRecord Info;
    GetUserInfo(Info);
    if (Info.m_bNeedUpdate) {
        StartUpdateProgram();
        return;
    }
    const int64_t iToday = int64_t(std::time(nullptr)) / 86400;
    switch (ParseUpdateArguments(GetProgramCommandLine(), iToday)) {
    case EUpdateArgs::Skip:
        return;
    case EUpdateArgs::Malformed:
        ShowToastMessage(L"解析命令失败！！！", 0, 2000);
        break;
    case EUpdateArgs::Start:
        break;
    }
    // Login mode: the quoted full path, then the mode word.
    const CString StrPath = GetUpdateProgramPath();
    CString StrCmd;
    StrCmd.Format(L"\"%s\" LOGINUPDATE", StrPath.GetString());
    if (!StartProgram(StrPath, StrCmd, GetProgramFolder()))
        ReportUpdateStartFailure();
}

CMainFrame::EUpdateStart CMainFrame::StartUpdateProgram()
{
    if (RestoreRunningUpdateProgram())
        return EUpdateStart::AlreadyRunning;
    if (StartProgram(GetUpdateProgramPath(), L"Plexar", GetProgramFolder()))
        return EUpdateStart::Started;
    ReportUpdateStartFailure();
    return EUpdateStart::Failed;
}

namespace {
struct UpdateWindowSearch {
    std::vector<DWORD> aPids;
    bool bRestored = false;
};

BOOL CALLBACK EnumUpdateProgramWindowsProc(HWND hWnd, LPARAM lParam)
{
    auto* pSearch = reinterpret_cast<UpdateWindowSearch*>(lParam);
    DWORD dwPid = 0;
    ::GetWindowThreadProcessId(hWnd, &dwPid);
    for (DWORD id : pSearch->aPids) {
        if (id == dwPid) {
            ::PostMessageW(hWnd, WM_SYSCOMMAND, SC_RESTORE, 0);
            pSearch->bRestored = true;
            return FALSE;
        }
    }
    return TRUE;
}
} // namespace

bool CMainFrame::RestoreRunningUpdateProgram()
{
    // A running copy is found by its program's file name (this program never counts).
    const CString StrPath = GetUpdateProgramPath();
    const int iSlash = std::max(StrPath.ReverseFind(L'/'), StrPath.ReverseFind(L'\\'));
    const CString StrName = StrPath.Mid(iSlash + 1);
    if (StrName.IsEmpty())
        return false;
    UpdateWindowSearch Search;
    const DWORD dwSelf = ::GetCurrentProcessId();
    for (DWORD id : platform::sys::FindProcessesByName(StrName.GetString()))
        if (id != dwSelf)
            Search.aPids.push_back(id);
    if (Search.aPids.empty())
        return false;
    // Its window is restored when this window system can reach it; either way no second
    // copy is started.
    ::EnumWindows(&EnumUpdateProgramWindowsProc, reinterpret_cast<LPARAM>(&Search));
    return true;
}

void CMainFrame::ReportUpdateStartFailure()
{
    const CString StrText = CLanguage::GetInistance().TranslateText(L"MainFrm_1111_0", L"启动自动更新程序失败!");
    TipsMessageBox(StrText, AfxGetAppName(), MB_ICONEXCLAMATION, true, nullptr);
}

CString CMainFrame::GetProgramCommandLine() const
{
    return CString(::GetCommandLineW());
}

bool CMainFrame::StartProgram(const CString& StrApp, const CString& StrCmdLine, const CString& StrDir)
{
    STARTUPINFOW si{};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi{};
    std::vector<wchar_t> aCmd(StrCmdLine.GetString(), StrCmdLine.GetString() + StrCmdLine.GetLength() + 1);
    if (!::CreateProcessW(StrApp.IsEmpty() ? nullptr : StrApp.GetString(), aCmd.data(), nullptr, nullptr, FALSE, 0,
                          nullptr, StrDir.IsEmpty() ? nullptr : StrDir.GetString(), &si, &pi))
        return false;
    ::CloseHandle(pi.hThread);
    ::CloseHandle(pi.hProcess);
    return true;
}

// ---- usage records ---------------------------------------------------------------------------

void CMainFrame::AddRecentItem(const T_RecentUsedItem& Item)
{
    // Each code once per login; an offline login records nothing.
    if (Item.m_StrCode.IsEmpty() || IsOfflineLogin())
        return;
    if (!m_setRecentSeen.insert(Item.m_StrCode).second)
        return;
    T_RecentUsedItem& Stored = m_mapRecentUsed[Item.m_StrCode];
    Stored = Item;
    if (Stored.m_iTime == 0)
        Stored.m_iTime = CGmtTime::GetCurrentTime().GetTime();
}

void CMainFrame::AddRecentMerch(const CMerch* pMerch)
{
    if (!pMerch)
        return;
    T_RecentUsedItem Item;
    Item.m_StrSource = L"pc_stock";
    Item.m_StrName = pMerch->m_MerchInfo.m_StrMerchCnName;
    const int iMarket = pMerch->GetMarketId();
    const E_ReportType eType = pMerch->GetReportType();
    if (iMarket >= 57001 && iMarket <= 57003) {
        Item.m_iKind = 6;
        Item.m_StrType = L"block";
        Item.m_StrCode = pMerch->GetCode();
    } else if (eType == ERTExp || eType == ERTExpForeign || pMerch->m_MerchInfo.m_iMerchType == 1) {
        Item.m_iKind = 5;
        Item.m_StrType = L"index";
        Item.m_StrCode = pMerch->GetCode();
    } else {
        Item.m_iKind = 4;
        Item.m_StrType = L"stock";
        Item.m_StrCode = CMerchManager::GeneratorHSCode(pMerch);
    }
    AddRecentItem(Item);
}

void CMainFrame::AddRecentFormula(const CString& StrName, const CString& StrId, bool bFavourite)
{
    if (StrName.IsEmpty() && StrId.IsEmpty())
        return;
    T_RecentUsedItem Item;
    Item.m_iKind = bFavourite ? 8 : 7;
    Item.m_StrSource = bFavourite ? L"pc_indicator_favor" : L"pc_indicator_all";
    Item.m_StrName = StrName;
    // An indicator the authentication component lists has its id; the others are native.
    Item.m_StrType = StrId.IsEmpty() ? L"native" : L"cloud";
    Item.m_StrCode = StrId.IsEmpty() ? L"BC_" + CPelling::ins()->ConvertHZToPY(StrName) : StrId;
    AddRecentItem(Item);
}

void CMainFrame::ClearRecentUsedList()
{
    m_mapRecentUsed.clear();
    m_setRecentSeen.clear();
}
