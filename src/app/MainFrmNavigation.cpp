// Where a merchandise, a chart kind, a view command or a named page takes the user: the page
// that holds the wanted view, opened or made when needed, and the chart views of a page.
#include "app/MainFrm.h"

#include "app/CfmManager.h"
#include "app/NamedPages.h"
#include "app/PlexarView.h"
#include "centerhub/AbsCenterManager.h"
#include "ctrlpack/IoViewBase.h"
#include "indicalc/FormulaLib.h"
#include "ioview/base/IoViewContainer.h"
#include "ioview/base/IoViewManager.h"
#include "ioview/base/MPIChildFrame.h"
#include "ioview/chart/ChartIndexHelpers.h"
#include "ioview/chart/IoViewKLineArbitrage.h"
#include "ioview/chart/IoViewTrendArbitrage.h"
#include "ioview/report/IoViewReportArbitrage.h"
#include "dialog/settings/DlgHistoryTrend.h"
#include "dialog/statistics/DlgPhaseSort.h"
#include "ioview/panels/IoViewPhaseSort.h"
#include "ioview/kline/IoViewKLine.h"
#include "ioview/report/IoViewReport.h"
#include "ioview/trend/IoViewTick.h"
#include "ioview/trend/IoViewTrend.h"
#include "plotcore/ChartConsts.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"
#include "centerhub/ReportScheme.h"
#include "toolbar/LeftToolBar.h"

namespace {

// A row of the view commands: the page that holds the command's view, whether the page may be
// made, and the view type it is opened by (0: by its name).
struct T_ViewCommandPage {
    UINT uCommand;
    wchar_t szPage[32];
    bool bCreatePage;
    int iViewType;
};

const T_ViewCommandPage kViewCommandPages[] = {
    {33351, L"FenShiZouShi", true, 33351},  {33352, L"KXianFenXi", true, 33352},
    {33353, L"ShanDianTu", true, 0},        {33355, L"KXianFenXi", false, 33351},
    {33368, L"热点挖掘", false, 0},          {33407, L"KXianFenXi", false, 33352},
    {33370, L"KXianFenXi", false, 33352},   {33373, L"KXianFenXi", false, 33352},
    {33375, L"KXianFenXi", false, 33352},   {33376, L"JieDuanPaiHang", true, 0},
    {33399, L"TaoLiBaoJiaBiao", true, 33399},
};

// F9: gives a page whose pane is maximised its panes back.
void RestoreFrameZoom(CMPIChildFrame* pFrame)
{
    if (CPlexarView* pMax = pFrame ? CPlexarView::GetF9MaxPlexarView(pFrame) : nullptr)
        pMax->ToggleF9Max();
}

}  // namespace

// ---- the chart views of a page ------------------------------------------------------------------

void CMainFrame::GetChildFrameIoViews(CArray<CIoViewBase*, CIoViewBase*>& aViews, CMDIChildWnd* pFrame, int iGroupId)
{
    aViews.RemoveAll();
    if (!pFrame)
        pFrame = MDIGetActive();
    if (!pFrame)
        return;
    auto take = [&](bool bGroup, bool bVisible, CRuntimeClass* pClass) {
        for (INT_PTR i = 0; i < m_aIoViews.GetSize(); ++i) {
            CIoViewBase* pView = m_aIoViews[i];
            if (!pView || !::IsWindow(pView->GetSafeHwnd()) || pView->GetParentFrame() != pFrame ||
                pView->GetRuntimeClass() != pClass)
                continue;
            if (bGroup && pView->GetIoViewGroupId() != iGroupId)
                continue;
            if (bVisible != bool(pView->IsWindowVisible()))
                continue;
            bool bTaken = false;
            for (INT_PTR j = 0; j < aViews.GetSize() && !bTaken; ++j)
                bTaken = aViews[j] == pView;
            if (!bTaken)
                aViews.Add(pView);
        }
    };
    // The group's charts first, shown ones before hidden ones, intraday before K-line.
    for (bool bGroup : {true, false}) {
        if (bGroup && iGroupId < 0)
            continue;
        take(bGroup, true, RUNTIME_CLASS(CIoViewTrend));
        take(bGroup, true, RUNTIME_CLASS(CIoViewKLine));
        take(bGroup, false, RUNTIME_CLASS(CIoViewTrend));
        take(bGroup, false, RUNTIME_CLASS(CIoViewKLine));
    }
}

CIoViewBase* CMainFrame::FindFirstIoViewInFrame(CMDIChildWnd* pFrame, CIoViewBase* pView)
{
    CArray<CIoViewBase*, CIoViewBase*> aViews;
    GetChildFrameIoViews(aViews, pFrame, pView ? pView->GetIoViewGroupId() : -1);
    return aViews.IsEmpty() ? nullptr : aViews[0];
}

CIoViewBase* CMainFrame::FindTrendViewOfFrame(CIoViewBase* pView)
{
    auto* pFrame = pView ? DYNAMIC_DOWNCAST(CMPIChildFrame, pView->GetParentFrame()) : nullptr;
    if (!pFrame)
        return nullptr;
    if (pView->GetRuntimeClass() == RUNTIME_CLASS(CIoViewTrend) || pView->GetRuntimeClass() == RUNTIME_CLASS(CIoViewKLine))
        return pView;
    return FindFirstIoViewInFrame(pFrame, pView);
}

CIoViewBase* CMainFrame::GetChildFrameActiveIoView(CMDIChildWnd* pFrame)
{
    auto* pPage = DYNAMIC_DOWNCAST(CMPIChildFrame, pFrame ? pFrame : MDIGetActive());
    CPlexarView* pHost = pPage ? pPage->GetActivePlexarView() : nullptr;
    return pHost ? pHost->GetIoViewManager().GetActiveIoView() : nullptr;
}

void CMainFrame::CollectLinkedKLineViews(CIoViewBase* pView, CArray<CIoViewBase*, CIoViewBase*>& aViews)
{
    aViews.RemoveAll();
    for (INT_PTR i = 0; i < m_aIoViews.GetSize(); ++i) {
        auto* pKLine = DYNAMIC_DOWNCAST(CIoViewKLine, m_aIoViews[i]);
        if (!pKLine || !pKLine->m_iCrossLink)
            continue;
        if (pView && (pKLine == pView || pKLine->GetParentFrame() != pView->GetParentFrame()))
            continue;
        aViews.Add(pKLine);
    }
}

// ---- pages --------------------------------------------------------------------------------------

CMPIChildFrame* CMainFrame::OpenPageOfKind(bool bOpen)
{
    for (HWND h = m_hWndMDIClient ? ::GetWindow(m_hWndMDIClient, GW_CHILD) : nullptr; h; h = ::GetWindow(h, GW_HWNDNEXT))
        if (auto* pPage = dynamic_cast<CMPIChildFrame*>(CWnd::FromHandlePermanent(h)))
            if (pPage->GetCfmName() == L"FenShiZouShi" || pPage->GetCfmName() == L"KXianFenXi")
                return pPage;
    return bOpen ? OpenPageForViewType(33352, true) : nullptr;
}

CMPIChildFrame* CMainFrame::ShowDefaultPage()
{
    if (auto* pHost = DYNAMIC_DOWNCAST(CPlexarView, GetActiveHostView()); pHost && pHost->IsF9MaxView())
        ToggleViewZoom(GetActiveIoView());
    return CCfmManager::Instance().OpenCfm(gDefaultCfmName);
}

bool CMainFrame::IsActivePage(const CString& StrName) const
{
    auto* pPage = m_hWndMDIClient ? DYNAMIC_DOWNCAST(CMPIChildFrame, MDIGetActive()) : nullptr;
    return pPage && pPage->GetCfmName() == StrName;
}

CIoViewContainer* CMainFrame::FindPageListContainer(CWnd* pFrame) const
{
    CIoViewContainer* pFirst = nullptr;
    for (INT_PTR i = 0; i < m_aIoViews.GetSize(); ++i) {
        auto* pContainer = DYNAMIC_DOWNCAST(CIoViewContainer, m_aIoViews[i]);
        if (!pContainer || pContainer->GetParentFrame() != pFrame)
            continue;
        if (pContainer->FindPageIoView(CString(), RUNTIME_CLASS(CIoViewReport)))
            return pContainer;
        if (!pFirst)
            pFirst = pContainer;
    }
    return pFirst;
}

CIoViewBase* CMainFrame::ShowHangQingTab(const CString& StrTab)
{
    CMDIChildWnd* pFrame = MDIGetActive();
    if (!IsActivePage(L"HangQing")) {
        pFrame = CCfmManager::Instance().OpenCfm(L"HangQing");
        if (!pFrame)
            return nullptr;
    }
    CIoViewContainer* pContainer = FindPageListContainer(pFrame);
    if (pContainer && pContainer->HasPage(StrTab))
        pContainer->ShowPageByName(StrTab);
    return pContainer;
}

// ---- merchandise --------------------------------------------------------------------------------

void CMainFrame::ChangeViewMerch(CMerch* pMerch, CIoViewBase* pView)
{
    if (!pMerch)
        return;
    if (!pView)
        pView = GetActiveIoView();
    if (!pView || !pView->GetIoViewManager()) {
        pView = GetActiveIoView();
        if (!pView)
            pView = GetChildFrameActiveIoView(OpenPageOfKind(true));
        if (!pView)
            return;
    }
    if (!pView->GetCenterManager())
        return;
    CIoViewBase* pTarget = FindTrendViewOfFrame(pView);
    if (!pTarget) {
        CMPIChildFrame* pChart = OpenPageOfKind(true);
        pTarget = pChart ? FindFirstIoViewInFrame(pChart, nullptr) : nullptr;
        if (!pTarget)
            pTarget = pView;
    }
    OnViewMerchChanged(pTarget, pMerch);
    if (pView != pTarget && pView->GetIoViewGroupId() != pTarget->GetIoViewGroupId())
        OnViewMerchChanged(pView, pMerch);
    pTarget->BringIoViewToFront(CString());
    pTarget->ForceUpdateVisibleIoView();
}

bool CMainFrame::ShowMerchInPage(int iMarketId, const CString& StrCode, int iViewType)
{
    CMerch* pMerch = GetCenterManager() ? FindMerch(StrCode, iMarketId) : nullptr;
    if (!pMerch)
        return false;
    if (iViewType == 0) {
        ChangeViewMerch(pMerch, GetActiveIoView());
        return true;
    }
    CMDIChildWnd* pBefore = MDIGetActive();
    CMPIChildFrame* pFrame = OpenPageForViewType(iViewType, true);
    CIoViewBase* pView = pFrame ? FindIoViewInFrame(iViewType, pFrame) : nullptr;
    if (pView) {
        OnViewMerchChanged(pView, pMerch);
        pView->BringIoViewToFront(CString());
    } else if (pFrame) {
        // The page's group follows the merchandise.
        for (INT_PTR i = 0; pFrame->GetGroupId() > 0 && i < m_aIoViews.GetSize(); ++i)
            if (m_aIoViews[i] && m_aIoViews[i]->GetParentFrame() == pFrame &&
                m_aIoViews[i]->GetIoViewGroupId() == pFrame->GetGroupId()) {
                OnViewMerchChanged(m_aIoViews[i], pMerch);
                break;
            }
        MDIActivate(pFrame);
    }
    if (pBefore != pFrame)
        RecordPageVisit(iViewType);
    return true;
}

void CMainFrame::ShowKLineOfMerch(int iCommand, CMerch* pMerch)
{
    if (!pMerch || (iCommand != 33351 && iCommand != 33352 && iCommand != 33388 && iCommand != 33389))
        return;
    const int iViewType = CReportScheme::IsHKMerch(pMerch->GetReportType()) ? 33388 : 33352;
    CMPIChildFrame* pFrame = ShowIoViewWithMerch(iViewType, pMerch, true);
    auto* pKLine =
        DYNAMIC_DOWNCAST(CIoViewKLine, FindIoViewInFrame(33352, pFrame, false, true, pFrame ? pFrame->GetGroupId() : -1));
    if (pKLine) {
        if (leftbar::IViewNotiy* pNotify = CLeftToolBar::GetViewNotify())
            pNotify->OnViewTypeChanged(33432);
        pKLine->PostMessage(WM_COMMAND, 27);
    }
}

CMPIChildFrame* CMainFrame::OpenKLineOfCurrentMerch()
{
    return ShowMerchChartByMerch(33352, GetCurrentMerch(), 1);
}

// ---- view commands ------------------------------------------------------------------------------

void CMainFrame::OnOpenViewCommand(UINT nID)
{
    if (nID == 33376) {
        ShowPhaseSort();
        return;
    }
    if (nID == 33355) {
        if (!ShowViewTypeForActiveMerch(33355, 0))
            CreateIoViewByType(33355, 1, nullptr);
        return;
    }
    if (nID == 33373) {
        CIoViewBase* pExisting = FindIoViewInFrame(33373);
        CreateIoViewByType(33373, 1, pExisting ? pExisting->GetIoViewManager() : nullptr);
        return;
    }
    const T_ViewCommandPage* pRow = nullptr;
    for (const T_ViewCommandPage& Row : kViewCommandPages)
        if (Row.uCommand == nID)
            pRow = &Row;
    if (!pRow)
        return;
    const CString StrPage = pRow->szPage;
    CMPIChildFrame* pFrame = nullptr;
    if (pRow->iViewType != 0)
        pFrame = ShowIoViewWithMerch(pRow->iViewType, nullptr, false);
    else if (CCfmManager::Instance().QueryCfm(StrPage, nullptr) && OpenCfmByName(StrPage))
        pFrame = CCfmManager::Instance().FindCfmFrame(StrPage);
    if (!pFrame && CCfmManager::Instance().QueryCfm(StrPage, nullptr))
        return;  // the page is there but did not open: it is not made again
    if (!pFrame && pRow->bCreatePage) {
        CIoViewBase* pActive = GetActiveIoView();
        pFrame = CreatePageForViewType(StrPage, int(nID), true, pActive ? pActive->GetMerchXml() : nullptr);
        if (pFrame)
            RecordPageVisit(int(nID));
    }
    if (!pFrame)
        return;
    if (pFrame->IsF9MaxState())
        RestoreFrameZoom(pFrame);
    CIoViewBase* pView = FindIoViewInFrame(int(nID), pFrame);
    if (!pView)
        return;
    pView->BringIoViewToFront(CString());
    return;
}

bool CMainFrame::ShowViewTypeForActiveMerch(int iViewType, int iPageViewType)
{
    CIoViewBase* pActive = GetActiveIoView();
    CMerch* pMerch = pActive ? pActive->GetMerchXml() : nullptr;
    CMDIChildWnd* pRemembered = nullptr;
    CIoViewBase* pView = nullptr;
    if (iPageViewType == 0) {
        pRemembered = MDIGetActive();
        pView = FindIoViewInFrame(iViewType, pRemembered);
    }
    if (!pView) {
        CMPIChildFrame* pFrame = iPageViewType ? OpenPageForViewType(iPageViewType, true) : OpenPageOfKind(true);
        pView = pFrame ? FindIoViewInFrame(iViewType, pFrame) : nullptr;
        if (!pView && iPageViewType == 0 && pFrame) {
            // The other chart page.
            const bool bTrendPage = GetNamedPageType(pFrame->GetCfmName()) == 2;
            CMPIChildFrame* pOther = OpenPageForViewType(bTrendPage ? 33352 : 33351, true);
            pView = pOther ? FindIoViewInFrame(iViewType, pOther) : nullptr;
        }
    }
    if (!pView)
        for (INT_PTR i = 0; i < m_aIoViews.GetSize() && !pView; ++i)
            if (m_aIoViews[i] && ::IsWindow(m_aIoViews[i]->GetSafeHwnd()))
                if (auto* pPage = DYNAMIC_DOWNCAST(CMDIChildWnd, m_aIoViews[i]->GetParentFrame()))
                    pView = FindIoViewInFrame(iViewType, pPage);
    if (pView) {
        if (pMerch)
            OnViewMerchChanged(pView, pMerch);
        pView->BringIoViewToFront(CString());
        auto* pFrame = DYNAMIC_DOWNCAST(CMPIChildFrame, pView->GetParentFrame());
        CPlexarView* pHost = nullptr;
        for (CWnd* p = pView->GetParent(); p && p != pFrame && !pHost; p = p->GetParent())
            pHost = DYNAMIC_DOWNCAST(CPlexarView, p);
        if (pFrame && pHost) {
            CPlexarView* pMax = pFrame->IsF9MaxState() ? CPlexarView::GetF9MaxPlexarView(pFrame) : nullptr;
            if (pMax && pMax != pHost)
                RestoreFrameZoom(pFrame);
            if (CPlexarView::GetF9MaxPlexarView(pFrame) != pHost)
                ToggleViewZoom(pView);
        }
    }
    if (pRemembered && pRemembered != MDIGetActive())
        RecordPageVisit(iPageViewType);
    return pView != nullptr;
}

bool CMainFrame::ShowTimeSaleForActiveMerch()
{
    if (FindIoViewInFrame(33355, MDIGetActive()))
        return ShowViewTypeForActiveMerch(33355, 0);
    // The shipped chart pages hold no time-and-sales view: the detail window shows the deals
    // over the page.
    CMerch* pMerch = GetCurrentMerch();
    if (!pMerch)
        return false;
    ShowDetailInfoDlgForMerch(0, pMerch);
    return true;
}

bool CMainFrame::ShowPriceVolumeForActiveMerch()
{
    if (FindIoViewInFrame(33373, MDIGetActive()))
        return ShowViewTypeForActiveMerch(33373, 0);
    // The shipped pages hold no price-volume table: the detail window shows it over the page.
    CMerch* pMerch = GetCurrentMerch();
    if (!pMerch)
        return false;
    ShowDetailInfoDlgForMerch(2, pMerch);
    return true;
}

void CMainFrame::ShowKLineAndRun(int iCommand)
{
    CIoViewBase* pView = FindIoViewInFrame(33352);
    if (!pView)
        if (CMPIChildFrame* pPage = OpenPageForViewType(33352, true))
            pView = FindIoViewInFrame(33352, pPage);
    auto* pKLine = DYNAMIC_DOWNCAST(CIoViewKLine, pView);
    if (!pKLine)
        return;
    if (iCommand < 0)
        pKLine->SwitchNextTimeInterval();
    else
        pKLine->PostMessage(WM_COMMAND, WPARAM(iCommand));
    pKLine->BringIoViewToFront(CString());
}

// ---- indicators from the keyboard spirit --------------------------------------------------------

void CMainFrame::ToggleIndexFromSearch(const CHotKey& HotKey)
{
    if (AfxGetMainWnd() != this || !GetCenterManager())
        return;
    // The indicator's name is the target; the key is what was typed (initials for a Chinese name).
    const CString StrName = HotKey.m_StrParam.IsEmpty() ? HotKey.m_StrKey : HotKey.m_StrParam;
    m_StrLastSearchedIndex = StrName;
    CString StrPage;
    if (!m_pNewWndTB || !m_pNewWndTB->GetActivePageName(StrPage)) {
        // Without the tool bar's record the active page's own name tells.
        auto* pPage = DYNAMIC_DOWNCAST(CMPIChildFrame, MDIGetActive());
        if (!pPage || pPage->GetCfmName().IsEmpty())
            return;
        StrPage = pPage->GetCfmName();
    }
    if (StrPage == L"Quistral") {
        auto* pKLine = DYNAMIC_DOWNCAST(CIoViewKLine, FindIoViewInFrame(33352, nullptr, false, false));
        CFormularContent* pFormula = GetFomular(CLanguage::ConvertTS(StrName, TRUE));
        if (!pKLine || !pFormula)
            return;
        ToggleKLineIndex(pKLine, StrName, (pFormula->flag & EFFMainChart) != 0);
        return;
    }
    if (StrPage == L"KXianFenXi" || StrPage == L"GangGuKXian") {
        if (!TryShowIoViewWithMerch(33352))
            return;
        auto* pChart = DYNAMIC_DOWNCAST(CIoViewChart, FindIoViewInFrame(33352));
        if (!pChart)
            return;
        // A chart of a page that is still opening has no region to take the indicator yet.
        if (pChart->IsWaitingForOpenEvent()) {
            pChart->PutInOpenEvent(true);
            return;
        }
    }
    ShowSpecialIndexInKLine(StrName);
}

void CMainFrame::ToggleKLineIndex(CIoViewKLine* pKLine, const CString& StrName, bool bMainChart)
{
    if (pKLine->CheckIndexExist(StrName)) {
        if (bMainChart)
            pKLine->DelMainRegionByName(StrName);
        else
            pKLine->DelSubRegionByName(StrName, true);
        return;
    }
    EnsureIndexMerchForFormula(pKLine, GetFomular(StrName));
    if (bMainChart)
        pKLine->AddShowIndex(StrName, 0, 0, 0);
    else
        pKLine->AddSubRegionByName(StrName, 1, 1, 0, 0);
}

void CMainFrame::EnsureIndexMerchForFormula(CIoViewBase* pView, const CFormularContent* pFormula)
{
    // m_iStockType 1: the formula runs on indexes only.
    if (!pView || !pFormula || pFormula->m_iStockType != 1)
        return;
    CMerch* pMerch = pView->GetMerchXml();
    if (pMerch && pMerch->GetReportType() == ERTExp)
        return;
    if (CMerch* pIndex = FindMerch(L"000001", 0))
        OnViewMerchChanged(pView, pIndex);
}

void CMainFrame::ShowSpecialIndexInKLine(const CString& StrName)
{
    if (!GetCenterManager())
        return;
    auto* pKLine = DYNAMIC_DOWNCAST(CIoViewKLine, FindIoViewInFrame(33352));
    if (!pKLine || pKLine->m_MerchParamArray.GetSize() == 0)
        return;
    if (StrName == L"Stelmar指标") {
        if (pKLine->m_pRegionMain) {
            pKLine->SetShowSaneIndexFlag(true);
            pKLine->m_pRegionMain->SetDrawFlag(0x70000000);
        }
    } else {
        const CString StrSimple = CLanguage::ConvertTS(StrName, TRUE);
        CFormularContent* pFormula = GetFomular(StrSimple);
        if (!pFormula)
            return;
        if (pFormula->flag & EFFMainChart) {
            if (!pKLine->CheckIndexExist(StrSimple) && pKLine->m_pRegionMain) {
                EnsureIndexMerchForFormula(pKLine, pFormula);
                pKLine->AddShowIndex(StrSimple, 0, 0, 0);
                pKLine->m_pRegionMain->SetDrawFlag(0x70000000);
            }
        } else if (AfxGetMainWnd() == this && !pKLine->CheckIndexExist(StrSimple)) {
            EnsureIndexMerchForFormula(pKLine, pFormula);
            pKLine->AddSubRegionByName(StrSimple, 1, 1, 0, 0);
        }
    }
    pKLine->BringIoViewToFront(CString());
    pKLine->ReDrawAysnc();
    if (m_pNewWndTB)
        m_pNewWndTB->UpdateCheckStatusFromActivePage();
}

// ---- arbitrage combinations ---------------------------------------------------------------------

namespace {

bool IsEmptyArbitrage(const CArbitrage& Arb)
{
    return Arb.m_MerchA.m_pMerch == nullptr;
}

// The arbitrage view type of a view (33377 K-line, 33399 list, 33400 trend), 0 for any other.
int ArbitrageViewType(CIoViewBase* pView)
{
    const T_IoViewObject* pObject = pView ? CIoViewManager::FindIoViewObjectByIoView(pView) : nullptr;
    const int iType = pObject ? int(pObject->m_uID) : 0;
    return iType == 33377 || iType == 33399 || iType == 33400 ? iType : 0;
}

// An empty combination stands for the one the view shows (the list's selected row).
CArbitrage ArbitrageOfView(const CArbitrage& Arb, CIoViewBase* pView)
{
    CArbitrage Result = Arb;
    if (!IsEmptyArbitrage(Arb) || !pView)
        return Result;
    if (auto* pKLine = DYNAMIC_DOWNCAST(CIoViewKLineArbitrage, pView))
        pKLine->GetArbitrage(Result);
    else if (auto* pTrend = DYNAMIC_DOWNCAST(CIoViewTrendArbitrage, pView))
        pTrend->GetArbitrage(Result);
    else if (auto* pList = DYNAMIC_DOWNCAST(CIoViewReportArbitrage, pView))
        if (CArbitrage* pSelected = pList->GetSelectedArbitrage())
            Result = *pSelected;
    return Result;
}

}  // namespace

CIoViewBase* CMainFrame::FindArbitrageView(int iViewType, CIoViewBase* pView)
{
    CIoViewBase* pFound = nullptr;
    if (auto* pPage = pView ? DYNAMIC_DOWNCAST(CMPIChildFrame, pView->GetParentFrame()) : nullptr)
        pFound = FindIoViewInFrame(iViewType, pPage, false, false, pView->GetIoViewGroupId());
    if (!pFound)
        pFound = FindIoViewInFrame(iViewType, nullptr, false, false);
    if (!pFound)
        if (CMPIChildFrame* pPage = ShowIoViewWithMerch(iViewType, nullptr, false))
            pFound = FindIoViewInFrame(iViewType, pPage, false, false);
    return pFound;
}

void CMainFrame::ShowNewArbitrage(CIoViewBase* pView)
{
    ShowArbitrage(CArbitrage(), pView);
}

void CMainFrame::ShowArbitrage(const CArbitrage& Arb, CIoViewBase* pView)
{
    if (!pView)
        pView = GetActiveIoView();
    // From the K-line chart to its trend chart; from the trend chart or the list to the K-line.
    const int iTarget = ArbitrageViewType(pView) == 33377 ? 33400 : 33377;
    ShowArbitrageByCommand(iTarget, ArbitrageOfView(Arb, pView), pView);
}

void CMainFrame::ShowArbitrageByCommand(int iViewType, const CArbitrage& Arb, CIoViewBase* pView)
{
    if (!pView)
        pView = GetActiveIoView();
    const int iTarget = iViewType == 33377 || iViewType == 33399 || iViewType == 33400 ? iViewType : 33377;
    const CArbitrage Shown = ArbitrageOfView(Arb, pView);
    CIoViewBase* pTarget = FindArbitrageView(iTarget, pView);
    if (!pTarget)
        return;
    if (auto* pKLine = DYNAMIC_DOWNCAST(CIoViewKLineArbitrage, pTarget); pKLine && iTarget == 33377)
        pKLine->SetArbitrage(Shown);
    else if (auto* pTrend = DYNAMIC_DOWNCAST(CIoViewTrendArbitrage, pTarget); pTrend && iTarget == 33400)
        pTrend->SetArbitrage(Shown);
    pTarget->BringIoViewToFront(CString());
}

bool CMainFrame::SelectArbitrageInReport(const CArbitrage& Arb, CIoViewBase* pView)
{
    if (!pView)
        pView = GetActiveIoView();
    CIoViewBase* pList = FindArbitrageView(33399, pView);
    if (!pList)
        return false;
    if (auto* pReport = DYNAMIC_DOWNCAST(CIoViewReportArbitrage, pList); pReport && !IsEmptyArbitrage(Arb))
        pReport->SelectArbitrage(Arb);
    pList->BringIoViewToFront(CString());
    return true;
}

CArbitrage* CMainFrame::GetChartArbitrage(CIoViewBase* pView)
{
    if (auto* pKLine = DYNAMIC_DOWNCAST(CIoViewKLineArbitrage, pView))
        return pKLine->GetCompleteArbitrage();
    if (auto* pTrend = DYNAMIC_DOWNCAST(CIoViewTrendArbitrage, pView))
        return pTrend->GetCompleteArbitrage();
    return nullptr;
}

// ---- the phase ranking --------------------------------------------------------------------------

bool CMainFrame::ShowPhaseSort(const T_PhaseSortParam* pParam)
{
    // Without parameters, those of the ranking already open (its page is not made for it).
    T_PhaseSortParam Open;
    if (!pParam)
        if (CMPIChildFrame* pPage = OpenPageForViewType(33376, false))
            if (auto* pView = DYNAMIC_DOWNCAST(CIoViewPhaseSort, FindIoViewInFrame(33376, pPage))) {
                Open = pView->GetPhaseSortParam();
                pParam = &Open;
            }
    T_PhaseSortParam Edited;
    if (!RunPhaseSortDialog(Edited, pParam))
        return false;
    CMPIChildFrame* pPage = OpenPageForViewType(33376, true);
    CIoViewBase* pView = pPage ? FindIoViewInFrame(33376, pPage) : nullptr;
    if (!pView)
        pView = CreateIoViewByType(33376, 1, nullptr);
    auto* pRanking = DYNAMIC_DOWNCAST(CIoViewPhaseSort, pView);
    if (!pRanking)
        return true;
    pRanking->BringIoViewToFront(CString());
    pRanking->StartPhaseSort(Edited, true);
    pRanking->SelectBlockTab();
    return true;
}

bool CMainFrame::RunPhaseSortDialog(T_PhaseSortParam& Out, const T_PhaseSortParam* pIn)
{
    return CDlgPhaseSort::EditParam(Out, pIn);
}

// ---- a past day's intraday chart ----------------------------------------------------------------

int CMainFrame::ShowHistoryTrend(CIoViewBase* pView, CGmtTime Day)
{
    if (!pView || !::IsWindow(pView->GetSafeHwnd()))
        return 0;
    // The chart's tool bars stay out of the way while the dialog is up.
    auto* pChart = DYNAMIC_DOWNCAST(CIoViewChart, pView);
    const bool bTop = pChart && pChart->m_bShowTopToolBar;
    const bool bIndex = pChart && pChart->m_bShowIndexToolBar;
    if (pChart) {
        pChart->m_bShowTopToolBar = false;
        pChart->m_bShowIndexToolBar = false;
    }
    RunHistoryTrendDialog(pView, Day);
    if (pChart && ::IsWindow(pChart->GetSafeHwnd())) {
        pChart->m_bShowTopToolBar = bTop;
        pChart->m_bShowIndexToolBar = bIndex;
    }
    return 0;
}

void CMainFrame::ClearHistoryTrendFrame(CWnd* pFrame)
{
    if (!pFrame || pFrame != static_cast<CWnd*>(m_pHistoryTrendFrame))
        return;
    m_pHistoryTrendFrame = nullptr;
    ResetHistoryTrendView();
}

INT_PTR CMainFrame::RunHistoryTrendDialog(CIoViewBase* pView, CGmtTime Day)
{
    return CDlgHistoryTrend::ShowForDate(pView, Day);
}
