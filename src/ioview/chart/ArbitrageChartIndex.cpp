/*
 * Offers indicators for the regions of an arbitrage chart, puts them on, takes them off and
 * handles the menu commands. Indicators are computed from the chart's first merchandise record, so
 * nothing is shown while that record is absent. Replacing one runs in a fixed order: drop the
 * region's indicators, add the new one, compute its curves, redraw. Menu commands carry a position
 * in a name array, so the array filled along with the menu must reach the command handler
 * unchanged.
 */
#include "ioview/chart/ArbitrageChartIndex.h"

#include "ctrlpack/NewMenu.h"
#include "indicalc/FormulaLib.h"
#include "ioview/chart/ChartIndexHelpers.h"
#include "ioview/chart/IoViewChart.h"
#include "plotcore/ChartCurve.h"
#include "plotcore/ChartRegion.h"
#include "plotcore/MerchNodeUserData.h"

namespace {

T_MerchNodeUserData* ArbIndexSpread(const CIoViewChart& View)
{
    return View.m_MerchParamArray.GetSize() > 0 ? View.m_MerchParamArray[0] : nullptr;
}

DWORD ArbIndexKinds(const CIoViewChart& View, const CChartRegion* pRegion)
{
    // The record is used without a null test, so a caller must check ArbIndexSpread first, as
    // GetArbitrageAllowIndexNames does. The mask joins the cycle's flag with the region's kind.
    const T_MerchNodeUserData* pData = ArbIndexSpread(View);
    return TimeIntervalToPeriodFlag(pData->m_eTimeIntervalFull) |
           (pRegion == View.m_pRegionMain ? DWORD(EFFMainChart) : DWORD(EFFSubChart));
}

void ArbIndexRedraw(CIoViewChart& View, bool bUpdateNow)
{
    if (View.m_pRegionMain)
        View.m_pRegionMain->SetDrawFlag(ERDFAll);
    // The curve change is reported even when the chart has no window yet; just the painting below
    // needs a handle.
    View.OnCurvesChanged();
    if (!View.GetSafeHwnd())
        return;
    // RedrawWindow paints before it returns, while Invalidate leaves the paint to the message
    // loop, where several changes can share one.
    if (bUpdateNow)
        View.RedrawWindow();
    else
        View.Invalidate();
}

}  // namespace

void GetArbitrageAllowIndexNames(CIoViewChart& View, CChartRegion* pRegion, CStringArray& aNames, int* pVolPos,
                                 bool bExclude)
{
    // Both outputs are reset ahead of the checks, so an early return cannot leave the names or
    // position of a previous call.
    aNames.RemoveAll();
    if (pVolPos)
        *pVolPos = -1;
    CFormulaLib* pLib = CFormulaLib::instance();
    if (!pRegion || !ArbIndexSpread(View) || !View.GetMerchXml() || !pLib)
        return;
    pLib->GetAllowNames(ArbIndexKinds(View, pRegion), aNames, 0);
    if (bExclude) {
        CStringArray aShown;
        View.GetRegionIndexNames(pRegion, aShown);
        CIoViewChart::RemoveStringsIn(aNames, aShown);
    }
    // Runs after the exclusion, because the position it reports has to fit the list as the caller
    // receives it.
    View.MoveVolIndexNamesToEnd(aNames, pVolPos);
}

void ClearArbitrageRegionIndex(CIoViewChart& View, CChartRegion* pRegion)
{
    if (!pRegion)
        return;
    // The search is evaluated once, before the first drop, so removing parameters does not disturb
    // it.
    for (const CIoViewChart::T_FoundIndexParam& f :
         View.FindIndexParams([pRegion](const T_IndexParam& p) { return p.pRegion == pRegion; }, false, true))
        View.DropIndexParam(f.pParam);
    ArbIndexRedraw(View, false);
}

T_IndexParam* ShowArbitrageIndex(CIoViewChart& View, CChartRegionViewParam* pViewParam, CChartRegion* pRegion,
                                 const CString& StrName, bool bUpdateNow)
{
    T_MerchNodeUserData* pData = ArbIndexSpread(View);
    if (!pRegion || !pData)
        return nullptr;
    T_IndexParam* pParam = View.AddIndex(pRegion, StrName, 1, true);
    if (!pParam)
        return nullptr;
    int iBegin = 0, iEnd = 0;
    View.GetShowNodeRange(&iBegin, &iEnd);
    CalcIndexToCurves(&View, pViewParam, pRegion, pData, pParam, iBegin, iEnd);
    ArbIndexRedraw(View, bUpdateNow);
    return pParam;
}

void SetArbitrageRegionIndex(CIoViewChart& View, CChartRegionViewParam* pViewParam, const CString& StrName,
                             CChartRegion* pRegion)
{
    if (!View.m_pRegionMain || !ArbIndexSpread(View) || !pRegion)
        return;
    // The clear merely invalidates; the immediate paint comes with the call after it, when the new
    // curves are in place.
    ClearArbitrageRegionIndex(View, pRegion);
    ShowArbitrageIndex(View, pViewParam, pRegion, StrName, true);
}

void AddArbitrageSubRegionIndex(CIoViewChart& View, CChartRegionViewParam* pViewParam, const CString& StrName,
                                bool bAllowRepeat, int iSub)
{
    const CFormularContent* pFormula = GetFomular(StrName);
    if (!pFormula || !(pFormula->flag & EFFSubChart))
        return;
    // The main region is left out of the duplicate search, so the same name shown up there does
    // not block a sub chart.
    if (!bAllowRepeat && !View.FindIndexParams([&](const T_IndexParam& p) {
                                  return p.pRegion != View.m_pRegionMain && StrName == p.strIndexName;
                              }).empty())
        return;
    // An index outside the existing sub regions asks for a new one. With two sub regions and iSub
    // 5, an add that raises the count to 3 makes iSub 2.
    if (iSub < 0 || iSub >= View.GetSubRegionCount()) {
        if (!View.AddSubRegion(0, 1, 0, 0) || View.GetSubRegionCount() == 0)
            return;
        iSub = View.GetSubRegionCount() - 1;
    }
    SetArbitrageRegionIndex(View, pViewParam, StrName, View.m_SubRegions[iSub].m_pSubRegionMain);
}

CChartCurve* GetArbitrageRegionIndexCurve(CIoViewChart& View, CChartRegion* pRegion)
{
    if (!pRegion)
        pRegion = View.m_pRegionMain;
    // The region is tested in the loop condition because the main region taken as a substitute may
    // be null as well.
    for (int i = 0; pRegion && i < pRegion->GetCurveNum(); ++i)
        if (pRegion->GetCurve(i)->GetFlag() & ECFIndexBase)
            return pRegion->GetCurve(i);
    return nullptr;
}

bool FillArbitrageAllIndexMenu(CIoViewChart& View, CNewMenu* pMenu, CStringArray& aNames)
{
    CFormulaLib* pLib = CFormulaLib::instance();
    CChartRegion* pRegion = View.m_pRegionCurrent;
    aNames.RemoveAll();
    if (!pMenu || !pRegion || !pLib)
        return false;
    const DWORD dwKind = pRegion == View.m_pRegionMain ? DWORD(EFFMainChart) : DWORD(EFFSubChart);
    bool bAny = false;
    for (CIndexContentXml* pStore : {pLib->m_pSysIndex, pLib->m_pUserIndex}) {
        CIndexGroup* pGroup = pStore ? pStore->GetGroup(EFTNormal) : nullptr;
        for (size_t g = 0; pGroup && g < pGroup->subs.size(); ++g) {
            CNewMenu* pPopup = nullptr;
            for (const CString& StrName : pGroup->subs[g].names) {
                const CFormularContent* pFormula = pLib->GetFomular(StrName);
                // The library's show setting is asked for system indicators alone; user indicators
                // are not hidden by it.
                const bool bHidden = pStore == pLib->m_pSysIndex && !pLib->BeIndexShow(StrName);
                // The last test keeps ids inside their range: 34200 - 34020 is 180, so positions 0
                // to 180 are used and a further name is skipped instead of running into the common
                // indicators' ids.
                if (!pFormula || bHidden || !(pFormula->flag & dwKind) || !pFormula->IsIndexStockTypeMatched(0) ||
                    aNames.GetSize() > kArbCmdAllIndexLast - kArbCmdAllIndexFirst)
                    continue;
                // The pop-up is created at the first name that passes, so a group with nothing to
                // offer adds no empty entry.
                if (!pPopup)
                    pPopup = pMenu->AppendODPopupMenu(pGroup->subs[g].name);
                if (!pPopup)
                    break;
                // The id uses the array size before the name is added, so id minus
                // kArbCmdAllIndexFirst is the name's position. Adding the name first would shift
                // every command by one.
                pPopup->AppendODMenu(CIoViewChart::PadTitleValueText(pFormula->name, pFormula->descripion, 1),
                                     MF_OWNERDRAW, UINT_PTR(kArbCmdAllIndexFirst + aNames.GetSize()));
                aNames.Add(pFormula->name);
                bAny = true;
            }
        }
    }
    // The pop-up's placeholder item of the menu resource.
    if (pMenu->GetMenuItemCount() > 0 && pMenu->GetMenuItemID(0) == 0)
        pMenu->RemoveMenu(0, MF_BYPOSITION);
    return bAny;
}

void OnArbitrageIndexCommand(CIoViewChart& View, CChartRegionViewParam* pViewParam, UINT nId, CStringArray& aAllNames)
{
    CString StrName;
    if (nId >= kArbCmdAllIndexFirst && nId <= kArbCmdAllIndexLast) {
        const INT_PTR i = INT_PTR(nId - kArbCmdAllIndexFirst);
        if (!View.m_pRegionCurrent || i >= aAllNames.GetSize())
            return;
        StrName = aAllNames[i];
        // The name is copied before the list is emptied. A repeated command then finds no entry
        // and returns at the bounds check.
        aAllNames.RemoveAll();
    } else if (nId >= kArbCmdCommonIndexFirst && nId <= kArbCmdCommonIndexLast) {
        const INT_PTR i = INT_PTR(nId - kArbCmdCommonIndexFirst);
        if (i >= View.m_aMenuIndexNames.GetSize())
            return;
        StrName = View.m_aMenuIndexNames[i];
        View.m_aMenuIndexNames.RemoveAll();
    } else if (nId >= kArbCmdClearIndexFirst && nId <= kArbCmdClearIndexLast) {
        ClearArbitrageRegionIndex(View, View.m_pRegionCurrent);
        return;
    } else {
        return;
    }
    CChartRegion* pRegion = View.m_pRegionCurrent;
    // The common-indicator branch has not tested the current region, so this check covers it.
    if (!pRegion)
        return;
    ClearArbitrageRegionIndex(View, pRegion);
    ShowArbitrageIndex(View, pViewParam, pRegion, StrName, false);
}
