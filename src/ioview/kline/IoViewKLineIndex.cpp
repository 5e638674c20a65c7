// The K-line view's indicators: placed in the main region or a sub region, found by name,
// replaced, stepped and removed, dropped when they no longer suit the chart, remembered per
// kind of merchandise and cycle, and computed again when the bars change.
#include "ioview/kline/IoViewKLine.h"

#include "app/MainFrm.h"
#include "centerhub/AbsCenterManager.h"
#include "config/ConfigManager.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"

#include <algorithm>
#include <cstdio>
#include <set>

namespace {

// The main and sub chart flags are separate bits, so a formula may pass both this test and
// KlIsSubFormula, or neither. A null formula fails both.
bool KlIsMainFormula(const CFormularContent* p)
{
    return p && (p->flag & EFFMainChart) != 0;
}

bool KlIsSubFormula(const CFormularContent* p)
{
    return p && (p->flag & EFFSubChart) != 0;
}

// Looks for the word in the formula's source text regardless of case. MakeUpper changes the string
// in place, hence the local copy; a null formula gives an empty text and false.
bool KlDrawsKLines(const CFormularContent* p)
{
    CString Str = p ? p->formular : CString();
    Str.MakeUpper();
    return Str.Find(L"DRAWKLINE") >= 0;
}

// Cloud indicators are drawn from the service's answer and never remembered.
bool KlIsCloudFormula(const CFormularContent* p)
{
    return p && (p->m_eFormularType == 4 || p->m_eFormularType == 5);
}

}  // namespace

// ---- small helpers ------------------------------------------------------------------------------

T_MerchNodeUserData* CIoViewKLine::IdxFirstRecord() const
{
    // The result can be null, either because there are no records or because the first entry is
    // null, so callers test it before use.
    return m_MerchParamArray.GetSize() > 0 ? m_MerchParamArray[0] : nullptr;
}

// The first record's merchandise is preferred and m_pMerchXml stands in when it has none. The
// answer selects stock type 1 for indexes or 2 for the rest when allowed formulas are listed.
bool CIoViewKLine::IdxIsIndexMerch() const
{
    T_MerchNodeUserData* pData = IdxFirstRecord();
    CMerch* pMerch = pData && pData->m_pMerchNode ? pData->m_pMerchNode : m_pMerchXml;
    return pMerch && int(GetMerchKind(pMerch)) == 3;
}

// Tries the name as given, then its two converted forms. A snapshot stores names in the TRUE form,
// so a library that holds the other spelling is still matched.
CFormularContent* CIoViewKLine::IdxFindFormula(const CString& StrName) const
{
    if (CFormularContent* p = GetFomular(StrName))
        return p;
    if (CFormularContent* p = GetFomular(CLanguage::ConvertTS(StrName, TRUE)))
        return p;
    return GetFomular(CLanguage::ConvertTS(StrName, FALSE));
}

bool CIoViewKLine::IdxIsShownIn(const CString& StrName, CChartRegion* pRegion) const
{
    return !FindIndexParams([&](const T_IndexParam& p) { return p.pRegion == pRegion && StrName == p.strIndexName; },
                            true)
                .empty();
}

// Marks the main region for a full redraw, lets OnCurvesChanged react, and then asks for a
// repaint. Invalidate needs a window, so it is skipped while there is none.
void CIoViewKLine::IdxRedrawMain(bool bInvalidate)
{
    if (m_pRegionMain)
        m_pRegionMain->SetDrawFlag(ERDFAll);
    OnCurvesChanged();
    if (bInvalidate && m_hWnd)
        Invalidate();
}

// UpdateWindow repaints before this returns instead of waiting for the message loop.
// OnCurvesChanged is not called here, so callers that changed curves call it first.
void CIoViewKLine::IdxRedrawWhole()
{
    if (m_pRegionMain)
        m_pRegionMain->SetDrawFlag(ERDFAll);
    if (m_hWnd) {
        Invalidate(TRUE);
        UpdateWindow();
    }
}

// Brings the picked position back into range after a deletion. With three sub regions and the last
// one picked, deleting it leaves two and moves the pick from 2 to 1. A pick that is still in range
// is left alone, and so is m_pRegionCurrent.
void CIoViewKLine::IdxReselectSubRegion()
{
    const int n = GetSubRegionCount();
    if (m_iPickSubRegion < 0 || n == 0) {
        m_iPickSubRegion = 0;
        if (n > 0)
            m_pRegionCurrent = m_SubRegions[0].m_pSubRegionMain;
    } else if (m_iPickSubRegion >= n) {
        m_iPickSubRegion = n - 1;
        m_pRegionCurrent = m_SubRegions[m_iPickSubRegion].m_pSubRegionMain;
    }
}

// ---- placing and removing ----------------------------------------------------------------------

void CIoViewKLine::AddIndexToMainRegion(const CString& StrName)
{
    AddIndex(m_pRegionMain, StrName, 1, true);
}

void CIoViewKLine::AddSubRegionByName(const CString& StrName, unsigned long a, unsigned long b, unsigned long c, int d)
{
    if (!IdxFirstRecord() || !m_pMerchXml)
        return;
    // Tested before the sub region is created, so an unsupported indicator does not leave an empty
    // pane behind.
    if (!IsIndexSupportedByName(StrName, false, true))
        return;
    if (!AddSubRegion(a, b, c, d) || GetSubRegionCount() == 0)
        return;
    // The new sub region is taken to be the last one, so the position is read after the insertion.
    m_iPickSubRegion = GetSubRegionCount() - 1;
    if (AddIndex(m_SubRegions[m_iPickSubRegion].m_pSubRegionMain, StrName, 1, true))
        IdxRedrawMain(false);
}

void CIoViewKLine::DelSubRegionByName(const CString& StrName, bool bRedraw)
{
    if (!m_pMerchXml)
        return;
    const auto aFound =
        FindIndexParams([&](const T_IndexParam& p) { return p.pRegion && StrName == p.strIndexName; });
    if (aFound.empty())
        return;
    // With several matches the last one found decides the region. The whole sub region goes,
    // including other indicators in it; the main region is protected by the next test.
    CChartRegion* pRegion = aFound.back().pParam->pRegion;
    if (pRegion == m_pRegionMain)
        return;
    // Curves are removed before the region that holds them. The current region and selected curve
    // may have belonged to it, so both pointers are cleared before the pick is corrected.
    DelRegionAllCurves(pRegion);
    DelSubRegion(pRegion, 0, true);
    m_pRegionCurrent = nullptr;
    m_pSelectedCurve = nullptr;
    IdxReselectSubRegion();
    if (bRedraw)
        IdxRedrawWhole();
}

void CIoViewKLine::DelMainRegionByName(const CString& StrName)
{
    CFormularContent* pFormula = IdxFindFormula(StrName);
    if (!pFormula || !KlIsMainFormula(pFormula))
        return;
    // The last principal set of that name of each record.
    std::set<T_MerchNodeUserData*> aDone;
    // Matching also requires bMainIndex, so sets of the same name that were added beside a
    // principal one are left in place.
    const auto aFound = FindIndexParams(
        [&](const T_IndexParam& p) {
            return p.pRegion && p.pRegion == m_pRegionMain && p.bMainIndex && p.pContent && StrName == p.strIndexName;
        },
        false, true);
    // insert().second is true for the first hit of each record, which limits the loop to one
    // dropped set per record.
    for (const T_FoundIndexParam& f : aFound)
        if (aDone.insert(f.pData).second)
            DropIndexParam(f.pParam);
    IdxRedrawMain(true);
}

// Removes a name wherever it is in use: the parameter sets of any region, plus the colour formula,
// the expert trade and the trade formula, which are held in members of their own and are not found
// by FindIndexParams.
void CIoViewKLine::RemoveIndexByName(const CString& StrName)
{
    bool bChanged = false;
    for (const T_FoundIndexParam& f :
         FindIndexParams([&](const T_IndexParam& p) { return StrName == p.strIndexName; }, false, true))
        bChanged |= DropIndexParam(f.pParam);
    if (m_pClrKLineFormula && m_pClrKLineFormula->name == StrName)
        ClearColorKLine(false);
    if (m_pExpertTrade && CExpertTrade::GetTradeString(m_pExpertTrade->GetTradeType()) == StrName) {
        m_pExpertTrade.reset();
        bChanged = true;
    }
    if (m_pTradeFormula && m_pTradeFormula->name == StrName)
        ClearTradeFormula(false);
    if (bChanged)
        ReDrawAysnc();
}

void CIoViewKLine::ClearSelectedRegionIndex()
{
    if (m_pRegionCurrent)
        RemoveRegionIndexes(m_pRegionCurrent, false, true);
}

// Empties a region but keeps the region itself. With bAll false just the sets marked bMainIndex go
// and the ones added beside them stay. For the main region the overlays kept outside the parameter
// sets are reset too, the expert trade only on request.
void CIoViewKLine::RemoveRegionIndexes(CChartRegion* pRegion, bool bClearExpert, bool bAll)
{
    if (!pRegion)
        return;
    for (const T_FoundIndexParam& f : FindIndexParams(
             [&](const T_IndexParam& p) { return p.pRegion == pRegion && (bAll || p.bMainIndex); }, false, true))
        DropIndexParam(f.pParam);
    if (pRegion == m_pRegionMain) {
        m_bShowTrendIndex = FALSE;
        // m_StrMainIndexName is emptied here only if one of these two special displays was on;
        // otherwise the name stays as it was.
        if (m_bShowSaneIndex) {
            m_bShowSaneIndex = FALSE;
            m_StrMainIndexName.Empty();
        }
        if (m_bShowFalcorIndex) {
            m_bShowFalcorIndex = FALSE;
            m_StrMainIndexName.Empty();
        }
        if (bClearExpert)
            m_pExpertTrade.reset();
        ClearColorKLine(false);
        ClearTradeFormula(false);
    }
    IdxRedrawMain(true);
}

// Integer-flag form of RemoveRegionIndexes; any nonzero flag counts as true and the result is 1 in
// all cases.
int CIoViewKLine::RemoveIndexByFormula(CChartRegion* pRegion, int iFlag, int iAll)
{
    RemoveRegionIndexes(pRegion, iFlag != 0, iAll != 0);
    return 1;
}

// Adds to the main region without removing what is there. A name already shown in it is refused,
// so repeated calls do not stack the same curves.
void CIoViewKLine::ChangeIndexToMainRegion(const CString& StrName)
{
    if (!IsIndexSupportedByName(StrName, true, true))
        return;
    if (!m_pRegionMain || !IdxFirstRecord() || IdxIsShownIn(StrName, m_pRegionMain))
        return;
    m_StrMainIndexName = StrName;
    if (AddIndex(m_pRegionMain, StrName, 1, true))
        IdxRedrawMain(true);
}

// Puts a new indicator in the place of an old one. An unknown old name turns this into a plain
// add, and an unknown new name changes nothing. With bStrict a replacement of another formula
// type, or one that belongs in the other kind of region, is not shown and the old one is just
// removed.
void CIoViewKLine::ReplaceIndex(const CString& StrOld, const CString& StrNew, unsigned long a, unsigned long b,
                                bool bStrict)
{
    CFormularContent* pOld = GetFomular(StrOld);
    if (!pOld) {
        AddShowIndex(StrNew, a, b, 0);
        return;
    }
    CFormularContent* pNew = GetFomular(StrNew);
    if (!pNew)
        return;
    if (bStrict && pOld->m_eFormularType != pNew->m_eFormularType) {
        RemoveIndexByName(StrOld);
        return;
    }
    // Colour and trade formulas sit in members rather than in a region, so they are cleared here,
    // before the search by region further down.
    if (pOld->m_eFormularType == EFTClrKLine)
        ClearColorKLine(true);
    else if (pOld->m_eFormularType == EFTTradeChose)
        ClearTradeFormula(true);
    if (pNew->m_eFormularType == EFTClrKLine || pNew->m_eFormularType == EFTTradeChose) {
        AddShowIndex(StrNew, a, b, 0);
        return;
    }
    const bool bOldMain = KlIsMainFormula(pOld), bNewMain = KlIsMainFormula(pNew);
    if (bStrict && bOldMain != bNewMain) {
        RemoveIndexByName(StrOld);
        return;
    }
    if (bNewMain) {
        RemoveIndexByName(StrOld);
        AddShowIndex(StrNew, a, b, 0);
        return;
    }
    // The regions are collected before anything is replaced, because ReplaceRegionIndex drops
    // parameter sets and the found entries could not be used after that. The same region can turn
    // up several times, for instance once per record, and is listed once.
    std::vector<CChartRegion*> aRegions;
    for (const T_FoundIndexParam& f :
         FindIndexParams([&](const T_IndexParam& p) { return StrOld == p.strIndexName; }, false, true))
        if (std::find(aRegions.begin(), aRegions.end(), f.pParam->pRegion) == aRegions.end())
            aRegions.push_back(f.pParam->pRegion);
    if (aRegions.empty()) {
        AddShowIndex(StrNew, a, b, 0);
        return;
    }
    for (CChartRegion* pRegion : aRegions)
        if (pRegion != m_pRegionMain)
            ReplaceRegionIndex(StrNew, pRegion);
}

// Shows a sub chart indicator at the given position, replacing the principal one there. A position
// outside 0 to count - 1 appends a new sub region instead; with three of them, -1 or 3 creates a
// fourth.
void CIoViewKLine::ShowIndexInSubRegion(const CString& StrName, bool bAllowDuplicate, int iPosition)
{
    if (!m_pRegionMain || !IdxFirstRecord())
        return;
    if (!bAllowDuplicate &&
        !FindIndexParams([&](const T_IndexParam& p) { return p.pRegion != m_pRegionMain && StrName == p.strIndexName; },
                         true)
             .empty())
        return;
    if (iPosition < 0 || iPosition >= GetSubRegionCount()) {
        // The support test stands before AddSubRegion in this condition, so the short circuit
        // avoids creating a pane for an indicator that can't be shown.
        if (!IsIndexSupportedByName(StrName, false, true) || !AddSubRegion(0, 1, 0, 0) || GetSubRegionCount() == 0)
            return;
        iPosition = GetSubRegionCount() - 1;
    }
    ReplaceRegionIndex(StrName, m_SubRegions[iPosition].m_pSubRegionMain);
}

void CIoViewKLine::ReplaceRegionIndex(const CString& StrName, CChartRegion* pRegion)
{
    // All refusals come before the removal below, so a name that is unsupported or already in this
    // region leaves the present indicator in place.
    if (!m_pRegionMain || !IdxFirstRecord() || !pRegion || IdxIsShownIn(StrName, pRegion))
        return;
    if (!IsIndexSupportedByName(StrName, false, true))
        return;
    // Both flags false: the principal sets go, those added beside them and the expert trade stay.
    RemoveRegionIndexes(pRegion, false, false);
    if (!AddIndex(pRegion, StrName, 1, true))
        return;
    pRegion->SetUserRegionOperate(true);
    m_pRegionMain->SetDrawFlag(ERDFAll);
    OnCurvesChanged();
    RefreshZlmmAlarmHook();
    IdxRedrawWhole();
}

// Loads a named set of indicators into the regions that already exist. Sub regions are not created
// here, and with none present the items are not applied at all; just the tab buttons and the data
// refresh follow.
void CIoViewKLine::AddIndexGroup(CString StrGroup)
{
    if (!m_pRegionMain)
        return;
    UpdateAxisSize(0);
    m_pRegionMain->NestSizeAll();
    std::vector<T_IndexGroupItem> aItems;
    CConfigManager::Instance()->GetIndexGroup(StrGroup, aItems);
    const int nSub = GetSubRegionCount();
    if (nSub > 0) {
        // One item for the main region and one for each sub region at most. With three sub regions
        // and a group of six items the first four are used.
        const int n = std::min(int(aItems.size()), nSub + 1);
        const CString StrStelmar = LgConvertTS(CString(kStelmarName)), StrFalcor = LgConvertTS(CString(kFalcorName));
        for (int i = 0; i < n; ++i) {
            const T_IndexGroupItem& Item = aItems[size_t(i)];
            // Region 0 is the main region and k stands for sub region k - 1, so values above nSub
            // have no target.
            if (Item.m_iRegion < 0 || Item.m_iRegion > nSub)
                continue;
            CChartRegion* pRegion = Item.m_iRegion == 0 ? m_pRegionMain : m_SubRegions[Item.m_iRegion - 1].m_pSubRegionMain;
            RemoveRegionIndexes(pRegion, true, true);
            // Both sides of the comparison go through the same conversion, so the two special
            // names match whatever spelling the group was saved in. Those two have their own way
            // of being shown; other names become ordinary indicators.
            const CString StrName = LgConvertTS(Item.m_StrName);
            if (StrName == StrStelmar)
                ShowStelmarIndex();
            else if (StrName == StrFalcor)
                ShowFalcorIndex();
            else
                AddIndex(pRegion, Item.m_StrName, static_cast<unsigned long>(Item.m_iRegionMainIndex), true);
            SetSelectIndexGroupName(StrGroup);
        }
        // RefreshIndexesForMerch does nothing while this list has entries, so emptying it lets
        // later merchandise changes adjust the indicators again.
        m_aRegionXml.clear();
    }
    for (auto& [iId, Btn] : m_mapIndexTabs)
        Btn.SetCheck(Btn.GetCaption(1) == StrGroup, FALSE);
    // Runs the handler for changed merchandise with the present one, so the view goes through its
    // usual update with the new indicators.
    if (m_pMerchXml)
        OnVDataMerchChanged(m_pMerchXml->m_MerchInfo.m_iMarketId, m_pMerchXml->m_MerchInfo.m_StrMerchCode, m_pMerchXml);
}

// ---- names --------------------------------------------------------------------------------------

void CIoViewKLine::GetCurrentIndexNameArray(CStringArray& aNames)
{
    aNames.RemoveAll();
    // One entry per parameter set, so a name shown in two places is listed twice. The colour and
    // trade formulas are appended after them, since they have no sets.
    for (const T_FoundIndexParam& f : FindIndexParams([](const T_IndexParam&) { return true; }, false, true))
        aNames.Add(f.pParam->strIndexName);
    if (m_pClrKLineFormula)
        aNames.Add(m_pClrKLineFormula->name);
    if (m_pTradeFormula)
        aNames.Add(m_pTradeFormula->name);
}

// Builds the choice list: main chart names sorted, then a separator and the sorted sub chart
// names. A formula that fits both places appears in both halves. With bExclude the names shown in
// the region are taken out of the main half alone.
void CIoViewKLine::GetAllowIndexNames(CChartRegion* pRegion, CStringArray& aNames, bool bExclude)
{
    aNames.RemoveAll();
    T_MerchNodeUserData* pData = IdxFirstRecord();
    CFormulaLib* pLib = CFormulaLib::instance();
    if (!pRegion || !pData || !m_pMerchXml || !pLib)
        return;
    const DWORD dwPeriod = TimeIntervalToPeriodFlag(pData->m_eTimeIntervalFull);
    const int iStockType = IdxIsIndexMerch() ? 1 : 2;
    CStringArray aMain, aSub;
    pLib->GetAllowNames(dwPeriod | EFFMainChart, aMain, iStockType);
    pLib->GetAllowNames(dwPeriod | EFFSubChart, aSub, iStockType);
    if (bExclude) {
        CStringArray aShown;
        GetRegionIndexNames(pRegion, aShown);
        RemoveStringsIn(aMain, aShown);
    }
    SortStringsNoCase(aMain);
    SortStringsNoCase(aSub);
    aNames.Append(aMain);
    // The separator entry is written only if something follows it. Code walking the list must be
    // ready for an entry that is not an indicator.
    if (aSub.GetSize() > 0) {
        aNames.Add(kSeparatorName);
        aNames.Append(aSub);
    }
}

// Moves the picked sub region to the next or previous sub chart indicator of the allowed list.
// There is no wrap at the ends: with KDJ, MACD and RSI allowed, RSI stepped forward stays as it
// is.
void CIoViewKLine::StepSubRegionIndex(bool bBackward)
{
    T_MerchNodeUserData* pData = IdxFirstRecord();
    const int nSub = GetSubRegionCount();
    if (nSub == 0 || !pData)
        return;
    if (m_iPickSubRegion < 0 || m_iPickSubRegion >= nSub)
        m_iPickSubRegion = 0;
    CChartRegion* pRegion = m_SubRegions[m_iPickSubRegion].m_pSubRegionMain;
    CStringArray aNames;
    GetAllowIndexNames(pRegion, aNames, false);
    if (aNames.GetSize() == 0)
        return;
    const auto aShown = FindIndexParams([&](const T_IndexParam& p) { return p.pRegion == pRegion; }, true);
    if (aShown.empty())
        return;
    const CString StrCurrent = aShown.front().pParam->strIndexName;
    INT_PTR iPos = -1;
    // The loop runs on after a hit, so the last position wins. For a name listed in both halves
    // that is the one in the sub chart half, which is where stepping should start.
    for (INT_PTR i = 0; i < aNames.GetSize(); ++i)
        if (aNames[i] == StrCurrent)
            iPos = i;
    if (iPos < 0)
        return;
    const INT_PTR iStep = bBackward ? -1 : 1;
    // Passes over entries that are not sub chart formulas, including main chart names.
    for (iPos += iStep; iPos >= 0 && iPos < aNames.GetSize(); iPos += iStep)
        if (KlIsSubFormula(GetFomular(aNames[iPos])))
            break;
    if (iPos < 0 || iPos >= aNames.GetSize())
        return;
    const CString StrName = aNames[iPos];
    // Tested before the removal, so an unsupported neighbour leaves the current indicator
    // standing.
    if (!IsIndexSupportedByName(StrName, false, false))
        return;
    RemoveRegionIndexes(pRegion, false, false);
    ReplaceRegionIndex(StrName, pRegion);
}

// ---- sub regions ----------------------------------------------------------------------------------

void CIoViewKLine::AddSubRegionWithIndex()
{
    // Opens a new sub region and fills it: MACD if it is allowed and not yet in a sub region, then
    // KDJ on the same terms, then the first allowed name still unused.
    if (!AddSubRegion(0, 1, 0, 0))
        return;
    T_MerchNodeUserData* pData = IdxFirstRecord();
    CFormulaLib* pLib = CFormulaLib::instance();
    if (!pData || !m_pMerchXml || GetSubRegionCount() == 0 || !pLib)
        return;
    m_iPickSubRegion = GetSubRegionCount() - 1;
    CChartRegion* pRegion = m_SubRegions[m_iPickSubRegion].m_pSubRegionMain;
    CStringArray aNames;
    pLib->GetAllowNames(TimeIntervalToPeriodFlag(pData->m_eTimeIntervalFull) | EFFSubChart, aNames,
                        IdxIsIndexMerch() ? 1 : 2);
    // Taken before the shown names are removed from the list. When every allowed indicator is
    // already on display this first name is shown a second time instead of leaving the pane empty.
    const CString StrFallback = aNames.GetSize() > 0 ? aNames[0] : CString();
    CStringArray aShown;
    for (const T_FoundIndexParam& f : FindIndexParams([&](const T_IndexParam& p) { return p.pRegion != m_pRegionMain; }, true))
        aShown.Add(f.pParam->strIndexName);
    RemoveStringsIn(aNames, aShown);
    CString StrChoice = StrFallback;
    if (IsStringInArray(L"MACD", aNames))
        StrChoice = L"MACD";
    else if (IsStringInArray(L"KDJ", aNames))
        StrChoice = L"KDJ";
    else if (aNames.GetSize() > 0)
        StrChoice = aNames[0];
    if (StrChoice.IsEmpty() || !AddIndex(pRegion, StrChoice, 1, true))
        return;
    OnCurvesChanged();
    RefreshZlmmAlarmHook();
    IdxRedrawWhole();
}

void CIoViewKLine::DelCurrentSubRegion()
{
    // The current region counts only if it is in the list of sub regions; it may be null or the
    // main region, which must not be deleted here. Otherwise the picked position decides, provided
    // it is in range.
    CChartRegion* pRegion = nullptr;
    for (int i = 0; i < GetSubRegionCount(); ++i)
        if (m_SubRegions[i].m_pSubRegionMain == m_pRegionCurrent)
            pRegion = m_pRegionCurrent;
    if (!pRegion) {
        if (m_iPickSubRegion < 0 || m_iPickSubRegion >= GetSubRegionCount())
            return;
        pRegion = m_SubRegions[m_iPickSubRegion].m_pSubRegionMain;
        m_pRegionCurrent = pRegion;
    }
    DelRegionAllCurves(pRegion);
    DelSubRegion(pRegion, 0, true);
    m_pRegionCurrent = nullptr;
    m_pSelectedCurve = nullptr;
    IdxReselectSubRegion();
    RefreshZlmmAlarmHook();
    IdxRedrawWhole();
}

void CIoViewKLine::DelSelectedIndex()
{
    auto* pCurve = dynamic_cast<CChartCurve*>(GetSelectedCurve());
    if (!pCurve || !m_pRegionCurrent)
        return;
    // The region is read before DelCurve, after which the curve is no longer used. A sub region
    // left without curves by this is closed.
    CChartRegion* pRegion = pCurve->GetChartRegion();
    DelCurve(pCurve);
    m_pSelectedCurve = nullptr;
    if (pRegion && pRegion != m_pRegionMain && pRegion->GetCurveNum() == 0)
        DelSubRegion(pRegion, 0, true);
    IdxRedrawMain(true);
}

// Checks each parameter set of every record against the present chart and drops those that no
// longer suit it, optionally closing sub regions that become empty. Selection, layout and messages
// are touched only if something was dropped.
void CIoViewKLine::RemoveUnsuitableIndexes(bool bDeleteEmpty, bool bShowReasons, bool bNestSize, bool bRedrawAll)
{
    CStringArray aReasons;
    bool bDropped = false;
    for (INT_PTR r = 0; r < m_MerchParamArray.GetSize(); ++r) {
        T_MerchNodeUserData* pData = m_MerchParamArray[r];
        if (!pData)
            continue;
        // A drop moves the next set into the same position, which is looked at again.
        for (int i = 0; i < pData->GetIndexParamNum();) {
            T_IndexParam* p = pData->GetIndexParam(i);
            // A missing set or one without a formula ends the scan of this record.
            if (!p || !p->pContent)
                break;
            if (IsIndexSupportedByFormula(p->pContent, p->pRegion == m_pRegionMain, false)) {
                ++i;
                continue;
            }
            // Fetched directly after the failed test, since the message belongs to the latest
            // check and the next one may replace it.
            aReasons.Add(GetLastIndexSupportMsg());
            // Kept aside because p is not to be used once the set has been dropped.
            CChartRegion* pRegion = p->pRegion;
            // The position does not advance after a drop, so a drop that failed would be tried on
            // the same set forever without this exit.
            if (!DropIndexParam(p))
                break;
            bDropped = true;
            if (bDeleteEmpty && pRegion && pRegion != m_pRegionMain && pRegion->GetCurveNum() == 0)
                DelSubRegion(pRegion, 0, true);
        }
    }
    if (!bDropped)
        return;
    // Cleared before layout and redraw, as both pointers may refer to something that was just
    // deleted. The main region and its first curve become current afterwards.
    m_pRegionCurrent = nullptr;
    m_pSelectedCurve = nullptr;
    if (bNestSize && m_pRegionMain)
        m_pRegionMain->NestSizeAll();
    if (bRedrawAll)
        ReDrawAllRegions();
    m_pRegionCurrent = m_pRegionMain;
    if (m_pRegionMain && m_pRegionMain->GetCurveNum() > 0)
        m_pCurveCurrent = m_pRegionMain->GetCurve(0);
    if (bShowReasons && m_hWnd && IsWindowVisible())
        for (INT_PTR i = 0; i < aReasons.GetSize(); ++i)
            ShowChartToast(aReasons[i], true);
}

// ---- snapshot -------------------------------------------------------------------------------------

T_IndexSnapshootList CIoViewKLine::TakeIndexSnapshot()
{
    // Describes what the first record shows, so that ApplyIndexSnapshot can rebuild it. Without a
    // record the list comes back empty.
    T_IndexSnapshootList List;
    T_MerchNodeUserData* pData = IdxFirstRecord();
    if (!pData)
        return List;
    List.iTimeInterval = int(pData->m_eTimeIntervalFull);
    List.iMerchType = CIndexSnapshoot::GetMerchType(pData->m_pMerchNode);
    auto add = [&](bool bMain, const CString& StrName, int iKind, int iStockType) {
        T_IndexSnapshootItem Item;
        Item.bMain = bMain;
        Item.StrFormular = CLanguage::ConvertTS(StrName, TRUE);
        Item.iFormularType = iKind;
        Item.iAdapterMerchType = iStockType;
        List.aItems.push_back(Item);
    };
    // The colour and trade formulas are saved as main region items with their own formula type,
    // and that type sends them back to the right setter on loading.
    for (CFormularContent* p : {m_pClrKLineFormula, m_pTradeFormula})
        if (p)
            add(true, p->name, p->m_eFormularType, p->m_iStockType);
    // Stored under one fixed name, with the trade type in the field that otherwise holds the
    // formula type. The loader has to recognise the name before it interprets that number.
    if (m_pExpertTrade)
        add(true, CExpertTrade::Name(), m_pExpertTrade->GetTradeType(), 0);
    for (const T_FoundIndexParam& f : FindIndexParams([](const T_IndexParam&) { return true; }, true)) {
        const CString StrName(f.pParam->strIndexName);
        CFormularContent* pFormula = GetFomular(StrName);
        // Both the library's formula and the set's own content are tested, so one of them being a
        // cloud type is enough to leave the item out.
        if (KlIsCloudFormula(pFormula) || KlIsCloudFormula(f.pParam->pContent))
            continue;
        // The library's entry is preferred; the content held by the set serves when the name can't
        // be found there.
        const CFormularContent* pKind = pFormula ? pFormula : f.pParam->pContent;
        add(f.pParam->pRegion == m_pRegionMain, StrName, pKind ? pKind->m_eFormularType : 0, pKind ? pKind->m_iStockType : 0);
    }
    return List;
}

void CIoViewKLine::ApplyIndexSnapshot()
{
    T_MerchNodeUserData* pData = IdxFirstRecord();
    if (!m_IndexSnapshoot.IsEnabled() || !pData)
        return;
    const T_IndexSnapshootList List =
        m_IndexSnapshoot.GetItem(CIndexSnapshoot::GetMerchType(pData->m_pMerchNode), int(pData->m_eTimeIntervalFull));
    bool bSubAdded = false;
    for (const T_IndexSnapshootItem& Item : List.aItems) {
        // Handled before the formula lookup, because here the type field is a trade type from 1 to
        // 5 and not a formula type.
        if (Item.StrFormular == CExpertTrade::Name()) {
            if (Item.iFormularType >= 1 && Item.iFormularType <= 5)
                SetExpertTradeHook(Item.iFormularType);
            continue;
        }
        // Items whose formula can't be found any more, or whose type lies outside 0 to 5, are
        // skipped and the rest are still applied.
        CFormularContent* pFormula = IdxFindFormula(Item.StrFormular);
        if (!pFormula || Item.iFormularType < 0 || Item.iFormularType > 5)
            continue;
        if (Item.iFormularType == EFTClrKLine) {
            SetColorKLine(pFormula, false);
        } else if (Item.iFormularType == EFTTradeChose) {
            // Indicators already on display are left alone, so applying a snapshot twice does not
            // double them.
            SetTradeFormula(pFormula, false);
        } else if (!CheckIndexExist(pFormula->name)) {
            if (Item.bMain) {
                AddIndex(m_pRegionMain, pFormula->name, 1, false);
            } else {
                AddSubRegionByName(pFormula->name, 1, 0, 0, 0);
                bSubAdded = true;
            }
        }
    }
    // Laid out once after all additions instead of once per new sub region.
    if (bSubAdded && m_pRegionMain)
        m_pRegionMain->NestSizeAll();
}

void CIoViewKLine::RefreshIndexesForMerch(CMerch* pPrevious)
{
    // While region settings are held in m_aRegionXml nothing is removed or restored.
    if (!m_aRegionXml.empty())
        return;
    // Unsuitable indicators are dropped first, and this happens even when the snapshot feature is
    // off. What the snapshot adds afterwards comes on top of what is left.
    RemoveUnsuitableIndexes(true, true, true, false);
    if (!m_IndexSnapshoot.IsEnabled() || !m_IndexSnapshoot.HasMerchType(m_pMerchXml))
        return;
    // The strategy curves are cleared when the previous merchandise was of another snapshot type;
    // a change within the same type keeps them.
    if (pPrevious && CIndexSnapshoot::GetMerchType(pPrevious) != CIndexSnapshoot::GetMerchType(m_pMerchXml))
        ClearStrategyCurvesHook();
    ApplyIndexSnapshot();
}

void CIoViewKLine::ApplyDefaultIndexes()
{
    T_MerchNodeUserData* pData = IdxFirstRecord();
    // Only a view of a page cell: views inside other views (the multi-cycle grid) set their own.
    if (!m_bDefaultIndexesPending || !m_pRegionMain || !pData || !m_pMerchXml || !GetIoViewManager())
        return;
    // Cleared only once all the conditions above hold, so a call that comes too early can be
    // repeated later. It is cleared before the next test too, so a view that already has
    // indicators is not offered the defaults again.
    m_bDefaultIndexesPending = false;
    // Indicators the view got some other way (a command, the snapshot) are kept as they are.
    if (pData->GetIndexParamNum() > 0 || GetSubRegionCount() > 0)
        return;
    AddIndex(m_pRegionMain, L"MA", 1, true);
    for (const wchar_t* pszName : {L"VOL", L"MACD"})
        AddSubRegionByName(pszName, 1, 0, 0, 0);
    // Each successful AddSubRegionByName moves the pick to the newest pane, so it is set back to
    // the first one.
    m_iPickSubRegion = 0;
    m_pRegionMain->NestSizeAll();
    m_pRegionMain->SetDrawFlag(0x70000000);
    OnCurvesChanged();
}

// ---- showing by name -----------------------------------------------------------------------------

int CIoViewKLine::AddShowIndex(const CString& StrName, unsigned long ulReplaceMain, unsigned long ulFollowMerch,
                               unsigned long ulIgnored)
{
    (void)ulIgnored;
    // Tested before the library lookup, as this name has a display of its own and need not exist
    // as a formula. The result is 0 here, the same as for an unknown name.
    if (StrName == kStelmarName) {
        ShowStelmarIndex();
        return 0;
    }
    CFormularContent* pFormula = GetFomular(StrName);
    if (!m_pRegionMain || !IdxFirstRecord() || !pFormula)
        return 0;

    // The merchandise follows an indicator made for indexes only or for stocks only.
    CAbsCenterManager* pCenter = GetCenterManager();
    auto* pFrame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
    // Entered when there is no merchandise yet or the caller asked for it to follow. A formula of
    // stock type 1 shown over something that is not an index switches to 000001, and one of type 2
    // shown over an index switches to 600000. Type 0 suits both and picks one only if there is
    // none.
    if ((!m_pMerchXml || ulFollowMerch) && pCenter && pFrame && pCenter->GetMerchManager()) {
        const bool bIndex = IdxIsIndexMerch();
        CMerch* pTarget = nullptr;
        if (pFormula->m_iStockType == 1 && !bIndex)
            pTarget = pCenter->GetMerchManager()->FindMerch(L"000001", 0);
        else if ((pFormula->m_iStockType == 2 && bIndex) || (pFormula->m_iStockType == 0 && !m_pMerchXml))
            pTarget = pCenter->GetMerchManager()->FindMerch(L"600000", 1);
        if (pTarget)
            pFrame->OnViewMerchChanged(this, pTarget);
    }

    if (pFormula->m_eFormularType == EFTClrKLine) {
        // With ulReplaceMain the principal indicators of the main region and the expert trade go.
        // Otherwise just the sets whose formula draws the bars itself are dropped, since they
        // would compete with the coloured bars.
        if (ulReplaceMain) {
            RemoveRegionIndexes(m_pRegionMain, true, false);
        } else {
            for (const T_FoundIndexParam& f : FindIndexParams(
                     [&](const T_IndexParam& p) { return p.pRegion == m_pRegionMain && KlDrawsKLines(p.pContent); }, false,
                     true))
                DropIndexParam(f.pParam);
        }
        SetColorKLine(pFormula, true);
    } else if (pFormula->m_eFormularType == EFTTradeChose) {
        if (ulReplaceMain)
            RemoveRegionIndexes(m_pRegionMain, true, false);
        SetTradeFormula(pFormula, true);
    } else if (pFormula->m_eFormularType == 4) {
        StrategyBannerCommandHook(2, -1, CString());
    } else if (KlIsMainFormula(pFormula)) {
        if (ulReplaceMain) {
            // The same rivalry from the other side: without a full replacement, a formula that
            // draws its own bars still displaces the expert trade and the colour formula.
            RemoveRegionIndexes(m_pRegionMain, true, false);
        } else if (KlDrawsKLines(pFormula)) {
            m_pExpertTrade.reset();
            ClearColorKLine(true);
        }
        if (!CheckIndexExist(StrName))
            ChangeIndexToMainRegion(StrName);
    } else if (KlIsSubFormula(pFormula) && !CheckIndexExist(StrName)) {
        // Duplicates are allowed in this call because the name was just found not to be shown. The
        // picked pane is reused, and a pick out of range opens a new one.
        ShowIndexInSubRegion(StrName, true, m_iPickSubRegion);
    }
    // Means that the formula was known and handled; it is also returned when the indicator was
    // already on display and nothing was added.
    return 1;
}

// ---- computing after the bars changed ---------------------------------------------------------------

void CIoViewKLine::UpdateMainIndexes(T_MerchNodeUserData* pData, int iChange, int iFirst, int iCount)
{
    // Updates everything computed from the bars after they changed: the parameter sets, then the
    // colour formula with the bar colours, then the trade formula.
    if (!pData)
        return;
    const int n = int(pData->m_aKLinesFull.GetSize());
    // Changes 1 and 2 allow an update of the tail alone, and only with more than one bar. Any
    // other change is passed on as 3, which makes IdxComputeOut calculate from the start.
    const bool bTail = (iChange == 1 || iChange == 2) && n > 1;
    // The end is taken from the unclamped start, so a first bar of -2 with a count of 5 gives the
    // range 0 to 3 and not 0 to 5.
    const int iBegin = std::max(0, iFirst), iEnd = iFirst + std::max(0, iCount);
    CalcIndexCurvesAfterPush(pData, iChange, iBegin, iEnd);
    IdxComputeOut(m_pClrKLineFormula, m_pClrKLineOut, pData, bTail ? iChange : 3);
    // Comes after the colour formula's output has been renewed, and covers the same range of bars.
    ApplyColorKLineColors(pData, iBegin, iEnd - iBegin);
    IdxComputeOut(m_pTradeFormula, m_pTradeFormulaOut, pData, bTail ? iChange : 3);
}

// Keeps pOut in step with its formula and owns the result. Without a formula or record the old
// output is freed, so no stale values remain to be drawn.
void CIoViewKLine::IdxComputeOut(CFormularContent* pFormula, std::unique_ptr<T_IndexOutArray>& pOut,
                                 T_MerchNodeUserData* pData, int iChange)
{
    if (!pFormula || !pData) {
        pOut.reset();
        return;
    }
    const int n = int(pData->m_aKLinesFull.GetSize());
    // The tail update works on the existing output in place and therefore needs one. If there is
    // none, or the update reports failure, the full calculation below takes over.
    if ((iChange == 1 || iChange == 2) && pOut && UpdateIndexOutTail(pFormula, pData, n - 1, *pOut))
        return;
    const MerchExtraInfo Info = IndexExtraInfo(pData);
    // With no bars the output becomes null. Otherwise the new array is computed before reset()
    // releases the old one.
    pOut.reset(n > 0 ? formula_index(pFormula, pData->m_aKLinesFull.GetData(), n, &Info) : nullptr);
}

// ---- seams -----------------------------------------------------------------------------------------

void CIoViewKLine::ClearStrategyCurvesHook()
{
    ClearStrategyCurves();
}

void CIoViewKLine::SetExpertTradeHook(int iType)
{
    SetExpertTrade(iType, false);
}

void CIoViewKLine::RefreshZlmmAlarmHook()
{
    // Does nothing unless the first record holds such an indicator, so callers can use it after
    // any change of the sub regions.
    if (T_MerchNodeUserData* pData = IdxFirstRecord(); pData && HasZLMMIndex(pData))
        CheckZLMMAlarm(pData);
}

void CIoViewKLine::StrategyBannerCommandHook(int iCommand, int iValue, const CString& StrText)
{
    m_StrategyBar.DoCommand(iCommand, iValue, StrText);
}
