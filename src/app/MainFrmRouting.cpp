// The frame's command routing to views: the commands that belong to a kind of view reach the
// frame when no page takes them, and go on to the active view when it is of that kind
// (posted, lParam 0); a few run a view operation directly; OnViewCommand dispatches the
// frame-wide view commands. Also the keyboard spirit's entry points and the shortcut table's
// callers (hot keys, function keys, typed codes).
#include "app/MainFrm.h"

#include "app/PlexarView.h"
#include "app/ShortcutTable.h"
#include "commonlib/EtcConfig.h"
#include "config/ConfigManager.h"
#include "dialog/formula/DlgFormularManager.h"
#include "dialog/statistics/DlgWarrantsFilter.h"
#include "ioview/base/ChartOpener.h"
#include "ioview/base/IoViewBase.h"
#include "ioview/base/IoViewManager.h"
#include "ioview/base/MPIChildFrame.h"
#include "ioview/chart/IoViewChart.h"
#include "ioview/chart/IoViewStarry.h"
#include "ioview/hk/IoViewBigLucky.h"
#include "ioview/hk/IoViewHKBuySellInfo.h"
#include "ioview/hk/IoViewMainWarrantsReport.h"
#include "ioview/kline/IoViewKLine.h"
#include "ioview/panels/IoViewBlockReport.h"
#include "ioview/panels/IoViewDetail.h"
#include "ioview/panels/IoViewFenShiChaJia.h"
#include "ioview/panels/IoViewPhaseSort.h"
#include "ioview/panels/IoViewRadar.h"
#include "ioview/panels/IoViewSingleReportEx.h"
#include "ioview/panels/IoViewSmLucky.h"
#include "ioview/panels/IoViewSort20.h"
#include "ioview/panels/IoViewUserBlockManager.h"
#include "ioview/panels/IoViewWarrantsReport.h"
#include "ioview/price/IoViewPrice.h"
#include "ioview/report/IoViewReport.h"
#include "ioview/report/IoViewReportArbitrage.h"
#include "ioview/report/IoViewReportMorvanSelect.h"
#include "line5/Line5Program.h"
#include "quotemodel/Merch.h"

#include <climits>

namespace {

// The view manager closes its current tab on this message (wParam -4).
constexpr UINT kMsgCloseCurrentTab = 0x644;
constexpr WPARAM kCloseCurrentTab = WPARAM(-4);

constexpr UINT kCmdCloseSplitPane = 32778;  // the default view's own command
// The view type numbers double as command ids: OnOpenViewTypeCommand passes its nID straight to
// CreateIoViewByType, so a type's number cannot change without its command.
constexpr int kViewTypeTrend = 33351;
constexpr int kViewTypeKLine = 33352;
constexpr int kViewTypeReport = 33358;
constexpr int kViewTypePhaseSort = 33376;
// A column scheme's id is its distance from this command: 46080 selects scheme 0, 46083 scheme 3.
constexpr UINT kCmdColumnSchemeFirst = 46080;
// Lies in the column scheme numbering as well, so it selects scheme 9 (46089 - 46080) before the
// report switches to its user-block display.
constexpr UINT kCmdUserBlockScheme = 46089;
constexpr UINT kCmdMarketPageFirst = 5001;

// Both ends belong to the range.
bool InRange(UINT nID, UINT nFirst, UINT nLast)
{
    return nID >= nFirst && nID <= nLast;
}

// Null is of no kind, so callers can pass GetActiveIoView()'s answer without a check of their own.
// Derived classes match too.
bool IsKind(const CObject* p, CRuntimeClass* pClass)
{
    return p && p->IsKindOf(pClass);
}

bool IsChartView(const CIoViewBase* p)
{
    return IsKind(p, RUNTIME_CLASS(CIoViewChart));
}

// Where a quote-list command goes for the active view: the view itself for the list-like
// kinds, a user-block manager's embedded list; null for any other kind.
CWnd* QuoteListTarget(CIoViewBase* p)
{
    if (!p)
        return nullptr;
    if (p->IsKindOf(RUNTIME_CLASS(CIoViewReport)))
        return p;
    // The embedded list gets the command, not the manager around it. A null list needs no check
    // here, since PostCommandTo refuses a null window.
    if (auto* pManager = DYNAMIC_DOWNCAST(CIoViewUserBlockManager, p))
        return pManager->GetReportView();
    CRuntimeClass* const kListKinds[] = {
        RUNTIME_CLASS(CIoViewSort20),    RUNTIME_CLASS(CIoViewBlockReport),       RUNTIME_CLASS(CIoViewReportArbitrage),
        RUNTIME_CLASS(CIoViewPhaseSort), RUNTIME_CLASS(CIoViewPrice),             RUNTIME_CLASS(CIoViewMainWarrantsReport),
        RUNTIME_CLASS(CIoViewRadar),     RUNTIME_CLASS(CIoViewReportMorvanSelect),
    };
    for (CRuntimeClass* pClass : kListKinds)
        if (p->IsKindOf(pClass))
            return p;
    return nullptr;
}

// The default view that holds a window (the window itself or an ancestor), null when none.
CPlexarView* HostPlexarView(CWnd* pWnd)
{
    // Climbs from the window itself, so a default view passed in is its own answer. The first
    // frame window ends the climb: a view is matched with a host inside its own page and not with
    // something further out.
    for (CWnd* p = pWnd; p; p = p->GetParent()) {
        if (auto* pHost = DYNAMIC_DOWNCAST(CPlexarView, p))
            return pHost;
        if (p->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
            break;
    }
    return nullptr;
}

// The active page's view (the frame's active view, else its first default view).
CView* ActivePageView(CMDIChildWnd* pChild)
{
    if (!pChild)
        return nullptr;
    if (CView* pView = pChild->GetActiveView())
        return pView;
    // A page can be active while no view in it is; its first default view then stands in, so
    // commands still find a host.
    if (auto* pPage = DYNAMIC_DOWNCAST(CMPIChildFrame, pChild))
        return pPage->GetFirstPlexarView();
    return nullptr;
}

// Keys that never open the keyboard spirit: editing, navigation, modifiers, function keys
// and the number pad's operators (the charts use them).
bool IsKeyOutsideSpirit(int vk)
{
    // The number pad's digits and decimal point are not listed, so they can open the spirit while
    // its operators cannot.
    static const int kExcluded[] = {
        VK_BACK,   VK_TAB,      VK_CLEAR,    VK_RETURN, VK_SHIFT,  VK_CONTROL, VK_MENU,  VK_PAUSE,
        VK_CAPITAL, VK_ESCAPE,  VK_SPACE,    VK_PRIOR,  VK_NEXT,   VK_END,     VK_HOME,  VK_LEFT,
        VK_UP,     VK_RIGHT,    VK_DOWN,     VK_SNAPSHOT, VK_INSERT, VK_DELETE, VK_LWIN, VK_RWIN,
        VK_APPS,   VK_MULTIPLY, VK_ADD,      VK_SUBTRACT, VK_DIVIDE, VK_NUMLOCK, VK_SCROLL,
    };
    if (vk >= VK_F1 && vk <= VK_F24)
        return true;
    // The left and right variants of Shift, Ctrl and Alt have neighbouring codes, so one range
    // covers all six.
    if (vk >= VK_LSHIFT && vk <= VK_RMENU)
        return true;
    for (int k : kExcluded)
        if (k == vk)
            return true;
    return false;
}

} // namespace

// ---- the active view -----------------------------------------------------------------------------

CIoViewBase* CMainFrame::GetActiveIoView() const
{
    // Without an MDI client there is no page to ask, and callers get the same null as for a page
    // without a view.
    if (!m_hWndMDIClient)
        return nullptr;
    CView* pView = ActivePageView(MDIGetActive());
    if (!pView)
        return nullptr;
    // A default view is a container: the view wanted is the one its manager holds active, and that
    // can be null when the container is empty.
    if (auto* pHost = DYNAMIC_DOWNCAST(CPlexarView, pView))
        return pHost->GetIoViewManager().GetActiveIoView();
    // A wrapped view: the view is its first child.
    CWnd* pFirst = pView->GetWindow(GW_CHILD);
    // GetWindow may wrap a child that has no C++ object of its own in a temporary CWnd; the
    // downcast turns that, and a child of another kind, into null.
    return pFirst ? DYNAMIC_DOWNCAST(CIoViewBase, pFirst) : nullptr;
}

// Answers the container where GetActiveIoView answers the content. When no default view holds the
// page's view, that view itself comes back, so a caller that needs a CPlexarView must downcast, as
// OnViewCommand does.
CView* CMainFrame::GetActiveHostView() const
{
    if (!m_hWndMDIClient)
        return nullptr;
    CView* pView = ActivePageView(MDIGetActive());
    if (!pView)
        return nullptr;
    if (CPlexarView* pHost = HostPlexarView(pView))
        return pHost;
    return pView;
}

// True says that the command was queued, not that it ran: the target handles it after the current
// message. A null or destroyed target gives false, which lets callers pass a lookup's result
// unchecked. The zero high word and zero lParam give the message the form of a menu command.
bool CMainFrame::PostCommandTo(CWnd* pWnd, UINT nID)
{
    if (!pWnd || !::IsWindow(pWnd->GetSafeHwnd()))
        return false;
    return ::PostMessageW(pWnd->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(nID, 0), 0) != FALSE;
}

// ---- commands forwarded by the kind of the active view ----------------------------------------

void CMainFrame::OnChartViewCommand(UINT nID)
{
    CIoViewBase* pView = GetActiveIoView();
    // Charts take every command routed here, a detail view just 32790 to 32805: 32805 reaches both
    // kinds, 32806 a chart alone.
    if (IsChartView(pView) || (InRange(nID, 32790, 32805) && IsKind(pView, RUNTIME_CLASS(CIoViewDetail))))
        PostCommandTo(pView, nID);
}

void CMainFrame::OnUpdateChartExport(CCmdUI* pCmdUI)
{
    // With no active view, or one that is not a chart, the pointer is null and the item is
    // disabled.
    auto* pChart = dynamic_cast<CIoViewChart*>(GetActiveIoView());
    pCmdUI->Enable(pChart && pChart->CanExportChartData());
}

void CMainFrame::OnUpdateUserBlockManager(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(HasUserBlockManagerDialog());
}

void CMainFrame::OnDetailViewCommand(UINT nID)
{
    CIoViewBase* pView = GetActiveIoView();
    if (IsKind(pView, RUNTIME_CLASS(CIoViewDetail)))
        PostCommandTo(pView, nID);
}

void CMainFrame::OnStarryViewCommand(UINT nID)
{
    CIoViewBase* pView = GetActiveIoView();
    if (IsKind(pView, RUNTIME_CLASS(CIoViewStarry)))
        PostCommandTo(pView, nID);
}

void CMainFrame::OnUpdateStarryViewCommand(CCmdUI* pCmdUI)
{
    // For another kind of view pCmdUI is left untouched, so the item keeps the state the framework
    // gives it.
    if (auto* pStarry = DYNAMIC_DOWNCAST(CIoViewStarry, GetActiveIoView()))
        pStarry->OnUpdateStarryCommand(pCmdUI);
}

void CMainFrame::OnWarrantsFilterCommand(UINT nID)
{
    // Runs on the view at once instead of being posted, with the command id itself as the
    // argument.
    if (auto* pWarrants = DYNAMIC_DOWNCAST(CIoViewWarrantsReport, GetActiveIoView()))
        pWarrants->SetTypeMask(nID);
}

void CMainFrame::WarrantsFilterDeleter::operator()(CDlgWarrantsFilter* p) const
{
    // The window has to go while the object is still whole: once the destructor has reached the
    // CWnd base, the dialog's own overrides no longer take part in destroying it.
    if (p && ::IsWindow(p->GetSafeHwnd()))
        p->DestroyWindow();
    delete p;
}

// Creates the dialog on first use and keeps it for later calls. The frame owns it, so callers must
// not delete the pointer, and they must allow for null when creation fails.
CDlgWarrantsFilter* CMainFrame::GetWarrantsFilterDlg()
{
    if (!m_pDlgWarrantsFilter) {
        // Held by a local owner until Create succeeds, so a failed dialog is deleted on return and
        // m_pDlgWarrantsFilter stays empty.
        std::unique_ptr<CDlgWarrantsFilter, WarrantsFilterDeleter> pDlg(new CDlgWarrantsFilter(this));
        if (!pDlg->Create(CDlgWarrantsFilter::IDD, this))
            return nullptr;  // nothing kept: the next call tries again
        // The dialog is handed out hidden; showing it is up to the caller.
        pDlg->ShowWindow(SW_HIDE);
        m_pDlgWarrantsFilter = std::move(pDlg);
    }
    return m_pDlgWarrantsFilter.get();
}

void CMainFrame::OnKLineViewCommand(UINT nID)
{
    CIoViewBase* pView = GetActiveIoView();
    if (IsKind(pView, RUNTIME_CLASS(CIoViewKLine)))
        PostCommandTo(pView, nID);
}

void CMainFrame::OnUpdateKLineViewCommand(CCmdUI* pCmdUI)
{
    if (auto* pKLine = DYNAMIC_DOWNCAST(CIoViewKLine, GetActiveIoView()))
        UpdateKLineCommand(pKLine, pCmdUI);
}

void CMainFrame::OnReportViewCommand(UINT nID)
{
    // For a view of another kind the target is null and PostCommandTo drops the command.
    PostCommandTo(QuoteListTarget(GetActiveIoView()), nID);
}

void CMainFrame::OnUpdateReportExportCommand(CCmdUI* pCmdUI)
{
    // The view the command goes to says whether it can carry it out; with none it goes
    // nowhere and shows disabled.
    if (auto* pList = dynamic_cast<CIoViewBase*>(QuoteListTarget(GetActiveIoView())))
        pList->OnUpdateIoViewMenu(pCmdUI);
    else
        pCmdUI->Enable(FALSE);
}

void CMainFrame::OnSingleReportCommand(UINT nID)
{
    // An active view of one of the four panel kinds takes the command. In every other case, no
    // active view included, it goes to the broker buy/sell view, if there is one.
    CIoViewBase* pView = GetActiveIoView();
    CRuntimeClass* const kPanels[] = {RUNTIME_CLASS(CIoViewSingleReportEx), RUNTIME_CLASS(CIoViewBigLucky),
                                      RUNTIME_CLASS(CIoViewHKBuySellInfo), RUNTIME_CLASS(CIoViewSmLucky)};
    for (CRuntimeClass* pClass : kPanels)
        if (IsKind(pView, pClass)) {
            PostCommandTo(pView, nID);
            // Leaving here keeps the command from being posted a second time, to the broker view
            // below.
            return;
        }
    PostCommandTo(GetBrokerBuySellView(), nID);
}

void CMainFrame::OnSort20Command(UINT nID)
{
    CIoViewBase* pView = GetActiveIoView();
    if (IsKind(pView, RUNTIME_CLASS(CIoViewSort20)))
        PostCommandTo(pView, nID);
}

void CMainFrame::OnKLineDialogCommand(UINT nID)
{
    if (auto* pKLine = DYNAMIC_DOWNCAST(CIoViewKLine, GetActiveIoView()))
        RunKLineDialogCommand(pKLine, nID);
}

void CMainFrame::OnTimeFilterCommand()
{
    // The active view comes first; the remembered time filter view serves when another kind of
    // view is active.
    if (auto* pView = DYNAMIC_DOWNCAST(CIoViewFenShiChaJia, GetActiveIoView()))
        pView->ShowFilterDialog();
    else if (m_pTimeFilterView)
        m_pTimeFilterView->ShowFilterDialog();
}

// ---- direct operations ---------------------------------------------------------------------------

void CMainFrame::OnOpenViewTypeCommand(UINT nID)
{
    // A page with a locked split takes the command through OnOpenViewCommand. This test precedes
    // the phase sort case, so on such a page that type goes the same way.
    auto* pPage = m_hWndMDIClient ? DYNAMIC_DOWNCAST(CMPIChildFrame, MDIGetActive()) : nullptr;
    if (pPage && pPage->IsLockedSplit()) {
        OnOpenViewCommand(nID);
        return;
    }
    // Phase sort has its own opening routine; the other types go through the general creation call
    // below.
    if (nID == UINT(kViewTypePhaseSort)) {
        ShowPhaseSort();
        return;
    }
    CreateIoViewByType(int(nID), 1, nullptr);
}

void CMainFrame::OnUpdateOpenViewTypeCommand(CCmdUI*)
{
    // The view types stay enabled.
}

void CMainFrame::OnColumnSchemeCommand(UINT nID)
{
    if (!m_pNewWndTB || !m_hWndMDIClient)
        return;
    auto* pPage = DYNAMIC_DOWNCAST(CMPIChildFrame, MDIGetActive());
    // A locked page gets no new report here, whereas OnOpenViewTypeCommand sends such a page's
    // command another way.
    if (!pPage || pPage->IsLockedSplit())
        return;
    // The downcast covers two failures at once: no view was created, or one that is not a report.
    auto* pReport = DYNAMIC_DOWNCAST(CIoViewReport, CreateIoViewByType(kViewTypeReport, 1, nullptr));
    if (!pReport)
        return;
    pReport->SetHeaderSchemeId(int(nID - kCmdColumnSchemeFirst));
    if (nID == kCmdUserBlockScheme) {
        pReport->SwitchToUserBlockDisplay();
        // Comes after the switch, so that the list is laid out for the user-block display.
        pReport->RelayoutList();
    }
}

int CMainFrame::LookupToolBarCommand(UINT nID) const
{
    // The answer is -1 without the toolbar. OnToolBarMapCommand takes any negative value as no
    // mapping, while 0 is a usable id.
    return m_pNewWndTB ? m_pNewWndTB->LookupCommandMap(nID) : -1;
}

void CMainFrame::OnToolBarMapCommand(UINT nID)
{
    if (!m_pNewWndTB)
        return;
    const int iId = LookupToolBarCommand(nID);
    if (iId >= 0)
        ShowBlockById(iId);
}

void CMainFrame::OnMarketPageCommand(UINT nID)
{
    const std::vector<CString> aPages = GetMarketEntryPages();
    if (aPages.empty() || !m_pNewWndTB)
        return;
    // Fewer entries than commands: the missing ones do nothing.
    const size_t iIndex = nID - kCmdMarketPageFirst;
    // The index is unsigned: with five entries, 5005 opens the last (index 4) and 5006 is refused.
    // An id below 5001 would wrap to a huge index and be refused as well.
    if (iIndex >= aPages.size() || aPages[iIndex].IsEmpty())
        return;
    OpenCfmPage(aPages[iIndex]);
}

void CMainFrame::OnUpdateViewMenuCommand(CCmdUI* pCmdUI)
{
    if (CIoViewBase* pView = GetActiveIoView())
        UpdateViewMenuItem(pView, pCmdUI);
}

void CMainFrame::OnViewCommandRange(UINT nID)
{
    OnViewCommand(nID);
}

// ---- the view command dispatcher -----------------------------------------------------------------

LRESULT CMainFrame::OnViewCommand(UINT nID)
{
    // The host is looked up from the active view first and from the active page second, so an
    // empty default view still has one. Without a host nothing below runs, not even the commands
    // that need no view. The number ranges are tested before the switch.
    CIoViewBase* pView = GetActiveIoView();
    CWnd* pHost = pView ? HostPlexarView(pView) : nullptr;
    if (!pHost)
        pHost = GetActiveHostView();
    if (!pHost)
        return 0;
    // Null when the page's view is not in a default view; the split commands below then answer 0.
    auto* pPlexar = DYNAMIC_DOWNCAST(CPlexarView, pHost);

    // The result is that of the posting: 1 once queued, 0 when there is no active view.
    if (InRange(nID, 62000, 63000) || InRange(nID, 35146, 35149))
        return PostCommandTo(pView, nID);
    if (nID == 46858)
        return PostCommandTo(pView, nID);
    // With an active view all nine commands go to it. On an empty host 46020 still opens the mark
    // manager and the other eight do nothing.
    if (InRange(nID, 46012, 46020)) {
        if (pView)
            return PostCommandTo(pView, nID);
        if (nID == 46020)
            RunMarkManager();
        return 0;
    }
    // Goes to the remembered time filter view whichever view is active.
    if (InRange(nID, 34505, 34507))
        return PostCommandTo(m_pTimeFilterView, nID);
    if (nID == 46051 || nID == 46052 || nID == 46053 || nID == 46074 || nID == 46075 || InRange(nID, 46796, 46800) ||
        nID == 46895)
        return PostCommandTo(pView, nID);
    if (nID == 46054)
        return pView ? SwitchToNextChart(pView) : 0;
    if (nID == 46803) {
        ShowNewArbitrage(pView);
        return 0;
    }

    switch (nID) {
    case 32779:
    case 32780:
    case 35141:
        // Posted back to the frame itself, so it is handled through the normal command routing
        // after this call has returned.
        return PostMessage(WM_COMMAND, MAKEWPARAM(nID, 0), 0);
    case 34003:
        if (pView && pView->GetIoViewManager())
            pView->GetIoViewManager()->SwitchTab(-1);
        return 0;
    case 34004:
        // Opens the spirit unless one is already there. No key press led here, so there is no
        // message to hand on, and a failed creation leaves m_pDlgKeyBoard as it was.
        if (!m_pDlgKeyBoard || !::IsWindow(m_pDlgKeyBoard->GetSafeHwnd())) {
            if (CWnd* pDlg = CreateKeyBoardDlg(GetHotKeyTarget(), kHotKeyTargetFrame, nullptr))
                m_pDlgKeyBoard = pDlg;
        }
        return 0;
    case 34005:
        return ToggleViewZoom(nullptr);
    case 34006:
    case 34007:
        if (pView)
            ChangeViewFont(pView, nID == 34006);
        return 0;
    case 34008:
    case 34009:
    case 34010:
    case 34011: {
        // Indexed by the distance from 34008: 34008 gives split kind 3, 34009 kind 4, 34010 kind 1
        // and 34011 kind 2. The order must follow the case labels.
        static const int kSplitKinds[] = {3, 4, 1, 2};
        return pPlexar ? pPlexar->SplitView(kSplitKinds[nID - 34008], 0.5) : 0;
    }
    case 34012:
        // Sent rather than posted, so the pane's command has been handled when this returns and
        // its result can be passed on.
        return pPlexar ? pPlexar->SendMessage(WM_COMMAND, MAKEWPARAM(kCmdCloseSplitPane, 0), 0) : 0;
    case 34013:
    case 34014: {
        // The manager is taken from the view before the close, because the view's pointer cannot
        // be used afterwards.
        CIoViewManager* pManager = pView ? pView->GetIoViewManager() : nullptr;
        if (!pManager || !::IsWindow(pManager->GetSafeHwnd()))
            return 0;
        pView = nullptr;  // the view may be gone with its tab
        // Line 5's managers close their current view on a message of their own.
        const UINT nMsg = IsLine5Program() ? UINT(UM_IOVIEW_CLOSE_CURRENT) : kMsgCloseCurrentTab;
        const WPARAM wClose = IsLine5Program() ? WPARAM(1) : kCloseCurrentTab;
        // For 34013 this one close is all. For 34014 the loop goes on while the count falls: of 3
        // tabs one goes here, then the counts 2, 1 and 0 end it. If a tab stays, the next count
        // equals iPrev and the loop stops instead of spinning.
        LRESULT lResult = pManager->SendMessage(nMsg, wClose, 0);
        // Closing every tab stops as soon as a tab refuses to close.
        for (int iCount = pManager->GetIoViewCount(), iPrev = INT_MAX; nID == 34014 && iCount > 0 && iCount < iPrev;
             iPrev = iCount, iCount = pManager->GetIoViewCount())
            lResult = pManager->SendMessage(nMsg, wClose, 0);
        // A default view left without tabs is remembered, so that GetLastActiveView can still
        // answer it while it holds no view.
        if (pPlexar && pPlexar->GetIoViewManager().GetIoViewCount() == 0)
            SetLastActiveView(pPlexar);
        return lResult;
    }
    case 34015:
        if (pView)
            EscapeView(pView, IsChartView(pView));
        return 0;
    case 34016: {
        CMerch* pMerch = pView ? pView->GetMerchXml() : nullptr;
        if (!pMerch)
            return 0;
        // Set before the call, so that the opener is known while the chart is being opened.
        gChartOpenerIoView = pView;
        return ShowMerchChart(kViewTypeTrend, pMerch->GetCode(), pMerch->GetMarketId(), 1);
    }
    default:
        return 0;  // 33302-33349 among them
    }
}

// ---- view operations ------------------------------------------------------------------------------

void CMainFrame::ChangeViewFont(CIoViewBase* pView, bool bLarger)
{
    if (pView)
        pView->ChangeFontByUpDownKey(bLarger ? 1 : 0);
}

void CMainFrame::OnUpdateViewBack(CCmdUI* pCmdUI)
{
    CIoViewBase* pView = GetActiveIoView();
    // A chart can go back even when its page cannot be closed; another view needs a page that can.
    // No view disables the item.
    pCmdUI->Enable(pView && (IsChartView(pView) || CanCloseActivePage()));
}

void CMainFrame::EscapeView(CIoViewBase* pView, bool bChart)
{
    if (!pView)
        return;
    // The kind decides what Esc means: a chart handles the key itself, any other view goes back to
    // the report.
    if (bChart)
        pView->DealEscKey(0);
    else
        pView->DealEscKeyReturnToReport();
}

void CMainFrame::UpdateViewMenuItem(CIoViewBase* pView, CCmdUI* pCmdUI)
{
    if (pView)
        pView->OnUpdateIoViewMenu(pCmdUI);
}

// The K-line menu's signal commands: the colour K-line chooser, the trade-system chooser and
// the removal of every signal mark.
void CMainFrame::RunKLineDialogCommand(CIoViewKLine* pView, UINT nID)
{
    if (!pView)
        return;
    switch (nID) {
    case 35103: pView->ChooseColorKLineByDialog(); break;
    case 35104: pView->ChooseTradeFormulaByDialog(); break;
    case 35105: pView->ClearExpertTrade(); break;
    default: break;
    }
}

std::vector<CString> CMainFrame::GetMarketEntryPages() const
{
    std::vector<CString> aPages;
    // Names keep the order of the configuration and empty ones stay in the list, because
    // OnMarketPageCommand finds a page by position: dropping an empty second entry would make 5002
    // open the third page.
    for (const T_QuoteMarketCfg& Market : CConfigManager::Instance()->GetQuoteMarkets())
        aPages.push_back(Market.m_StrCfmName);
    return aPages;
}

void CMainFrame::UpdateKLineCommand(CIoViewKLine* pView, CCmdUI* pCmdUI)
{
    (void)pView;
    pCmdUI->Enable(TRUE);
}

// ---- the last active view, the hot-key target and the keyboard spirit ----------------------------

void CMainFrame::SetLastActiveView(CWnd* pView)
{
    // The handle is kept rather than the pointer, so that a view destroyed since can be recognised
    // with IsWindow.
    m_hLastActiveView = pView ? pView->GetSafeHwnd() : nullptr;
}

CWnd* CMainFrame::GetLastActiveView() const
{
    if (!m_hLastActiveView || !::IsWindow(m_hLastActiveView))
        return nullptr;
    // The permanent lookup answers null for a window without a C++ object instead of making a
    // temporary one that the caller might hold too long.
    return CWnd::FromHandlePermanent(m_hLastActiveView);
}

void CMainFrame::SetHotKeyTarget(CWnd* pTarget, int iKind)
{
    // Target and kind are set and reset together; a dead target must not leave its kind behind for
    // the frame to be taken for.
    if (!pTarget || !::IsWindow(pTarget->GetSafeHwnd())) {
        m_hHotKeyTarget = nullptr;
        m_iHotKeyKind = kHotKeyTargetFrame;
        return;
    }
    m_hHotKeyTarget = pTarget->GetSafeHwnd();
    m_iHotKeyKind = iKind;
}

CWnd* CMainFrame::GetHotKeyTarget() const
{
    if (m_hHotKeyTarget && ::IsWindow(m_hHotKeyTarget))
        if (CWnd* pTarget = CWnd::FromHandlePermanent(m_hHotKeyTarget))
            return pTarget;
    // The frame stands in when the target is gone, so the answer is never null. The cast is needed
    // because the method is const.
    return const_cast<CMainFrame*>(this);
}

int CMainFrame::GetHotKeyKind() const
{
    // The kind lapses with its window: after the target is destroyed this reads as the frame's
    // kind, in step with GetHotKeyTarget.
    return (m_hHotKeyTarget && ::IsWindow(m_hHotKeyTarget)) ? m_iHotKeyKind : int(kHotKeyTargetFrame);
}

void CMainFrame::ShowKeyBoardDlg(MSG* pMsg, CWnd* pTarget, int iKind)
{
    if (m_pDlgKeyBoard && ::IsWindow(m_pDlgKeyBoard->GetSafeHwnd()))
        return;  // one keyboard spirit at a time
    // Stored first and read back through the getters, so a null or dead pTarget has become the
    // frame by the time the spirit is created.
    SetHotKeyTarget(pTarget, iKind);
    if (CWnd* pDlg = CreateKeyBoardDlg(GetHotKeyTarget(), GetHotKeyKind(), pMsg))
        m_pDlgKeyBoard = pDlg;
}

CWnd* CMainFrame::ShowKeyBoardDlgForMsg(const CRect& rcScreen, const MSG* pInitialKey, CWnd* pTarget, int iKind)
{
    if (m_pDlgKeyBoard && ::IsWindow(m_pDlgKeyBoard->GetSafeHwnd()))
        return nullptr;  // one keyboard spirit at a time
    SetHotKeyTarget(pTarget, iKind);
    const CRect rcPlace = FitSpiritRect(rcScreen);
    // Holds the spirit's place just while it is being created. It is emptied again before the
    // result is checked, so a failed creation leaves no old rectangle behind.
    m_rectSpiritShow = rcPlace;
    CWnd* pDlg = CreateKeyBoardDlg(GetHotKeyTarget(), GetHotKeyKind(), pInitialKey);
    m_rectSpiritShow.SetRectEmpty();
    if (!pDlg || !::IsWindow(pDlg->GetSafeHwnd()))
        return nullptr;
    // Kept before the window is shown. Without an initial key the spirit appears without being
    // activated, so the window in use stays active.
    m_pDlgKeyBoard = pDlg;
    // The spirit is a pop-up: its place is in screen coordinates.
    pDlg->SetWindowPos(nullptr, rcPlace.left, rcPlace.top, rcPlace.Width(), rcPlace.Height(),
                       SWP_NOZORDER | SWP_SHOWWINDOW | (pInitialKey ? 0 : SWP_NOACTIVATE));
    return pDlg;
}

void CMainFrame::CloseKeyBoardDlg()
{
    // The member is cleared before WM_CLOSE is sent, so code that runs during the close already
    // finds no spirit; the local copy serves for the send.
    CWnd* pDlg = m_pDlgKeyBoard;
    m_pDlgKeyBoard = nullptr;
    if (pDlg && ::IsWindow(pDlg->GetSafeHwnd()))
        pDlg->SendMessage(WM_CLOSE);
}

BOOL CMainFrame::PreTranslateKeyBoard(MSG* pMsg)
{
    // Typed characters (WM_CHAR) stay with their window; only a key press opens the spirit.
    if (!pMsg || pMsg->message != WM_KEYDOWN)
        return FALSE;
    // The high bit of GetKeyState means the key is down. Ctrl combinations are left to the
    // shortcuts.
    if ((::GetKeyState(VK_CONTROL) & 0x8000) != 0 || IsKeyOutsideSpirit(int(pMsg->wParam)))
        return FALSE;
    // With a spirit already open the key goes on to its own window.
    if (m_pDlgKeyBoard && ::IsWindow(m_pDlgKeyBoard->GetSafeHwnd()))
        return FALSE;
    ShowKeyBoardDlg(pMsg, GetHotKeyTarget(), GetHotKeyKind());
    // The key went to the new spirit; without one it goes on as usual.
    return (m_pDlgKeyBoard && ::IsWindow(m_pDlgKeyBoard->GetSafeHwnd())) ? TRUE : FALSE;
}

void CMainFrame::RunFormulaManager()
{
    CDlgFormularManager Dlg;
    Dlg.DoModal();
}

bool CMainFrame::ShowCurrentMerchKLine()
{
    // The active view's merchandise, else the default one (600000 of Shanghai).
    CString StrCode = L"600000";
    int iMarketId = 1;
    // Code and market are replaced together, as a code means nothing without its market; a view
    // without merchandise leaves both defaults.
    if (CIoViewBase* pView = GetActiveIoView())
        if (CMerch* pMerch = pView->GetMerchXml()) {
            StrCode = pMerch->GetCode();
            iMarketId = pMerch->GetMarketId();
        }
    // The merchandise is remembered only after its chart has opened, so OnSvcKLineMerch does not
    // report one that failed. The false result lets OnSvcBrowserKey go on looking for another use
    // of F10.
    if (!ShowMerchChart(kViewTypeKLine, StrCode, iMarketId, 1))
        return false;
    m_StrKLineMerchCode = StrCode;
    m_iKLineMerchMarketId = iMarketId;
    return true;
}

// ---- the shortcut table's callers ----------------------------------------------------------------

bool CMainFrame::RunShortcutAction(int iKey)
{
    // True means that the table has the key, not that something ran: an item without an action
    // still uses up the key press.
    const T_ShortcutItem* pItem = FindShortcutItemByKey(iKey);
    if (!pItem)
        return false;
    if (pItem->action)
        pItem->action();
    return true;
}

bool CMainFrame::RunShortcutActionByText(const CHotKey& HotKey)
{
    // Same rule as RunShortcutAction, but looked up by the typed code.
    const T_ShortcutItem* pItem = FindShortcutItem(HotKey.m_StrKey);
    if (!pItem)
        return false;
    if (pItem->action)
        pItem->action();
    return true;
}

bool CMainFrame::OpenZiXuanGuPage()
{
    if (!m_pNewWndTB)
        return false;
    return OpenCfmPage(L"ZiXuanGu");
}

int CMainFrame::OpenUserStockPage()
{
    // The result is 1 even when the page could not be opened.
    OpenZiXuanGuPage();
    return 1;
}

void CMainFrame::OpenBourseNotification(int iExchange)
{
    if (iExchange < 0 || iExchange > 2)
        return;
    CString StrUrl =
        GetPrivateProfileStringPlexar(L"info_address", L"bourse_notification_url", L"", GetInfoAddressFilePath());
    if (StrUrl.IsEmpty())
        return;
    CString StrQuery;
    StrQuery.Format(L"?bigmarketid=%d", iExchange);
    // The exchange is added as the query, so 1 yields "?bigmarketid=1" after the configured
    // address; that address must therefore not carry a query of its own.
    OpenWebAddressInShell(StrUrl + StrQuery);
}

void CMainFrame::OpenInstantNews()
{
    const CString StrUrl = GetPrivateProfileStringPlexar(L"info_address", L"news_url", L"", GetInfoAddressFilePath());
    if (!StrUrl.IsEmpty())
        OpenWebAddressInShell(StrUrl);
}
