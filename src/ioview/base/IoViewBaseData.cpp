// Data requests of a view and its answers to the center manager's attend queries.
#include "ioview/base/IoViewBase.h"

#include "app/MainFrm.h"
#include "centerhub/AbsCenterManager.h"
#include "ioview/base/IoViewManager.h"
#include "ioview/base/MPIChildFrame.h"
#include "ioview/chart/IoViewStarry.h"
#include "quotemodel/Merch.h"

// Moves the view's listener registration from the manager it held to pManager; null just detaches.
// The old manager must drop the listener before the member is overwritten, or it would go on
// notifying a view that no longer belongs to it. The main frame is told about the view in either
// case, provided it exists.
void CIoViewBase::SetCenterManager(CAbsCenterManager* pManager)
{
    auto* pListener = static_cast<CIoViewListner*>(this);
    if (m_pAbsCenterManager && m_pAbsCenterManager != pManager)
        m_pAbsCenterManager->DelViewListner(pListener);
    m_pAbsCenterManager = pManager;
    if (m_pAbsCenterManager)
        m_pAbsCenterManager->AddViewListner(pListener);
    if (CMainFrame* pMain = CMainFrame::GetGlobal())
        pMain->RegisterIoView(this);
}

// Returns 1 when the request went out and 0 when it did not. bForce skips the visibility test but
// cannot replace a missing center manager. With bRememberIgnored a refused request raises the
// ignored flag, which can arm the retry timer.
DWORD CIoViewBase::DoRequestViewData(CMmiCommBase& Req, DWORD bForce, DWORD bRememberIgnored)
{
    if ((bForce || IsNowCanReqData()) && m_pAbsCenterManager) {
        m_pAbsCenterManager->RequestData(Req, -1, 0);
        return 1;
    }
    if (bRememberIgnored)
        SetHasIgnoreLastViewDataReqFlag(TRUE);
    return 0;
}

DWORD CIoViewBase::DoRequestViewData(CMmiQuotePluginBase& Req, DWORD bForce, DWORD bRememberIgnored)
{
    if ((bForce || IsNowCanReqData()) && m_pAbsCenterManager) {
        // Push subscriptions made here are this view's and end with it.
        m_iLastPluginRequestId = m_pAbsCenterManager->RequestPluginDataFor(&Req, this, -1);
        return 1;
    }
    if (bRememberIgnored)
        SetHasIgnoreLastViewDataReqFlag(TRUE);
    return 0;
}

// Asks for the F10 file of up to iCount attended merchandises; a negative or too large count means
// the whole list. Entries without service bit 1 or without a merchandise are skipped but still
// count towards iCount.
void CIoViewBase::RequestAttendF10Files(INT_PTR iCount)
{
    if (iCount < 0 || iCount > m_aSmartAttendMerchs.GetSize())
        iCount = m_aSmartAttendMerchs.GetSize();
    CMmiReqPublicFile File;
    File.m_ePublicFileType = EPFTF10;
    for (INT_PTR i = 0; i < iCount; ++i) {
        if (!(m_aSmartAttendMerchs[i].m_iDataServiceTypes & 1) || !m_aSmartAttendMerchs[i].m_pMerch)
            continue;
        File.m_iMarketId = m_aSmartAttendMerchs[i].m_pMerch->GetMarketId();
        File.m_StrMerchCode = m_aSmartAttendMerchs[i].m_pMerch->GetCode();
        // One refusal ends the loop, since the next file would meet the same conditions. The last
        // argument has already recorded the ignored request by then.
        if (!DoRequestViewData(File, 0, 1))
            break;
    }
}

// Killing the timer and clearing the armed flag first makes a restart begin a full new interval.
// Switching it on does not start it by itself: ArmIgnoredReqTimer still needs an ignored request,
// so it may start later from SetHasIgnoreLastViewDataReqFlag.
void CIoViewBase::SetKillerTimer(DWORD bRestart)
{
    if (!m_hWnd)
        return;
    KillTimer(kTimerIgnoredReq);
    m_bIgnoredReqTimerArmed = false;
    m_bIgnoredReqTimerOn = bRestart != 0;
    ArmIgnoredReqTimer();
}

// Clearing the flag prevents a later arming but does not stop a timer that is already running.
void CIoViewBase::SetHasIgnoreLastViewDataReqFlag(DWORD bFlag)
{
    m_bHasIgnoreLastViewDataReq = bFlag ? TRUE : FALSE;
    ArmIgnoredReqTimer();
}

void CIoViewBase::ArmIgnoredReqTimer()
{
    // Once: setting it again would put its tick off each time.
    if (m_hWnd && m_bIgnoredReqTimerOn && m_bHasIgnoreLastViewDataReq && !m_bIgnoredReqTimerArmed) {
        SetTimer(kTimerIgnoredReq, kTimerIgnoredReqMs, nullptr);
        m_bIgnoredReqTimerArmed = true;
    }
}

// Decides whether an unforced request may go out now. A view outside a CMPIChildFrame may ask as
// soon as it has a window; one inside must be really on show, as judged by the MDI state, the
// current tab, the show flag and the frame's loading state.
BOOL CIoViewBase::IsNowCanReqData()
{
    if (!m_hWnd || !::IsWindow(m_hWnd))
        return FALSE;
    CFrameWnd* pFrameWnd = GetParentFrame();
    if (!pFrameWnd || !pFrameWnd->IsKindOf(RUNTIME_CLASS(CMPIChildFrame)))
        return TRUE;
    auto* pFrame = static_cast<CMPIChildFrame*>(pFrameWnd);
    CMainFrame* pMain = CMainFrame::GetGlobal();
    if (!pMain || !pMain->m_hWnd)
        return IsWindowVisible();
    BOOL bMax = FALSE;
    CMDIChildWnd* pActive = pMain->MDIGetActive(&bMax);
    // A maximized MDI child covers its siblings while their windows still count as visible, so
    // IsWindowVisible alone would let a covered page ask for data.
    if (pActive && pActive != pFrame && bMax)
        return FALSE;

    BOOL bShow = m_bShowFlag;
    if (m_pIoViewManager) {
        CIoViewBase* pCur = m_pIoViewManager->GetIoView(m_pIoViewManager->GetCurTab());
        if (!pCur)
            return FALSE;
        // A view inside a container that is the tab's view follows the container.
        if (pCur != this && pCur->m_hWnd && GetParent() == pCur)
            bShow = pCur->m_bShowFlag;
    }
    // While the page is being built from XML its views wait, even if they are already visible.
    if (pFrame->IsLoadingFromXml())
        return FALSE;
    return (IsWindowVisible() && bShow) ? TRUE : FALSE;
}

// A hidden view only notes that an update is due, so its data is not fetched until later.
void CIoViewBase::ForceUpdateVisibleIoView()
{
    if (m_hWnd && IsWindowVisible())
        OnVDataForceUpdate();
    else
        SetHasIgnoreLastViewDataReqFlag(TRUE);
}

// The service types are a bit mask: an entry holding 5 answers yes to type 4 (5 & 4 = 4) and no to
// type 2.
BOOL CIoViewBase::IsAttendData(CMerch* pMerch, E_DataServiceType eDataServiceType)
{
    for (INT_PTR i = 0; i < m_aSmartAttendMerchs.GetSize(); ++i) {
        const CSmartAttendMerch& Attend = m_aSmartAttendMerchs[i];
        if (Attend.m_pMerch == pMerch && (Attend.m_iDataServiceTypes & DWORD(eDataServiceType)) != 0)
            return TRUE;
    }
    // Reached when no entry matched: type 8 is attended for whatever merchandise is asked about,
    // and a CIoViewStarry answers yes to every type.
    return (int(eDataServiceType) == 8 || IsKindOf(RUNTIME_CLASS(CIoViewStarry))) ? TRUE : FALSE;
}

BOOL CIoViewBase::IsAttendNews(CMerch* pMerch)
{
    for (INT_PTR i = 0; i < m_aSmartAttendMerchs.GetSize(); ++i)
        if (m_aSmartAttendMerchs[i].m_pMerch == pMerch && m_aSmartAttendMerchs[i].m_bNeedNews)
            return TRUE;
    return FALSE;
}

// Appends without clearing, so one array can gather the attends of several views.
// GetAttendMarketDataArray, in contrast, empties its array first.
void CIoViewBase::GetSmartAttendArray(CSmartAttendMerchArray& aAttends)
{
    for (INT_PTR i = 0; i < m_aSmartAttendMerchs.GetSize(); ++i)
        aAttends.Add(m_aSmartAttendMerchs[i]);
}

void CIoViewBase::GetAttendMarketDataArray(CAttendMarketDataArray& aAttends)
{
    aAttends.RemoveAll();
    // Each attended merchandise gives its own record; two from the same market give two records
    // with that market id, and nothing is merged here.
    for (INT_PTR i = 0; i < m_aSmartAttendMerchs.GetSize(); ++i) {
        const CSmartAttendMerch& Attend = m_aSmartAttendMerchs[i];
        if (!Attend.m_pMerch)
            continue;
        T_AttendMarketData Data;
        Data.m_iMarketId = Attend.m_pMerch->GetMarketId();
        Data.m_iEDSTypes = Attend.m_iDataServiceTypes;
        aAttends.Add(Data);
    }
}
