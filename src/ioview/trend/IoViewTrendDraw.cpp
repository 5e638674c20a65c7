// What the intraday chart draws around its curves in the regions' draw notifications: the
// grids, axis texts, corner date, information-mine marks, the call-auction strips and the
// opening segment; and the two context-menu deletions next to them.
#include "ioview/trend/IoViewTrend.h"

#include "app/AppServices.h"
#include "app/PlexarDoc.h"
#include "ctrlpack/ColorStep.h"
#include "plotcore/ChartCurve.h"
#include "plotcore/ChartRegion.h"
#include "plotcore/MemDCEx.h"
#include "quotemodel/MerchKLineNode.h"
#include "quotemodel/Merch.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

constexpr int kLabelMargin = 5;             // free room kept around every time label
constexpr UINT kFmtCentre = 0x25;           // centred, vertically centred, single line
constexpr COLORREF kClrCornerDate = RGB(125, 124, 129);
constexpr COLORREF kClrLandMine = RGB(255, 0, 255);
constexpr int kTrendTopToolBarHeight = 23;

// Null when there is no document or it is of another class, so the result must be tested before
// use.
CPlexarDoc* TrendDoc()
{
    return dynamic_cast<CPlexarDoc*>(GetAppDocument());
}

// The vertical extent of an axis text around a division by its alignment flags.
void PlaceTextRect(CRect& rc, int y, UINT uiAlign, int h, int h2)
{
    // For y = 100, h = 13 and h2 = 6, a centred text spans 94 to 106, a bottom-aligned one 87 to
    // 100 and a top-aligned one 100 to 113. Top alignment has no flag bit of its own and is
    // therefore the last case.
    if (uiAlign & DT_VCENTER)
        rc.top = y - h2, rc.bottom = y + h2;
    else if (uiAlign & DT_BOTTOM)
        rc.top = y - h, rc.bottom = y;
    else
        rc.top = y, rc.bottom = y + h;
}

void DrawAxisText(CDC* pDC, const CAxisDivideText& Text, CRect rc, COLORREF clrDefault)
{
    const int iOldMode = pDC->SetBkMode(TRANSPARENT);
    // CLR_INVALID marks a text without a colour of its own, which then takes the caller's default.
    const COLORREF clrOld = pDC->SetTextColor(Text.m_lTextColor == CLR_INVALID ? clrDefault : Text.m_lTextColor);
    pDC->DrawText(Text.m_StrText, &rc, Text.m_uiTextAlign);
    pDC->SetTextColor(clrOld);
    pDC->SetBkMode(iOldMode);
}

}  // namespace

// ---- pure layout helpers ---------------------------------------------------------------------

void CIoViewTrend::LayoutTimeLabels(const CRect& rcBand, const std::vector<T_TimeLabel>& aLabels,
                                    std::vector<CRect>& aRects, std::vector<bool>& aDrawn)
{
    // Places the labels greedily in the order given: a label is drawn only if its rectangle fits
    // whole into a piece of the band that is still free, so earlier labels win over later ones.
    // Both output lists get one entry per label, drawn or not, so their indexes match those of
    // aLabels.
    constexpr int P = kLabelMargin;
    aRects.clear();
    aDrawn.clear();
    std::vector<CRect> aFree;
    aFree.reserve(20);
    aFree.push_back(rcBand);
    for (const T_TimeLabel& L : aLabels) {
        CRect rc(0, rcBand.top, 0, rcBand.bottom);
        // The margin is added on both sides whatever the alignment. A label 30 wide at x = 300
        // takes 280 to 320 when centred, 265 to 305 when right-aligned and 295 to 335 when
        // left-aligned.
        if (L.m_uiAlign & DT_CENTER)
            rc.left = L.m_iX - (L.m_iWidth / 2 + P), rc.right = L.m_iX + (L.m_iWidth / 2 + P);
        else if (L.m_uiAlign & DT_RIGHT)
            rc.left = L.m_iX - L.m_iWidth - P, rc.right = L.m_iX + P;
        else
            rc.left = L.m_iX - P, rc.right = L.m_iX + L.m_iWidth + P;
        aRects.push_back(rc);
        bool bDrawn = false;
        for (size_t i = 0; i < aFree.size(); ++i) {
            // This has to be a copy: the entry is erased below while its edges are still needed
            // for the two rests.
            const CRect rcFree = aFree[i];
            if (rcFree.left > rc.left || rc.right > rcFree.right)
                continue;
            bDrawn = true;
            aFree.erase(aFree.begin() + std::ptrdiff_t(i));
            // The right rest goes in first so that the left rest ends up before it.
            const CRect rcRight(rc.right + 1, rcFree.top, rcFree.right, rcFree.bottom);
            // A rest no wider than the two margins has no room for text and is dropped. Taking 280
            // to 320 out of a free piece from 95 to 505 leaves 95 to 279 and 321 to 505.
            if (rcRight.Width() > 2 * P)
                aFree.insert(aFree.begin() + std::ptrdiff_t(i), rcRight);
            const CRect rcLeft(rcFree.left, rcFree.top, rc.left - 1, rcFree.bottom);
            if (rcLeft.Width() > 2 * P)
                aFree.insert(aFree.begin() + std::ptrdiff_t(i), rcLeft);
            // The free pieces do not overlap, so no other piece could hold this label; the list
            // has also just been changed under the loop.
            break;
        }
        aDrawn.push_back(bDrawn);
    }
}

CString CIoViewTrend::FormatCornerDate(const CGmtTime& TimeOpen)
{
    const CTime t = TimeOpen.ToLocalTime();
    const int iYear = t.GetYear();
    CString Str;
    // The year is cut to two digits by its century: 5 March 2024 gives 24/03/05, and the same day
    // in 1998 gives 98/03/05.
    Str.Format(L"%02d/%02d/%02d", iYear >= 2000 ? iYear - 2000 : iYear - 1900, t.GetMonth(), t.GetDay());
    return Str;
}

CString CIoViewTrend::LandMineTimeText(const CGmtTime& Time)
{
    const CTime t = Time.ToLocalTime();
    CString Str;
    // Fixed width, zero-padded and with the largest unit first, so comparing two of these texts as
    // strings also compares their times. MatchLandMines depends on this.
    Str.Format(L"%04d-%02d-%02d %02d:%02d:%02d", t.GetYear(), t.GetMonth(), t.GetDay(), t.GetHour(), t.GetMinute(),
               t.GetSecond());
    return Str;
}

TrendLandMineMap CIoViewTrend::ToTrendLandMines(const LandMineMap& Mines)
{
    TrendLandMineMap Out;
    for (const auto& [iTime, aTitles] : Mines) {
        // Titles are appended, not assigned, so source times that give the same text share one
        // entry and no title is lost.
        std::vector<T_LandMineTitle>& a = Out[LandMineTimeText(CGmtTime(iTime))];
        a.insert(a.end(), aTitles.begin(), aTitles.end());
    }
    return Out;
}

std::map<int, std::vector<CString>> CIoViewTrend::MatchLandMines(const std::vector<CString>& aKeys,
                                                                 const std::vector<int64_t>& aNodeTimes,
                                                                 const CString& StrDayStart, const CString& StrLast,
                                                                 const CString& StrSkipFrom)
{
    // Expects the keys newest first and the node times oldest first. One index k moves through the
    // keys while the nodes are walked from the end, so each key is looked at once and goes to at
    // most one node.
    std::map<int, std::vector<CString>> mapHits;
    size_t k = 0;
    // Mines after the shown bars and after the last node's minute are not drawn.
    if (!StrSkipFrom.IsEmpty())
        while (k < aKeys.size() && aKeys[k] >= StrSkipFrom)
            ++k;
    // StrLast itself is excluded: for a bound of 15:00:59 a mine at 15:00:59 is passed over, while
    // one at 15:00:30 stays.
    while (k < aKeys.size() && aKeys[k] >= StrLast)
        ++k;
    // A mine between two nodes goes to the later one; before the first node, to the first.
    for (int i = int(aNodeTimes.size()) - 1; i >= 0 && k < aKeys.size(); --i) {
        // Node 0 uses the start of the day as its bound, so it also collects the mines from before
        // the first bar. Nodes from earlier days are raised to the same bound, which keeps mines
        // older than that day out of the result.
        CString StrNode = StrDayStart;
        if (i > 0) {
            StrNode = LandMineTimeText(CGmtTime(aNodeTimes[size_t(i)]));
            if (StrNode < StrDayStart)
                StrNode = StrDayStart;
        }
        // A node takes the keys at or after its own time that no later node has taken. With nodes
        // at 09:30, 09:31 and 09:32, a mine at 09:31:20 is too early for 09:32 and goes to 09:31.
        while (k < aKeys.size() && aKeys[k] >= StrNode)
            mapHits[i].push_back(aKeys[k++]);
    }
    return mapHits;
}

CRect CIoViewTrend::LandMineDot(const CRect& rcMark, int iCount, int iLeft, int iRight)
{
    const CPoint c = rcMark.CenterPoint();
    // A single mine gives a square of 2 by 2 pixels. Several on one node move the left and top
    // edges out by one, which makes it 3 by 3.
    CRect rc(c.x - 1, c.y - 1, c.x + 1, c.y + 1);
    if (iCount > 1)
        rc.left = c.x - 2, rc.top = c.y - 2;
    // The dot is moved, not cut, so it keeps its size at the edges of the chart.
    if (rc.left < iLeft)
        rc.OffsetRect(iLeft - rc.left, 0);
    else if (rc.right > iRight)
        rc.OffsetRect(iRight - rc.right, 0);
    return rc;
}

// ---- grid lines ----------------------------------------------------------------------------------

void CIoViewTrend::DrawDivideH(CMemDCEx* pDC, const CAxisDivide& Div, int x1, int x2, bool bSub, bool bAuctionVol)
{
    const COLORREF clr = GetIoViewColor(ESCChartAxisLine);
    const int y = Div.m_iPosPixel;
    switch (Div.m_eLineStyle) {
    case CAxisDivide::ELSOne:
        pDC->_DrawLine(x1, y, x2, y, clr);
        break;
    case CAxisDivide::ELSDouble:
        if (bAuctionVol)
            break;
        if (bSub) {
            pDC->_DrawLine(x1 - 1, y, x2 - 1, y, clr);
            pDC->_DrawLine(x1, y, x2, y, clr);
        } else {
            pDC->_DrawLine(x1, y, x2, y, clr);
            pDC->_DrawLine(x1, y + 1, x2, y + 1, clr);
        }
        break;
    case CAxisDivide::ELSTriple:
        // Only sub-regions and the auction volume strip get three lines; in the price grid a
        // triple division looks the same as a double one.
        if (bSub || bAuctionVol) {
            pDC->_DrawLine(x1, y - 1, x2, y - 1, clr);
            pDC->_DrawLine(x1, y + 1, x2, y + 1, clr);
            pDC->_DrawLine(x1, y, x2, y, clr);
        } else {
            pDC->_DrawLine(x1, y, x2, y, clr);
            pDC->_DrawLine(x1, y + 1, x2, y + 1, clr);
        }
        break;
    case CAxisDivide::ELSDot:
        pDC->_DrawDotLine(x1, y, x2, y, 2, clr);
        break;
    default:
        break;
    }
}

// bSolidOne affects only the single style. Callers set it when two or more trading days are shown,
// which makes these lines solid; with one day they are dotted.
void CIoViewTrend::DrawDivideV(CMemDCEx* pDC, const CAxisDivide& Div, int y1, int y2, bool bSolidOne)
{
    const COLORREF clr = GetIoViewColor(ESCChartAxisLine);
    const int x = Div.m_iPosPixel;
    switch (Div.m_eLineStyle) {
    case CAxisDivide::ELSOne:
        if (bSolidOne)
            pDC->_DrawLine(x, y1, x, y2, clr);
        else
            pDC->_DrawDotLine(x, y1, x, y2, 2, clr);
        break;
    case CAxisDivide::ELSDouble:
        pDC->_DrawLine(x - 1, y1, x - 1, y2, clr);
        pDC->_DrawLine(x, y1, x, y2, clr);
        break;
    case CAxisDivide::ELSTriple:
        pDC->_DrawDotLine(x - 1, y1, x - 1, y2, 2, clr);
        pDC->_DrawDotLine(x + 1, y1, x + 1, y2, 2, clr);
        pDC->_DrawDotLine(x, y1, x, y2, 2, clr);
        break;
    case CAxisDivide::ELSDot:
        pDC->_DrawDotLine(x, y1, x, y2, 2, clr);
        break;
    default:
        break;
    }
}

// ---- the notification ---------------------------------------------------------------------------

void CIoViewTrend::OnRegionDrawNotify(CMemDCEx* pDC, CRegion* pRegion, int iKind)
{
    // Called for each region at each drawing stage. Grids and axis texts are drawn before the
    // curves and so lie beneath them; titles, mines and price lines come afterwards and lie on
    // top.
    if (iKind == EDNAfterAll || !pDC || !pRegion)
        return;
    // The latest-price line is the document's option; the rest is drawn without one.
    CPlexarDoc* pDoc = TrendDoc();
    const bool bPriceLineOn = pDoc && pDoc->m_bRealtimePriceLineOn;
    auto* pChartRegion = dynamic_cast<CChartRegion*>(pRegion);
    if (iKind == EDNAfterCurves) {
        if (pRegion == m_pRegionMain) {
            if (GetMerchKind(m_pMerchXml) == ERTMony)
                DrawEconomicMarks(pDC);
            DrawTitle1(pDC);
            DrawLandMines(pDC);
            DrawIntervalTimeLines(pDC, m_pRegionMain);
            if (bPriceLineOn)
                DrawRealtimePriceLine(pDC);
            DrawOptionPriceLines(pDC);
        } else if (pRegion == m_pRegionXAxisLeft || pRegion == m_pRegionXAxisRight) {
            DrawChartFrame(pDC);
        }
        // Reached for every chart region; DrawAuctionChart itself picks out the main region and
        // the first sub-region.
        if (GetCurTrendKind() == kTrendKindAuction && pChartRegion)
            DrawAuctionChart(pDC, pChartRegion);
    }
    pRegion->SetBackColor(GetIoViewColor(ESCChartRegion));
    // Selected before any text is measured, because the heights below are those of this font. The
    // old font is put back at the end, so there must be no return in between.
    CFont* pOldFont = pDC->SelectObject(GetIoViewFontObject(ESFSmall));
    if (iKind == EDNBeforeCurves) {
        const int h = pDC->GetTextExtent(CString(L"123")).cy;
        const int h2 = h / 2;
        bool bHandled = true;
        if (pRegion == m_pRegionMain) {
            DrawPriceGrid(pDC);
            if (IsReserveOpenColumn())
                DrawOpenColumnLine(pDC);
        } else if (pRegion == m_pRegionLeftY) {
            DrawPriceAxisTexts(pDC, m_pRegionLeftY, true, h, h2);
        } else if (pRegion == m_pRegionRightY) {
            DrawPriceAxisTexts(pDC, m_pRegionRightY, false, h, h2);
            if (bPriceLineOn)
                DrawRealtimePriceTag(pDC, m_pRegionRightY);
        } else if (pRegion == m_pRegionXAxis) {
            DrawTimeTexts(pDC);
        } else if (pRegion == m_pRegionXAxisLeft) {
            DrawCornerDate(pDC);
        } else if (pRegion == m_pRegionXAxisRight) {
        } else {
            // Not one of the fixed regions, so the sub-regions are searched for the entry it
            // belongs to. A region that matches none leaves bHandled false and gets no extra Y
            // lines.
            bHandled = false;
            for (int i = 0; i < int(m_SubRegions.GetSize()); ++i) {
                const T_SubRegionParam& P = m_SubRegions[i];
                if (pRegion == P.m_pSubRegionMain)
                    DrawSubRegionGrid(pDC, i, h2);
                else if (pRegion == P.m_pSubRegionYLeft)
                    DrawSubRegionTexts(pDC, i, true, h, h2);
                else if (pRegion == P.m_pSubRegionYRight)
                    DrawSubRegionTexts(pDC, i, false, h, h2);
                else
                    continue;
                bHandled = true;
                break;
            }
        }
        if (bHandled && pChartRegion)
            DrawRegionExtraYLines(pDC, pChartRegion);
    }
    pDC->SelectObject(pOldFont);
}

// Draws the horizontal lines from the best source at hand: the region's own divisions, else the
// stored m_aMainYAxisDivide, else just a line along the top.
void CIoViewTrend::DrawPriceGrid(CMemDCEx* pDC)
{
    const CRect rc = m_pRegionMain->GetRectCurves();
    const COLORREF clr = GetIoViewColor(ESCChartAxisLine);
    const std::vector<CAxisDivide>& aY = m_pRegionMain->GetYDivides();
    if (!aY.empty()) {
        for (const CAxisDivide& D : aY)
            DrawDivideH(pDC, D, rc.left, rc.right, false, false);
    } else if (m_aMainYAxisDivide.GetSize() > 0) {
        for (int i = 0; i < int(m_aMainYAxisDivide.GetSize()); ++i)
            DrawDivideH(pDC, m_aMainYAxisDivide[i], rc.left, rc.right, false, false);
    } else {
        pDC->_DrawLine(rc.left, rc.top, rc.right, rc.top, clr);
    }
    const std::vector<CAxisDivide>& aX = m_pRegionMain->GetXDivides();
    const bool bSolidOne = m_aTrendMultiDayIOCTimes.GetSize() >= 2;
    // With no time divisions yet, the area is simply framed at its left and right edges and split
    // in the middle.
    if (aX.empty()) {
        for (int x : {int(rc.left), int((rc.left + rc.right) / 2), int(rc.right)})
            pDC->_DrawLine(x, rc.top, x, rc.bottom, clr);
        return;
    }
    // Only the inner divisions are drawn: out of five, those with the indexes 1, 2 and 3.
    for (size_t i = 1; i + 1 < aX.size(); ++i)
        DrawDivideV(pDC, aX[i], rc.top, rc.bottom, bSolidOne);
}

// Writes the price texts beside the grid. The divisions are those of the main region, not of the
// axis region, so each text sits at the height of its line. The left side skips a text that would
// hang below its area; the right side leaves out the first division altogether.
void CIoViewTrend::DrawPriceAxisTexts(CMemDCEx* pDC, CChartRegion* pAxis, bool bLeft, int h, int h2)
{
    CRect rcArea = pAxis->GetRectCurves();
    rcArea.DeflateRect(3, 3);
    const std::vector<CAxisDivide>& aY = m_pRegionMain->GetYDivides();
    const COLORREF clrText = GetIoViewColor(ESCText);
    for (size_t i = bLeft ? 0 : 1; i < aY.size(); ++i) {
        const CAxisDivideText& Text = bLeft ? aY[i].m_DivideText1 : aY[i].m_DivideText2;
        CRect rc = rcArea;
        PlaceTextRect(rc, aY[i].m_iPosPixel, Text.m_uiTextAlign, h, h2);
        if (bLeft) {
            rc.right -= 10;
            if (rc.bottom > rcArea.bottom)
                continue;
        } else {
            rc.left += 10;
        }
        DrawAxisText(pDC, Text, rc, clrText);
    }
}

void CIoViewTrend::DrawTimeTexts(CMemDCEx* pDC)
{
    constexpr int P = kLabelMargin;
    CRect rcBand = m_pRegionXAxis->GetRectCurves();
    const CRect rcMain = m_pRegionMain->GetRectCurves();
    // The band is widened by the label margin because every label rectangle carries that margin.
    // With the price area starting at 60, a left-aligned label at x = 60 starts at 55 and would
    // not fit into a band that began at 60.
    rcBand.left = rcMain.left - P;
    rcBand.right = rcMain.right + P;
    // The positions depend on the current layout, so they are gathered afresh with each paint.
    // They are filled again only for ERTMony.
    m_vecTimeAxisPos.clear();
    const std::vector<CAxisDivide>& aX = m_pRegionMain->GetXDivides();
    std::vector<T_TimeLabel> aLabels;
    for (const CAxisDivide& D : aX)
        aLabels.push_back({D.m_iPosPixel, int(pDC->GetTextExtent(D.m_DivideText1.m_StrText).cx), D.m_DivideText1.m_uiTextAlign});
    std::vector<CRect> aRects;
    std::vector<bool> aDrawn;
    LayoutTimeLabels(rcBand, aLabels, aRects, aDrawn);
    const bool bEconomic = GetMerchKind(m_pMerchXml) == ERTMony;
    const COLORREF clrText = GetIoViewColor(ESCText);
    for (size_t i = 0; i < aX.size(); ++i) {
        // Stored before the test below, so a time whose label found no room still has its position
        // on record.
        if (bEconomic)
            AddTimeAxisPos(aRects[i].left + aRects[i].Width() / 2, aX[i].m_DivideText1.m_StrText);
        if (!aDrawn[i])
            continue;
        // Works on a copy so that the region's own division keeps its alignment. The rectangle was
        // already placed by that alignment, so the text is now just centred in it; using the old
        // flag again would push it into the margin.
        CAxisDivideText Text = aX[i].m_DivideText1;
        Text.m_uiTextAlign = kFmtCentre;
        DrawAxisText(pDC, Text, aRects[i], clrText);
    }
    // Has to wait until the time positions above have been gathered. The flag is cleared only when
    // the work was done, so a paint without positions leaves it set for the next one.
    if (m_bEconomicRelayout && !m_bEmbedded && !m_vecTimeAxisPos.empty()) {
        ParseEconomicData(m_strEconomicData.c_str());
        m_bEconomicRelayout = false;
    }
}

void CIoViewTrend::DrawCornerDate(CMemDCEx* pDC)
{
    // With more than one day on show no single date fits the corner, so it stays empty.
    if (m_MerchParamArray.GetSize() <= 0 || !m_MerchParamArray[0] || m_aTrendMultiDayIOCTimes.GetSize() > 1)
        return;
    const CTrendTradingDayInfo& Info = m_MerchParamArray[0]->m_TrendTradingDayInfo;
    if (!Info.m_bInit)
        return;
    const CString Str = FormatCornerDate(Info.m_MarketIOCTime.m_TimeOpen);
    CRect rc = m_pRegionXAxisLeft->GetRectCurves();
    pDC->_DrawText(Str, rc, kFmtCentre, kClrCornerDate);
}

void CIoViewTrend::DrawSubRegionGrid(CMemDCEx* pDC, int iEntry, int h2)
{
    CChartRegion* pSub = m_SubRegions[iEntry].m_pSubRegionMain;
    if (!pSub)
        return;
    if (iEntry == 0)
        pSub->AddFlag(0x2000);
    const CRect rc = pSub->GetRectCurves();
    const int T = pSub->GetTopSkip();
    const COLORREF clr = GetIoViewColor(ESCChartAxisLine);
    if (T > h2 + 6)
        pDC->_DrawLine(rc.left, rc.top, rc.right, rc.top, clr);
    pDC->_DrawLine(rc.left, rc.bottom, rc.right, rc.bottom, clr);
    // Lines near the top edge are left out. With h2 = 6 and the area's top at 200, the first line
    // that is drawn lies at 212 or below.
    auto drawH = [&](const CAxisDivide& D) {
        if (D.m_iPosPixel - rc.top >= h2 + 6)
            DrawDivideH(pDC, D, rc.left, rc.right, true, false);
    };
    const std::vector<CAxisDivide>& aY = pSub->GetYDivides();
    if (!aY.empty())
        std::for_each(aY.begin(), aY.end(), drawH);
    else
        for (int i = 0; i < int(m_aSubYAxisDivide.GetSize()); ++i)
            drawH(m_aSubYAxisDivide[i]);
    // When little room is kept above the curves, the inner vertical lines start at the top of the
    // view and run through that room as well.
    const int iTop = T < h2 + 6 ? pSub->GetRectView().top : rc.top;
    // The time divisions come from the main region, so that the vertical lines continue those of
    // the price grid. aY only gives the reference something to bind to; without a main region the
    // next test keeps it from being used.
    const std::vector<CAxisDivide>& aX = m_pRegionMain ? m_pRegionMain->GetXDivides() : aY;
    if (!m_pRegionMain || aX.empty()) {
        for (int x : {int(rc.left), int((rc.left + rc.right) / 2), int(rc.right)})
            pDC->_DrawLine(x, rc.top, x, rc.bottom, clr);
    } else {
        const bool bSolidOne = m_aTrendMultiDayIOCTimes.GetSize() >= 2;
        for (size_t i = 1; i + 1 < aX.size(); ++i)
            DrawDivideV(pDC, aX[i], iTop, rc.bottom, bSolidOne);
    }
    DrawIntervalTimeLines(pDC, pSub);
}

void CIoViewTrend::DrawSubRegionTexts(CMemDCEx* pDC, int iEntry, bool bLeft, int h, int h2)
{
    const T_SubRegionParam& P = m_SubRegions[iEntry];
    CChartRegion* pAxis = bLeft ? P.m_pSubRegionYLeft : P.m_pSubRegionYRight;
    if (!P.m_pSubRegionMain || !pAxis)
        return;
    CRect rcArea = pAxis->GetRectCurves();
    rcArea.DeflateRect(3, 3);
    if (bLeft) {
        if (!m_pRegionLeftY)
            return;
        CRect rcPrice = m_pRegionLeftY->GetRectCurves();
        rcPrice.DeflateRect(3, 3);
        // The left texts take their horizontal extent from the price axis, so that the numbers of
        // all regions stand in one column. Without that axis they are not drawn.
        rcArea.left = rcPrice.left;
        rcArea.right = rcPrice.right - 10;
    } else {
        rcArea.left += 10;
    }
    const int iBottom = P.m_pSubRegionMain->GetRectCurves().bottom;
    const COLORREF clrText = GetIoViewColor(ESCText);
    for (const CAxisDivide& D : P.m_pSubRegionMain->GetYDivides()) {
        CRect rc = rcArea;
        PlaceTextRect(rc, D.m_iPosPixel, D.m_DivideText1.m_uiTextAlign, h, h2);
        // A text that would reach below the curve area is left out, so that it does not run into
        // what lies beneath.
        if (rc.bottom > iBottom)
            continue;
        DrawAxisText(pDC, bLeft ? D.m_DivideText1 : D.m_DivideText2, rc, clrText);
    }
}

// ---- information mines ------------------------------------------------------------------------

void CIoViewTrend::DrawLandMines(CMemDCEx* pDC)
{
    // Emptied before the early return, so that no rectangle from an earlier paint remains when
    // there is nothing to draw.
    m_mapLandMineRect.clear();
    if (!pDC || m_MerchParamArray.GetSize() <= 0 || !m_MerchParamArray[0] || !m_MerchParamArray[0]->m_pMerchNode ||
        m_mapLandMine.empty() || !m_pRegionMain || m_pRegionMain->GetAxisNodeCount() <= 0)
        return;
    T_MerchNodeUserData* pData = m_MerchParamArray[0];
    const CAxisNode* pNodes = m_pRegionMain->GetAxisNodes();
    const int iNodes = m_pRegionMain->GetAxisNodeCount();
    const CRect rcMain = m_pRegionMain->GetRectCurves();

    // A node's id is the second at which its minute starts; adding 59 gives the last second of
    // that minute.
    const CGmtTime TimeLast(pNodes[iNodes - 1].m_iTimeId + 59);
    CString StrSkipFrom;
    // A bar found at or after that moment means that the data goes on beyond the shown nodes.
    // Mines from the start of that bar's day onwards are then skipped. If none is found, the text
    // stays empty and this bound does not apply.
    const int iBar = CMerchKLineNode::QuickFindKLineWithBigOrEqualReferTime(pData->m_aKLinesFull.GetData(),
                                                                            int(pData->m_aKLinesFull.GetSize()), TimeLast);
    if (iBar >= 0) {
        CGmtTime DayStart, DayEnd;
        GetLocalDayGmtRange(pData->m_aKLinesFull[iBar].m_TimeCurrent, DayStart, DayEnd);
        StrSkipFrom = LandMineTimeText(DayStart);
    }
    CGmtTime Init = pData->m_TrendTradingDayInfo.m_MarketIOCTime.m_TimeInit;
    SaveDay(Init);
    CGmtTime DayStart, DayEnd;
    GetLocalDayGmtRange(Init, DayStart, DayEnd);
    // The keys are taken in the map's own order, and MatchLandMines needs them newest first; the
    // order of TrendLandMineMap therefore matters here.
    std::vector<CString> aKeys;
    for (const auto& [Key, aTitles] : m_mapLandMine)
        aKeys.push_back(Key);
    std::vector<int64_t> aTimes;
    for (int i = 0; i < iNodes; ++i)
        aTimes.push_back(pNodes[i].m_iTimeId);
    const auto mapHits = MatchLandMines(aKeys, aTimes, LandMineTimeText(DayStart), LandMineTimeText(TimeLast), StrSkipFrom);

    // The saved state is restored at the end, which takes the local pen out of the device context
    // before the pen is destroyed.
    const int iSaved = pDC->SaveDC();
    CPen pen(PS_SOLID, 0, kClrLandMine);
    pDC->SelectObject(&pen);
    for (const auto& [iNode, aHit] : mapHits) {
        const int cx = pNodes[iNode].m_iCenterPixel;
        // The mark is an 8 by 8 square just above the price area. With the top at 40 and the node
        // at x = 200, it covers 196 to 204 by 30 to 38, and a single dot fills 199 to 201 by 33 to
        // 35.
        const CRect rcMark(cx - 4, rcMain.top - 10, cx + 4, rcMain.top - 2);
        // All mines of a node share one rectangle, so a lookup by position can find several keys.
        for (const CString& Key : aHit)
            m_mapLandMineRect[Key] = rcMark;
        const CRect rc = LandMineDot(rcMark, int(aHit.size()), rcMain.left + 2, rcMain.right - 2);
        pDC->FillSolidRect(&rc, kClrLandMine);
        // Four single pixels diagonally outside the corners give the small square its pointed
        // shape. The fill leaves out the right and bottom edges, so those coordinates already lie
        // outside it.
        pDC->SetPixel(rc.left - 1, rc.top - 1, kClrLandMine);
        pDC->SetPixel(rc.right, rc.top - 1, kClrLandMine);
        pDC->SetPixel(rc.right, rc.bottom, kClrLandMine);
        pDC->SetPixel(rc.left - 1, rc.bottom, kClrLandMine);
    }
    pDC->RestoreDC(iSaved);
}

// ---- call auction and the opening column ------------------------------------------------------

void CIoViewTrend::DrawAuctionChart(CMemDCEx* pDC, CChartRegion* pRegion)
{
    if (!pDC || !pRegion || m_MerchParamArray.GetSize() <= 0 || !m_MerchParamArray[0])
        return;
    const bool bMain = pRegion == m_pRegionMain;
    const bool bVolume = m_SubRegions.GetSize() > 0 && pRegion == m_SubRegions[0].m_pSubRegionMain;
    const int L = pRegion->GetLeftSkip();
    // The strip occupies the room kept free to the left of the curves; without such room there is
    // nowhere to draw it.
    if ((!bMain && !bVolume) || L <= 0)
        return;
    const COLORREF clrGrid = GetIoViewColor(ESCChartAxisLine);
    CColorStep Step;
    // The shade is derived from the background colour, so it follows a change of skin.
    Step.InitColorRange(GetIoViewColor(ESCBackground), 32, 32, 32, true);
    const COLORREF clrShade = Step.GetColor(1);
    const CRect rcArea = pRegion->GetRectCurves();
    // With the curve area starting at 100 and a left skip of 60, the strip runs from 40 to 100 and
    // its centre line lies at 70.
    CRect rcStrip(rcArea.left - L, rcArea.top, rcArea.left, rcArea.bottom);
    const int iCentre = (rcStrip.left + rcStrip.right) / 2;
    if (bMain) {
        // The fill covers whatever was there, so it comes before the lines, and the auction nodes
        // follow last of all.
        pDC->FillSolidRect(&rcStrip, clrShade);
        pDC->_DrawDotLine(iCentre, rcStrip.top, iCentre, rcStrip.bottom, 2, clrGrid);
        pDC->_DrawLine(rcStrip.right, rcStrip.top, rcStrip.right, rcStrip.bottom, clrGrid);
        const std::vector<CAxisDivide>& aY = pRegion->GetYDivides();
        if (!aY.empty())
            for (const CAxisDivide& D : aY)
                DrawDivideH(pDC, D, rcStrip.left, rcStrip.right, false, false);
        else if (m_aMainYAxisDivide.GetSize() > 0)
            for (int i = 0; i < int(m_aMainYAxisDivide.GetSize()); ++i)
                DrawDivideH(pDC, m_aMainYAxisDivide[i], rcStrip.left, rcStrip.right, false, false);
        else
            pDC->_DrawLine(rcStrip.left, rcStrip.top, rcStrip.right, rcStrip.top, clrGrid);
    } else {
        // With less than 6 pixels kept free above the curves, the strip starts at the top of the
        // view instead, so no gap is left above it.
        const int T = pRegion->GetTopSkip();
        if (T < 6)
            rcStrip.top = pRegion->GetRectView().top;
        // Starts one pixel lower, so the strip's topmost row is not painted over.
        const CRect rcFill(rcStrip.left, rcStrip.top + 1, rcStrip.right, rcStrip.bottom);
        pDC->FillSolidRect(&rcFill, clrShade);
        pDC->_DrawDotLine(iCentre, rcStrip.top, iCentre, rcStrip.bottom, 2, clrGrid);
        pDC->_DrawLine(rcStrip.right, rcStrip.top, rcStrip.right, rcStrip.bottom, clrGrid);
        if (T > 6)
            pDC->_DrawLine(rcStrip.left, rcStrip.top, rcStrip.right, rcStrip.top, clrGrid);
        pDC->_DrawLine(rcStrip.left, rcStrip.bottom, rcStrip.right, rcStrip.bottom, clrGrid);
        auto drawH = [&](const CAxisDivide& D) {
            if (D.m_iPosPixel - rcStrip.top >= 6)
                DrawDivideH(pDC, D, rcStrip.left, rcStrip.right, false, true);
        };
        const std::vector<CAxisDivide>& aY = pRegion->GetYDivides();
        if (!aY.empty())
            std::for_each(aY.begin(), aY.end(), drawH);
        else
            for (int i = 0; i < int(m_aSubYAxisDivide.GetSize()); ++i)
                drawH(m_aSubYAxisDivide[i]);
    }
    // Drawn last so that the points and sticks lie over the shading and the grid.
    DrawAuctionNodes(pDC, pRegion, rcStrip);
}

void CIoViewTrend::DrawAuctionNodes(CMemDCEx* pDC, CChartRegion* pRegion, const CRect& rcStrip)
{
    T_MerchNodeUserData* pMain = GetMainData();
    if (!pDC || !pRegion || !pMain || !m_pAuctionNodes || m_pAuctionNodes->GetSize() == 0 || rcStrip.Width() <= 0)
        return;
    const bool bMain = pRegion == m_pRegionMain;
    // The strip's time scale: the auction window, else the day's start to its open.
    CGmtTime T0 = pMain->m_TrendTradingDayInfo.m_MarketIOCTime.m_TimeInit;
    CGmtTime T1 = pMain->m_TrendTradingDayInfo.m_MarketIOCTime.m_TimeOpen;
    GetAuctionWindow(T0, T1);
    const int64_t iSpan = T1.GetTime() - T0.GetTime();
    // The span is a divisor in xOf, so it must be above 0. The volume strip also needs a known
    // reference price.
    if (iSpan <= 0 || (!bMain && !(GetTrendReferPrice() > 0)))
        return;
    CPriceToAxisYObject Axis;
    if (!GetAuctionAxisObject(bMain ? TRUE : FALSE, Axis))
        return;
    // Spreads the window evenly over the strip. For 09:15 to 09:25, which is 600 seconds, on a
    // strip from 40 to 100, the time 09:20 gives 300 / 600 * 60 = 30 and so x = 70.
    auto xOf = [&](int64_t t) {
        const uint32_t d = uint32_t(t - T0.GetTime());
        return rcStrip.left + int(double(d) / double(iSpan) * rcStrip.Width());
    };
    std::vector<POINT> aPoints;
    std::vector<std::pair<POINT, int>> aSticks;  // top point, direction
    // One pass serves both strips. A node's id is its time; the main region plots m_fClose, while
    // the volume region plots m_fVolume and reads the direction of the stick from m_fOpen. Values
    // that the axis cannot place are left out.
    for (const CNodeData& n : m_pAuctionNodes->GetArray()) {
        int y = 0;
        if (!Axis.PriceYToRectY(bMain ? n.m_fClose : n.m_fVolume, y))
            continue;
        const POINT pt{xOf(n.m_iID), pRegion->RegionYToClient(y)};
        if (bMain)
            aPoints.push_back(pt);
        else
            aSticks.push_back({pt, int(n.m_fOpen)});
    }
    if (bMain) {
        const COLORREF clr = GetIoViewColor(E_SysColor(17));
        // A line needs two points, but a single point still gets its dot below.
        if (aPoints.size() >= 2)
            pDC->_DrawPolyline(aPoints.data(), int(aPoints.size()), clr);
        for (const POINT& p : aPoints) {
            // The right and bottom edges are exclusive, so the +3 gives a dot five pixels wide
            // with the point at its centre.
            CRect rcDot(p.x - 2, p.y - 2, p.x + 3, p.y + 3);
            CBrush Brush(clr);
            CPen Pen(PS_SOLID, 0, clr);
            CBrush* pOldBrush = pDC->SelectObject(&Brush);
            CPen* pOldPen = pDC->SelectObject(&Pen);
            pDC->Ellipse(&rcDot);
            // The old pen and brush go back before the local ones are destroyed at the end of each
            // round.
            pDC->SelectObject(pOldPen);
            pDC->SelectObject(pOldBrush);
        }
        return;
    }
    // Sticks from the strip's bottom: buying (2), selling (1), the others, in that order.
    for (int iDir : {2, 1, 0}) {
        const COLORREF clr = GetIoViewColor(E_SysColor(iDir == 2 ? 6 : iDir == 1 ? 8 : 7));
        // Pass 0 takes every direction other than 1 and 2. Where sticks share an x, a later pass
        // paints over an earlier one.
        for (const auto& [pt, iStickDir] : aSticks)
            if ((iDir == 0 && iStickDir != 1 && iStickDir != 2) || iStickDir == iDir)
                pDC->_DrawLine(pt.x, pt.y, pt.x, rcStrip.bottom, clr);
    }
}

BOOL CIoViewTrend::IsReserveOpenColumn()
{
    CMerch* pMerch = m_pMerchXml;
    // A benchmark index has the column in every mode, even for history or several days. A stock
    // has it only in a live view of a single day without a time period.
    if (pMerch && IsBenchmarkIndex(pMerch))
        return TRUE;
    return !m_bHistoryTrend && m_iTrendDayCount == 1 && !m_bTimePeriod && pMerch && IsStock(pMerch);
}

void CIoViewTrend::DrawOpenColumnLine(CMemDCEx* pDC)
{
    if (!pDC || !IsReserveOpenColumn() || !m_pRegionMain || m_pRegionMain->GetAxisNodeCount() <= 0)
        return;
    CChartCurve* pCurve = m_pRegionMain->GetDependentCurve();
    CNodeSequence* pSeq = pCurve ? pCurve->GetNodes() : nullptr;
    if (!pSeq || pSeq->GetSize() <= 0)
        return;
    const CNodeData& Node = pSeq->GetNodes()[0];
    if (Node.m_dwFlag & 1)
        return;
    int y1 = 0, y2 = 0;
    if (!pCurve->PriceYToRegionY(Node.m_fOpen, y1) || !pCurve->PriceYToRegionY(Node.m_fClose, y2))
        return;
    // The converted heights are moved down by what lies above the chart: 23 pixels for the tool
    // bar and, only when that is shown, the merchandise bar. A height of 50 with a bar of 20
    // becomes 93.
    if (m_bShowTopToolBar) {
        y1 += kTrendTopToolBarHeight;
        y2 += kTrendTopToolBarHeight;
        if (m_iTopMerchBarHeight > 0)
            y1 += m_iTopMerchBarHeight, y2 += m_iTopMerchBarHeight;
    }
    const CRect rc = m_pRegionMain->GetRectCurves();
    // The segment runs from the open price at the left edge to the first node's close at that
    // node's centre.
    pDC->_DrawLine(rc.left + 1, y1, m_pRegionMain->GetAxisNodes()[0].m_iCenterPixel, y2,
                   GetIoViewColor(E_SysColor(4)));
}

// ---- context-menu deletions ----------------------------------------------------------------------

void CIoViewTrend::DeleteMenuSubRegion()
{
    CChartRegion* pRegion = m_pRegionCurrent;
    if (!pRegion)
        return;
    // Must be found out before the deletion: once the region's curves are gone, the picked curve
    // can no longer be looked up in it.
    const bool bPickedThere = m_pCurveCurrent && pRegion->CurveIndex(m_pCurveCurrent) >= 0;
    DelRegionAllCurves(pRegion);
    DelSubRegion(pRegion, 1, true);
    // The picked curve went with the region, so the pointer is dropped. A curve picked in another
    // region stays selected.
    if (bPickedThere)
        m_pCurveCurrent = nullptr;
    m_pRegionCurrent = nullptr;
    if (m_pRegionMain)
        m_pRegionMain->SetDrawFlag(0x70000000);
    UpdateTrendBtnCheck();
    if (m_hWnd)
        Invalidate();
}

void CIoViewTrend::DeleteMenuCurve()
{
    if (!m_pCurveCurrent || !m_pRegionCurrent)
        return;
    DelCurve(m_pCurveCurrent);
    // Cleared before OnCurvesChanged and the repaint, so that neither can meet a pointer to the
    // deleted curve. The current region still exists and stays selected.
    m_pCurveCurrent = nullptr;
    if (m_pRegionMain)
        m_pRegionMain->SetDrawFlag(0x70000000);
    OnCurvesChanged();
    if (m_hWnd)
        Invalidate();
}
