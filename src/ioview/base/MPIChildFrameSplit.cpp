// The page frame's pane tree: splitting a default view's pane in two or adding a tab page
// beside it, closing a pane, building the tree from the layout element, and the pane
// zoomed with F9.
#include "ioview/base/MPIChildFrame.h"

#include "app/AppServices.h"
#include "app/MainFrm.h"
#include "app/PlexarView.h"
#include "ctrlpack/BiSplitterWnd.h"
#include "ctrlpack/TabSplitWnd.h"
#include "ioview/base/IoViewManager.h"

#include <cstring>
#include <cwchar>
#include <set>
#include <tinyxml.h>

namespace {

constexpr UINT kPanePlain = CBiSplitterWnd::kPanePlain;
constexpr UINT kSplitterResize = CBiSplitterWnd::kResizeProportional;

CString AppName()
{
    return AfxGetAppName() ? CString(AfxGetAppName()) : CString();
}

// Looks the window up by handle in MFC's permanent map, so a temporary wrapper, a window without a
// handle or an object of another class gives null. Callers use that null as a type test on
// parents.
template <class T>
T* Permanent(CWnd* pWnd)
{
    return pWnd ? dynamic_cast<T*>(CWnd::FromHandlePermanent(pWnd->GetSafeHwnd())) : nullptr;
}

// The extended style alone does not redraw the border; SWP_FRAMECHANGED makes Windows work out the
// frame again at once.
void RemoveClientEdge(CWnd* pWnd)
{
    if (pWnd && pWnd->GetSafeHwnd())
        pWnd->ModifyStyleEx(WS_EX_CLIENTEDGE, 0, SWP_FRAMECHANGED);
}

} // namespace

// A context given by the caller is passed through untouched. Otherwise the frame's own one is
// filled once, with the document active at that moment, and the same object is handed out on later
// calls, so a field set by one caller is still there for the next.
CCreateContext* CMPIChildFrame::PaneContext(CCreateContext* pContext)
{
    if (pContext)
        return pContext;
    if (!m_bHasContext) {
        m_Context = CCreateContext();
        m_Context.m_pCurrentDoc = GetActiveDocument();
        m_bHasContext = true;
    }
    m_Context.m_pCurrentFrame = this;
    return &m_Context;
}

// Only a CPlexarView carries a view manager; a pane of another view class is passed over silently.
void CMPIChildFrame::RegisterPaneManager(CWnd* pPane)
{
    if (auto* pView = Permanent<CPlexarView>(pPane))
        AddIoViewManager(&pView->GetIoViewManager());
}

// Looks at the views of the whole program, not just this page, so a number returned here is in use
// nowhere else. With 1, 2 and 4 taken the result is 3. When 1 to 32 are all taken the user gets a
// message and the result is 0, with which callers carry on.
int CMPIChildFrame::GetFirstFreeGroupId()
{
    std::set<int> used;
    // A view object whose window is gone or not yet made does not hold its number.
    for (CPlexarView* pView : CPlexarView::GetAllPlexarViews())
        if (pView && pView->m_hWnd)
            used.insert(pView->GetIoViewManager().GetGroupId());
    for (int i = 1; i <= 32; ++i)
        if (!used.count(i))
            return i;
    ShowToastMessage(L"当前无可用分组号!此窗口下视图无分组", 0, 2000);
    return 0;
}

// ---- splitting --------------------------------------------------------------------------------------

int CMPIChildFrame::SplitPane(CWnd* pView, CRuntimeClass* pViewClass, int iType, CCreateContext* pContext,
                              double dRatio)
{
    if (!pViewClass)
        pViewClass = RUNTIME_CLASS(CPlexarView);
    // Type 0 means a tab page; 1 to 4 choose the direction and side of a split, and other values
    // do nothing.
    if (iType == 0)
        return SplitPaneAsTab(pView, pViewClass, pContext);
    if (iType < 1 || iType > 4)
        return 0;
    CView* pOld = pView ? Permanent<CView>(pView) : nullptr;
    CWnd* pParent = pOld ? pOld->GetParent() : nullptr;
    if (!pOld || !pParent)
        return 0;
    pContext = PaneContext(pContext);
    // nSide is the pane the new view lands in. Types 1 and 2 split with kSplitVert, 3 and 4 with
    // kSplitHorz; the odd ones put the new view in pane 0, the even ones in pane 1. Type 2, for
    // example, gives nSide 1 and kSplitVert, so the old view keeps pane 0.
    const UINT nSide = (iType == 1 || iType == 3) ? 0u : 1u;
    const UINT nOrient = (iType == 1 || iType == 2) ? CBiSplitterWnd::kSplitVert : CBiSplitterWnd::kSplitHorz;
    const UINT nStyle = nOrient | kSplitterResize;

    // The pane already belongs to a splitter: a nested splitter takes over that pane and holds
    // both the old and the new view. The pane number is read first, while the old view is still a
    // child of the parent splitter.
    if (auto* pParentSplit = Permanent<CBiSplitterWnd>(pParent)) {
        const long lPane = pParentSplit->GetViewPaneID(pOld);
        if (lPane < 0 || lPane > 1)
            return int(lPane);
        auto* pNested =
            static_cast<CBiSplitterWnd*>(pParentSplit->CreateView(RUNTIME_CLASS(CBiSplitterWnd), UINT(pOld->GetDlgCtrlID()), nStyle));
        if (!pNested)
            return 0;
        // The old view still carries the id: the pane takes the nested splitter by pointer.
        pNested->SetDlgCtrlID(pOld->GetDlgCtrlID());
        pNested->CreatePane(0, kPanePlain, L"0");
        pNested->CreatePane(1, kPanePlain, L"1");
        CWnd* pNew = pNested->CreateView(pViewClass, 1, pContext);
        if (!pNew)
            return 0;
        // The old view moves only after the new one exists, so up to here it is still a child of
        // the parent splitter.
        pOld->SetParent(pNested);
        pNew->SetParent(pNested);
        // Inside the nested splitter the old view has id 0 and the new one id 1, and
        // AssignViewToPane works with these numbers. With nSide 0 the calls are (0, 1) and (1, 0),
        // which swaps the two; with nSide 1 each stays in the pane of its own number.
        pOld->SetDlgCtrlID(0);
        pNested->AssignViewToPane(0, 1 - nSide);
        pNested->AssignViewToPane(1, nSide);
        pNested->SetActivePane(nSide);
        pNested->SetRadioXml(dRatio);
        // Only now does the outer pane point to the nested splitter instead of the old view; the
        // layout that follows must see the new tree.
        pParentSplit->SetPaneWindow(UINT(lPane), pNested);
        pParentSplit->RecalcLayout();
        pParentSplit->Invalidate();
        pNested->ShowWindow(SW_SHOW);
        RegisterPaneManager(pNew);
        SetActiveView(DYNAMIC_DOWNCAST(CView, pNew), FALSE);
        return 1;
    }

    auto* pTab = Permanent<CTabSplitWnd>(pParent);
    // Without a splitter above it, the view must sit directly in the frame or in a tab page; under
    // another kind of parent nothing is changed.
    const bool bFrame = pParent == this || pParent->GetSafeHwnd() == m_hWnd;
    if (!pTab && !bFrame)
        return 0;
    // The new splitter inherits the place of the old view through its control id. In the frame
    // this must be AFX_IDW_PANE_FIRST, since MFC's frame layout gives the free client area to the
    // child with that id.
    const UINT nId = bFrame ? UINT(AFX_IDW_PANE_FIRST) : UINT(pOld->GetDlgCtrlID());
    auto* pSplit = new CBiSplitterWnd;
    pSplit->SetAutoDelete(1);
    pSplit->SetSplitterParam(0, 0, 1, 0, m_iCrossLink);
    // The id is released before the splitter is created with it, so that two children of one
    // parent never share it. Each failure path below puts it back.
    pOld->SetDlgCtrlID(0);
    if (!pSplit->Create(pParent, nStyle, nId)) {
        delete pSplit;
        pOld->SetDlgCtrlID(int(nId));
        return 0;
    }
    BOOL bPanes = pSplit->CreatePane(0, kPanePlain, L"2");
    // CreatePane stands to the left of && so that pane 1 is attempted even when pane 0 failed.
    bPanes = pSplit->CreatePane(1, kPanePlain, L"1") && bPanes;
    CWnd* pNew = bPanes ? pSplit->CreateView(pViewClass, 1, pContext) : nullptr;
    // The old view has not been moved yet, so destroying the splitter does not take it along, and
    // giving back its id is enough to undo the split.
    if (!pNew) {
        pSplit->DestroyWindow();
        pOld->SetDlgCtrlID(int(nId));
        return 0;
    }
    pOld->SetParent(pSplit);
    pSplit->AssignViewToPane(0, 1 - nSide);
    pSplit->AssignViewToPane(1, nSide);
    // Both views lose their sunken border; the splitter around them draws the division.
    RemoveClientEdge(pOld);
    RemoveClientEdge(pNew);
    pSplit->SetActivePane(nSide);
    pSplit->SetRadioXml(dRatio);
    pSplit->ShowWindow(SW_SHOW);
    // The container is laid out first, because the splitter shares out the size it gets from
    // there; its own RecalcLayout follows.
    if (bFrame) {
        RecalcLayout(TRUE);
        Invalidate();
    } else {
        pTab->RecalcLayout();
        pTab->Invalidate();
    }
    pSplit->RecalcLayout();
    RegisterPaneManager(pNew);
    SetActiveView(DYNAMIC_DOWNCAST(CView, pNew), FALSE);
    return 1;
}

// Climbs from the pane to the nearest tab splitter or to this frame, passing over splitters on the
// way. The new page is therefore set beside the whole content of the current page, not beside the
// single pane.
int CMPIChildFrame::SplitPaneAsTab(CWnd* pView, CRuntimeClass* pViewClass, CCreateContext* pContext)
{
    CTabSplitWnd* pTab = nullptr;
    bool bFrame = false;
    for (CWnd* p = pView ? pView->GetParent() : nullptr; p; p = p->GetParent()) {
        if ((pTab = Permanent<CTabSplitWnd>(p)) != nullptr)
            break;
        if (p->GetSafeHwnd() == m_hWnd) {
            bFrame = true;
            break;
        }
    }
    if (!pTab && !bFrame)
        return 1;
    pContext = PaneContext(pContext);
    const CString StrName = AppName();
    // The number may be 0 when none is free; the page is added all the same.
    const int iGroup = GetFirstFreeGroupId();

    if (pTab) {
        // The count before adding is also the index of the new page. Child ids run one ahead of
        // it: with three pages present the new view has index 3 and id 4.
        const int iOldCount = pTab->m_tabWnd.GetCount();
        pTab->m_tabWnd.Addtab(StrName, StrName, StrName, StrName, L"");
        pTab->AddGroupID(iGroup);
        auto* pNew = static_cast<CView*>(pViewClass->CreateObject());
        if (!pNew || !pNew->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), pTab,
                                   UINT(iOldCount + 1), pContext))
            return 0;
        pNew->ShowWindow(SW_HIDE);
        RegisterPaneManager(pNew);
        // The page is given its view before it is selected, so that the switch to it already finds
        // one.
        pTab->SetActiveChildView(iOldCount, pNew);
        pTab->m_tabWnd.SetCurtab(iOldCount, TRUE);
        pTab->RecalcLayout();
        return 1;
    }

    // The frame's content becomes the first page of a new tab splitter.
    CWnd* pOld = GetDlgItem(AFX_IDW_PANE_FIRST);
    if (!pOld)
        return 0;
    // Taken before any window is moved, as it becomes the active view of the first page.
    CPlexarView* pActive = GetActivePlexarView();
    // The old content has to give up AFX_IDW_PANE_FIRST first, since the tab splitter is created
    // with it. If that creation fails, the id goes back and the page is as before.
    pOld->SetDlgCtrlID(1);
    auto* pNewTab = new CTabSplitWnd;
    if (!pNewTab->CreateStatic(this, 2, 1, WS_CHILD | WS_VISIBLE, AFX_IDW_PANE_FIRST) || !pNewTab->CreateEmptyTabs()) {
        if (pNewTab->GetSafeHwnd())
            pNewTab->DestroyWindow();
        else
            delete pNewTab;
        pOld->SetDlgCtrlID(AFX_IDW_PANE_FIRST);
        return 0;
    }
    pNewTab->m_tabWnd.Addtab(StrName, StrName, StrName, StrName, L"");
    pNewTab->SetActiveChildView(0, pActive);
    // Group numbers are added in page order: the frame's own for the old content, then the free
    // one for the new page.
    pNewTab->AddGroupID(m_iGroupId);
    pNewTab->AddGroupID(iGroup);
    pOld->SetParent(pNewTab);
    // Page 0 holds child id 1 and page 1, created below, holds id 2, the same index-plus-one rule
    // as when a page is added to an existing tab splitter.
    pOld->SetDlgCtrlID(1);
    auto* pNew = static_cast<CView*>(pViewClass->CreateObject());
    if (!pNew ||
        !pNew->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), pNewTab, 2, pContext))
        return 0;
    pNew->ShowWindow(SW_HIDE);
    RegisterPaneManager(pNew);
    RemoveClientEdge(pOld);
    pNewTab->m_tabWnd.Addtab(StrName, StrName, StrName, StrName, L"");
    pNewTab->SetActiveChildView(1, pNew);
    // Here the old content stays in front and the new page waits behind it, whereas adding to an
    // existing tab splitter selects the new page.
    pNewTab->m_tabWnd.SetCurtab(0, FALSE);
    pNewTab->SetPage(0);
    RecalcLayout(TRUE);
    pNewTab->RecalcLayout();
    return 1;
}

// ---- closing ----------------------------------------------------------------------------------------

int CMPIChildFrame::CloseSplitPane(CWnd* pWnd)
{
    // Closing a pane removes its splitter too, and the sibling moves up into the splitter's place.
    // If splitter S sits in pane 1 of G and holds A and B, closing A leaves B in pane 1 of G.
    CView* pView = pWnd ? Permanent<CView>(pWnd) : nullptr;
    CWnd* pParent = pView ? pView->GetParent() : nullptr;
    CWnd* pGrand = pParent ? pParent->GetParent() : nullptr;
    if (!pView || !pParent || !pGrand)
        return 0;
    auto* pMain = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
    // A zoom has to be undone while the tree is still whole, since it changes how the splitters
    // show their panes. This runs before the checks below, so the zoom ends even when the pane
    // then turns out not to be closable.
    if (auto* pPlexar = DYNAMIC_DOWNCAST(CPlexarView, pView)) {
        if (CPlexarView::GetF9MaxPlexarView(this) == pPlexar)
            pPlexar->ToggleF9Max();
        else if (pPlexar->IsF9MaxView() && pMain)  // zoomed by F7: the splitters give the page back
            pMain->ToggleViewZoom(pPlexar->GetIoViewManager().GetIoView(0));
        // The main frame must not keep a pointer to a view that is about to be destroyed.
        if (pMain && pMain->GetLastActiveView() == pPlexar)
            pMain->SetLastActiveView(nullptr);
    }
    auto* pSplit = Permanent<CBiSplitterWnd>(pParent);
    if (!pSplit)
        return 0;  // the only view of a frame or a tab page stays
    const long lPane = pSplit->GetViewPaneID(pView);
    if (lPane != 0 && lPane != 1)
        return int(lPane);
    // The panes are numbered 0 and 1, so 1 - lPane is the other one. Without a living sibling
    // there is nothing to put in the splitter's place.
    CWnd* pSibling = pSplit->GetPaneView(UINT(1 - lPane));
    if (!pSibling || !pSibling->GetSafeHwnd())
        return 0;
    // Read while the splitter still exists; the sibling takes it over.
    const int iSplitId = pSplit->GetDlgCtrlID();
    CPlexarView* pNewActive = nullptr;
    if (auto* pGrandSplit = Permanent<CBiSplitterWnd>(pGrand)) {
        const long lParentPane = pGrandSplit->GetViewPaneID(pSplit);
        // The sibling must leave the splitter before the splitter is destroyed, because Windows
        // destroys child windows along with their parent.
        pSibling->SetParent(pGrandSplit);
        pSibling->SetDlgCtrlID(iSplitId);
        if (lParentPane == 0 || lParentPane == 1)
            pGrandSplit->SetPaneWindow(UINT(lParentPane), pSibling);
        pView->DestroyWindow();
        pSplit->DestroyWindow();
        pNewActive = FindPlexarViewInWnd(pSibling, nullptr);
        // The last active view is null here if it was the closed view; an empty view left over
        // then takes that role.
        if (pNewActive && pNewActive->m_hWnd && pNewActive->IsEmptyView() && pMain && !pMain->GetLastActiveView())
            pMain->SetLastActiveView(pNewActive);
    } else if (pGrand->GetSafeHwnd() == m_hWnd || Permanent<CTabSplitWnd>(pGrand)) {
        pSibling->SetParent(pGrand);
        pSibling->SetDlgCtrlID(iSplitId);
        // The closed view is still a child of the splitter and goes with it, so it needs no call
        // of its own.
        pSplit->DestroyWindow();
        pNewActive = FindPlexarViewInWnd(pSibling, nullptr);
    } else {
        return 0;
    }
    if (pNewActive)
        SetActiveView(pNewActive, FALSE);
    if (pGrand->GetSafeHwnd() == m_hWnd)
        RecalcLayout(TRUE);
    else if (auto* pGrandSplit = Permanent<CBiSplitterWnd>(pGrand))
        pGrandSplit->RecalcLayout();
    else if (auto* pTab = Permanent<CTabSplitWnd>(pGrand))
        pTab->RecalcLayout();
    // On success the result is that of the redraw, nonzero when Windows accepted it.
    return pGrand->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

// ---- building from the layout -----------------------------------------------------------------------

int CMPIChildFrame::CreateBiSplitterFromXml(TiXmlElement* pElement, CWnd* pParent, int iPane)
{
    // Builds one splitter and, by recursion, the tree below it. A null parent means the frame
    // itself; otherwise iPane is the pane of the parent splitter or the child id in a tab page. A
    // result of 0 does not mean that nothing was built.
    if (!pElement || std::strcmp(pElement->Value(), CBiSplitterWnd::GetXmlElementValue()) != 0)
        return 0;
    // The default serves only for a missing attribute; text that does not begin with a number
    // reads as 0.
    auto readInt = [pElement](const char* pszName, int iDefault) {
        const char* p = pElement->Attribute(pszName);
        if (!p)
            return iDefault;
        return int(std::wcstol(CString(CA2W(p, CP_UTF8)).GetString(), nullptr, 10));
    };
    const int bIsH = readInt(CBiSplitterWnd::GetXmlElmAttrBiSplitIsH(), 1);
    double dScale = 50.0;
    if (const char* p = pElement->Attribute(CBiSplitterWnd::GetXmlElmAttrBiSplitScale()))
        dScale = std::wcstod(CString(CA2W(p, CP_UTF8)).GetString(), nullptr);
    // Written as a negated range so that a NaN fails it as well. Text that is no number reads as 0
    // and is caught here too.
    if (!(dScale > 0.0 && dScale < 100.0)) {
        // A share the splitter cannot show: halves, and the page says it was not all read.
        dScale = 50.0;
        m_bLayoutIncomplete = true;
    }
    const int iRightRect = readInt(CBiSplitterWnd::GetXmlElmAttrBiSplitRightRect(), 0);
    const int iTopRect = readInt(CBiSplitterWnd::GetXmlElmAttrBiSplitTopRect(), 0);
    const int bCanDrag = readInt(CBiSplitterWnd::GetXmlElmAttrBiSplitCanDrag(), 1);
    const int bShowFirst = readInt(CBiSplitterWnd::GetXmlElmAttrBiSplitShowFirst(), 0);

    auto* pSplit = new CBiSplitterWnd;
    pSplit->SetAutoDelete(1);
    const UINT nOrient = bIsH ? CBiSplitterWnd::kSplitHorz : CBiSplitterWnd::kSplitVert;
    pSplit->SetSplitterParam(iRightRect, iTopRect, DWORD(bCanDrag), DWORD(bShowFirst), DWORD(m_iCrossLink));
    // A splitter directly in the frame keeps AFX_IDW_PANE_FIRST, by which the frame's layout finds
    // it; one in a tab page gets its page id further down.
    if (!pSplit->Create(pParent ? pParent : this, nOrient | kSplitterResize, AFX_IDW_PANE_FIRST)) {
        delete pSplit;
        return 0;
    }
    // The two settings can turn either pane into a strip. For pane 0 a right value of 1 wins over
    // a top value of 2; for pane 1 a top value of 1 wins over a right value of 2. With both at 0
    // the panes are plain.
    const UINT nStyle0 = iRightRect == 1 ? CBiSplitterWnd::kPaneStripRight
                                         : (iTopRect == 2 ? CBiSplitterWnd::kPaneStripBottom : kPanePlain);
    const UINT nStyle1 = iTopRect == 1 ? CBiSplitterWnd::kPaneStripTop
                                       : (iRightRect == 2 ? CBiSplitterWnd::kPaneStripLeft : kPanePlain);
    pSplit->CreatePane(0, nStyle0, L"1");
    pSplit->CreatePane(1, nStyle1, L"2");

    auto* pParentSplit = Permanent<CBiSplitterWnd>(pParent);
    if (pParent) {
        if (pParentSplit)
            pParentSplit->SetPaneWindow(UINT(iPane), pSplit);
        else
            pSplit->SetDlgCtrlID(iPane);
    }
    // The layout keeps percent and the splitter takes a fraction: 30 becomes 0.3.
    pSplit->SetRadioXml(dScale * 0.01);

    // iCount is both the number of children seen and the pane the next one goes into. A third
    // child element and those after it are not read.
    int iCount = 0;
    for (TiXmlElement* pChild = pElement->FirstChildElement(); pChild && iCount < 2;
         pChild = pChild->NextSiblingElement(), ++iCount) {
        int iResult = 1;
        if (std::strcmp(pChild->Value(), CBiSplitterWnd::GetXmlElementValue()) == 0)
            iResult = CreateBiSplitterFromXml(pChild, pSplit, iCount);
        else if (std::strcmp(pChild->Value(), CPlexarView::GetXmlElementValue()) == 0)
            iResult = CreatePlexarViewFromXml(pChild, pSplit, iCount);
        else
            m_bLayoutIncomplete = true;  // counted, nothing built
        if (!iResult) {
            m_bLayoutIncomplete = true;
            // One finished pane is enough to keep the splitter, and the 0 returned still tells the
            // caller that something is missing. The caller makes the same test on its own panes,
            // so a partly built branch is kept all the way up.
            if (pSplit->GetPaneView(0) || pSplit->GetPaneView(1))
                return 0;  // what was built stays
            // The parent has to forget the splitter before it is destroyed, or its pane would
            // point to a window that is gone.
            if (pParentSplit)
                pParentSplit->SetPaneWindow(UINT(iPane), nullptr);
            pSplit->DestroyWindow();
            return 0;
        }
    }
    // A splitter element with no child or only one cannot fill two panes, so the whole splitter is
    // dropped, including a view already built in it.
    if (iCount != 2) {
        m_bLayoutIncomplete = true;
        if (pParentSplit)
            pParentSplit->SetPaneWindow(UINT(iPane), nullptr);
        pSplit->DestroyWindow();
        return 0;
    }
    pSplit->ShowWindow(SW_SHOW);
    pSplit->RecalcLayout();
    pSplit->Invalidate();
    // Hiding the second pane comes last, once both panes are filled and laid out.
    if (bShowFirst)
        pSplit->OnlyShowFirst();
    return 1;
}

// Creates the view and lets it read its own element. Inside a splitter or tab page it is made
// directly as a child; without a parent the frame's CreateView makes it as the frame's content.
int CMPIChildFrame::CreatePlexarViewFromXml(TiXmlElement* pElement, CWnd* pParent, int iPane)
{
    CPlexarView* pView = nullptr;
    if (pParent) {
        pView = static_cast<CPlexarView*>(RUNTIME_CLASS(CPlexarView)->CreateObject());
        if (!pView->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), pParent, UINT(iPane),
                           PaneContext(nullptr)))
            return 0;  // the view deleted itself
        if (auto* pSplit = Permanent<CBiSplitterWnd>(pParent))
            pSplit->SetPaneWindow(UINT(iPane), pView);
    } else {
        // This is the frame's shared context; CreateView takes the class to build from
        // m_pNewViewClass.
        CCreateContext* pContext = PaneContext(nullptr);
        pContext->m_pNewViewClass = RUNTIME_CLASS(CPlexarView);
        pView = DYNAMIC_DOWNCAST(CPlexarView, CreateView(pContext, AFX_IDW_PANE_FIRST));
        if (!pView)
            return 0;
    }
    // The manager is made known to the frame before the view reads its content.
    RegisterPaneManager(pView);
    const int iResult = pView->FromXml(pParent, pElement);
    // The active view of a tab page being read is the one that page shows first.
    if (pView->m_bActiveXml) {
        for (CWnd* p = pParent; p && p->GetSafeHwnd() != m_hWnd; p = p->GetParent())
            if (auto* pTab = Permanent<CTabSplitWnd>(p)) {
                // The page being read is the last one added, so its index is the count less one.
                // The climb stops at the nearest tab splitter, or at the frame if there is none.
                pTab->SetActiveChildView(pTab->m_tabWnd.GetCount() - 1, pView);
                break;
            }
    }
    return iResult;
}

// Tab pages are built only directly in the frame: the tab splitter always gets the frame as parent
// and AFX_IDW_PANE_FIRST as id, then reads its pages itself.
int CMPIChildFrame::CreateTabSplitFromXml(TiXmlElement* pElement)
{
    if (!pElement || std::strcmp(pElement->Value(), CTabSplitWnd::GetXmlElementValue()) != 0)
        return 0;
    auto* pTab = new CTabSplitWnd;
    if (!pTab->CreateStatic(this, 2, 1, WS_CHILD | WS_VISIBLE, AFX_IDW_PANE_FIRST) || !pTab->CreateEmptyTabs()) {
        if (pTab->GetSafeHwnd())
            pTab->DestroyWindow();
        else
            delete pTab;
        return 0;
    }
    return int(pTab->FromXml(pElement));
}

// ---- F9 ---------------------------------------------------------------------------------------------

CPlexarView* CMPIChildFrame::GetF9MaxPlexarView()
{
    // Looks through the frame's children for a view or a splitter. From a splitter on, the search
    // goes down the chain of zoomed panes until it meets a view; a splitter without such a pane
    // ends it with null.
    if (!m_bF9MaxState || !m_hWnd)
        return nullptr;
    bool bEntered = false;
    for (CWnd* p = GetWindow(GW_CHILD); p;) {
        CWnd* pWnd = CWnd::FromHandlePermanent(p->GetSafeHwnd());
        if (auto* pSplit = DYNAMIC_DOWNCAST(CBiSplitterWnd, pWnd)) {
            bEntered = true;
            p = pSplit->GetF9MaxPane();
            continue;
        }
        if (auto* pView = DYNAMIC_DOWNCAST(CPlexarView, pWnd))
            return pView;
        // Once inside a splitter only the zoomed pane counts, so its neighbours are not searched.
        // Among the frame's direct children other windows are stepped over.
        if (bEntered)
            return nullptr;
        p = p->GetWindow(GW_HWNDNEXT);
    }
    return nullptr;
}
