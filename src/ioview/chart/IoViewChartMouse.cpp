// The chart's commands and mouse: clicks on the tool buttons carry out their commands,
// everything else goes to the region tree whose root is the main region; linked K-line
// charts follow the presses and moves of a cross-linked one.
#include "ioview/chart/IoViewChart.h"

#include "app/MainFrm.h"
#include "centerhub/AbsCenterManager.h"
#include "indicalc/FormulaLib.h"
#include "ioview/base/MPIChildFrame.h"
#include "quotemodel/Language.h"
#include "quotemodel/MerchManager.h"

#include <algorithm>

namespace {

// The other cross-linked K-line charts of the same frame that have their regions.
std::vector<CIoViewChart*> ChartMouseLinkedCharts(CIoViewChart* pChart)
{
    std::vector<CIoViewChart*> aOut;
    CIoViewChart::CollectLinkedCharts(pChart, aOut);
    aOut.erase(std::remove_if(aOut.begin(), aOut.end(), [](CIoViewChart* p) { return !p->m_pRegionMain; }),
               aOut.end());
    return aOut;
}

bool ChartMouseNoDrawingTool()
{
    const int iTool = CChartRegion::GetSelfDrawValue();
    return iTool == 35 || iTool <= 0;
}

// Moves the hover of one collection to the button under the point.
template <class TMap>
void ChartMouseHover(TMap& map, int iHit, int& iHovered)
{
    if (iHit == iHovered)
        return;
    if (auto it = map.find(iHovered); it != map.end())
        it->second.MouseLeave(TRUE);
    if (auto it = map.find(iHit); it != map.end())
        it->second.MouseHover(TRUE);
    iHovered = iHit;
}

template <class TMap>
void ChartMouseLeave(TMap& map, int& iHovered)
{
    if (auto it = map.find(iHovered); it != map.end())
        it->second.MouseLeave(TRUE);
    iHovered = -1;
}

}  // namespace

// ---- commands ---------------------------------------------------------------------------------------------

BOOL CIoViewChart::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int iId = int(wParam);
    if (m_mapTrendBtns.count(iId)) {
        if (iId == kBtnTrendZoom)
            DoFullScreenCommand();
        else if (iId == kBtnTrendAuction)
            GotoCompletePrice();
        return CIoViewBase::OnCommand(wParam, lParam);
    }
    if (m_mapExpMerchBtns.count(iId)) {
        const size_t i = size_t(iId - kBtnExpMerchFirst);
        CMerchManager* pMerchs = GetCenterManager() ? GetCenterManager()->GetMerchManager() : nullptr;
        if (i < m_aSpecialMerchBtns.size() && pMerchs) {
            // A code that is not found leaves the view as it is.
            if (CMerch* pMerch = pMerchs->FindMerch(m_aSpecialMerchBtns[i].m_StrMerchCode, m_aSpecialMerchBtns[i].m_iMarketId))
                ChangeChartMerch(pMerch);
        }
        return CIoViewBase::OnCommand(wParam, lParam);
    }
    if (m_mapTopMerchBtns.count(iId)) {
        if (iId == kBtnMerchPrev)
            SwitchMerchByWheel(0, 120, CPoint());
        else if (iId == kBtnMerchNext)
            SwitchMerchByWheel(0, -120, CPoint());
        return CIoViewBase::OnCommand(wParam, lParam);
    }
    if (m_mapRegionBtns.count(iId)) {
        if (iId == kBtnHideMainIndex) {
            DoHideMainIndexCommand();
        } else if (iId == kBtnRegionZoom) {
            DoFullScreenCommand();
        } else if (iId == kBtnSelfDraw) {
            if (CMainFrame* pMain = CMainFrame::GetGlobal(); pMain && pMain->m_hWnd)
                pMain->ShowSelfDrawBarChecked();
        }
        return CIoViewBase::OnCommand(wParam, lParam);
    }
    if (m_mapCycleBtns.count(iId)) {
        if (iId == kBtnZoomIn || iId == kBtnZoomOut) {
            ZoomWithLinkedCharts(iId == kBtnZoomIn);
            return TRUE;
        }
        if (iId == kBtnCycleMore)
            return CIoViewBase::OnCommand(wParam, lParam);
        if (iId == kBtnCycleTrend)
            return CIoViewBase::OnCommand(wParam, lParam);
        return DoCycleCommand(iId);
    }
    for (const CNCButton& Btn : m_aPopupBtns)
        if (int(Btn.GetControlId()) == iId)
            return DoCycleCommand(iId);
    if (iId == 32779) {
        // The layout command belongs to the page that hosts the view.
        if (CMainFrame* pMain = CMainFrame::GetGlobal(); pMain && pMain->m_hWnd)
            if (CView* pHost = pMain->GetActiveHostView(); pHost && pHost->GetSafeHwnd())
                pHost->PostMessage(WM_COMMAND, 32779, 0);
        return TRUE;
    }
    // The commands of the drawn-line and indicator menus.
    if (OnSelfDrawCommand(UINT(iId)) || OnIndexMenuCommand(UINT(iId)))
        return TRUE;
    return CIoViewBase::OnCommand(wParam, lParam);
}

LRESULT CIoViewChart::OnSelfDrawColorMsg(WPARAM wParam, LPARAM lParam)
{
    (void)lParam;
    if (!m_pRegionMain)
        return 0;
    const COLORREF clr = COLORREF(wParam);
    CSelfDrawNode::m_sClrDefault = clr;
    ApplyDrawingColor(clr);  // the selected line, marked changed
    SetSelectedCurve(nullptr);
    ReDrawAysnc();
    return 0;
}

LRESULT CIoViewChart::OnToolBarMsg907(WPARAM wParam, LPARAM lParam)
{
    (void)wParam, (void)lParam;
    return 1;
}

int CIoViewChart::DoCycleCommand(int iId)
{
    if (iId < 32790 || iId > 32803)
        return 0;
    if (m_iChartType == 1 || m_iChartType == 8) {
        BringIoViewToFront(CString());
        KLineCycleChange(UINT(iId));
        return 1;
    }
    // Other kinds open the K-line view of their manager through the main frame (not here yet).
    return 0;
}

void CIoViewChart::DoFullScreenCommand()
{
    CMainFrame* pMain = CMainFrame::GetGlobal();
    if (!pMain || !pMain->m_hWnd)
        return;
    pMain->ToggleViewZoom(nullptr);
    bool bZoomed = false;
    if (CMDIChildWnd* pChild = pMain->MDIGetActive())
        if (auto* pFrame = dynamic_cast<CMPIChildFrame*>(pChild))
            bZoomed = pFrame->IsF9MaxState() != FALSE;
    const wchar_t* pszTraditional = bZoomed ? L"還原" : L"全屏";
    const wchar_t* pszSimplified = bZoomed ? L"还原" : L"全屏";
    if (auto it = m_mapRegionBtns.find(kBtnRegionZoom); it != m_mapRegionBtns.end()) {
        it->second.SetCaption(pszTraditional, FALSE, 0);
        it->second.SetCaption(pszSimplified, TRUE, 1);
    }
    if (auto it = m_mapTrendBtns.find(kBtnTrendZoom); it != m_mapTrendBtns.end()) {
        it->second.SetCaption(pszTraditional, FALSE, 0);
        it->second.SetCaption(pszSimplified, FALSE, 1);
    }
    if (m_hWnd && m_bShowTopToolBar)
        DrawTopToolBar();
}

void CIoViewChart::DoHideMainIndexCommand()
{
    if (m_MerchParamArray.GetSize() > 0 && m_MerchParamArray[0]) {
        T_MerchNodeUserData* pData = m_MerchParamArray[0];
        for (int i = pData->GetIndexParamNum() - 1; i >= 0; --i) {
            T_IndexParam* p = pData->GetIndexParam(i);
            if (!p || p->pRegion != m_pRegionMain)
                continue;
            const CFormularContent* pFormula = CFormulaLib::instance()->GetFomular(p->strIndexName);
            if (pFormula && (pFormula->flag & EFFMainChart)) {
                m_StrHiddenMainIndex = p->strIndexName;
                AddShowIndex(m_StrHiddenMainIndex, 1, 0, 1);
                return;
            }
        }
    }
    if (m_bDrawSaneIndex) {
        m_bDrawSaneIndex = false;
        m_StrHiddenMainIndex = L"Stelmar指标";
        ReDrawAysnc();
        return;
    }
    if (m_StrHiddenMainIndex == L"Stelmar指标") {
        m_bDrawSaneIndex = true;
        m_StrHiddenMainIndex.Empty();
        ReDrawAysnc();
        return;
    }
    if (m_bDrawFalcorIndex) {
        m_bDrawFalcorIndex = false;
        m_StrHiddenMainIndex = L"Falcor";
        ReDrawAysnc();
        return;
    }
    if (m_StrHiddenMainIndex == L"Falcor") {
        m_bDrawFalcorIndex = true;
        m_StrHiddenMainIndex.Empty();
        ReDrawAysnc();
        return;
    }
    if (m_StrHiddenMainIndex.IsEmpty())
        m_StrHiddenMainIndex = L"MA";
    AddShowIndex(m_StrHiddenMainIndex, 0, 0, 1);
}

// ---- mouse ------------------------------------------------------------------------------------------------

void CIoViewChart::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    if (!m_pRegionMain)
        return;
    CRect rcClient;
    GetClientRect(&rcClient);
    if (m_bShowTopToolBar && point.y < rcClient.top + 25)
        return;
    if (IsIndexToolBarShown() && point.y >= rcClient.bottom - 25)
        return;
    m_pRegionMain->TestLButtonDblClk(nFlags, point);
}

void CIoViewChart::OnLButtonDown(UINT nFlags, CPoint point)
{
    // The overview strip takes the mouse first; a press it takes is not the chart's.
    if (m_pKlineOutline && m_pKlineOutline->OnLButtonDown(point.x, point.y))
        return;
    if (GetParentPlexarViewDragFlag())
        return;
    if (m_iChartType == 2) {
        if (m_pRegionMain)
            m_pRegionMain->TestLButtonDown(nFlags, point);
        return;
    }
    if (m_bShowTopToolBar) {
        const int iCycle = HitCycleButton(point);
        if (iCycle >= 0) {
            CNCButton& Btn = m_mapCycleBtns[iCycle];
            if (iCycle == kBtnZoomIn || iCycle == kBtnZoomOut) {
                Btn.DoCommandNoUI();
                return;
            }
            if (iCycle == kBtnCycleMore || iCycle == 32796) {
                Btn.LButtonDown(TRUE);
                return;
            }
            for (auto& [iId, Other] : m_mapCycleBtns)
                if (iId != iCycle && Other.GetCheck())
                    Other.SetCheck(FALSE, TRUE);
            // Pressed as well, or its release would send no command.
            Btn.LButtonDown(TRUE);
            Btn.SetCheck(TRUE, TRUE);
            return;
        }
        if (m_bShowExpBtn) {
            const int iExp = HitExpMerchButton(point);
            if (iExp >= 0) {
                for (auto& [iId, Btn] : m_mapExpMerchBtns)
                    Btn.SetCheck(iId == iExp, TRUE);
                return;
            }
        }
        if (m_iTopMerchBarHeight > 0 && m_iChartType != 4 && m_iChartType != 5) {
            const int iMerch = HitTopMerchBarButton(point);
            if (iMerch >= 0) {
                m_mapTopMerchBtns[iMerch].LButtonDown(TRUE);
                return;
            }
        }
        if (IsKLineKind(m_iChartType)) {
            const int iRegion = HitRegionButton(point);
            if (iRegion >= 0) {
                const bool bIgnored = (iRegion == 14 && m_iChartType == 4) ||
                                      (iRegion == kBtnWeight && (m_iChartType == 4 || !m_bMerchKindStockLike));
                if (!bIgnored)
                    m_mapRegionBtns[iRegion].LButtonDown(TRUE);
                return;
            }
        } else {
            const int iTrend = HitTrendButton(point);
            if (iTrend >= 0) {
                m_mapTrendBtns[iTrend].LButtonDown(TRUE);
                return;
            }
        }
    }
    if (IsIndexToolBarShown()) {
        if (m_pIndexLabelBtn && m_pIndexLabelBtn->PtInButton(point, FALSE))
            return;
        const int iTab = HitIndexTab(point);
        if (iTab >= 0) {
            if (iTab != 100 && iTab != kBtnIndexMore)
                m_mapIndexTabs[iTab].LButtonDown(TRUE);
            return;
        }
    }
    if (!m_pRegionMain)
        return;
    SetCapture();
    m_pRegionMain->TestLButtonDown(nFlags, point);
    if (ChartMouseNoDrawingTool())
        for (CIoViewChart* p : ChartMouseLinkedCharts(this))
            p->m_pRegionMain->TestLButtonDown(nFlags, point);
}

void CIoViewChart::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (m_pKlineOutline)
        m_pKlineOutline->OnLButtonUp(point.x, point.y);
    if (GetParentPlexarViewDragFlag())
        return;
    if (m_iChartType == 2) {
        if (m_pRegionMain)
            m_pRegionMain->TestLButtonUp(nFlags, point);
        return;
    }
    if (m_bShowTopToolBar) {
        // Each button sends its command as the last step of LButtonUp and may be replaced then:
        // nothing of the button is used after it.
        const int iCycle = HitCycleButton(point);
        if (iCycle >= 0) {
            m_mapCycleBtns[iCycle].LButtonUp(TRUE);
            return;
        }
        if (m_bShowExpBtn) {
            if (const int iExp = HitExpMerchButton(point); iExp >= 0) {
                m_mapExpMerchBtns[iExp].LButtonUp(TRUE);
                return;
            }
        }
        if (m_iTopMerchBarHeight > 0 && m_iChartType != 4 && m_iChartType != 5) {
            if (const int iMerch = HitTopMerchBarButton(point); iMerch >= 0) {
                m_mapTopMerchBtns[iMerch].LButtonUp(TRUE);
                return;
            }
        }
        if (IsKLineKind(m_iChartType)) {
            if (const int iRegion = HitRegionButton(point); iRegion >= 0) {
                const bool bIgnored = (iRegion == 14 && m_iChartType == 4) ||
                                      (iRegion == kBtnWeight && (m_iChartType == 4 || !m_bMerchKindStockLike));
                if (!bIgnored)
                    m_mapRegionBtns[iRegion].LButtonUp(TRUE);
                return;
            }
        } else if (const int iTrend = HitTrendButton(point); iTrend >= 0) {
            m_mapTrendBtns[iTrend].LButtonUp(TRUE);
            return;
        }
    }
    const bool bOnMore = m_pIndexMoreBtn && m_pIndexMoreBtn->PtInButton(point, FALSE);
    if (IsIndexToolBarShown() && !bOnMore) {
        if (m_pIndexLabelBtn && m_pIndexLabelBtn->PtInButton(point, FALSE))
            return;
        const int iTab = HitIndexTab(point);
        if (iTab >= 0 && iTab != 100 && iTab != kBtnIndexMore) {
            CPolygonButton& Tab = m_mapIndexTabs[iTab];
            const CString StrName = CLanguage::ConvertTS(Tab.GetCaption(-1), TRUE);
            if (CFormulaLib::instance()->GetFomular(StrName)) {
                Tab.LButtonUp(TRUE);
                return;
            }
            if (Tab.GetCheck()) {
                Tab.SetCheck(FALSE, TRUE);
                return;
            }
            // An unchecked tab without formula lets the chart have the release.
        }
    }
    if (!bOnMore && m_pRegionMain) {
        if (GetCapture() == this)
            ReleaseCapture();
        m_pRegionMain->TestLButtonUp(nFlags, point);
        if (ChartMouseNoDrawingTool())
            for (CIoViewChart* p : ChartMouseLinkedCharts(this))
                p->m_pRegionMain->TestLButtonUp(nFlags, point);
    }
}

void CIoViewChart::OnRButtonDown(UINT nFlags, CPoint point)
{
    if (m_pRegionMain)
        m_pRegionMain->TestRButtonDown(nFlags, point);
}

void CIoViewChart::OnRButtonDblClk(UINT nFlags, CPoint point)
{
    (void)nFlags, (void)point;  // the region tree has no right double click of its own
}

void CIoViewChart::OnMouseMove(UINT nFlags, CPoint point)
{
    if (m_pKlineOutline)
        m_pKlineOutline->OnMouseMove(point.x, point.y);
    if (point == m_ptLastMouse)
        return;
    m_ptLastMouse = point;
    SetShowNumChanged(false);
    if (GetParentPlexarViewDragFlag())
        return;
    KillTimer(kTimerFloatLeave);
    if (!m_bTrackingLeave) {
        TRACKMOUSEEVENT tme = {};
        tme.cbSize = sizeof(tme);
        tme.dwFlags = TME_LEAVE;
        tme.hwndTrack = m_hWnd;
        tme.dwHoverTime = 1;
        m_bTrackingLeave = ::TrackMouseEvent(&tme) != FALSE;
    }
    if (m_pRegionMain) {
        AdjustFloatCtrlPos(point.x);
        m_pRegionMain->TestMouseMove(nFlags, point);
        if (ChartMouseNoDrawingTool() && !m_pRegionMain->IsDragging())
            for (CIoViewChart* p : ChartMouseLinkedCharts(this))
                p->m_pRegionMain->TestMouseMove(nFlags, point);
    }
    if (m_iChartType == 2)
        return;
    if (m_bShowTopToolBar) {
        ChartMouseHover(m_mapCycleBtns, HitCycleButton(point), m_iHoverCycle);
        if (m_bShowExpBtn)
            ChartMouseHover(m_mapExpMerchBtns, HitExpMerchButton(point), m_iHoverExpMerch);
        if (m_iTopMerchBarHeight > 0 && m_iChartType != 4 && m_iChartType != 5)
            ChartMouseHover(m_mapTopMerchBtns, HitTopMerchBarButton(point), m_iHoverTopMerch);
        if (IsKLineKind(m_iChartType))
            ChartMouseHover(m_mapRegionBtns, HitRegionButton(point), m_iHoverRegion);
        else
            ChartMouseHover(m_mapTrendBtns, HitTrendButton(point), m_iHoverTrend);
    }
    if (IsIndexToolBarShown()) {
        const int iTab = HitIndexTab(point);
        if (iTab == 100 || iTab == kBtnIndexMore)
            m_iHoverIndexTab = iTab;
        else
            ChartMouseHover(m_mapIndexTabs, iTab, m_iHoverIndexTab);
    }
}

void CIoViewChart::OnMouseLeave()
{
    if (m_pKlineOutline)
        m_pKlineOutline->OnMouseLeave();
    m_bTrackingLeave = false;
    CGridCtrlSys* pGrid = m_pGridFloat.get();
    if (pGrid && pGrid->GetSafeHwnd() && pGrid->IsWindowVisible()) {
        const DWORD dwPos = ::GetMessagePos();
        CPoint ptScreen(short(LOWORD(dwPos)), short(HIWORD(dwPos)));
        CRect rcGrid;
        pGrid->GetWindowRect(&rcGrid);
        if (rcGrid.PtInRect(ptScreen)) {
            // The cursor went onto the grid: the crosshair stays until it leaves that too.
            SetTimer(kTimerFloatLeave, 200, nullptr);
            return;
        }
    }
    if (pGrid || m_pRegionMain) {
        std::vector<CIoViewChart*> aCharts = ChartMouseLinkedCharts(this);
        aCharts.insert(aCharts.begin(), this);
        for (CIoViewChart* p : aCharts) {
            if (!p->m_pRegionMain)
                continue;
            p->m_pRegionMain->ActiveCross(false);
            for (INT_PTR i = 0; i < p->m_SubRegions.GetSize(); ++i)
                if (p->m_SubRegions[i].m_pSubRegionMain)
                    p->m_SubRegions[i].m_pSubRegionMain->ActiveCross(false);
        }
        if (pGrid && pGrid->GetSafeHwnd())
            pGrid->ShowWindow(SW_HIDE);
        if (m_pRegionViewParam) {
            const CRect rcNone;
            m_pRegionViewParam->EnableClipDiff(false, &rcNone);
        }
        for (CIoViewChart* p : aCharts)
            if (p->m_pRegionMain)
                p->m_pRegionMain->TestMouseMove(0, CPoint(-1, -1));
    }
    if (m_iChartType == 2)
        return;
    ChartMouseLeave(m_mapCycleBtns, m_iHoverCycle);
    ChartMouseLeave(m_mapExpMerchBtns, m_iHoverExpMerch);
    ChartMouseLeave(m_mapTopMerchBtns, m_iHoverTopMerch);
    ChartMouseLeave(m_mapRegionBtns, m_iHoverRegion);
    ChartMouseLeave(m_mapTrendBtns, m_iHoverTrend);
    if (m_iHoverIndexTab != 100 && m_iHoverIndexTab != kBtnIndexMore)
        ChartMouseLeave(m_mapIndexTabs, m_iHoverIndexTab);
    m_iHoverIndexTab = -1;
}

BOOL CIoViewChart::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt)
{
    if (GetFocus() == this && IsActive())
        SwitchMerchByWheel(nFlags, zDelta, pt);
    return FALSE;
}
