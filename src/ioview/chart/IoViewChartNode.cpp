// The chart's node data (one record per merchandise shown), its indicators and curves, the
// deferred overlay processing, and the small chart utilities the derived views share.
#include "ioview/chart/IoViewChart.h"

#include "app/AppServices.h"
#include "app/MainFrm.h"
#include "centerhub/UserBlockManager.h"
#include "ctrlpack/GridCtrlSys.h"
#include "commonlib/NumberFormat.h"
#include "ctrlpack/XTipWnd.h"
#include "indicalc/FormulaLib.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchData.h"
#include "quotemodel/MerchManager.h"
#include "centerhub/AbsCenterManager.h"
#include "ioview/chart/KeyRepeatLimiter.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr uint32_t kCurveDropFlags = 0x8090;
constexpr uint32_t kCurveFirstLine = 0x800;
// Marks the curve of an overlaid merchandise. DelCurve tests it to hand such a curve to
// RemoveOverlayCurve instead of deleting it alone.
constexpr uint32_t kCurveOverlay = 0x400;

bool IsTimeSet(const CGmtTime& t)
{
    // A time of -1 means "no mark", the same value that ClearIntervalTime writes. Zero counts as a
    // set time.
    return t.GetTime() != -1;
}

// Text width in columns: characters above 127 take two.
int TextColumns(const CString& Str)
{
    int n = 0;
    // "AB" followed by one Chinese character gives 1 + 1 + 2 = 4 columns.
    for (int i = 0; i < Str.GetLength(); ++i)
        n += Str[i] > 127 ? 2 : 1;
    return n;
}

}  // namespace

// ---- node data -------------------------------------------------------------------------------------

T_MerchNodeUserData* CIoViewChart::CreateMerchNodeUserData(CMerch* pMerch, bool bMain, int* pReused)
{
    if (pReused)
        *pReused = 0;
    // The main record is looked up first because both branches depend on it: a main request reuses
    // it, and an overlay can't exist without it.
    T_MerchNodeUserData* pMainData = nullptr;
    for (INT_PTR i = 0; i < m_MerchParamArray.GetSize() && !pMainData; ++i)
        if (m_MerchParamArray[i] && m_MerchParamArray[i]->m_bMainMerch)
            pMainData = m_MerchParamArray[i];
    // The node sequence is made by the view parameter of the main region, or by the chart's own
    // parameter while there is no main region. A plain CNodeSequence is the last resort, so
    // m_pKLinesShow is set in either case. The sequence keeps a pointer back to its record.
    auto newNodes = [this](T_MerchNodeUserData* pData) {
        CChartRegionViewParam* pParam = m_pRegionMain ? m_pRegionMain->GetChartViewParam() : m_pRegionViewParam;
        pData->m_pKLinesShow = pParam ? pParam->CreateNodes() : new CNodeSequence();
        pData->m_pKLinesShow->SetUserData(pData);
    };
    if (bMain) {
        if (pMainData) {
            // The record is kept so its indicators survive the change; only its data goes.
            pMainData->m_bNeedInit = true;
            // Everything loaded for the previous merchandise has to go here, otherwise its ticks
            // and bars would mix with those of the new one.
            pMainData->m_aTicksCompare.RemoveAll();
            pMainData->m_aKLinesFull.RemoveAll();
            if (pMainData->m_pKLinesShow)
                pMainData->m_pKLinesShow->RemoveAll();
            // The shown window is an offset and a count into the full list, which is now empty, so
            // both must return to 0. GetShowNodeRange reads them.
            pMainData->m_iShowPosInFullList = pMainData->m_iShowCountInFullList = 0;
            // The reused record takes its merchandise from m_pMerchXml and not from pMerch, so the
            // caller has to set m_pMerchXml before this call.
            pMainData->m_pMerchNode = m_pMerchXml;
            // The indicator lines and their curves stay in place; just their shown nodes are
            // emptied, so the old values aren't drawn against the new bars.
            for (int i = 0; i < pMainData->GetIndexParamNum(); ++i)
                if (T_IndexParam* p = pMainData->GetIndexParam(i))
                    for (INT_PTR k = 0; k < p->aIndexLines.GetSize(); ++k)
                        if (CIndexNodeList* l = p->aIndexLines[k]; l && l->m_pNodesShow)
                            l->m_pNodesShow->RemoveAll();
            // Tells the caller that the returned record was already in the array and still has its
            // indicators.
            if (pReused)
                *pReused = 1;
            return pMainData;
        }
        auto* pData = new T_MerchNodeUserData(pMerch, true);
        pData->m_bNeedInit = true;
        newNodes(pData);
        m_MerchParamArray.Add(pData);
        return pData;
    }
    if (!pMainData || !pMerch)
        return nullptr;
    // A merchandise has at most one record. The main record is searched as well, so overlaying the
    // main merchandise on itself returns null.
    for (INT_PTR i = 0; i < m_MerchParamArray.GetSize(); ++i)
        if (m_MerchParamArray[i] && m_MerchParamArray[i]->m_pMerchNode == pMerch)
            return nullptr;
    auto* pData = new T_MerchNodeUserData(pMerch, false);
    // An overlay takes over the cycle settings of the main record, so that its bars cover the same
    // intervals as the main ones.
    pData->m_eTimeIntervalFull = pMainData->m_eTimeIntervalFull;
    pData->m_eKLineTypeBaseUse = pMainData->m_eKLineTypeBaseUse;
    pData->m_iTimeUserMultipleDays = pMainData->m_iTimeUserMultipleDays;
    pData->m_iTimeUserMultipleMinutes = pMainData->m_iTimeUserMultipleMinutes;
    newNodes(pData);
    m_MerchParamArray.Add(pData);
    return pData;
}

// Takes a merchandise off the chart and frees its record. The order matters: curves first, then
// the record leaves the array, then its indicator sets, its node sequence and finally the record
// itself. Returns 0 for an index out of range or an empty slot.
int CIoViewChart::RemoveMerchNodeUserData(int iIndex)
{
    if (iIndex < 0 || iIndex >= m_MerchParamArray.GetSize() || !m_MerchParamArray[iIndex])
        return 0;
    T_MerchNodeUserData* pData = m_MerchParamArray[iIndex];
    pData->m_aTicksCompare.RemoveAll();
    pData->m_aKLinesFull.RemoveAll();
    if (pData->m_pKLinesShow)
        pData->m_pKLinesShow->RemoveAll();
    auto removeCurves = [this](CNodeSequence* pNodes) {
        if (!pNodes)
            return;
        // The attached curves are copied to a list first, so the loop below doesn't depend on what
        // RemoveCurve does to the sequence's own list.
        std::vector<CChartCurve*> a;
        for (int i = 0; i < pNodes->GetAttatchedCurveNum(); ++i)
            a.push_back(pNodes->GetAttatchedCurve(i));
        for (CChartCurve* c : a)
            if (c && c->GetChartRegion()) {
                // The chart holds bare pointers to the selected and the current curve. They are
                // cleared before the removal so that neither is left pointing at a curve that has
                // gone.
                if (m_pSelectedCurve == c)
                    m_pSelectedCurve = nullptr;
                if (m_pCurveCurrent == c)
                    m_pCurveCurrent = nullptr;
                c->GetChartRegion()->RemoveCurve(c);
            }
    };
    removeCurves(pData->m_pKLinesShow);
    // The sets are gathered now because RemoveIndexParam shortens the record's list later, which
    // would upset a walk by index.
    std::vector<T_IndexParam*> aSets;
    for (int i = 0; i < pData->GetIndexParamNum(); ++i)
        if (T_IndexParam* p = pData->GetIndexParam(i)) {
            aSets.push_back(p);
            for (INT_PTR k = 0; k < p->aIndexLines.GetSize(); ++k)
                if (CIndexNodeList* l = p->aIndexLines[k])
                    removeCurves(l->m_pNodesShow);
        }
    // Once out of the array, the record is no longer reached by the searches that run while its
    // sets are freed, such as FindIndexParamByCurve inside FreeIndexParam.
    m_MerchParamArray.RemoveAt(iIndex);
    if (m_pRegionMain) {
        // The overlay button of the merchandise is unchecked.
        for (int i = 0; i < m_pRegionMain->GetIndexBtnNum(); ++i)
            if (pData->m_pMerchNode && m_pRegionMain->GetIndexBtnName(i) == pData->m_pMerchNode->m_MerchInfo.m_StrMerchCnName)
                m_pRegionMain->CheckParticularBtnState(i, false);
    }
    for (T_IndexParam* p : aSets) {
        // The record lets go of the set before FreeIndexParam deletes it, so the record doesn't
        // hold a dangling pointer in between.
        pData->RemoveIndexParam(this, p);
        FreeIndexParam(p);
    }
    // The curves showing this sequence were taken off their regions above, so it can be deleted
    // here.
    delete pData->m_pKLinesShow;
    pData->m_pKLinesShow = nullptr;
    // The pending list stores merchandise pointers, not records. Without this,
    // ProcessPendingMerchs would still handle a merchandise that is no longer shown.
    RemoveMerchFromPendingList(pData->m_pMerchNode);
    delete pData;
    return 1;
}

// Empties the calculated values of a record's indicators, both the full and the shown nodes. The
// sets, their lines and the attached curves remain, so a new calculation can fill them again.
void CIoViewChart::ClearIndexNodes(T_MerchNodeUserData* pData)
{
    if (!pData)
        return;
    for (int i = 0; i < pData->GetIndexParamNum(); ++i)
        if (T_IndexParam* p = pData->GetIndexParam(i))
            for (INT_PTR k = 0; k < p->aIndexLines.GetSize(); ++k)
                if (CIndexNodeList* l = p->aIndexLines[k]) {
                    l->m_aNodesFull.RemoveAll();
                    if (l->m_pNodesShow)
                        l->m_pNodesShow->RemoveAll();
                }
}

// Position of the merchandise in the attend list, or -1 when it is null or not in the list.
int CIoViewChart::IndexOfAttendMerch(const CMerch* pMerch) const
{
    if (!pMerch)
        return -1;
    for (INT_PTR i = 0; i < m_aSmartAttendMerchs.GetSize(); ++i)
        if (m_aSmartAttendMerchs[i].m_pMerch == pMerch)
            return int(i);
    return -1;
}

void CIoViewChart::GetShowNodeRange(int* pBegin, int* pEnd)
{
    *pBegin = *pEnd = 0;
    // Record 0 stands for the whole chart here; overlays have no say in the range.
    if (m_MerchParamArray.GetSize() == 0 || !m_MerchParamArray[0])
        return;
    T_MerchNodeUserData* p = m_MerchParamArray[0];
    // Without shown bars the result stays 0, 0, an empty range. Otherwise the end is exclusive:
    // position 100 with 60 shown bars gives 100 and 160, and the last shown bar is 159.
    if (!p->m_pKLinesShow || p->m_pKLinesShow->GetSize() == 0)
        return;
    *pBegin = p->m_iShowPosInFullList;
    *pEnd = p->m_iShowPosInFullList + p->m_iShowCountInFullList;
}

// pNodeData must point to a T_MerchNodeUserData, since the cast can't check it. StrName is left as
// it was when the result is false.
bool CIoViewChart::GetMerchNodeName(void* pNodeData, CString& StrName)
{
    auto* p = static_cast<T_MerchNodeUserData*>(pNodeData);
    if (!p || !p->m_pMerchNode)
        return false;
    StrName = p->m_pMerchNode->m_MerchInfo.m_StrMerchCnName;
    return true;
}

// ---- indicators --------------------------------------------------------------------------------------

void CIoViewChart::FreeIndexParam(T_IndexParam* pParam)
{
    // The caller must have unlinked the set from its record already; this method deletes it but
    // doesn't touch the record's list.
    if (!pParam)
        return;
    // The curves go from their regions before the lines whose nodes they show.
    CArray<CChartCurve*, CChartCurve*> aCurves;
    GetIndexParamCurves(pParam, aCurves);
    for (INT_PTR k = 0; k < aCurves.GetSize(); ++k) {
        CChartCurve* c = aCurves[k];
        if (m_pSelectedCurve == c)
            m_pSelectedCurve = nullptr;
        if (m_pCurveCurrent == c)
            m_pCurveCurrent = nullptr;
        if (CChartRegion* r = c->GetChartRegion())
            r->RemoveCurve(c);
    }
    ClearIndexParamLines(pParam);
    // A customised content belongs to the chart's edited-content map, not to the set.
    bool bEdited = false;
    // The map is keyed by region, so finding out whether it holds this content means comparing the
    // values one by one.
    for (const auto& e : m_mapEditedContent)
        bEdited |= e.second == pParam->pContent;
    // The library allocation is given back under the set's id, the same key that
    // ReloadIndexFormula passes to AllocContent.
    if (pParam->pContent && !bEdited)
        CFormulaLib::instance()->RemoveAlloc(pParam->id, pParam->pContent);
    if (m_pSelectedCurve && FindIndexParamByCurve(dynamic_cast<CChartCurve*>(m_pSelectedCurve)) == pParam)
        m_pSelectedCurve = nullptr;
    delete pParam;
}

// Unlinks the set from whichever record holds it and returns 1, or 0 when none does. The set
// itself stays alive, and after a 1 the caller has to pass it to FreeIndexParam.
int CIoViewChart::RemoveIndexParam(T_IndexParam* pParam)
{
    for (INT_PTR i = 0; i < m_MerchParamArray.GetSize(); ++i)
        if (m_MerchParamArray[i] && m_MerchParamArray[i]->RemoveIndexParam(this, pParam))
            return 1;
    return 0;
}

// Common search behind the finders below. The result is a separate list, so a caller may remove
// sets while walking it, but its pointers last only as long as the sets and records do.
std::vector<CIoViewChart::T_FoundIndexParam> CIoViewChart::FindIndexParams(
    const std::function<bool(const T_IndexParam&)>& Match, bool bMainRecordOnly, bool bLastFirst) const
{
    std::vector<T_FoundIndexParam> aOut;
    // "Main record" means record 0, whatever its m_bMainMerch says. The minimum turns into 0 on an
    // empty chart, so slot 0 isn't read there.
    const INT_PTR iRecords = bMainRecordOnly ? std::min<INT_PTR>(1, m_MerchParamArray.GetSize()) : m_MerchParamArray.GetSize();
    for (INT_PTR i = 0; i < iRecords; ++i) {
        T_MerchNodeUserData* d = m_MerchParamArray[i];
        if (!d)
            continue;
        const int n = d->GetIndexParamNum();
        // With three sets, last-first visits 2, 1, 0. The records themselves are still walked from
        // the first to the last.
        for (int j = 0; j < n; ++j)
            if (T_IndexParam* p = d->GetIndexParam(bLastFirst ? n - 1 - j : j); p && Match(*p))
                aOut.push_back({d, p});
    }
    return aOut;
}

// Removes and frees a set in one step. A set that no record holds is refused, so a pointer that
// isn't linked anywhere is not deleted. Null returns false, which DeleteIndexByName relies on.
bool CIoViewChart::DropIndexParam(T_IndexParam* pParam)
{
    // FreeIndexParam takes the curves off their regions first.
    if (!pParam || !RemoveIndexParam(pParam))
        return false;
    FreeIndexParam(pParam);
    return true;
}

T_IndexParam* CIoViewChart::FindIndexParamByName(CString StrName)
{
    // The name is compared with case. When several records carry the indicator, the one in the
    // earliest record wins.
    const auto a = FindIndexParams([&](const T_IndexParam& p) { return StrName == p.strIndexName; });
    return a.empty() ? nullptr : a.front().pParam;
}

T_IndexParam* CIoViewChart::FindMainIndexParam(const CChartRegion* pRegion, const CString& StrName)
{
    // A null region matches sets in any region. Overlay records are left out by the second
    // argument.
    auto a = FindIndexParams([&](const T_IndexParam& p) { return (!pRegion || p.pRegion == pRegion) && StrName == p.strIndexName; },
                             true);
    return a.empty() ? nullptr : a.front().pParam;
}

// Finds the main-chart indicator of record 0, chosen either by its main flag or by its being in
// the main region. The search runs from the end of the list, so the set nearest the end wins.
T_IndexParam* CIoViewChart::FindShownMainChartIndex(bool bByMainFlag)
{
    auto a = FindIndexParams(
        [&](const T_IndexParam& p) {
            if (bByMainFlag ? !p.bMainIndex : p.pRegion != m_pRegionMain)
                return false;
            // The flag comes from the formula library and not from the set. A name the library
            // doesn't know is no match.
            const CFormularContent* f = CFormulaLib::instance()->GetFomular(p.strIndexName);
            return f && (f->flag & EFFMainChart);
        },
        true, true);
    return a.empty() ? nullptr : a.front().pParam;
}

// Appends to aNames without clearing it. An indicator that both the main record and an overlay
// have in this region appears once for each.
void CIoViewChart::GetRegionIndexNames(const CChartRegion* pRegion, CStringArray& aNames)
{
    for (const T_FoundIndexParam& f : FindIndexParams([&](const T_IndexParam& p) { return p.pRegion == pRegion; }))
        aNames.Add(f.pParam->strIndexName);
}

// Calculates the named indicator again in all records with the formula content it already holds.
// ReloadIndexFormula is the one that fetches the content anew.
void CIoViewChart::RecalcIndexByName(CString StrName)
{
    if (m_MerchParamArray.GetSize() == 0)
        return;
    int iBegin = 0, iEnd = 0;
    // The range of the main record is used for the overlays too, so all the curves cover the same
    // shown stretch.
    GetShowNodeRange(&iBegin, &iEnd);
    for (INT_PTR i = 0; i < m_MerchParamArray.GetSize(); ++i)
        if (T_MerchNodeUserData* d = m_MerchParamArray[i])
            for (int k = 0; k < d->GetIndexParamNum(); ++k)
                if (T_IndexParam* p = d->GetIndexParam(k); p && StrName == p->strIndexName)
                    CalcIndexCurves(p->pRegion, d, p, iBegin, iEnd);
    if (m_pRegionMain)
        m_pRegionMain->SetDrawFlag(ERDFAll);
    // The chart may be set up before its window exists; the draw flag above is set in any case.
    if (m_hWnd)
        Invalidate();
}

// Replaces the formula content of each set with this name by a freshly allocated one and
// calculates it again. Customised content for the set's region is dropped if it has this name, so
// the library's formula takes effect.
void CIoViewChart::ReloadIndexFormula(CString StrName)
{
    if (m_MerchParamArray.GetSize() == 0)
        return;
    int iBegin = 0, iEnd = 0;
    GetShowNodeRange(&iBegin, &iEnd);
    for (INT_PTR i = 0; i < m_MerchParamArray.GetSize(); ++i) {
        T_MerchNodeUserData* d = m_MerchParamArray[i];
        if (!d)
            continue;
        for (int k = 0; k < d->GetIndexParamNum(); ++k) {
            T_IndexParam* p = d->GetIndexParam(k);
            if (!p || StrName != p->strIndexName)
                continue;
            // The old content is given up according to its owner: the chart's map for a customised
            // one, the library for the rest. This comes before the pointer is overwritten, while
            // it is still known which content to release.
            CFormularContent* pEdited = GetEditedContent(p->pRegion);
            if (pEdited && pEdited->name.CompareNoCase(StrName) == 0)
                m_mapEditedContent.erase(p->pRegion);
            else
                CFormulaLib::instance()->RemoveAlloc(p->id, p->pContent);
            // The allocation is made under the set's own id, which a later RemoveAlloc must use as
            // well.
            p->pContent = CFormulaLib::instance()->AllocContent(p->id, StrName);
            CalcIndexCurves(p->pRegion, d, p, iBegin, iEnd);
        }
    }
    if (m_pRegionMain)
        m_pRegionMain->SetDrawFlag(ERDFAll);
    if (m_hWnd)
        Invalidate();
}

void CIoViewChart::DeleteIndexByName(CString StrName)
{
    // One call removes one set, the first with this name. An unknown name changes nothing.
    DropIndexParam(FindIndexParamByName(StrName));
}

// Moves the volume indicators behind the other names. [A, V1, B, V2], with V1 and V2 as volume
// names, becomes [A, B, V2, V1] and *pFirstMoved is 4 - 2 = 2. The other names keep their order,
// while the moved ones end up reversed.
void CIoViewChart::MoveVolIndexNamesToEnd(CStringArray& aNames, int* pFirstMoved)
{
    CStringArray aVol;
    CFormulaLib::instance()->GetVolIndexNames(aVol);
    int iMoved = 0;
    const INT_PTR n = aNames.GetSize();
    // Walking from the end, each volume name taken out is appended: n - iMoved entries stay
    // unvisited in front of the ones already moved.
    for (INT_PTR i = n - 1; i >= 0; --i) {
        if (!IsStringInArray(aNames[i], aVol))
            continue;
        // The name is copied out because RemoveAt destroys the element it came from.
        CString Str = aNames[i];
        aNames.RemoveAt(i);
        aNames.Add(Str);
        ++iMoved;
    }
    // -1 tells the caller that no volume name was found; the list is then unchanged.
    if (pFirstMoved)
        *pFirstMoved = iMoved > 0 ? int(n) - iMoved : -1;
}

int CIoViewChart::IsStringInArray(const CString& Str, const CStringArray& aStrs)
{
    // The match is exact, including case, unlike the sorting below.
    for (INT_PTR i = 0; i < aStrs.GetSize(); ++i)
        if (aStrs[i] == Str)
            return 1;
    return 0;
}

void CIoViewChart::SortStringsNoCase(CStringArray& aStrs)
{
    // The MFC array has no iterators that std::stable_sort could take, so the names go through a
    // vector and back.
    std::vector<CString> a;
    for (INT_PTR i = 0; i < aStrs.GetSize(); ++i)
        a.push_back(aStrs[i]);
    // Stable, so names that differ only in case keep the order they came in.
    std::stable_sort(a.begin(), a.end(), [](const CString& x, const CString& y) { return x.CompareNoCase(y) < 0; });
    for (size_t i = 0; i < a.size(); ++i)
        aStrs[INT_PTR(i)] = a[i];
}

void CIoViewChart::RemoveStringsIn(CStringArray& aNames, const CStringArray& aRemove)
{
    // Walking backwards keeps the indexes still to be visited valid after a RemoveAt.
    for (INT_PTR i = aNames.GetSize() - 1; i >= 0; --i)
        if (IsStringInArray(aNames[i], aRemove))
            aNames.RemoveAt(i);
}

// ---- curves ------------------------------------------------------------------------------------------

CDrawingCurve* CIoViewChart::GetSelectedCurve()
{
    // With nothing selected, the current curve becomes the selection, and this is stored and not
    // just returned. The region must still list the curve, so one that has been taken off isn't
    // selected again.
    if (!m_pSelectedCurve && m_pCurveCurrent) {
        CChartRegion* pRegion = m_pCurveCurrent->GetChartRegion();
        if (pRegion && pRegion->CurveIndex(m_pCurveCurrent) >= 0)
            m_pSelectedCurve = m_pCurveCurrent;
    }
    return m_pSelectedCurve;
}

// Clears the chart's pointers to a curve that is going away. The curve is only compared by
// address, so its state doesn't matter at this point.
void CIoViewChart::OnDrawingCurveGone(CDrawingCurve* pCurve)
{
    if (!pCurve)
        return;
    if (m_pSelectedCurve == pCurve)
        m_pSelectedCurve = nullptr;
    // The cast brings both sides to the base class, so the same object compares equal.
    if (static_cast<CDrawingCurve*>(m_pCurveCurrent) == pCurve)
        m_pCurveCurrent = nullptr;
}

void CIoViewChart::OnChartRegionGone(CChartRegion* pRegion)
{
    // Just the address is compared; the region itself isn't used.
    if (m_pRegionCurrent == pRegion)
        m_pRegionCurrent = nullptr;
}

// Finds the indicator set that a curve belongs to. The link is the node sequence shared by the
// line and the curve, not the line's m_pCurve. A price curve shows m_pKLinesShow of a record,
// which isn't searched, so it gives null; DelCurve uses that to tell the two kinds apart.
T_IndexParam* CIoViewChart::FindIndexParamByCurve(CChartCurve* pCurve)
{
    if (!pCurve || !pCurve->GetNodes())
        return nullptr;
    for (INT_PTR i = 0; i < m_MerchParamArray.GetSize(); ++i)
        if (T_MerchNodeUserData* d = m_MerchParamArray[i])
            for (int k = 0; k < d->GetIndexParamNum(); ++k)
                if (T_IndexParam* p = d->GetIndexParam(k))
                    for (INT_PTR l = 0; l < p->aIndexLines.GetSize(); ++l)
                        if (p->aIndexLines[l] && p->aIndexLines[l]->m_pNodesShow == pCurve->GetNodes())
                            return p;
    return nullptr;
}

// Collects the first curve attached to each line of the set and appends it to aCurves. Lines
// without a curve are skipped, so the positions in aCurves need not match the line numbers.
void CIoViewChart::GetIndexParamCurves(T_IndexParam* pParam, CArray<CChartCurve*, CChartCurve*>& aCurves)
{
    if (!pParam)
        return;
    for (INT_PTR l = 0; l < pParam->aIndexLines.GetSize(); ++l) {
        CIndexNodeList* p = pParam->aIndexLines[l];
        if (p && p->m_pNodesShow && p->m_pNodesShow->GetAttatchedCurveNum() > 0)
            aCurves.Add(p->m_pNodesShow->GetAttatchedCurve(0));
    }
}

// Deletes a curve together with all it stands for: a curve of an indicator takes the whole set
// with it, and an overlay curve goes through RemoveOverlayCurve. Returns 0 when nothing was
// deleted.
int CIoViewChart::DelCurve(CChartCurve* pCurve)
{
    if (!pCurve)
        return 0;
    T_IndexParam* pParam = FindIndexParamByCurve(pCurve);
    // Read now, because the curve may be gone by the time the region is needed at the end.
    CChartRegion* pRegion = pCurve->GetChartRegion();
    if (!pParam) {
        if (pCurve->GetFlag() & kCurveOverlay)
            return RemoveOverlayCurve(pCurve);
        if ((pCurve->GetFlag() & ECFDependent) && pRegion == m_pRegionMain)
            return 0;  // the main region's price curve stays
        if (m_pSelectedCurve == pCurve)
            m_pSelectedCurve = nullptr;
        return (pRegion && pRegion->RemoveCurve(pCurve)) ? 1 : 0;
    }
    // Remembered before the set is freed; it decides whether a successor has to be found.
    const bool bWasMain = pParam->bMainIndex != 0;
    // An indicator with three lines usually has three curves. All of them go, even though just one
    // was picked.
    CArray<CChartCurve*, CChartCurve*> aCurves;
    GetIndexParamCurves(pParam, aCurves);
    for (INT_PTR i = 0; i < aCurves.GetSize(); ++i)
        if (CChartCurve* c = aCurves[i]; c && c->GetChartRegion()) {
            if (m_pSelectedCurve == c)
                m_pSelectedCurve = nullptr;
            if (m_pCurveCurrent == c)
                m_pCurveCurrent = nullptr;
            c->GetChartRegion()->RemoveCurve(c);
        }
    if (RemoveIndexParam(pParam))
        FreeIndexParam(pParam);
    // The region's next indicator of the main record takes over its value axis.
    if (bWasMain && pRegion && m_MerchParamArray.GetSize() > 0 && pRegion->GetAxisCurve()) {
        T_MerchNodeUserData* d = m_MerchParamArray[0];
        if (!d)
            return 1;
        for (int k = 0; k < d->GetIndexParamNum(); ++k) {
            T_IndexParam* p = d->GetIndexParam(k);
            // A successor must be in the same region, not be the main indicator already, and have
            // a first line with a curve, since that curve receives the flag below.
            if (!p || p->pRegion != pRegion || p->bMainIndex || p->aIndexLines.GetSize() == 0)
                continue;
            CIndexNodeList* l = p->aIndexLines[0];
            if (!l || !l->m_pNodesShow || l->m_pNodesShow->GetAttatchedCurveNum() == 0)
                continue;
            // The set's main mark and the flag on its first curve go together. Setting one without
            // the other would leave the region's axis and its main indicator disagreeing.
            p->bMainIndex = 1;
            l->m_pNodesShow->GetAttatchedCurve(0)->AddFlag(ECFDependent);
            break;
        }
    }
    return 1;
}

void CIoViewChart::DelRegionAllCurves(CChartRegion* pRegion)
{
    if (!pRegion)
        return;
    // Curve 0 is taken each time because one DelCurve can remove several curves, so a counted loop
    // would run past the end. The break ends the loop when DelCurve refuses, as it does for the
    // price curve of the main region; without it the loop would never finish.
    while (pRegion->GetCurveNum() > 0)
        if (!DelCurve(pRegion->GetCurve(0)))
            break;
}

// Moves a whole indicator to another region when one of its curves is dropped there. New curves
// are created in the target and take over the drawers and the node sequences; the old curves are
// removed afterwards. The values are not calculated again.
void CIoViewChart::DoDropCurve(CChartCurve* pDragged, CChartRegion* pTarget)
{
    T_IndexParam* pParam = FindIndexParamByCurve(pDragged);
    if (!pParam || !pTarget)
        return;
    pParam->pRegion = pTarget;
    // The title is copied first, because pDragged is itself among the curves removed at the end.
    const CString StrTitle = pDragged->GetTitle();
    std::vector<CChartCurve*> aOld;
    for (INT_PTR l = 0; l < pParam->aIndexLines.GetSize(); ++l) {
        CIndexNodeList* p = pParam->aIndexLines[l];
        if (!p || !p->m_pNodesShow)
            continue;
        // The old curve has to be fetched before AttatchNodes below adds the new one to the same
        // sequence.
        CChartCurve* pOld = p->m_pNodesShow->GetAttatchedCurveNum() > 0 ? p->m_pNodesShow->GetAttatchedCurve(0) : nullptr;
        uint32_t uiFlag = kCurveDropFlags;
        if (l == 0)
            uiFlag |= kCurveFirstLine;
        // In an empty region the first curve created carries the region's axis. The later lines
        // find the region filled and don't get the flag.
        if (pTarget->GetCurveNum() == 0)
            uiFlag |= ECFDependent;
        CChartCurve* pNew = pTarget->CreateCurve(uiFlag);
        pNew->SetTitle(StrTitle);
        if (pOld) {
            aOld.push_back(pOld);
            // The drawer is detached from the old curve, so it passes to the new one and isn't
            // lost with the old one.
            pNew->AttatchDrawer(pOld->DetachDrawer());
        }
        pNew->AttatchNodes(p->m_pNodesShow);
        p->m_pCurve = pNew;
    }
    // The removal waits until all lines have their new curves, so the drawers and nodes are
    // already handed over.
    for (CChartCurve* c : aOld) {
        if (m_pSelectedCurve == c)
            m_pSelectedCurve = nullptr;
        if (m_pCurveCurrent == c)
            m_pCurveCurrent = nullptr;
        if (CChartRegion* r = c->GetChartRegion())
            r->RemoveCurve(c);
    }
}

// Draws the extra lines of each indicator placed in the region, including those that belong to
// overlays.
void CIoViewChart::DrawRegionExtraYLines(CMemDCEx* pDC, CChartRegion* pRegion)
{
    for (INT_PTR i = 0; i < m_MerchParamArray.GetSize(); ++i)
        if (T_MerchNodeUserData* d = m_MerchParamArray[i])
            for (int k = 0; k < d->GetIndexParamNum(); ++k)
                if (T_IndexParam* p = d->GetIndexParam(k); p && p->pRegion == pRegion)
                    DrawContentExtraYLine(pDC, pRegion, p->pContent);
}

// Exchanges the indicators of two regions by name: both lists are noted, both regions are cleared,
// and the indicators are added again on the other side. The sets are created anew, so pointers to
// the old ones are no longer valid afterwards.
void CIoViewChart::SwapRegionIndexes(CChartRegion* pA, CChartRegion* pB)
{
    if (!pA || !pB || pA == pB)
        return;
    // Holds copies instead of set pointers, since the sets are removed before the names are used.
    struct T_Pair {
        CString StrName;
        int bMain;
    };
    auto collect = [this](CChartRegion* r) {
        std::vector<T_Pair> a;
        for (INT_PTR i = 0; i < m_MerchParamArray.GetSize(); ++i)
            if (T_MerchNodeUserData* d = m_MerchParamArray[i])
                for (int k = d->GetIndexParamNum() - 1; k >= 0; --k)
                    if (T_IndexParam* p = d->GetIndexParam(k); p && p->pRegion == r)
                        a.push_back({p->strIndexName, p->bMainIndex});
        return a;
    };
    // Both lists must be taken before either region is cleared or filled. Otherwise the second one
    // would miss its own indicators or pick up those just added.
    const std::vector<T_Pair> aA = collect(pA), aB = collect(pB);
    for (CChartRegion* r : {pA, pB}) {
        if (IsKLineChart())
            RemoveIndexByFormula(r, 0, 1);
        else
            ClearRegionIndex(r, 0);
    }
    for (const T_Pair& p : aA)
        AddIndex(pB, p.StrName, p.bMain ? 1 : 0, true);
    for (const T_Pair& p : aB)
        AddIndex(pA, p.StrName, p.bMain ? 1 : 0, true);
}

// ---- deferred overlay processing ----------------------------------------------------------------

void CIoViewChart::ScheduleNodeDataRequest()
{
    // The list is rebuilt from the records and not added to, so repeated calls leave no
    // duplicates.
    m_aPendingMerchs.RemoveAll();
    for (INT_PTR i = 0; i < m_MerchParamArray.GetSize(); ++i)
        if (T_MerchNodeUserData* d = m_MerchParamArray[i]; d && !d->m_bMainMerch)
            m_aPendingMerchs.Add(d->m_pMerchNode);
    if (m_aPendingMerchs.GetSize() > 0 && m_hWnd)
        SetTimer(kTimerPendingMerchs, 50, nullptr);
}

// Same list as ScheduleNodeDataRequest, but processed before returning. If the timer is still
// running, a later ProcessPendingMerchs finds the list empty and does nothing.
void CIoViewChart::QueueOverlayMerchsNow()
{
    m_aPendingMerchs.RemoveAll();
    for (INT_PTR i = 0; i < m_MerchParamArray.GetSize(); ++i)
        if (T_MerchNodeUserData* d = m_MerchParamArray[i]; d && !d->m_bMainMerch)
            m_aPendingMerchs.Add(d->m_pMerchNode);
    if (m_aPendingMerchs.GetSize() > 0)
        ProcessPendingMerchs();
}

void CIoViewChart::ProcessPendingMerchs()
{
    // The loop runs over a copy, so changes that the update handler makes to the pending list
    // can't disturb it.
    CArray<CMerch*, CMerch*> aCopy;
    aCopy.Copy(m_aPendingMerchs);
    // As if the merchandise's bars had just arrived, whatever their kind: 0 would name the
    // one-minute bars, which a chart of another cycle takes for an old answer and skips.
    for (INT_PTR i = 0; i < aCopy.GetSize(); ++i)
        OnVDataMerchKLineUpdate(aCopy[i], kAnyKLineType);
    // Cleared after the loop, so entries put in the list during the handling go as well.
    m_aPendingMerchs.RemoveAll();
    // One redraw serves all the merchandise handled above. RDW_UPDATENOW paints it before this
    // call returns.
    if (aCopy.GetSize() > 0 && m_pRegionMain) {
        m_pRegionMain->SetDrawFlag(ERDFAll);
        if (m_hWnd)
            RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
}

// Removes each occurrence of the merchandise and returns how many there were. It walks backwards
// so that a removal doesn't skip an entry.
int CIoViewChart::RemoveMerchFromPendingList(const CMerch* pMerch)
{
    int n = 0;
    for (INT_PTR i = m_aPendingMerchs.GetSize() - 1; i >= 0; --i)
        if (m_aPendingMerchs[i] == pMerch) {
            m_aPendingMerchs.RemoveAt(i);
            ++n;
        }
    return n;
}

// Returns the button of the message box, so the caller compares it with IDYES.
int CIoViewChart::AskCancelAutoAddCmpExp()
{
    const CLanguage& Lang = CLanguage::GetInistance();
    return TipsMessageBox(Lang.TranslateText(L"IoViewChart_5120_0", L"是否取消自动叠加大盘？"),
                          Lang.TranslateText(L"IoViewChart_5120_1", L"提示"), MB_YESNO | MB_ICONQUESTION);
}

// Switches the automatic overlay of the matching index on or off. Returns 0 in just one case, when
// the user declines to switch it off; asking for the state it already has changes nothing and
// returns 1.
int CIoViewChart::SetAutoAddCmpExp(int iOn, int iAsk)
{
    if (iOn && !m_iAutoAddCmpExp) {
        m_iAutoAddCmpExp = iOn;
        // The overlays already there are removed first, leaving the index as the only one. Size 1
        // means that just the main record exists.
        if (m_MerchParamArray.GetSize() > 1)
            RemoveAllCmpMerch();
        CMerch* pExp = FindAccordExpMerch(m_pMerchXml);
        // When the chart shows the index itself, there is nothing to overlay. The setting stays on
        // even if no index was added.
        if (pExp && pExp != m_pMerchXml && AddCmpMerch(pExp, 0, 1) && m_pRegionMain) {
            m_pRegionMain->SetDrawFlag(ERDFAll);
            if (m_hWnd)
                Invalidate();
        }
        return 1;
    }
    if (!iOn && m_iAutoAddCmpExp) {
        // With iAsk 0 the overlay is switched off without a question.
        if (iAsk && AskCancelAutoAddCmpExp() != IDYES)
            return 0;
        m_iAutoAddCmpExp = 0;
        RemoveAllCmpMerch();
        return 1;
    }
    return 1;
}

// ---- other operations -----------------------------------------------------------------------------

CString CIoViewChart::GetChartGuid(CChartRegion* pRegion)
{
    // Builds a text key for a region from the merchandise, the chart type and the cycle. The main
    // region with code ABC, market 1, type 2, interval 3 and both multiples 0 gives
    // "MainABCMarketId1Type2Interval3MultiDays0MultiMinutes0". The region pointer isn't part of
    // it, so equal settings give an equal key.
    if (m_MerchParamArray.GetSize() == 0 || !m_MerchParamArray[0])
        return L"null";
    T_MerchNodeUserData* d = m_MerchParamArray[0];
    // While no merchandise object is set, the market and code kept in the chart's own members are
    // used, so the key can be built all the same.
    const int iMarketId = m_pMerchXml ? m_pMerchXml->GetMarketId() : m_iMarketIdXml;
    const CString StrCode = m_pMerchXml ? m_pMerchXml->GetCode() : m_StrMerchCodeXml;
    CString StrSuffix;
    StrSuffix.Format(L"MarketId%dType%ldInterval%dMultiDays%dMultiMinutes%d", iMarketId, long(m_iChartType),
                     int(d->m_eTimeIntervalFull), d->m_iTimeUserMultipleDays, d->m_iTimeUserMultipleMinutes);
    if (pRegion && pRegion == m_pRegionMain)
        return L"Main" + StrCode + StrSuffix;
    // Other regions are named after the indicator that owns their dependent curve. Without such a
    // curve FindIndexParamByCurve gets null, and the key is "null".
    CChartCurve* pDep = pRegion ? pRegion->GetDependentCurve() : nullptr;
    if (T_IndexParam* p = FindIndexParamByCurve(pDep))
        return CString(p->strIndexName) + StrCode + StrSuffix;
    return L"null";
}

// Moves a bar's time by a number of shown bars: a time found at position 10 with offset -3 becomes
// the time at position 7. *pTime is changed only on success.
int CIoViewChart::OffsetNodeTime(long* pTime, int iOffset)
{
    if (!pTime || !m_pRegionMain || m_MerchParamArray.GetSize() == 0 || !m_MerchParamArray[0])
        return 0;
    CNodeSequence* pNodes = m_MerchParamArray[0]->m_pKLinesShow;
    if (!pNodes)
        return 0;
    int iPos = -1;
    if (!pNodes->LookupEx(*pTime, iPos))
        return 0;
    iPos += iOffset;
    CNodeData node;
    // A target outside the shown bars fails; it isn't clamped to the first or last bar.
    if (iPos < 0 || iPos >= pNodes->GetSize() || !pNodes->GetAt(iPos, node))
        return 0;
    *pTime = long(node.m_iID);
    return 1;
}

void CIoViewChart::UpdateMerchExtraInfo(CMerch* pMerch)
{
    if (!pMerch || !pMerch->m_pRealtimePrice)
        return;
    // Updates for a merchandise the chart doesn't show are ignored.
    for (INT_PTR i = 0; i < m_MerchParamArray.GetSize(); ++i)
        if (m_MerchParamArray[i] && m_MerchParamArray[i]->m_pMerchNode == pMerch) {
            m_fPricePrevClose = pMerch->m_pRealtimePrice->m_fPricePrevClose;
            // A price equal to the previous close doesn't count as a rise.
            m_bLatestPriceRise = pMerch->m_pRealtimePrice->m_fPriceNew > m_fPricePrevClose;
            return;
        }
}

void CIoViewChart::HideAllTips()
{
    if (m_pTipWnd && m_pTipWnd->GetSafeHwnd())
        m_pTipWnd->Hide();
    if (m_pRegionMain)
        m_pRegionMain->HideTip();
    for (INT_PTR i = 0; i < m_SubRegions.GetSize(); ++i)
        if (CChartRegion* p = m_SubRegions[i].m_pSubRegionMain)
            p->HideTip();
}

void CIoViewChart::SetEnableRightY(int iEnable)
{
    // Both sides are reduced to on or off, so 2 and 1 count as the same setting and no new layout
    // is made.
    if ((iEnable != 0) == (m_iEnableRightY != 0))
        return;
    m_iEnableRightY = iEnable ? 1 : 0;
    // The axis sizes must be up to date before the regions are laid out from them.
    UpdateAxisSize(0);
    if (m_pRegionMain)
        m_pRegionMain->NestSizeAll();
}

int CIoViewChart::ReDrawAllRegions()
{
    // A visible, split chart that isn't being dragged is drawn through to the window. In the other
    // cases just the memory picture is renewed, if there is one. The return value is the number of
    // sub-regions in both cases, not a sign of success.
    if (m_hWnd && IsWindowVisible() && m_pRegionMain && (m_uiChartState & kStateSplit) &&
        !GetParentPlexarViewDragFlag() && !m_bBiSplitTrackDel)
        DrawPart(nullptr);  // the memory picture, then the window from it
    else if (m_pRegionMain && m_pMemDC)
        m_pRegionMain->ReDrawAll(m_pMemDC.get());
    return int(m_SubRegions.GetSize());
}

void CIoViewChart::SetAxisYType(int iType)
{
    if (iType == m_iAxisYType)
        return;
    m_iAxisYType = iType;
    if (m_pRegionMain) {
        m_pRegionMain->SetDrawFlag(ERDFAll);
        if (m_hWnd)
            Invalidate();
    }
}

// ---- merchandise stepping ------------------------------------------------------------------------

void CIoViewChart::SetNextMerchs(CArray<CMerch*, CMerch*>& aMerchs)
{
    // The list is copied, so the caller's array may change afterwards. The merchandise objects are
    // still shared pointers to the same data, not copies.
    m_aChartMerchs.Copy(aMerchs);
}

// Returns the position counted from 1, so a hit is never 0; the first entry gives 1. Null or a
// merchandise not in the list gives -1.
int CIoViewChart::IndexInNextMerchs(const CMerch* pMerch) const
{
    if (!pMerch)
        return -1;
    for (INT_PTR i = 0; i < m_aChartMerchs.GetSize(); ++i)
        if (m_aChartMerchs[i] == pMerch)
            return int(i) + 1;
    return -1;
}

// A merchandise outside the list can be shown without restriction. For one inside it, the
// follow-list setting decides.
int CIoViewChart::CanChangeToMerch(const CMerch* pMerch) const
{
    if (m_aChartMerchs.GetSize() == 0 || IndexInNextMerchs(pMerch) < 0)
        return 1;
    return m_iFollowList;
}

CMerch* CIoViewChart::GetNextMerchInList(int iPrevious)
{
    const INT_PTR n = m_aChartMerchs.GetSize();
    if (n > 0 && m_pMerchXml) {
        INT_PTR iPos = -1;
        // The search direction matters when a merchandise is listed twice. In [A, B, A, C] with A
        // shown, "previous" starts from the second A and "next" from the first, and both lead to
        // B.
        if (iPrevious) {
            for (INT_PTR i = n - 1; i >= 0 && iPos < 0; --i)
                if (m_aChartMerchs[i] == m_pMerchXml)
                    iPos = i;
        } else {
            for (INT_PTR i = 0; i < n && iPos < 0; ++i)
                if (m_aChartMerchs[i] == m_pMerchXml)
                    iPos = i;
        }
        if (iPos >= 0)
            return m_aChartMerchs[iPrevious ? (iPos + n - 1) % n : (iPos + 1) % n];
    }
    // Used when there is no list or the shown merchandise isn't in it.
    return GetNextMerch(m_pMerchXml, iPrevious ? 1 : 0);
}

void CIoViewChart::ChangeChartMerch(CMerch* pMerch)
{
    // Normally the main frame makes the change, so the other views of the group follow. Without
    // its window the chart updates just itself, and null is passed on as market -1 with an empty
    // code.
    if (CMainFrame* pMain = CMainFrame::GetGlobal(); pMain && pMain->m_hWnd)
        pMain->ChangeGroupViewsMerch(this, pMerch);
    else
        OnVDataMerchChanged(pMerch ? pMerch->GetMarketId() : -1, pMerch ? pMerch->GetCode() : CString(), pMerch);
}

void CIoViewChart::SwitchMerchByWheel(UINT nFlags, short zDelta, CPoint pt)
{
    (void)nFlags, (void)pt;
    if (!m_pMerchXml || !m_pRegionMain)
        return;
    // Windows reports 120 per wheel notch. A zDelta of -240 gives -2, which means two steps
    // forward.
    const int iSteps = zDelta / 120;
    const bool bPrev = iSteps > 0;
    const int n = bPrev ? iSteps : -iSteps;
    // The two directions use different key values, -1 and -2, which stand in for key codes.
    if (m_pKeyRepeatFilter && m_pKeyRepeatFilter->IsTooSoon(bPrev ? -1 : -2))
        return;  // a wheel step within 200 ms of the last one
    CIoViewBase* pStepping = GetResourceReort();
    if (!pStepping)
        pStepping = this;
    if (HasNextMerchs()) {
        // With a list, one wheel message moves one entry, however many notches it reports.
        if (CMerch* p = GetNextMerchInList(bPrev ? 1 : 0))
            ChangeChartMerch(p);
        return;
    }
    // The position is tracked in a local variable, so several notches step on from the merchandise
    // reached last and not from the one shown at the start.
    CMerch* pMerch = m_pMerchXml;
    CMerchManager* pMerchs = GetCenterManager() ? GetCenterManager()->GetMerchManager() : nullptr;
    for (int i = 0; i < n && pMerch; ++i) {
        CMerch* pNext = nullptr;
        if (!m_aSpecialMerchBtns.empty()) {
            const int iCount = int(m_aSpecialMerchBtns.size());
            for (int k = 0; k < iCount; ++k)
                if (m_aSpecialMerchBtns[size_t(k)].m_StrName == pMerch->m_MerchInfo.m_StrMerchCnName) {
                    // The buttons form a ring as well: with four buttons, "previous" from 0 gives
                    // (0 + 3) % 4 = 3. The current one is matched by name; if it has no button,
                    // pNext stays null and the stepping ends.
                    const T_SpecialMerchBtn& b = m_aSpecialMerchBtns[size_t((k + (bPrev ? iCount - 1 : 1)) % iCount)];
                    pNext = pMerchs ? pMerchs->FindMerch(b.m_StrMerchCode, b.m_iMarketId) : nullptr;
                    break;
                }
        } else {
            pNext = pStepping->GetNextMerch(pMerch, bPrev ? 1 : 0);
        }
        if (!pNext)
            break;
        pMerch = pNext;
        ChangeChartMerch(pMerch);
    }
}

CString CIoViewChart::DoFloat2String(float fValue, DWORD a, int iLimit)
{
    // Decimals follow the merchandise of record 0; without one the value is shown with none.
    int iDec = 0;
    if (m_MerchParamArray.GetSize() > 0 && m_MerchParamArray[0] && m_MerchParamArray[0]->m_pMerchNode)
        iDec = m_MerchParamArray[0]->m_pMerchNode->m_MerchInfo.m_iSaveDec;
    CString Str;
    // In the limited form the text has to fit the character width of the left value axis.
    if (iLimit)
        Float2StringLimitMaxLength(Str, fValue, iDec, GetYLeftShowCharWidth(0), true, true, a != 0, false);
    else
        Str = Float2String(fValue, iDec, false, a != 0, false);
    return Str;
}

void CIoViewChart::PaintValueDivideLines(CMemDCEx* pDC, CChartRegion* pRegion,
                                         const CArray<CAxisDivide, CAxisDivide&>& aFallback)
{
    const CRect rc = pRegion->GetRectCurves();
    const COLORREF clr = GetIoViewColor(ESCChartAxisLine);
    const std::vector<CAxisDivide>& aOwn = pRegion->GetYDivides();
    // The region's own divisions take precedence; aFallback is used only when it has none.
    std::vector<CAxisDivide> aY(aOwn.begin(), aOwn.end());
    if (aY.empty())
        for (INT_PTR i = 0; i < aFallback.GetSize(); ++i)
            aY.push_back(aFallback[i]);
    // With no divisions at all, the region still gets a line along its top edge.
    if (aY.empty())
        pDC->_DrawLine(rc.left, rc.top, rc.right - 1, rc.top, clr);
    for (const CAxisDivide& d : aY) {
        const int y = d.m_iPosPixel;
        switch (d.m_eLineStyle) {
        case CAxisDivide::ELSDouble:
        case CAxisDivide::ELSTriple:
            pDC->_DrawLine(rc.left, y, rc.right - 1, y, clr);
            pDC->_DrawLine(rc.left, y + 1, rc.right - 1, y + 1, clr);
            break;
        case CAxisDivide::ELSDot:
            pDC->_DrawDotLine(rc.left, y, rc.right - 1, y, 2, clr);
            break;
        default:
            pDC->_DrawLine(rc.left, y, rc.right - 1, y, clr);
            break;
        }
    }
}

void CIoViewChart::DrawIntervalTimeLines(CMemDCEx* pDC, CChartRegion* pRegion)
{
    if (!pDC || !pRegion)
        return;
    // The marks are placed by the nodes of the dependent curve, so a region without one shows no
    // marks.
    CChartCurve* pCurve = pRegion->GetDependentCurve();
    CNodeSequence* pNodes = pCurve ? pCurve->GetNodes() : nullptr;
    if (!pNodes)
        return;
    for (const CGmtTime* pTime : {&m_TimeIntervalBegin, &m_TimeIntervalEnd}) {
        if (!IsTimeSet(*pTime))
            continue;
        int iPos = -1;
        CNodeData node;
        // LookupEx finding a position isn't enough; the node there must have exactly the marked
        // time. A mark with no bar of its own, for instance after a change of cycle, is not drawn.
        if (!pNodes->LookupEx(pTime->GetTime(), iPos) || !pNodes->GetAt(iPos, node) || node.m_iID != pTime->GetTime())
            continue;
        int x;
        // The bar exists but has no place in the region's current view.
        if (!pRegion->NodeToClientX(iPos, x))
            continue;
        const CRect& rc = pRegion->GetRectView();
        pDC->_DrawDotLine(x, rc.top, x, rc.bottom - 1, 3, RGB(255, 255, 0));
    }
}

void CIoViewChart::DrawChartFrame(CDC* pDC)
{
    // The drawing helpers exist only in CMemDCEx, so any other device context is ignored.
    auto* pMem = dynamic_cast<CMemDCEx*>(pDC);
    if (!pMem)
        return;
    const COLORREF clr = GetIoViewColor(ESCChartAxisLine);
    // An axis region without a parent isn't part of the layout, so its rectangle isn't drawn.
    if (m_pRegionXAxisLeft && m_pRegionXAxisLeft->GetParent()) {
        CRect rc = m_pRegionXAxisLeft->GetRectView();
        rc.left -= 1;
        pMem->_DrawRect(rc, clr);
    }
    if (m_pRegionXAxisRight && m_pRegionXAxisRight->GetParent()) {
        const CRect& rc = m_pRegionXAxisRight->GetRectView();
        pMem->_DrawLine(rc.left, rc.top, rc.right - 1, rc.top, clr);
    }
}

void CIoViewChart::LayoutFloatCtrl()
{
    if (!m_pGridFloat || !m_pGridFloat->GetSafeHwnd() || m_pGridFloat->GetRowCount() == 0 ||
        m_pGridFloat->GetColumnCount() == 0)
        return;
    CRect rcClient;
    GetClientRect(&rcClient);
    // With a client top of 0, a merchandise bar of 30 and the tool bar shown, the grid starts at
    // 30 + 24 + 20 = 74; without the tool bar at 66.
    const int iTop = rcClient.top + m_iTopMerchBarHeight + (m_bShowTopToolBar ? 24 : 16) + 20;
    const int w = m_pGridFloat->GetColumnWidth(0) + m_pGridFloat->GetColumnWidth(1);
    // The height takes all rows to be as high as row 0.
    const int h = m_pGridFloat->GetRowCount() * m_pGridFloat->GetRowHeight(0);
    m_pGridFloat->MoveWindow(rcClient.left, iTop, w, h);
}

// Fits the grid window to its columns and rows but leaves its top left corner where it is, unlike
// LayoutFloatCtrl, which puts it back at its starting place.
void CIoViewChart::FitFloatCtrlSize()
{
    if (!m_pGridFloat || !m_pGridFloat->GetSafeHwnd() || m_pGridFloat->GetRowCount() == 0 ||
        m_pGridFloat->GetColumnCount() == 0)
        return;
    CRect rc;
    m_pGridFloat->GetWindowRect(&rc);
    ScreenToClient(&rc);
    // No width means the window hasn't been laid out yet, so its position can't be kept.
    if (rc.Width() == 0) {
        LayoutFloatCtrl();
        return;
    }
    const int w = m_pGridFloat->GetColumnWidth(0) + m_pGridFloat->GetColumnWidth(1);
    const int h = m_pGridFloat->GetRowCount() * m_pGridFloat->GetRowHeight(0);
    m_pGridFloat->MoveWindow(rc.left, rc.top, w, h);
}

void CIoViewChart::FitFloatColumnsToTexts()
{
    CGridCtrl* pGrid = m_pGridFloat.get();
    if (!pGrid || !pGrid->GetSafeHwnd() || pGrid->GetRowCount() == 0 || pGrid->GetColumnCount() == 0)
        return;
    // Each column as wide as its widest text (with the cell margins and its grid line), never
    // narrower than the layout made it.
    bool bWider = false;
    for (int c = 0; c < pGrid->GetColumnCount(); ++c) {
        const int w = pGrid->GetColumnVirtualWidth(c) + 1;
        if (w > pGrid->GetColumnWidth(c)) {
            pGrid->SetColumnWidth(c, w);
            bWider = true;
        }
    }
    // Nothing grew, so the window is left alone and doesn't flicker on each new text.
    if (!bWider)
        return;
    CRect rc, rcClient;
    pGrid->GetWindowRect(&rc);
    ScreenToClient(&rc);
    GetClientRect(&rcClient);
    int w = 0;
    for (int c = 0; c < pGrid->GetColumnCount(); ++c)
        w += pGrid->GetColumnWidth(c);
    const int h = pGrid->GetRowCount() * pGrid->GetRowHeight(0);
    // A window moved aside to the right edge stays against it.
    const bool bRight = rc.left > 0 && rc.right >= rcClient.right - 1;
    // In a client area 800 wide, a grid from 600 to 800 that grows to 230 moves to 570 and still
    // ends at 800. Otherwise the left edge stays and the grid grows to the right.
    rc = CRect(CPoint(bRight ? rcClient.right - w : rc.left, rc.top), CSize(w, h));
    pGrid->MoveWindow(&rc);
    // The clipping uses the new rectangle, so it has to come after the move.
    if (pGrid->IsWindowVisible())
        ClipGridCtrlFloat(rc);
}

int CIoViewChart::AddMerchToUserBlock(const CString& StrBlock)
{
    CUserBlockManager* pBlocks = CUserBlockManager::Instance();
    // Returns 0 without a block manager or a shown merchandise.
    return (pBlocks && m_pMerchXml) ? pBlocks->AddMerchToUserBlock(m_pMerchXml, StrBlock, 1, true, true, nullptr) : 0;
}

// ---- interval-statistics marks -------------------------------------------------------------------

void CIoViewChart::AddIntervalTimePoint(const CGmtTime& Time)
{
    // First mark 100: Begin takes it and, with End unset, the swap leaves it as End. A second mark
    // of 50 then becomes Begin, giving 50 to 100; a second mark of 150 is swapped and gives 100 to
    // 150. With both set, further marks are ignored.
    if (!IsTimeSet(m_TimeIntervalBegin)) {
        m_TimeIntervalBegin = Time;
        // A single mark is held as the end.
        if (!IsTimeSet(m_TimeIntervalEnd) || m_TimeIntervalEnd.GetTime() < Time.GetTime())
            std::swap(m_TimeIntervalBegin, m_TimeIntervalEnd);
    } else if (!IsTimeSet(m_TimeIntervalEnd)) {
        // Reached when just Begin is set, which SetIntervalBeginTime can bring about. The swap
        // keeps Begin no later than End.
        m_TimeIntervalEnd = Time;
        if (m_TimeIntervalBegin.GetTime() > m_TimeIntervalEnd.GetTime())
            std::swap(m_TimeIntervalBegin, m_TimeIntervalEnd);
    }
}

void CIoViewChart::SetIntervalTime(const CGmtTime& Begin, const CGmtTime& End)
{
    // Both times are needed; one alone changes nothing. Their order is taken as given, so the
    // caller passes the earlier one first.
    if (IsTimeSet(Begin) && IsTimeSet(End)) {
        m_TimeIntervalBegin = Begin;
        m_TimeIntervalEnd = End;
    }
}

void CIoViewChart::SetIntervalBeginTime(const CGmtTime& Time)
{
    // A begin after the end is refused and the old one stays; the same time for both is allowed.
    if (IsTimeSet(m_TimeIntervalEnd) && Time.GetTime() > m_TimeIntervalEnd.GetTime())
        return;
    m_TimeIntervalBegin = Time;
}

void CIoViewChart::SetIntervalEndTime(const CGmtTime& Time)
{
    // The counterpart of the check above: an end before the begin is refused.
    if (IsTimeSet(m_TimeIntervalBegin) && m_TimeIntervalBegin.GetTime() > Time.GetTime())
        return;
    m_TimeIntervalEnd = Time;
}

void CIoViewChart::ClearIntervalTime()
{
    m_TimeIntervalBegin = CGmtTime(-1);
    m_TimeIntervalEnd = CGmtTime(-1);
    ReDrawAysnc();
}

// ---- texts and rounding -------------------------------------------------------------------------

CString CIoViewChart::PadTitleValueText(const CString& StrTitle, const CString& StrValue, int iPad)
{
    const int wTitle = TextColumns(StrTitle);
    // A title that fills its 14 columns can't be padded, so a single blank keeps it apart from the
    // value.
    if (wTitle >= 14)
        return StrTitle + L" " + StrValue;
    CString Str = StrTitle;
    if (iPad || !StrValue.IsEmpty()) {
        // Title and value get 14 columns each, with the value at the right. "MA5" and "12.50" take
        // 3 and 5 columns, so 11 + 9 = 20 blanks make 28 in all. A value wider than 14 uses up the
        // title's blanks; a negative count adds none.
        const int nBlank = (14 - wTitle) + (14 - TextColumns(StrValue));
        for (int i = 0; i < nBlank; ++i)
            Str += L' ';
    }
    return Str + StrValue;
}

int CIoViewChart::CountDigits(int a)
{
    if (a < 0)
        return -1;
    int n = 0;
    // 305 gives 3. Zero never enters the loop and has 0 digits, which the callers below allow for
    // by starting their power of ten at 1.
    while (a > 0) {
        ++n;
        a /= 10;
    }
    return n;
}

// Rounds down to the leading digit or to its half step: 270 gives 250, 234 gives 200 and 17 gives
// 15. Single digits stay as they are, and negative input gives -1.
int CIoViewChart::RoundToHalfStep(int a)
{
    if (a < 0)
        return -1;
    const int d = CountDigits(a);
    int p = 1;
    for (int i = 1; i < d; ++i)
        p *= 10;
    const int q = a / p;
    // The digit after the leading one decides. For 270, 70 * 10 / 100 = 7, so half of 100 is added
    // to 200; for 234 it is 3, so nothing is added.
    if (d < 2 || (a % p) * 10 / p < 5)
        return p * q;
    return p * q + p / 2;
}

// Raises a length to the next multiple of the reference's leading power of ten. With reference 250
// the power is 100, so 230 becomes 300. An exact multiple moves up too: 300 becomes 400.
int CIoViewChart::CeilByDigitsOf(int iLength, int iReference)
{
    if (iLength < 0 || iReference < 0)
        return -1;
    const int d = CountDigits(iReference);
    int p = 1;
    for (int i = 1; i < d; ++i)
        p *= 10;
    return std::max(iLength, p * ((iLength + p) / p));
}

float CIoViewChart::CalcAxisYStep(float fRange)
{
    static const struct {
        float fBelow, fStep;
    } kSteps[] = {{0.001f, 0.0001f}, {0.01f, 0.001f}, {0.3f, 0.01f}, {1.5f, 0.05f}, {3, 0.1f},    {7.5f, 0.25f},
                  {15, 0.5f},        {30, 1},          {150, 5},      {300, 10},     {1500, 50},  {3000, 100},
                  {6000, 200},       {15000, 500}};
    // The entries must stay in rising order, since the first bound above the range wins. A range
    // of 2.4 is below 3 and takes 0.1. A bound itself belongs to the next entry, and a range of 0
    // takes the smallest step.
    for (const auto& s : kSteps)
        if (fRange < s.fBelow)
            return s.fStep;
    // Exactly 15000 is not above 15000: it takes a tenth, as from 25000 on.
    if (fRange > 15000 && fRange < 25000)
        return 1000;
    // A range of 30000 gives a step of 3000.
    return fRange / 10;
}

// Widens the range outwards to whole steps: 10.23 to 12.14 has a range of 1.91 and a step of 0.1,
// which gives 10.2 to 12.2. Both outputs are optional and stay untouched when the result is 0.
int CIoViewChart::CalcAxisYRange(float fLow, float fHigh, float* pLo, float* pHi)
{
    // Written as negated comparisons so that NaN is refused along with zero and negative prices.
    if (!(fLow > 0) || !(fHigh > 0))
        return 0;
    const float fStep = CalcAxisYStep(fHigh - fLow);
    if (!(fStep > 0))
        return 0;
    float lo = std::trunc(fLow / fStep) * fStep;
    // The division can come out slightly too small in float and put lo a step too low; this moves
    // it up again. The limit of 10 ends the loop even if adding the step no longer changes lo.
    for (int i = 0; i < 10 && fLow >= lo + fStep; ++i)
        lo += fStep;
    float hi = std::trunc(fHigh / fStep) * fStep;
    if (fHigh > hi)
        hi += fStep;
    if (pLo)
        *pLo = lo;
    if (pHi)
        *pHi = hi;
    return 1;
}

int CIoViewChart::CalcAxisYDivides(float fLow, float fHigh, CArray<float, float>& aDivides, CString& StrText)
{
    (void)StrText;
    aDivides.RemoveAll();
    // An empty or reversed range has no divisions. The array has been cleared by then, so old
    // values don't remain.
    if (!(fLow > 0) || !(fLow < fHigh))
        return 0;
    const float fStep = CalcAxisYStep(fHigh - fLow);
    float lo = 0, hi = 0;
    if (!CalcAxisYRange(fLow, fHigh, &lo, &hi))
        return 0;
    for (int i = 0;; ++i) {
        // The values start at fLow itself, not at the rounded bottom: 100 to 120 has a step of 1
        // and gives 100, 101 and so on up to 120. Multiplying by i avoids the rounding error that
        // repeated adding would build up.
        const float f = fLow + float(i) * fStep;
        // Half a step of tolerance keeps the top value when rounding puts it slightly above hi.
        if (f > hi + fStep / 2)
            break;
        aDivides.Add(f);
    }
    return 1;
}

int CIoViewChart::CalcPriceAxisYValues(float fAxisLow, float fAxisHigh, float fRawLow, float fRawHigh,
                                       CArray<float, float>& aValues)
{
    aValues.RemoveAll();
    CString StrUnused;
    // The user's own steps work on the raw range of the data, the automatic ones on the range
    // prepared for the axis.
    const int iResult = m_KLineBParam.m_bUseYClip ? CalcUserAxisYDivides(fRawLow, fRawHigh, aValues)
                                                  : CalcAxisYDivides(fAxisLow, fAxisHigh, aValues, StrUnused);
    // CalcUserAxisYDivides can fail before it has cleared the array, so it is emptied here.
    if (!iResult)
        aValues.RemoveAll();
    return iResult && aValues.GetSize() > 0 ? 1 : 0;
}

// Divisions by the user's step, with an optional bottom and top. With step 2, bottom 8 and data
// from 9 to 12 the values are 8, 9, 11, 12. The last interval may be shorter than a step.
int CIoViewChart::CalcUserAxisYDivides(float fLow, float fHigh, CArray<float, float>& aDivides)
{
    const CKLineBParam& P = m_KLineBParam;
    const float fStep = P.m_fUserYClip;
    if (!P.m_bUseYClip || !(fStep > 0))
        return 0;
    aDivides.RemoveAll();
    // A limit that still holds one of these values counts as not given, even when its switch is
    // on.
    constexpr float kUnsetBottom = 1.1754944e-38f, kUnsetTop = 3.4028235e38f;
    float fCur = fLow;
    if (P.m_bUseMinLow && P.m_fUserMinLow != kUnsetBottom) {
        aDivides.Add(P.m_fUserMinLow);
        // A bottom below the data is put in as an extra value, and the steps start from the data's
        // low. A bottom at or above the low replaces it: with 10 instead of 8 the example gives
        // 10, 12.
        if (fLow > P.m_fUserMinLow)
            aDivides.Add(fLow);
        else
            fCur = P.m_fUserMinLow;
    } else {
        aDivides.Add(fLow);
    }
    const bool bTop = P.m_bUseMaxTop && P.m_fUserMaxTop != kUnsetTop;
    // The user's top cuts off higher data, so no division lies above it.
    if (bTop && fHigh > P.m_fUserMaxTop)
        fHigh = P.m_fUserMaxTop;
    for (;;) {
        const float fNext = fCur + fStep;
        // A step lost in the values' precision would never reach the top.
        if (fHigh < fNext || !(fNext > fCur)) {
            // The last value is the user's top if there is one, even above the data: with step 2,
            // data from 9 to 12 and a top of 15 the values are 9, 11, 15.
            aDivides.Add(bTop ? P.m_fUserMaxTop : fHigh);
            break;
        }
        aDivides.Add(fNext);
        fCur = fNext;
        // The top was hit exactly and is already in the list, so it isn't added a second time.
        if (!(fHigh > fNext))
            break;
    }
    return 1;
}
