#include "ioview/base/IoViewBase.h"

#include "afxmenu.h"
#include "app/CfmManager.h"
#include "dialog/news/DlgWebF10.h"
#include "app/MainFrm.h"
#include "app/PlexarView.h"
#include "centerhub/AbsCenterManager.h"
#include "common/MemDC.h"
#include "ctrlpack/TabSplitWnd.h"
#include "ioview/base/IoViewManager.h"
#include "ioview/base/MPIChildFrame.h"
#include "ioview/chart/ChartIndexHelpers.h"
#include "ioview/chart/IoViewChart.h"
#include "ioview/chart/IoViewExpTrend.h"
#include "ioview/chart/KeyRepeatLimiter.h"
#include "ioview/report/IoViewReport.h"
#include "quotemodel/Merch.h"

#include <vector>

namespace {

enum : UINT {
    kVBCmdViewTypeFirst = 33351, kVBCmdViewTypeLast = 33436,
    kVBCmdLayoutFirst = 34000, kVBCmdLayoutLast = 34017,
    kVBCmdMarketFirst = 46900, kVBCmdMarketLast = 47900,
    kVBCmdDeletePage = 34013, kVBCmdDeleteUserPage = 34014,
    kVBCmdAddToBlock = 35146, kVBCmdDelFromBlockDlg = 35148, kVBCmdDelFromBlock = 35149,
    kVBCmdRightsSwitch = 35141, kVBCmdMarkText = 46013, kVBCmdCopyView = 63077,
};

// The merchandise the user walked through, oldest first (Backspace walks back).
std::vector<CMerch*>& VBLastMerchs()
{
    static std::vector<CMerch*> s_aMerchs;
    return s_aMerchs;
}

CMainFrame* VBMainFrame()
{
    CMainFrame* pMain = CMainFrame::GetGlobal();
    return (pMain && pMain->m_hWnd) ? pMain : nullptr;
}

// The page child frame holding the window, null when it sits in none.
CMPIChildFrame* VBChildFrameOf(CWnd* pWnd)
{
    CFrameWnd* pFrame = pWnd ? pWnd->GetParentFrame() : nullptr;
    return (pFrame && pFrame->IsKindOf(RUNTIME_CLASS(CMPIChildFrame))) ? static_cast<CMPIChildFrame*>(pFrame) : nullptr;
}

// Another page than pFrame covers the client maximised.
bool VBCoveredByMaximisedPage(CMainFrame* pMain, CFrameWnd* pFrame)
{
    BOOL bMax = FALSE;
    CMDIChildWnd* pActive = pMain->MDIGetActive(&bMax);
    return pActive && pActive != pFrame && bMax;
}

// The default view enclosing the window (walking up), null when none.
CPlexarView* VBPlexarViewOf(CWnd* pWnd)
{
    for (CWnd* p = pWnd ? pWnd->GetParent() : nullptr; p; p = p->GetParent())
        if (p->IsKindOf(RUNTIME_CLASS(CPlexarView)))
            return static_cast<CPlexarView*>(p);
    return nullptr;
}

// The active page is a user page that no system page shares its name with.
bool VBIsActiveCfmUserOnly(CMainFrame* pMain)
{
    CMDIChildWnd* pActive = pMain->MDIGetActive();
    if (!pActive || !pActive->IsKindOf(RUNTIME_CLASS(CMPIChildFrame)))
        return false;
    const CString& StrName = static_cast<CMPIChildFrame*>(pActive)->GetCfmName();
    CCfmManager::CfmMap mapUserOnly;
    CCfmManager::Instance().GetUserOnlyCfmList(mapUserOnly);
    return !StrName.IsEmpty() && mapUserOnly.count(StrName) != 0;
}

}  // namespace

CIoViewBase* CIoViewBase::m_pIoViewMerchChangeSrc = nullptr;

IMPLEMENT_DYNAMIC(CIoViewBase, CControlBase)

BEGIN_MESSAGE_MAP(CIoViewBase, CControlBase)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_TIMER()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_MESSAGE(CIoViewBase::kMsgFromXmlDone, &CIoViewBase::OnMsgFromXmlDone)
    ON_COMMAND_RANGE(kVBCmdViewTypeFirst, kVBCmdViewTypeLast, &CIoViewBase::OnPostToMainFrame)
    ON_COMMAND_RANGE(kVBCmdLayoutFirst, kVBCmdLayoutLast, &CIoViewBase::OnPostToMainFrame)
    ON_COMMAND_RANGE(kVBCmdMarketFirst, kVBCmdMarketLast, &CIoViewBase::OnPostToMainFrame)
    ON_COMMAND_RANGE(32901, 32901, &CIoViewBase::OnPostToMainFrame)  // 板块设置: the frame's block manager
    // The view's own commands of its context menu (IoViewBaseMenu.cpp).
    ON_COMMAND_RANGE(62000, 62999, &CIoViewBase::OnAddToUserBlockN)
    ON_COMMAND_RANGE(35146, 35149, &CIoViewBase::OnUserBlockCommand)
    ON_COMMAND_RANGE(46012, 46020, &CIoViewBase::OnMarkCommand)
    ON_COMMAND(46074, &CIoViewBase::OnFundsHoldingCommand)
    ON_COMMAND(46075, &CIoViewBase::OnMerchAlarmCommand)
END_MESSAGE_MAP()

CIoViewBase::CIoViewBase()
{
    m_pControlData = nullptr;
    m_RectClient.SetRect(-1, -1, -1, -1);
}

CIoViewBase::~CIoViewBase()
{
    if (m_pAbsCenterManager)
        m_pAbsCenterManager->DelViewListner(static_cast<CIoViewListner*>(this));
    m_pKeyThrottle.reset();
    if (CMainFrame* pMain = CMainFrame::GetGlobal())
        pMain->UnregisterIoView(this);
    if (m_pIoViewMerchChangeSrc == this)
        m_pIoViewMerchChangeSrc = nullptr;
}

// ---- window life ------------------------------------------------------------------------------

int CIoViewBase::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CControlBase::OnCreate(lpCreateStruct) == -1)
        return -1;
    if (CMainFrame* pMain = VBMainFrame())
        m_iTabId = pMain->GetNextRandom();
    // Derived views take their face again once they are set up; until then the view draws
    // in the face in use rather than in a table of zeros.
    InitialIoViewFace(this);
    m_pKeyThrottle = std::make_unique<CKeyRepeatFilter>(100, 200);
    m_pKeyThrottle->RegisterKeys({VK_PRIOR, VK_NEXT});
    m_bIgnoredReqTimerOn = true;
    ArmIgnoredReqTimer();
    PostMessage(kMsgFromXmlDone, 0, 0);
    return 0;
}

LRESULT CIoViewBase::OnMsgFromXmlDone(WPARAM, LPARAM)
{
    m_bFromXmlDone = TRUE;
    OnFromXmlDone();
    return 0;
}

void CIoViewBase::OnSize(UINT nType, int cx, int cy)
{
    CControlBase::OnSize(nType, cx, cy);
    GetClientRect(&m_RectClient);
}

void CIoViewBase::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kTimerIgnoredReq && m_bHasIgnoreLastViewDataReq && IsNowCanReqData()) {
        m_bHasIgnoreLastViewDataReq = FALSE;
        OnVDataForceUpdate();
    }
    CControlBase::OnTimer(nIDEvent);
}

LRESULT CIoViewBase::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A view that shows again (it paints, it is shown or placed) asks again for what it was
    // refused while it could not ask.
    if (message == WM_PAINT || message == WM_SHOWWINDOW || message == WM_WINDOWPOSCHANGED)
        ArmIgnoredReqTimer();
    const LRESULT lResult = CControlBase::WindowProc(message, wParam, lParam);
    if (message == WM_TIMER && wParam == kTimerIgnoredReq && m_hWnd && m_bIgnoredReqTimerArmed) {
        // Whatever the view's OnTimer did with the tick (a hidden view may ignore it): nothing
        // waits any more, or the view cannot ask yet. The timer rests until a request is
        // dropped again or the view shows again, instead of ticking meanwhile.
        KillTimer(kTimerIgnoredReq);
        m_bIgnoredReqTimerArmed = false;
        if (m_bHasIgnoreLastViewDataReq && IsNowCanReqData())
            ArmIgnoredReqTimer();  // refused again while it may ask: once more
    }
    return lResult;
}

BOOL CIoViewBase::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void CIoViewBase::OnPaint()
{
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    CMemDC dcMem(&dc, &rc);
    if (m_bBiSplitTrackDel || !DrawPlainFace(dcMem, rc))
        dcMem.FillSolidRect(rc, m_bBiSplitTrackDel ? RGB(0, 0, 255) : RGB(0, 0, 0));
}

bool CIoViewBase::DrawCaptionFace(CDC& dc, const CRect& rc)
{
    dc.FillSolidRect(rc, GetIoViewColor(ESCBackground));
    const CString StrCaption = CIoViewManager::GetIoViewShowName(this);
    if (!StrCaption.IsEmpty()) {
        CFont* pOld = dc.SelectObject(GetIoViewFontObject(ESFText));
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(GetIoViewColor(ESCText));
        CRect rcText(rc);
        dc.DrawText(StrCaption, rcText, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        dc.SelectObject(pOld);
    }
    return true;
}

void CIoViewBase::PostNcDestroy()
{
    if (CMainFrame* pMain = VBMainFrame(); pMain && pMain->GetHotKeyTarget() == this)
        pMain->SetHotKeyTarget(nullptr, CMainFrame::kHotKeyTargetFrame);
    // The F10 page dialog this view opened goes with it. Not deleted here: the view's manager
    // or container owns it.
    CDlgWebF10::CloseWebF10Dialog(this);
    CControlBase::PostNcDestroy();
}

void CIoViewBase::OnPostToMainFrame(UINT nID)
{
    if (CWnd* pMain = AfxGetMainWnd(); pMain && pMain->m_hWnd)
        pMain->PostMessage(WM_COMMAND, MAKEWPARAM(nID, 0), 0);
}

// ---- queries ------------------------------------------------------------------------------------

CFormularContent* CIoViewBase::GetFomular(const CString& StrName) const
{
    return ::GetFomular(StrName);
}

int CIoViewBase::GetIoViewGroupId() const
{
    if (m_pIoViewManager)
        return (m_pIoViewManager->m_hWnd && ::IsWindow(m_pIoViewManager->m_hWnd)) ? m_pIoViewManager->GetGroupId() : 0;
    if (!m_hWnd)
        return 0;
    for (CWnd* p = GetParent(); p; p = p->GetParent()) {
        CWnd* pParent = p->GetParent();
        if (pParent && pParent->IsKindOf(RUNTIME_CLASS(CIoViewManager)))
            return static_cast<CIoViewManager*>(pParent)->GetGroupId();
    }
    return 0;
}

bool CIoViewBase::IsActiveInFrame()
{
    if (!m_hWnd)
        return false;
    CFrameWnd* pFrame = GetParentFrame();
    CView* pActive = pFrame ? pFrame->GetActiveView() : nullptr;
    if (!pActive || !pActive->IsKindOf(RUNTIME_CLASS(CPlexarView)))
        return false;
    auto* pPlexar = static_cast<CPlexarView*>(pActive);
    return VBPlexarViewOf(this) == pPlexar && pPlexar->GetIoViewManager().GetActiveIoView() == this;
}

BOOL CIoViewBase::ParentIsIoView()
{
    CWnd* pParent = m_hWnd ? GetParent() : nullptr;
    return pParent && pParent->IsKindOf(RUNTIME_CLASS(CIoViewBase));
}

CIoViewBase* CIoViewBase::GetResourceReort()
{
    if (!m_hResourceReport || !::IsWindow(m_hResourceReport))
        return nullptr;
    CWnd* pWnd = CWnd::FromHandlePermanent(m_hResourceReport);
    return (pWnd && pWnd->IsKindOf(RUNTIME_CLASS(CIoViewBase))) ? static_cast<CIoViewBase*>(pWnd) : nullptr;
}

int CIoViewBase::GetParentPlexarViewDragFlag()
{
    CPlexarView* pPlexar = m_hWnd ? VBPlexarViewOf(this) : nullptr;
    return pPlexar ? pPlexar->m_bDragging : 0;
}

void CIoViewBase::SetIndexPreNext(int iIndex)
{
    if (m_pIoViewManager && iIndex >= 0 && iIndex < m_pIoViewManager->GetIoViewCount())
        m_iIndexPreNext = iIndex;
}

void CIoViewBase::SetBiSplitTrackDelFlag(DWORD dwFlag)
{
    const BOOL bWas = m_bBiSplitTrackDel;
    m_bBiSplitTrackDel = dwFlag ? TRUE : FALSE;
    if (bWas && !m_bBiSplitTrackDel)
        OnVDataForceUpdate();
}

BOOL CIoViewBase::IsNowCanRefreshUI()
{
    if (!m_hWnd)
        return FALSE;
    CMPIChildFrame* pFrame = VBChildFrameOf(this);
    CMainFrame* pMain = VBMainFrame();
    if (pFrame && pMain) {
        if (VBCoveredByMaximisedPage(pMain, pFrame))
            return FALSE;
        if (m_pIoViewManager) {
            CIoViewBase* pCur = m_pIoViewManager->GetIoView(m_pIoViewManager->GetCurTab());
            if (!pCur || pCur->m_StrTabName != m_StrTabName)
                return FALSE;
        }
    }
    return IsWindowVisible();
}

void CIoViewBase::OnIoViewActive()
{
    m_bActive = IsActiveInFrame() ? TRUE : FALSE;
}

void CIoViewBase::GetMerchXmls(CArray<CMerch*, CMerch*>& aMerchs)
{
    aMerchs.RemoveAll();
    if (CMerch* pMerch = GetMerchXml())
        aMerchs.Add(pMerch);
}

BOOL CIoViewBase::IsDragEnabled() const
{
    const T_IoViewObject* pObject = CIoViewManager::FindIoViewObjectByIoView(this);
    return (pObject && pObject->m_bDragView) ? TRUE : FALSE;
}

bool CIoViewBase::CanLoadUrl()
{
    return m_pIoViewManager && m_pIoViewManager->GetActiveIoView() == this;
}

// ---- redraw lock ----------------------------------------------------------------------------------

void CIoViewBase::LockRedraw()
{
    if (m_bLockRedraw)
        return;
    m_aLockedChildren.clear();
    m_bLockedSelf = false;
    if (m_hWnd && IsWindowVisible()) {
        // The children's own style: once the view stops drawing it reports them hidden.
        std::vector<CWnd*> aChildren;
        for (CWnd* pChild = GetWindow(GW_CHILD); pChild; pChild = pChild->GetWindow(GW_HWNDNEXT))
            if (pChild->GetStyle() & WS_VISIBLE)
                aChildren.push_back(pChild);
        SendMessage(WM_SETREDRAW, FALSE, 0);
        m_bLockedSelf = true;
        for (CWnd* pChild : aChildren) {
            if (pChild->IsKindOf(RUNTIME_CLASS(CIoViewBase)))
                static_cast<CIoViewBase*>(pChild)->LockRedraw();
            pChild->SendMessage(WM_SETREDRAW, FALSE, 0);
            m_aLockedChildren.push_back(pChild->m_hWnd);
        }
    }
    m_bLockRedraw = TRUE;
}

void CIoViewBase::UnLockRedraw()
{
    if (!m_bLockRedraw)
        return;
    m_bLockRedraw = FALSE;
    // WM_SETREDRAW FALSE took WS_VISIBLE away: the windows locked are those remembered.
    if (m_hWnd && m_bLockedSelf) {
        SendMessage(WM_SETREDRAW, TRUE, 0);
        Invalidate();
    }
    m_bLockedSelf = false;
    for (HWND hChild : m_aLockedChildren) {
        CWnd* pChild = ::IsWindow(hChild) ? CWnd::FromHandlePermanent(hChild) : nullptr;
        if (!pChild)
            continue;
        pChild->SendMessage(WM_SETREDRAW, TRUE, 0);
        if (pChild->IsKindOf(RUNTIME_CLASS(CIoViewBase)))
            static_cast<CIoViewBase*>(pChild)->UnLockRedraw();
    }
    m_aLockedChildren.clear();
}

// ---- notifications and keys -----------------------------------------------------------------------

BOOL CIoViewBase::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (const auto* pHdr = reinterpret_cast<const NMHDR*>(lParam)) {
        const int iCode = int(pHdr->code);
        if (iCode == -2 || iCode == -3 || iCode == -100) {
            const T_IoViewObject* pObject = CIoViewManager::FindIoViewObjectByIoView(this);
            if (pObject && pObject->m_bMerchListView)
                m_pIoViewMerchChangeSrc = this;
        }
    }
    return CControlBase::OnNotify(wParam, lParam, pResult);
}

BOOL CIoViewBase::PreTranslateMessage(MSG* pMsg)
{
    CMainFrame* pMain = VBMainFrame();
    const bool bCtrl = ::GetKeyState(VK_CONTROL) < 0;
    const bool bShift = ::GetKeyState(VK_SHIFT) < 0;
    const bool bOrdinary = GetIoViewType() == EIVTSingleMerch;

    if (pMsg->message == WM_RBUTTONDOWN) {
        if (GetStdMenuEnable(pMsg)) {
            DoShowStdPopupMenu();
            return TRUE;
        }
    } else if (pMsg->message == WM_KEYDOWN || pMsg->message == WM_SYSKEYDOWN) {
        const UINT nKey = UINT(pMsg->wParam);
        const bool bAlt = (pMsg->lParam & (1 << 29)) != 0;
        switch (nKey) {
        case VK_UP:
        case VK_DOWN:
            if (bCtrl) {
                ChangeFontByUpDownKey(nKey == VK_UP ? 1 : 0);
                return TRUE;
            }
            break;
        case VK_PRIOR:
        case VK_NEXT:
            if (!bOrdinary)
                break;
            if (!m_pKeyThrottle || m_pKeyThrottle->IsTooSoon(int(nKey)))
                return FALSE;
            if (m_pMerchXml) {
                m_pIoViewMerchChangeSrc = nullptr;
                if (IsKindOf(RUNTIME_CLASS(CIoViewChart)) && !IsKindOf(RUNTIME_CLASS(CIoViewExpTrend))) {
                    CMerch* pStep = static_cast<CIoViewChart*>(this)->GetPrevNextMerch(nKey == VK_PRIOR);
                    if (pStep && pMain) {
                        pMain->OnViewMerchChanged(this, pStep);
                        return TRUE;
                    }
                }
            }
            break;
        case VK_ESCAPE:
            // Open pop-ups (the keyboard spirit, drop-down lists, tips) close first: the
            // frame takes the key for them.
            if (pMain && pMain->HasOpenPopup())
                return FALSE;
            if (CPlexarView* pPlexar = VBPlexarViewOf(this)) {
                if (pPlexar->IsF9MaxView() && pMain && pMain->ToggleViewZoom(this))
                    return TRUE;
                if (DealEscKey(TRUE))
                    return TRUE;
                // The chart takes back its cross cursor or drawing tool; the page stays.
                if (auto* pChart = dynamic_cast<CIoViewChart*>(this))
                    pChart->TakeBackEscapeState();
                return TRUE;
            }
            break;
        case 'Z':
            // A list's merchandise is its selected row (GetMerchXml), as the menu's items take it.
            if ((bCtrl || bAlt) && GetMerchXml()) {
                UINT nCmd = kVBCmdAddToBlock;
                if (bCtrl && bShift)
                    nCmd = kVBCmdDelFromBlockDlg;
                else if (bCtrl)
                    nCmd = kVBCmdDelFromBlock;
                PostMessage(WM_COMMAND, MAKEWPARAM(nCmd, 0), 0);
                return TRUE;
            }
            break;
        case 'D':
            if (bAlt && GetMerchXml()) {
                PostMessage(WM_COMMAND, MAKEWPARAM(kVBCmdDelFromBlockDlg, 0), 0);
                return TRUE;
            }
            break;
        case 'R':
            if (bCtrl) {
                if (pMain)
                    pMain->PostMessage(WM_COMMAND, MAKEWPARAM(kVBCmdRightsSwitch, 0), 0);
                return TRUE;
            }
            break;
        case 'Q':
            if (bCtrl) {
                PostMessage(WM_COMMAND, MAKEWPARAM(kVBCmdMarkText, 0), 0);
                return TRUE;
            }
            break;
        case 'C':
            if (bCtrl) {
                if (pMain)
                    pMain->PostMessage(WM_COMMAND, MAKEWPARAM(kVBCmdCopyView, 0), 0);
                return TRUE;
            }
            break;
        case VK_BACK:
            if (bOrdinary && pMain) {
                CMerch* pPrev = GetLastCurrentMerch(true);
                if (pPrev) {
                    m_bBackspaceStep = true;
                    pMain->ChangeGroupViewsMerch(this, pPrev);
                    return TRUE;
                }
            }
            break;
        case VK_DELETE:
            if (bCtrl && pMain) {
                CMPIChildFrame* pFrame = VBChildFrameOf(this);
                if (pFrame && !pFrame->IsLockedSplit()) {
                    const UINT nCmd = VBIsActiveCfmUserOnly(pMain) ? kVBCmdDeleteUserPage : kVBCmdDeletePage;
                    pMain->PostMessage(WM_COMMAND, MAKEWPARAM(nCmd, 0), 0);
                    return TRUE;
                }
            }
            break;
        default:
            break;
        }
    } else if ((pMsg->message == WM_KEYUP || pMsg->message == WM_SYSKEYUP) && bOrdinary) {
        const UINT nKey = UINT(pMsg->wParam);
        if (nKey == VK_PRIOR || nKey == VK_NEXT) {
            if (pMain)
                pMain->OnViewMerchChanged(this, m_pMerchXml);
        } else if (nKey == VK_BACK && m_bBackspaceStep) {
            m_bBackspaceStep = false;
            if (pMain)
                pMain->OnViewMerchChanged(this, m_pMerchXml);
            return TRUE;
        }
    }
    return CControlBase::PreTranslateMessage(pMsg);
}

// ---- merchandise history --------------------------------------------------------------------------

void CIoViewBase::AddLastCurrentMerch(CMerch* pMerch)
{
    std::vector<CMerch*>& a = VBLastMerchs();
    if (!pMerch || (!a.empty() && a.back() == pMerch))
        return;
    for (size_t i = a.size(); i-- > 0;)
        if (a[i] == pMerch) {
            a.erase(a.begin() + std::ptrdiff_t(i));
            break;
        }
    a.push_back(pMerch);
}

CMerch* CIoViewBase::GetLastCurrentMerch(bool bRemove)
{
    std::vector<CMerch*>& a = VBLastMerchs();
    if (a.size() < 2)
        return nullptr;
    CMerch* pPrev = a[a.size() - 2];
    if (bRemove)
        a.resize(a.size() - 2);
    return pPrev;
}

CMerch* CIoViewBase::GetLatestViewedMerch()
{
    const std::vector<CMerch*>& a = VBLastMerchs();
    return a.empty() ? nullptr : a.back();
}

int CIoViewBase::GetLastCurrentMerchCount()
{
    return int(VBLastMerchs().size());
}

void CIoViewBase::ClearLastCurrentMerchs()
{
    VBLastMerchs().clear();
}

// ---- bringing to front ------------------------------------------------------------------------------

void CIoViewBase::BringIoViewToFront(const CString& StrTabName)
{
    CMainFrame* pMain = VBMainFrame();
    CMPIChildFrame* pFrame = VBChildFrameOf(this);
    if (!pMain || !pFrame)
        return;
    for (CWnd* p = GetParent(); p; p = p->GetParent())
        if (p->IsKindOf(RUNTIME_CLASS(CTabSplitWnd))) {
            static_cast<CTabSplitWnd*>(p)->SetPageByIoView(this);
            break;
        }
    CPlexarView* pPlexar = VBPlexarViewOf(this);
    CPlexarView* pMax = CPlexarView::GetF9MaxPlexarView(pFrame);
    if (pMax && pMax != pPlexar)
        pMain->ToggleViewZoom(this);
    if (m_pIoViewManager) {
        int iIndex = -1;
        for (int i = 0; i < m_pIoViewManager->GetIoViewCount(); ++i)
            if (m_pIoViewManager->GetIoView(i) == this)
                iIndex = i;
        if (iIndex < 0)
            return;
        m_pIoViewManager->SetCurTab(iIndex);
        m_pIoViewManager->ShowCurTabIoView();
    }
    if (auto* pReport = dynamic_cast<CIoViewReport*>(this)) {
        // A list asked for a tab it does not hold shows its first one; its merchandise is
        // then brought into view and selected.
        if (!StrTabName.IsEmpty() && !pReport->HasTabNamed(StrTabName))
            pReport->SetTab(0);
        if (m_pMerchXml)
            pReport->LocateMerch(m_pMerchXml);
    }
    pMain->MDIActivate(pFrame);
    if (pPlexar) {
        if (pFrame->IsIconic())
            pFrame->ShowWindow(SW_SHOWNA);
        pFrame->SetActiveView(pPlexar);
    }
}
