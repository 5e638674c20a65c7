// The frame's side of the future-index alarm: the centre and our signal service at login,
// the window, the three messages of the stored data and the pushed records.
#include "app/MainFrm.h"

#include "alarm/FutureIndexAlarmCenter.h"
#include "alarm/FutureIndexQuoteFeed.h"
#include "alarm/FutureIndexSignalService.h"
#include "app/AppServices.h"
#include "app/PlexarDoc.h"
#include "centerhub/AbsCenterManager.h"
#include "commonlib/PathFactory.h"
#include "dialog/alarm/DlgFiAlarm.h"
#include "msghub/HttpClient.h"

namespace {
CPlexarDoc* FiAlarmDocument() { return dynamic_cast<CPlexarDoc*>(GetAppDocument()); }
}  // namespace

void CMainFrame::SetupFutureIndexAlarm(CAbsCenterManager* pCenter)
{
    CPlexarDoc* pDoc = FiAlarmDocument();
    if (!pDoc || !pCenter)
        return;
    if (!pDoc->m_pFutureIndexSignalService)
        pDoc->m_pFutureIndexSignalService = new CFutureIndexSignalService;
    if (!pDoc->m_pFutureIndexAlarmCenter)
        pDoc->m_pFutureIndexAlarmCenter = new CFutureIndexAlarmCenter(pCenter);
    CFutureIndexSignalService* pService = pDoc->m_pFutureIndexSignalService;
    pDoc->m_pFutureIndexAlarmCenter->SetProxy(pService);
    // The service's messages take the way the message centre's take.
    pService->Start([](const std::string& strJson) { http_client::CHttpClient::DispatchData(strJson); });
    const CString StrUser = pCenter->GetUserName();
    pService->Login(StrUser.IsEmpty() ? CString() : CPathFactory::GetCustomAlarmPath(StrUser) + L"FutureIndexAlarm.json",
                    m_hWnd);
    // After the login's choice: the feed asks for the history of the futures it names.
    if (!m_pFutureIndexFeed)
        m_pFutureIndexFeed = new CFutureIndexQuoteFeed(pService, pCenter);
    m_pFutureIndexFeed->Start();
}

void CMainFrame::StopFutureIndexAlarm()
{
    if (m_pFutureIndexFeed) {
        m_pFutureIndexFeed->Stop();
        delete m_pFutureIndexFeed;
        m_pFutureIndexFeed = nullptr;
    }
    CPlexarDoc* pDoc = FiAlarmDocument();
    if (pDoc && pDoc->m_pFutureIndexSignalService)
        pDoc->m_pFutureIndexSignalService->Stop();
    // The watched merchandise go with the login; the next one reads its choice again.
    if (pDoc && pDoc->m_pFutureIndexAlarmCenter)
        pDoc->m_pFutureIndexAlarmCenter->ClearAlarmMerchs();
}

void CMainFrame::CloseFutureIndexAlarmDlg()
{
    // The window leaves the centre before the document deletes it.
    if (m_pDlgFiAlarm && ::IsWindow(m_pDlgFiAlarm->GetSafeHwnd()))
        m_pDlgFiAlarm->DestroyWindow();
    m_pDlgFiAlarm = nullptr;
}

CWnd* CMainFrame::CreateFiAlarmDlg()
{
    CPlexarDoc* pDoc = FiAlarmDocument();
    auto* pDlg = new CDlgFiAlarm(pDoc ? pDoc->m_pFutureIndexAlarmCenter : nullptr, pDoc ? pDoc->m_pAbsCenterManager : nullptr);
    if (!pDlg->CreateHidden(this)) {
        delete pDlg;
        return nullptr;
    }
    return pDlg;
}

void CMainFrame::InitFutureAlarmMerchAndIndexInfo()
{
    CPlexarDoc* pDoc = FiAlarmDocument();
    if (pDoc && pDoc->m_pFutureIndexAlarmCenter)
        pDoc->m_pFutureIndexAlarmCenter->InitFutureAlarmMerchAndIndexInfo();
}

void CMainFrame::InitFutureAlarmRecordList()
{
    CPlexarDoc* pDoc = FiAlarmDocument();
    if (pDoc && pDoc->m_pFutureIndexAlarmCenter)
        pDoc->m_pFutureIndexAlarmCenter->InitFutureAlarmRecordList();
}

void CMainFrame::InitFutureAlarmWarningSetting()
{
    CPlexarDoc* pDoc = FiAlarmDocument();
    if (pDoc && pDoc->m_pFutureIndexAlarmCenter)
        pDoc->m_pFutureIndexAlarmCenter->InitFutureAlarmWarningSetting();
}

void CMainFrame::PassFutureAlarmRecord(const T_FutureAlarmRecord& Record)
{
    CPlexarDoc* pDoc = FiAlarmDocument();
    if (pDoc && pDoc->m_pFutureIndexAlarmCenter)
        pDoc->m_pFutureIndexAlarmCenter->OnNewRecord(Record);
}
