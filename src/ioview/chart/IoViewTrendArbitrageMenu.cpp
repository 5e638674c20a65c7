// The arbitrage trend view's menus, commands, indicators, node tips and pan keys.
#include "ioview/chart/IoViewTrendArbitrage.h"

#include "app/AppServices.h"
#include "commonlib/NumberFormat.h"
#include "ctrlpack/GridCtrlSys.h"
#include "ctrlpack/NewMenu.h"
#include "indicalc/FormulaLib.h"
#include "ioview/base/MPIChildFrame.h"
#include "ioview/chart/ArbitrageChartIndex.h"
#include "ioview/chart/ChartIndexHelpers.h"
#include "plotcore/ChartCurve.h"
#include "plotcore/NodeSequence.h"
#include "quotemodel/Language.h"

#include <algorithm>

namespace {

CString TrArbMenu(const wchar_t* pszKey, const wchar_t* pszDefault)
{
    return CLanguage::GetInistance().TranslateText(pszKey, pszDefault);
}

// The spread's own curve (its open, close and average) and the lines drawn on it.
constexpr uint32_t kArbTipSpreadCurve = 32;
constexpr uint32_t kArbTipLineCurve = 128;

}  // namespace

// ---- menus ----------------------------------------------------------------------------------------

void CIoViewTrendArbitrage::OnRegionMenu(CChartRegion* pRegion, CChartCurve* pCurve, CNodeSequence* pNodes,
                                         CNodeData* pNode, int x, int y)
{
    (void)pNodes;
    // Emptied before the early returns: OnIndexCommand passes this list on with the chosen command
    // id, so it must not hold names from an earlier menu.
    m_aAllIndexNames.RemoveAll();
    HideAllTips();
    if (!IsRegionSplitDone() || !GetMainData())
        return;
    m_pRegionCurrent = pRegion;
    m_pCurveCurrent = nullptr;
    m_MenuNode = CNodeData();
    // Numbers the clicked region: 0 for the main region, sub region i as i + 1, and -1 for a
    // region that is in neither place. A click in m_SubRegions[2] gives 3.
    int iRegion = -1;
    if (pRegion && pRegion == m_pRegionMain)
        iRegion = 0;
    for (INT_PTR i = 0; iRegion < 0 && i < m_SubRegions.GetSize(); ++i)
        if (pRegion && m_SubRegions[i].m_pSubRegionMain == pRegion)
            iRegion = int(i) + 1;
    if (iRegion < 0)
        return;
    // A click that hit no curve still gets the region's indicator curve, so the commands have a
    // curve to act on.
    m_pCurveCurrent = pCurve ? pCurve : GetArbitrageRegionIndexCurve(*this, pRegion);
    if (pNode)
        m_MenuNode = *pNode;
    // In the main region the node is taken again from the dependent curve at the mouse's x,
    // whichever curve was hit. The node passed in stays when x falls outside the sequence.
    if (iRegion == 0)
        if (CChartCurve* pDep = m_pRegionMain->GetDependentCurve()) {
            CNodeSequence* pSeq = pDep->GetNodes();
            const int iNode = m_pRegionMain->NodeIndexFromClientX(x);
            if (pSeq && iNode >= 0 && iNode < pSeq->GetSize())
                m_MenuNode = pSeq->GetNodes()[iNode];
        }
    // The mouse position arrives in client coordinates, but a popup menu is placed in screen
    // coordinates.
    CPoint pt(x, y);
    if (m_hWnd)
        ClientToScreen(&pt);

    CChartCurve* pFirst = pRegion->GetCurveNum() > 0 ? pRegion->GetCurve(0) : nullptr;
    // The first sub region gets a menu built here when its first curve belongs to an indicator.
    // The other regions use the menu resource further down.
    if (iRegion == 1 && pFirst && FindIndexParamByCurve(pFirst)) {
        m_pCurveCurrent = pFirst;
        CNewMenu Menu;
        Menu.CreatePopupMenu();
        CNewMenu* pAll = Menu.AppendODPopupMenu(TrArbMenu(L"IoViewTrendArbitrage_1167_0", L"所有分时指标"));
        // The submenu is still the sole item, so position 0 is the right one to take out when
        // there was nothing to fill it with.
        if (pAll && !FillArbitrageAllIndexMenu(*this, pAll, m_aAllIndexNames))
            Menu.RemoveMenu(0, MF_BYPOSITION);
        Menu.AppendODMenu(TrArbMenu(L"IoViewTrendArbitrage_1175_0", L"指标用法注释"), MF_OWNERDRAW, kCmdIndexHelp);
        Menu.AppendODMenu(TrArbMenu(L"IoViewTrendArbitrage_1176_0", L"调整指标参数"), MF_OWNERDRAW, kCmdIndexParams);
        Menu.AppendODMenu(TrArbMenu(L"IoViewTrendArbitrage_1177_0", L"编辑指标公式"), MF_OWNERDRAW, kCmdEditIndex);
        Menu.AppendMenu(MF_SEPARATOR);
        // A result below 1 means that no common name was gone through. The last item is then the
        // separator just added, and it would end the menu with a bare line.
        if (FillCommonIndexMenu(&Menu) < 1)
            Menu.RemoveMenu(Menu.GetMenuItemCount() - 1, MF_BYPOSITION);
        TrackChartMenuEx(&Menu, pt, kMenuTrackFlags, AfxGetMainWnd());
        Menu.DestroyMenu();
        return;
    }

    CNewMenu Menu;
    if (!Menu.LoadMenu(kMenuTrendArbitrage))
        return;
    CNewMenu* pPopup = Menu.GetSubMenu(0);
    if (!pPopup)
        return;
    // The submenu is found by its translated label, so this text has to match the label in the
    // loaded menu. Without a match the insert entries are left out and the rest of the menu still
    // opens.
    if (CNewMenu* pInsert = pPopup->GetSubMenu(TrArbMenu(L"IoViewTrendArbitrage_1206_0", L"插入内容")))
        AppendIoViewsMenu(pInsert, IsLockedSplit());
    const CString StrSelfDraw = TrArbMenu(L"IoViewTrendArbitrage_1212_0", L"自画线");
    pPopup->ModifyODMenu(StrSelfDraw, StrSelfDraw, kSelfDrawMenuImage);
    if (auto* pFrame = DYNAMIC_DOWNCAST(CMPIChildFrame, GetParentFrame()); pFrame && pFrame->IsLockedSplit())
        pFrame->RemoveMenuItemsByName(pPopup, {});
    TrackChartMenuEx(pPopup, pt, kMenuTrackFlags, AfxGetMainWnd());
    Menu.DestroyMenu();
}

// Fills m_aMenuIndexNames with the formulas allowed for the current period and kind of region,
// less those the region already shows, and appends items for them up to kArbMaxCommonIndexes. It
// reads m_pRegionCurrent, so callers set that first. Returns -1 when the menu, the main data or
// the formula library is missing.
int CIoViewTrendArbitrage::FillCommonIndexMenu(CNewMenu* pMenu)
{
    T_MerchNodeUserData* pMain = GetMainData();
    CFormulaLib* pLib = CFormulaLib::instance();
    if (!pMenu || !pMain || !pLib)
        return -1;
    // One flag for the bar period is joined with one for the place, so the library can match
    // formulas on both.
    const DWORD dwKinds = TimeIntervalToPeriodFlag(pMain->m_eTimeIntervalFull) |
                          (m_pRegionCurrent == m_pRegionMain ? DWORD(EFFMainChart) : DWORD(EFFSubChart));
    pLib->GetAllowNames(dwKinds, m_aMenuIndexNames, 1);
    CStringArray aShown;
    GetRegionIndexNames(m_pRegionCurrent, aShown);
    // Shown names go before the items are numbered, because the command ids count positions in the
    // shortened list.
    RemoveStringsIn(m_aMenuIndexNames, aShown);
    int iCount = 0;
    for (INT_PTR i = 0; i < m_aMenuIndexNames.GetSize() && i < kArbMaxCommonIndexes; ++i) {
        ++iCount;
        const CFormularContent* pFormula = GetFomular(m_aMenuIndexNames[i]);
        // Formulas meant for indexes alone have no place on a spread.
        if (!pFormula || pFormula->m_iStockType == 1)
            continue;
        // The id follows the name's position in the list, not the item's place in the menu. With
        // three names of which the second is skipped, the two items get first + 0 and first + 2.
        pMenu->AppendODMenu(PadTitleValueText(pFormula->name, pFormula->descripion, 0), MF_OWNERDRAW,
                            UINT_PTR(kArbCmdCommonIndexFirst + i));
    }
    return iCount;
}

// Opens the common indicators as a popup of their own, at the cursor and for the main region.
// Needs at least one merch and a wParam of 1, and returns 0 on every path.
LRESULT CIoViewTrendArbitrage::OnTitleBarMessage(WPARAM wParam, LPARAM lParam)
{
    (void)lParam;
    if (m_MerchParamArray.GetSize() == 0 || wParam != 1)
        return 0;
    // FillCommonIndexMenu takes both the place flag and the names already shown from this region.
    m_pRegionCurrent = m_pRegionMain;
    m_aMenuIndexNames.RemoveAll();
    CNewMenu Menu;
    CNewMenu* pCommon = Menu.LoadMenu(kMenuKLineForCommon) && Menu.GetSubMenu(0)
                            ? Menu.GetSubMenu(0)->GetSubMenu(TrArbMenu(L"IoViewTrendArbitrage_1743_0", L"常用指标"))
                            : nullptr;
    if (pCommon) {
        // The submenu comes from the resource with an item already in it, which goes before the
        // real entries are appended.
        pCommon->RemoveMenu(0, MF_BYPOSITION);
        if (FillCommonIndexMenu(pCommon) > 0) {
            CPoint pt;
            ::GetCursorPos(&pt);
            TrackChartMenuEx(pCommon, pt, kMenuTrackFlags, this);
            Menu.DestroyMenu();
            return 0;
        }
    }
    // Reached when the menu resource or its submenu could not be had, or when no name was left to
    // offer. The user then gets a message instead of an empty popup.
    Menu.DestroyMenu();
    ShowChartToast(TrArbMenu(L"IoViewTrendArbitrage_1754_0", L"当前无可用指标,请在指标公式中设置!"), false);
    return 0;
}

// ---- commands -------------------------------------------------------------------------------------

void CIoViewTrendArbitrage::OnMenuCommand(UINT nId)
{
    // No command runs before the main region has a dependent curve with a drawer, not even those
    // that work on a sub region.
    CChartCurve* pDep = m_pRegionMain ? m_pRegionMain->GetDependentCurve() : nullptr;
    if (!pDep || !pDep->GetDrawer())
        return;
    // The drawing tools share one run of ids, and the offset in it is the tool's type: the first
    // id gives type 0, the third gives 2.
    if (nId >= kCmdSelfDrawFirst && nId <= kCmdSelfDrawLast) {
        CChartRegion::SetSelfDrawType(int(nId - kCmdSelfDrawFirst), this);
        return;
    }
    switch (nId) {
    case kCmdAddSubChart: AddSubChart(); break;
    case kCmdDelSubChart: DeleteSubChart(); break;
    case kCmdDelCurrentIndex: DeleteCurrentIndex(); break;
    case kCmdEditIndex: EditIndexFormula(); break;
    case kCmdIndexHelp: ShowIndexHelp(); break;
    case kCmdIndexParams: AdjustIndexParams(); break;
    case kCmdClearIndex: ClearArbitrageRegionIndex(*this, m_pRegionCurrent); break;
    case kCmdSelfDrawDeleteAll: DelAllSelfDrawCurves(); break;
    default: break;
    }
}

void CIoViewTrendArbitrage::OnIndexCommand(UINT nId)
{
    OnArbitrageIndexCommand(*this, this, nId, m_aAllIndexNames);
}

// ---- indicators -----------------------------------------------------------------------------------

void CIoViewTrendArbitrage::AddSubChart()
{
    // The new region is the last entry in m_SubRegions, which is where it is picked up below. It
    // stays, without an indicator, if one of the later checks returns.
    if (!AddSubRegion(0, 1, 0, 0))
        return;
    T_MerchNodeUserData* pMain = GetMainData();
    CFormulaLib* pLib = CFormulaLib::instance();
    if (!pMain || !GetMerchXml() || m_SubRegions.GetSize() == 0 || !pLib)
        return;
    CChartRegion* pRegion = m_SubRegions[m_SubRegions.GetSize() - 1].m_pSubRegionMain;
    pLib->GetAllowNames(TimeIntervalToPeriodFlag(pMain->m_eTimeIntervalFull) | EFFSubChart, m_aMenuIndexNames, 0);
    if (m_aMenuIndexNames.GetSize() == 0)
        return;
    // Kept from before the filtering, so there is still a name to show when every allowed
    // indicator is already on the chart.
    const CString StrFirstAllowed = m_aMenuIndexNames[0];
    CStringArray aShown;
    // Gathers what the regions other than the main one show, so that the new sub chart brings
    // something different where it can.
    for (const T_FoundIndexParam& f :
         FindIndexParams([this](const T_IndexParam& p) { return p.pRegion != m_pRegionMain; }, true))
        aShown.Add(f.pParam->strIndexName);
    RemoveStringsIn(m_aMenuIndexNames, aShown);
    CString StrName = StrFirstAllowed;
    // MACD comes first, then KDJ, then the first name not yet shown, then the first allowed one.
    // With KDJ, MACD and RSI allowed, a chart showing MACD gets KDJ; one showing all three gets
    // KDJ again as the first allowed name.
    if (IsStringInArray(L"MACD", m_aMenuIndexNames))
        StrName = L"MACD";
    else if (IsStringInArray(L"KDJ", m_aMenuIndexNames))
        StrName = L"KDJ";
    else if (m_aMenuIndexNames.GetSize() > 0)
        StrName = m_aMenuIndexNames[0];
    ShowArbitrageIndex(*this, this, pRegion, StrName, true);
}

// Deletes the current region if it is one of the sub regions; the main region cannot be deleted
// this way.
void CIoViewTrendArbitrage::DeleteSubChart()
{
    CChartRegion* pRegion = m_pRegionCurrent;
    if (!pRegion || pRegion == m_pRegionMain)
        return;
    bool bSub = false;
    for (INT_PTR i = 0; i < m_SubRegions.GetSize(); ++i)
        bSub = bSub || m_SubRegions[i].m_pSubRegionMain == pRegion;
    if (!bSub)
        return;
    // The curves go while their region still exists.
    DelRegionAllCurves(pRegion);
    DelSubRegion(pRegion, 1, true);
    // An indicator still waiting for this region is dropped too, or its pointer would outlive the
    // region.
    if (m_bIndexPending && m_pPendingRegion == pRegion) {
        m_bIndexPending = false;
        m_pPendingRegion = nullptr;
    }
    m_pRegionCurrent = nullptr;
    if (m_pRegionMain)
        m_pRegionMain->SetDrawFlag(ERDFAll);
    if (m_hWnd)
        RedrawWindow();
}

int CIoViewTrendArbitrage::AddShowIndex(const CString& StrName, unsigned long ulClear, unsigned long b, unsigned long c)
{
    (void)b, (void)c;
    const CFormularContent* pFormula = GetFomular(StrName);
    if (!m_pRegionMain || !GetMainData() || !pFormula)
        return 0;
    // The main flag is tested first, so a formula that carries both flags goes to the main region.
    // One with neither flag shows nothing, though the result is still 1.
    if (pFormula->flag & EFFMainChart) {
        if (ulClear)
            ClearArbitrageRegionIndex(*this, m_pRegionMain);
        ChangeIndexToMainRegion(StrName);
    } else if (pFormula->flag & EFFSubChart) {
        AddArbitrageSubRegionIndex(*this, this, StrName, true, 0);
    }
    return 1;
}

void CIoViewTrendArbitrage::ChangeIndexToMainRegion(const CString& StrName)
{
    // Support is checked before the clearing, so a name that cannot be shown leaves the present
    // indicators in place.
    if (!m_pRegionMain || !GetMainData() || !IsIndexSupportedByName(StrName, true, false))
        return;
    ClearArbitrageRegionIndex(*this, m_pRegionMain);
    ShowArbitrageIndex(*this, this, m_pRegionMain, StrName, false);
}

// Steps the first sub region to the next or previous allowed indicator, going round at both ends.
void CIoViewTrendArbitrage::SwitchSubChartIndex(bool bBackward)
{
    T_MerchNodeUserData* pMain = GetMainData();
    if (m_SubRegions.GetSize() == 0 || !pMain)
        return;
    CChartRegion* pRegion = m_SubRegions[0].m_pSubRegionMain;
    CStringArray aNames;
    GetArbitrageAllowIndexNames(*this, pRegion, aNames, nullptr, false);
    if (aNames.GetSize() == 0)
        return;
    CString StrCurrent;
    // Takes the first named indicator that belongs to this region; the loop ends as soon as a name
    // is found.
    for (int i = 0; i < pMain->GetIndexParamNum() && StrCurrent.IsEmpty(); ++i)
        if (const T_IndexParam* p = pMain->GetIndexParam(i); p && p->pRegion == pRegion)
            StrCurrent = p->strIndexName;
    INT_PTR iPos = -1;
    for (INT_PTR i = 0; iPos < 0 && !StrCurrent.IsEmpty() && i < aNames.GetSize(); ++i)
        if (aNames[i].CompareNoCase(StrCurrent) == 0)
            iPos = i;
    const INT_PTR n = aNames.GetSize();
    // Going back adds n - 1 instead of subtracting 1, which keeps the remainder from turning
    // negative. With 5 names, back from 0 gives 4 % 5 = 4 and forward from 4 gives 5 % 5 = 0. A
    // current name that is not in the list starts at 0.
    const INT_PTR iNext = iPos < 0 ? 0 : (iPos + (bBackward ? n - 1 : 1)) % n;
    ClearArbitrageRegionIndex(*this, pRegion);
    SetArbitrageRegionIndex(*this, this, aNames[iNext], pRegion);
}

// ---- pan keys ---------------------------------------------------------------------------------------

int CIoViewTrendArbitrage::PanLeft(int n)
{
    T_MerchNodeUserData* pMain = GetMainData();
    // Returns 0 when the first bar is already in view, so the caller can tell that nothing moved.
    if (!pMain || pMain->m_aKLinesFull.GetSize() == 0 || pMain->m_iShowPosInFullList <= 0 || !m_pRegionMain)
        return 0;
    n = std::max(n, 1);
    // With several bars to a pixel, a step of one bar would hardly show, so the step grows by the
    // bars per pixel. A width of 0.25 gives k = 4 and turns 3 bars into 12; a width of 0.6 gives k
    // = 1 and changes nothing.
    if (const CAxisNode* pNode = m_pRegionMain->GetAxisNodes(); pNode && pNode->m_fPixelWidthPerUnit > 0)
        if (const int k = int(1 / pNode->m_fPixelWidthPerUnit); k >= 2)
            n *= k;
    const int iFirst = std::max(0, pMain->m_iShowPosInFullList - n);
    return ApplyPannedRange(pMain, iFirst);
}

int CIoViewTrendArbitrage::PanRight(int n)
{
    T_MerchNodeUserData* pMain = GetMainData();
    const int iBars = pMain ? int(pMain->m_aKLinesFull.GetSize()) : 0;
    // Nothing is left to the right once the first position plus the count reaches the number of
    // bars.
    if (!pMain || iBars == 0 || pMain->m_iShowPosInFullList + pMain->m_iShowCountInFullList >= iBars || !m_pRegionMain)
        return 0;
    n = std::max(n, 1);
    if (const CAxisNode* pNode = m_pRegionMain->GetAxisNodes(); pNode && pNode->m_fPixelWidthPerUnit > 0)
        if (const int k = int(1 / pNode->m_fPixelWidthPerUnit); k >= 2)
            n *= k;
    // Stops where the last bar is at the right edge. With 240 bars, 100 shown from 130 and a step
    // of 20, the start is min(150, 140) = 140.
    const int iFirst = std::min(pMain->m_iShowPosInFullList + n, iBars - pMain->m_iShowCountInFullList);
    return ApplyPannedRange(pMain, iFirst);
}

// Shows the same number of bars from a new start, then marks the main region and the sub regions
// for drawing so they stay on the same bars. Both pan methods have checked pMain and m_pRegionMain
// before they call it.
int CIoViewTrendArbitrage::ApplyPannedRange(T_MerchNodeUserData* pMain, int iFirst)
{
    if (!pMain->UpdateShowData(iFirst, iFirst + pMain->m_iShowCountInFullList))
        return 0;
    UpdateAxisSize(1);
    m_pRegionMain->SetDrawFlag(ERDFAll);
    for (INT_PTR i = 0; i < m_SubRegions.GetSize(); ++i)
        if (m_SubRegions[i].m_pSubRegionMain)
            m_SubRegions[i].m_pSubRegionMain->SetDrawFlag(ERDFAll);
    if (m_hWnd)
        RedrawWindow();
    return 1;
}

// ---- tips -------------------------------------------------------------------------------------------

CString CIoViewTrendArbitrage::GetNodeTipText(CChartCurve* pCurve, CNodeSequence* pNodes, const CNodeData& Node) const
{
    if (!pCurve || !pNodes)
        return CString();
    // A node's id is its time, so the tip needs no lookup of the bar.
    CGmtTime Time(Node.m_iID);
    const auto* pData = static_cast<const T_MerchNodeUserData*>(pNodes->GetUserData());
    const CString StrTime = Time2String(Time, pData ? pData->m_eTimeIntervalFull : ENTIMinute, 1, 1);
    const int iDec = m_Arbitrage.GetSaveDec();
    auto value = [iDec](float f) { return Float2String(f, iDec, true, true, false); };
    CString Str;
    // The spread's line is drawn from its closes but carries the bar's open and average too.
    const bool bSpread = (pCurve->GetFlag() & kArbTipSpreadCurve) ||
                         (m_pRegionMain && pCurve == m_pRegionMain->GetDependentCurve());
    // The spread test comes first, so a curve that meets both tests gets the open, close and
    // average. A curve that meets neither gives an empty string, and OnPickNode then shows no tip.
    if (bSpread)
        Str.Format(TrArbMenu(L"IoViewTrendArbitrage_1781_0", L"时: %s \n开: %s\n收: %s\n均: %s\n"),
                   StrTime.GetString(), value(Node.m_fOpen).GetString(), value(Node.m_fClose).GetString(),
                   value(Node.m_fAvg).GetString());
    else if (pCurve->GetFlag() & kArbTipLineCurve)
        Str.Format(TrArbMenu(L"IoViewTrendArbitrage_1790_0", L"时: %s\n%s: %s\n"), StrTime.GetString(),
                   pNodes->GetName().GetString(), value(Node.m_fClose).GetString());
    return Str;
}

void CIoViewTrendArbitrage::OnPickNode(CChartRegion* pRegion, CChartCurve* pCurve, CNodeSequence* pNodes,
                                       CNodeData* pNode, int x, int y, int iFlag)
{
    (void)x, (void)y, (void)iFlag;
    // A null node means there is nothing under the mouse to describe.
    if (!pNode) {
        HideAllTips();
        return;
    }
    const CString Str = GetNodeTipText(pCurve, pNodes, *pNode);
    if (pRegion && !Str.IsEmpty())
        pRegion->ShowTip(m_ptLastMouseMove, Str, pNodes ? pNodes->GetName() : CString());
}

// Puts the float grid into its state for a cross position without data: the text in the first row,
// blanks below, and the window shown or hidden.
void CIoViewTrendArbitrage::OnCrossNoData(const CString& StrText, bool bShow)
{
    CGridCtrlSys* pGrid = GetFloatGrid();
    if (!pGrid)
        return;
    if (!m_bFloatInited)
        InitCtrlFloat(pGrid);
    if (pGrid->GetRowCount() > 0)
        pGrid->SetItemText(0, 1, StrText + L" ");
    // Blanked so that the values of the bar visited before do not stand beside the new text.
    for (int r = 1; r < pGrid->GetRowCount(); ++r)
        pGrid->SetItemText(r, 1, L" ");
    if (!bShow) {
        if (pGrid->GetSafeHwnd())
            pGrid->ShowWindow(SW_HIDE);
        EnableClipDiff(false, CRect());
        return;
    }
    if (pGrid->GetSafeHwnd()) {
        // The clip area is set here for a grid already on screen. The rectangle is the grid's
        // client area moved by its offset in the view.
        if (pGrid->IsWindowVisible()) {
            CRect rc;
            pGrid->GetClientRect(&rc);
            rc.OffsetRect(m_ptFloatOffset);
            EnableClipDiff(true, &rc);
            pGrid->Invalidate();
        }
        pGrid->ShowWindow(SW_SHOW);
    }
}
