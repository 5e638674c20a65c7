// The marks the K-line view draws over its bars (strategy trades, user notes, ex-rights
// events, information mines, signals) and the latest-price line with its axis label. The
// marks leave their rectangles behind for the tips.
#include "ioview/kline/IoViewKLine.h"

#include "commonlib/ImageUtil.h"
#include "commonlib/NumberFormat.h"
#include "ioview/chart/ChartIndexHelpers.h"
#include "dialog/blocks/UserNoteInfo.h"
#include "quotemodel/Merch.h"

#include <algorithm>
#include <ctime>

namespace {

constexpr COLORREF kClrMarkMagenta = RGB(255, 0, 255);
// Comes to 86399 seconds, one short of a whole day. A bar stamped exactly one day after the last
// shown bar therefore passes the "iLast + kDayEnd" test, while the last shown bar itself does not.
constexpr int64_t kDayEnd = 23 * 3600 + 59 * 60 + 59;

CString MarkTimeText(int64_t iTime)
{
    return FormatMarketTime(CGmtTime(iTime), L"%Y-%m-%d %H:%M:%S");
}

}  // namespace

// Compares market dates, not elapsed time: two times count as one day when GetMarketDate gives
// both the same date, however many hours lie between them.
bool CIoViewKLine::IsSameDay(const CGmtTime& a, const CGmtTime& b)
{
    return GetMarketDate(a) == GetMarketDate(b);
}

// An event counts when it has a time and at least one positive term. Entries that fail are not
// drawn but keep their slot in m_aWeightRects, which runs parallel to the event array.
bool CIoViewKLine::IsWeightEventValid(const CWeightData& Weight)
{
    return Weight.m_TimeCurrent.GetTime() > 0 && (Weight.m_fDividend > 0 || Weight.m_fBonusRatio > 0 ||
                                                  Weight.m_fRightsRatio > 0 || Weight.m_fRightsPrice > 0);
}

// Gives the anchor for icons at shown bar i: its x and the client y of its low and high. The
// outputs can be left unset or half set when this returns false, so callers must test the result
// before reading them.
bool CIoViewKLine::GetBarMarkPlace(int i, int& x, int& yLow, int& yHigh)
{
    CChartCurve* pCurve = m_pRegionMain ? m_pRegionMain->GetDependentCurve() : nullptr;
    CNodeData node;
    if (!pCurve || !pCurve->GetNodes() || !pCurve->GetNodes()->GetAt(i, node) || !m_pRegionMain->NodeToClientX(i, x))
        return false;
    const CRect& rc = m_pRegionMain->GetRectView();
    auto pixel = [&](float f, int& y) {
        if (!pCurve->PriceYToRegionY(f, y))
            return false;
        // An extreme outside the visible price range is pinned to the edge of the view, so the
        // icon is still placed. The bottom of a CRect is exclusive, hence the last usable row is
        // bottom - 1.
        y = std::clamp(m_pRegionMain->RegionYToClient(y), int(rc.top), int(rc.bottom) - 1);
        return true;
    };
    return pixel(node.m_fLow, yLow) && pixel(node.m_fHigh, yHigh);
}

// Supplies both the line and its axis label, so the two agree on price and colour. The outputs are
// meaningful on true only.
bool CIoViewKLine::GetLatestAndReferPrice(float& fLatest, float& fRefer)
{
    CMerch* pMerch = m_MerchParamArray.GetSize() > 0 && m_MerchParamArray[0] ? m_MerchParamArray[0]->m_pMerchNode : nullptr;
    if (!pMerch)
        return false;
    if (const CRealtimePrice* p = pMerch->m_pRealtimePrice) {
        fLatest = p->m_fPriceNew;
        // Chinese futures measure their change against the previous average price; the other
        // report types use the previous close.
        fRefer = pMerch->GetReportType() == ERTFuturesCn ? p->m_fPricePrevAvg : p->m_fPricePrevClose;
    } else {
        // Without a realtime price both outputs get the same value, so the change is zero and the
        // label takes the unchanged colour.
        fLatest = fRefer = m_MerchParamArray[0]->m_TrendTradingDayInfo.GetPrevReferPrice();
    }
    // Bars adjusted for ex-rights (后复权 scales every bar up to the first one's terms): the line
    // and its label stand at the latest price in the bars' terms, beside the last candle. The
    // factor is the newest bar's, adjusted against as received; the change stays the same.
    const T_MerchNodeUserData* pData = m_MerchParamArray[0];
    if (GetWeightType() != EWTNone && pData->m_aKLinesFull.GetSize() > 0 && pData->m_aKLinesCompare.GetSize() > 0) {
        const float fRaw = pData->m_aKLinesCompare[pData->m_aKLinesCompare.GetSize() - 1].m_fPriceClose;
        const float fAdjusted = pData->m_aKLinesFull[pData->m_aKLinesFull.GetSize() - 1].m_fPriceClose;
        // Guards the division and keeps a zero or negative close from wiping out the price.
        // Example: a raw close of 10 shown as 25 gives the factor 2.5, so a latest price of 10.2
        // and a reference of 10 become 25.5 and 25, and the change remains 2%.
        if (fRaw > 0 && fAdjusted > 0) {
            fLatest *= fAdjusted / fRaw;
            fRefer *= fAdjusted / fRaw;
        }
    }
    return true;
}

namespace {
// The trade icons' slots among the view's mark images.
constexpr int kMarkTradeBuy = 24, kMarkTradeSell = 25, kMarkTradeSeveral = 26;
}  // namespace

// ---- trade records ------------------------------------------------------------------------------

void CIoViewKLine::DrawTradeMarks(CMemDCEx* pDC)
{
    // Cleared before the early returns, so a call that draws nothing leaves no old rectangles for
    // the tips to hit.
    m_mapStrategyMarkRects.clear();
    CNodeSequence* pNodes = m_MerchParamArray.GetSize() > 0 && m_MerchParamArray[0] ? m_MerchParamArray[0]->m_pKLinesShow : nullptr;
    if (!pDC || m_StrategyData.empty() || !m_pRegionMain || !m_pRegionMain->GetDependentCurve() || !pNodes ||
        pNodes->GetSize() == 0)
        return;
    // The trade icons come with the view's mark images; without them there is nothing to show.
    Gdiplus::Image* pImageBuy = GetMarkImage(kMarkTradeBuy);
    Gdiplus::Image* pImageSell = GetMarkImage(kMarkTradeSell);
    Gdiplus::Image* pImageSeveral = GetMarkImage(kMarkTradeSeveral);
    if (!pImageBuy)
        return;
    const int w = int(pImageBuy->GetWidth()), h = int(pImageBuy->GetHeight());
    // Holds pointers into m_StrategyData, which must therefore stay unchanged until the drawing
    // below is finished.
    std::map<int64_t, std::vector<const T_StrategyRecord*>> mapByTime;
    for (int i = 0; i < pNodes->GetSize(); ++i) {
        int x, yLow, yHigh;
        if (!GetBarMarkPlace(i, x, yLow, yHigh))
            continue;
        const CGmtTime BarTime(pNodes->GetNodes()[i].m_iID);
        for (const auto& [iTime, r] : m_StrategyData) {
            const CGmtTime Time(iTime);
            const bool bBuy = r.m_iDirector != 0;
            if (!IsSameDay(BarTime, Time))
                continue;
            CRect rc;
            rc.left = x - w / 2;
            rc.right = rc.left + h;
            // Buys hang under the low and sells stand on the high, so the two kinds do not cover
            // each other on one bar.
            if (bBuy)
                rc.top = yLow + 2, rc.bottom = rc.top + h;
            else
                rc.bottom = yHigh - 1, rc.top = rc.bottom - h;
            // The first match for a trade time fixes its rectangle; later matches add to the list
            // without moving it. Each rectangle thus has a non-empty list, which a.front() in the
            // drawing loop relies on.
            if (mapByTime[iTime].empty())
                m_mapStrategyMarkRects.emplace(iTime, rc);
            mapByTime[iTime].push_back(&r);
        }
    }
    Gdiplus::Graphics g(pDC->GetSafeHdc());
    Gdiplus::SolidBrush brush(Gdiplus::Color(255, 255, 255, 255));
    Gdiplus::Font font(L"Arial", 12, Gdiplus::FontStyleBold, Gdiplus::UnitPixel);
    Gdiplus::StringFormat fmt;
    fmt.SetAlignment(Gdiplus::StringAlignmentCenter);
    fmt.SetLineAlignment(Gdiplus::StringAlignmentNear);
    fmt.SetFormatFlags(Gdiplus::StringFormatFlagsNoWrap);
    for (const auto& [iTime, rc] : m_mapStrategyMarkRects) {
        const std::vector<const T_StrategyRecord*>& a = mapByTime[iTime];
        if (a.size() < 2) {
            const bool bBuy = a.front()->m_iDirector != 0;
            Gdiplus::Image* pIcon = bBuy ? pImageBuy : pImageSell;
            if (pIcon)
                g.DrawImage(pIcon, rc.left, rc.top, rc.Width(), rc.Height());
            // For a buy the letter starts a quarter of the icon height lower, and for a sell it
            // starts near the top. The count of a grouped mark uses the same offset as the buy.
            const Gdiplus::RectF box = bBuy ? Gdiplus::RectF(float(rc.left + 1), float(rc.top + h / 4 + 1), float(rc.Width()),
                                                             float(rc.Height() - h / 4))
                                            : Gdiplus::RectF(float(rc.left + 1), float(rc.top - 1), float(rc.Width()),
                                                             float(rc.Height()));
            g.DrawString(bBuy ? L"B" : L"S", -1, &font, box, &fmt, &brush);
        } else {
            if (pImageSeveral)
                g.DrawImage(pImageSeveral, rc.left, rc.top, rc.Width(), rc.Height());
            CString Str;
            Str.Format(L"%d", int(a.size()));
            g.DrawString(Str, -1, &font,
                         Gdiplus::RectF(float(rc.left + 1), float(rc.top + h / 4 + 1), float(rc.Width()), float(rc.Height() - h / 4)),
                         &fmt, &brush);
        }
    }
}

// ---- user notes ---------------------------------------------------------------------------------

void CIoViewKLine::DrawUserNoteMarks(CMemDCEx* pDC)
{
    m_aUserNoteRects.clear();
    T_MerchNodeUserData* pData = m_MerchParamArray.GetSize() > 0 ? m_MerchParamArray[0] : nullptr;
    if (!pDC || !pData || !pData->m_pMerchNode || !pData->m_pKLinesShow || pData->m_eTimeIntervalFull != ENTIDay ||
        !m_pRegionMain)
        return;
    std::vector<T_UserNoteInfo> aNotes;
    CUserNoteInfoManager::Instance().GetUserNotesHeaderArray(pData->m_pMerchNode->GetKey(), aNotes);
    const CNodeSequence& Nodes = *pData->m_pKLinesShow;
    const int n = Nodes.GetSize();
    // Bar i is looked up as axis node i. An axis with fewer nodes than there are bars does not
    // match them, so nothing is placed.
    if (aNotes.empty() || n == 0 || m_pRegionMain->GetAxisNodeCount() < n)
        return;
    // Notes from the bar after the last one shown on belong to bars not shown.
    const int64_t iLast = Nodes.GetNodes()[n - 1].m_iID;
    // Stays at the maximum when no later bar exists in the full series. The skip loop then drops
    // nothing, and notes newer than the last bar are attached to that bar.
    int64_t iNextBar = INT64_MAX;
    for (INT_PTR i = 0; i < pData->m_aKLinesFull.GetSize(); ++i)
        if (pData->m_aKLinesFull[i].m_TimeCurrent.GetTime() >= iLast + kDayEnd) {
            iNextBar = pData->m_aKLinesFull[i].m_TimeCurrent.GetTime();
            break;
        }
    // The store lists the notes newest first, as the bars are walked here.
    size_t iNote = 0;
    while (iNote < aNotes.size() && aNotes[iNote].m_Time.GetTime() >= iNextBar)
        ++iNote;
    const CRect rcCurves = m_pRegionMain->GetRectCurves();
    const CRect& rcView = m_pRegionMain->GetRectView();
    pDC->SetBkMode(TRANSPARENT);
    for (int i = n - 1; i >= 0 && iNote < aNotes.size(); --i) {
        const int64_t iBar = Nodes.GetNodes()[i].m_iID;
        int x;
        // iNote is not advanced here, so the notes of a bar without an x position pass on to the
        // next older bar that has one.
        if (!m_pRegionMain->NodeToClientX(i, x))
            continue;
        // A box 15 pixels wide centred on x, in the strip between the bottom of the curves and the
        // bottom of the view.
        const CRect rc(x - 7, rcCurves.bottom, x + 8, rcView.bottom);
        bool bFirst = true;
        for (; iNote < aNotes.size() && aNotes[iNote].m_Time.GetTime() > iBar; ++iNote) {
            if (bFirst) {
                CRect rcText = rc;
                pDC->SetTextColor(kClrMarkMagenta);
                pDC->DrawText(L"☀", &rcText, 9);
                bFirst = false;
            }
            // A bar shows one glyph however many notes it has, but every note adds an entry with
            // its own id. Notes of the same bar therefore share identical rectangles.
            m_aUserNoteRects.push_back({rc, aNotes[iNote].m_uUniqueId});
        }
    }
}

// ---- ex-rights events ---------------------------------------------------------------------------

void CIoViewKLine::DrawWeightMarks(CMemDCEx* pDC)
{
    T_MerchNodeUserData* pData = m_MerchParamArray.GetSize() > 0 ? m_MerchParamArray[0] : nullptr;
    CMerch* pMerch = pData ? pData->m_pMerchNode : nullptr;
    // One rectangle per event, empty at first, so index j in this array stays index j in
    // m_aWeightDatas. Events that are skipped or not drawn keep the empty rectangle, and adding
    // entries only for drawn events would break that pairing.
    m_aWeightRects.assign(pMerch ? size_t(pMerch->m_aWeightDatas.GetSize()) : 0, CRect());
    if (!pDC || !pMerch || !pData->m_pKLinesShow || !m_pRegionMain)
        return;
    const CNodeSequence& Nodes = *pData->m_pKLinesShow;
    const int n = Nodes.GetSize();
    if (n == 0 || m_pRegionMain->GetAxisNodeCount() < n)
        return;
    const int iFirstDate = GetMarketDate(CGmtTime(Nodes.GetNodes()[0].m_iID));
    const int iLastDate = GetMarketDate(CGmtTime(Nodes.GetNodes()[n - 1].m_iID));
    const CRect rcCurves = m_pRegionMain->GetRectCurves();
    const CRect& rcView = m_pRegionMain->GetRectView();
    const int iSaved = pDC->SaveDC();
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(GetIoViewColor(ESCRise));
    int k = 0;
    for (INT_PTR j = 0; j < pMerch->m_aWeightDatas.GetSize(); ++j) {
        const CWeightData& w = pMerch->m_aWeightDatas[j];
        if (!IsWeightEventValid(w))
            continue;
        const int iDate = GetMarketDate(w.m_TimeCurrent);
        // Events outside the shown dates are dropped here; otherwise one newer than the last bar
        // would be pinned to that bar by the k - 1 step below.
        if (iDate < iFirstDate || iDate > iLastDate)
            continue;
        while (k < n && Nodes.GetNodes()[k].m_iID < w.m_TimeCurrent.GetTime())
            ++k;
        // k is the first bar at or after the event. If that bar falls on another day, or there is
        // none, the event belongs to the bar before. With bars on the 2nd and the 9th, an event on
        // the 5th stops k at the 9th and is drawn at the 2nd.
        int iBar = k;
        if (k >= n || !IsSameDay(CGmtTime(Nodes.GetNodes()[k].m_iID), w.m_TimeCurrent))
            iBar = k - 1;
        int x;
        if (iBar < 0 || !m_pRegionMain->NodeToClientX(iBar, x))
            continue;
        CRect rc(x - 7, rcCurves.bottom, x + 8, rcView.bottom);
        m_aWeightRects[size_t(j)] = rc;
        pDC->DrawText(L"△", &rc, 9);
    }
    // Puts back the text colour and background mode changed above.
    pDC->RestoreDC(iSaved);
}

// ---- signals of other parts ----------------------------------------------------------------------

namespace {
// Mark image slots of the expert-trading point and the special indicator's buy and sell icons.
constexpr int kMarkExpertTrade = 23, kMarkSaneBuy = 13, kMarkSaneSell = 16;

// The colour of the special indicator's line through a node: red in a rising trend, green in a
// falling one; warm-up nodes carry no verdict and draw no line (-1).
COLORREF SaneLineColour(const T_SaneIndexNode& Node)
{
    switch (Node.m_iState) {
    case ESNSHoldUp:
    case ESNSBuy: return RGB(255, 0, 0);
    case ESNSHoldDown:
    case ESNSSell: return RGB(0, 255, 0);
    // All ones cannot come out of RGB(), which leaves the top byte zero, so this value cannot be
    // mistaken for a real colour.
    default: return COLORREF(-1);
    }
}
}  // namespace

Gdiplus::Image* CIoViewKLine::GetTradeSignalIcon(int iKind)
{
    return GetSignalIcon(iKind);
}

// Merges two lists in ascending time order. A point is drawn when its time equals a bar's id
// exactly; points that fall between bars are passed over.
void CIoViewKLine::DrawExpertTradePoints(CMemDCEx* pDC)
{
    m_aExpertTradeRects.clear();
    T_MerchNodeUserData* pData = GetMainData();
    CNodeSequence* pNodes = pData ? pData->m_pKLinesShow : nullptr;
    if (!pDC || !m_pExpertTrade || !m_pRegionMain || !pNodes || pNodes->GetSize() == 0)
        return;
    const std::vector<T_ExpertTradePoint>& aPoints = m_pExpertTrade->GetTradePoint();
    Gdiplus::Image* pIcon = GetMarkImage(kMarkExpertTrade);
    const int n = pNodes->GetSize();
    // Leaves early when the shown bars and the points do not overlap in time. The emptiness test
    // has to come first because front() and back() need an element.
    if (aPoints.empty() || !pIcon || pNodes->GetNodes()[n - 1].m_iID < aPoints.front().m_iTime ||
        aPoints.back().m_iTime < pNodes->GetNodes()[0].m_iID)
        return;
    Gdiplus::Graphics g(pDC->GetSafeHdc());
    size_t k = 0;
    for (int i = 0; i < n && k < aPoints.size(); ++i) {
        const int64_t iId = pNodes->GetNodes()[i].m_iID;
        while (k < aPoints.size() && aPoints[k].m_iTime < iId)
            ++k;
        int x, yLow, yHigh;
        // k stays on the matched point, and the next bar's later id moves it on. Several points
        // with the same time therefore give one icon and one rectangle.
        if (k >= aPoints.size() || aPoints[k].m_iTime != iId || !GetBarMarkPlace(i, x, yLow, yHigh))
            continue;
        const CRect rc(x - 8, yLow + 1, x + 8, yLow + 17);
        g.DrawImage(pIcon, rc.left, rc.top, rc.Width(), rc.Height());
        m_aExpertTradeRects.push_back(rc);
    }
}

// Draws the trend line first and the turn icons over it. The indicator nodes are indexed like the
// full bar series, so shown bar k uses node iFirst + k.
void CIoViewKLine::DrawSpecialIndexSignals(CMemDCEx* pDC)
{
    m_aSaneNodeRects.clear();
    T_MerchNodeUserData* pData = GetMainData();
    if (!pDC || (!m_bShowSaneIndex && !m_bShowFalcorIndex) || !m_pRegionMain || !pData || !pData->m_pKLinesShow)
        return;
    CChartCurve* pCurve = m_pRegionMain->GetDependentCurve();
    const int n = pData->m_pKLinesShow->GetSize();
    if (!pCurve || n == 0)
        return;
    // Nodes missing or fewer than the bars: computed again with the bars, drawn next time.
    auto rebuild = [&](bool bHistory) {
        // The flag is set before the update call so that it is already in place when the bars are
        // recomputed. With too few axis nodes alone the indicator history is left as it is.
        if (bHistory)
            m_bRecalcSaneHistory = TRUE;
        UpdateMainMerchKLine(pData, true);
    };
    if (m_aSaneIndexNodes.GetSize() < n) {
        rebuild(true);
        return;
    }
    if (m_pRegionMain->GetAxisNodeCount() < n) {
        rebuild(false);
        return;
    }
    int iFirst = 0, iEnd = 0;
    GetShowNodeRange(&iFirst, &iEnd);
    // The node range must cover exactly the shown bars; if it does not, iFirst + k would pair bars
    // with the wrong nodes.
    if (iEnd - iFirst != n || iFirst < 0)
        return;
    const CRect& rcView = m_pRegionMain->GetRectView();
    std::vector<CPoint> aPoints;
    std::vector<COLORREF> aColours;
    for (int k = 0; k < n; ++k) {
        if (iFirst + k >= m_aSaneIndexNodes.GetSize()) {
            // With no node even for the first bar a recomputation is requested. When nodes run out
            // later, the part collected so far is still drawn.
            if (k == 0)
                rebuild(true);
            break;
        }
        const T_SaneIndexNode& Node = m_aSaneIndexNodes[iFirst + k];
        int x, y;
        if (!m_pRegionMain->NodeToClientX(k, x) || !pCurve->PriceYToRegionY(Node.m_fPrice, y))
            break;
        y = std::clamp(m_pRegionMain->RegionYToClient(y), int(rcView.top), int(rcView.bottom) - 1);
        aPoints.emplace_back(x, y);
        aColours.push_back(SaneLineColour(Node));
    }
    // One polyline per run of equal colour; the next run starts at the last point of the one before.
    for (size_t s = 0; s + 1 < aPoints.size();) {
        // A segment takes the colour of its right-hand point. With colours red, red, green, green
        // the first run joins points 0 and 1 in red, the second points 1 to 3 in green, so the
        // line has no gap at the change.
        const COLORREF clr = aColours[s + 1];
        size_t e = s + 1;
        while (e + 1 < aPoints.size() && aColours[e + 1] == clr)
            ++e;
        if (clr != COLORREF(-1)) {
            CPen pen(PS_SOLID, 2, clr);
            CPen* pOld = pDC->SelectObject(&pen);
            pDC->Polyline(&aPoints[s], int(e - s + 1));
            // The old pen goes back before the local pen is destroyed, since a GDI object must not
            // be deleted while selected.
            pDC->SelectObject(pOld);
        }
        // e is at least s + 1, so the loop moves on with every run, including runs without a
        // colour.
        s = e;
    }
    // A turn of the trend gets its icon: buy under the low, sell over the high.
    Gdiplus::Graphics g(pDC->GetSafeHdc());
    for (int k = 0; k < int(aPoints.size()); ++k) {
        const T_SaneIndexNode& Node = m_aSaneIndexNodes[iFirst + k];
        const bool bBuy = Node.m_iState == ESNSBuy;
        if (!bBuy && Node.m_iState != ESNSSell)
            continue;
        Gdiplus::Image* pIcon = GetMarkImage(bBuy ? kMarkSaneBuy : kMarkSaneSell);
        int x, yLow, yHigh;
        if (!pIcon || !GetBarMarkPlace(k, x, yLow, yHigh))
            continue;
        const int w = int(pIcon->GetWidth()), h = int(pIcon->GetHeight());
        CRect rc(x - w / 2, 0, x - w / 2 + w, 0);
        if (bBuy)
            rc.top = yLow + 3, rc.bottom = rc.top + h;
        else
            rc.bottom = yHigh - 3, rc.top = rc.bottom - h;
        g.DrawImage(pIcon, rc.left, rc.top, w, h);
        // Stores the index in the full node series, not the shown bar number, so the entry leads
        // straight to its node in m_aSaneIndexNodes.
        m_aSaneNodeRects.push_back({rc, iFirst + k});
    }
}

// Draws an icon wherever one of the four named output lines of the trading formula equals 1 at a
// bar. The line names are resolved once up front, so the loop over the bars needs no string
// comparisons.
void CIoViewKLine::DrawTradeSystemSignals(CMemDCEx* pDC)
{
    m_aTradeSignalMarks.clear();
    T_MerchNodeUserData* pData = GetMainData();
    const T_IndexOutArray* pOut = m_pTradeFormulaOut.get();
    if (!pDC || !m_pTradeFormula || !pOut || pOut->iIndexNum <= 0 || !m_pRegionMain || !pData || !pData->m_pKLinesShow)
        return;
    const int n = pData->m_pKLinesShow->GetSize();
    if (n == 0)
        return;
    // When the axis holds fewer nodes than there are bars, the chart is updated and this call
    // draws nothing.
    if (m_pRegionMain->GetAxisNodeCount() < n) {
        UpdateMainMerchKLine(pData, true);
        return;
    }
    Gdiplus::Image* pLong = GetTradeSignalIcon(0);
    Gdiplus::Image* pShort = GetTradeSignalIcon(1);
    // The long icon sets the box size for both kinds, with 16 by 16 as the fallback when it cannot
    // be had.
    const int w = pLong ? int(pLong->GetWidth()) : 16, h = pLong ? int(pLong->GetHeight()) : 16;
    // What each signalled line draws: the icon kind (0 long side, 1 short side), under the low
    // or over the high, and whether the icon is stretched to its box.
    struct T_Signal {
        const wchar_t* pszName;
        int iKind;
        bool bBelow;
        BOOL bStretch;
    };
    static const T_Signal kSignals[] = {
        {L"ENTERLONG", 0, true, TRUE},
        {L"EXITLONG", 1, false, TRUE},
        {L"ENTERSHORT", 1, false, FALSE},
        {L"EXITSHORT", 0, true, FALSE},
    };
    // Runs parallel to the formula's output lines. Null marks a line that carries no signal, and
    // the bar loop skips it.
    std::vector<const T_Signal*> aLineSignal(size_t(pOut->iIndexNum), nullptr);
    for (int j = 0; j < pOut->iIndexNum; ++j) {
        const CString StrName(CA2W(pOut->index[j].StrName, CP_UTF8));
        for (const T_Signal& s : kSignals)
            if (StrName.CompareNoCase(s.pszName) == 0)
                aLineSignal[size_t(j)] = &s;
    }
    Gdiplus::Graphics g(pDC->GetSafeHdc());
    int iFirst = 0, iEnd = 0;
    GetShowNodeRange(&iFirst, &iEnd);
    for (int k = 0; k < n && k < iEnd - iFirst; ++k) {
        const int iBar = iFirst + k;
        int x, yLow, yHigh;
        if (iBar < 0 || !GetBarMarkPlace(k, x, yLow, yHigh))
            continue;
        bool bBelowUsed = false, bAboveUsed = false;
        for (int j = 0; j < pOut->iIndexNum; ++j) {
            const T_IndexOut& Line = pOut->index[j];
            const T_Signal* pSignal = aLineSignal[size_t(j)];
            // The points of a line are indexed by full bar number, hence iBar and not k. A line
            // may be shorter than the bar series, and a value other than exactly 1 is no signal.
            if (!pSignal || !Line.pPoint || iBar >= Line.iPointNum || Line.pPoint[iBar] != 1.f)
                continue;
            // A second icon on the same side moves one icon further out (a third lands on it).
            CRect rc(x - w / 2, 0, x - w / 2 + w, 0);
            if (pSignal->bBelow) {
                // With the low at y 200 and icons 16 high, ENTERLONG and EXITSHORT on the same bar
                // take 200 to 216 and 216 to 232.
                rc.top = yLow + (bBelowUsed ? h : 0), rc.bottom = rc.top + h;
                bBelowUsed = true;
            } else {
                rc.bottom = yHigh - (bAboveUsed ? h : 0), rc.top = rc.bottom - h;
                bAboveUsed = true;
            }
            Gdiplus::Image* pIcon = pSignal->iKind == 1 ? pShort : pLong;
            if (!pIcon)
                continue;
            DrawImage(g, pIcon, rc, 1, 0, pSignal->bStretch);
            // Keeps the shown bar number k, so the entry is valid for the current shown range
            // only, unlike the node index kept for the special indicator's icons.
            m_aTradeSignalMarks.push_back({rc, k, pSignal->iKind});
        }
    }
}

// ---- information mines ---------------------------------------------------------------------------

void CIoViewKLine::DrawLandMineMarks(CMemDCEx* pDC)
{
    m_aLandMineRects.clear();
    T_MerchNodeUserData* pData = m_MerchParamArray.GetSize() > 0 ? m_MerchParamArray[0] : nullptr;
    if (!pDC || !pData || pData->m_eTimeIntervalFull != ENTIDay || m_LandMines.empty() || !pData->m_pKLinesShow ||
        !m_pRegionMain)
        return;
    const CNodeSequence& Nodes = *pData->m_pKLinesShow;
    const int n = Nodes.GetSize();
    if (n == 0)
        return;
    const int64_t iLast = Nodes.GetNodes()[n - 1].m_iID;
    // Mines from the bar after the last one shown on belong to bars not shown.
    auto it = m_LandMines.end();
    for (INT_PTR i = 0; i < pData->m_aKLinesFull.GetSize(); ++i)
        if (pData->m_aKLinesFull[i].m_TimeCurrent.GetTime() >= iLast + kDayEnd) {
            it = m_LandMines.lower_bound(pData->m_aKLinesFull[i].m_TimeCurrent.GetTime());
            break;
        }
    const CRect rcCurves = m_pRegionMain->GetRectCurves();
    CPen pen(PS_SOLID, 1, kClrMarkMagenta);
    CPen* pOld = pDC->SelectObject(&pen);
    for (int i = n - 1; i >= 0 && it != m_LandMines.begin(); --i) {
        int x;
        if (!m_pRegionMain->NodeToClientX(i, x))
            continue;
        const int64_t iBar = Nodes.GetNodes()[i].m_iID;
        const CRect rcBox(x - 4, rcCurves.top - 10, x + 4, rcCurves.top - 2);
        int iCount = 0;
        // Takes the mines at or after this bar that no newer bar has taken. The test against
        // begin() has to come before std::prev, which must not be applied to the first element.
        while (it != m_LandMines.begin() && std::prev(it)->first >= iBar) {
            --it;
            // One entry per mine time, all with the same box, so a bar with several times has
            // several texts for one place.
            m_aLandMineRects.push_back({rcBox, MarkTimeText(it->first)});
            // A time with an empty list still counts as one, so its mark is drawn.
            iCount += std::max(1, int(it->second.size()));
        }
        if (iCount == 0)
            continue;
        const CPoint c = rcBox.CenterPoint();
        CRect rc(c.x, c.y, c.x + 2, c.y + 2);
        // Several mines enlarge the centre dot from 2 by 2 to 3 by 3 pixels.
        if (iCount > 1)
            rc.left -= 1, rc.top -= 1;
        pDC->FillSolidRect(&rc, kClrMarkMagenta);
        // LineTo leaves out its end point, so each of these four pairs sets a single pixel,
        // diagonally off one corner of the dot.
        pDC->MoveTo(rc.left - 1, rc.top - 1), pDC->LineTo(rc.left, rc.top);
        pDC->MoveTo(rc.right, rc.top - 1), pDC->LineTo(rc.right, rc.top);
        pDC->MoveTo(rc.right, rc.bottom), pDC->LineTo(rc.right - 1, rc.bottom - 1);
        pDC->MoveTo(rc.left - 1, rc.bottom), pDC->LineTo(rc.left, rc.bottom - 1);
    }
    pDC->SelectObject(pOld);
}

// ---- the latest price -----------------------------------------------------------------------------

void CIoViewKLine::DrawLatestPriceLine(CMemDCEx* pDC)
{
    float fLatest = 0, fRefer = 0;
    T_MerchNodeUserData* pData = m_MerchParamArray.GetSize() > 0 ? m_MerchParamArray[0] : nullptr;
    if (!pDC || !m_pMerchXml || !m_pMerchXml->m_pRealtimePrice || !(m_pMerchXml->m_pRealtimePrice->m_fPriceNew > 0) ||
        !pData || !pData->m_pKLinesShow || pData->m_pKLinesShow->GetSize() == 0 || !m_pRegionMain ||
        !GetLatestAndReferPrice(fLatest, fRefer))
        return;
    CChartCurve* pCurve = m_pRegionMain->GetDependentCurve();
    int y;
    if (!pCurve || !pCurve->PriceYToRegionY(fLatest, y))
        return;
    y = m_pRegionMain->RegionYToClient(y);
    const COLORREF clr = GetIoViewColor(fLatest > fRefer ? ESCRise : fLatest == fRefer ? ESCKeep : ESCFall);
    const COLORREF clrLine = RGB(48, 153, 253);
    const CRect& rc = m_pRegionMain->GetRectView();
    pDC->_DrawDotLine(rc.left, y, rc.right - 1, y, 2, clrLine);
    int x;
    if (m_pRegionMain->NodeToClientX(pData->m_pKLinesShow->GetSize() - 1, x)) {
        CPen pen(PS_DOT, 1, clrLine);
        CBrush brush(clr);
        CPen* pOldPen = pDC->SelectObject(&pen);
        CBrush* pOldBrush = pDC->SelectObject(&brush);
        // The right and bottom of the ellipse's box are exclusive, so -3 and +4 give a dot 7
        // pixels across, centred on the last bar and the line.
        pDC->Ellipse(x - 3, y - 3, x + 4, y + 4);
        pDC->SelectObject(pOldBrush);
        pDC->SelectObject(pOldPen);
    }
    // DrawLatestPriceAxisLabel returns early until this is set, so the line has to be drawn before
    // the label.
    m_bLatestPriceToLabel = true;
}

// Places the price and the percentage change as two stacked boxes on the given axis region. The y
// comes from the main region's curve, which puts the boxes level with the line.
void CIoViewKLine::DrawLatestPriceAxisLabel(CMemDCEx* pDC, CChartRegion* pRegion)
{
    float fLatest = 0, fRefer = 0;
    // The reference price is the divisor of the percentage, so it must be positive here, although
    // the line itself can do without that.
    if (!pDC || !pRegion || !m_bLatestPriceToLabel || !GetLatestAndReferPrice(fLatest, fRefer) || !(fLatest > 0) ||
        !(fRefer > 0) || !m_pRegionMain)
        return;
    CChartCurve* pCurve = m_pRegionMain->GetDependentCurve();
    int y;
    if (!pCurve || !pCurve->PriceYToRegionY(fLatest, y))
        return;
    y = m_pRegionMain->RegionYToClient(y);
    const CRect& rcAxis = pRegion->GetRectView();
    const int h = pRegion->m_iAxisTextHeight + 4;
    // Both boxes have to fit on one side of the line for the shifts below to work, so a lower axis
    // gets no label.
    if (rcAxis.Height() <= 2 * h)
        return;
    // Normally the price sits above the line and the percentage below. With h 16 and an axis from
    // 0 to 300, y 150 gives 134 to 150 and 150 to 166, y 10 moves both below (10 to 26, 26 to 42),
    // and y 290 moves both above (258 to 274, 274 to 290).
    CRect rcPrice(rcAxis.left, y - h, rcAxis.right, y), rcPct(rcAxis.left, y, rcAxis.right, y + h);
    if (rcPrice.top < rcAxis.top)
        rcPrice = CRect(rcAxis.left, y, rcAxis.right, y + h), rcPct = CRect(rcAxis.left, y + h, rcAxis.right, y + 2 * h);
    else if (rcPct.bottom > rcAxis.bottom)
        rcPrice = CRect(rcAxis.left, y - 2 * h, rcAxis.right, y - h), rcPct = CRect(rcAxis.left, y - h, rcAxis.right, y);
    const CString StrPrice = OnFloat2String(fLatest, false, false);
    CString StrPct;
    // A latest price of 10.5 against a reference of 10 gives 5. Ex-rights scaling does not alter
    // the result, as both prices carry the same factor.
    Float2StringLimitMaxLength(StrPct, (double(fLatest) - fRefer) * 100.0 / fRefer, 2, GetYLeftShowCharWidth(0) - 1, true,
                               false, false, true);
    const COLORREF clr = GetIoViewColor(fLatest > fRefer ? ESCRise : fLatest == fRefer ? ESCKeep : ESCFall);
    pDC->SetBkMode(TRANSPARENT);
    for (const auto& [rc, Str] : {std::pair<CRect, CString>(rcPrice, StrPrice), std::pair<CRect, CString>(rcPct, StrPct)}) {
        pDC->FillSolidRect(&rc, pRegion->GetBackColor());
        CRect rcText = rc;
        pDC->SetTextColor(clr);
        pDC->DrawText(Str, &rcText, 0x25);
    }
    // The price box gets its left and top edges, the percentage box its left and bottom edges. As
    // the boxes touch in all three placements, this makes one frame open to the right.
    pDC->MoveTo(rcPrice.left, rcPrice.bottom), pDC->LineTo(rcPrice.left, rcPrice.top), pDC->LineTo(rcPrice.right, rcPrice.top);
    pDC->MoveTo(rcPct.left, rcPct.top), pDC->LineTo(rcPct.left, rcPct.bottom - 1), pDC->LineTo(rcPct.right, rcPct.bottom - 1);
    // Keeps the percentage text as drawn; the early returns above leave the previous text in
    // place.
    m_strLatestPctText = StrPct;
}
