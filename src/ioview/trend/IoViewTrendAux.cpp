// The intraday chart's series built from the quote service's plug-in data: the lead line and
// long/short sticks of the two benchmark indexes, the fixed curves of the special sub-charts,
// the call-auction nodes with their window and ranges, and their requests and pushes.
#include "ioview/trend/IoViewTrend.h"

#include "centerhub/AbsCenterManager.h"
#include "centerhub/PluginDataStore.h"
#include "commonlib/GmtTime.h"
#include "commonlib/NumberFormat.h"
#include "indicalc/FormulaLib.h"
#include "plotcore/Drawers.h"
#include "quotemodel/Merch.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

constexpr uint32_t kRatioCurveFlags = 0x308100;
constexpr uint32_t kLeadCurveFlags = 0x308104;
// Neither creation value above contains this bit, so FindAverageCurve, which searches by it, does
// not pick up the ratio or lead curve by the flags they were created with.
constexpr uint32_t kAverageCurveFlag = 0x40000;

// SaveMinute changes its argument in place, hence the local copy. The once-a-minute series take
// their node ids from here; the auction nodes keep the raw record time instead.
CGmtTime MinuteOf(int64_t iTime)
{
    CGmtTime t(iTime);
    SaveMinute(t);
    return t;
}

void SetPostfix(CChartCurve* pCurve, const CString& Str)
{
    if (pCurve && pCurve->GetNodes())
        pCurve->GetNodes()->SetNamePostfix(Str);
}

// ":" and the last node's value, when the sequence holds nodes.
void SetLastValuePostfix(CChartCurve* pCurve, int iDecimals)
{
    // On an empty sequence the index below would be -1, so the postfix is left as it was. Callers
    // therefore set a zero postfix first and let this overwrite it.
    CNodeSequence* p = pCurve ? pCurve->GetNodes() : nullptr;
    if (!p || p->GetSize() == 0)
        return;
    p->SetNamePostfix(L":" + Float2String(p->GetNodes()[p->GetSize() - 1].m_fClose, iDecimals, true, false, false));
}

void Empty(CChartCurve* pCurve)
{
    if (pCurve && pCurve->GetNodes())
        pCurve->GetNodes()->RemoveAll();
}

}  // namespace

// ---- records of the center manager ---------------------------------------------------------------

const std::vector<T_GeneralNormal>* CIoViewTrend::GetGeneralRecords() const
{
    // The result is null without a center manager or an instrument, and callers test it before
    // use. The vector belongs to the store and is reached through a const pointer, so it is
    // neither changed nor freed here.
    const CPluginDataStore* p = m_pAbsCenterManager ? m_pAbsCenterManager->GetPluginDataStore() : nullptr;
    return p && m_pMerchXml ? p->GetGeneralNormal(m_pMerchXml->GetMarketId(), m_pMerchXml->GetCode()) : nullptr;
}

const std::vector<T_MerchTrendIndex>* CIoViewTrend::GetTrendIndexRecords() const
{
    // The key is the main data's instrument, not m_pMerchXml as in the two neighbouring getters.
    // RequestAuxData builds its trend index request from the same instrument.
    T_MerchNodeUserData* pMain = GetMainData();
    CMerch* pMerch = pMain ? pMain->m_pMerchNode : nullptr;
    const CPluginDataStore* p = m_pAbsCenterManager ? m_pAbsCenterManager->GetPluginDataStore() : nullptr;
    return p && pMerch ? p->GetMerchTrendIndex(pMerch->GetMarketId(), pMerch->GetCode()) : nullptr;
}

const std::vector<T_MerchAuction>* CIoViewTrend::GetAuctionRecords() const
{
    const CPluginDataStore* p = m_pAbsCenterManager ? m_pAbsCenterManager->GetPluginDataStore() : nullptr;
    return p && m_pMerchXml ? p->GetMerchAuction(m_pMerchXml->GetMarketId(), m_pMerchXml->GetCode()) : nullptr;
}

float CIoViewTrend::GetLotSize() const
{
    // A scale below 1, or no instrument at all, counts as 1, so callers can divide volumes by the
    // result without checking for zero.
    const int iLot = m_pMerchXml ? m_pMerchXml->m_Market.m_MarketInfo.m_iVolScale : 1;
    return iLot < 1 ? 1.0f : float(iLot);
}

CChartCurve* CIoViewTrend::FindAverageCurve() const
{
    // The null test sits in the loop condition, so a missing main region simply falls through to
    // nullptr. The first curve carrying the flag wins.
    for (int i = 0; m_pRegionMain && i < m_pRegionMain->GetCurveNum(); ++i)
        if (CChartCurve* p = m_pRegionMain->GetCurve(i); p && (p->GetFlag() & kAverageCurveFlag))
            return p;
    return nullptr;
}

// ---- the benchmark indexes -------------------------------------------------------------------------

BOOL CIoViewTrend::IsBenchmarkIndex(const CMerch* pMerch)
{
    // Market and code must both match, because the same digits can be listed as a different
    // instrument on another exchange.
    if (!pMerch)
        return FALSE;
    return (pMerch->GetMarketId() == 0 && pMerch->GetCode() == L"000001") ||
           (pMerch->GetMarketId() == 1000 && pMerch->GetCode() == L"399001");
}

// Creates the curve on the first call that finds main data and a main region; later calls just
// report that it exists. m_pRatioNodes owns the sequence and the curve receives a raw pointer, so
// the sequence must stay alive as long as the curve uses it.
BOOL CIoViewTrend::CreateRatioCurve()
{
    T_MerchNodeUserData* pMain = GetMainData();
    if (!m_pRatioCurve && pMain && m_pRegionMain) {
        m_pRatioCurve = m_pRegionMain->CreateCurve(kRatioCurveFlags);
        m_pRatioCurve->SetTitle(CString());
        m_pRatioCurve->AttatchDrawer(new CIndexDrawer(this, 6, 0, 1, 0xFF000000, 0));
        m_pRatioNodes = std::make_unique<CNodeSequence>();
        m_pRatioNodes->SetUserData(pMain);
        m_pRatioCurve->AttatchNodes(m_pRatioNodes.get());
        m_pRatioCurve->SetAxisYType(GetAxisYType());
    }
    return m_pRatioCurve != nullptr;
}

// The lead line and the average curve take turns: a benchmark index shows the lead line and hides
// the average, anything else does the reverse. Both flags have to change together, or the chart
// would show both lines or neither.
void CIoViewTrend::UpdateLeadCurve()
{
    T_MerchNodeUserData* pMain = GetMainData();
    if (!pMain || !m_pMerchXml || !m_pRegionMain)
        return;
    CChartCurve* pAverage = FindAverageCurve();
    if (!IsBenchmarkIndex(m_pMerchXml)) {
        if (m_pLeadCurve) {
            Empty(m_pLeadCurve);
            m_pLeadCurve->AddFlag(ECFHidden);
        }
        if (pAverage)
            pAverage->RemoveFlag(ECFHidden);
        return;
    }
    if (!m_pLeadCurve) {
        m_pLeadCurve = m_pRegionMain->CreateCurve(kLeadCurveFlags);
        m_pLeadCurve->SetTitle(CString());
        m_pLeadCurve->AttatchDrawer(new CChartDrawer(this, 1));
        m_pLeadNodes = std::make_unique<CNodeSequence>();
        m_pLeadNodes->SetName(CString());
        m_pLeadNodes->SetUserData(pMain);
        m_pLeadCurve->AttatchNodes(m_pLeadNodes.get());
        m_pLeadCurve->SetColor(GetIoViewColor(E_SysColor(1)));
        m_pLeadCurve->SetAxisYType(GetAxisYType());
    }
    CNodeSequence* pNodes = m_pLeadCurve->GetNodes();
    pNodes->RemoveAll();
    // The records hold a rise while the nodes must hold prices, so each rise is converted through
    // a percent axis against the reference price, whatever axis type the chart itself uses.
    // Without a positive reference price the curve stays empty.
    const float fBase = GetTrendReferPrice();
    const std::vector<T_GeneralNormal>* pRecords = GetGeneralRecords();
    if (pRecords && fBase > 0) {
        CPriceToAxisYObject Percent;
        Percent.SetAxisYType(EAYTPercent);
        for (const T_GeneralNormal& r : *pRecords) {
            CNodeData n;
            n.m_iID = MinuteOf(r.m_iTime).GetTime();
            // A record that cannot be converted is left out, with no placeholder node added for
            // its minute.
            if (!Percent.AxisYToPriceYByBase(r.m_fLeadRise, fBase, n.m_fClose))
                continue;
            pNodes->Add(n);
        }
    }
    TrimToShowRange(pNodes);
    m_pLeadCurve->RemoveFlag(ECFHidden);
    if (pAverage)
        pAverage->AddFlag(ECFHidden);
}

// Normalises the buy/sell balance of the shown minutes and lays it out on the main region's
// current axis. The node values therefore depend on the axis range as well as on the records, and
// have to be rebuilt when that range changes.
void CIoViewTrend::UpdateRatioCurve()
{
    if (!CreateRatioCurve())
        return;
    // This runs before the history check below, so a history chart still gets its lead line
    // updated while its sticks are left untouched.
    UpdateLeadCurve();
    T_MerchNodeUserData* pMain = GetMainData();
    if (!pMain || !pMain->m_pMerchNode || m_bHistoryTrend)
        return;
    // The ranges are recalculated after the lead line is refilled and before the axis minimum and
    // maximum are read; in another order the sticks would be sized for the previous range.
    CalcRegionsMinMax(true);
    CNodeSequence* pNodes = m_pRatioCurve->GetNodes();
    const std::vector<T_GeneralNormal>* pRecords = GetGeneralRecords();
    const CPriceToAxisYObject& Axis = m_pRatioCurve->GetAxisYCalcObject();
    float fBasePrice = 0, fBase = 0;
    const float fLo = Axis.GetAxisYMin(), fHi = Axis.GetAxisYMax();
    // Written as !(fHi > fLo), the test rejects a NaN bound as well as an empty range. Failing any
    // condition clears the sticks, so none remain from an earlier instrument or scale.
    if (!pRecords || GetMerchKind(pMain->m_pMerchNode) != ERTExp || !IsBenchmarkIndex(pMain->m_pMerchNode) ||
        !Axis.HasRange() || !(fHi > fLo) || !m_pRatioCurve->GetAxisBaseY(fBasePrice)) {
        pNodes->RemoveAll();
        return;
    }
    // The curve answers its base as a price; the sticks are laid out on the axis (a percentage
    // axis has its base line at 0).
    if (!Axis.PriceYToAxisYByBase(fBasePrice, fBasePrice, fBase)) {
        pNodes->RemoveAll();
        return;
    }
    // The sticks reach at most a third of the way from the base line to the top.
    const float fTop = (fHi - fBase) / 3 + fBase;
    // With a base of 0 and a top of 3 on the axis, fTop is 1 and the span is 1.
    const float fSpan = fTop - fBase;
    pNodes->RemoveAll();
    for (const T_GeneralNormal& r : *pRecords) {
        CNodeData n;
        n.m_iID = MinuteOf(r.m_iTime).GetTime();
        const float fSum = r.m_fBuyAmount + r.m_fSellAmount;
        // Buying 30 against selling 10 gives 20 / 40 = 0.5. A minute without any amount gives 0
        // rather than a division by zero.
        n.m_fClose = fSum == 0 ? 0.0f : (r.m_fBuyAmount - r.m_fSellAmount) / fSum;
        pNodes->Add(n);
    }
    // Trimming comes before the search for the largest value, so a minute outside the shown range
    // cannot shrink the visible sticks.
    TrimToShowRange(pNodes);
    if (pNodes->GetSize() == 0) {
        pNodes->RemoveAll();
        return;
    }
    float fMax = -FLT_MAX, fMin = FLT_MAX;
    for (const CNodeData& n : pNodes->GetArray())
        fMax = std::max(fMax, n.m_fClose), fMin = std::min(fMin, n.m_fClose);
    // The larger magnitude of both signs is the divisor, which keeps the proportion between long
    // and short sticks and limits the downward ones to the same length as the upward ones.
    const float fA = std::max(std::fabs(fMax), std::fabs(fMin));
    for (CNodeData& n : pNodes->GetArray()) {
        // With a base of 0, a span of 1 and ratios of 0.5 and -0.25, fA is 0.5 and the sticks end
        // at 1 and -0.5. If all ratios are 0, or the base is not below the top, they lie flat on
        // the base line.
        const float fAxis = fA > 0 && fSpan > 0 ? n.m_fClose / fA * fSpan + fBase : fBase;
        float fPrice = 0;
        // The layout was done in axis units, but the curve's nodes hold prices, so the position is
        // converted back. A failed conversion marks the node with KInvalidNodeValue instead of
        // leaving the raw ratio in it.
        n.m_fClose = m_pRatioCurve->AxisYToPriceY(fAxis, fPrice) ? fPrice : KInvalidNodeValue;
    }
    TrimToShowRange(pNodes);
}

// Applies the same either-or visibility as UpdateLeadCurve, but creates no curve and reads no
// records. Leaving a benchmark index also empties the lead line, so it needs UpdateLeadCurve to be
// filled again.
void CIoViewTrend::ShowLeadCurve()
{
    CChartCurve* pAverage = FindAverageCurve();
    if (IsBenchmarkIndex(m_pMerchXml)) {
        if (m_pLeadCurve)
            m_pLeadCurve->RemoveFlag(ECFHidden);
        if (pAverage)
            pAverage->AddFlag(ECFHidden);
        return;
    }
    if (m_pLeadCurve) {
        Empty(m_pLeadCurve);
        m_pLeadCurve->AddFlag(ECFHidden);
    }
    if (pAverage)
        pAverage->RemoveFlag(ECFHidden);
}

void CIoViewTrend::ShowIndexAuxCurves()
{
    if (!GetMainData() || !m_pMerchXml || !m_pRegionMain)
        return;
    ShowLeadCurve();
    // The ratio curve is only hidden here and keeps its nodes, unlike the lead line, which is
    // emptied.
    if (m_pRatioCurve) {
        if (IsBenchmarkIndex(m_pMerchXml))
            m_pRatioCurve->RemoveFlag(ECFHidden);
        else
            m_pRatioCurve->AddFlag(ECFHidden);
    }
}

// ---- special sub-charts ----------------------------------------------------------------------------

void CIoViewTrend::UpdateAuxCurves()
{
    T_MerchNodeUserData* pMain = GetMainData();
    if (!pMain || !pMain->m_pMerchNode)
        return;
    // UpdateRatioCurve calls UpdateLeadCurve itself, so one branch is enough. The other branch is
    // still needed for ordinary instruments, because it hides the lead line and brings the average
    // back.
    if (IsBenchmarkIndex(pMain->m_pMerchNode))
        UpdateRatioCurve();
    else
        UpdateLeadCurve();
    // Just the sub-chart of the current kind is rebuilt.
    switch (GetCurTrendKind()) {
    case kTrendKindVolRatio: UpdateVolumeRatioCurve(); break;
    case kTrendKindBuySell: UpdateBuySellForceCurves(); break;
    case kTrendKindAuction: UpdateAuctionNodes(); break;
    case kTrendKindLongShort: UpdateLongShortCurve(); break;
    case kTrendKindRiseFall: UpdateRiseFallCurves(); break;
    default: break;
    }
}

namespace {

// A one-line chart: its curve (bottom curve kind iCurve) emptied, then filled with one value a
// minute from the records when the chart is on show.
template <class T, class F>
void UpdateSingleChart(CIoViewTrend& View, int iCurve, bool bShow, const std::vector<T>* pRecords, F value)
{
    CChartCurve* pCurve = View.GetBottomCurve(iCurve);
    if (!pCurve || !pCurve->GetNodes())
        return;
    // The zero postfix goes in first because SetLastValuePostfix changes nothing when no node
    // survives.
    SetPostfix(pCurve, L":0.00");
    CNodeSequence* pNodes = pCurve->GetNodes();
    // Emptying precedes the check for being on show, so a chart that is not on show does not keep
    // old values.
    pNodes->RemoveAll();
    if (!bShow || !pRecords)
        return;
    for (const T& r : *pRecords) {
        CNodeData n;
        n.m_iID = MinuteOf(r.m_iTime).GetTime();
        n.m_fClose = value(r);
        pNodes->Add(n);
    }
    View.TrimToShowRange(pNodes);
    // Set after trimming, so the figure in the name is the last value in the shown range, not the
    // last one received.
    SetLastValuePostfix(pCurve, 2);
}

}  // namespace

void CIoViewTrend::UpdateLongShortCurve()
{
    // The fixed bottom curves are filled only while the view has exactly two sub-regions; with any
    // other number the call leaves them as they are.
    if (!GetMainData() || m_SubRegions.GetSize() != 2)
        return;
    UpdateSingleChart(*this, 1, GetCurTrendKind() == kTrendKindLongShort && IsBenchmarkIndex(m_pMerchXml),
                      GetGeneralRecords(), [](const T_GeneralNormal& r) {
                          // The same balance as in UpdateRatioCurve, but left unscaled: buying 10
                          // against selling 30 is plotted as -0.5.
                          const float fSum = r.m_fBuyAmount + r.m_fSellAmount;
                          return fSum == 0 ? 0.0f : (r.m_fBuyAmount - r.m_fSellAmount) / fSum;
                      });
}

namespace {

// Two curves of counts or volumes and their difference as sticks around the middle of the
// larger values' range (hi_i, lo_i: the larger and smaller of record i's two values).
template <class T, class F1, class F2>
void FillPairCurves(CChartCurve* p1, CChartCurve* p2, CChartCurve* pDiff, const std::vector<T>& aRecords, F1 first,
                    F2 second)
{
    // fL starts at 0 rather than FLT_MAX, so the range includes zero even when every value is
    // positive.
    float fH = -FLT_MAX, fL = 0;
    for (const T& r : aRecords) {
        const float a = first(r), b = second(r);
        fH = std::max(fH, std::max(a, b));
        fL = std::min(fL, std::min(a, b));
    }
    // Without records fH would still be -FLT_MAX and the base set at the end would be a huge
    // negative number.
    if (aRecords.empty())
        fH = 0;
    // For the pairs (300, 100) and (200, 400), fH is 400, fL is 0 and the middle is 200. The
    // differences become 200 / 2 + 200 = 300 and -200 / 2 + 200 = 100. Halving keeps them within 0
    // to 400, the range of the two curves, when no value is negative.
    const float fMid = (fH - fL) / 2;
    for (const T& r : aRecords) {
        CNodeData n;
        n.m_iID = MinuteOf(r.m_iTime).GetTime();
        n.m_fClose = first(r);
        p1->GetNodes()->Add(n);
        n.m_fClose = second(r);
        p2->GetNodes()->Add(n);
        n.m_fClose = (first(r) - second(r)) / 2 + fMid;
        pDiff->GetNodes()->Add(n);
    }
    // The sticks rise and fall around the middle value.
    pDiff->SetPriceBase(fMid);
}

// A pair chart: its two curves and their difference (bottom curve kinds iFirst ... iFirst + 2)
// emptied, then filled from the records when the chart is on show.
template <class T, class F1, class F2>
void UpdatePairChart(CIoViewTrend& View, int iFirst, bool bShow, const std::vector<T>* pRecords, F1 first, F2 second)
{
    CChartCurve* aCurves[3] = {View.GetBottomCurve(iFirst), View.GetBottomCurve(iFirst + 1),
                               View.GetBottomCurve(iFirst + 2)};
    // All three curves and their sequences must exist before any is touched; FillPairCurves relies
    // on this and uses them without checks.
    for (CChartCurve* p : aCurves)
        if (!p || !p->GetNodes())
            return;
    SetPostfix(aCurves[0], L":0");
    SetPostfix(aCurves[1], L":0");
    for (CChartCurve* p : aCurves)
        Empty(p);
    if (!bShow || !pRecords)
        return;
    FillPairCurves(aCurves[0], aCurves[1], aCurves[2], *pRecords, first, second);
    for (CChartCurve* p : aCurves)
        View.TrimToShowRange(p->GetNodes());
    SetLastValuePostfix(aCurves[0], 0);
    SetLastValuePostfix(aCurves[1], 0);
}

}  // namespace

void CIoViewTrend::UpdateRiseFallCurves()
{
    if (!GetMainData() || m_SubRegions.GetSize() != 2)
        return;
    // Takes bottom curve kinds 2, 3 and 4. The counts are read as unsigned before they become
    // float.
    UpdatePairChart(*this, 2, GetCurTrendKind() == kTrendKindRiseFall && IsBenchmarkIndex(m_pMerchXml),
                    GetGeneralRecords(), [](const T_GeneralNormal& r) { return float(uint32_t(r.m_iRiseCount)); },
                    [](const T_GeneralNormal& r) { return float(uint32_t(r.m_iFallCount)); });
}

void CIoViewTrend::UpdateVolumeRatioCurve()
{
    if (!GetMainData() || m_SubRegions.GetSize() != 2)
        return;
    // Unlike the long/short and rise/fall charts, this one is not limited to the benchmark
    // indexes.
    UpdateSingleChart(*this, 5, GetCurTrendKind() == kTrendKindVolRatio, GetTrendIndexRecords(),
                      [](const T_MerchTrendIndex& r) { return r.m_fVolumeRatio; });
}

void CIoViewTrend::UpdateBuySellForceCurves()
{
    if (!GetMainData() || m_SubRegions.GetSize() != 2)
        return;
    // GetLotSize is at least 1, so the divisions are defined. With a lot of 100, a volume of
    // 12,500 is plotted as 125.
    const float fLot = GetLotSize();
    UpdatePairChart(*this, 6, GetCurTrendKind() == kTrendKindBuySell, GetTrendIndexRecords(),
                    [fLot](const T_MerchTrendIndex& r) { return r.m_fBuyVolume / fLot; },
                    [fLot](const T_MerchTrendIndex& r) { return r.m_fSellVolume / fLot; });
}

// ---- the call auction ------------------------------------------------------------------------------

BOOL CIoViewTrend::GetAuctionWindow(CGmtTime& Start, CGmtTime& End)
{
    T_MerchNodeUserData* pMain = GetMainData();
    if (!pMain || !pMain->m_TrendTradingDayInfo.m_bInit || !pMain->m_pMerchNode ||
        !IsStockReportType(GetMerchKind(pMain->m_pMerchNode)))
        return FALSE;
    // The window hangs on the opening day of the main data's trading day, not on the current
    // clock, and is refused until that information is initialised. Start and End are left unset on
    // FALSE.
    CGmtTime Day = pMain->m_TrendTradingDayInfo.GetTimeInfo().m_TimeOpen;
    SaveDay(Day);
    // 09:15 to 09:25 China time in GMT.
    Start = Day + CGmtTimeSpan(0, 1, 15, 0);
    // China is eight hours ahead of GMT and keeps no summer time, so 09:25 there is 01:25 GMT all
    // year and a fixed offset is enough.
    End = Day + CGmtTimeSpan(0, 1, 25, 0);
    return TRUE;
}

BOOL CIoViewTrend::IsInAuctionWindow(const CGmtTime& Time)
{
    CGmtTime Start, End;
    // Both ends belong to the window. An instrument without an auction window gives FALSE for any
    // time.
    return GetAuctionWindow(Start, End) && Start <= Time && Time <= End;
}

BOOL CIoViewTrend::CreateAuctionNodes()
{
    T_MerchNodeUserData* pMain = GetMainData();
    if (!m_pAuctionNodes && pMain) {
        m_pAuctionNodes = std::make_unique<CNodeSequence>();
        m_pAuctionNodes->SetUserData(pMain);
    }
    return m_pAuctionNodes != nullptr;
}

void CIoViewTrend::UpdateAuctionNodes()
{
    T_MerchNodeUserData* pMain = GetMainData();
    if (!pMain || !CreateAuctionNodes() || !m_pMerchXml)
        return;
    // Cleared before the remaining checks, so an instrument without a window, reference price or
    // records ends up with no nodes rather than the previous ones.
    m_pAuctionNodes->RemoveAll();
    CGmtTime Start, End;
    const std::vector<T_MerchAuction>* pRecords = GetAuctionRecords();
    if (!pMain->m_TrendTradingDayInfo.m_bInit || !GetAuctionWindow(Start, End) || !(GetTrendReferPrice() > 0) ||
        !pRecords)
        return;
    const float fLot = GetLotSize();
    for (const T_MerchAuction& r : *pRecords) {
        // The raw time is kept as the id, without MinuteOf, so several records within one minute
        // stay distinguishable.
        const int64_t t = r.m_iTime;
        if (t < Start.GetTime() || t > End.GetTime())
            continue;
        CNodeData n;
        n.m_iID = t;
        n.m_fClose = r.m_fPrice;
        n.m_fVolume = r.m_fVolume / fLot;
        // The open field carries the direction digit here, not a price: the character '2' is
        // stored as 2.
        n.m_fOpen = float(r.m_cDirection - '0');
        m_pAuctionNodes->Add(n);
    }
}

// The curve's region decides the unit: in the main region the range is in percent of the reference
// price, elsewhere it is in volume. The outputs may have been overwritten even when the result is
// FALSE, so use them only after TRUE.
BOOL CIoViewTrend::GetAuctionRange(CChartCurve* pCurve, float& fMin, float& fMax)
{
    if (!pCurve || !m_pAuctionNodes || m_pAuctionNodes->GetSize() == 0)
        return FALSE;
    if (pCurve->GetChartRegion() == m_pRegionMain) {
        const float fBase = GetTrendReferPrice();
        if (fBase == 0)
            return FALSE;
        // The bounds start inverted. If all nodes are invalid they stay that way, and the
        // comparison at the end reports that there is no range.
        fMin = FLT_MAX, fMax = -FLT_MAX;
        for (const CNodeData& n : m_pAuctionNodes->GetArray())
            if (!(n.m_dwFlag & ENFInvalid))
                fMin = std::min(fMin, n.m_fClose), fMax = std::max(fMax, n.m_fClose);
        if (fMax >= fMin) {
            CPriceToAxisYObject Percent;
            Percent.SetAxisYType(EAYTPercent);
            Percent.PriceYToAxisYByBase(fMin, fBase, fMin);
            Percent.PriceYToAxisYByBase(fMax, fBase, fMax);
        }
        return fMax >= fMin;
    }
    return GetAuctionVolumeRange(TRUE, fMin, fMax);
}

BOOL CIoViewTrend::GetAuctionVolumeRange(BOOL bUse, float& fMin, float& fMax)
{
    if (!bUse || !m_pAuctionNodes || m_pAuctionNodes->GetSize() == 0)
        return FALSE;
    // The lower bound is fixed at 0, so volumes are measured from zero. With no valid node fMax
    // stays at -FLT_MAX and the result is FALSE.
    fMin = 0, fMax = -FLT_MAX;
    for (const CNodeData& n : m_pAuctionNodes->GetArray())
        if (!(n.m_dwFlag & ENFInvalid))
            fMax = std::max(fMax, n.m_fVolume);
    return fMax >= fMin;
}

BOOL CIoViewTrend::GetAuctionAxisObject(BOOL bPriceRegion, CPriceToAxisYObject& Object)
{
    if (bPriceRegion) {
        CChartCurve* pCurve = m_pRegionMain ? m_pRegionMain->GetAxisCurve() : nullptr;
        if (!pCurve)
            return FALSE;
        Object = pCurve->GetAxisYCalcObject();
        return TRUE;
    }
    // The volume part expects exactly one sub-region, whereas the fixed bottom curves need two.
    if (m_SubRegions.GetSize() != 1 || !m_SubRegions[0].m_pSubRegionMain)
        return FALSE;
    if (CChartCurve* pCurve = m_SubRegions[0].m_pSubRegionMain->GetAxisCurve()) {
        Object = pCurve->GetAxisYCalcObject();
        return TRUE;
    }
    // Without an axis curve to copy from, the mapping is built from the auction volumes
    // themselves.
    float fMin = 0, fMax = 0;
    if (!GetAuctionVolumeRange(TRUE, fMin, fMax))
        return FALSE;
    Object.SetAxisYType(EAYTNormal);
    Object.SetAxisYRange(fMin, fMax);
    // The region's rows, as the chart library maps its curves (two pixels in from the edges).
    CChartRegion* pSub = m_SubRegions[0].m_pSubRegionMain;
    const CRect rc = pSub->GetRectCurves();
    // Rows are relative to the top of the region's view. With the view starting at 100 and the
    // curves spanning 110 to 200, the mapping runs from 12 to 98.
    Object.SetRectY(rc.top - pSub->GetRectView().top + 2, rc.bottom - pSub->GetRectView().top - 2);
    return Object.GetAxisYMax() >= Object.GetAxisYMin();
}

// ---- requests --------------------------------------------------------------------------------------

BOOL CIoViewTrend::RequestAuxData()
{
    // TRUE means that there is an instrument, not that something was requested; a stock on another
    // chart kind sends nothing here.
    T_MerchNodeUserData* pMain = GetMainData();
    CMerch* pMerch = pMain ? pMain->m_pMerchNode : nullptr;
    if (!pMerch)
        return FALSE;
    const int iKind = GetCurTrendKind();
    // This depends on the instrument alone and not on the chart kind, because the lead line and
    // the sticks in the main region need the figures under any sub-chart.
    if (IsBenchmarkIndex(pMerch)) {
        // The service keeps the figures under the exchange's share market (the index's + 1).
        CMmiReqGeneralNormal Req;
        Req.m_iMarketId = pMerch->GetMarketId() + 1;
        DoRequestViewData(Req, 0, 1);
    }
    if (IsStockReportType(GetMerchKind(pMerch))) {
        if (iKind == kTrendKindAuction) {
            CMmiReqMerchAution Req;
            Req.m_iMarketId = pMerch->GetMarketId();
            Req.m_StrMerchCode = pMerch->GetCode();
            DoRequestViewData(Req, 0, 1);
        } else if (iKind == kTrendKindBuySell || iKind == kTrendKindVolRatio) {
            CMmiReqMerchTrendIndex Req;
            Req.m_iMarketId = pMerch->GetMarketId();
            Req.m_StrMerchCode = pMerch->GetCode();
            DoRequestViewData(Req, 0, 1);
        }
    }
    // The timer is started only if a push was actually requested and the window exists. Calling
    // SetTimer again with the same id replaces the running timer instead of adding another.
    if (RequestAuxPush() && m_hWnd)
        SetTimer(kTimerSubChartPush, kAuxPushPeriod, nullptr);
    return TRUE;
}

// The result tells the caller whether a push was requested. The auction chart has no push request
// here, so for a stock on that chart it is FALSE and RequestAuxData starts no timer.
BOOL CIoViewTrend::RequestAuxPush()
{
    T_MerchNodeUserData* pMain = GetMainData();
    CMerch* pMerch = pMain ? pMain->m_pMerchNode : nullptr;
    if (!pMerch)
        return FALSE;
    BOOL bSent = FALSE;
    if (IsBenchmarkIndex(pMerch)) {
        CMmiReqAddPushGeneralNormal Req;
        Req.m_iMarketId = pMerch->GetMarketId() + 1;
        DoRequestViewData(Req, 0, 1);
        bSent = TRUE;
    } else if (IsStockReportType(GetMerchKind(pMerch))) {
        const int iKind = GetCurTrendKind();
        if (iKind == kTrendKindBuySell || iKind == kTrendKindVolRatio) {
            CMmiReqAddPushMerchTrendIndex Req;
            Req.m_iMarketId = pMerch->GetMarketId();
            Req.m_StrMerchCode = pMerch->GetCode();
            DoRequestViewData(Req, 0, 1);
            bSent = TRUE;
        }
    }
    return bSent;
}

// ---- shown range and sub-chart state ------------------------------------------------------------------

void CIoViewTrend::TrimToShowRange(CNodeSequence* pNodes)
{
    // Keeps one contiguous slice of the sequence, so the nodes must be in ascending time order.
    // Without a known show range the sequence is left whole.
    CGmtTime Start, End;
    if (!pNodes || !GetShowTimeRange(Start, End) || pNodes->GetSize() == 0)
        return;
    int a = -1, b = -1;
    pNodes->LookupEx(Start.GetTime(), a);
    pNodes->LookupEx(End.GetTime(), b);
    std::vector<CNodeData>& v = pNodes->GetArray();
    // The looked-up positions may lie just outside the range and are moved inwards. For ids 10,
    // 20, 30, 40 and a range of 15 to 35, positions 0 and 3 become 1 and 2, leaving 20 and 30.
    if (a >= 0 && a <= b && b < int(v.size())) {
        if (v[size_t(a)].m_iID < Start.GetTime())
            ++a;
        if (v[size_t(b)].m_iID > End.GetTime())
            --b;
        if (a <= b) {
            // The tail is erased first; erasing the head first would shift the elements and make b
            // point at the wrong node.
            v.erase(v.begin() + b + 1, v.end());
            v.erase(v.begin(), v.begin() + a);
            return;
        }
    }
    // Reached when no node lies inside the range, so nothing outside it is left to draw.
    pNodes->RemoveAll();
}

BOOL CIoViewTrend::ValidateSubIndexName()
{
    CStringArray aNames;
    // A missing instrument is treated like one that is not of kind ERTExp and gets type 2.
    const int iStockType = m_pMerchXml && GetMerchKind(m_pMerchXml) == ERTExp ? 1 : 2;
    CFormulaLib::instance()->GetAllowNames(0x200001, aNames, iStockType);
    bool bFound = false;
    for (INT_PTR i = 0; i < aNames.GetSize() && !bFound; ++i)
        bFound = aNames[i] == m_StrSubIndexName;
    // A name that is still allowed is kept. Otherwise the first allowed one replaces it, and an
    // empty list clears the name, which makes the result FALSE.
    if (!bFound)
        m_StrSubIndexName = aNames.GetSize() > 0 ? aNames[0] : CString();
    return !m_StrSubIndexName.IsEmpty();
}
