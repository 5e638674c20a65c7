// View groups: a merchandise picked in one view reaches the views of its group that follow it,
// overlays go to the whole group, and the frame answers which merchandise a group shows.
#include "app/MainFrm.h"

#include "centerhub/AbsCenterManager.h"
#include "ioview/base/IoViewBase.h"
#include "ioview/base/IoViewContainer.h"
#include "ioview/base/IoViewManager.h"
#include "ioview/chart/IoViewChart.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"

#include <vector>

namespace {

bool IsGroupedId(int iGroupId)
{
    return (iGroupId >= 1 && iGroupId <= 32) || (iGroupId >= 128 && iGroupId <= 256);
}

// A copy of the frame's views: a view may open or close views while it is told.
std::vector<CIoViewBase*> ViewsCopy(const CArray<CIoViewBase*, CIoViewBase*>& aList)
{
    std::vector<CIoViewBase*> aViews;
    for (INT_PTR i = 0; i < aList.GetSize(); ++i)
        if (aList[i])
            aViews.push_back(aList[i]);
    return aViews;
}

void HandMerch(CIoViewBase* pView, CMerch* pMerch)
{
    pView->OnVDataMerchChanged(pMerch->GetMarketId(), pMerch->GetCode(), pMerch);
}

} // namespace

// ---- merchandise of a view and its group -------------------------------------------------------------

void CMainFrame::OnViewMerchChanged(CIoViewBase* pView, CMerch* pMerch, CIoViewBase* pExcept)
{
    ChangeGroupViewsMerch(pView, pMerch);
    OnViewMerchChangedFinish(pView, pMerch, pExcept);
}

int CMainFrame::ChangeGroupViewsMerch(CIoViewBase* pView, CMerch* pMerch)
{
    if (!pView || !pMerch)
        return 0;
    AddViewedMerch(pMerch);
    AddRecentMerch(pMerch);
    NotifyMicroTradeMerch(pMerch);
    const int iGroupId = pView->GetIoViewGroupId();
    if (IsGroupedId(iGroupId)) {
        const std::vector<CIoViewBase*> aViews = ViewsCopy(m_aIoViews);
        for (CIoViewBase* p : aViews)
            if (p->GetIoViewGroupId() == iGroupId && p->IsRelative(pView))
                HandMerch(p, pMerch);
    } else {
        HandMerch(pView, pMerch);
    }
    OnViewMerchChangedHook(0, pMerch, 200);
    CIoViewBase::AddLastCurrentMerch(pMerch);
    if (CIoViewBase* pActive = GetActiveIoView())
        pActive->SetChildFrameTitle();
    ReactivateIoView(nullptr);
    return 1;
}

void CMainFrame::OnViewMerchChangedFinish(CIoViewBase* pView, CMerch* pMerch, CIoViewBase* pExcept)
{
    if (!pView || !pMerch)
        return;
    const int iGroupId = pView->GetIoViewGroupId();
    if (IsGroupedId(iGroupId)) {
        OnGroupMerchChangedFinish(iGroupId, pMerch, pExcept);
        return;
    }
    if (::IsWindow(pView->GetSafeHwnd()))
        pView->ForceUpdateVisibleIoView();
    UpdateWebF10DialogMerch(pView, pMerch);
}

void CMainFrame::OnGroupMerchChangedFinish(int iGroupId, CMerch* pMerch, CIoViewBase* pExcept)
{
    if (!IsGroupedId(iGroupId))
        return;
    const std::vector<CIoViewBase*> aViews = ViewsCopy(m_aIoViews);
    for (CIoViewBase* p : aViews)
        if (p->GetIoViewGroupId() == iGroupId && p->m_bShowFlag && p != pExcept)
            p->ForceUpdateVisibleIoView();
    UpdateWebF10DialogMerch(nullptr, pMerch);
}

void CMainFrame::OnGroupMerchChanged(int iGroupId, CMerch* pMerch, CIoViewBase* pExcept)
{
    if (!pMerch || !(iGroupId == 0 || IsGroupedId(iGroupId)))
        return;
    AddViewedMerch(pMerch);
    AddRecentMerch(pMerch);
    const std::vector<CIoViewBase*> aViews = ViewsCopy(m_aIoViews);
    for (CIoViewBase* p : aViews)
        if (p->GetIoViewGroupId() == iGroupId)
            HandMerch(p, pMerch);
    NotifyMicroTradeMerch(pMerch);
    if (CIoViewBase* pActive = GetActiveIoView())
        pActive->SetChildFrameTitle();
    ReactivateIoView(nullptr);
    OnGroupMerchChangedFinish(iGroupId, pMerch, pExcept);
}

void CMainFrame::ReactivateIoView(CIoViewBase* pView)
{
    // The market-overview container of the active page lets go of the keys; the active view
    // (or the one given) takes them again.
    CMDIChildWnd* pFrame = m_hWndMDIClient ? MDIGetActive() : nullptr;
    if (pFrame) {
        const T_IoViewObject* pObject = CIoViewManager::FindIoViewObjectById(33419);
        const std::vector<CIoViewBase*> aViews = ViewsCopy(m_aIoViews);
        for (CIoViewBase* p : aViews)
            if (pObject && pObject->m_pRuntimeClass && ::IsWindow(p->GetSafeHwnd()) && p->GetParentFrame() == pFrame &&
                p->GetRuntimeClass() == pObject->m_pRuntimeClass)
                p->OnIoViewDeactive();
    }
    if (!pView)
        pView = GetActiveIoView();
    if (pView && ::IsWindow(pView->GetSafeHwnd()))
        pView->OnIoViewActive();
}

// ---- overlays ---------------------------------------------------------------------------------------

bool CMainFrame::AddGroupCompareMerch(CIoViewBase* pView, CMerch* pMerch)
{
    if (!pView || !pMerch)
        return false;
    const int iGroupId = pView->GetIoViewGroupId();
    bool bTaken = false;
    if (IsGroupedId(iGroupId)) {
        const std::vector<CIoViewBase*> aViews = ViewsCopy(m_aIoViews);
        for (CIoViewBase* p : aViews)
            if (p->GetIoViewGroupId() == iGroupId && p->OnVDataAddCompareMerch(pMerch))
                bTaken = true;
    } else {
        bTaken = pView->OnVDataAddCompareMerch(pMerch) != FALSE;
    }
    if (bTaken) {
        T_CompareMerchInfo Info;
        Info.m_iGroupId = IsGroupedId(iGroupId) ? iGroupId : 0;
        Info.m_pMerch = pMerch;
        m_aCompareMerchs.Add(Info);
    }
    return bTaken;
}

void CMainFrame::RemoveGroupCompareMerch(CIoViewChart* pChart, CMerch* pMerch)
{
    if (!pChart || !pMerch)
        return;
    const int iGroupId = pChart->GetIoViewGroupId();
    if (IsGroupedId(iGroupId)) {
        const std::vector<CIoViewBase*> aViews = ViewsCopy(m_aIoViews);
        for (CIoViewBase* p : aViews)
            if (p->GetIoViewGroupId() == iGroupId)
                p->OnVDataRemoveCompareMerch(pMerch);
    } else {
        pChart->OnVDataRemoveCompareMerch(pMerch);
    }
    const int iRecorded = IsGroupedId(iGroupId) ? iGroupId : 0;
    for (INT_PTR i = m_aCompareMerchs.GetSize() - 1; i >= 0; --i)
        if (m_aCompareMerchs[i].m_iGroupId == iRecorded && m_aCompareMerchs[i].m_pMerch == pMerch)
            m_aCompareMerchs.RemoveAt(i);
}

void CMainFrame::ClearGroupCompareMerchs(CIoViewBase* pView)
{
    if (!pView)
        return;
    const int iGroupId = pView->GetIoViewGroupId();
    if (!IsGroupedId(iGroupId)) {
        pView->OnVDataClearCompareMerchs();
        return;
    }
    const std::vector<CIoViewBase*> aViews = ViewsCopy(m_aIoViews);
    for (CIoViewBase* p : aViews)
        if (p->GetIoViewGroupId() == iGroupId)
            p->OnVDataClearCompareMerchs();
}

// ---- broadcasts -------------------------------------------------------------------------------------

int CMainFrame::NotifyViewsGridHeaderChanged(int iReportType)
{
    const std::vector<CIoViewBase*> aViews = ViewsCopy(m_aIoViews);
    for (CIoViewBase* p : aViews)
        p->OnVDataGridHeaderChanged(E_ReportType(iReportType));
    return int(aViews.size());
}

void CMainFrame::NotifyViewsFormulaChanged(int iUpdateType, const CString& StrName)
{
    const std::vector<CIoViewBase*> aViews = ViewsCopy(m_aIoViews);
    for (CIoViewBase* p : aViews)
        p->OnVDataFormulaChanged(iUpdateType, StrName);
}

// ---- what a group shows -----------------------------------------------------------------------------

CMerch* CMainFrame::GetGroupMerch(int iGroupId)
{
    if (!IsGroupedId(iGroupId))
        return nullptr;
    CIoViewBase* pFirst = nullptr;
    const std::vector<CIoViewBase*> aViews = ViewsCopy(m_aIoViews);
    for (CIoViewBase* p : aViews) {
        if (p->GetIoViewGroupId() != iGroupId)
            continue;
        if (!pFirst)
            pFirst = p;
        if (p->GetIoViewType() == CIoViewBase::EIVTSingleMerch && p->GetMerchXml())
            return p->GetMerchXml();
    }
    return pFirst ? pFirst->GetMerchXml() : nullptr;
}

int CMainFrame::GetFreeViewGroupId()
{
    bool abUsed[33] = {};
    for (INT_PTR i = 0; i < m_aIoViews.GetSize(); ++i)
        if (CIoViewBase* p = m_aIoViews[i]; p && p->GetIoViewGroupId() >= 1 && p->GetIoViewGroupId() <= 32)
            abUsed[p->GetIoViewGroupId()] = true;
    for (int i = 1; i <= 32; ++i)
        if (!abUsed[i])
            return i;
    ShowToast(L"当前无可用分组号!此窗口下视图无分组");
    return 0;
}

CIoViewContainer* CMainFrame::FindQuoteReportContainer(CMDIChildWnd* pFrame) const
{
    const std::vector<CIoViewBase*> aViews = ViewsCopy(m_aIoViews);
    for (CIoViewBase* p : aViews) {
        auto* pContainer = DYNAMIC_DOWNCAST(CIoViewContainer, p);
        if (pContainer && pContainer->GetRelativeID() == L"QuoteReportContainerId" &&
            (!pFrame || p->GetParentFrame() == pFrame))
            return pContainer;
    }
    return nullptr;
}

CMerch* CMainFrame::FindMerchByCode(const CString& StrCode) const
{
    CAbsCenterManager* pCenter = GetCenterManager();
    CMerchManager* pMerchs = pCenter ? pCenter->GetMerchManager() : nullptr;
    CMerch* pMerch = nullptr;
    return (pMerchs && pMerchs->FindMerch(StrCode, pMerch)) ? pMerch : nullptr;
}

CMerch* CMainFrame::GetCurrentMerch() const
{
    CIoViewBase* pView = GetActiveIoView();
    // A container answers for its shown page's view (the 行情 page's list and its selected
    // row, not the page's own merchandise).
    if (auto* pContainer = DYNAMIC_DOWNCAST(CIoViewContainer, pView))
        if (CIoViewBase* pShown = pContainer->GetCurPageIoView(); pShown && pShown->GetMerchXml())
            pView = pShown;
    if (pView && pView->GetMerchXml())
        return pView->GetMerchXml();
    return FindMerch(L"600000", 1);
}
