/*
 * Keeps a list of views and a tab strip in step, tab i standing for view i, and shows the view of
 * the current tab. A tab change arrives in OnTabSelChange; ShowCurTabIoView then shows one view,
 * hides the others, lays out through RecalcLayout and reports the active view to the main frame.
 * Views also carry a rank, 0 for the latest added or activated, which adding, removing and
 * ActivateTabByIndex maintain. Code that removes a view must take it from the list, remove its tab
 * and delete it. The same object passes on group changes, hides the neighbouring splitter pane and
 * paints the border.
 */
#include "ioview/base/IoViewManager.h"

#include "app/AppServices.h"
#include "app/CfmManager.h"
#include "app/MainFrm.h"
#include "app/PlexarView.h"
#include "commonlib/ImageUtil.h"
#include "commonlib/PathFactory.h"
#include "ctrlpack/BiSplitterWnd.h"
#include "ctrlpack/FaceScheme.h"
#include "ctrlpack/NewMenu.h"
#include "ctrlpack/SkinManager.h"
#include "ctrlpack/TabSplitWnd.h"
#include "ioview/base/IoViewBase.h"
#include "ioview/base/IoViewManagerBase.h"
#include "ioview/base/MPIChildFrame.h"
#include "ioview/kline/IoViewKLine.h"
#include "line5/Line5Program.h"
#include "quotemodel/Language.h"

#include <algorithm>
#include <memory>

IMPLEMENT_DYNAMIC(CIoViewManager, CControlBase)

BEGIN_MESSAGE_MAP(CIoViewManager, CControlBase)
    ON_WM_PAINT()
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_TIMER()
    ON_WM_ERASEBKGND()
    ON_NOTIFY(TCN_SELCHANGE, CIoViewManager::kTabWndId, &CIoViewManager::OnTabSelChange)
    ON_MESSAGE(UM_IOVIEW_TITLE_COMMAND, &CIoViewManager::OnMsgTitleBarCommand)
    ON_MESSAGE(UM_IOVIEW_CLOSE_CURRENT, &CIoViewManager::OnMsgCloseCurrentView)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

CMainFrame* MainFrame()
{
    // Null when there is no main window or it is of another class, so callers test the result.
    return DYNAMIC_DOWNCAST(CMainFrame, AfxGetMainWnd());
}

CString Translate(LPCWSTR pszKey, LPCWSTR pszDefault)
{
    return CLanguage::GetInistance().TranslateText(pszKey, pszDefault);
}

CMPIChildFrame* ChildFrameOf(const CWnd* pWnd)
{
    // The search starts at the parent, so pWnd itself is not considered, and the nearest frame
    // wins. A null window gives null.
    for (CWnd* p = pWnd ? pWnd->GetParent() : nullptr; p; p = p->GetParent())
        if (CMPIChildFrame* pFrame = DYNAMIC_DOWNCAST(CMPIChildFrame, p))
            return pFrame;
    return nullptr;
}

CPlexarView* PlexarViewAbove(const CWnd* pWnd)
{
    for (CWnd* p = pWnd ? pWnd->GetParent() : nullptr; p; p = p->GetParent())
        if (CPlexarView* pView = DYNAMIC_DOWNCAST(CPlexarView, p))
            return pView;
    return nullptr;
}

} // namespace

// Ends the life of a view: the pointer is dead afterwards, so it must not stay in m_IoViewPtrs.
// The window goes before the object because a window destroyed from the CWnd destructor would no
// longer reach the derived class's handlers. A view whose window already went down with its parent
// is just deleted.
void CIoViewManager::DestroyAndDeleteView(CIoViewBase* pView)
{
    if (!pView)
        return;
    if (::IsWindow(pView->GetSafeHwnd()))
        pView->DestroyWindow();
    delete pView;
}

// ---- construction --------------------------------------------------------------------------------

CIoViewManager::CIoViewManager()
{
    m_iControlFlag = 0;
    m_RectClient = CRect(-1, -1, -1, -1);
    // Runs before the tab strip has a window; OnCreate applies the colours again once it has one.
    ApplyTabColours();
    TranslateIoViewObjects();
}

CIoViewManager::~CIoViewManager()
{
    // Repeats the call in OnDestroy, so that the notify center keeps no pointer to this object if
    // that handler did not run.
    CUiNotifyCenter::GetInistance()->UnRegister(this);
    for (CIoViewBase* pView : m_IoViewPtrs)
        DestroyAndDeleteView(pView);
    m_IoViewPtrs.clear();
    // RecalcLayout loads these on first use and keeps them here, so they are freed here; either
    // may still be null.
    delete m_pImageLeftTabBlack;
    delete m_pImageLeftTabWhite;
}

BOOL CIoViewManager::Create(DWORD dwStyle, CWnd* pParent, UINT nID)
{
    return CControlBase::Create(dwStyle, pParent, CRect(0, 0, 0, 0), nID);
}

int CIoViewManager::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CControlBase::OnCreate(lpCreateStruct) == -1)
        return -1;
    // A strip that cannot be created fails the creation of the whole window through the -1.
    if (!m_GuiTabWnd.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, kTabWndId))
        return -1;
    m_GuiTabWnd.SetUserCB(this);
    ApplyTabColours();

    // The group of the nearest tab page or page frame above.
    for (CWnd* p = GetParent(); p; p = p->GetParent()) {
        // Whichever is nearer decides: a tab page inside a frame hides the frame's group id. With
        // neither above, m_iGroupId keeps its value.
        if (CTabSplitWnd* pTab = DYNAMIC_DOWNCAST(CTabSplitWnd, p)) {
            m_iGroupId = int(pTab->GetGroupID());
            break;
        }
        if (CMPIChildFrame* pFrame = DYNAMIC_DOWNCAST(CMPIChildFrame, p)) {
            m_iGroupId = pFrame->GetLockedGroupId();
            break;
        }
    }
    m_GuiTabWnd.SetTipTitle(Translate(L"IoViewManager_280_0", L"业务视图"));
    if (CMPIChildFrame* pFrame = ChildFrameOf(this))
        pFrame->AddIoViewManager(this);
    CUiNotifyCenter::GetInistance()->Register(this);
    return 0;
}

void CIoViewManager::OnDestroy()
{
    CControlBase::OnDestroy();
    // The frame can still be found here, since the window keeps its handle and parents during
    // WM_DESTROY. The view objects stay in the list until the destructor or DeleteAllIoViews
    // deletes them.
    if (CMPIChildFrame* pFrame = ChildFrameOf(this))
        pFrame->RemoveIoViewManager(this);
    CUiNotifyCenter::GetInistance()->UnRegister(this);
}

// ---- views and tabs ------------------------------------------------------------------------------

BOOL CIoViewManager::AddIoView(CIoViewBase* pView)
{
    // A view listed twice would later be deleted twice, so a duplicate is refused just like null.
    if (!pView || std::find(m_IoViewPtrs.begin(), m_IoViewPtrs.end(), pView) != m_IoViewPtrs.end())
        return FALSE;
    // Set before Create, so that the manager is already known while the view's window is being
    // created.
    pView->SetIoViewManager(this);
    // A manager without a window stores the view without one too. If the creation fails, the view
    // is not listed and stays with the caller.
    if (!pView->m_hWnd && m_hWnd) {
        LPCTSTR pszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW));
        if (!pView->Create(pszClass, L"", WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), this,
                           kControlId))
            return FALSE;
    }
    m_IoViewPtrs.push_back(pView);

    // The view's own tab names come first and the object table's entry second; a missing
    // traditional name without an entry is converted from the simplified one.
    const T_IoViewObject* pObject = FindIoViewObjectByIoView(pView);
    CString StrName = pView->m_StrTabName, StrTrad = pView->m_StrTabTradName;
    if (StrName.IsEmpty() && pObject)
        StrName = pObject->m_StrName;
    if (StrTrad.IsEmpty())
        StrTrad = pObject ? pObject->m_StrTradName : CLanguage::ConvertTS(StrName, FALSE);
    m_GuiTabWnd.Addtab(StrName, StrTrad, pObject ? (LPCTSTR)pObject->m_StrShortName : L"",
                       pObject ? (LPCTSTR)pObject->m_StrExplain : L"", L"");

    // The new view takes rank 0 and pushes the rest back: with A at 0 and B at 1, adding C gives C
    // 0, A 1, B 2.
    for (CIoViewBase* p : m_IoViewPtrs)
        if (p && p != pView)
            p->SetIndexPreNext(p->GetIndexPreNext() + 1);
    pView->SetIndexPreNext(0);
    // Runs after the tab was added, so the index it uses means the same entry in both lists.
    TrimIoViews();
    return TRUE;
}

// Removes at most one view per call and looks only at the first three places, passing over K-line
// views. With a K-line view at 0 and another kind at 1, the view at 1 goes. If the first three are
// K-line views, the count stays above the limit and the result is 0.
int CIoViewManager::TrimIoViews()
{
    if (GetIoViewCount() <= m_iMaxIoViewCount)
        return 0;
    for (int i = 0; i < 3 && i < GetIoViewCount(); ++i) {
        CIoViewBase* pView = m_IoViewPtrs[size_t(i)];
        if (!pView || pView->IsKindOf(RUNTIME_CLASS(CIoViewKLine)))
            continue;
        // The view is still alive here because its rank is read to renumber the others; once it is
        // off the list it can be deleted.
        RemoveIoViewAt(i);
        // The tab goes with its view, so tabs and views keep in step.
        RemoveTab(i);
        DestroyAndDeleteView(pView);
        return 1;
    }
    return 0;
}

// Takes the view off the list without deleting it or its tab; the caller does both. Higher ranks
// close the gap: removing rank 1 from 0, 1, 2, 3 turns 2 into 1 and 3 into 2.
void CIoViewManager::RemoveIoViewAt(int iIndex)
{
    if (iIndex < 0 || iIndex >= GetIoViewCount())
        return;
    CIoViewBase* pRemoved = m_IoViewPtrs[size_t(iIndex)];
    if (pRemoved) {
        const int iRank = pRemoved->GetIndexPreNext();
        for (CIoViewBase* p : m_IoViewPtrs)
            if (p && p != pRemoved && p->GetIndexPreNext() > iRank)
                p->SetIndexPreNext(p->GetIndexPreNext() - 1);
    }
    m_IoViewPtrs.erase(m_IoViewPtrs.begin() + iIndex);
}

void CIoViewManager::DeleteAllIoViews()
{
    std::vector<CIoViewBase*> views;
    // The list is emptied before the first view is destroyed, so that anything called back during
    // the destruction finds no half-deleted views.
    views.swap(m_IoViewPtrs);
    for (auto it = views.rbegin(); it != views.rend(); ++it)
        DestroyAndDeleteView(*it);
    m_GuiTabWnd.DeleteAll();
    if (m_hWnd) {
        if (CWnd* pParent = GetParent()) {
            CRect rc;
            pParent->GetClientRect(&rc);
            // Posted rather than sent, so the parent lays itself out at its present size after
            // this call has returned.
            pParent->PostMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(rc.Width(), rc.Height()));
        }
    }
}

// Adds a tab without a view. While the two counts differ, GetActiveIoView does not go by the tab
// index.
void CIoViewManager::AddTab(const CString& StrTitle, const CString& StrText2, const CString& StrText3)
{
    m_GuiTabWnd.Addtab(StrTitle, CLanguage::ConvertTS(StrTitle, FALSE), StrText2, StrText3, L"");
}

// The view at that index is left alone; an index out of range is ignored.
void CIoViewManager::RemoveTab(int iIndex)
{
    if (iIndex >= 0 && iIndex < GetTabCount())
        m_GuiTabWnd.DeleteTab(iIndex);
}

void CIoViewManager::SetTabIcon(int iIndex, int iIcon)
{
    m_GuiTabWnd.SetTabIcon(iIndex, iIcon);
}

int CIoViewManager::GetTabCount() const
{
    return m_GuiTabWnd.GetCount();
}

int CIoViewManager::GetCurTab() const
{
    return m_GuiTabWnd.GetCurtab();
}

// Selects the tab without touching the ranks, unlike ActivateTabByIndex.
BOOL CIoViewManager::SetCurTab(int iTab)
{
    if (iTab < 0 || iTab >= GetTabCount())
        return FALSE;
    m_GuiTabWnd.SetCurtab(iTab, FALSE);
    return TRUE;
}

// -1 steps to the next tab and wraps: with three tabs and tab 2 current, tab 0 follows. An index
// past the end changes nothing and returns the tab count; the other paths return 0, and negative
// values other than -1 do nothing.
int CIoViewManager::SwitchTab(int iIndex)
{
    const int iCount = GetTabCount();
    if (iIndex == -1) {
        if (iCount > 0)
            m_GuiTabWnd.SetCurtab(GetCurTab() + 1 >= iCount ? 0 : GetCurTab() + 1, FALSE);
        return 0;
    }
    if (iIndex >= iCount)
        return iCount;
    if (iIndex >= 0)
        m_GuiTabWnd.SetCurtab(iIndex, FALSE);
    return 0;
}

void CIoViewManager::ActivateTabByIndex(int iIndex)
{
    if (iIndex < 0 || iIndex >= GetTabCount() || iIndex == GetCurTab())
        return;
    m_GuiTabWnd.SetCurtab(iIndex, FALSE);
    CIoViewBase* pChosen = GetIoView(iIndex);
    if (!pChosen)
        return;
    // Only views that were ahead of the chosen one move back. With A 2, B 0, C 1, choosing A gives
    // A 0, B 1, C 2; ranks above the old one stay.
    const int iOldRank = pChosen->GetIndexPreNext();
    for (CIoViewBase* p : m_IoViewPtrs)
        if (p && p != pChosen && p->GetIndexPreNext() < iOldRank)
            p->SetIndexPreNext(p->GetIndexPreNext() + 1);
    pChosen->SetIndexPreNext(0);
}

// Derived classes match too. The loop goes on after a match, so with several matches the last one
// ends up in front. The result is the number of views, whether or not one matched.
int CIoViewManager::ActivateTabByRuntimeClass(CRuntimeClass* pClass)
{
    for (int i = 0; i < GetIoViewCount(); ++i)
        if (CIoViewBase* p = GetIoView(i); p && pClass && p->IsKindOf(pClass))
            ActivateTabByIndex(i);
    return GetIoViewCount();
}

void CIoViewManager::ShowViewAsCurrent(CIoViewBase* pView, bool bLayout)
{
    // The flag and the timer are set before the view is told of its showing, so its handler
    // already finds it marked as shown.
    pView->m_bShowFlag = TRUE;
    pView->SetHasIgnoreLastViewDataReqFlag(true);
    pView->SetKillerTimer(true);
    pView->OnIoViewTabShow();
    // Shown ahead of the layout, because GetActiveIoView, which picks the view to place, may fall
    // back on the first visible window.
    if (pView->m_hWnd)
        pView->ShowWindow(SW_SHOW);
    // HideViewAsOther leaves a view at zero size, so it needs a layout before it is activated.
    // ShowIoViewByTabName passes false and places its views itself.
    if (bLayout && m_hWnd) {
        CRect rc;
        GetClientRect(&rc);
        RecalcLayout(rc);
    }
    pView->OnIoViewActive();
    if (bLayout && pView->m_hWnd)
        pView->Invalidate(TRUE);
}

void CIoViewManager::HideViewAsOther(CIoViewBase* pView)
{
    pView->m_bShowFlag = FALSE;
    pView->SetKillerTimer(false);
    pView->OnIoViewTabHide();
    if (pView->m_hWnd)
        pView->ShowWindow(SW_HIDE);
    pView->OnIoViewDeactive();
    // Shrinking to nothing makes the next layout a real change of size, so the view gets a WM_SIZE
    // when it comes back.
    if (pView->m_hWnd)
        pView->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
}

void CIoViewManager::CheckSplitterForView(CIoViewBase* pView)
{
    // Suspended while CloseCurrentView waits for its timer; OnTimer clears the flag and makes the
    // check then.
    if (m_bDelayPaneCheck || !pView)
        return;
    const T_IoViewObject* pObject = FindIoViewObjectByIoView(pView);
    // A view without a table entry counts as mode 0. The pane is touched only when what the view
    // asks for differs from m_bPaneHidden.
    const int iMode = pObject ? pObject->m_iSplitMaxMode : 0;
    if (iMode != 0 && !m_bPaneHidden)
        UpdateSplitterPane(true, pView, false);
    else if (iMode == 0 && m_bPaneHidden)
        UpdateSplitterPane(false, pView, false);
}

void CIoViewManager::ShowCurTabIoView()
{
    const int iCur = GetCurTab();
    // Views are matched to the tab by index; if iCur matches no view, every view is hidden.
    for (int i = 0; i < GetIoViewCount(); ++i) {
        CIoViewBase* pView = m_IoViewPtrs[size_t(i)];
        if (!pView)
            continue;
        if (i == iCur)
            ShowViewAsCurrent(pView, true);
        else
            HideViewAsOther(pView);
    }
    CheckSplitterForView(GetIoView(iCur));
    NotifyMainFrameActiveIoView(1);
}

// Several views may carry the button's name, and they are shown together. RecalcLayout moves only
// the active view, so the placing is done here. If no name matches, the views are all hidden and
// nothing is laid out.
void CIoViewManager::ShowIoViewByTabName(const T_ManagerTopBtn& Btn)
{
    CIoViewBase* pLastShown = nullptr;
    for (CIoViewBase* pView : m_IoViewPtrs) {
        if (!pView)
            continue;
        if (pView->m_StrTabName == Btn.m_StrName) {
            ShowViewAsCurrent(pView, false);
            pLastShown = pView;
        } else {
            HideViewAsOther(pView);
        }
    }
    if (pLastShown) {
        // The shown views share the view area.
        if (m_hWnd) {
            CRect rc;
            GetClientRect(&rc);
            CRect rcView = rc;
            rcView.DeflateRect(3, 3);
            // The one pixel below the top bar is left for the line that OnPaint draws there.
            if (m_TopBarInfo.HasButtons())
                rcView.top = m_RectTopBar.bottom + 1;
            for (CIoViewBase* pView : m_IoViewPtrs)
                if (pView && pView->m_bShowFlag && pView->m_hWnd)
                    pView->MoveWindow(rcView, TRUE);
        }
        CheckSplitterForView(pLastShown);
    }
}

// ---- current view ----------------------------------------------------------------------------------

CIoViewBase* CIoViewManager::GetActiveIoView() const
{
    const int iCur = GetCurTab();
    // The tab index counts only when a strip side is set and there are as many tabs as views.
    // Otherwise a lone view is taken, then the first visible one, then null.
    if (m_eViewTab != 0 && iCur >= 0 && iCur < GetIoViewCount() && GetTabCount() == GetIoViewCount())
        return m_IoViewPtrs[size_t(iCur)];
    if (GetIoViewCount() == 1)
        return m_IoViewPtrs[0];
    for (CIoViewBase* pView : m_IoViewPtrs)
        if (pView && pView->m_hWnd && pView->IsWindowVisible())
            return pView;
    return nullptr;
}

void CIoViewManager::ActivateCurrentIoView()
{
    if (CIoViewBase* pView = GetActiveIoView())
        pView->OnIoViewActive();
    NotifyMainFrameActiveIoView(1);
    DrawBorder();
}

void CIoViewManager::DeactivateCurrentIoView()
{
    const int iCur = GetCurTab();
    for (int i = 0; i < GetIoViewCount(); ++i) {
        CIoViewBase* pView = m_IoViewPtrs[size_t(i)];
        // One view at most is told: the first in the list that is visible or belongs to the
        // current tab.
        if (pView && ((pView->m_hWnd && pView->IsWindowVisible()) || i == iCur)) {
            pView->OnIoViewDeactive();
            break;
        }
    }
    NotifyMainFrameActiveIoView(0);
    DrawBorder();
}

void CIoViewManager::NotifyMainFrameActiveIoView(int iFlag)
{
    CMainFrame* pMain = MainFrame();
    if (!pMain || !pMain->m_hWnd)
        return;
    // Flag 0 reports a null view. The second argument below is TRUE only for a view whose window
    // still exists.
    CIoViewBase* pView = iFlag ? GetActiveIoView() : nullptr;
    pMain->OnIoViewActiveChanged(pView, (pView && ::IsWindow(pView->GetSafeHwnd())) ? TRUE : FALSE);
}

CIoViewBase* CIoViewManager::FindIoViewByType(UINT uCommandId) const
{
    const T_IoViewObject* pObject = FindIoViewObjectById(uCommandId);
    if (!pObject || !pObject->m_pRuntimeClass)
        return nullptr;
    // The class must be exactly the table's: a view of a derived class does not match, unlike with
    // IsKindOf.
    for (CIoViewBase* pView : m_IoViewPtrs)
        if (pView && pView->GetRuntimeClass() == pObject->m_pRuntimeClass)
            return pView;
    return nullptr;
}

CIoViewBase* CIoViewManager::FindOrCreateIoViewByType(UINT uCommandId, BOOL bCreate)
{
    CMainFrame* pMain = MainFrame();
    const T_IoViewObject* pObject = FindIoViewObjectById(uCommandId);
    if (!pMain || !pObject)
        return nullptr;
    // Views without a window are passed over here, so one of them does not stop a new view from
    // being made.
    for (CIoViewBase* pView : m_IoViewPtrs)
        if (pView && pView->m_hWnd && pView->GetRuntimeClass() == pObject->m_pRuntimeClass)
            return pView;
    return bCreate ? pMain->CreateIoViewByType(int(uCommandId), 0, this) : nullptr;
}

// ---- view groups -----------------------------------------------------------------------------------

void CIoViewManager::SetGroupId(int iGroupId)
{
    if (iGroupId == m_iGroupId)
        return;
    // Remembers the last nonzero group for RestoreGroupId: going from 3 to 0 keeps 3, while going
    // from 0 to 5 leaves the remembered id as it was.
    if (m_iGroupId != 0)
        m_iPreGroupId = m_iGroupId;
    m_iGroupId = iGroupId;
    NotifyIoViewsGroupIdChange(iGroupId);
}

int CIoViewManager::NotifyIoViewsGroupIdChange(int iGroupId)
{
    for (CIoViewBase* pView : m_IoViewPtrs)
        if (pView)
            pView->OnIoViewGroupIdChange(iGroupId);
    return GetIoViewCount();
}

// With bMerchOnly the manager stays in its own group and its views just receive the other group's
// merchandise. Its own group, or a group without merchandise, changes nothing.
void CIoViewManager::ApplyGroupMerch(int iGroupId, bool bMerchOnly)
{
    if (!bMerchOnly) {
        SetGroupId(iGroupId);
        return;
    }
    if (iGroupId == m_iGroupId)
        return;
    CMainFrame* pMain = MainFrame();
    CMerch* pMerch = pMain ? pMain->GetGroupMerch(iGroupId) : nullptr;
    if (!pMerch)
        return;
    for (CIoViewBase* pView : m_IoViewPtrs)
        if (pView && pView->m_hWnd)
            pView->OnVDataMerchChanged(pMerch->GetMarketId(), pMerch->GetCode(), pMerch);
}

// The counterpart of ClearGroupId: clearing group 3 keeps 3 aside and sets 0, and restoring brings
// 3 back. It acts only while the id is 0, so a group set in the meantime is not overwritten.
void CIoViewManager::RestoreGroupId()
{
    if (m_iGroupId != 0)
        return;
    m_iGroupId = m_iPreGroupId;
    NotifyIoViewsGroupIdChange(m_iGroupId);
}

void CIoViewManager::ClearGroupId()
{
    if (m_iGroupId == 0)
        return;
    m_iPreGroupId = m_iGroupId;
    m_iGroupId = 0;
    NotifyIoViewsGroupIdChange(0);
}

void CIoViewManager::SetLockGroupId(bool bLock)
{
    if (bLock)
        RestoreGroupId();
    else
        ClearGroupId();
}

// ---- splitter --------------------------------------------------------------------------------------

bool CIoViewManager::IsFrameF9Max() const
{
    CMPIChildFrame* pFrame = ChildFrameOf(this);
    return pFrame && CPlexarView::GetF9MaxPlexarView(pFrame) != nullptr;
}

// Null stands for the current tab's view, which must have a nonzero mode. A given view skips that
// test, though UpdateSplitterPane still applies its mode. The forced call hides the pane again
// even if it is already marked hidden.
void CIoViewManager::MaximizeIoViewInSplitter(CIoViewBase* pView)
{
    if (!pView) {
        pView = GetIoView(GetCurTab());
        const T_IoViewObject* pObject = FindIoViewObjectByIoView(pView);
        if (!pView || !pObject || pObject->m_iSplitMaxMode == 0)
            return;
    }
    UpdateSplitterPane(true, pView, true);
}

void CIoViewManager::UpdateSplitterPane(bool bMaximize, CIoViewBase* pView, bool bForce)
{
    CPlexarView* pPage = PlexarViewAbove(pView);
    CBiSplitterWnd* pSplitter = pPage ? DYNAMIC_DOWNCAST(CBiSplitterWnd, pPage->GetParent()) : nullptr;
    if (!pSplitter)
        return;
    // The two panes are numbered 0 and 1, so 1 minus the page's own number is its neighbour.
    const UINT uOther = UINT(1 - pSplitter->GetViewPaneID(pPage));
    if (bMaximize) {
        const T_IoViewObject* pObject = FindIoViewObjectByIoView(pView);
        if (!pObject)
            return;
        const bool bVert = pSplitter->BeVSplit() != 0;
        const int iMode = pObject->m_iSplitMaxMode;
        // Mode 1 acts only in a vertical split, mode 2 only in the other kind, mode 3 in both; any
        // other mode leaves the pane as it is.
        const bool bApplies = iMode == 3 || (iMode == 1 && bVert) || (iMode == 2 && !bVert);
        if (bApplies && (!m_bPaneHidden || bForce)) {
            // While a page of the frame is F9-maximised, the splitter itself is left alone, but
            // m_bPaneHidden still records the state asked for.
            if (!IsFrameF9Max())
                pSplitter->HidePane(uOther);
            m_bPaneHidden = 1;
        }
    } else if (m_bPaneHidden || bForce) {
        if (!IsFrameF9Max())
            pSplitter->ShowPane(uOther);
        m_bPaneHidden = 0;
    }
}

// ---- layout ----------------------------------------------------------------------------------------

void CIoViewManager::SetViewTab(int eViewTab)
{
    if (eViewTab == m_eViewTab)
        return;
    m_eViewTab = eViewTab;
    if (m_hWnd) {
        CRect rc;
        GetClientRect(&rc);
        RecalcLayout(rc);
    }
}

// Cuts the tab strip off one side, then the top bar off what remains, and gives the rest to the
// active view. The order matters: the top bar is laid out in the rectangle the strip has left.
void CIoViewManager::RecalcLayout(const CRect& rect)
{
    CRect rcTab = rect, rcView = rect;
    // The 3-pixel margin leaves room for the border that DrawBorderOn draws around the views.
    rcTab.DeflateRect(3, 3);
    rcView.DeflateRect(3, 3);
    const int n = GetIoViewCount();
    bool bShowTab = !(n == 1 && m_bAutoHide == 1);
    if (bShowTab) {
        switch (m_eViewTab) {
        case 1: {
            rcTab.right = rcTab.left + 22;
            rcView.left = rcTab.right;
            if (m_bTabFixWidth)
                rcTab.bottom = n * m_iTabFixWidth + 10;
            m_GuiTabWnd.SetALingTabs(CGuiTabWnd::EALeft);
            // A reference to the member for the current skin, so the picture loaded below is kept
            // and each skin's file is read again only if loading gave nothing.
            Gdiplus::Image*& pImage =
                CSkinManager::GetSkinType() == ESTWhite ? m_pImageLeftTabWhite : m_pImageLeftTabBlack;
            if (!pImage) {
                CString StrPath = CPathFactory::GetResourcePath() +
                                  (CSkinManager::GetSkinType() == ESTWhite ? L"/image/SkinWhite/leftbar/LeftTab.png"
                                                                           : L"/image/SkinBlack/leftbar/LeftTab.png");
                pImage = ImageFromFile(StrPath);
            }
            if (pImage) {
                m_GuiTabWnd.SetPngBkGround(pImage, pImage, 3, 597);
                m_GuiTabWnd.SetGraphicStyle(1);
            }
            m_GuiTabWnd.SetLayoutStyle(1);
            break;
        }
        case 2:
            rcTab.left = rcTab.right - 22;
            rcView.right = rcTab.left;
            if (m_bTabFixWidth)
                rcTab.bottom = n * m_iTabFixWidth + 10;
            m_GuiTabWnd.SetALingTabs(CGuiTabWnd::EARight);
            break;
        case 3:
            // With a client top of 0 and a tab height of 20, the strip runs from 3 to 23 and the
            // view begins at 24.
            rcTab.bottom = rcTab.top + m_iTabFixHeight;
            rcView.top = rcTab.bottom + 1;
            if (m_bTabFixWidth)
                rcTab.right = n * m_iTabFixWidth + 10;
            m_GuiTabWnd.SetALingTabs(CGuiTabWnd::EATop);
            break;
        case 4:
            // The view's bottom is set first and the strip is derived from it: for a client height
            // of 300 and a tab height of 20 the view ends at 276 and the strip takes 277 to 297.
            rcView.bottom = rcView.bottom - 1 - m_iTabFixHeight;
            rcTab.top = rcView.bottom + 1;
            rcTab.bottom = rcTab.top + m_iTabFixHeight;
            if (m_bTabFixWidth)
                rcTab.right = n * m_iTabFixWidth + 10;
            m_GuiTabWnd.SetALingTabs(CGuiTabWnd::EABottom);
            break;
        default:
            // Without a known side there is no strip, and the view keeps the whole inner
            // rectangle.
            bShowTab = false;
            break;
        }
    }
    if (bShowTab && IsFrameF9Max()) {
        // The maximised view takes the full rectangle, including the margin otherwise left for the
        // border.
        rcView = rect;
        bShowTab = false;
    }
    if (m_GuiTabWnd.m_hWnd) {
        if (bShowTab) {
            m_GuiTabWnd.SetTabFixSize(m_bTabFixWidth ? m_iTabFixWidth : 0);
            m_GuiTabWnd.MoveWindow(rcTab);
            m_RectTab = rcTab;
            m_GuiTabWnd.ShowWindow(SW_SHOW);
        } else {
            m_GuiTabWnd.ShowWindow(SW_HIDE);
        }
    }
    if (m_TopBarInfo.HasButtons()) {
        LayoutTopBar(rcView);
        rcView.top = m_RectTopBar.bottom + 1;
    }
    CIoViewBase* pActive = GetActiveIoView();
    // Runs once, at the first layout with a real size: each inactive view is given the true view
    // rectangle and then shrunk again, both without repainting. An empty rectangle leaves the flag
    // set for a later pass.
    if (!rect.IsRectEmpty() && m_bFromXml) {
        for (CIoViewBase* pView : m_IoViewPtrs) {
            if (!pView || pView == pActive || !pView->m_hWnd)
                continue;
            pView->MoveWindow(rcView, FALSE);
            pView->MoveWindow(CRect(0, 0, 0, 0), FALSE);
        }
        m_bFromXml = 0;
    }
    if (pActive && pActive->m_hWnd)
        pActive->MoveWindow(rcView, TRUE);
    if (m_TopBarInfo.HasButtons())
        SelectTopBarButton(m_iSelTopBtnId);
}

void CIoViewManager::OnSize(UINT nType, int cx, int cy)
{
    CControlBase::OnSize(nType, cx, cy);
    RecalcLayout(CRect(0, 0, cx, cy));
}

// ---- title-bar commands, timer, keys ---------------------------------------------------------------

LRESULT CIoViewManager::OnMsgTitleBarCommand(WPARAM wParam, LPARAM lParam)
{
    return OnTitleBarCommand(wParam, lParam);
}

LRESULT CIoViewManager::OnMsgCloseCurrentView(WPARAM wParam, LPARAM)
{
    // Other programs and other wParam values are ignored, still with result 0.
    if (IsLine5Program() && wParam == 1)
        CloseCurrentView();
    return 0;
}

// Shows the window of the chosen view but does not itself hide the rest; ShowCurTabIoView does
// that.
void CIoViewManager::SelectTabAndShow(int iTab)
{
    m_GuiTabWnd.SetCurtab(iTab, FALSE);
    if (CIoViewBase* pView = GetIoView(iTab); pView && pView->m_hWnd)
        pView->ShowWindow(SW_SHOW);
}

// Values -1 to -5 are commands; any other value is looked up as a view's tab id, and an unknown id
// does nothing.
LRESULT CIoViewManager::OnTitleBarCommand(WPARAM wParam, LPARAM)
{
    const int iValue = int(wParam);
    const int iCur = GetCurTab();
    const int iTabs = GetTabCount();
    switch (iValue) {
    case -1:
    case -2:
        // Both directions wrap: with four tabs, -1 at tab 0 leads to tab 3 and -2 at tab 3 leads
        // to tab 0. Without a current view nothing moves.
        if (iCur >= 0 && iCur < iTabs && GetIoView(iCur))
            SelectTabAndShow(iValue == -1 ? (iCur == 0 ? iTabs - 1 : iCur - 1) : (iCur + 1 >= iTabs ? 0 : iCur + 1));
        break;
    case -3: {
        CNewMenu Menu;
        CArray<T_BlockMenuInfo, const T_BlockMenuInfo&> aBlockMenus;
        if (CMainFrame* pMain = MainFrame())
            pMain->GetBlockMenuInfos(aBlockMenus);
        BuildIoViewTypeMenu(Menu, aBlockMenus);
        CPoint pt;
        ::GetCursorPos(&pt);
        TrackIoViewTypeMenu(Menu, pt);
        break;
    }
    case -4:
        CloseCurrentView();
        break;
    case -5:
        if (CMainFrame* pMain = MainFrame())
            pMain->ToggleViewZoom(nullptr);
        break;
    default:
        for (int i = 0; i < GetIoViewCount(); ++i) {
            if (CIoViewBase* pView = GetIoView(i); pView && pView->GetTabId() == iValue) {
                SelectTabAndShow(i);
                break;
            }
        }
        break;
    }
    return 0;
}

void CIoViewManager::CloseCurrentView()
{
    const int iCur = GetCurTab();
    CIoViewBase* pView = (iCur >= 0 && iCur < GetTabCount()) ? GetIoView(iCur) : nullptr;
    if (!pView)
        return;
    // Off the list first, so no lookup can return the view while it is being destroyed. Until its
    // tab is deleted, the counts differ and GetActiveIoView ignores the tab index.
    RemoveIoViewAt(iCur);
    DestroyAndDeleteView(pView);
    m_GuiTabWnd.DeleteTab(iCur);

    if (GetIoViewCount() > 0) {
        // The last tab comes to the front; the ranks play no part in the choice.
        const int iLast = GetTabCount() - 1;
        SelectTabAndShow(iLast);
        for (CIoViewBase* p : m_IoViewPtrs) {
            if (p && p->m_hWnd) {
                CRect rc;
                p->GetClientRect(&rc);
                p->PostMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(rc.Width(), rc.Height()));
            }
        }
        if (CWnd* pParent = GetParent()) {
            CRect rc;
            pParent->GetClientRect(&rc);
            pParent->PostMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(rc.Width(), rc.Height()));
        }
        // Keeps ShowCurTabIoView from changing the splitter at once. The timer makes that check
        // after the posted size messages, since WM_TIMER comes behind posted messages in the
        // queue.
        m_bDelayPaneCheck = 1;
        ShowCurTabIoView();
        SetTimer(IDT_VIEWMANAGER_PANE, 10, nullptr);
    } else {
        // With no views left, the parent is redrawn immediately and the main frame is told that no
        // view is active.
        if (CWnd* pParent = GetParent())
            pParent->RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
        NotifyMainFrameActiveIoView(0);
        if (CMainFrame* pMain = MainFrame())
            pMain->SetLastActiveView(GetParent());
    }
}

void CIoViewManager::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == IDT_VIEWMANAGER_PANE) {
        // Used as a one-shot: the timer is stopped before the pane is changed, and later checks
        // are allowed again.
        KillTimer(IDT_VIEWMANAGER_PANE);
        m_bDelayPaneCheck = 0;
        CIoViewBase* pView = GetIoView(GetCurTab());
        const T_IoViewObject* pObject = FindIoViewObjectByIoView(pView);
        if (pView && pObject && pObject->m_iSplitMaxMode != 0)
            MaximizeIoViewInSplitter(pView);
        else if (pView && m_bPaneHidden)
            // The view now in front does not ask for the whole splitter: the other pane
            // comes back instead of staying hidden behind a view that never asked for it.
            UpdateSplitterPane(false, pView, false);
        return;
    }
    CControlBase::OnTimer(nIDEvent);
}

BOOL CIoViewManager::TestKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // Tab steps to the next tab and is consumed; with Ctrl held, FALSE leaves the key to the
    // caller.
    if (nChar == VK_TAB) {
        if (::GetAsyncKeyState(VK_CONTROL) < 0)
            return FALSE;
        SwitchTab(-1);
        return TRUE;
    }
    for (CIoViewBase* pView : m_IoViewPtrs) {
        // Containers are left out for key-down only: TestChar and TestKeyUp ask them as well. The
        // first view that takes the key ends the search, and hidden views are asked too.
        if (!pView || pView->IsIoViewContainer())
            continue;
        if (pView->TestKeyDown(nChar, nRepCnt, nFlags))
            return TRUE;
    }
    return FALSE;
}

BOOL CIoViewManager::TestChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    for (CIoViewBase* pView : m_IoViewPtrs)
        if (pView && pView->TestChar(nChar, nRepCnt, nFlags))
            return TRUE;
    return FALSE;
}

BOOL CIoViewManager::TestKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    for (CIoViewBase* pView : m_IoViewPtrs)
        if (pView && pView->TestKeyUp(nChar, nRepCnt, nFlags))
            return TRUE;
    return FALSE;
}

void CIoViewManager::OnTabContextMenu(CPoint, long) {}

void CIoViewManager::OnTabSelChange(NMHDR*, LRESULT* pResult)
{
    ShowCurTabIoView();
    // A null result pointer is accepted.
    if (pResult)
        *pResult = 0;
}

// ---- notifications and colours -------------------------------------------------------------------

bool CIoViewManager::UiNotifyUpdate()
{
    // Only the object table's texts are translated again here; existing tabs are not renamed.
    TranslateIoViewObjects();
    if (m_hWnd)
        Invalidate();
    return true;
}

void CIoViewManager::SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate)
{
    if (eUpdate != ESFUSkin)
        return;
    if (m_TopBarInfo.GetCreatedCount() > 0)
        ApplyTopBarColours();
    // Refreshes the cached colours before the repaint, because OnPaint and the border take
    // m_clrBorder from the member and not from the skin.
    ApplyTabColours();
    if (m_hWnd)
        Invalidate();
}

void CIoViewManager::ApplyTabColours()
{
    CSkinManager* pSkin = CSkinManager::Ins();
    const T_SkinThreeColor Bk = pSkin->GetThreeColor(ESTCTabBk);
    const T_SkinThreeColor Text = pSkin->GetThreeColor(ESTCTabText);
    m_clrTabBk = pSkin->GetOneColor(ESOCTabBk);
    // An unselected tab takes the hover colour of the background triple, whereas its text takes
    // the normal one.
    m_clrTabBkNormal = Bk.m_clrHover;
    m_clrTabBkSel = Bk.m_clrSelect;
    m_clrTabTextNormal = Text.m_clrNormal;
    m_clrTabTextSel = Text.m_clrSelect;
    m_clrBorder = pSkin->GetOneColor(ESOCTabFrame);
    m_GuiTabWnd.SetTabBkColor(m_clrTabBkNormal, m_clrTabBkSel);
    m_GuiTabWnd.SetTabTextColor(m_clrTabTextNormal, m_clrTabTextSel);
    m_GuiTabWnd.SetTabFrameColor(m_clrTabBkSel);
    m_GuiTabWnd.SetBkGround(FALSE, m_clrTabBk);
}

// ---- view-type menu --------------------------------------------------------------------------------

void CIoViewManager::BuildIoViewTypeMenu(CNewMenu& Menu, const CArray<T_BlockMenuInfo, const T_BlockMenuInfo&>& aBlockMenus)
{
    Menu.CreatePopupMenu();
    const T_IoViewObject* pTable = CFaceScheme::GetIoViewObjects();
    // Without a table the count is 0 and the menu stays empty.
    const int iCount = pTable ? CFaceScheme::GetIoViewObjectCount() : 0;
    const CString StrBreaks[] = {
        Translate(L"IoViewManager_561_0", L"香港证券"),
        Translate(L"IoViewManager_561_1", L"新加坡期货"),
        Translate(L"IoViewManager_561_2", L"全球指数"),
    };
    for (int i = 0; i < iCount; ++i) {
        const T_IoViewObject& Object = pTable[i];
        if (Object.m_StrXmlName != L"IoViewReport") {
            Menu.AppendODMenu(Object.m_StrShowName, MF_STRING, Object.m_uID);
            continue;
        }
        CNewMenu* pReportMenu = Menu.AppendODPopupMenu(Object.m_StrShowName);
        if (!pReportMenu)
            continue;
        // Stays set until the next header, so the entries A (command 0), B (11) and C (12) give a
        // submenu A with A, B and C in it. Entries ahead of the first header go straight into the
        // report menu.
        CNewMenu* pGroup = nullptr;
        for (INT_PTR j = 0; j < aBlockMenus.GetSize(); ++j) {
            const T_BlockMenuInfo& Info = aBlockMenus[j];
            const CString StrName = LgConvertTS(Info.m_StrName);
            if (Info.m_iCommand == 0) {
                // A group header opens a submenu holding itself and the entries after it.
                pGroup = pReportMenu->AppendODPopupMenu(StrName);
                if (pGroup)
                    pGroup->AppendODMenu(StrName, MF_STRING, 0);
            } else if (pGroup) {
                pGroup->AppendODMenu(StrName, MF_STRING, UINT_PTR(Info.m_iCommand));
            } else {
                pReportMenu->AppendODMenu(StrName, MF_STRING, UINT_PTR(Info.m_iCommand));
            }
            // Matched by displayed text, not by command. The separator goes into the report menu
            // even when the entry itself went into a group's submenu.
            for (const CString& StrBreak : StrBreaks)
                if (StrName == StrBreak)
                    pReportMenu->AppendODMenu(L"", MF_SEPARATOR);
        }
    }
}

void CIoViewManager::TrackIoViewTypeMenu(CNewMenu& Menu, CPoint ptScreen)
{
    CWnd* pOwner = AfxGetMainWnd();
    if (!pOwner)
        return;
    // TPM_RETURNCMD returns the choice instead of sending it, so it is sent on here. 0 means that
    // nothing was chosen or that a group's own header entry was, and no command follows.
    const UINT uCmd = UINT(Menu.TrackPopupMenu(TPM_VERTICAL | TPM_RETURNCMD, ptScreen.x, ptScreen.y, pOwner));
    if (uCmd != 0)
        pOwner->SendMessage(WM_COMMAND, uCmd, 0);
}

// ---- painting --------------------------------------------------------------------------------------

BOOL CIoViewManager::OnEraseBkgnd(CDC*)
{
    // OnPaint fills the whole client area itself, so erasing first would only add flicker.
    return TRUE;
}

void CIoViewManager::OnPaint()
{
    // The paint DC draws into the window's back buffer, shown once the paint is over: no
    // picture of the whole client area is needed (it cost a frame's worth of memory).
    CPaintDC dc(this);
    CRect rcClient;
    GetClientRect(&rcClient);
    const COLORREF clrBk = CFaceScheme::Instance()->GetSysColor(ESCBackground);
    dc.FillSolidRect(rcClient, clrBk);

    const bool bTabShown = m_GuiTabWnd.m_hWnd && m_GuiTabWnd.IsWindowVisible();
    if (bTabShown && (m_eViewTab == 3 || m_eViewTab == 4)) {
        CRect rcTabClient;
        m_GuiTabWnd.GetClientRect(&rcTabClient);
        const int w = rcTabClient.Width(), h = rcTabClient.Height();
        if (!m_bTabFixWidth) {
            if (m_eViewTab == 3)
                dc.FillSolidRect(CRect(0, h, w, h + 1), m_clrBorder);
            else
                dc.FillSolidRect(CRect(0, rcClient.bottom - h - 3, w + 2, rcClient.bottom - h - 2), m_clrBorder);
        }
        CRect rcLine = rcClient;
        rcLine.DeflateRect(1, 1);
        // With a tab height of 24 the line is at 1 + 24 + 1 = 26 for a top strip; for a bottom
        // strip in a client 300 high it is at 299 - 24 - 1 = 274.
        const int y = m_eViewTab == 3 ? rcLine.top + m_iTabFixHeight + 1 : rcLine.bottom - m_iTabFixHeight - 1;
        CPen pen(PS_SOLID, 1, m_clrBorder);
        CPen* pOldPen = dc.SelectObject(&pen);
        dc.MoveTo(rcLine.left, y);
        dc.LineTo(rcLine.right, y);
        // The old pen goes back before the local one is destroyed, since a pen still selected in a
        // DC cannot be deleted.
        dc.SelectObject(pOldPen);
    }
    if (m_TopBarInfo.HasButtons()) {
        DrawTopBar(&dc);
        dc.FillSolidRect(CRect(m_RectTopBar.left, m_RectTopBar.bottom, m_RectTopBar.right, m_RectTopBar.bottom + 1),
                         m_clrBorder);
    }
    // The hint fills the whole client area again, so the border has to be drawn after it.
    DrawEmptyHint(&dc, rcClient);
    DrawBorderOn(&dc);
}

void CIoViewManager::DrawBorderOn(CDC* pDC)
{
    if (!m_hWnd || !pDC)
        return;
    CRect rc;
    GetClientRect(&rc);
    // Inset by 2 with a 2-pixel pen, the frame stays within the 3-pixel margin that RecalcLayout
    // keeps free.
    rc.DeflateRect(2, 2);
    COLORREF clr = m_clrBorder;
    if (CCfmManager::Instance().IsActiveCfmUserOnly()) {
        CMainFrame* pMain = MainFrame();
        auto* pFrame = pMain ? DYNAMIC_DOWNCAST(CMPIChildFrame, pMain->MDIGetActive()) : nullptr;
        // The active colour needs the page holding this manager to be the active page of the
        // active frame; in other cases the plain border colour stays.
        if (pFrame && pFrame->GetActivePlexarView() == GetParent())
            clr = CSkinManager::Ins()->GetOneColor(ESOCActiveFrame);
    }
    CPen pen(PS_SOLID, 2, clr);
    CPen* pOldPen = pDC->SelectObject(&pen);
    // Rectangle also fills its inside with the current brush; the null brush keeps what is already
    // painted there.
    CBrush* pOldBrush = static_cast<CBrush*>(pDC->SelectStockObject(NULL_BRUSH));
    pDC->Rectangle(rc);
    pDC->SelectObject(pOldBrush);
    pDC->SelectObject(pOldPen);
}

// Draws straight onto the window, so a change of activation recolours the frame without repainting
// the views.
void CIoViewManager::DrawBorder()
{
    if (!m_hWnd || !IsWindowVisible())
        return;
    CClientDC dc(this);
    DrawBorderOn(&dc);
}

void CIoViewManager::DrawEmptyHint(CDC* pDC, const CRect& rcClient)
{
    if (!m_IoViewPtrs.empty() || !CCfmManager::Instance().IsActiveCfmUserOnly())
        return;
    CFaceScheme* pFace = CFaceScheme::Instance();
    pDC->FillSolidRect(rcClient, pFace->GetSysColor(ESCBackground));
    LOGFONT lf{};
    lf.lfHeight = 26;
    lf.lfWeight = 700;
    lf.lfCharSet = DEFAULT_CHARSET;
    const CString StrFace = Translate(L"StatusBarEx_1712_0", L"微软雅黑");
    // The structure was zeroed, so copying at most LF_FACESIZE - 1 characters leaves the name
    // terminated.
    wcsncpy(lf.lfFaceName, StrFace, LF_FACESIZE - 1);
    CFont font;
    font.CreateFontIndirect(&lf);
    CFont* pOldFont = pDC->SelectObject(&font);
    const CString StrHint = Translate(L"PlexarView_655_0", L"请先[开始页面设置], 然后设置本窗口显示内容.");
    CRect rcText = rcClient;
    // This call draws nothing; it only fits rcText to the wrapped text. A 200 by 40 text then gets
    // a 220 by 50 box, which in a 400 by 300 client is moved to 90..310 by 125..175.
    pDC->DrawText(StrHint, rcText, DT_CALCRECT | DT_WORDBREAK);
    rcText.InflateRect(10, 5);
    rcText.OffsetRect(rcClient.CenterPoint() - rcText.CenterPoint());
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(pFace->GetSysColor(ESCText));
    // Vertical centring only works on one line: the wrapped text goes inside the margins,
    // which centres it in its box.
    CRect rcDraw = rcText;
    rcDraw.DeflateRect(10, 5);
    pDC->DrawText(StrHint, rcDraw, DT_WORDBREAK | DT_CENTER);
    pDC->SelectObject(pOldFont);
}

