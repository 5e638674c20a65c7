// The spread view's indicator on the spread, its menus, commands and keys.
#include "ioview/chart/IoViewTrendFiArbitrage.h"

#include "ctrlpack/NewMenu.h"
#include "indicalc/FormulaLib.h"
#include "ioview/trend/TickViewText.h"
#include "plotcore/NodeSequence.h"
#include "quotemodel/Language.h"
#include "quotemodel/UtilTool.h"

#include <algorithm>

// ---- the indicator on the spread ---------------------------------------------------------------------

void CIoViewTrendFiArbitrage::GetSpreadShowRange(int& iFirst, int& iEnd) const
{
    // With no spread data or no bars both stay 0, an empty range. iEnd is one past the last shown
    // bar: a show position of 40 with 100 bars shown gives 40 and 140, so bar 139 is the last.
    iFirst = iEnd = 0;
    if (m_pSpreadData && m_pSpreadData->m_aKLinesFull.GetSize() > 0) {
        iFirst = m_pSpreadData->m_iShowPosInFullList;
        iEnd = iFirst + m_pSpreadData->m_iShowCountInFullList;
    }
}

// Puts the named indicator on a region of the spread's own data. If that region already has it,
// the existing record comes back and nothing is recalculated; null means no data, no region, an
// unknown formula or no content for it.
T_IndexParam* CIoViewTrendFiArbitrage::AddIndex(CChartRegion* pRegion, CString StrName, unsigned long ulFlags,
                                                 bool bRedraw)
{
    if (!m_pSpreadData || !pRegion)
        return nullptr;
    for (int i = 0; i < m_pSpreadData->GetIndexParamNum(); ++i)
        if (T_IndexParam* p = m_pSpreadData->GetIndexParam(i); p && p->pRegion == pRegion && StrName == p->strIndexName)
            return p;
    CFormulaLib* pLib = CFormulaLib::instance();
    if (!pLib || !pLib->GetFomular(StrName))
        return nullptr;
    auto* pParam = new T_IndexParam;
    wcsncpy(pParam->strIndexName, StrName.GetString(), 255);
    pParam->strIndexName[255] = 0;
    pParam->pRegion = pRegion;
    // A formula being edited for this region wins over the library's content when the names match,
    // ignoring case, so the curves follow the edited text.
    CFormularContent* pEdited = GetEditedContent(pRegion);
    pParam->pContent = pEdited && pEdited->name.CompareNoCase(StrName) == 0 ? pEdited
                                                                            : pLib->AllocContent(pParam->id, StrName);
    // Until AddIndexParam takes the record it belongs to this function alone, so this exit has to
    // delete it.
    if (!pParam->pContent) {
        delete pParam;
        return nullptr;
    }
    pParam->bMainIndex = ulFlags ? 1 : 0;
    // The record joins the list before its curves are calculated, and its show window is copied
    // from the spread data so that both start at the same bar.
    m_pSpreadData->AddIndexParam(this, pParam);
    pParam->iBeginShow = m_pSpreadData->m_iShowPosInFullList;
    pParam->iShowCount = m_pSpreadData->m_iShowCountInFullList;
    if (pRegion->GetFlag() & 2048)
        pRegion->RemoveFlag(2048);
    int iFirst = 0, iEnd = 0;
    GetSpreadShowRange(iFirst, iEnd);
    CalcIndexToCurves(this, m_pRegionViewParam, pRegion, m_pSpreadData, pParam, iFirst, iEnd);
    if (bRedraw)
        ReDrawAysnc();
    return pParam;
}

// Returns 1 only when an indicator was really added; OnToggleSubIndex stores that result as the
// shown state. A first sub region is created when the view has none.
int CIoViewTrendFiArbitrage::AddSpreadSubIndex(const CString& StrName)
{
    if (StrName.IsEmpty())
        return 0;
    if (m_SubRegions.GetSize() == 0 && !AddSubRegion(1, 0, 0, 0))
        return 0;
    CChartRegion* pSub = m_SubRegions.GetSize() > 0 ? m_SubRegions[0].m_pSubRegionMain : nullptr;
    if (!pSub)
        return 0;
    // m_pSpreadData is tested after this call and not before it, since everything below reads the
    // list it holds.
    CreateSpreadNode();
    if (!m_pSpreadData)
        return 0;
    // AddIndex would hand back the existing record for a duplicate, which would look like a
    // successful addition, so duplicates are refused here with 0.
    for (int i = 0; i < m_pSpreadData->GetIndexParamNum(); ++i)
        if (T_IndexParam* p = m_pSpreadData->GetIndexParam(i); p && p->pRegion == pSub && StrName == p->strIndexName)
            return 0;
    pSub->SetDrawFlag(ERDFAll);
    if (!AddIndex(pSub, StrName, 1, true))
        return 0;
    CalcSpreadNodes();
    return 1;
}

// A curve belongs to an indicator when it draws the very node sequence of one of its lines. The
// pointers are compared, not the values, so any line of a multi-line indicator leads to the same
// record.
T_IndexParam* CIoViewTrendFiArbitrage::FindSpreadIndexByCurve(CChartCurve* pCurve)
{
    if (!m_pSpreadData || !pCurve || !pCurve->GetNodes())
        return nullptr;
    for (int i = 0; i < m_pSpreadData->GetIndexParamNum(); ++i)
        if (T_IndexParam* p = m_pSpreadData->GetIndexParam(i))
            for (INT_PTR l = 0; l < p->aIndexLines.GetSize(); ++l)
                if (p->aIndexLines[l] && p->aIndexLines[l]->m_pNodesShow == pCurve->GetNodes())
                    return p;
    return nullptr;
}

bool CIoViewTrendFiArbitrage::OnGetCurveTitlePostfixString(CChartCurve* pCurve, CPoint pt, bool bHover,
                                                           CString& StrPostfix)
{
    (void)pt, (void)bHover;
    // The postfix is empty in either case; the result alone tells indicator curves (false) from
    // the others (true).
    StrPostfix.Empty();
    return !FindIndexParamByCurve(pCurve);
}

T_IndexParam* CIoViewTrendFiArbitrage::FindIndexParamByCurve(CChartCurve* pCurve)
{
    // The base class is asked first, and the spread's list, which is kept apart in m_pSpreadData,
    // is the fallback. Callers thus get one lookup for both kinds of indicator.
    if (T_IndexParam* p = CIoViewChart::FindIndexParamByCurve(pCurve))
        return p;
    return FindSpreadIndexByCurve(pCurve);
}

// A null curve stands for the current one, which is how the delete command calls this. If there is
// no current curve either, nothing changes.
void CIoViewTrendFiArbitrage::DelSpreadIndexCurve(CChartCurve* pCurve)
{
    if (!pCurve)
        pCurve = m_pCurveCurrent;
    if (!pCurve)
        return;
    // A curve that is no line of a spread indicator is deleted on its own, and the current pointer
    // is cleared so that it does not outlive the curve. Indicator lines are left to
    // DropSpreadIndexes below.
    if (!FindSpreadIndexByCurve(pCurve)) {
        DelCurve(pCurve);
        if (m_pCurveCurrent == pCurve)
            m_pCurveCurrent = nullptr;
    }
    // One indicator at a time: the list empties and the spread owns the axis again.
    DropSpreadIndexes();
    if (CChartCurve* pSpread = GetSpreadCurve(kCurveSpread)) {
        CChartRegion* pSub = pSpread->GetChartRegion();
        // The flag is taken from every curve in the region before the spread gets it, so exactly
        // one curve there carries ECFDependent afterwards.
        for (int i = 0; pSub && i < pSub->GetCurveNum(); ++i)
            pSub->GetCurve(i)->RemoveFlag(ECFDependent);
        pSpread->AddFlag(ECFDependent);
    }
    for (INT_PTR i = 0; i < m_SubRegions.GetSize(); ++i)
        if (m_SubRegions[i].m_pSubRegionMain)
            m_SubRegions[i].m_pSubRegionMain->SetDrawFlag(ERDFAll);
    if (m_hWnd)
        Invalidate();
}

void CIoViewTrendFiArbitrage::DeleteCurrentIndex()
{
    // Only a current curve from the spread's list is handled here; with none, or with any other
    // curve, the base class decides.
    if (m_pCurveCurrent && FindSpreadIndexByCurve(m_pCurveCurrent))
        DelSpreadIndexCurve(m_pCurveCurrent);
    else
        CIoViewChart::DeleteCurrentIndex();
}

void CIoViewTrendFiArbitrage::OnToggleSubIndex()
{
    CChartCurve* pFirst = nullptr;
    // The first curve of the first record stands for the whole indicator. If it is found the
    // indicator is removed, otherwise the one named by m_StrSubIndexName is added.
    if (m_pSpreadData && m_pSpreadData->GetIndexParamNum() > 0) {
        CArray<CChartCurve*, CChartCurve*> aCurves;
        GetIndexParamCurves(m_pSpreadData->GetIndexParam(0), aCurves);
        pFirst = aCurves.GetSize() > 0 ? aCurves[0] : nullptr;
    }
    if (pFirst && FindSpreadIndexByCurve(pFirst)) {
        DelSpreadIndexCurve(pFirst);
        m_iShowSubIndex = 0;
    } else {
        m_iShowSubIndex = AddSpreadSubIndex(m_StrSubIndexName);
    }
    ReDrawAysnc();
}

// ---- menus and commands -----------------------------------------------------------------------------

void CIoViewTrendFiArbitrage::OnRegionMenu(CChartRegion* pRegion, CChartCurve* pCurve, CNodeSequence* pNodes,
                                           CNodeData* pNode, int x, int y)
{
    if (!IsRegionSplitDone() || m_MerchParamArray.IsEmpty())
        return;
    // Stored before any menu opens, because the commands chosen from it carry no curve: delete,
    // for example, passes null and falls back on m_pCurveCurrent.
    m_pRegionCurrent = pRegion;
    m_pCurveCurrent = pCurve;
    (void)pNodes, (void)pNode;
    bool bSpreadArea = false;
    // Only the main region of a sub region counts as spread area. A click elsewhere gets the
    // common menu even while an indicator is shown.
    for (INT_PTR i = 0; i < m_SubRegions.GetSize(); ++i)
        bSpreadArea = bSpreadArea || (pRegion && m_SubRegions[i].m_pSubRegionMain == pRegion);
    CChartCurve* pIndexCurve = nullptr;
    if (m_pSpreadData && m_pSpreadData->GetIndexParamNum() > 0) {
        CArray<CChartCurve*, CChartCurve*> aCurves;
        GetIndexParamCurves(m_pSpreadData->GetIndexParam(0), aCurves);
        pIndexCurve = aCurves.GetSize() > 0 ? aCurves[0] : nullptr;
    }
    if (bSpreadArea && pIndexCurve && FindSpreadIndexByCurve(pIndexCurve)) {
        // The indicator's own menu: edit, explain, tune or delete it.
        pIndexCurve->SetSelected(true);
        DoRegionIndexMenu(pRegion, pIndexCurve, x, y);
        return;
    }
    CPoint ptScreen(x, y);
    // x and y are client coordinates, while the popup is tracked in screen coordinates. Without a
    // window they are used as they are.
    if (m_hWnd)
        ClientToScreen(&ptScreen);
    CNewMenu Menu;
    CNewMenu* pPopup = LoadCurveMenuPopup(Menu);
    if (!pPopup)
        return;
    AppendCommonHeadMenu(pPopup, false, 0);
    // The toggle entry needs a name, since AddSpreadSubIndex refuses an empty one.
    if (!m_StrSubIndexName.IsEmpty()) {
        pPopup->AppendMenu(MF_SEPARATOR);
        pPopup->AppendODMenu(LgConvertTS(m_StrSubIndexName), MF_STRING, kCmdToggleSubIndex);
    }
    pPopup->AppendMenu(MF_SEPARATOR);
    AppendCommonTailMenu(pPopup, 0);
    TrackChartMenu(pPopup, ptScreen);
    Menu.DestroyMenu();
}

void CIoViewTrendFiArbitrage::OnFiCommand(UINT nId)
{
    // The handled result is dropped here; callers that need it use OnFiArbitrageCommand directly.
    OnFiArbitrageCommand(nId);
}

bool CIoViewTrendFiArbitrage::OnFiArbitrageCommand(UINT nId)
{
    switch (nId) {
    case kCmdIndexDelete:
        DelSpreadIndexCurve(nullptr);
        return true;
    case kCmdIndexEdit:
        EditIndexFormula();
        return true;
    case kCmdIndexHelp:
        ShowIndexHelp();
        return true;
    case kCmdIndexParams:
        AdjustIndexParams();
        return true;
    case kCmdToggleSubIndex:
        OnToggleSubIndex();
        return true;
    default:
        // The rest of the range does nothing here.
        return nId >= 32781 && nId <= 32880;
    }
}

void CIoViewTrendFiArbitrage::OnDropCurve(CChartRegion* pSrc, CChartCurve* pCurve, CChartRegion* pDest)
{
    (void)pSrc;
    // A drop outside every region arrives as a null destination and deletes the curve.
    if (pDest)
        DoDropCurve(pCurve, pDest);
    else
        DelCurve(pCurve);
    OnCurvesChanged();
    OnVDataMerchKLineUpdate(m_pMerchXml, 0);
}

// ---- keys -------------------------------------------------------------------------------------------

int CIoViewTrendFiArbitrage::ShownNodeCount() const
{
    // Counts the nodes of the main region's dependent curve, and gives 0 when the region, the
    // curve or its nodes are absent. The key handlers rely on that to do nothing on an empty
    // chart.
    CChartCurve* pCurve = m_pRegionMain ? m_pRegionMain->GetDependentCurve() : nullptr;
    CNodeSequence* pNodes = pCurve ? pCurve->GetNodes() : nullptr;
    return pNodes ? pNodes->GetSize() : 0;
}

// Needs a main region and an index from 0 to ShownNodeCount() - 1; the key handlers check both
// before calling. The cross is switched on in all regions together.
void CIoViewTrendFiArbitrage::PlaceCross(int iIndex, bool bMoveFloat)
{
    if (!m_pRegionMain->IsActiveCross()) {
        m_pRegionMain->ActiveCross(true);
        for (INT_PTR i = 0; i < m_SubRegions.GetSize(); ++i)
            if (m_SubRegions[i].m_pSubRegionMain)
                m_SubRegions[i].m_pSubRegionMain->ActiveCross(true);
    }
    int x = 0;
    if (m_pRegionMain->NodeToClientX(iIndex, x)) {
        m_pRegionMain->SetCrossPoint(CPoint(x, m_pRegionMain->GetRectCurves().CenterPoint().y));
        if (bMoveFloat)
            AdjustFloatCtrlPos(x);
        if (CDC* pOverlay = m_pRegionMain->BeginOverlay(0)) {
            m_pRegionMain->DrawCross(pOverlay, x, 0, 2);
            m_pRegionMain->EndOverlay();
        }
    } else {
        // The node has no x position at present, so just its index is kept. Left and Right read
        // m_iNodeCross and go on from there.
        m_pRegionMain->m_iNodeCross = iIndex;
    }
    ReDrawAllRegions();
}

void CIoViewTrendFiArbitrage::OnKeyHome()
{
    if (m_pRegionMain && m_pRegionMain->GetDependentCurve() && ShownNodeCount() > 0)
        PlaceCross(0, false);
}

void CIoViewTrendFiArbitrage::OnKeyEnd()
{
    // Taken once, so the test and the index n - 1 rest on the same count.
    const int n = ShownNodeCount();
    if (m_pRegionMain && m_pRegionMain->GetDependentCurve() && n > 0)
        PlaceCross(n - 1, false);
}

void CIoViewTrendFiArbitrage::OnKeyLeft()
{
    const int n = ShownNodeCount();
    if (!m_pRegionMain || !m_pRegionMain->GetDependentCurve() || n <= 0)
        return;
    int i = n - 1;
    if (m_pRegionMain->IsActiveCross()) {
        const int c = m_pRegionMain->m_iNodeCross;
        // Steps back and wraps to the last node. With n = 5, a cross on 3 goes to 2, one on 0 goes
        // to 4, and a leftover index of 7 also goes to 4. An inactive cross starts at 4.
        i = (c <= 0 || c > n - 1) ? n - 1 : c - 1;
    }
    PlaceCross(i, true);
}

void CIoViewTrendFiArbitrage::OnKeyRight()
{
    const int n = ShownNodeCount();
    if (!m_pRegionMain || !m_pRegionMain->GetDependentCurve() || n <= 0)
        return;
    int i = 0;
    if (m_pRegionMain->IsActiveCross()) {
        const int c = m_pRegionMain->m_iNodeCross;
        // The mirror of OnKeyLeft: with n = 5, node 2 goes to 3, while 4, anything above it and -1
        // go to 0. An inactive cross starts at 0.
        i = (c < 0 || c >= n - 1) ? 0 : c + 1;
    }
    PlaceCross(i, true);
}

void CIoViewTrendFiArbitrage::OnKeyUp()
{
    // The day count has to change before the legs are updated, because their bars are laid out on
    // the new days.
    SetTrendMultiDay(fiarb::SpreadDaysAfterKey(m_iDayCount, true), 1, 1);
    // The bars held already are laid on the new days at once; the rest follow as they come.
    OnVDataMerchKLineUpdate(m_pLeg1, 0);
    OnVDataMerchKLineUpdate(m_pLeg2, 0);
    if (m_pRegionMain)
        m_pRegionMain->SetDrawFlag(ERDFAll);
    ReDrawAysnc();
}

void CIoViewTrendFiArbitrage::OnKeyDown()
{
    // Same steps as OnKeyUp; false asks SpreadDaysAfterKey for the other direction.
    SetTrendMultiDay(fiarb::SpreadDaysAfterKey(m_iDayCount, false), 1, 1);
    // The bars held already are laid on the new days at once; the rest follow as they come.
    OnVDataMerchKLineUpdate(m_pLeg1, 0);
    OnVDataMerchKLineUpdate(m_pLeg2, 0);
    if (m_pRegionMain)
        m_pRegionMain->SetDrawFlag(ERDFAll);
    ReDrawAysnc();
}
