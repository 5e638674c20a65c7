// The chart's commands and mouse: clicks on the tool buttons carry out their commands,
// everything else goes to the region tree whose root is the main region; linked K-line
// charts follow the presses and moves of a cross-linked one.
#include "ioview/chart/IoViewChart.h"

#include "afxres.h"
#include "app/MainFrm.h"
#include "centerhub/AbsCenterManager.h"
#include "ctrlpack/GridCtrlSys.h"
#include "ctrlpack/NewMenu.h"
#include "ctrlpack/XTipWnd.h"
#include "indicalc/FormulaLib.h"
#include "ioview/base/IoViewManager.h"
#include "ioview/base/MPIChildFrame.h"
#include "ioview/chart/IoViewMultiCycleKline.h"
#include "ioview/trend/IoViewTrend.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"

#include <algorithm>

namespace {

// Tool 35 and values up to 0 both count as no drawing tool. CheckDrawAlarmStart selects 35 to put
// a refused tool down. The mouse handlers ask this before they pass a press, move or release on to
// the linked charts.
bool ChartMouseNoDrawingTool()
{
    const int iTool = CChartRegion::GetSelfDrawValue();
    return iTool == 35 || iTool <= 0;
}

// Moves the hover of one collection to the button under the point.
template <class TMap>
void ChartMouseHover(TMap& map, int iHit, int& iHovered)
{
    // Moves within the same button end here, so a button hears of entering and leaving once each.
    // An id of -1 or one missing from the map is simply not found below; a move from button 5 to
    // empty space sends MouseLeave to 5 and stores the negative hit.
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

// Shared by the charts of the class, while the codes that belong to the menu are kept in the
// chart's own map. ShowIndexMerchMenu sets it and OnIndexMerchCommand reads it when the choice
// arrives.
CString CIoViewChart::s_StrIndexMerchName;

// ---- commands ---------------------------------------------------------------------------------------------

BOOL CIoViewChart::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The whole wParam is taken, including the notification code in its high word, which is 0 for
    // menu choices and button clicks.
    const int iId = int(wParam);
    // The button maps are asked one after another and the first that holds the id decides. An id
    // present in two maps is therefore handled by the earlier block, which makes the order of the
    // blocks part of the behaviour.
    if (m_mapTrendBtns.count(iId)) {
        if (iId == kBtnTrendZoom)
            DoFullScreenCommand();
        else if (iId == kBtnTrendAuction)
            GotoCompletePrice();
        return CIoViewBase::OnCommand(wParam, lParam);
    }
    if (m_mapExpMerchBtns.count(iId)) {
        // The buttons are numbered in step with m_aSpecialMerchBtns, so the distance from the
        // first id is the index. An id below kBtnExpMerchFirst would wrap to a huge size_t and
        // fail the size test.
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
        // The two buttons stand for one wheel notch up (120) and one down (-120), so they share
        // the switching code with the real wheel.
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
        } else if (iId == kBtnWeight) {
            ShowWeightMenu();
        } else if (iId == kBtnExtraShow) {
            ShowExtraDisplayMenu();
        }
        return CIoViewBase::OnCommand(wParam, lParam);
    }
    if (m_mapIndexTabs.count(iId)) {
        // Some tab ids also belong to the popup buttons. Those do nothing of their own while the
        // chart holds no record.
        const bool bPopup = std::any_of(m_aPopupBtns.begin(), m_aPopupBtns.end(),
                                        [iId](const CNCButton& b) { return int(b.GetControlId()) == iId; });
        if (bPopup && m_MerchParamArray.GetSize() == 0)
            return CIoViewBase::OnCommand(wParam, lParam);
        // Mode 0 treats the tab as an indicator to switch on or off, 1 hands its caption to the
        // frame's OpenCfmByName, and 2 adds the indicator group of that name.
        const int iMode = GetIndexTabOpenCfm(iId);
        if (iMode == 0)
            return DoIndexTabCommand(iId);
        const CString StrCaption = m_mapIndexTabs[iId].GetCaption(-1);
        if (iMode == 1) {
            if (CMainFrame* pMain = CMainFrame::GetGlobal())
                pMain->OpenCfmByName(StrCaption);
        } else if (iMode == 2) {
            AddIndexGroup(StrCaption);
        }
        return CIoViewBase::OnCommand(wParam, lParam);
    }
    if (m_mapCycleBtns.count(iId)) {
        if (iId == kBtnCycleMore) {
            ShowMoreCycleDropDown();
            return TRUE;
        }
        if (iId == kBtnZoomIn || iId == kBtnZoomOut) {
            ZoomWithLinkedCharts(iId == kBtnZoomIn);
            return TRUE;
        }
        if (iId == kBtnCycleTrend)
            return DoTrendCycleCommand();
        return OnCycleCommand(iId);
    }
    // Buttons that live only in the popup are taken for cycles; OnCycleCommand answers 0 for ids
    // outside its range.
    for (const CNCButton& Btn : m_aPopupBtns)
        if (int(Btn.GetControlId()) == iId)
            return OnCycleCommand(iId);
    // On other kinds of chart the test fails as a whole and the id goes on to the checks below.
    if (iId == kCmdFundamental && (IsKLineChart() || IsKindOf(RUNTIME_CLASS(CIoViewTrend))))
        return DoFundamentalCommand();
    if (iId >= kCmdIndexMerchFirst && iId <= kCmdIndexMerchLast) {
        if (!CMainFrame::GetGlobal())
            return CIoViewBase::OnCommand(wParam, lParam);
        OnIndexMerchCommand(iId);
        return TRUE;
    }
    if (iId == 32779) {
        // The layout command belongs to the page that hosts the view.
        if (CMainFrame* pMain = CMainFrame::GetGlobal(); pMain && pMain->m_hWnd)
            if (CView* pHost = pMain->GetActiveHostView(); pHost && pHost->GetSafeHwnd())
                pHost->PostMessage(WM_COMMAND, 32779, 0);
        // Handled even when no host view was found, so the base class does not get this id.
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
    // Has to come before the selection is cleared, since it recolours the selected line. The new
    // default above is set whether or not a line is selected.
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

// Takes the 14 ids from 32790 to 32803. Returns 0 for other ids and when a chart that is not a
// K-line itself cannot ask for one; otherwise 1, even if no K-line view could be found or made.
int CIoViewChart::OnCycleCommand(int iId)
{
    if (iId < 32790 || iId > 32803)
        return 0;
    // A K-line chart changes its own cycle; the others ask the frame for a K-line view.
    if (m_iChartType == 1 || m_iChartType == 8) {
        // A K-line chart comes to the front first and then changes its own cycle.
        BringIoViewToFront(CString());
        KLineCycleChange(UINT(iId));
        return 1;
    }
    CMainFrame* pMain = CMainFrame::GetGlobal();
    if (m_iChartType != 0 || !m_pMerchXml || !pMain)
        return 0;
    // A trend chart shows the cycle in the K-line view of its manager, made when missing.
    CIoViewManager* pManager = GetIoViewManager();
    CIoViewBase* pView = pManager ? pManager->FindIoViewByType(33352) : nullptr;
    if (!pView)
        pView = pMain->CreateIoViewByType(33352, 1, pManager);
    // The view may be missing, or be something other than a K-line chart; the cycle is changed
    // only on a chart that reports type 1.
    if (pView && pView->IsKindOfIoViewChart() && pView->GetChartType() == 1) {
        pView->BringIoViewToFront(CString());
        pView->KLineCycleChange(UINT(iId));
    }
    return 1;
}

// Switches from a K-line to the trend view. It has two ways: the frame opens a trend chart for the
// merch, or the view manager brings up its own trend view and creates it when there is none.
int CIoViewChart::DoTrendCycleCommand()
{
    CMainFrame* pMain = CMainFrame::GetGlobal();
    if (!pMain || !m_pMerchXml)
        return 0;
    CWnd* pParent = GetParent();
    // A cross-linked K-line chart, or one inside a multi-cycle view, is one of several side by
    // side. For these the frame is asked for the chart, and the manager's views are left as they
    // are.
    const bool bOwnPage = (IsKLineChart() && m_iCrossLink) ||
                          (pParent && pParent->IsKindOf(RUNTIME_CLASS(CIoViewMultiCycleKline)));
    if (bOwnPage) {
        pMain->ShowMerchChart(33351, m_pMerchXml->GetCode(), m_pMerchXml->GetMarketId(), 1);
        return 1;
    }
    CIoViewManager* pManager = GetIoViewManager();
    CIoViewBase* pView = pManager ? pManager->FindIoViewByType(33351) : nullptr;
    if (!pView)
        pView = pMain->CreateIoViewByType(33351, 1, pManager);
    // The trend view takes over this chart's setting before it is brought to the front.
    if (pView && pView->IsKindOf(RUNTIME_CLASS(CIoViewTrend)))
        static_cast<CIoViewChart*>(pView)->ShowWaterSignet(m_bShowWaterSignet);
    if (pView)
        pView->BringIoViewToFront(CString());
    return 1;
}

// Uses the same find-or-create pattern as the cycle commands. The result is 1 whenever there is a
// main frame, even if the view could not be made.
int CIoViewChart::DoFundamentalCommand()
{
    CMainFrame* pMain = CMainFrame::GetGlobal();
    if (!pMain)
        return 0;
    CIoViewManager* pManager = GetIoViewManager();
    CIoViewBase* pView = pManager ? pManager->FindIoViewByType(33432) : nullptr;
    if (!pView)
        pView = pMain->CreateIoViewByType(33432, 1, pManager);
    if (pView)
        pView->BringIoViewToFront(CString());
    return 1;
}

// Builds a popup of the merchs that the formula lists. False means no menu was opened: unknown
// formula, empty list, no merch manager or no popup. The old id map is cleared before those
// checks, so codes of an earlier menu do not outlive a failed call.
bool CIoViewChart::ShowIndexMerchMenu(const CString& StrName)
{
    s_StrIndexMerchName = CLanguage::ConvertTS(StrName, TRUE);
    m_mapIndexMerchCodes.clear();
    CFormularContent* pFormula = CFormulaLib::instance()->GetFomular(s_StrIndexMerchName);
    CMerchManager* pMerchs = GetCenterManager() ? GetCenterManager()->GetMerchManager() : nullptr;
    if (!pFormula || !pMerchs || pFormula->aRelatedMerchs.empty())
        return false;
    CNewMenu menu;
    if (!menu.CreatePopupMenu())
        return false;
    int iCount = 0;
    // Ids follow the position in the list and not the position in the menu. If the second of three
    // codes is not found, the menu holds First and First+2, and the map has the same gap. The loop
    // also stops at the last reserved id, however long the list is.
    for (size_t i = 0; i < pFormula->aRelatedMerchs.size() && kCmdIndexMerchFirst + int(i) <= kCmdIndexMerchLast; ++i) {
        CMerch* pMerch = nullptr;
        if (!pMerchs->FindMerch(pFormula->aRelatedMerchs[i], pMerch) || !pMerch)
            continue;
        const int iId = kCmdIndexMerchFirst + int(i);
        menu.AppendODMenu(pMerch->m_MerchInfo.m_StrMerchCnName, MF_OWNERDRAW, UINT(iId));
        m_mapIndexMerchCodes[iId] = pFormula->aRelatedMerchs[i];
        ++iCount;
    }
    // Under the tab with that caption, right-aligned with it.
    CRect rcTab;
    for (auto& [iId, Tab] : m_mapIndexTabs)
        if (CLanguage::ConvertTS(Tab.GetCaption(-1), TRUE) == s_StrIndexMerchName) {
            rcTab = Tab.GetRect();
            break;
        }
    ClientToScreen(&rcTab);
    // An estimate of the menu's height, used to place it above the tab so that it ends about at
    // the tab's top edge. Three entries with an SM_CYMENU of 20 give 3 * 20 + 3 * 3 = 69 pixels.
    const int iHeight = iCount * ::GetSystemMetrics(SM_CYMENU) + 3 * iCount;
    TrackChartMenuEx(&menu, CPoint(rcTab.right, rcTab.top - iHeight), TPM_VERTICAL | TPM_RIGHTALIGN);
    menu.DestroyMenu();
    return true;
}

// Carries out a choice from ShowIndexMerchMenu. The code is looked up again, because the menu
// keeps only codes and no merch pointers.
void CIoViewChart::OnIndexMerchCommand(int iId)
{
    auto it = m_mapIndexMerchCodes.find(iId);
    CMerchManager* pMerchs = GetCenterManager() ? GetCenterManager()->GetMerchManager() : nullptr;
    if (it == m_mapIndexMerchCodes.end() || !pMerchs)
        return;
    CMerch* pMerch = nullptr;
    if (!pMerchs->FindMerch(it->second, pMerch) || !pMerch)
        return;  // gone since the menu was built: the view stays as it is
    // The chart changes to the chosen merch first; the indicator whose menu was used is then added
    // to the chart as it is after the change.
    ChangeChartMerch(pMerch);
    AddIndexToMainRegion(s_StrIndexMerchName);
}

// Switches the tab's indicator on or off. It returns TRUE on each path, also when the name is
// unknown or the formula is refused, so the command counts as handled.
BOOL CIoViewChart::DoIndexTabCommand(int iId)
{
    const CString StrCaption = m_mapIndexTabs[iId].GetCaption(-1);
    if (StrCaption == L"Stelmar指标") {
        SetShowSaneIndexFlag(true);
        ReDrawAysnc();
        return TRUE;
    }
    const CString StrName = CLanguage::ConvertTS(StrCaption, TRUE);
    CFormularContent* pFormula = CFormulaLib::instance()->GetFomular(StrName);
    if (!pFormula)
        return TRUE;
    // Formulas of type 1 on a K-line chart go through AddShowIndex with the caption as it stands,
    // and skip the support check and the toggle below.
    if (pFormula->m_eFormularType == 1 && IsKLineChart()) {
        AddShowIndex(StrCaption, 0, 0, 0);
        return TRUE;
    }
    const bool bMain = (pFormula->flag & EFFMainChart) != 0;
    if (!IsIndexSupportedByFormula(pFormula, bMain, true))
        return TRUE;  // refused with its own toast
    // A second press takes the indicator away again.
    if (CheckIndexExist(StrName)) {
        // Formulas flagged for the main chart are removed from the main region; the others lose
        // the sub region they stand in.
        bMain ? DelMainRegionByName(StrName) : DelSubRegionByName(StrName, true);
        // Looked up again, and not kept from before, so that a tab list changed by the removal
        // does no harm here.
        if (auto it = m_mapIndexTabs.find(iId); it != m_mapIndexTabs.end())
            it->second.MouseLeave(TRUE);
    } else if (bMain) {
        AddIndexToMainRegion(StrName);
    } else {
        AddSubRegionByName(StrName, 1, 1, 0, 0);
    }
    return TRUE;
}

// Makes the region first and then puts the indicator into it. Of the four numbers only b has an
// effect, as the third argument of AddSubRegion.
void CIoViewChart::AddSubRegionByName(const CString& StrName, unsigned long a, unsigned long b, unsigned long c, int d)
{
    (void)a, (void)c, (void)d;
    if (!AddSubRegion(0, 1, b, 0))
        return;
    // Relies on AddSubRegion putting the new region at the end of m_SubRegions.
    CChartRegion* pRegion = m_SubRegions[m_SubRegions.GetSize() - 1].m_pSubRegionMain;
    if (!AddIndex(pRegion, StrName, 0, true))
        DelSubRegion(pRegion, 0, true);  // the indicator was refused: no empty region stays
}

// Removes the whole region that holds the indicator. A name that is not shown, or one that stands
// in the main region, changes nothing.
void CIoViewChart::DelSubRegionByName(const CString& StrName, bool bRedraw)
{
    T_IndexParam* p = FindMainIndexParam(nullptr, StrName);
    if (p && p->pRegion && p->pRegion != m_pRegionMain)
        DelSubRegion(p->pRegion, 0, bRedraw);
}

// Decides whether a press may go on to the regions: 1 lets it pass, 0 means it was refused. Only
// tools 33 and 34 are checked, and only while m_bShowDrawAlarm is set. A refusal shows a toast and
// puts the tool down by selecting 35.
int CIoViewChart::CheckDrawAlarmStart(int x, int y)
{
    const int iTool = CChartRegion::GetSelfDrawValue();
    if ((iTool != 33 && iTool != 34) || !m_bShowDrawAlarm)
        return 1;
    T_MerchNodeUserData* pMain = m_MerchParamArray.GetSize() > 0 ? m_MerchParamArray[0] : nullptr;
    const int iCycle = pMain ? int(pMain->m_eTimeIntervalFull) : -1;
    const int iWeight = int(GetWeightType());
    // In range means a chart of type 1, a point inside the main region's curves, an interval from
    // 0 to 5 and weight type 0 or 2. Without a record iCycle is -1 and the test fails, which is
    // why pMain can be used below without a check of its own.
    const bool bInRange = m_iChartType == 1 && m_pRegionMain && m_pRegionMain->GetRectCurves().PtInRect(CPoint(x, y)) &&
                          iCycle >= 0 && iCycle <= 5 && (iWeight == 0 || iWeight == 2);
    CString StrTip;
    // At the limit this call is also what fills StrTip; the range text replaces it only when the
    // point or chart is out of range.
    if (bInRange && !CDrawAlarmManager::Instance()->BeMaxAlarmCurve(pMain->m_pMerchNode, StrTip))
        return 1;
    if (!bInRange)
        StrTip = CDrawAlarmManager::Instance()->GetCurveUseRangeTip();
    ShowChartToast(StrTip, false);
    CChartRegion::SetSelfDrawType(35, nullptr);
    return 0;
}

namespace {

// The bottom-left corner of a region button on the screen, where its menu opens.
CPoint ChartMenuPointUnder(CIoViewChart* pChart, int iBtn)
{
    CRect rc;
    // The rectangle stays empty if the button is not in the map, and the menu then opens at the
    // client area's top-left corner.
    if (auto it = pChart->m_mapRegionBtns.find(iBtn); it != pChart->m_mapRegionBtns.end())
        rc = it->second.GetRect();
    pChart->ClientToScreen(&rc);
    return CPoint(rc.left, rc.bottom);
}

}  // namespace

void CIoViewChart::ShowWeightMenu()
{
    CNewMenu menu;
    CNewMenu* pPopup = menu.LoadMenu(kMenuWeight) ? menu.GetSubMenu(0) : nullptr;
    // The submenu is found by its caption, so the resource text and this string have to agree.
    // Otherwise no menu appears.
    CNewMenu* pWeights = pPopup ? pPopup->GetSubMenu(LgConvertTS(L"复权处理")) : nullptr;
    if (!pWeights)
        return;
    // The entries' ids run in step with the weight type: type 0 ticks 34807, type 2 ticks 34809.
    pWeights->CheckMenuItem(UINT(34807 + int(GetWeightType())), MF_BYCOMMAND | MF_CHECKED);
    // The frame carries the choice out.
    TrackChartMenuEx(pWeights, ChartMenuPointUnder(this, kBtnWeight), TPM_VERTICAL, CMainFrame::GetGlobal());
    menu.DestroyMenu();
}

void CIoViewChart::ShowExtraDisplayMenu()
{
    CNewMenu menu;
    CNewMenu* pPopup = menu.LoadMenu(kMenuExtraDisplay) ? menu.GetSubMenu(0) : nullptr;
    if (!pPopup)
        return;
    // The right-side information flags: industry, concept, area, all, last bar's rise, top.
    const struct {
        // Each id is paired with its flag by hand, because they do not run in step:
        // m_aShowRightInfo[3] belongs to 63101, while [4] and [5] belong to 63099 and 63100.
        UINT nId;
        bool bOn;
    } aChecks[] = {{63095, m_bShowKlineOutline}, {63096, m_aShowRightInfo[0] != 0}, {63097, m_aShowRightInfo[1] != 0},
                   {63098, m_aShowRightInfo[2] != 0}, {63101, m_aShowRightInfo[3] != 0},
                   {63099, m_aShowRightInfo[4] != 0}, {63100, m_aShowRightInfo[5] != 0}};
    for (const auto& c : aChecks)
        if (c.bOn)
            pPopup->CheckMenuItem(c.nId, MF_BYCOMMAND | MF_CHECKED);
    TrackChartMenuEx(pPopup, ChartMenuPointUnder(this, kBtnExtraShow), TPM_VERTICAL, CMainFrame::GetGlobal());
    menu.DestroyMenu();
}

// Shows the menu of one tab and carries out the choice itself, because the menu returns the chosen
// id and does not send it as a command.
void CIoViewChart::ShowIndexTabMenu(int iTab, CPoint ptScreen)
{
    CNewMenu menu;
    CNewMenu* pPopup = menu.LoadMenu(kMenuIndexTab) ? menu.GetSubMenu(0) : nullptr;
    if (!pPopup)
        return;
    if (CNewMenu* pIndexes = pPopup->GetSubMenu(L"更改指标")) {
        CChartRegion* pOld = m_pRegionCurrent;
        // The main region stands in as the current one while the indicator submenu is built, if
        // none is current. The old value is put back right after, so opening the menu does not
        // change which region is current.
        if (!m_pRegionCurrent)
            m_pRegionCurrent = m_pRegionMain;
        BuildRegionIndexMenu(pIndexes);
        m_pRegionCurrent = pOld;
    }
    const UINT nId = TrackChartMenuEx(pPopup, ptScreen, TPM_RETURNCMD | TPM_VERTICAL);
    menu.DestroyMenu();
    // Ids from 34020 to 34199 are posted as commands to this window. A dismissed menu gives 0,
    // which matches neither branch.
    if (nId >= 34020 && nId <= 34199)
        PostMessage(WM_COMMAND, nId, 0);
    else if (nId == kCmdRestoreIndexTab)
        if (auto it = m_mapIndexTabs.find(iTab); it != m_mapIndexTabs.end())
            it->second.DoCommandNoUI();
}

// The zoom is toggled first and its state read afterwards, so the captions name what the next
// press will do: restore while zoomed, full screen otherwise. An active child that is not a
// CMPIChildFrame counts as not zoomed.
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

// One button both hides and shows the main chart's indicator, and m_StrHiddenMainIndex remembers
// what to bring back. With MA shown, the first press stores "MA" and hides it; the second finds
// nothing shown, passes the special cases and reaches the last line, which shows MA again.
void CIoViewChart::DoHideMainIndexCommand()
{
    if (T_IndexParam* p = FindShownMainChartIndex()) {
        m_StrHiddenMainIndex = p->strIndexName;
        AddShowIndex(m_StrHiddenMainIndex, 1, 0, 1);
        return;
    }
    // The two indicators drawn through a flag have no set to find, so they get a hide step and a
    // show step of their own. The show step empties the stored name; the hide step writes it
    // again.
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
    // Nothing was hidden before, so the button falls back to showing MA.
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
    // The top and bottom 25 pixels belong to the tool bars while these are shown. In a client area
    // 400 high, a double click at y 10 or y 380 does not reach the regions.
    if (m_bShowTopToolBar && point.y < rcClient.top + 25)
        return;
    if (IsIndexToolBarShown() && point.y >= rcClient.bottom - 25)
        return;
    m_pRegionMain->TestLButtonDblClk(nFlags, point);
}

// Offers the press to one layer after another: overview strip, top tool bar, indicator tabs, and
// last the region tree. A layer that is hit ends the search, so a press on a button does not also
// start a drag in the chart beneath it.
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
            // Zoom buttons act on the press itself. They are not put into the pressed state, so
            // the release does not send the command a second time.
            if (iCycle == kBtnZoomIn || iCycle == kBtnZoomOut) {
                Btn.DoCommandNoUI();
                return;
            }
            // These two take the press but leave the check marks alone, so the cycle that was
            // checked stays marked.
            if (iCycle == kBtnCycleMore || iCycle == 32796) {
                Btn.LButtonDown(TRUE);
                return;
            }
            // The cycle buttons work like radio buttons: the others lose their check before the
            // hit one gets it.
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
        // K-line kinds have the region buttons in this bar, the other charts the trend buttons;
        // only the matching map is tested.
        if (IsKLineKind(m_iChartType)) {
            const int iRegion = HitRegionButton(point);
            if (iRegion >= 0) {
                // A button that does not apply to this chart still swallows the press but does not
                // go down. OnLButtonUp repeats the same condition, and the two have to stay alike.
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
            // Id 100 and the More button swallow the press without going down; More opens its list
            // on the release.
            if (iTab != 100 && iTab != kBtnIndexMore)
                m_mapIndexTabs[iTab].LButtonDown(TRUE);
            return;
        }
    }
    if (!m_pRegionMain)
        return;
    // With the mouse captured, moves and the release still arrive when a drag leaves the window. A
    // press refused by the check below has to give the capture back, since it starts nothing.
    SetCapture();
    if (!CheckDrawAlarmStart(point.x, point.y)) {
        ReleaseCapture();
        return;
    }
    m_pRegionMain->TestLButtonDown(nFlags, point);
    // The linked charts get the press too, but only without a drawing tool, so a line is drawn in
    // this chart alone. The tool is asked after the own region has handled the press.
    if (ChartMouseNoDrawingTool())
        for (CIoViewChart* p : LinkedCharts())
            p->m_pRegionMain->TestLButtonDown(nFlags, point);
}

// Tests the layers in the same order as the press, so a release finds the button that was pressed
// at that point. The overview strip is told of the release but does not stop it, unlike on the
// press.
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
    // The More button is kept out of both the tab handling and the region tree; its list is opened
    // as the last step.
    const bool bOnMore = m_pIndexMoreBtn && m_pIndexMoreBtn->PtInButton(point, FALSE);
    if (IsIndexToolBarShown() && !bOnMore) {
        if (m_pIndexLabelBtn && m_pIndexLabelBtn->PtInButton(point, FALSE))
            return;
        const int iTab = HitIndexTab(point);
        if (iTab >= 0 && iTab != 100 && iTab != kBtnIndexMore) {
            CPolygonButton& Tab = m_mapIndexTabs[iTab];
            const CString StrName = CLanguage::ConvertTS(Tab.GetCaption(-1), TRUE);
            if (CFormularContent* pFormula = CFormulaLib::instance()->GetFomular(StrName)) {
                // Read before the release, because the command sent by it can switch the indicator
                // and with it the tab's check. The merch menu is meant for a tab that was just
                // switched on: it opens only if the tab was unchecked before, the formula is
                // flagged for it, its list is not empty and the chart supports it.
                const bool bWasChecked = Tab.GetCheck() != FALSE;
                // The command may rebuild the tabs: nothing of Tab is used after it.
                Tab.LButtonUp(TRUE);
                if ((pFormula->flag & EFFRelatedMerchs) && !pFormula->aRelatedMerchs.empty() && !bWasChecked &&
                    IsIndexSupportedByFormula(pFormula, (pFormula->flag & EFFMainChart) != 0, true))
                    ShowIndexMerchMenu(StrName);
                return;
            }
            // A checked tab whose caption is no known formula is just unchecked, and the release
            // ends here.
            if (Tab.GetCheck()) {
                Tab.SetCheck(FALSE, TRUE);
                return;
            }
            // An unchecked tab without formula lets the chart have the release.
        }
    }
    if (!bOnMore && m_pRegionMain) {
        // Only a capture held by this window is released, so one taken by another window is left
        // alone.
        if (GetCapture() == this)
            ReleaseCapture();
        m_pRegionMain->TestLButtonUp(nFlags, point);
        if (ChartMouseNoDrawingTool())
            for (CIoViewChart* p : LinkedCharts())
                p->m_pRegionMain->TestLButtonUp(nFlags, point);
    }
    if (bOnMore && IsIndexToolBarShown() && m_pIndexMoreBtn->IsVisiable())
        ShowHiddenIndexMenu();
}

// Serves the indicator tabs only: a release elsewhere opens nothing here.
void CIoViewChart::OnRButtonUp(UINT nFlags, CPoint point)
{
    (void)nFlags;  // the region tree takes the right button on its press
    if (!IsIndexToolBarShown())
        return;
    const int iTab = HitIndexTab(point);
    if (iTab < 0)
        return;
    CPoint ptScreen = point;
    ClientToScreen(&ptScreen);
    ShowIndexTabMenu(iTab, ptScreen);
}

BOOL CIoViewChart::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    if (m_hChartCursor && m_pRegionXAxis) {
        // The message carries no coordinates, so the cursor position is fetched and converted to
        // client coordinates for the test against the time axis.
        CPoint pt;
        ::GetCursorPos(&pt);
        ScreenToClient(&pt);
        if (m_pRegionXAxis->GetRectView().PtInRect(pt)) {
            ::SetCursor(m_hChartCursor);
            // TRUE ends the processing; the default handler would otherwise set its own cursor
            // over this one.
            return TRUE;
        }
    }
    return CIoViewBase::OnSetCursor(pWnd, nHitTest, message);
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

// Spreads a move to the regions, the linked charts and the buttons' hover state. The overview
// strip hears of it first, even when the point has not changed.
void CIoViewChart::OnMouseMove(UINT nFlags, CPoint point)
{
    if (m_pKlineOutline)
        m_pKlineOutline->OnMouseMove(point.x, point.y);
    // Windows can send a move message without a change of position; such a repeat ends here and
    // does not stop the leave timer.
    if (point == m_ptLastMouse)
        return;
    // Kept before it is overwritten, because FollowLinkedMouseMove needs both points to work out
    // how far the mouse went.
    const CPoint ptPrev = m_ptLastMouse;
    m_ptLastMouse = point;
    SetShowNumChanged(false);
    if (GetParentPlexarViewDragFlag())
        return;
    // The timer is started when the mouse leaves the chart for the data window. A move over the
    // chart means it is back, so the pending check is dropped.
    KillTimer(kTimerFloatLeave);
    // Leave tracking is used up by one leave message. OnMouseLeave clears the flag, and the next
    // move asks for it again; if the request fails, the flag stays false and the following move
    // retries.
    if (!m_bTrackingLeave) {
        TRACKMOUSEEVENT tme = {};
        tme.cbSize = sizeof(tme);
        tme.dwFlags = TME_LEAVE;
        tme.hwndTrack = m_hWnd;
        tme.dwHoverTime = 1;
        m_bTrackingLeave = ::TrackMouseEvent(&tme) != FALSE;
    }
    if (!ChartMouseNoDrawingTool())
        if (HCURSOR hDraw = platform::res::LoadCursorResource(kCursorDrawing))
            ::SetCursor(hDraw);
    if (m_pRegionMain) {
        AdjustFloatCtrlPos(point.x);
        HideTipsAwayFrom(point);
        m_pRegionMain->TestMouseMove(nFlags, point);
        // While the main region is being dragged or a drawing tool is active, the linked charts do
        // not follow the move.
        if (ChartMouseNoDrawingTool() && !m_pRegionMain->IsDragging())
            for (CIoViewChart* p : LinkedCharts())
                FollowLinkedMouseMove(p, nFlags, point, ptPrev);
    }
    if (m_iChartType == 2)
        return;
    if (m_bShowTopToolBar) {
        // The hit tests give a negative id beside the buttons, which takes the hover off the last
        // one.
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

// Undoes what the moves have built up: tips, crosshairs, data window and button hover. If the
// mouse only went onto the data window, just the tips go and a timer watches for the rest.
void CIoViewChart::OnMouseLeave()
{
    if (m_pKlineOutline)
        m_pKlineOutline->OnMouseLeave();
    m_bTrackingLeave = false;
    // A tip tells of what lies under the mouse: it goes with the mouse, also onto the data window.
    HideAllTips();
    CGridCtrlSys* pGrid = m_pGridFloat.get();
    if (pGrid && pGrid->GetSafeHwnd() && pGrid->IsWindowVisible()) {
        const DWORD dwPos = ::GetMessagePos();
        // The position is packed into two 16-bit halves. The cast to short keeps the sign that
        // screens left of or above the primary one need: 0xFFF6 becomes -10 and not 65526.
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
        std::vector<CIoViewChart*> aCharts = LinkedCharts();
        // This chart goes first in the list, so that the loops below treat it and its linked
        // charts alike.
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
        // Runs after the crosshairs are off in all these charts. The point (-1, -1) lies outside
        // the client area, so the regions see the mouse as gone.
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

// A region's tip stands for a point of its curves: a move out of them (onto an axis, a tool
// bar or another region) takes it away, as the region itself only sees moves over it.
void CIoViewChart::HideTipsAwayFrom(CPoint point)
{
    // Hides a region's tip only if it is showing and the point has left the curves of that same
    // region; the tip of a region still under the mouse stays.
    auto hide = [&point](CChartRegion* p) {
        if (p && p->GetTipWnd() && p->GetTipWnd()->IsShowing() && !p->GetRectCurves().PtInRect(point))
            p->HideTip();
    };
    hide(m_pRegionMain);
    for (INT_PTR i = 0; i < m_SubRegions.GetSize(); ++i)
        hide(m_SubRegions[i].m_pSubRegionMain);
}

BOOL CIoViewChart::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt)
{
    // The wheel switches the merch only in the active chart that also has the focus.
    if (GetFocus() == this && IsActive())
        SwitchMerchByWheel(nFlags, zDelta, pt);
    // The default procedure still sees the wheel (it hands it on to the parent).
    return CIoViewBase::OnMouseWheel(nFlags, zDelta, pt);
}

// Passes a move to a linked chart in one of two ways. Normally it gets the same point as this
// chart. While its time axis is dragged, it is moved by whole bars instead.
void CIoViewChart::FollowLinkedMouseMove(CIoViewChart* pLinked, UINT nFlags, CPoint point, CPoint ptPrev)
{
    CChartRegion* pAxis = pLinked->m_pRegionXAxis;
    // A negative ptPrev.x gives no usable starting point for a distance, so the plain move is
    // sent.
    if (!pAxis || !pAxis->IsDragAxis() || ptPrev.x < 0) {
        pLinked->m_pRegionMain->TestMouseMove(nFlags, point);
        return;
    }
    // Its time axis is being dragged along with ours: it moves by the bars the mouse passed.
    CChartRegion* pSource = pLinked->m_pRegionMain;
    // Both points are converted by the same region before anything moves, so their difference is
    // the number of bars passed. From bar 117 to bar 120 gives DragMoveKLine(3); a move back gives
    // a negative count.
    const int iNew = pSource->NodeIndexFromClientX(point.x);
    const int iOld = pSource->NodeIndexFromClientX(ptPrev.x);
    // A negative index means that one of the points lies on no bar, and the chart stays where it
    // is.
    if (iNew < 0 || iOld < 0)
        return;
    // The crosshair's bar is set even when the mouse stayed on the same bar and no drag step
    // follows.
    pLinked->m_pRegionMain->m_iNodeCross = iNew;
    if (iNew != iOld)
        pLinked->DragMoveKLine(iNew - iOld);
}
