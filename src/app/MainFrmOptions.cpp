// The frame's side of the option alarms: the two centres and our option alarm service at
// login, the two windows, the records the option alarm window posts, and the close.
#include "app/MainFrm.h"

#include "app/AppServices.h"
#include "app/PlexarDoc.h"
#include "centerhub/AbsCenterManager.h"
#include "commonlib/PathFactory.h"
#include "dialog/alarm/AlarmCenter.h"
#include "dialog/options/DlgOptAlarm.h"
#include "dialog/options/DlgOptMonitor.h"

#include <memory>
#include <vector>

// Keeps both centres in one allocation owned by m_pOptAlarmCentres. The document only borrows
// pointers to the two members.
struct CMainFrame::T_OptAlarmCentres {
    COptAlarmCenter m_Alarm;
    COptMonitorCenter m_Monitor;
};

// Clears the document's pointers before the delete, so they don't dangle. Each is compared first,
// because SetupOptionAlarms leaves a centre the document already had in place, and that one must
// survive.
void CMainFrame::OptAlarmCentresDeleter::operator()(T_OptAlarmCentres* p) const
{
    if (auto* pDoc = dynamic_cast<CPlexarDoc*>(GetAppDocument()); pDoc && p) {
        if (pDoc->m_pOptAlarmCenter == &p->m_Alarm)
            pDoc->m_pOptAlarmCenter = nullptr;
        if (pDoc->m_pOptMonitorCenter == &p->m_Monitor)
            pDoc->m_pOptMonitorCenter = nullptr;
    }
    delete p;
}

void CMainFrame::SetupOptionAlarms(CAbsCenterManager* pCenter)
{
    auto* pDoc = dynamic_cast<CPlexarDoc*>(GetAppDocument());
    if (!pDoc || !pCenter)
        return;
    if (!m_pOptAlarmCentres)
        m_pOptAlarmCentres.reset(new T_OptAlarmCentres);
    // Our own centre only fills an empty slot. Everything below goes through the document's
    // pointer, so it works on whichever centre is in use.
    if (!pDoc->m_pOptAlarmCenter)
        pDoc->m_pOptAlarmCenter = &m_pOptAlarmCentres->m_Alarm;
    if (!pDoc->m_pOptMonitorCenter)
        pDoc->m_pOptMonitorCenter = &m_pOptAlarmCentres->m_Monitor;
    const CString StrUser = pCenter->GetUserName();
    // Without a user name the folder stays empty, and both FromXml calls then get an empty path
    // instead of a bare file name.
    const CString StrFolder = StrUser.IsEmpty() ? CString() : CPathFactory::GetCustomAlarmPath(StrUser);
    COptAlarmCenter* pAlarm = pDoc->m_pOptAlarmCenter;
    pAlarm->FromXml(StrFolder.IsEmpty() ? CString() : StrFolder + L"OptAlarm.xml");
    pAlarm->StartAlarmService(pCenter);
    COptMonitorCenter* pMonitor = pDoc->m_pOptMonitorCenter;
    pMonitor->SetCenterManager(pCenter);
    pMonitor->FromXml(StrFolder.IsEmpty() ? CString() : StrFolder + L"OptMonitor.xml", pCenter->GetMerchManager());
}

// Only the service and the queued lists end here. The document keeps its centre pointers, so
// SaveOptionAlarmCentres can still reach them afterwards.
void CMainFrame::CloseOptionAlarmService()
{
    if (auto* pDoc = dynamic_cast<CPlexarDoc*>(GetAppDocument()); pDoc && pDoc->m_pOptAlarmCenter)
        pDoc->m_pOptAlarmCenter->CloseAlarmService();
    // Nothing posts any more: the lists still queued would never be handled.
    CDlgOptAlarm::FreePostedRecordLists();
}

void CMainFrame::SaveOptionAlarmCentres()
{
    auto* pDoc = dynamic_cast<CPlexarDoc*>(GetAppDocument());
    if (!pDoc)
        return;
    if (pDoc->m_pOptAlarmCenter)
        pDoc->m_pOptAlarmCenter->ToXml();
    if (pDoc->m_pOptMonitorCenter)
        pDoc->m_pOptMonitorCenter->ToXml();
}

// Gives back a window that is still hidden, or null for an unknown kind or a failed creation.
CWnd* CMainFrame::CreateOptionAlarmDlg(int iKind)
{
    CDlgOptAlarmBase* pDlg = nullptr;
    if (iKind == kAlarmDlgOption)
        pDlg = new CDlgOptAlarm();
    else if (iKind == kAlarmDlgOptionMonitor)
        pDlg = new CDlgOptMonitor();
    if (!pDlg)
        return nullptr;
    if (!pDlg->CreateHidden(this)) {
        delete pDlg;
        return nullptr;
    }
    return pDlg;
}

void CMainFrame::OptAlarmSysNotify(WPARAM wParam, LPARAM lParam)
{
    // Taken before any check, so the list is freed on every return path, even with no document or
    // centre.
    const std::unique_ptr<CDlgOptAlarm::T_PostedRecords> pRecords = CDlgOptAlarm::TakePostedRecordList(wParam);
    auto* pDoc = dynamic_cast<CPlexarDoc*>(GetAppDocument());
    if (!pRecords || pRecords->empty() || !pDoc || !pDoc->m_pOptAlarmCenter)
        return;
    (void)lParam;  // the list's own size counts
    // The centre gets a pointer to the first record and the count: three records arrive as data()
    // and 3. The list is freed when this method returns.
    pDoc->m_pOptAlarmCenter->SysAlarmNotify(WPARAM(pRecords->data()), LPARAM(pRecords->size()));
}
