// The main frame's tool commands: dialogs of other subsystems, outside programs, page
// commands of the tools menu and printing the screen.
#include "app/MainFrm.h"
#include "ioview/export/IoViewSyncExcel.h"
#include "dialog/formula/DlgChooseStockVar.h"
#include "toolbar/OpenCfmPage.h"

#include "app/AppServices.h"
#include "app/CfmManager.h"
#include "app/PlexarApp.h"
#include "app/PlexarDoc.h"
#include "app/PlexarView.h"
#include "centerhub/BlockConfig.h"
#include "config/ConfigManager.h"
#include "dialog/alarm/DlgImmediateMonitoring.h"
#include "dialog/alarm/DlgMainTimeSale.h"
#include "dialog/alarm/DlgAlarmNew.h"
#include "plugquote/PluginComm.h"
#include "quotemodel/KLine.h"
#include "dialog/settings/DlgMarketProfileContainer.h"
#include "dialog/blocks/DlgBelongBlock.h"
#include "dialog/statistics/profitloss/DlgProfitLoss.h"
#include "dialog/statistics/DlgReportRank.h"
#include "dialog/statistics/trade/DlgTradeSetting.h"
#include "dialog/statistics/DlgVcm.h"
#include "dialog/statistics/DlgVcmSetting.h"
#include "ioview/base/IoViewBase.h"
#include "ioview/base/MPIChildFrame.h"
#include "ioview/hk/DlgBrokerWatch.h"
#include "ioview/hk/DlgBuySellBrokerData.h"
#include "ioview/hk/IoViewHKBuySellData.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"

#include <vector>

namespace {

// Chart commands of ShowMerchChart.
const int kToolsTrendChart = 33351;
// The application's command of the responsibility notice.
const UINT kToolsResponsibilityCmd = 34812;
const UINT kToolsFirstCustomMenu = 46881;

// A command line whose first argument is the program's own path.
CString ToolsQuotedProgram(const CString& StrPath)
{
    CString StrCmd;
    StrCmd.Format(L"\"%s\"", StrPath.GetString());
    return StrCmd;
}

// Copies a window (its client area for the top window, the whole window for the others)
// and then its visible children, bottom of the z-order first, into hDest whose origin is
// ptOrigin in screen coordinates.
void ToolsCopyWindowInto(HDC hDest, HWND hWnd, POINT ptOrigin, bool bClientOnly)
{
    RECT rc{};
    HDC hSrc = nullptr;
    if (bClientOnly) {
        ::GetClientRect(hWnd, &rc);
        POINT pt{0, 0};
        ::ClientToScreen(hWnd, &pt);
        ::OffsetRect(&rc, pt.x, pt.y);
        hSrc = ::GetDC(hWnd);
    } else {
        ::GetWindowRect(hWnd, &rc);
        hSrc = ::GetWindowDC(hWnd);
    }
    if (hSrc) {
        ::BitBlt(hDest, rc.left - ptOrigin.x, rc.top - ptOrigin.y, rc.right - rc.left, rc.bottom - rc.top, hSrc, 0, 0,
                 SRCCOPY);
        ::ReleaseDC(hWnd, hSrc);
    }
    std::vector<HWND> aChildren;
    for (HWND h = ::GetWindow(hWnd, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT))
        aChildren.push_back(h);
    for (auto it = aChildren.rbegin(); it != aChildren.rend(); ++it)
        if (::IsWindowVisible(*it))
            ToolsCopyWindowInto(hDest, *it, ptOrigin, false);
}

bool ToolsIsVisibleWindow(const CWnd& Wnd)
{
    const HWND h = Wnd.GetSafeHwnd();
    return h && ::IsWindow(h) && ::IsWindowVisible(h);
}

} // namespace

void CMainFrame::BrokerWatchDeleter::operator()(CDlgBrokerWatch* p) const
{
    if (p && ::IsWindow(p->GetSafeHwnd()))
        p->DestroyWindow();
    delete p;
}

void CMainFrame::ImmediateMonitoringDeleter::operator()(CDlgImmediateMonitoring* p) const
{
    if (p && ::IsWindow(p->GetSafeHwnd()))
        p->DestroyWindow();
    delete p;
}

// ---- operations other windows call --------------------------------------------------------------

void CMainFrame::ShowSelfDrawBarChecked()
{
    ToggleSelfDrawBar();
}

void CMainFrame::OnMainMenuMarketRadar()
{
    ShowMarketRadarList();
}

int CMainFrame::OnMainMenuConditionPicker()
{
    RunChooseStockDlg();
    return 0;
}

void CMainFrame::OnScreenCapture()
{
    if (!CanStartOutsideProgram(int(CConfigManager::EProgram::ScreenCapture))) {
        TellOutsideProgramMissing(int(CConfigManager::EProgram::ScreenCapture));
        return;
    }
    const CString StrPath = ResolveProgramPath(int(CConfigManager::EProgram::ScreenCapture));
    StartToolProgram(StrPath, ToolsQuotedProgram(StrPath), L"启动截图程序失败!");
}

void CMainFrame::OnFirstCustomMenu()
{
    OnCustomMenuCommand(kToolsFirstCustomMenu);
}

// ---- outside programs ---------------------------------------------------------------------------

CString CMainFrame::GetProgramFolder()
{
    wchar_t szDir[MAX_PATH * 4] = {};
    const DWORD n = ::GetCurrentDirectoryW(DWORD(std::size(szDir)), szDir);
    return n > 0 && n < std::size(szDir) ? CString(szDir) : CString(L".");
}

CString CMainFrame::ResolveProgramPath(int iProgram)
{
    using EProgram = CConfigManager::EProgram;
    const auto eProgram = EProgram(iProgram);
    CString StrPath = CConfigManager::Instance()->GetProgramPath(eProgram);
    StrPath.Trim();
    if (StrPath.IsEmpty() || !::PathIsRelativeW(StrPath))
        return StrPath;
    // The system's own calculator is looked up by the system.
    if (eProgram == EProgram::Calculator && StrPath.FindOneOf(L"/\\") < 0)
        return StrPath;
    return GetProgramFolder() + L"/" + StrPath;
}

bool CMainFrame::CanStartOutsideProgram(int iProgram) const
{
    const CString StrPath = ResolveProgramPath(iProgram);
    return !StrPath.IsEmpty() && platform::sys::CanStartProgram(StrPath.GetString());
}

int CMainFrame::OutsideProgramOfCommand(int iCommandId)
{
    using EProgram = CConfigManager::EProgram;
    switch (iCommandId) {
    case 2502:
    case 33469:
        return int(EProgram::Update);
    case 2534:
    case 33533:
        return int(EProgram::Calculator);
    case 2069:
        return int(EProgram::RemoteHelp);
    case 14001:  // the tool bar's 画笔
        return int(EProgram::ScreenCapture);
    default:
        return -1;
    }
}

void CMainFrame::TellOutsideProgramMissing(int iProgram)
{
    using EProgram = CConfigManager::EProgram;
    if (iProgram < 0 || !m_setToldMissingPrograms.insert(iProgram).second)
        return;
    const wchar_t* pszWhat = L"";
    switch (EProgram(iProgram)) {
    case EProgram::Update:
        pszWhat = L"自动更新程序";
        break;
    case EProgram::Calculator:
        pszWhat = L"计算器";
        break;
    case EProgram::RemoteHelp:
        pszWhat = L"远程控制程序";
        break;
    case EProgram::ScreenCapture:
        pszWhat = L"截图程序";
        break;
    }
    // The file's name only: where the program looked is no business of the user's.
    CString StrName = ResolveProgramPath(iProgram);
    StrName = StrName.Mid(std::max(StrName.ReverseFind(L'/'), StrName.ReverseFind(L'\\')) + 1);
    CString StrText;
    StrText.Format(L"本机未安装%s(%s), 此功能不可用", pszWhat, StrName.GetString());
    ShowToast(LgConvertTS(StrText));
}

LRESULT CMainFrame::OnMenuDisabledEntryClicked(WPARAM wParam, LPARAM)
{
    TellOutsideProgramMissing(OutsideProgramOfCommand(int(wParam)));
    return 0;
}

bool CMainFrame::StartToolProgram(const CString& StrPath, const CString& StrCmdLine, const CString& StrFailure)
{
    if (!StrPath.IsEmpty() && StartProgram(StrPath, StrCmdLine, GetProgramFolder()))
        return true;
    TipsMessageBox(StrFailure, AfxGetAppName(), MB_ICONEXCLAMATION, true, nullptr);
    return false;
}

void CMainFrame::OnCalculatorCmd()
{
    if (!CanStartOutsideProgram(int(CConfigManager::EProgram::Calculator))) {
        TellOutsideProgramMissing(int(CConfigManager::EProgram::Calculator));
        return;
    }
    const CString StrPath = ResolveProgramPath(int(CConfigManager::EProgram::Calculator));
    StartToolProgram(StrPath, ToolsQuotedProgram(StrPath), L"启动计算器失败!");
}

void CMainFrame::OnRemoteHelpCmd()
{
    if (!CanStartOutsideProgram(int(CConfigManager::EProgram::RemoteHelp))) {
        TellOutsideProgramMissing(int(CConfigManager::EProgram::RemoteHelp));
        return;
    }
    const CString StrFailure = CLanguage::GetInistance().TranslateText(L"MainFrm_1112_0", L"启动远程控制程序失败!");
    StartToolProgram(ResolveProgramPath(int(CConfigManager::EProgram::RemoteHelp)), L"Plexar", StrFailure);
}

void CMainFrame::OnUpdateProgramCmd()
{
    if (!CanStartOutsideProgram(int(CConfigManager::EProgram::Update))) {
        TellOutsideProgramMissing(int(CConfigManager::EProgram::Update));
        return;
    }
    StartUpdateProgram();
}

void CMainFrame::OnTradeProgramCmd()
{
    LaunchTradeProgram();
}

// ---- dialogs and views of other subsystems ------------------------------------------------------

void CMainFrame::OnShowCurrentMerchKLineCmd()
{
    ShowCurrentMerchKLine();
}

void CMainFrame::BuySellBrokerDataDeleter::operator()(CDlgBuySellBrokerData* p) const
{
    if (p && ::IsWindow(p->GetSafeHwnd()))
        p->DestroyWindow();
    delete p;
}

CDlgBuySellBrokerData* CMainFrame::GetBuySellBrokerDataDlg()
{
    if (m_pDlgBuySellBrokerData && ::IsWindow(m_pDlgBuySellBrokerData->GetSafeHwnd()))
        return m_pDlgBuySellBrokerData.get();
    std::unique_ptr<CDlgBuySellBrokerData, BuySellBrokerDataDeleter> pDlg(new CDlgBuySellBrokerData(this));
    pDlg->SetCenterManager(GetCenterManager());
    if (!pDlg->Create(CDlgBuySellBrokerData::IDD, this))
        return nullptr;
    pDlg->ShowWindow(SW_HIDE);
    m_pDlgBuySellBrokerData = std::move(pDlg);
    return m_pDlgBuySellBrokerData.get();
}

CWnd* CMainFrame::GetBrokerBuySellView() const
{
    CDlgBuySellBrokerData* pDlg = m_pDlgBuySellBrokerData.get();
    if (!pDlg || !::IsWindow(pDlg->GetSafeHwnd()) || !pDlg->IsWindowVisible())
        return nullptr;
    return pDlg->GetHostedView();
}

void CMainFrame::OnBrokerWatchCmd()
{
    if (!m_pDlgBrokerWatch) {
        std::unique_ptr<CDlgBrokerWatch, BrokerWatchDeleter> pDlg(new CDlgBrokerWatch(this));
        if (!pDlg->Create(CDlgBrokerWatch::IDD, this))
            return;  // nothing kept: the next command tries again
        m_pDlgBrokerWatch = std::move(pDlg);
    } else if (!::IsWindow(m_pDlgBrokerWatch->GetSafeHwnd())) {
        // Its window went away (closed by the user): a new one is made.
        m_pDlgBrokerWatch.reset();
        OnBrokerWatchCmd();
        return;
    }
    m_pDlgBrokerWatch->ShowWindow(SW_SHOW);
}

void CMainFrame::OnChooseStockCmd()
{
    OnMainMenuConditionPicker();
}

void CMainFrame::OnCustomStockCmd()
{
    RunCustomStockDlg();
}

void CMainFrame::OnCustomStockPtCmd()
{
    RunCustomStockPtDlg();
}

void CMainFrame::OnIndexChooseStockCmd()
{
    ShowIndexChooseStockDlg();
}

void CMainFrame::OnSyncExcelCmd()
{
    SetupSyncExcel();
}

void CMainFrame::SetupSyncExcel()
{
    if (CIoViewSyncExcel* pSync = CIoViewSyncExcel::GetInstance())
        pSync->ShowSyncDialog();
}

void CMainFrame::OnBelongBlockCmd()
{
    if (CIoViewBase* pView = GetActiveIoView())
        ShowBelongBlockDlg(pView->GetMerchXml());
}

void CMainFrame::ShowBelongBlockDlg(CMerch* pMerch)
{
    if (m_pDlgBelongBlock && ::IsWindow(m_pDlgBelongBlock->GetSafeHwnd())) {
        m_pDlgBelongBlock->ShowWindow(SW_SHOW);
        return;
    }
    auto* pDlg = new CDlgBelongBlock(pMerch, this);
    if (!pDlg->Create(this)) {
        delete pDlg;
        return;
    }
    pDlg->CenterWindow();
    pDlg->ShowWindow(SW_SHOW);
    m_pDlgBelongBlock = pDlg;
}

void CMainFrame::OnNetFlowCmd()
{
    ShowNetFlowDlg();
}

void CMainFrame::OnNetworkSettingCmd()
{
    if (RunConnectSetDlg() == IDOK)
        ShowToast(L"您所做的网络设置变更将在重启后生效");
}

bool CMainFrame::ChooseStocksByDialog(CArray<CMerch*, CMerch*>& aMerchs, int iMultiple)
{
    return ::ChooseStocksByDialog(aMerchs, iMultiple, 0, this) != 0;
}

void CMainFrame::OnFindMerchCmd()
{
    CArray<CMerch*, CMerch*> aMerchs;
    if (!ChooseStocksByDialog(aMerchs) || aMerchs.GetSize() <= 0 || !aMerchs[0])
        return;
    ShowMerchChart(kToolsTrendChart, aMerchs[0]->GetCode(), aMerchs[0]->GetMarketId(), 1);
}

void CMainFrame::OnNotePadCmd(UINT nID)
{
    ShowNotePad(nID == 46009 ? 1 : 0);
}

void CMainFrame::OnMarketRadarCmd()
{
    ShowMarketRadarList();
}

void CMainFrame::OnUpdateMarketRadar(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(IsMarketRadarRunning() ? 1 : 0);
}

void CMainFrame::OnConditionAlarmCmd()
{
    ShowConditionAlarmDialog();
}

void CMainFrame::OnUpdateConditionAlarm(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(IsConditionAlarmOn() ? 1 : 0);
}

void CMainFrame::OnFutureIndexAlarmCmd()
{
    ToggleFutureIndexAlarmDlg();
}

void CMainFrame::OnDrawAlarmBarCmd()
{
    ShowDrawAlarmBar();
}

void CMainFrame::OnPhaseSortCmd()
{
    ShowPhaseSort();
}

void CMainFrame::OnDuoGuTongLieCmd()
{
    ShowDuoGuTongLiePage();
}

void CMainFrame::OnFinanceDataCmd()
{
    ShowFinanceDataDlg(GetToolBarMerch());
}

void CMainFrame::OnMarketProfileCmd()
{
    ShowMarketProfileDlg(GetToolBarMerch());
}

void CMainFrame::ShowMarketProfileDlg(CMerch* pMerch)
{
    CDlgMarketProfileContainer::ShowForMerch(pMerch);
}

void CMainFrame::OnHourGlassCmd()
{
    ShowHourGlassDlg(GetToolBarMerch());
}

void CMainFrame::OnVcmCmd()
{
    ShowVcmWatchDialog(nullptr);
}

void CMainFrame::OnProfitLossCmd()
{
    CDlgProfitLoss Dlg;
    Dlg.DoModal();
}

void CMainFrame::OpenHelpEntry()
{
    OnCustomMenuCommand(46881);
}

void CMainFrame::OnMainTimeSaleCmd()
{
    ShowMainTimeSaleDialog();
}

void CMainFrame::ShowMainTimeSaleDialog()
{
    ::ShowMainTimeSaleDialog();
}

void CMainFrame::OnImmediateMonitoringCmd()
{
    ShowImmediateMonitoringDlg();
}

CDlgImmediateMonitoring* CMainFrame::GetImmediateMonitoringDlg()
{
    if (m_pDlgImmediateMonitoring && ::IsWindow(m_pDlgImmediateMonitoring->GetSafeHwnd()))
        return m_pDlgImmediateMonitoring.get();
    m_pDlgImmediateMonitoring.reset();
    std::unique_ptr<CDlgImmediateMonitoring, ImmediateMonitoringDeleter> pDlg(new CDlgImmediateMonitoring(this));
    if (!pDlg->Create(CDlgImmediateMonitoring::IDD, this))
        return nullptr;
    m_pDlgImmediateMonitoring = std::move(pDlg);
    return m_pDlgImmediateMonitoring.get();
}

void CMainFrame::ShowImmediateMonitoringDlg()
{
    CDlgImmediateMonitoring* pDlg = GetImmediateMonitoringDlg();
    if (!pDlg || !::IsWindow(pDlg->GetSafeHwnd()))
        return;
    pDlg->SetTitle();
    if (pDlg->IsIconic()) {
        pDlg->ShowWindow(SW_RESTORE);
        return;
    }
    pDlg->ShowWindow(SW_SHOW);
    pDlg->CenterWindow();
}

bool CMainFrame::AddMonitorAlarm(CMerch* pMerch, const T_MainMonitorNode& Trade, float fPrice, float fValue,
                                 const CString& StrText)
{
    auto* pList = dynamic_cast<CDlgAlarmNew*>(m_pDlgAlarm);
    if (!pList || !::IsWindow(pList->GetSafeHwnd()) || !pMerch || !pMerch->m_pRealtimePrice)
        return false;
    // Of the tick the list takes only its time, which keeps the trade's date for the log.
    CTick Tick;
    Tick.m_TimeCurrent = CMsTime(CGmtTime(int64_t(Trade.m_iTime)));
    Tick.m_fPrice = Trade.m_fPrice;
    Tick.m_fVolume = Trade.m_fVolume;
    pList->AddMonitorAlarm(pMerch, Tick, &fPrice, &fValue, StrText);
    if (!pList->IsWindowVisible())
        ShowConditionAlarmDialog();
    return true;
}

void CMainFrame::OnDetailInfoDefaultCmd()
{
    ShowDetailInfoDlgDefault();
}

void CMainFrame::OnDetailInfoCmd(UINT nID)
{
    ShowDetailInfoDlg(nID == 2339 ? 1 : 0);
}

void CMainFrame::OnSelfDrawBarCmd()
{
    ToggleSelfDrawBar();
}

void CMainFrame::OnToggleQuoteConnectionCmd()
{
    if (GetConnectFlags() & kConnectQuoteServers)
        DisconnectQuoteServers();
    else
        ConnectQuoteServers();
}

void CMainFrame::OnMerchColumnSettingCmd()
{
    RunColumnSchemeDlg(0);
}

void CMainFrame::OnVcmSettingCmd()
{
    CDlgVcmSetting Dlg(this);
    Dlg.DoModal();
}

void CMainFrame::OnExitCmd()
{
    PostMessage(WM_CLOSE);
}

void CMainFrame::OnResponsibilityCmd()
{
    ShowResponsibility();
}

void CMainFrame::ShowResponsibility()
{
    if (CWinApp* pApp = AfxGetApp())
        pApp->OnCmdMsg(kToolsResponsibilityCmd, CN_COMMAND, nullptr, nullptr);
}

void CMainFrame::OnCustomMenuCmd(UINT nID)
{
    OnCustomMenuCommand(nID);
}

void CMainFrame::OnTradeSettingCmd()
{
    RunTradeSettingDlg();
}

void CMainFrame::OnRestoreWkSpaceCmd()
{
    CString StrName;
    if (RunRestoreWkSpaceDlg(StrName) == IDOK && !StrName.IsEmpty())
        ActivateCfmFrame(StrName, 1);
}

bool CMainFrame::ActivateCfmFrame(const CString& StrName, int iReopen)
{
    if (StrName.IsEmpty())
        return false;
    if (CMPIChildFrame* pFrame = CCfmManager::Instance().FindCfmFrame(StrName); pFrame && !iReopen) {
        MDIActivate(pFrame);
        return true;
    }
    // Reopening reads the page afresh in place of its open frame.
    return ::OpenCfmPage(StrName, CString(), 1) != 0;
}

void CMainFrame::OnReportRankCmd()
{
    ShowReportRank(CBlockConfig::GetDefaultMarketlClassBlockPseudoId());
}

void CMainFrame::OnAccountCmd(UINT nID)
{
    (void)nID;  // neither account kind exists in this program
    ShowToast(L"账户功能暂未开放");
}

// ---- page commands of the tools menu ------------------------------------------------------------

void CMainFrame::OnToolsNewPageCmd()
{
    NewPage();
}

void CMainFrame::OnToolsOpenPageCmd()
{
    OpenPage();
}

void CMainFrame::OnToolsSavePageCmd()
{
    SaveActivePage();
}

void CMainFrame::OnToolsSavePageAsCmd()
{
    SaveActivePageAs();
}

void CMainFrame::OnRecordPageUnderKeyCmd()
{
    CCfmManager::Instance().RecordActiveCfmUnderCurrentKey();
}

// ---- printing the screen ------------------------------------------------------------------------

HBITMAP CMainFrame::CopyClientAreaToBitmap()
{
    CRect rc;
    GetClientRect(&rc);
    if (ToolsIsVisibleWindow(m_wndReBar)) {
        CRect rcBar;
        m_wndReBar.GetWindowRect(&rcBar);
        rc.top += rcBar.Height();
    }
    if (ToolsIsVisibleWindow(m_wndStatusBar)) {
        CRect rcBar;
        m_wndStatusBar.GetWindowRect(&rcBar);
        rc.bottom -= rcBar.Height();
    }
    if (rc.Width() <= 0 || rc.Height() <= 0)
        return nullptr;
    POINT ptOrigin{rc.left, rc.top};
    ::ClientToScreen(m_hWnd, &ptOrigin);

    HDC hScreen = ::GetDC(nullptr);
    HDC hMem = ::CreateCompatibleDC(hScreen);
    HBITMAP hBitmap = ::CreateCompatibleBitmap(hScreen, rc.Width(), rc.Height());
    if (hMem && hBitmap) {
        HGDIOBJ hOld = ::SelectObject(hMem, hBitmap);
        ToolsCopyWindowInto(hMem, m_hWnd, ptOrigin, true);
        ::SelectObject(hMem, hOld);
    } else if (hBitmap) {
        ::DeleteObject(hBitmap);
        hBitmap = nullptr;
    }
    if (hMem)
        ::DeleteDC(hMem);
    ::ReleaseDC(nullptr, hScreen);
    return hBitmap;
}

CPlexarView* CMainFrame::FindPrintView() const
{
    CPlexarApp* pApp = GetPlexarApp();
    CDocument* pDoc = pApp ? pApp->m_pDocument : nullptr;
    if (pDoc) {
        POSITION pos = pDoc->GetFirstViewPosition();
        CView* pFirst = pos ? pDoc->GetNextView(pos) : nullptr;
        if (auto* pView = DYNAMIC_DOWNCAST(CPlexarView, pFirst))
            return pView;
        // The first view window may hold the default view further down.
        if (pFirst)
            for (CPlexarView* pView : CPlexarView::GetAllPlexarViews())
                if (::IsChild(pFirst->GetSafeHwnd(), pView->GetSafeHwnd()))
                    return pView;
    }
    return nullptr;
}

void CMainFrame::PrintThroughView(CPlexarView* pView)
{
    pView->SendMessage(WM_COMMAND, ID_FILE_PRINT, 0);
}

void CMainFrame::OnScreenPrintCmd()
{
    if (!GetActiveHostView())
        return;
    if (HWND hForeground = ::GetForegroundWindow())
        ::UpdateWindow(hForeground);
    HBITMAP hBitmap = CopyClientAreaToBitmap();
    if (!hBitmap)
        return;
    CPlexarView* pView = FindPrintView();
    if (!pView) {
        ::DeleteObject(hBitmap);
        return;
    }
    const HWND hView = pView->GetSafeHwnd();
    pView->SetPrintSnapshot(hBitmap);
    PrintThroughView(pView);
    // The picture was for this print only: the view lets it go (and deletes it). A view
    // that went away meanwhile deleted it with itself.
    if (::IsWindow(hView) && CWnd::FromHandlePermanent(hView) == pView) {
        pView->SetPrintSnapshot(nullptr);
        // The user hears where the pages went (a cancelled print says nothing).
        const CString StrFile = pView->TakePrintedFile();
        if (!StrFile.IsEmpty()) {
            CString StrNote;
            StrNote.Format(L"屏幕已打印到: %s", StrFile.GetString());
            ShowToastMessage(StrNote, 0, 4000);
        }
    }
}
