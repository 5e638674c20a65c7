// The frame's views: a view made by view type or from a pasted element in the right view
// manager, the searches through which commands find "the K-line view of this page" or "the
// list linked to that view", new pages with a default layout, and F7, which lets one pane
// take its page's whole area.
#include "app/MainFrm.h"

#include "app/PlexarApp.h"
#include "app/PlexarDoc.h"
#include "app/PlexarView.h"
#include "centerhub/AbsCenterManager.h"
#include "ctrlpack/BiSplitterWnd.h"
#include "ctrlpack/IoViewBase.h"
#include "ctrlpack/TabSplitWnd.h"
#include "ioview/base/IoViewBase.h"
#include "ioview/base/IoViewManager.h"
#include "ioview/base/MPIChildFrame.h"
#include "ioview/base/MPIDocTemplate.h"
#include "ioview/kline/IoViewKLine.h"
#include "ioview/panels/IoViewDuoGuTongLie.h"
#include "ioview/report/IoViewReport.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"
#include "stores/WrapView.h"

#include <tinyxml.h>

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

// Ids 1 to 32 and 128 to 256, both ends included, tie views together; 0, negative ids and 33 to
// 127 do not. So 32 passes and 33 fails. GetGroupMerch and the same-group searches rely on this
// test before they compare ids.
bool IsLinkedGroup(int iGroupId)
{
    return (iGroupId >= 1 && iGroupId <= 32) || (iGroupId >= 128 && iGroupId <= 256);
}

// Accepts null, which saves the callers a check of their own. It asks for the window of an object
// that still exists, so a pointer to a deleted view must not be passed in.
bool IsLive(const CWnd* pWnd)
{
    return pWnd && ::IsWindow(pWnd->GetSafeHwnd());
}

// The table entry of a view type that has a class (aliases resolved); null otherwise.
const T_IoViewObject* ViewTypeObject(int iViewType)
{
    // The sign is tested before the cast, since a negative type would turn into a huge unsigned
    // id. Callers can then use m_pRuntimeClass of a non-null result without testing it.
    const T_IoViewObject* pObject = iViewType > 0 ? CIoViewManager::FindIoViewObjectById(UINT(iViewType)) : nullptr;
    return (pObject && pObject->m_pRuntimeClass) ? pObject : nullptr;
}

// With bDerived a view of a subclass passes too; without it the runtime class must be pClass
// itself.
bool IsOfClass(const CIoViewBase* pView, CRuntimeClass* pClass, bool bDerived)
{
    return bDerived ? pView->IsKindOf(pClass) != FALSE : pView->GetRuntimeClass() == pClass;
}

bool IsVisible(const CWnd* pWnd)
{
    // IsWindowVisible also looks at the ancestors, so a view with its own visible style under a
    // hidden parent counts as hidden.
    return (::GetWindowLongW(pWnd->GetSafeHwnd(), GWL_STYLE) & WS_VISIBLE) != 0 && ::IsWindowVisible(pWnd->GetSafeHwnd());
}

// The view manager a window lies in (the window itself, or its nearest ancestor).
CIoViewManager* ManagerAbove(CWnd* pWnd)
{
    // The walk begins at the parent, so a manager passed as pWnd is not its own answer: the result
    // is the nearest manager strictly above it, or null at the top of the parent chain.
    for (CWnd* p = pWnd ? pWnd->GetParent() : nullptr; p; p = p->GetParent())
        if (auto* pManager = DYNAMIC_DOWNCAST(CIoViewManager, p))
            return pManager;
    return nullptr;
}

// The default view a window lies in (its nearest ancestor of that class).
CPlexarView* FindParentPlexarView(CWnd* pWnd)
{
    for (CWnd* p = pWnd ? pWnd->GetParent() : nullptr; p; p = p->GetParent())
        if (auto* pHost = DYNAMIC_DOWNCAST(CPlexarView, p))
            return pHost;
    return nullptr;
}

// An ordered list of candidate views, each once.
class CCandidates {
public:
    // Dead, null and repeated views are dropped here, so callers add without checking. The first
    // place a view gets is the one it keeps: adding A, B, A gives A, B. That lets a search add its
    // best guesses first and the whole list last.
    void Add(CIoViewBase* p)
    {
        if (IsLive(p) && m_setSeen.insert(p).second)
            m_aOrder.push_back(p);
    }
    void AddManager(CIoViewManager* pManager)
    {
        // The null test sits in the loop condition, so a missing manager adds nothing.
        for (int i = 0; pManager && i < pManager->GetIoViewCount(); ++i)
            Add(pManager->GetIoView(i));
    }
    // The views of aAll that pass, the visible ones first, then the hidden ones.
    template <class Pred>
    void AddVisibleFirst(const std::vector<CIoViewBase*>& aAll, Pred pass)
    {
        for (bool bVisible : {true, false})
            AddOfVisibility(aAll, pass, bVisible);
    }
    // Keeps the order of aAll among the views it takes. Calling it with false before true puts
    // hidden views ahead, as FindIoViewInActiveFrame does.
    template <class Pred>
    void AddOfVisibility(const std::vector<CIoViewBase*>& aAll, Pred pass, bool bVisible)
    {
        for (CIoViewBase* p : aAll)
            if (IsVisible(p) == bVisible && pass(p))
                Add(p);
    }
    const std::vector<CIoViewBase*>& Order() const { return m_aOrder; }

private:
    std::vector<CIoViewBase*> m_aOrder;
    // Answers "seen already?" without a scan; the vector beside it holds the order, which the set
    // would lose.
    std::unordered_set<CIoViewBase*> m_setSeen;
};

// A page layout loaded into a new page frame: the layout of kind bEmpty (a default view
// without views) around pView's default element, placed by rcBase. Null when none was made.
// bKeepMaximised: maximised as pMain's active page is.
CMPIChildFrame* OpenDefaultChildFrame(CMainFrame* pMain, const CRect& rcBase, int bEmpty, CIoViewBase* pView,
                                      bool bKeepMaximised)
{
    CPlexarApp* pApp = GetPlexarApp();
    if (!pApp || !pApp->m_pDocTemplate)
        return nullptr;
    // Read before the new page is made, because afterwards the active page may be the new one. A
    // page counts as maximised through the MDI state or through its own IsMaxSizeState.
    // MDIGetActive is asked just when the MDI client has a child.
    BOOL bWasMaximized = FALSE;
    if (pMain && pMain->m_hWndMDIClient && ::GetWindow(pMain->m_hWndMDIClient, GW_CHILD)) {
        CMDIChildWnd* pActive = pMain->MDIGetActive(&bWasMaximized);
        if (auto* pPage = DYNAMIC_DOWNCAST(CMPIChildFrame, pActive))
            bWasMaximized = pPage->IsMaxSizeState() ? TRUE : bWasMaximized;
    }
    CMPIDocTemplate* pTemplate = pApp->m_pDocTemplate;
    // A document is created when the template has none yet; later pages find the first one and
    // skip this. GetNextDoc moves pos on, which does no harm as pos is not used again.
    POSITION pos = pTemplate->GetFirstDocPosition();
    if (!pos || !pTemplate->GetNextDoc(pos)) {
        auto* pDoc = dynamic_cast<CPlexarDoc*>(pTemplate->CreateNewDocument());
        if (!pDoc)
            return nullptr;
        if (!pApp->m_pDocument)
            pApp->m_pDocument = pDoc;
    }
    CMPIChildFrame* pFrame = CMPIDocTemplate::CreateMPIChildFrame(pTemplate, CMainFrame::kFrameResource);
    if (!pFrame)
        return nullptr;
    pFrame->SetCfmName(L"null");  // the name of a page that is no page file
    CString StrXml;
    CMPIChildFrame::MakeDefaultXml(StrXml, bEmpty, rcBase, pView);
    // The text is converted to UTF-8 and parsed as UTF-8. Both sides must name the same encoding,
    // or text outside ASCII would be misread.
    const std::string strUtf8(CW2A(StrXml, CP_UTF8));
    TiXmlDocument Doc;
    Doc.Parse(strUtf8.c_str(), nullptr, TIXML_ENCODING_UTF8);
    pFrame->FromXml(Doc.RootElement());
    pFrame->SetActiveIoView(nullptr);
    // Posted, so the page handles it from the message loop after this function has returned. A
    // page that already has its maximised size gets no message, since a toggle would undo that
    // state.
    if (bKeepMaximised && bWasMaximized && !pFrame->IsMaxSizeState())
        pFrame->PostMessage(UM_ChildFrameToggleMax, 0, 0);
    return pFrame;
}

} // namespace

// Takes a snapshot in the order of m_aIoViews. The vector does not own the views, so it should be
// used at once and not kept across calls that may destroy a view. FindViewOfClass reverses this
// order to look from the end of the list.
void CMainFrame::GetLiveIoViews(std::vector<CIoViewBase*>& aViews) const
{
    aViews.clear();
    aViews.reserve(size_t(m_aIoViews.GetSize()));
    for (INT_PTR i = 0; i < m_aIoViews.GetSize(); ++i)
        if (IsLive(m_aIoViews[i]))
            aViews.push_back(m_aIoViews[i]);
}

// ---- making views -------------------------------------------------------------------------------------

namespace {

// Where a view is made when no manager is given: the manager holding the active view, else the
// last active default view's, else the first default view's under the frame.
CIoViewManager* DefaultTargetManager(CMainFrame* pMain, bool bDirectParent)
{
    // Once there is an active view its answer stands, even when it is null; the fallbacks below
    // serve the case of no active view. With bDirectParent the manager must be the view's
    // immediate parent, so a view nested deeper inside another window yields null.
    if (CIoViewBase* pActive = pMain->GetActiveIoView()) {
        if (!bDirectParent)
            return ManagerAbove(pActive);
        return DYNAMIC_DOWNCAST(CIoViewManager, pActive->GetParent());
    }
    if (auto* pLast = DYNAMIC_DOWNCAST(CPlexarView, pMain->GetLastActiveView()))
        return &pLast->GetIoViewManager();
    if (CPlexarView* pFirst = FindPlexarViewInWnd(pMain, nullptr))
        return &pFirst->GetIoViewManager();
    return nullptr;
}

// The new current tab laid out and painted: its pane's splitter or page lays out again, the
// default view repaints, and every view of the manager takes its size.
void LayOutNewCurrentView(CIoViewBase* pView, CIoViewManager* pManager)
{
    pManager->ShowCurTabIoView();
    // pView's parent is the manager it was created in. Two further steps lead past the window
    // holding that manager to the container around it, which is a page, a splitter or a tab
    // window, and that is what has to lay out again. The loop stops early when the parents run
    // out.
    CWnd* pAbove = pView->GetParent();
    for (int i = 0; pAbove && i < 2; ++i)
        pAbove = pAbove->GetParent();
    if (auto* pPage = DYNAMIC_DOWNCAST(CMPIChildFrame, pAbove))
        pPage->RecalcLayout();
    else if (auto* pSplit = DYNAMIC_DOWNCAST(CBiSplitterWnd, pAbove))
        pSplit->RecalcLayout();
    else if (auto* pTab = DYNAMIC_DOWNCAST(CTabSplitWnd, pAbove))
        pTab->RecalcLayout();
    if (IsLive(pAbove))
        pAbove->Invalidate();
    if (CPlexarView* pHost = FindParentPlexarView(pView); IsLive(pHost))
        pHost->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    for (int i = 0; i < pManager->GetIoViewCount(); ++i) {
        CIoViewBase* p = pManager->GetIoView(i);
        if (!IsLive(p))
            continue;
        // WM_SIZE is sent by hand because Windows sends none when a size stays the same, and the
        // views lay out their content on it. A client area of 300 by 200 goes out as low word 300,
        // high word 200. Views behind other tabs get it too.
        CRect rc;
        p->GetClientRect(&rc);
        p->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(rc.Width(), rc.Height()));
        p->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
}

// A new view of the entry's class for pManager, told its session and manager (a K-line view
// asks for its data); null when the class makes no view.
CIoViewBase* MakeView(const T_IoViewObject* pObject, CAbsCenterManager* pCenter, CIoViewManager* pManager)
{
    // CreateObject gives null for a class without dynamic creation, and deleting null is harmless;
    // an object that is no view is deleted here. The caller owns the result until AddIoView has
    // accepted it, and must delete it on any failure before that.
    CObject* pMade = pObject->m_pRuntimeClass->CreateObject();
    auto* pView = dynamic_cast<CIoViewBase*>(pMade);
    if (!pView) {
        delete pMade;
        return nullptr;
    }
    // Session and manager are set before the caller calls Create, so handlers that run during
    // window creation already find them.
    pView->SetCenterManager(pCenter);
    pView->SetIoViewManager(pManager);
    if (auto* pKLine = DYNAMIC_DOWNCAST(CIoViewKLine, pView))
        pKLine->SetRequestNodeFlag(1);
    return pView;
}

// Gives the view's position in the manager, which the callers also use as its tab index, or -1
// when the manager does not hold it.
int IndexInManager(CIoViewManager* pManager, CIoViewBase* pView)
{
    for (int i = 0; i < pManager->GetIoViewCount(); ++i)
        if (pManager->GetIoView(i) == pView)
            return i;
    return -1;
}

} // namespace

// The shared front half of both ways to make a view. It returns the table entry to build from, and
// pManager is in and out: a null one is filled with the default target, a given one is kept. Null
// means nothing can be made and the caller stops.
const T_IoViewObject* CMainFrame::NewViewTarget(int iType, CIoViewManager*& pManager, bool bDirectParent)
{
    if (!GetCenterManager())
        return nullptr;
    // An MDI client without pages would leave no manager to find, so a blank page is opened first.
    // This comes before the type is checked, so the page stays even if the type then proves
    // unknown.
    if (m_hWndMDIClient && !::GetWindow(m_hWndMDIClient, GW_CHILD))
        NewBlankChildFrame();
    // The id serves to get the XML name, and the entry to build from is then looked up by that
    // name. It can therefore be another entry than pTyped, which is why the runtime class is
    // tested on pObject.
    const T_IoViewObject* pTyped = iType > 0 ? CIoViewManager::FindIoViewObjectById(UINT(iType)) : nullptr;
    const CString StrXmlName = pTyped ? pTyped->m_StrXmlName : CString();
    if (StrXmlName.IsEmpty())
        return nullptr;
    if (!pManager)
        pManager = DefaultTargetManager(this, bDirectParent);
    if (!IsLive(pManager))
        return nullptr;
    const T_IoViewObject* pObject = CIoViewManager::FindIoViewObjectByXmlName(StrXmlName);
    // This failure is shown to the user; the earlier ones return null silently.
    if (!pObject || !pObject->m_pRuntimeClass) {
        CString StrText;
        StrText.Format(L"查找不到视图运行类:%s", StrXmlName.GetString());
        ShowToast(StrText);
        return nullptr;
    }
    return pObject;
}

// Reuses a view or makes one, then runs the same closing steps for both. iActivate matters for a
// new view alone: a reused one becomes the current tab whatever its value. A null result leaves no
// half-made view behind.
CIoViewBase* CMainFrame::CreateIoViewByType(int iViewType, int iActivate, CIoViewManager* pManager)
{
    const T_IoViewObject* pObject = NewViewTarget(iViewType, pManager, false);
    if (!pObject)
        return nullptr;
    CAbsCenterManager* pCenter = GetCenterManager();

    // A view of the class in the manager already is reused.
    CIoViewBase* pView = nullptr;
    // IsKindOf accepts subclasses, so a view derived from the wanted class is reused as well. The
    // first match in manager order wins.
    for (int i = 0; i < pManager->GetIoViewCount() && !pView; ++i)
        if (CIoViewBase* p = pManager->GetIoView(i); p && p->IsKindOf(pObject->m_pRuntimeClass))
            pView = p;
    if (pView) {
        const int iIndex = IndexInManager(pManager, pView);
        pManager->SetCurTab(iIndex);
        pManager->ShowCurTabIoView();
    } else {
        pView = MakeView(pObject, pCenter, pManager);
        if (!pView)
            return nullptr;
        // Set before Create, so the flag is in place while the window is being made.
        if (auto* pReport = DYNAMIC_DOWNCAST(CIoViewReport, pView))
            pReport->m_bShowTab = 1;
        // Two failures end here: no window came into being, or the manager refused the view. The
        // live test tells them apart, so DestroyWindow runs in the second case. The object is
        // deleted in both.
        if (!pView->Create(WS_CHILD | WS_VISIBLE | SS_NOTIFY, pManager, CRect(0, 0, 0, 0), CIoViewManager::kControlId) ||
            !pManager->AddIoView(pView)) {
            if (IsLive(pView))
                pView->DestroyWindow();
            delete pView;
            return nullptr;
        }
        CRect rcClient;
        pManager->GetClientRect(&rcClient);
        pView->MoveWindow(rcClient);
        pView->SetChildFrameTitle();
        // The new view starts on the merchandise its group shows. For an unlinked group, such as
        // 0, GetGroupMerch returns false and the view keeps what it has.
        CMerch* pMerch = nullptr;
        if (GetGroupMerch(pView->GetIoViewGroupId(), pMerch) && pMerch)
            pView->OnVDataMerchChanged(pMerch->GetMarketId(), pMerch->GetCode(), pMerch);
        const int iIndex = IndexInManager(pManager, pView);
        pManager->SetTabIcon(iIndex, 0);
        if (iActivate) {
            // The new view is taken to be the last one. Where the manager has fewer tabs than
            // views, the index would run past the tabs: with 5 views and 4 tabs iLast is 4, which
            // is not below 4, so tab 0 is chosen.
            const int iLast = pManager->GetIoViewCount() - 1;
            pManager->SetCurTab(iLast < pManager->GetTabCount() ? iLast : 0);
            LayOutNewCurrentView(pView, pManager);
        } else if (pManager->GetIoView(pManager->GetCurTab()) != pView) {
            // Made behind the current tab: it shows once its tab is chosen.
            pView->m_bShowFlag = FALSE;
            pView->ShowWindow(SW_HIDE);
        }
    }
    // Clears the remembered view, which DefaultTargetManager would otherwise still use as its
    // fallback. It happens for reused views as well as for new ones.
    SetLastActiveView(nullptr);
    // The view has no saved settings to read, so it sets itself up without XML.
    // CreateIoViewFromXml has no such call because FromXml does that part there.
    pView->DoInitNoXml();
    pView->OnVDataForceUpdate();
    return pView;
}

// Differs from CreateIoViewByType in replacing an existing view of the class where the other
// reuses it. The old view goes before the new one is made, so a null result from a later step
// leaves the manager with neither of them.
CIoViewBase* CMainFrame::CreateIoViewFromXml(int iType, int iActivate, CIoViewManager* pManager,
                                             TiXmlElement* pElement, int iKeepColors)
{
    if (!pElement)
        return nullptr;
    const T_IoViewObject* pObject = NewViewTarget(iType, pManager, true);
    if (!pObject)
        return nullptr;
    CAbsCenterManager* pCenter = GetCenterManager();

    // The pasted view takes the place of a view of its class in the manager.
    for (int i = 0; i < pManager->GetIoViewCount(); ++i) {
        CIoViewBase* pOld = pManager->GetIoView(i);
        if (!pOld || !pOld->IsKindOf(pObject->m_pRuntimeClass))
            continue;
        // Tabs and views share their indexes, so both are removed at i, and before the window is
        // destroyed, so that the manager holds no pointer to a dead view. The removal shifts the
        // later indexes; the loop ends here instead of going on with a stale i.
        pManager->RemoveTab(i);
        pManager->RemoveIoViewAt(i);
        if (IsLive(pOld))
            pOld->DestroyWindow();
        delete pOld;
        break;
    }

    CIoViewBase* pView = MakeView(pObject, pCenter, pManager);
    if (!pView)
        return nullptr;
    if (!pView->Create(WS_CHILD | WS_VISIBLE | SS_NOTIFY, pManager, CRect(0, 0, 0, 0), CIoViewManager::kControlId)) {
        delete pView;
        return nullptr;
    }
    // Needs the window made by Create, and comes before AddIoView so that the manager receives a
    // view that already has its settings.
    pView->FromXml(pElement);
    if (!pManager->AddIoView(pView)) {
        // No live test is needed here, unlike in CreateIoViewByType: Create has succeeded by now,
        // so there is a window to destroy.
        pView->DestroyWindow();
        delete pView;
        return nullptr;
    }
    CRect rcClient;
    pManager->GetClientRect(&rcClient);
    pView->MoveWindow(rcClient);
    pView->SetChildFrameTitle();
    const int iIndex = IndexInManager(pManager, pView);
    pManager->SetTabIcon(iIndex, 0);
    // When not activated, the view is hidden only if another view holds the current tab. A view
    // that landed on the current tab itself, for instance as the sole one, stays visible.
    if (iActivate) {
        pManager->ActivateTabByIndex(iIndex);
        LayOutNewCurrentView(pView, pManager);
    } else if (pManager->GetIoView(pManager->GetCurTab()) != pView) {
        pView->m_bShowFlag = FALSE;
        pView->ShowWindow(SW_HIDE);
    }

    SetLastActiveView(nullptr);
    // Asked after the new view is in place, so the answer may be pView itself. That is treated as
    // no active view, since a view cannot lend itself its colours.
    CIoViewBase* pActive = GetActiveIoView();
    if (pActive == pView)
        pActive = nullptr;
    // With iKeepColors at 0 the pasted view takes over the colours of the active view; otherwise,
    // or with no other active view, it keeps those from its XML.
    if (!iKeepColors && pActive)
        pView->SetIoViewColorArray(pActive->m_aIoViewColor);
    pView->OnVDataForceUpdate();
    if (pActive) {
        pView->OnIoViewActive();
        pView->PostMessage(WM_PAINT);
    }
    return pView;
}

CIoViewBase* CMainFrame::ShowOrCreateIoView(int iViewType, bool bCreate, bool bSameGroup, bool bVisibleOnly,
                                            bool bSameFrame, bool bOtherManager, bool bDerived)
{
    // A found view is returned as it is: it is neither brought to the front nor made the current
    // tab. Without an active view there is no reference, so the search is skipped and the call
    // goes straight to creation, or to null when bCreate is false.
    if (CIoViewBase* pActive = GetActiveIoView())
        if (CIoViewBase* pFound =
                FindIoView(iViewType, pActive, bSameGroup, bVisibleOnly, bSameFrame, bOtherManager, bDerived))
            return pFound;
    return bCreate ? CreateIoViewByType(iViewType, 1, nullptr) : nullptr;
}

// ---- finding views ------------------------------------------------------------------------------------

CIoViewBase* CMainFrame::FindIoView(int iViewType, CIoViewBase* pReference, bool bSameGroup, bool bVisibleOnly,
                                    bool bSameFrame, bool bOtherManager, bool bDerived) const
{
    // The search has two halves. First the candidates are listed from the nearest to the farthest,
    // then the first one that passes every requested condition is returned. The order decides
    // between several fitting views and the flags decide what fits.
    const T_IoViewObject* pObject = GetCenterManager() ? ViewTypeObject(iViewType) : nullptr;
    if (!pObject)
        return nullptr;
    CRuntimeClass* pClass = pObject->m_pRuntimeClass;
    // A dead reference can be ignored as long as no condition depends on it. If one does, the
    // answer is null, since the group, page or manager to compare with is gone.
    if (pReference && !IsLive(pReference)) {
        pReference = nullptr;
        if (bSameGroup || bSameFrame || bOtherManager)
            return nullptr;
    }
    const int iRefGroup = pReference ? pReference->GetIoViewGroupId() : 0;
    // Outside the linked ids a view shares its group with nobody, so the reference is the sole
    // possible answer. With group 50, for example, it is returned if its class fits and null
    // otherwise; the remaining flags are not looked at.
    if (pReference && bSameGroup && !IsLinkedGroup(iRefGroup))
        return IsOfClass(pReference, pClass, bDerived) ? pReference : nullptr;

    CFrameWnd* pRefFrame = pReference ? pReference->GetParentFrame() : nullptr;
    CIoViewManager* pRefManager = pReference ? pReference->GetIoViewManager() : nullptr;
    std::vector<CIoViewBase*> aAll;
    GetLiveIoViews(aAll);

    CCandidates Candidates;
    if (pReference) {
        Candidates.Add(pReference);
        Candidates.AddManager(pRefManager);
    }
    CIoViewBase* pActive = GetActiveIoView();
    // The active view comes after the reference and its manager's views, and just when its group
    // is 0 or linked.
    if (IsLive(pActive) && pActive != pReference && pActive->GetIoViewManager()) {
        const int iGroup = pActive->GetIoViewGroupId();
        if (iGroup == 0 || IsLinkedGroup(iGroup)) {
            Candidates.Add(pActive);
            // The other views of the active manager are left out when they were already added
            // through the reference, or when the reference lies in another page; in that case its
            // own page should be searched first.
            const bool bSkipManager = pReference && (pRefManager == pActive->GetIoViewManager() ||
                                                     pRefFrame != pActive->GetParentFrame());
            if (!bSkipManager)
                Candidates.AddManager(pActive->GetIoViewManager());
        }
    }
    // The circle widens: views of the reference's group in its page, then its whole page, then
    // every live view. Views added earlier keep their place because CCandidates drops repeats.
    if (pReference) {
        Candidates.AddVisibleFirst(aAll, [&](CIoViewBase* p) {
            return p->GetIoViewGroupId() == iRefGroup && p->GetParentFrame() == pRefFrame;
        });
        Candidates.AddVisibleFirst(aAll, [&](CIoViewBase* p) { return p->GetParentFrame() == pRefFrame; });
    }
    Candidates.AddVisibleFirst(aAll, [](CIoViewBase*) { return true; });

    for (CIoViewBase* p : Candidates.Order()) {
        // With bDerived the class decides. Without it the view's own table id must equal
        // iViewType, so a matching class alone is not enough.
        if (bDerived) {
            if (!p->IsKindOf(pClass))
                continue;
        } else {
            const T_IoViewObject* pOwn = CIoViewManager::FindIoViewObjectByIoView(p);
            if (!pOwn || int(pOwn->m_uID) != iViewType)
                continue;
        }
        if (pReference && bSameGroup && p->GetIoViewGroupId() != iRefGroup)
            continue;
        if (bVisibleOnly && !IsVisible(p))
            continue;
        // Without a reference there is no page to compare with, so bSameFrame lets nothing
        // through. bOtherManager behaves the other way round and is ignored when there is no
        // reference.
        if (bSameFrame && (!pReference || p->GetParentFrame() != pRefFrame))
            continue;
        if (bOtherManager && pReference && p->GetIoViewManager() == pRefManager)
            continue;
        return p;
    }
    return nullptr;
}

namespace {

// The search of a page: the active view of its active default view, the views of the group,
// then its other views (visible first); bNoWrapped leaves out views a container cell hosts.
CIoViewBase* FindInPage(const std::vector<CIoViewBase*>& aAll, CMDIChildWnd* pFrame, CRuntimeClass* pClass,
                        bool bVisibleOnly, bool bDerived, int iGroupId, bool bNoWrapped)
{
    // The page's views are collected first, and everything after picks from this list, so no step
    // can return a view of another page or, with bNoWrapped, a hosted one.
    std::vector<CIoViewBase*> aPage;
    for (CIoViewBase* p : aAll)
        if (p->GetParentFrame() == pFrame && !(bNoWrapped && DYNAMIC_DOWNCAST(CWrapView, p->GetParent())))
            aPage.push_back(p);
    CCandidates Candidates;
    if (auto* pPage = DYNAMIC_DOWNCAST(CMPIChildFrame, pFrame))
        if (CPlexarView* pHost = pPage->GetActivePlexarView()) {
            CIoViewBase* pActive = pHost->GetIoViewManager().GetActiveIoView();
            // The active view is compared by pointer with the page's list before use, which rules
            // out a null, dead or left-out view.
            if (std::find(aPage.begin(), aPage.end(), pActive) != aPage.end())
                Candidates.Add(pActive);
        }
    // The group is a preference and not a condition: its views come first, yet a view of another
    // group is still returned when none of them fits. A negative id means no preference, while 0
    // is a group like the others.
    if (iGroupId >= 0)
        for (CIoViewBase* p : aPage)
            if (p->GetIoViewGroupId() == iGroupId)
                Candidates.Add(p);
    Candidates.AddVisibleFirst(aPage, [](CIoViewBase*) { return true; });
    for (CIoViewBase* p : Candidates.Order())
        if ((!bVisibleOnly || IsVisible(p)) && IsOfClass(p, pClass, bDerived))
            return p;
    return nullptr;
}

// The class a search of a page looks for and the page (null: the active one); null without a
// session, a class or a live page.
CRuntimeClass* PageSearchClass(const CMainFrame& Main, int iViewType, CMDIChildWnd*& pFrame)
{
    const T_IoViewObject* pObject = Main.GetCenterManager() ? ViewTypeObject(iViewType) : nullptr;
    // pFrame is in and out: a null one is replaced by the active page, and the caller goes on to
    // search in that same page.
    if (!pFrame && Main.m_hWndMDIClient)
        pFrame = Main.MDIGetActive();
    return (pObject && IsLive(pFrame)) ? pObject->m_pRuntimeClass : nullptr;
}

} // namespace

CIoViewBase* CMainFrame::FindIoViewInPage(int iViewType, CMDIChildWnd* pFrame, bool bVisibleOnly, bool bDerived,
                                          int iGroupId, bool bNoWrapped) const
{
    CRuntimeClass* pClass = PageSearchClass(*this, iViewType, pFrame);
    if (!pClass)
        return nullptr;
    std::vector<CIoViewBase*> aAll;
    GetLiveIoViews(aAll);
    return FindInPage(aAll, pFrame, pClass, bVisibleOnly, bDerived, iGroupId, bNoWrapped);
}

CIoViewBase* CMainFrame::FindIoViewInFrame(int iViewType, CMDIChildWnd* pFrame, bool bVisibleOnly, bool bDerived,
                                           int iGroupId) const
{
    return FindIoViewInPage(iViewType, pFrame, bVisibleOnly, bDerived, iGroupId, false);
}

// The same search as FindIoViewInFrame, except that views hosted in a CWrapView are passed over.
CIoViewBase* CMainFrame::FindIoViewInFrameEx(int iViewType, CMDIChildWnd* pFrame, bool bVisibleOnly, bool bDerived,
                                             int iGroupId) const
{
    return FindIoViewInPage(iViewType, pFrame, bVisibleOnly, bDerived, iGroupId, true);
}

CIoViewBase* CMainFrame::FindIoViewInActiveFrame(int iViewType, int iGroupId) const
{
    const T_IoViewObject* pObject = GetCenterManager() ? ViewTypeObject(iViewType) : nullptr;
    CMDIChildWnd* pFrame = m_hWndMDIClient ? MDIGetActive() : nullptr;
    if (!pObject || !IsLive(pFrame))
        return nullptr;
    // The manager of the page's active default view is asked first, provided it has an active
    // view. Here the table id must match exactly, while the second search below accepts subclasses
    // through IsKindOf.
    if (auto* pHost = DYNAMIC_DOWNCAST(CPlexarView, pFrame->GetActiveView()))
        if (CIoViewManager& Manager = pHost->GetIoViewManager(); Manager.GetActiveIoView())
            for (int i = 0; i < Manager.GetIoViewCount(); ++i) {
                CIoViewBase* p = Manager.GetIoView(i);
                const T_IoViewObject* pOwn = IsLive(p) ? CIoViewManager::FindIoViewObjectByIoView(p) : nullptr;
                if (pOwn && int(pOwn->m_uID) == iViewType)
                    return p;
            }
    std::vector<CIoViewBase*> aAll;
    GetLiveIoViews(aAll);
    CCandidates Candidates;
    Candidates.Add(GetActiveIoView());
    // With a negative group id nothing is added here, so the active view remains the single
    // candidate.
    if (iGroupId >= 0) {
        std::vector<CIoViewBase*> aGroup;
        for (CIoViewBase* p : aAll)
            if (p->GetParentFrame() == pFrame && p->GetIoViewGroupId() == iGroupId)
                aGroup.push_back(p);
        // Hidden views of the group come before the visible ones, the reverse of the other
        // searches. When a hidden and a visible view both fit, the hidden one is returned.
        Candidates.AddOfVisibility(aGroup, [](CIoViewBase*) { return true; }, false);
        Candidates.AddOfVisibility(aGroup, [](CIoViewBase*) { return true; }, true);
    }
    for (CIoViewBase* p : Candidates.Order())
        if (p->IsKindOf(pObject->m_pRuntimeClass))
            return p;
    return nullptr;
}

// The return value says whether the search could run, not whether it found something: 1 can come
// with an empty aViews. The array is emptied first, so it holds no old entries on a 0 either.
int CMainFrame::FindIoViewsInFrame(CArray<CIoViewBase*, CIoViewBase*>& aViews, int iViewType, CMDIChildWnd* pFrame,
                                   bool bVisibleOnly, bool bTypeFilter, int iGroupId) const
{
    aViews.RemoveAll();
    // The type must be known even when bTypeFilter is false and the class is not compared.
    const T_IoViewObject* pObject = GetCenterManager() ? ViewTypeObject(iViewType) : nullptr;
    if (!pFrame && m_hWndMDIClient)
        pFrame = MDIGetActive();
    if (!pObject || !IsLive(pFrame) || !DYNAMIC_DOWNCAST(CPlexarView, pFrame->GetActiveView()))
        return 0;
    std::vector<CIoViewBase*> aAll;
    GetLiveIoViews(aAll);
    for (CIoViewBase* p : aAll) {
        if (p->GetParentFrame() != pFrame || (bVisibleOnly && !IsVisible(p)))
            continue;
        if (bTypeFilter && !p->IsKindOf(pObject->m_pRuntimeClass))
            continue;
        // Here the group is a strict condition, but just for ids above 0; with 0 or less the views
        // of every group are taken.
        if (iGroupId > 0 && p->GetIoViewGroupId() != iGroupId)
            continue;
        aViews.Add(p);
    }
    return 1;
}

// Needs a live active page even when bInActiveFrame is false, because the page's tab window, if
// there is one, limits the result.
CIoViewBase* CMainFrame::FindViewOfClass(CRuntimeClass* pClass, bool bNewestFirst, BOOL bInActiveFrame) const
{
    CMDIChildWnd* pActiveFrame = (GetCenterManager() && m_hWndMDIClient) ? MDIGetActive() : nullptr;
    if (!IsLive(pActiveFrame))
        return nullptr;
    std::vector<CIoViewBase*> aAll;
    GetLiveIoViews(aAll);
    if (bNewestFirst)
        std::reverse(aAll.begin(), aAll.end());
    auto passes = [&](CIoViewBase* p) {
        if (!p->IsKindOf(pClass) || (bInActiveFrame && p->GetParentFrame() != pActiveFrame))
            return false;
        // A report with m_iLock set is skipped when reports are what is searched for, so commands
        // do not land in a locked list. A search for another class does not look at the lock.
        auto* pReport = DYNAMIC_DOWNCAST(CIoViewReport, p);
        return !(pClass == RUNTIME_CLASS(CIoViewReport) && pReport && pReport->m_iLock != 0);
    };
    // A page of tab pages: only its current tab page counts.
    CTabSplitWnd* pTab = nullptr;
    // Looks at the page's direct children alone. FromHandlePermanent gives null for a window
    // without a lasting MFC object, and DYNAMIC_DOWNCAST passes that null on, so such windows are
    // skipped.
    for (CWnd* p = pActiveFrame->GetWindow(GW_CHILD); p && !pTab; p = p->GetWindow(GW_HWNDNEXT))
        pTab = DYNAMIC_DOWNCAST(CTabSplitWnd, CWnd::FromHandlePermanent(p->GetSafeHwnd()));
    if (pTab) {
        // GetIoViewPage counts from 1 and GetCurPage from 0: with the first tab page current, 0 +
        // 1 matches the views on page 1. If nothing fits there the answer is null, without falling
        // back to the other tab pages.
        for (CIoViewBase* p : aAll)
            if (passes(p) && pTab->GetIoViewPage(p) == pTab->GetCurPage() + 1)
                return p;
        return nullptr;
    }
    for (CIoViewBase* p : aAll)
        if (passes(p))
            return p;
    return nullptr;
}

CIoViewReport* CMainFrame::FindReportView(BOOL bInActiveFrame) const
{
    // The static_cast holds because FindViewOfClass returns views that passed IsKindOf for this
    // very class. The two finders below depend on the same.
    return static_cast<CIoViewReport*>(FindViewOfClass(RUNTIME_CLASS(CIoViewReport), true, bInActiveFrame));
}

CIoViewKLine* CMainFrame::FindKLineView(BOOL bInActiveFrame) const
{
    return static_cast<CIoViewKLine*>(FindViewOfClass(RUNTIME_CLASS(CIoViewKLine), true, bInActiveFrame));
}

CIoViewDuoGuTongLie* CMainFrame::FindDuoGuTongLieView(BOOL bInActiveFrame) const
{
    // Passes false, so this search runs from the front of the view list while the report and
    // K-line searches run from its end.
    return static_cast<CIoViewDuoGuTongLie*>(FindViewOfClass(RUNTIME_CLASS(CIoViewDuoGuTongLie), false, bInActiveFrame));
}

CIoViewBase* CMainFrame::FindVisibleGroupView(CIoViewBase* pReference, bool bSameFrame) const
{
    if (!GetCenterManager())
        return nullptr;
    // A reference must be live and in a linked group. Without one, bSameFrame is refused, and this
    // is what allows the loop to use pReference in the page comparison without a null test.
    if (pReference ? !IsLive(pReference) || !IsLinkedGroup(pReference->GetIoViewGroupId()) : bSameFrame)
        return nullptr;
    std::vector<CIoViewBase*> aAll;
    GetLiveIoViews(aAll);
    for (CIoViewBase* p : aAll) {
        if (p->IsKindOf(RUNTIME_CLASS(CIoViewReport)))
            continue;
        if (pReference && p->GetIoViewGroupId() != pReference->GetIoViewGroupId())
            continue;
        if (bSameFrame && p->GetParentFrame() != pReference->GetParentFrame())
            continue;
        // Shown: visible itself and every window above it up to its frame.
        bool bShown = IsVisible(p);
        // The climb ends at the first frame window. If it runs out of parents instead, pUp is null
        // and the view does not count as shown.
        CWnd* pUp = p->GetParent();
        for (; bShown && pUp && !pUp->IsKindOf(RUNTIME_CLASS(CFrameWnd)); pUp = pUp->GetParent())
            bShown = IsVisible(pUp);
        if (bShown && pUp)
            return p;
    }
    return nullptr;
}

// pMerch is written just when the result is true, so the caller's value survives a false. The
// pointer is borrowed from a view or from the merchandise manager and is not the caller's to
// delete.
bool CMainFrame::GetGroupMerch(int iGroupId, CMerch*& pMerch) const
{
    if (!IsLinkedGroup(iGroupId))
        return false;
    CAbsCenterManager* pCenter = GetCenterManager();
    if (!pCenter)
        return false;
    // A view of one merchandise shows the group's; a list's current row only stands in for
    // it when the group has no such view (a list page opened before a chart page of the
    // same group would otherwise hand every new view the list's row).
    for (bool bSingleOnly : {true, false}) {
        for (INT_PTR i = 0; i < m_aIoViews.GetSize(); ++i) {
            CIoViewBase* p = m_aIoViews[i];
            if (IsLive(p) && p->GetIoViewGroupId() == iGroupId && p->GetMerchXml() &&
                (!bSingleOnly || p->GetIoViewType() == CIoViewBase::EIVTSingleMerch)) {
                pMerch = p->GetMerchXml();
                return true;
            }
        }
    }
    // With no view of the group to ask, one fixed default stands in. A true result therefore does
    // not prove that a view of the group shows this merchandise.
    CMerchManager* pMerchs = pCenter->GetMerchManager();
    CMerch* pDefault = pMerchs ? pMerchs->FindMerch(L"600000", 1) : nullptr;
    if (!pDefault)
        return false;
    pMerch = pDefault;
    return true;
}

// ---- new pages ------------------------------------------------------------------------------------------

CRect CMainFrame::CalcChildFrameRect()
{
    // A new page cascades from the active one; MakeDefaultXml adds 24 and 40 to the corner.
    CMDIChildWnd* pActive = m_hWndMDIClient ? MDIGetActive() : nullptr;
    // The negative corner cancels what MakeDefaultXml adds, so the first page starts at 0, 0. A
    // page at 100, 60 puts the next one at 124, 100.
    if (!IsLive(pActive))
        return CRect(-24, -40, 0, 0);
    CRect rc;
    pActive->GetWindowRect(&rc);
    // The rectangle arrives in screen coordinates and is turned into those of the frame's client
    // area, so the cascade does not depend on where the frame stands on the screen.
    ScreenToClient(&rc);
    return rc;
}

CMPIChildFrame* CMainFrame::NewReportChildFrame()
{
    // This report just lends its default element to the layout text. It gets no window, and it is
    // destroyed on return, after the text has been made from it.
    std::unique_ptr<CIoViewReport> pReport(new CIoViewReport);
    return OpenDefaultChildFrame(DYNAMIC_DOWNCAST(CMainFrame, AfxGetMainWnd()), CalcChildFrameRect(), 0, pReport.get(),
                                 true);
}

void CMainFrame::NewBlankChildFrame()
{
    if (CMPIChildFrame* pFrame = OpenDefaultChildFrame(this, CalcChildFrameRect(), 1, nullptr, true))
        pFrame->SetChildFrameTitle(AfxGetAppName());
}

CMPIChildFrame* CMainFrame::NewBlankChildFrameInGroup(int iGroupId)
{
    // Passes false for keeping the maximised state, unlike the other two openers. The group is set
    // after the layout is loaded, because the default view and its manager exist from then on.
    CMPIChildFrame* pFrame =
        OpenDefaultChildFrame(DYNAMIC_DOWNCAST(CMainFrame, AfxGetMainWnd()), CalcChildFrameRect(), 1, nullptr, false);
    if (CPlexarView* pHost = pFrame ? pFrame->GetFirstPlexarView() : nullptr)
        pHost->GetIoViewManager().SetGroupId(iGroupId);
    return pFrame;
}

// ---- F7 ------------------------------------------------------------------------------------------------

bool CMainFrame::ToggleViewZoom(CIoViewBase* pView)
{
    // A null pView means the active default view, which is how ToggleFrameZoom zooms a pane
    // without views. A pane whose m_bCanF7 is off is refused before anything changes.
    CPlexarView* pHost = pView ? FindParentPlexarView(pView) : DYNAMIC_DOWNCAST(CPlexarView, GetActiveHostView());
    if (!IsLive(pHost) || !pHost->m_bCanF7)
        return false;
    CMPIChildFrame* pPage = pHost->GetChildFrame();
    // Read before the splitters move, since their new ratios change the state that the closing
    // steps depend on.
    const bool bWasZoomed = pPage && pPage->IsF9MaxState();
    // A zoomed page gives its area back from the zoomed pane, whichever pane asked.
    if (bWasZoomed)
        if (CPlexarView* pZoomed = pPage->GetF9MaxPlexarView())
            pHost = pZoomed;
    bool bChanged = false;
    CWnd* pPane = pHost;
    // Climbs from the pane to its page or to the tab window around it and changes each splitter on
    // the way. pPane trails one step behind pUp, so it is the splitter's own child on that path.
    // For a pane in splitter A inside splitter B, A is asked about the pane and B about A. A pane
    // under no splitter changes nothing and gives false.
    for (CWnd* pUp = pHost->GetParent(); pUp; pPane = pUp, pUp = pUp->GetParent()) {
        if (pUp->IsKindOf(RUNTIME_CLASS(CTabSplitWnd)) || pUp->IsKindOf(RUNTIME_CLASS(CMPIChildFrame)))
            break;
        if (auto* pSplit = DYNAMIC_DOWNCAST(CBiSplitterWnd, pUp)) {
            pSplit->SetRadio(pSplit->GetF9Ratio(pPane), 1);
            bChanged = true;
        }
    }
    // Runs on the way back from zoom. The panes that were squeezed away show again, so each live
    // manager of the page is repainted with its children, and a hidden current view is brought
    // back first.
    if (bWasZoomed && IsLive(pPage)) {
        CIoViewManager& Manager = pHost->GetIoViewManager();
        if (Manager.m_bPaneHidden)
            Manager.ShowCurTabIoView();
        for (CIoViewManager* pManager : pPage->GetIoViewManagers())
            if (IsLive(pManager))
                pManager->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        pPage->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
    return bChanged;
}

bool CMainFrame::ToggleFrameZoom(CMDIChildWnd* pFrame)
{
    if (!pFrame && m_hWndMDIClient)
        pFrame = MDIGetActive();
    auto* pPage = DYNAMIC_DOWNCAST(CMPIChildFrame, pFrame);
    CPlexarView* pHost = IsLive(pPage) ? pPage->GetActivePlexarView() : nullptr;
    CIoViewBase* pView = pHost ? pHost->GetIoViewManager().GetActiveIoView() : nullptr;
    if (!pHost)
        return false;
    // A pane with an active view takes the normal path, where ToggleViewZoom checks m_bCanF7
    // itself.
    if (pView)
        return ToggleViewZoom(pView);
    // A pane without views zooms as well: its default view stands for it.
    if (!pHost->m_bCanF7)
        return false;
    // ToggleViewZoom gets no view here and must find this pane by way of the active one, so pHost
    // stands in as the last active view for the one call. The old value is put back afterwards,
    // whatever the result.
    CWnd* pActive = GetLastActiveView();
    SetLastActiveView(pHost);
    const bool bChanged = ToggleViewZoom(nullptr);
    SetLastActiveView(pActive);
    return bChanged;
}

bool CMainFrame::IsViewFrameZoomed(CWnd* pWnd) const
{
    if (!pWnd)
        pWnd = GetActiveHostView();
    if (!IsLive(pWnd))
        return false;
    // pWnd may be the page itself, so it is tested before the climb through the parents. A window
    // outside any such page gives false.
    auto* pPage = DYNAMIC_DOWNCAST(CMPIChildFrame, pWnd);
    for (CWnd* p = pWnd; !pPage && p; p = p->GetParent())
        pPage = DYNAMIC_DOWNCAST(CMPIChildFrame, p);
    return pPage && pPage->IsF9MaxState();
}

// ---- small accessors ----------------------------------------------------------------------------------------

CWnd* CMainFrame::GetActiveOnlyView() const
{
    // A window handle is kept and tested on each call, so a view destroyed in the meantime yields
    // null and not a dangling pointer.
    return (m_hActiveOnlyView && ::IsWindow(m_hActiveOnlyView)) ? CWnd::FromHandlePermanent(m_hActiveOnlyView) : nullptr;
}

CString CMainFrame::GetProgramName()
{
    // The buffer is one longer than the size passed and starts zeroed, so the text is terminated
    // even when the path is cut short.
    wchar_t szPath[MAX_PATH + 1] = {};
    ::GetModuleFileNameW(nullptr, szPath, MAX_PATH);
    CString StrName(szPath);
    // ReverseFind gives -1 when the character is absent, and the larger result is the last
    // separator of either kind. In C:\a\b.exe that is index 4, so Mid(5) leaves b.exe; with no
    // separator -1 + 1 is 0 and the whole text stays.
    StrName = StrName.Mid(std::max(StrName.ReverseFind(L'\\'), StrName.ReverseFind(L'/')) + 1);
    // Replace compares case, so b.exe becomes b while b.EXE keeps its ending.
    StrName.Replace(L".exe", L"");
    return StrName;
}

CString CMainFrame::GetQplkProgramPath()
{
    wchar_t szPath[MAX_PATH + 1] = {};
    ::GetModuleFileNameW(nullptr, szPath, MAX_PATH);
    CString StrPath(szPath);
    return StrPath.Left(std::max(StrPath.ReverseFind(L'\\'), StrPath.ReverseFind(L'/')) + 1) + L"qplk.exe";
}
