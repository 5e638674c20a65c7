// The K-line view's special trend indicators (Stelmar, Falcor) with the timer that confirms
// the newest special node when a bar closes, their menus, and the cloud indicators: the
// server-defined formulas of a strategy and the indicators whose answers come from the
// cloud service.
#include "ioview/kline/IoViewKLine.h"

#include "centerhub/AbsCenterManager.h"
#include "centerhub/ReportScheme.h"
#include "ctrlpack/NewMenu.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"

#include <algorithm>
#include <ctime>

namespace {

// How long after a bar's close time OnSaneIndexTimer still accepts a tick for that bar.
constexpr int64_t kSaneCloseWindowSeconds = 10;

}  // namespace

// ---- special indicators ---------------------------------------------------------------------------

void CIoViewKLine::ShowStelmarIndex()
{
    // The Stelmar, Falcor and trend displays exclude each other, so switching one on here switches
    // the other two off.
    m_bShowSaneIndex = TRUE;
    m_bShowFalcorIndex = FALSE;
    m_bShowTrendIndex = FALSE;
    ReDrawAysnc();
    m_aMenuIndexNames.RemoveAll();
}

void CIoViewKLine::ShowFalcorIndex()
{
    m_bShowFalcorIndex = TRUE;
    m_bShowSaneIndex = FALSE;
    m_bShowTrendIndex = FALSE;
    ReDrawAysnc();
    m_aMenuIndexNames.RemoveAll();
}

// Unlike ShowStelmarIndex and ShowFalcorIndex, the menu route also clears the selected region's
// indicator, sets the main indicator name and recalculates. An id other than these two changes
// nothing.
void CIoViewKLine::OnSpecialIndexMenu(UINT nId)
{
    if (nId == kCmdStelmar) {
        ClearSelectedRegionIndex();
        m_bShowSaneIndex = TRUE;
        m_bShowFalcorIndex = FALSE;
        m_bShowTrendIndex = FALSE;
        m_StrMainIndexName = kStelmarName;
    } else if (nId == kCmdFalcor) {
        ClearSelectedRegionIndex();
        m_bShowSaneIndex = FALSE;
        m_bShowFalcorIndex = TRUE;
        m_StrMainIndexName = kFalcorName;
    } else {
        return;
    }
    // Without a first record the flags and the name stay set, but nothing is recalculated or
    // redrawn.
    if (T_MerchNodeUserData* pData = IdxFirstRecord()) {
        m_bRecalcSaneHistory = true;
        UpdateMainMerchKLine(pData, false);
        ReDrawAysnc();
        m_aMenuIndexNames.RemoveAll();
    }
}

// Calculates the newest special node from the first record's bars and writes it into
// m_aSaneIndexNodes. The type follows the Falcor flag, and Stelmar is used whenever that flag is
// off. bDone reports whether the node is final, which the timer uses to decide when to stop.
bool CIoViewKLine::IdxSaneCalcLatest(T_MerchNodeUserData* pData, bool bFutures, bool& bDone)
{
    const int iType = m_bShowFalcorIndex ? EITFalcor : EITStelmar;
    // The calculation gets its own copy of the bars, so the record's array is not handed out.
    CArray<CKLine, CKLine&> aBars;
    aBars.SetSize(pData->m_aKLinesFull.GetSize());
    for (INT_PTR i = 0; i < aBars.GetSize(); ++i)
        aBars[i] = pData->m_aKLinesFull[i];
    // The EMA result is calculated once and reused while the pointer is set. The unique pointer
    // owns it.
    if (!m_pSaneEmaOut)
        m_pSaneEmaOut.reset(CalcIndexEMAForSane(aBars, iType));
    bDone = false;
    return CalcLatestSaneIndex(0, bFutures, m_pSaneEmaOut.get(), aBars, m_aSaneIndexNodes, GetSaneServerTime().GetTime(),
                               bDone, iType);
}

// Each tick falls into one of four cases: the market is closed, the bar has not closed yet, the
// bar closed within the last ten seconds, or that window was missed. Ticks of other timers are
// ignored.
void CIoViewKLine::OnSaneIndexTimer(UINT nId)
{
    T_MerchNodeUserData* pData = IdxFirstRecord();
    if (!pData || !pData->m_pMerchNode || nId != kTimerSaneIndex)
        return;
    CMerch* pMerch = pData->m_pMerchNode;
    const CGmtTime Now = GetSaneServerTime();
    const bool bFutures = CReportScheme::IsFuture(pMerch->GetReportType());
    bool bDone = false;
    // After the close there is no time window and no look at m_aSaneMerchs. Each tick calculates
    // and redraws until the node is final, and then the timer stops.
    if (IsSaneMarketClosed(pMerch)) {
        IdxSaneCalcLatest(pData, bFutures, bDone);
        ReDrawAysnc();
        if (bDone) {
            m_bSaneTimerOn = FALSE;
            StopSaneIndexTimer();
        }
        return;
    }
    // With a next update time of 1000, ticks up to 999 return here, ticks from 1000 to 1010
    // calculate, and a tick at 1011 arms the timer for the next bar.
    if (Now < m_SaneNextUpdateTime)
        return;
    if (Now.GetTime() > m_SaneNextUpdateTime.GetTime() + kSaneCloseWindowSeconds) {
        // Too late for this bar: the next bar's close time is taken and the timer armed again.
        m_bSaneTimerOn = FALSE;
        StopSaneIndexTimer();
        ResetSaneIndexTimer();
        return;
    }
    // Merchandise whose node has already been confirmed in the window is not calculated again. The
    // comparison is by pointer.
    for (INT_PTR i = 0; i < m_aSaneMerchs.GetSize(); ++i)
        if (m_aSaneMerchs[i] == pMerch)
            return;
    IdxSaneCalcLatest(pData, bFutures, bDone);
    // While the node is not final the timer keeps running and the next tick tries again. The chart
    // is redrawn only once, when the node is confirmed.
    if (bDone) {
        m_bSaneTimerOn = FALSE;
        StopSaneIndexTimer();
        m_aSaneMerchs.Add(pMerch);
        ReDrawAysnc();
    }
}

bool CIoViewKLine::GetSaneIndexNode(int iIndex, T_SaneIndexNode& Node)
{
    // Node is left untouched when the index is out of range, so callers must look at the return
    // value.
    if (iIndex < 0 || iIndex >= m_aSaneIndexNodes.GetSize())
        return false;
    Node = m_aSaneIndexNodes[iIndex];
    return true;
}

CString CIoViewKLine::GetStelmarShowName() const
{
    return LgConvertTS(CString(kStelmarName));
}

CGmtTime CIoViewKLine::GetSaneServerTime()
{
    CAbsCenterManager* pCenter = GetCenterManager();
    // Without a center manager the local clock stands in for the server's. Both count seconds
    // since the epoch, so the comparisons in the timer still work.
    return pCenter ? pCenter->GetServerTime() : CGmtTime(int64_t(std::time(nullptr)));
}

bool CIoViewKLine::IsSaneMarketClosed(CMerch* pMerch)
{
    return BePassedCloseTime(pMerch) != FALSE;
}

void CIoViewKLine::StopSaneIndexTimer()
{
    // KillTimer needs an existing window. The m_bSaneTimerOn flag is not changed here; the timer
    // handler clears it itself before calling.
    if (m_hWnd)
        KillTimer(kTimerSaneIndex);
}

// ---- special indicator menus ----------------------------------------------------------------------

int CIoViewKLine::BuildStelmarIndexMenu(CNewMenu* pMenu)
{
    CFormulaLib* pLib = CFormulaLib::instance();
    // -1 means that no menu could be built, while 0 means that it was built without finding any
    // entry.
    if (!pMenu || !IdxFirstRecord() || !m_pMerchXml || !pLib)
        return -1;
    m_aMenuIndexNames.RemoveAll();
    pLib->GetStelmarSpecialIndexNames(m_aMenuIndexNames);
    CStringArray aShown;
    GetRegionIndexNames(m_pRegionMain, aShown);
    // Names already shown in the main region are removed before the ids are given out. An id
    // stands for a position in this list, so the list must not change between building the menu
    // and handling the choice.
    RemoveStringsIn(m_aMenuIndexNames, aShown);
    int iCount = 0;
    // Stelmar is drawn by the view through a flag and has its own command. It is offered only for
    // the main region and only while it is off.
    if (m_pRegionCurrent && m_pRegionCurrent == m_pRegionMain && !m_bShowSaneIndex) {
        pMenu->AppendODMenu(GetStelmarShowName(), MF_OWNERDRAW, kCmdStelmar);
        iCount = 1;
    }
    const bool bIndex = IdxIsIndexMerch();
    for (INT_PTR i = 0; i < m_aMenuIndexNames.GetSize() && i < 200; ++i) {
        CFormularContent* pFormula = GetFomular(m_aMenuIndexNames[i]);
        if (!pFormula)
            continue;
        // Known formulas are counted before the stock type is checked, so the result can be larger
        // than the number of items appended.
        ++iCount;
        // Stock type 1 is for indexes only and 2 for everything except indexes; other values fit
        // both. A type 1 formula is therefore left out on an ordinary stock.
        if ((pFormula->m_iStockType == 1 && !bIndex) || (pFormula->m_iStockType == 2 && bIndex))
            continue;
        // The id comes from the list position, not from the number of items. If the second of
        // three names is skipped, the two items get offsets 0 and 2 and still find their names.
        pMenu->AppendODMenu(PadTitleValueText(pFormula->name, pFormula->descripion, 1), MF_OWNERDRAW,
                            UINT_PTR(kCmdIndexMenuFirst + i));
    }
    return iCount;
}

void CIoViewKLine::GetKorvaneIndexNames(CStringArray& aNames)
{
    // The list is emptied before the checks, so a failure leaves no names from an earlier
    // merchandise.
    aNames.RemoveAll();
    CFormulaLib* pLib = CFormulaLib::instance();
    if (!m_pMerchXml || !pLib)
        return;
    if (pLib->GetGroup2FormularsByName(kKorvaneGroup, aNames))
        SortStringsNoCase(aNames);
}

int CIoViewKLine::BuildKorvaneIndexMenu(CNewMenu* pMenu)
{
    if (!pMenu || !IdxFirstRecord() || !m_pMerchXml)
        return -1;
    GetKorvaneIndexNames(m_aKorvaneIndexNames);
    // With the main region current, the sub-region pick is reset to 0.
    if (m_pRegionCurrent && m_pRegionCurrent == m_pRegionMain)
        m_iPickSubRegion = 0;
    const bool bIndex = IdxIsIndexMerch();
    int iCount = 0;
    // At most 100 names get an id, which bounds the id range counted from kCmdKorvaneFirst.
    for (INT_PTR i = 0; i < m_aKorvaneIndexNames.GetSize() && i < 100; ++i) {
        ++iCount;
        CFormularContent* pFormula = GetFomular(m_aKorvaneIndexNames[i]);
        if (!pFormula || (pFormula->m_iStockType == 1 && !bIndex) || (pFormula->m_iStockType == 2 && bIndex))
            continue;
        pMenu->AppendODMenu(LgConvertTS(PadTitleValueText(pFormula->name, pFormula->descripion, 1)), MF_OWNERDRAW,
                            UINT_PTR(kCmdKorvaneFirst + i));
    }
    return iCount;
}

void CIoViewKLine::OnKorvaneIndexMenu(UINT nId)
{
    // The subtraction is signed, so an id below the first command gives a negative position that
    // the range check rejects. The list must be the one BuildKorvaneIndexMenu filled.
    const INT_PTR iPos = INT_PTR(nId) - kCmdKorvaneFirst;
    if (iPos >= 0 && iPos < m_aKorvaneIndexNames.GetSize())
        AddShowIndex(m_aKorvaneIndexNames[iPos], 0, 0, 1);
}

// ---- the strategy's server-defined formulas -----------------------------------------------------------

bool CIoViewKLine::GetVirtualCloudBanner(T_VirtualCloudBanner& Banner)
{
    // The banner record: its formula (whose name is the strategy's cloud identifier), its
    // merchandise, the pending strategy indicator and the rotation-index wish.
    Banner.pFormula = m_StrategyBar.m_pFormula;
    Banner.pMerch = m_StrategyBar.m_pMerch;
    // This points at the bar's own string, not at a copy. Emptying it through the banner uses up
    // the pending request.
    Banner.pPendingIndex = &m_StrategyBar.m_StrStrategyText;
    Banner.bRotationIndex = m_StrategyBar.m_bRotationIndex != 0;
    Banner.StrRotationIndex = T_StrategyNames::RotationIndex();
    Banner.StrCloudId = Banner.pFormula ? Banner.pFormula->name : CString();
    // The other fields are filled even when the result is false.
    return Banner.pFormula != nullptr && Banner.pMerch != nullptr;
}

void CIoViewKLine::GetVirtualCloudFormulas(const CString& StrCloudId, const CString& StrCode,
                                           std::vector<CFormularContent*>& aOut)
{
    if (CFormulaLib* pLib = CFormulaLib::instance())
        pLib->GetVirtualCloudFomulars(StrCloudId, aOut, StrCode);
}

namespace {

bool KlBannerActive(const CIoViewKLine::T_VirtualCloudBanner& b)
{
    // Stricter than the result of GetVirtualCloudBanner: the formula must also be of kind 4 before
    // indicators are added or removed.
    return b.pFormula && b.pMerch && b.pFormula->m_eFormularType == 4;
}

CString KlBannerCode(CMerch* pMerch)
{
    return CIoViewKLine::GetStrategyMerchCode(pMerch);
}

}  // namespace

// Adds the strategy's indicators to the chart: first the pending one left by a banner command,
// then the formulas listed for the merchandise. Nothing happens unless the banner has a
// merchandise and a kind 4 formula.
void CIoViewKLine::ShowVirtualCloudIndexes()
{
    T_VirtualCloudBanner Banner;
    if (!GetVirtualCloudBanner(Banner) || !KlBannerActive(Banner))
        return;
    std::vector<CFormularContent*> aFormulas;
    GetVirtualCloudFormulas(Banner.StrCloudId, KlBannerCode(Banner.pMerch), aFormulas);
    // The number of sub-chart formulas decides how the height is shared out below.
    const int nSub = int(std::count_if(aFormulas.begin(), aFormulas.end(),
                                       [](const CFormularContent* p) { return p && (p->flag & EFFSubChart); }));
    auto show = [&](const CString& StrName, int iHeight) {
        CFormularContent* pFormula = GetFomular(StrName);
        if (!pFormula)
            return;
        // A formula with both flags goes to the main chart. There an existing indicator is removed
        // and added afresh, while an existing sub-chart is left as it is.
        if (pFormula->flag & EFFMainChart) {
            if (CheckIndexExist(StrName))
                DelMainRegionByName(StrName);
            AddIndexToMainRegion(StrName);
        } else if ((pFormula->flag & EFFSubChart) && !CheckIndexExist(StrName)) {
            AddSubRegionByName(StrName, 1, 0, 1, iHeight);
        }
    };
    if (Banner.pPendingIndex && !Banner.pPendingIndex->IsEmpty()) {
        show(LgConvertTS(*Banner.pPendingIndex), 0);
        // Once shown the request is emptied, or the next call would show the same indicator again.
        Banner.pPendingIndex->Empty();
    }
    const CString StrRotation = LgConvertTS(Banner.StrRotationIndex);
    // Sub-charts share a height of 200: one gets 200 and three get 66 each. With none the value
    // stays 200, which also avoids a division by zero.
    const int iHeight = nSub == 1 ? 200 : nSub > 0 ? 200 / nSub : 200;
    for (CFormularContent* p : aFormulas) {
        if (!p)
            continue;
        const CString StrName = LgConvertTS(p->name);
        // The rotation index stays out unless the banner asks for it. AddVirtualCloudIndex adds or
        // removes it separately.
        if (StrName == StrRotation && !Banner.bRotationIndex)
            continue;
        show(StrName, iHeight);
    }
    if (m_pRegionMain)
        m_pRegionMain->NestSizeAll();
}

void CIoViewKLine::HideVirtualCloudIndexes()
{
    T_VirtualCloudBanner Banner;
    if (!GetVirtualCloudBanner(Banner) || !KlBannerActive(Banner))
        return;
    std::vector<CFormularContent*> aFormulas;
    GetVirtualCloudFormulas(Banner.StrCloudId, CString(), aFormulas);
    auto hide = [&](const CString& StrName) {
        CFormularContent* pFormula = GetFomular(StrName);
        // Only indicators that are on the chart are removed, so hiding twice does no harm.
        if (!pFormula || !CheckIndexExist(StrName))
            return;
        if (pFormula->flag & EFFMainChart)
            DelMainRegionByName(StrName);
        else if (pFormula->flag & EFFSubChart)
            DelSubRegionByName(StrName, false);
    };
    for (CFormularContent* p : aFormulas)
        if (p)
            hide(LgConvertTS(p->name));
    if (Banner.pPendingIndex && !Banner.pPendingIndex->IsEmpty()) {
        hide(LgConvertTS(*Banner.pPendingIndex));
        // Hiding also cancels a pending request that was never shown.
        Banner.pPendingIndex->Empty();
    }
    if (m_pRegionMain)
        m_pRegionMain->NestSizeAll();
}

int CIoViewKLine::AddVirtualCloudIndex(bool bShow)
{
    T_VirtualCloudBanner Banner;
    if (!GetVirtualCloudBanner(Banner) || !KlBannerActive(Banner))
        return 0;
    const CString StrName = LgConvertTS(Banner.StrRotationIndex);
    std::vector<CFormularContent*> aFormulas;
    GetVirtualCloudFormulas(Banner.StrCloudId, KlBannerCode(Banner.pMerch), aFormulas);
    // The rotation index is touched only if it is among the formulas listed for this merchandise.
    // Names are compared after conversion, the same form in which they are added to the chart. The
    // check applies to removal as well.
    if (std::none_of(aFormulas.begin(), aFormulas.end(),
                     [&](const CFormularContent* p) { return p && LgConvertTS(p->name) == StrName; }))
        return 0;
    if (bShow)
        AddShowIndex(StrName, 0, 0, 1);
    else
        RemoveIndexByName(StrName);
    return 0;
}
