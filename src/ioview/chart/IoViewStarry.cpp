// The scatter chart's model: axis values, ranges, the two mappings, stars, the block shown,
// the block configuration's notices and the settings element.
#include "ioview/chart/IoViewStarry.h"
#include "line5/Line5Blocks.h"
#include "line5/Line5Program.h"

#include "app/MainFrm.h"
#include "centerhub/AbsCenterManager.h"
#include "centerhub/ReportScheme.h"
#include "centerhub/UserBlockManager.h"
#include "ioview/base/IoViewManager.h"
#include "ioview/base/MPIChildFrame.h"
#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchData.h"
#include "quotemodel/MerchManager.h"

#include <tinyxml.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>

// Turns the stocks and indexes of a block into star rectangles on the chart. A member's cached
// price and its finance record give two axis values, the members together give the ranges, and the
// ranges with the axis rectangles give the pixel that PlaceStar stores in m_mapStars. That map is
// derived data: a change of range, coordinate mode or star size has to clear and refill it. Block
// changes, from the settings element or from the block configuration, go through LoadBlock, which
// drops the state of the former block before it calculates ranges and places stars.
IMPLEMENT_DYNCREATE(CIoViewStarry, CIoViewBase)

const int CIoViewStarry::kMenuAxisKinds[23] = {6,  11, 12, 15, 16, 24, 17, 89, 26, 27, 76, 77,
                                               78, 79, 80, 81, 82, 83, 84, 85, 86, 87, 88};

namespace {

// F1..F12 of the finance record are its words 9..20.
float StarryFinanceF(const CFinanceDataNew* pFinance, int n)
{
    // F1 is word 9, hence the offset of 8. A missing record reads as zero, so finance kinds need
    // no null check of their own.
    return pFinance ? pFinance->GetWord(8 + n) : 0.f;
}

std::string StarryUtf8(const CString& s) { return std::string(CT2A(s, CP_UTF8)); }

// Null gives an empty string, so the text of a missing XML attribute can be passed straight in.
CString StarryWide(const char* psz) { return psz ? CString(CA2W(psz, CP_UTF8)) : CString(); }

}  // namespace

CIoViewStarry::CIoViewStarry()
{
    // The last entry only holds the place of the custom tab. It repeats the values of the first
    // one, which is why SelectAxisTabFor leaves it out of its search and takes that tab's name
    // from m_CustomPair.
    m_aPresets = {T_XYAxisType(77, 6, L"价盘"), T_XYAxisType(84, 6, L"价资"), T_XYAxisType(17, 15, L"涨量比"),
                  T_XYAxisType(77, 15, L"涨盘"), T_XYAxisType(26, 15, L"涨换"), T_XYAxisType(77, 6, L"价盘")};
    m_CurPair = m_aPresets[0];
    m_CustomPair = T_XYAxisType(m_aPresets[0].m_iXType, m_aPresets[0].m_iYType, L"自定义");
}

CIoViewStarry::~CIoViewStarry()
{
    DeleteImages();
    if (m_bListening)
        if (CBlockConfig* pConfig = CBlockConfig::PureInstance())
            pConfig->RemoveListener(this);
    m_bListening = false;
}

// ---- axis values --------------------------------------------------------------------------------------------

double CIoViewStarry::CalcKindValue(int iKind, const CRealtimePrice& P, const CFinanceDataNew* F)
{
    // A kind that is not listed, or whose divisor is zero, yields 0 and not an error, so such a
    // member still gets a star at zero.
    switch (iKind) {
    case 6: return P.m_fPriceNew;
    case 11: return P.m_fVolumeTotal;
    case 12: return P.m_fAmountTotal;
    case 15:
        // Percent change against the previous close: 11 after 10 gives 10. Without the check a
        // current price of 0 would show as -100, and a previous close of 0 would divide by zero.
        if (P.m_fPriceNew == 0 || P.m_fPricePrevClose == 0)
            return 0;
        return (double(P.m_fPriceNew) - P.m_fPricePrevClose) / P.m_fPricePrevClose * 100.0;
    case 16:
        if (P.m_fPriceHigh == 0 || P.m_fPriceLow == 0 || P.m_fPricePrevClose == 0)
            return 0;
        return (double(P.m_fPriceHigh) - P.m_fPriceLow) * 100.0 / P.m_fPricePrevClose;
    case 17: return P.m_fVolumeRate;
    case 24: {
        double b = 0, s = 0;
        for (int i = 0; i < 5; ++i) {
            b += double(int64_t(P.GetBuyVolume(i)));
            s += double(int64_t(P.GetSellVolume(i)));
        }
        // Balance of the five bid and ask levels in percent: 300 bid against 100 ask gives 200 *
        // 100 / 400 = 50. Bids alone give 100, asks alone -100, and an empty book 0.
        return b + s == 0 ? 0 : (b - s) * 100.0 / (b + s);
    }
    case 26: return P.m_fTradeRate;
    case 27: return P.m_fPeRate;
    case 75: return P.m_fCapticalFlow;
    case 87: return double(StarryFinanceF(F, 3)) * P.m_fPriceNew;
    case 88: return StarryFinanceF(F, 1);
    case 89: return P.m_fSellVolume == 0 ? 0 : double(P.m_fBuyVolume) / P.m_fSellVolume;
    default:
        // Kinds 76 to 86 run in step with F2 to F12: 76 - 74 = 2 and 86 - 74 = 12. F1 lies outside
        // that run and has kind 88.
        if (iKind >= 76 && iKind <= 86)
            return StarryFinanceF(F, iKind - 74);
        return 0;
    }
}

const CRealtimePrice* CIoViewStarry::CachedPrice(CMerch* pMerch) const
{
    // The pointer goes into the map's own storage, so it holds only until that entry is erased.
    // Axis values are read from this cache and not from the merchandise's live record, so stars
    // and ranges move only when the cache does.
    const auto it = m_mapPrices.find(pMerch);
    return it == m_mapPrices.end() ? nullptr : &it->second;
}

double CIoViewStarry::CalcAxisValue(CMerch* pMerch, int iKind) const
{
    const CRealtimePrice* pPrice = pMerch ? CachedPrice(pMerch) : nullptr;
    if (!pPrice)
        return 0;
    return CalcKindValue(iKind, *pPrice, pMerch->m_pFinanceData);
}

bool CIoViewStarry::GetAxisValues(CMerch* pMerch, double& x, double& y) const
{
    // The live record only has to exist; the numbers come from the cache. When false is returned,
    // x and y may already hold a value that is not finite, so callers must not use them.
    if (!pMerch || !m_bReady || !pMerch->m_pRealtimePrice)
        return false;
    const CRealtimePrice* pPrice = CachedPrice(pMerch);
    if (!pPrice)
        return false;
    x = CalcKindValue(m_CurPair.m_iXType, *pPrice, pMerch->m_pFinanceData);
    y = CalcKindValue(m_CurPair.m_iYType, *pPrice, pMerch->m_pFinanceData);
    return std::isfinite(x) && std::isfinite(y);
}

CString CIoViewStarry::GetUnitText(double fUnit)
{
    // Exact comparison of doubles works here because UnitOf builds its result by multiplying by
    // 10000, which stays exact at these sizes.
    if (fUnit == 1)
        return CString();
    if (fUnit == 1e4)
        return L"[X 万]";
    if (fUnit == 1e8)
        return L"[X 亿]";
    if (fUnit == 1e12)
        return L"[X 万亿]";
    CString Str;
    Str.Format(L"[X%.0f]", fUnit);
    return Str;
}

double CIoViewStarry::UnitOf(double fMax)
{
    double fUnit = 1;
    // The negated test catches NaN as well as zero and negatives. Only the maximum counts, so a
    // range from -50000 to 5 keeps the unit 1. For 25,000,000 one step gives the unit 10000 and a
    // shown value of 2500; exactly 10000 is already divided, to 1.
    if (!(fMax > 0) || !std::isfinite(fMax))
        return fUnit;
    while (fMax / fUnit >= 10000)
        fUnit *= 10000;
    return fUnit;
}

// ---- ranges -------------------------------------------------------------------------------------------------

void CIoViewStarry::CalcRanges(bool bRedraw)
{
    // The start values are inverted so that the first usable member replaces all four. The lower
    // bound is -FLT_MAX because FLT_MIN is the smallest positive normal number, not the most
    // negative one.
    double xMin = FLT_MAX, xMax = -double(FLT_MAX), yMin = FLT_MAX, yMax = -double(FLT_MAX);
    for (CMerch* pMerch : m_aMembers) {
        double x = 0, y = 0;
        if (!pMerch->m_pRealtimePrice || !GetAxisValues(pMerch, x, y))
            continue;
        xMin = std::min(xMin, x);
        xMax = std::max(xMax, x);
        yMin = std::min(yMin, y);
        yMax = std::max(yMax, y);
    }
    // The minimum is still above the maximum only when no member gave values; the range then
    // collapses to 0..0, which the mapping treats as a zero span.
    if (xMin > xMax)
        xMin = xMax = 0;
    if (yMin > yMax)
        yMin = yMax = 0;
    SetRanges(xMin, xMax, yMin, yMax, bRedraw);
}

void CIoViewStarry::SetRanges(double fXMin, double fXMax, double fYMin, double fYMax, bool bRedraw)
{
    // The ranges must be set before the stars are placed, since PlaceStars maps through them. The
    // map is cleared because PlaceStar leaves an old rectangle alone when it fails, and a star now
    // outside the range would otherwise stay visible.
    m_XRange = {fXMin, fXMax};
    m_YRange = {fYMin, fYMax};
    m_fXUnit = UnitOf(fXMax);
    m_fYUnit = UnitOf(fYMax);
    m_mapStars.clear();
    PlaceStars(m_aMembers);
    if (bRedraw && m_hWnd)
        RefreshPanels();
}

bool CIoViewStarry::CheckRangeChange(CMerch* pMerch, bool bRescale, bool* pOutside)
{
    bool bOutside = false;
    double x = 0, y = 0;
    // A member without usable values counts as inside, so it cannot start a rescale.
    if (GetAxisValues(pMerch, x, y))
        bOutside = x < m_XRange.m_fMin || x > m_XRange.m_fMax || y < m_YRange.m_fMin || y > m_YRange.m_fMax;
    if (pOutside)
        *pOutside = bOutside;
    // Started once and not again until it ran: arrivals closer than 200 ms apart would
    // otherwise put the rescale off for as long as they keep coming.
    if (bOutside && bRescale && m_hWnd && !m_bRescalePending) {
        m_bRescalePending = true;
        SetTimer(kTimerRescale, 200, nullptr);
    }
    return bOutside;
}

// ---- mapping ------------------------------------------------------------------------------------------------

float CIoViewStarry::LogOf(double v)
{
    // Mirrored around zero so that negative changes can be drawn too: 99 gives 2, 0 gives 0 and
    // -99 gives -2. ExpOf takes 2 back to 99.
    return v >= 0 ? float(std::log10(1.0 + v)) : float(-std::log10(1.0 - v));
}

double CIoViewStarry::ExpOf(double t)
{
    return t >= 0 ? double(float(std::pow(10.0, t) - 1.0)) : double(float(1.0 - std::pow(10.0, -t)));
}

bool CIoViewStarry::ValueToPoint(double x, double y, CPoint& pt) const
{
    const bool bLog = m_iCoordinate == 1;
    auto f = [bLog](double v) { return bLog ? double(LogOf(v)) : v; };
    bool bOk = true;
    // Each axis is judged separately: a value out of range sets that coordinate to -1 and makes
    // the result false, while the other coordinate is still calculated.
    if (x < m_XRange.m_fMin || x > m_XRange.m_fMax) {
        pt.x = -1;
        bOk = false;
    } else {
        const double span = f(m_XRange.m_fMax) - f(m_XRange.m_fMin);
        // A range of 0 to 100 on an axis 500 pixels wide starting at 40 puts 25 at 40 + 125 = 165.
        // With a zero span, as when all members share one value, the star goes to the left edge
        // instead of dividing by zero.
        pt.x = span > 0 ? m_rcXAxis.left + int(m_rcXAxis.Width() * (f(x) - f(m_XRange.m_fMin)) / span) : m_rcXAxis.left;
    }
    if (y < m_YRange.m_fMin || y > m_YRange.m_fMax) {
        pt.y = -1;
        bOk = false;
    } else {
        const double span = f(m_YRange.m_fMax) - f(m_YRange.m_fMin);
        // Client coordinates grow downwards, so the offset is taken from the bottom and the
        // minimum lies there.
        pt.y = span > 0 ? m_rcYAxis.bottom - int(m_rcYAxis.Height() * (f(y) - f(m_YRange.m_fMin)) / span)
                        : m_rcYAxis.bottom;
    }
    return bOk;
}

bool CIoViewStarry::PointToValue(int px, int py, double* pX, double* pY) const
{
    const bool bLog = m_iCoordinate == 1;
    auto toValue = [bLog](double offset, double extent, const T_Range& r) {
        if (extent <= 0)
            return r.m_fMin;
        if (!bLog)
            return offset * (r.m_fMax - r.m_fMin) / extent + r.m_fMin;
        // The pixel offset is interpolated between the logarithms and then turned back, the
        // reverse of ValueToPoint. Single precision can carry the result slightly past an end of
        // the range, so it is clamped; this requires a minimum not above the maximum.
        const double lo = LogOf(r.m_fMin), hi = LogOf(r.m_fMax);
        const double v = ExpOf(lo + offset * (hi - lo) / extent);
        return std::clamp(v, r.m_fMin, r.m_fMax);
    };
    bool bOk = true;
    // Either pointer may be null to leave that axis out. A pixel off the axis gives the range
    // minimum and a false result. The right and bottom edges count as inside, unlike in PtInRect,
    // so that the ends of both ranges can be reached.
    if (pX) {
        *pX = m_XRange.m_fMin;
        if (px >= m_rcXAxis.left && px <= m_rcXAxis.right)
            *pX = toValue(px - m_rcXAxis.left, m_rcXAxis.Width(), m_XRange);
        else
            bOk = false;
    }
    if (pY) {
        *pY = m_YRange.m_fMin;
        if (py >= m_rcYAxis.top && py <= m_rcYAxis.bottom)
            *pY = toValue(m_rcYAxis.bottom - py, m_rcYAxis.Height(), m_YRange);
        else
            bOk = false;
    }
    return bOk;
}

bool CIoViewStarry::PointToDisplayValue(int px, int py, double* pX, double* pY) const
{
    const bool bOk = PointToValue(px, py, pX, pY);
    if (pX && m_fXUnit != 0)
        *pX /= m_fXUnit;
    if (pY && m_fYUnit != 0)
        *pY /= m_fYUnit;
    return bOk;
}

// ---- stars --------------------------------------------------------------------------------------------------

bool CIoViewStarry::PlaceStar(CMerch* pMerch)
{
    double x = 0, y = 0;
    CPoint pt;
    // On failure the map stays untouched, which is why a full rebuild clears it first.
    if (!GetAxisValues(pMerch, x, y) || !ValueToPoint(x, y, pt))
        return false;
    const int r = m_iStarRadius;
    m_mapStars[pMerch] = CRect(pt.x - r, pt.y - r, pt.x + r, pt.y + r);
    return true;
}

int CIoViewStarry::PlaceStars(const std::vector<CMerch*>& aMerchs)
{
    int n = 0;
    for (CMerch* pMerch : aMerchs)
        n += PlaceStar(pMerch) ? 1 : 0;
    return n;
}

CMerch* CIoViewStarry::StarAtPoint(CPoint pt) const
{
    // The map is ordered by pointer, so where stars overlap the winner depends on addresses and
    // not on drawing order. PtInRect leaves out the right and bottom edges: a radius of 5 catches
    // offsets from -5 to 4.
    for (const auto& [pMerch, rc] : m_mapStars)
        if (rc.PtInRect(pt))
            return pMerch;
    return nullptr;
}

void CIoViewStarry::ReplacePendingStars()
{
    if (m_aReplace.empty())
        return;
    PlaceStars(m_aReplace);
    m_aReplace.clear();
}

// ---- the block ----------------------------------------------------------------------------------------------

void CIoViewStarry::FillBlock(const CBlockLikeMarket& Src, T_Block& Block)
{
    // Starting from a fresh record keeps fields that are not copied here from carrying over from
    // the former block. The array copy duplicates pointers, not merchandise.
    Block = T_Block();
    Block.m_StrName = Src.m_blockInfo.m_StrBlockName;
    Block.m_iServerId = Src.m_blockInfo.m_iBlockId;
    Block.m_aMerchs.Copy(Src.m_blockInfo.m_aSubMerchs);
}

void CIoViewStarry::LoadBlock(const T_Block& Block, bool bRefresh)
{
    const T_Block Copy = Block;  // the argument may be the view's own block
    m_Block = Copy;
    m_aMembers.clear();
    for (int i = 0; i < int(Copy.m_aMerchs.GetSize()); ++i) {
        CMerch* pMerch = Copy.m_aMerchs[i];
        if (!pMerch)
            continue;
        // Only these three report types become stars. Null and other entries stay in m_Block but
        // never enter m_aMembers, which ranges, stars and selection work on.
        const int iType = int(pMerch->GetReportType());
        if (iType == 1 || iType == 3 || iType == 4)
            m_aMembers.push_back(pMerch);
    }
    if (!m_aMembers.empty())
        OnVDataMerchChanged(m_aMembers[0]->GetMarketId(), m_aMembers[0]->GetCode(), m_aMembers[0]);
    m_setMembers = std::set<CMerch*>(m_aMembers.begin(), m_aMembers.end());
    // Waiting stars and queued requests belong to the former block. The front index has to go back
    // to 0 together with the queue, because GetQueueSize subtracts it from the size and would wrap
    // around on an empty queue.
    m_aReplace.clear();
    m_aQueue.clear();
    m_iQueueFront = 0;
    m_bTimerDriven = false;
    if (m_hWnd) {
        SetTimer(kTimerFiveMinutes, 300000, nullptr);
        KillTimer(kTimerExpiry);
        KillTimer(kTimerPass);
    }
    if (m_bReady && bRefresh)
        RefreshAll();
    CollectUserBlockStars();
    ResetSelection(-1, -1, false);
    m_bZoomed = false;
    // The first pass puts the new block's ranges and stars in place without painting, before the
    // selection list is filled; the second one repaints once the list is ready.
    CalcRanges(false);
    FillSelectionList();
    CalcRanges(true);
    SetChildFrameTitle();
}

void CIoViewStarry::SetAxisPair(int iXType, int iYType)
{
    if (iXType == m_CurPair.m_iXType && iYType == m_CurPair.m_iYType)
        return;
    m_CurPair.m_iXType = iXType;
    m_CurPair.m_iYType = iYType;
    CalcRanges(true);
}

void CIoViewStarry::SetCoordinate(int iMode, bool bRedraw)
{
    // Other modes are refused, which also covers a bad value from the settings. The ranges stay as
    // they are, since only the mapping between value and pixel changes. Without bRedraw the stars
    // keep their old places until something places them again.
    if ((iMode != 0 && iMode != 1) || iMode == m_iCoordinate)
        return;
    m_iCoordinate = iMode;
    if (bRedraw) {
        m_mapStars.clear();
        PlaceStars(m_aMembers);
        if (m_hWnd)
            RefreshPanels();
    }
}

void CIoViewStarry::ChangeStarSize(bool bBigger)
{
    // The radius stays between 2 and 5: enlarging at 5 gives 6, is clamped back to 5 and ends here
    // without a repaint.
    const int r = std::clamp(m_iStarRadius + (bBigger ? 1 : -1), 2, 5);
    if (r == m_iStarRadius)
        return;
    m_iStarRadius = r;
    m_mapStars.clear();
    PlaceStars(m_aMembers);
    // The rebuild has just placed every member, so single stars still waiting need no second pass.
    m_aReplace.clear();
    if (m_hWnd)
        Invalidate(FALSE);
}

// ---- block configuration ------------------------------------------------------------------------------------

void CIoViewStarry::OnBlockConfigChange(long lBlockId, int iKind)
{
    CBlockConfig* pConfig = CBlockConfig::PureInstance();
    if (!pConfig)
        return;
    // Kind 1 reads the block again from the configuration and loads it with a refresh. Kind 2
    // empties it and skips the refresh, as no member is left to request.
    if (lBlockId == m_iBlockId && iKind == 1) {
        if (const CBlockLikeMarket* pBlock = pConfig->FindBlock(m_iBlockId))
            FillBlock(*pBlock, m_Block);
        LoadBlock(m_Block, true);
    } else if (lBlockId == m_iBlockId && iKind == 2) {
        m_Block.m_aMerchs.RemoveAll();
        LoadBlock(m_Block, false);
    }
    // Checked for any block, not just the one shown: a changed user block alters which stars are
    // marked even when the chart displays another block.
    if (pConfig->IsUserBlock(int(lBlockId))) {
        CollectUserBlockStars();
        if (m_bBlinking)
            DrawBlinkStars();
    }
}

void CIoViewStarry::OnBlockConfigInitialize(int iFlag)
{
    if (iFlag != 1)
        return;
    CBlockConfig* pConfig = CBlockConfig::PureInstance();
    if (!pConfig)
        return;
    CArray<int, int> aIds;
    if (IsLine5Program())
        line5::GetStarryBlockIds(aIds);
    else
        pConfig->GetCollectionIdArray(aIds);
    // The position in this list is the tab index that SelectBlockTabFor selects, so the list is
    // replaced before the tabs are rebuilt.
    m_aCollectionIds.assign(aIds.GetData(), aIds.GetData() + aIds.GetSize());
    if (const CBlockLikeMarket* pBlock = pConfig->FindBlock(m_iBlockId)) {
        FillBlock(*pBlock, m_Block);
        LoadBlock(m_Block, true);
    }
    RebuildBlockTabs();
}

// ---- settings -----------------------------------------------------------------------------------------------

bool CIoViewStarry::FromXml(TiXmlElement* pElement)
{
    // Both checks come before any member is changed, so an element of another view leaves this one
    // as it was.
    if (!pElement || strcmp(pElement->Value(), GetXmlElementValue()) != 0)
        return false;
    const char* pszType = pElement->Attribute(GetXmlElementAttrIoViewType());
    if (!pszType || StarryWide(pszType) != GetIoViewXmlName())
        return false;
    SetFontsFromXml(pElement);
    SetColorsFromXml(pElement);

    int iBlockId = 0;
    pElement->Attribute("BLOCKID", &iBlockId);
    CString StrName = StarryWide(pElement->Attribute("BLOCKNAME"));
    if (StrName.GetLength() > 1000)
        StrName = StrName.Left(1000);
    m_iBlockId = iBlockId;
    const CBlockLikeMarket* pFound = nullptr;
    // The id is tried first and the name only when the id is unknown, with the first match
    // winning; m_iBlockId then takes the id of the block found. If neither matches, the saved id
    // is kept, and OnBlockConfigInitialize can look it up again later.
    if (CBlockConfig* pConfig = CBlockConfig::Instance()) {
        pFound = pConfig->FindBlock(iBlockId);
        if (!pFound && !StrName.IsEmpty()) {
            CArray<CBlockLikeMarket*, CBlockLikeMarket*> aBlocks;
            pConfig->GetBlocksByName(StrName, aBlocks);
            if (!aBlocks.IsEmpty())
                pFound = aBlocks[0];
        }
    }
    if (pFound) {
        m_iBlockId = pFound->m_blockInfo.m_iBlockId;
        FillBlock(*pFound, m_Block);
    }
    int v = 0;
    if (pElement->Attribute("XAXIS", &v))
        m_CurPair.m_iXType = v;
    if (pElement->Attribute("YAXIS", &v))
        m_CurPair.m_iYType = v;
    if (pElement->Attribute("XAXIS_USER", &v))
        m_CustomPair.m_iXType = v;
    if (pElement->Attribute("YAXIS_USER", &v))
        m_CustomPair.m_iYType = v;
    if (pElement->Attribute("RADIUS", &v))
        m_iStarRadius = std::clamp(v, 2, 5);
    int iCoordinate = m_iCoordinate;
    pElement->Attribute("COORDINATE", &iCoordinate);
    if (pFound)
        SelectBlockTabFor(m_iBlockId);
    // The tab is selected after both pairs are read, since the name may come from the custom one.
    // The coordinate mode is set before the load, so LoadBlock already places the stars with it.
    SelectAxisTabFor(m_CurPair);
    SetCoordinate(iCoordinate, true);
    LoadBlock(m_Block, true);
    ApplyTabColors();
    return true;
}

void CIoViewStarry::SelectAxisTabFor(const T_XYAxisType& Pair)
{
    // The custom tab is the fallback. The pair 77/6 finds tab 0, while 12/15 matches no preset and
    // ends at tab 5 with the custom name.
    int iTab = int(m_aPresets.size()) - 1;
    for (int i = 0; i + 1 < int(m_aPresets.size()); ++i)
        if (m_aPresets[size_t(i)] == Pair) {
            iTab = i;
            break;
        }
    m_CurPair.m_StrName = iTab + 1 < int(m_aPresets.size()) ? m_aPresets[size_t(iTab)].m_StrName : m_CustomPair.m_StrName;
    if (m_AxisTabs.m_hWnd) {
        // The flag must enclose SetCurtab, so that the selection handler can tell this call from a
        // click by the user.
        m_bSelectingTab = true;
        m_AxisTabs.SetCurtab(iTab, FALSE);
        m_bSelectingTab = false;
    }
}

void CIoViewStarry::SelectBlockTabFor(int iBlockId)
{
    CBlockConfig* pConfig = CBlockConfig::PureInstance();
    const CBlockLikeMarket* pBlock = pConfig ? pConfig->FindBlock(iBlockId) : nullptr;
    if (!pBlock || !m_BlockTabs.m_hWnd)
        return;
    // The tabs stand for parent blocks in the Line5 program and for collections otherwise, so a
    // different id is compared. If none matches, the current tab stays.
    for (int i = 0; i < int(m_aCollectionIds.size()); ++i)
        if (m_aCollectionIds[size_t(i)] == (IsLine5Program() ? pBlock->m_blockInfo.m_iParentId : pBlock->m_blockInfo.m_iCollectionId)) {
            m_bSelectingTab = true;
            m_BlockTabs.SetCurtab(i, FALSE);
            m_bSelectingTab = false;
            return;
        }
}

CString CIoViewStarry::ToXml()
{
    TiXmlElement Element(GetXmlElementValue());
    Element.SetAttribute(GetXmlElementAttrIoViewType(), StarryUtf8(GetIoViewXmlName()).c_str());
    Element.SetAttribute(GetXmlElementAttrShowTabName(), StarryUtf8(m_StrTabName).c_str());
    Element.SetAttribute(GetXmlElementAttrShowTabTradName(), StarryUtf8(m_StrTabTradName).c_str());
    Element.SetAttribute(GetXmlElementAttrMerchCode(), "");
    Element.SetAttribute(GetXmlElementAttrMarketId(), "-1");
    // The name is saved beside the id because FromXml falls back on it when the id is no longer
    // known.
    Element.SetAttribute("BLOCKID", m_iBlockId);
    Element.SetAttribute("BLOCKNAME", StarryUtf8(m_Block.m_StrName).c_str());
    Element.SetAttribute("XAXIS", m_CurPair.m_iXType);
    Element.SetAttribute("YAXIS", m_CurPair.m_iYType);
    Element.SetAttribute("XAXIS_USER", m_CustomPair.m_iXType);
    Element.SetAttribute("YAXIS_USER", m_CustomPair.m_iYType);
    Element.SetAttribute("RADIUS", m_iStarRadius);
    Element.SetAttribute("COORDINATE", m_iCoordinate);
    // The colour and font overrides come as attribute text; read back into the element.
    const std::string StrOverrides = StarryUtf8(L"<x " + SaveColorsToXml() + L" " + SaveFontsToXml() + L"/>");
    // The overrides are wrapped in a throwaway element so that the parser splits and unescapes
    // them. An attribute of the same name replaces the one set above; if the text does not parse
    // to an element, no override is copied.
    TiXmlDocument Doc;
    Doc.Parse(StrOverrides.c_str(), nullptr, TIXML_ENCODING_UTF8);
    if (const TiXmlElement* pOver = Doc.RootElement())
        for (const TiXmlAttribute* a = pOver->FirstAttribute(); a; a = a->Next())
            Element.SetAttribute(a->Name(), a->Value());
    TiXmlPrinter Printer;
    Printer.SetStreamPrinting();
    Element.Accept(&Printer);
    CString StrXml = StarryWide(Printer.CStr());
    // The element has no children, so it is printed self-closing. It is reopened here and closed
    // by a separate end tag, the same form GetDefaultXML returns.
    if (StrXml.Right(2) == L"/>")
        StrXml = StrXml.Left(StrXml.GetLength() - 2) + L">\n";
    StrXml += L"</" + CString(GetXmlElementValue()) + L">\n";
    return StrXml;
}

CString CIoViewStarry::GetDefaultXML()
{
    CString Str;
    // The temporary strings live until Format returns, so their buffers are valid for the whole
    // call; GetString is needed because variable arguments take plain pointers.
    Str.Format(L"<%s %s=\"%s\" %s=\"\" %s=\"-1\" BLOCKID=\"0\" BLOCKNAME=\"\" XAXIS=\"77\" YAXIS=\"6\" "
               L"XAXIS_USER=\"77\" YAXIS_USER=\"6\" RADIUS=\"5\" COORDINATE=\"0\" >\n",
               CString(GetXmlElementValue()).GetString(), CString(GetXmlElementAttrIoViewType()).GetString(),
               GetIoViewXmlName().GetString(), CString(GetXmlElementAttrMerchCode()).GetString(),
               CString(GetXmlElementAttrMarketId()).GetString());
    Str += L"</" + CString(GetXmlElementValue()) + L">\n";
    return Str;
}

void CIoViewStarry::SetChildFrameTitle()
{
    const T_IoViewObject* pObject = CIoViewManager::FindIoViewObjectByIoView(this);
    if (!pObject || !m_hWnd)
        return;
    // Climbs to the nearest enclosing child frame and stops there, so frames further out keep
    // their titles. Without such a frame nothing happens.
    for (CWnd* p = GetParent(); p; p = p->GetParent())
        if (auto* pFrame = DYNAMIC_DOWNCAST(CMPIChildFrame, p)) {
            pFrame->SetChildFrameTitle(pObject->m_StrShowName);
            return;
        }
}
