// The main frame's way into the quote list: markets, configured blocks and blocks by name
// shown in a quote list, which on a page whose layout is locked is the quote-list page's.
#include "app/MainFrm.h"

#include "app/PlexarView.h"
#include "centerhub/AbsCenterManager.h"
#include "centerhub/BlockConfig.h"
#include "centerhub/UserBlockManager.h"
#include "commonlib/PathFactory.h"
#include "commonlib/XmlHelper.h"
#include "ioview/panels/IoViewBlockReport.h"
#include "ctrlpack/TabSplitWnd.h"
#include "ioview/base/IoViewManager.h"
#include "ioview/base/MPIChildFrame.h"
#include "ioview/report/IoViewReport.h"
#include "quotemodel/Market.h"
#include "quotemodel/MerchManager.h"

#include <cstring>

namespace {

// Both ranges include their ends: 1, 32, 128 and 256 are linked, while 0, 33, 127, 257 and
// negative ids are not.
bool IsGroupLinked(int iGroupId)
{
    return (iGroupId >= 1 && iGroupId <= 32) || (iGroupId >= 128 && iGroupId <= 256);
}

// The first quote list of a page (any page when pFrame is null), of one group when iGroupId
// is not negative.
CIoViewReport* FindReportIn(const CArray<CIoViewBase*, CIoViewBase*>& aViews, CWnd* pFrame, bool bAnyFrame,
                            int iGroupId = -1)
{
    // Array order decides between several lists, as the first match wins. The window test comes
    // before the parent test, so a view without a live window is never asked for its frame.
    for (INT_PTR i = 0; i < aViews.GetSize(); ++i) {
        auto* pReport = DYNAMIC_DOWNCAST(CIoViewReport, aViews[i]);
        if (!pReport || !::IsWindow(pReport->GetSafeHwnd()))
            continue;
        // Only bAnyFrame widens the search to every page. A null pFrame without it matches
        // nothing, so callers can hand in a failed cast or page call and simply get null back.
        if (!bAnyFrame && (!pFrame || pReport->GetParentFrame() != pFrame))
            continue;
        // Group 0 is a real filter here; the default of -1 turns the filter off.
        if (iGroupId >= 0 && pReport->GetIoViewGroupId() != iGroupId)
            continue;
        return pReport;
    }
    return nullptr;
}

// Climbs from the view's parent, so the nearest host wins and the view itself is not considered. A
// null view gives null.
CPlexarView* PlexarHostOf(CWnd* pView)
{
    for (CWnd* p = pView ? pView->GetParent() : nullptr; p; p = p->GetParent())
        if (auto* pHost = DYNAMIC_DOWNCAST(CPlexarView, p))
            return pHost;
    return nullptr;
}

// The same climb, but it ends at the view's own frame, so a splitter outside the page is never
// returned.
CTabSplitWnd* TabSplitOf(CWnd* pView)
{
    CWnd* pFrame = pView ? pView->GetParentFrame() : nullptr;
    for (CWnd* p = pView ? pView->GetParent() : nullptr; p && p != pFrame; p = p->GetParent())
        if (auto* pSplit = DYNAMIC_DOWNCAST(CTabSplitWnd, p))
            return pSplit;
    return nullptr;
}

// The list's own tab in its cell.
void SelectReportTab(CIoViewReport* pReport)
{
    // The manager picks the tab by class, not by pointer, and is left alone when the list is
    // already its active view.
    if (CIoViewManager* pManager = pReport->GetIoViewManager())
        if (pManager->GetActiveIoView() != pReport)
            pManager->ActivateTabByRuntimeClass(pReport->GetRuntimeClass());
}

// Desc is written only on success, so after a false return the caller can try another source with
// the same object.
bool FillMarketDesc(CAbsCenterManager* pCenter, int iMarketId, T_BlockDesc& Desc)
{
    CMarket* pMarket = nullptr;
    if (!pCenter || !pCenter->GetMerchManager() || !pCenter->GetMerchManager()->FindMarket(iMarketId, pMarket) ||
        !pMarket)
        return false;
    Desc.SetMarket(*pMarket);
    return true;
}

bool FillConfigBlockDesc(int iBlockId, T_BlockDesc& Desc)
{
    CBlockLikeMarket* pBlock = CBlockConfig::Instance()->FindBlock(iBlockId);
    if (!pBlock)
        return false;
    Desc.SetConfigBlock(*pBlock);
    return true;
}

}  // namespace

// Returns the list that took the block, or null when none could be created. With bPreferActive a
// list on the active page is tried first; without it, an active page sends the block straight to
// the quote-list page.
CIoViewBase* CMainFrame::ShowBlockInReport(const T_BlockDesc& Desc, bool bPreferActive)
{
    auto* pActivePage = m_hWndMDIClient ? DYNAMIC_DOWNCAST(CMPIChildFrame, MDIGetActive()) : nullptr;
    CIoViewReport* pReport = bPreferActive ? FindReportIn(m_aIoViews, pActivePage, false) : nullptr;
    // A page whose layout is locked takes no list: the quote-list page shows the block.
    if (MDIGetActive() && (!bPreferActive || (!pReport && pActivePage && pActivePage->IsLockedSplit()))) {
        // If this page yields no list, control falls through to the search below, which reads the
        // active view afresh.
        CMPIChildFrame* pListPage = ShowIoViewWithMerch(33358, nullptr, false);
        if (auto* pPageReport = FindReportIn(m_aIoViews, pListPage, false)) {
            pPageReport->ShowBlock(Desc);
            pPageReport->BringIoViewToFront(CString());
            return pPageReport;
        }
    }
    CIoViewBase* pActive = GetActiveIoView();
    if (!pReport)
        pReport = DYNAMIC_DOWNCAST(CIoViewReport, pActive);
    if (!pReport) {
        CWnd* pFrame = MDIGetActive();
        // A linked view accepts only a list of its own group: with group 5 active, a list of group
        // 7 is passed over and a new one is created further down. An unlinked view takes the
        // page's first list.
        if (pActive && IsGroupLinked(pActive->GetIoViewGroupId())) {
            CIoViewReport* pGroupReport = FindReportIn(m_aIoViews, pFrame, false, pActive->GetIoViewGroupId());
            // A list under the same manager is a tab in the active view's own cell, so showing it
            // would cover that view.
            if (pGroupReport && pGroupReport->GetIoViewManager() != pActive->GetIoViewManager())
                pReport = pGroupReport;
        } else {
            pReport = FindReportIn(m_aIoViews, pFrame, false);
        }
    }
    if (!pReport) {
        pReport = DYNAMIC_DOWNCAST(CIoViewReport, CreateIoViewByType(33358, 1, nullptr));
        if (!pReport)
            return nullptr;
        pReport->ShowBlock(Desc);
        if (auto* pFrame = DYNAMIC_DOWNCAST(CMDIChildWnd, pReport->GetParentFrame()))
            MDIActivate(pFrame);
        pReport->BringIoViewToFront(Desc.m_StrBlockName);
        return pReport;
    }
    auto* pFrame = DYNAMIC_DOWNCAST(CMDIChildWnd, pReport->GetParentFrame());
    if (pFrame && MDIGetActive() != pFrame)
        MDIActivate(pFrame);
    // Kept for the zoom test below, which must know whether both views sit in the same tab
    // splitter.
    CTabSplitWnd* pSplit = TabSplitOf(pReport);
    if (pSplit)
        pSplit->SetPageByIoView(pReport);
    // A maximised chart of the same page gives the list its room, unless they lie on
    // different pages of a tab splitter.
    if (pActive && pActive != pReport && pActive->GetParentFrame() == pReport->GetParentFrame()) {
        // ToggleViewZoom flips the state, so it is called only when the active view's host is
        // maximised and is not the list's own host.
        CPlexarView* pActiveHost = PlexarHostOf(pActive);
        if (pActiveHost && pActiveHost != PlexarHostOf(pReport) && pActiveHost->IsF9MaxView() &&
            (!pSplit || TabSplitOf(pActive) != pSplit))
            ToggleViewZoom(pActive);
    }
    SelectReportTab(pReport);
    pReport->OpenBlock(Desc, 0);
    pReport->BringIoViewToFront(Desc.m_StrBlockName);
    return pReport;
}

// The page must be opened first, because ShowBlockInReport chooses its list from whatever page is
// active.
void CMainFrame::ShowBlockInNamedPage(const CString& StrPage, const T_BlockDesc& Desc, bool bPreferActive)
{
    if (!IsActivePage(StrPage))
        OpenCfmByName(StrPage);
    ShowBlockInReport(Desc, bPreferActive);
}

void CMainFrame::ShowBlockById(int iId)
{
    CAbsCenterManager* pCenter = GetCenterManager();
    if (!pCenter)
        return;
    T_BlockDesc Desc;
    // A market wins over a configured block with the same id, and an id known to neither changes
    // nothing.
    if (FillMarketDesc(pCenter, iId, Desc) || FillConfigBlockDesc(iId, Desc))
        ShowBlockInReport(Desc, true);
}

namespace {
// Where a market or block with a sort goes: the active page's list; on a locked page without
// one the quote-list page's; else any list; else the quote-list page. iSortArg < 0: no sort.
template <class ShowFn>
bool ShowSortedInReport(CMainFrame& Frame, const CArray<CIoViewBase*, CIoViewBase*>& aViews, ShowFn Show)
{
    auto* pActivePage = DYNAMIC_DOWNCAST(CMPIChildFrame, Frame.MDIGetActive());
    // The active page's list: the active view when it is one.
    CIoViewReport* pReport = DYNAMIC_DOWNCAST(CIoViewReport, Frame.GetActiveIoView());
    // A null active page finds nothing here and also skips the locked case, leading on to the
    // search of all pages.
    if (!pReport)
        pReport = FindReportIn(aViews, pActivePage, false);
    if (pActivePage && !pReport && pActivePage->IsLockedSplit()) {
        CMPIChildFrame* pListPage = Frame.ShowIoViewWithMerch(33358, nullptr, false);
        pReport = FindReportIn(aViews, pListPage, false);
        if (!pReport)
            return false;
        const bool bShown = Show(pReport);
        pReport->BringIoViewToFront(CString());
        return bShown;
    }
    if (!pReport)
        pReport = FindReportIn(aViews, nullptr, true);
    if (!pReport) {
        // No list anywhere: the quote-list page holds one.
        CMPIChildFrame* pListPage = Frame.OpenPageForViewType(33358, true);
        pReport = FindReportIn(aViews, pListPage, false);
        if (!pReport)
            return false;
        if (Frame.MDIGetActive() != pListPage)
            Frame.MDIActivate(pListPage);
        Frame.RecordPageVisit(33358);
        return Show(pReport);
    }
    if (auto* pFrame = DYNAMIC_DOWNCAST(CMDIChildWnd, pReport->GetParentFrame()); pFrame && Frame.MDIGetActive() != pFrame) {
        // The visit is recorded only when the page really changes; a list on the active page adds
        // none.
        Frame.MDIActivate(pFrame);
        Frame.RecordPageVisit(33358);
    }
    SelectReportTab(pReport);
    return Show(pReport);
}
}  // namespace

bool CMainFrame::ShowMarketReport(int iMarketId, int iSortArg, int iFlag)
{
    (void)iFlag;
    CAbsCenterManager* pCenter = GetCenterManager();
    return ShowSortedInReport(*this, m_aIoViews, [&](CIoViewReport* pReport) {
        // A list that already has a center keeps it; only one without gets the frame's, and it
        // must be set before ShowMarket.
        if (!pReport->GetCenterManager())
            pReport->SetCenterManager(pCenter);
        return pReport->ShowMarket(iMarketId, iSortArg);
    });
}

bool CMainFrame::ShowConfigBlockReport(int iBlockId, int iSortArg, int iFlag)
{
    (void)iFlag;
    // Checked before ShowSortedInReport, so an unknown id does not switch pages either.
    if (!CBlockConfig::Instance()->FindBlock(iBlockId))
        return false;  // a block no longer configured shows nothing
    CAbsCenterManager* pCenter = GetCenterManager();
    return ShowSortedInReport(*this, m_aIoViews, [&](CIoViewReport* pReport) {
        if (!pReport->GetCenterManager())
            pReport->SetCenterManager(pCenter);
        const bool bShown = pReport->ShowConfigBlock(iBlockId, iSortArg);
        // The list hears of the sort field once the block is in (its columns may follow it).
        if (bShown)
            pReport->SendMessage(CIoViewReport::kMsgSortByKey, WPARAM(INT_PTR(iSortArg)), 0);
        return bShown;
    });
}

void CMainFrame::ShowUserBlockReport()
{
    auto* pActivePage = m_hWndMDIClient ? DYNAMIC_DOWNCAST(CMPIChildFrame, MDIGetActive()) : nullptr;
    CIoViewReport* pReport = FindReportIn(m_aIoViews, pActivePage, false);
    // The list is looked up again on whichever page is active after the call.
    if (!pReport && TryShowIoViewWithMerch(33358))
        pReport = FindReportIn(m_aIoViews, MDIGetActive(), false);
    if (!pReport)
        return;
    if (auto* pFrame = DYNAMIC_DOWNCAST(CMDIChildWnd, pReport->GetParentFrame()); pFrame && MDIGetActive() != pFrame)
        MDIActivate(pFrame);
    pReport->BringIoViewToFront(CString());
    SelectReportTab(pReport);
    // The user's file is read only when this fails.
    if (pReport->SetTabById(T_BlockDesc::EBTUserBlock))
        return;
    // No user-block tab yet: the first block of the user's block file.
    CString StrPath = CUserBlockManager::Instance()->GetFilePath();
    if (StrPath.IsEmpty())
        StrPath = CPathFactory::GetUserBlocksFileFullName(GetSessionUserName());
    TiXmlDocument Doc;
    if (!LoadTiXmlDoc(Doc, StrPath) || !Doc.RootElement())
        return;
    const TiXmlElement* pFirst = Doc.RootElement()->FirstChildElement();
    const char* pszName = pFirst ? pFirst->Attribute("name") : nullptr;
    // Only the first child element counts: if it is not a "block" or has no name, later ones are
    // not tried.
    if (!pFirst || std::strcmp(pFirst->Value(), "block") != 0 || !pszName)
        return;
    pReport->OpenBlock(T_BlockDesc::OfUserBlock(CString(CA2W(pszName, CP_UTF8))), 0);
    // Selected again, now that the block has been opened.
    pReport->SetTabById(T_BlockDesc::EBTUserBlock);
}

CIoViewBase* CMainFrame::ShowHotBlockReport()
{
    // Opened first, since the search below looks in the active frame.
    OpenCfmByName(L"ReMenBanKuai");
    if (auto* pBlocks = DYNAMIC_DOWNCAST(CIoViewBlockReport, FindIoViewInFrame(33367, MDIGetActive(), true, true)))
        pBlocks->SortByColumn(2, 1);
    return nullptr;
}
