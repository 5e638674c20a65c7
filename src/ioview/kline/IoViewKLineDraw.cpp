// The K-line view's part of the drawing: grid lines, axis labels, the corner date, the
// picked sub region's marker, the volume-by-price histogram, the previous-day lines and the
// marks over the bars, from plotcore's draw notifications.
#include "ioview/kline/IoViewKLine.h"

#include "app/AppServices.h"
#include "app/PlexarDoc.h"
#include "commonlib/NumberFormat.h"
#include "ioview/base/MPIChildFrame.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MmiComm.h"

#include <algorithm>
#include <cmath>
#include <ctime>


namespace {

// The box of a Y label at its position, by the vertical flags of its format.
CRect YLabelBox(const CRect& rcBase, int y, UINT uFormat, int iHalf, int iFull)
{
    // Left and right are kept from the base box; only the vertical span is set. With y at 100, a
    // half of 7 and a full height of 14, DT_VCENTER gives 93 to 107 and DT_BOTTOM gives 86 to 100.
    // DT_TOP is zero and can't be tested as a flag, so it lands in the last branch, 100 to 114.
    CRect rc = rcBase;
    if (uFormat & DT_VCENTER)
        rc.top = y - iHalf, rc.bottom = y + iHalf;
    else if (uFormat & DT_BOTTOM)
        rc.top = y - iFull, rc.bottom = y;
    else
        rc.top = y, rc.bottom = y + iFull;
    return rc;
}

// The division positions are used directly as pixel coordinates, and rc supplies just the extent
// of each line. Horizontal lines come from aY and vertical ones from aX, each behind its own
// switch, so a caller may pass divisions of one region with the rectangle of another.
void DrawGridLines(CMemDCEx* pDC, const CRect& rc, const std::vector<CAxisDivide>& aY, const std::vector<CAxisDivide>& aX,
                   bool bH, bool bV, COLORREF clr)
{
    if (bH)
        for (const CAxisDivide& d : aY) {
            const int y = d.m_iPosPixel;
            switch (d.m_eLineStyle) {
            case CAxisDivide::ELSOne: pDC->_DrawLine(rc.left, y, rc.right, y, clr); break;
            // A triple line covers three neighbouring pixel rows, y - 1 to y + 1, and so reads as
            // one thick line centred on the division.
            case CAxisDivide::ELSTriple:
                pDC->_DrawLine(rc.left, y - 1, rc.right, y - 1, clr);
                pDC->_DrawLine(rc.left, y + 1, rc.right, y + 1, clr);
                pDC->_DrawLine(rc.left, y, rc.right, y, clr);
                break;
            case CAxisDivide::ELSDot: pDC->_DrawDotLine(rc.left, y, rc.right, y, 4, clr); break;
            default: break;
            }
        }
    if (bV)
        for (const CAxisDivide& d : aX) {
            const int x = d.m_iPosPixel;
            switch (d.m_eLineStyle) {
            case CAxisDivide::ELSOne: pDC->_DrawLine(x, rc.top, x, rc.bottom, clr); break;
            case CAxisDivide::ELSDouble:
                pDC->_DrawLine(x - 1, rc.top, x - 1, rc.bottom, clr);
                pDC->_DrawLine(x, rc.top, x, rc.bottom, clr);
                break;
            case CAxisDivide::ELSTriple:
                pDC->_DrawLine(x - 1, rc.top, x - 1, rc.bottom, clr);
                pDC->_DrawLine(x + 1, rc.top, x + 1, rc.bottom, clr);
                pDC->_DrawLine(x, rc.top, x, rc.bottom, clr);
                break;
            case CAxisDivide::ELSDot: pDC->_DrawDotLine(x, rc.top, x, rc.bottom, 2, clr); break;
            default: break;
            }
        }
}

}  // namespace

// The handle is tested first because MFC's GetParentFrame expects an existing window. IsKindOf
// also accepts frames derived from CMPIChildFrame.
bool CIoViewKLine::IsInChildFrame()
{
    CFrameWnd* pFrame = m_hWnd ? GetParentFrame() : nullptr;
    return pFrame && pFrame->IsKindOf(RUNTIME_CLASS(CMPIChildFrame));
}

// Three-way result: negative when the application document is not a CPlexarDoc, zero for off,
// positive for on. OnRegionDrawNotify draws nothing on a negative value, while zero leaves out
// just the latest price line and its label.
int CIoViewKLine::GetRealtimePriceLineOn()
{
    auto* pDoc = dynamic_cast<CPlexarDoc*>(GetAppDocument());
    return pDoc ? pDoc->m_bRealtimePriceLineOn : -1;
}

// Called for one region and one drawing stage at a time. The stage before the curves paints what
// must lie under them (profile, grid, labels), the stage after them paints the marks on top. The
// region pointer is compared with the view's own regions to choose the part to draw.
void CIoViewKLine::OnRegionDrawNotify(CMemDCEx* pDC, CRegion* pRegionBase, int iKind)
{
    auto* pRegion = dynamic_cast<CChartRegion*>(pRegionBase);
    if (!pDC || !pRegion)
        return;
    // The small font is selected before the early exit below, so that exit has to put the old one
    // back as well. Text measured further down depends on this font.
    CFont* pOldFont = pDC->SelectObject(GetIoViewFontObject(ESFSmall));
    // Every stage other than the two named here gets -1 and leaves at the next test, so the code
    // below can rely on one of those two stages and on a document being there.
    const int iLineOn = (iKind == EDNBeforeCurves || iKind == EDNAfterCurves) ? GetRealtimePriceLineOn() : -1;
    if (iKind == EDNAfterAll || iLineOn < 0) {
        pDC->SelectObject(pOldFont);
        return;
    }
    if (iKind == EDNBeforeCurves && pRegion == m_pRegionMain) {
        // Layout comes before Paint so that the bar is placed from the main region's current
        // position.
        m_StrategyBar.Layout(m_pRegionMain);
        m_StrategyBar.Paint(pDC);
    }
    if (iKind == EDNAfterCurves && pRegion == m_pRegionMain) {
        // These calls paint over the curves in this order, so where two marks overlap the later
        // call covers the earlier one.
        DrawTradeMarks(pDC);
        DrawUserNoteMarks(pDC);
        DrawWeightMarks(pDC);
        DrawTitle1(pDC);
        DrawExpertTradePoints(pDC);
        DrawSpecialIndexSignals(pDC);
        DrawTradeSystemSignals(pDC);
        DrawLandMineMarks(pDC);
        DrawExtraMarksHook(pDC);
        DrawIntervalTimeLines(pDC, m_pRegionMain);
        DrawPrePriceLines(pDC);
        // Cleared on each pass before the optional call, so a value from an earlier pass does not
        // survive once the price line is switched off.
        m_bLatestPriceToLabel = false;
        if (iLineOn > 0)
            DrawLatestPriceLine(pDC);
    } else if (iKind == EDNAfterCurves && pRegion == m_pRegionSubAnchor) {
        DrawExtraHook(pDC);
    } else if (iKind == EDNAfterCurves && (pRegion == m_pRegionXAxisLeft || pRegion == m_pRegionXAxisRight)) {
        DrawChartFrame(pDC);
    }

    // The pen is a local object and must be deselected before it is destroyed, which is why the
    // old pen is restored at the end. Every MoveTo and LineTo tick below uses it.
    CPen pen(PS_SOLID, 1, GetIoViewColor(ESCChartAxisLine));
    CPen* pOldPen = pDC->SelectObject(&pen);
    if (iKind == EDNBeforeCurves && m_pRegionMain) {
        // The height of a row of digits is the smallest height a Y label box gets.
        const CSize sz123 = pDC->GetTextExtent(L"123");
        const int h123 = sz123.cy, iHalf123 = sz123.cy / 2;
        const COLORREF clrGrid = GetIoViewColor(ESCChartAxisLine);
        const CRect rcMain = m_pRegionMain->GetRectCurves();
        pDC->SetBkMode(TRANSPARENT);
        // Shared by the main and sub regions on both sides. rcAxis bounds the text, rcOwner is the
        // plot area from whose edge the tick starts, bLeft selects the first or second text of a
        // division, and bSub selects the sub region's tick lengths and overflow rule.
        auto drawYLabels = [&](const std::vector<CAxisDivide>& aY, const CRect& rcAxis, const CRect& rcOwner, bool bLeft,
                               bool bSub) {
            CRect rcBase = rcAxis;
            rcBase.DeflateRect(3, 3);
            for (const CAxisDivide& d : aY) {
                const CAxisDivideText& t = bLeft ? d.m_DivideText1 : d.m_DivideText2;
                int iHalf = iHalf123, iFull = h123;
                // In the main region the text is measured against the axis width, and a text
                // taller than a digit row enlarges its box. Sub regions skip the measuring and use
                // the digit height.
                if (!bSub) {
                    CRect rcCalc(0, 0, rcBase.Width(), 0);
                    pDC->DrawText(t.m_StrText, &rcCalc, t.m_uiTextAlign | DT_CALCRECT);
                    iHalf = std::max(iHalf123, int(rcCalc.Height()) / 2);
                    iFull = std::max(h123, int(rcCalc.Height()));
                }
                CRect rc = YLabelBox(rcBase, d.m_iPosPixel, d.m_DivideText1.m_uiTextAlign, iHalf, iFull);
                if (bLeft)
                    rc.right -= 10;
                // A box that reaches below the axis is moved up to end at its bottom: 390 to 404
                // with an axis bottom of 400 becomes 386 to 400. A sub region's label that also
                // passes the bottom of its plot is dropped, together with its tick.
                if (rc.bottom > rcAxis.bottom) {
                    if (bSub && rc.bottom > rcOwner.bottom)
                        continue;
                    rc.OffsetRect(0, rcAxis.bottom - rc.bottom);
                }
                // The tick stays at the division's true position even when the text was moved up.
                // On the left it ends 7 pixels inside the axis' right edge for the main region and
                // 14 for a sub region, as the box was already narrowed by 3 and 10.
                if (bLeft) {
                    pDC->MoveTo(rcOwner.left, d.m_iPosPixel);
                    pDC->LineTo(bSub ? rc.right - 1 : rc.right + 6, d.m_iPosPixel);
                } else {
                    pDC->MoveTo(rcOwner.right, d.m_iPosPixel);
                    pDC->LineTo(bSub ? rc.left : rc.left + 4, d.m_iPosPixel);
                    // Shifted after the tick is drawn, because the tick's end is measured from the
                    // unshifted edge; the text then starts clear of it.
                    rc.left += 10;
                }
                // CLR_INVALID marks a division text without a colour of its own.
                const COLORREF clr = t.m_lTextColor == CLR_INVALID ? GetIoViewColor(ESCText) : t.m_lTextColor;
                pDC->SetTextColor(clr);
                pDC->DrawText(t.m_StrText, &rc, bLeft ? d.m_DivideText1.m_uiTextAlign : d.m_DivideText2.m_uiTextAlign);
            }
        };
        if (pRegion == m_pRegionMain) {
            // The histogram goes first so that the grid lines, and later the curves, stay visible
            // over it.
            if (m_bShowPriceVolumeProfile)
                DrawPriceVolumeProfile(pDC);
            DrawGridLines(pDC, rcMain, m_pRegionMain->GetYDivides(), m_pRegionMain->GetXDivides(), m_bShowHGridLine,
                          m_bShowVGridLine, clrGrid);
        } else if (pRegion == m_pRegionLeftY) {
            if (rcMain.Height() >= 8)
                drawYLabels(m_pRegionMain->GetYDivides(), m_pRegionLeftY->GetRectCurves(), rcMain, true, false);
        } else if (pRegion == m_pRegionRightY) {
            drawYLabels(m_pRegionMain->GetYDivides(), m_pRegionRightY->GetRectCurves(), rcMain, false, false);
            if (iLineOn > 0)
                DrawLatestPriceAxisLabel(pDC, m_pRegionRightY);
        } else if (pRegion == m_pRegionXAxis) {
            DrawTimeAxisLabels(pDC);
        } else if (pRegion == m_pRegionXAxisLeft) {
            T_MerchNodeUserData* pData = m_MerchParamArray.GetSize() > 0 ? m_MerchParamArray[0] : nullptr;
            if (pData && pData->m_TrendTradingDayInfo.m_bInit) {
                tm t{};
                GetMarketTm(pData->m_TrendTradingDayInfo.GetTimeInfo().m_TimeTradingDay, &t);
                CString Str;
                // tm_year counts from 1900 and tm_mon from 0, so a tm_year of 125 and a tm_mon of
                // 2 print as 25/03.
                Str.Format(L"%02d/%02d/%02d", t.tm_year + 1900 - 2000, t.tm_mon + 1, t.tm_mday);
                CRect rc = m_pRegionXAxisLeft->GetRectCurves();
                pDC->SetTextColor(GetIoViewColor(ESCText));
                // 0x25 is DT_CENTER, DT_VCENTER and DT_SINGLELINE together.
                pDC->DrawText(Str, &rc, 0x25);
            }
        }
        for (INT_PTR i = 0; i < m_SubRegions.GetSize(); ++i) {
            const T_SubRegionParam& s = m_SubRegions[i];
            if (!s.m_pSubRegionMain)
                continue;
            const CRect rcSub = s.m_pSubRegionMain->GetRectCurves();
            if (pRegion == s.m_pSubRegionMain) {
                // The horizontal lines are the sub region's own, but the vertical ones use the
                // main region's X divisions, so time lines run on at the same x through all the
                // panes.
                DrawGridLines(pDC, rcSub, s.m_pSubRegionMain->GetYDivides(), m_pRegionMain->GetXDivides(), m_bShowHGridLine,
                              m_bShowVGridLine, clrGrid);
                DrawIntervalTimeLines(pDC, s.m_pSubRegionMain);
                if (i == m_iPickSubRegion) {
                    // A filled triangle in the bottom right corner of the plot shows which sub
                    // region is picked.
                    const POINT pts[3] = {{rcSub.right - kSubRegionMarkSize, rcSub.bottom},
                                          {rcSub.right, rcSub.bottom},
                                          {rcSub.right, rcSub.bottom - kSubRegionMarkSize}};
                    CBrush brush(RGB(79, 155, 255));
                    CBrush* pOldBrush = pDC->SelectObject(&brush);
                    pDC->Polygon(pts, 3);
                    pDC->SelectObject(pOldBrush);
                }
            } else if (pRegion == s.m_pSubRegionYLeft && m_pRegionLeftY && rcSub.Height() >= 8) {
                // The left axis region of the main chart gives the horizontal extent and the sub
                // region gives the vertical one.
                CRect rcAxis = m_pRegionLeftY->GetRectCurves();
                rcAxis.top = rcSub.top, rcAxis.bottom = rcSub.bottom;
                drawYLabels(s.m_pSubRegionMain->GetYDivides(), rcAxis, rcSub, true, true);
            } else if (pRegion == s.m_pSubRegionYRight && m_pRegionRightY) {
                CRect rcAxis = s.m_pSubRegionYRight->GetRectCurves();
                drawYLabels(s.m_pSubRegionMain->GetYDivides(), rcAxis, rcSub, false, true);
            }
        }
        DrawRegionExtraYLines(pDC, pRegion);
    }
    pDC->SelectObject(pOldPen);
    pDC->SelectObject(pOldFont);
}

// Greedy placement: the divisions are taken by ascending m_iPriority, and each is drawn if its
// whole span still fits into one free stretch of the axis. The stretch is then split around it, so
// less important labels fill the gaps or are left out.
void CIoViewKLine::DrawTimeAxisLabels(CMemDCEx* pDC)
{
    if (!m_pRegionXAxis || !m_pRegionMain)
        return;
    const int m = 5;
    CRect rcAxis = m_pRegionXAxis->GetRectCurves();
    const CRect rcMain = m_pRegionMain->GetRectCurves();
    // The axis is widened by the margin on both sides because each label's span includes that
    // margin; a label flush with the plot's edge would not fit otherwise.
    rcAxis.left = rcMain.left - m, rcAxis.right = rcMain.right + m;
    // Sorting works on a copy, so the region's own list keeps its order for the grid lines. The
    // exchange sort does not promise to keep the order of equal priorities.
    std::vector<CAxisDivide> aDivides = m_pRegionMain->GetXDivides();
    for (size_t i = 0; i + 1 < aDivides.size(); ++i)
        for (size_t j = i + 1; j < aDivides.size(); ++j)
            if (aDivides[i].m_iPriority > aDivides[j].m_iPriority)
                std::swap(aDivides[i], aDivides[j]);
    // Free stretches as left and right pixel pairs, kept disjoint and in order from left to right.
    CArray<std::pair<int, int>, const std::pair<int, int>&> aFree;
    aFree.SetSize(0, 20);
    aFree.Add({rcAxis.left, rcAxis.right});
    bool bFirstMajor = true;
    pDC->SetBkMode(TRANSPARENT);
    for (const CAxisDivide& d : aDivides) {
        const CAxisDivideText& t = d.m_DivideText1;
        const int w = pDC->GetTextExtent(t.m_StrText).cx, x = d.m_iPosPixel;
        int l, r;
        // The span wanted, by alignment. For x = 200, a text 40 wide and a margin of 5 it is 175
        // to 225 centred, 155 to 205 right aligned and 195 to 245 left aligned.
        if (t.m_uiTextAlign & DT_CENTER)
            l = x - (w / 2 + m), r = x + w / 2 + m;
        else if (t.m_uiTextAlign & DT_RIGHT)
            l = x - w - m, r = x + m;
        else
            l = x - m, r = x + w + m;
        INT_PTR iFree = -1;
        for (INT_PTR i = 0; i < aFree.GetSize(); ++i)
            if (l >= aFree[i].first && r <= aFree[i].second) {
                iFree = i;
                break;
            }
        if (iFree < 0)
            continue;
        const int yMid = (rcAxis.top + rcAxis.bottom) / 2;
        // Level 1 divisions get a tick over the full axis height, except the first one placed,
        // which gets none; first means in priority order, not leftmost. Other levels get a tick
        // down to the middle.
        if (d.m_iLevel == 1) {
            if (!bFirstMajor) {
                pDC->MoveTo(x, rcAxis.top);
                pDC->LineTo(x, rcAxis.bottom);
            }
            bFirstMajor = false;
        } else {
            pDC->MoveTo(x, rcAxis.top);
            pDC->LineTo(x, yMid);
        }
        pDC->SetTextColor(t.m_lTextColor == CLR_INVALID ? GetIoViewColor(ESCText) : t.m_lTextColor);
        CRect rcText(x + 1, rcAxis.top, r, rcAxis.bottom);
        pDC->DrawText(t.m_StrText, &rcText, 0x24);
        // The pair is copied before RemoveAt takes it out of the array. Out of 0 to 300, a label
        // at x = 100 with r = 150 leaves 0 to 100 and 151 to 300; a rest of 10 pixels or less is
        // discarded. Inserting left before right keeps the list ordered.
        const std::pair<int, int> f = aFree[iFree];
        aFree.RemoveAt(iFree);
        INT_PTR iAt = iFree;
        if (x - f.first > 2 * m)
            aFree.InsertAt(iAt++, std::pair<int, int>(f.first, x));
        if (f.second - (r + 1) > 2 * m)
            aFree.InsertAt(iAt, std::pair<int, int>(r + 1, f.second));
    }
}

// Treats each pixel row of the plot as one price bin and adds up volume per row over the bars in
// m_pKLinesShow. Plots higher than 1023 rows are left without a histogram.
void CIoViewKLine::DrawPriceVolumeProfile(CMemDCEx* pDC)
{
    if (!IsInChildFrame() || m_MerchParamArray.GetSize() <= 0 || !m_MerchParamArray[0] || !m_pRegionMain)
        return;
    CChartCurve* pCurve = m_pRegionMain->GetDependentCurve();
    CNodeSequence* pNodes = m_MerchParamArray[0]->m_pKLinesShow;
    const CRect rc = m_pRegionMain->GetRectCurves();
    const int h = rc.Height();
    if (!pCurve || !pNodes || h < 1 || h > 1023 || rc.Width() <= 0)
        return;
    const CPriceToAxisYObject& Axis = pCurve->GetAxisYCalcObject();
    float fLow = 0, fHigh = 0;
    if (!pCurve->AxisYToPriceY(Axis.GetAxisYMin(), fLow) || !pCurve->AxisYToPriceY(Axis.GetAxisYMax(), fHigh))
        return;
    // Price covered by one row: an axis from 10 to 12 over 400 rows gives 0.005. The negated test
    // below also turns away a NaN, which a plain comparison with <= 0 would let through.
    const double fPerRow = (double(fHigh) - fLow) / h;
    if (!(fPerRow > 0))
        return;
    std::vector<double> aCount(size_t(h), 0);
    double fLargest = 0;
    for (const CNodeData& n : pNodes->GetArray()) {
        // A bar adds its full scaled volume to every row between its low and high, not a share of
        // it, so a tall bar weighs more in total. Rows outside the plot are skipped one by one,
        // which lets a bar that is partly off the axis count with its visible part.
        const int r0 = int((n.m_fLow - fLow) / fPerRow), r1 = int((n.m_fHigh - fLow) / fPerRow);
        for (int r = r0; r <= r1; ++r)
            if (r >= 0 && r < h) {
                aCount[size_t(r)] += std::floor(n.m_fVolume / fPerRow);
                fLargest = std::max(fLargest, aCount[size_t(r)]);
            }
    }
    // Also keeps the division by fLargest below from seeing zero.
    if (fLargest < 1)
        return;
    CPen pen(PS_SOLID, 1, RGB(128, 255, 255));
    CPen* pOld = pDC->SelectObject(&pen);
    for (int r = 0; r < h; ++r) {
        // The fullest row takes two thirds of the plot width. In a plot 900 wide, a row with half
        // the largest count is 300 long, drawn leftwards from the right edge, with row 0 at the
        // bottom.
        const int w = int(rc.Width() * aCount[size_t(r)] / fLargest * 2 / 3);
        if (w <= 0)
            continue;
        pDC->MoveTo(rc.right, rc.bottom - r);
        pDC->LineTo(rc.right - w, rc.bottom - r);
    }
    pDC->SelectObject(pOld);
}

// Draws the day's open, high, low and previous close as horizontal lines, for bars shorter than a
// day. It needs the realtime quote and returns quietly until that is there.
void CIoViewKLine::DrawPrePriceLines(CMemDCEx* pDC)
{
    if (!m_iPrePriceMode || !m_pRegionMain || !m_pMerchXml || !m_pMerchXml->m_pRealtimePrice ||
        m_MerchParamArray.GetSize() <= 0 || !m_MerchParamArray[0])
        return;
    CChartCurve* pCurve = m_pRegionMain->GetDependentCurve();
    if (!pCurve)
        return;
    switch (m_MerchParamArray[0]->m_eTimeIntervalFull) {
    case ENTIDay:
    case ENTIDayUser:
    case ENTIWeek:
    case ENTIMonth:
    case ENTIQuarter:
    case ENTIYear: return;
    default: break;
    }
    const CRealtimePrice& P = *m_pMerchXml->m_pRealtimePrice;
    const struct {
        const wchar_t* pszKey;
        const wchar_t* pszText;
        float fValue;
    } kLines[] = {{L"IoViewKLine_15488_0", L"今开:", P.m_fPriceOpen},
                  {L"IoViewKLine_15488_1", L"今高:", P.m_fPriceHigh},
                  {L"IoViewKLine_15488_2", L"今低:", P.m_fPriceLow},
                  {L"IoViewKLine_15488_3", L"昨收:", P.m_fPricePrevClose}};
    const CRect rc = m_pRegionMain->GetRectCurves();
    CPen pen(PS_SOLID, 1, g_clrKlinePrePrice);
    CPen* pOld = pDC->SelectObject(&pen);
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(g_clrKlinePrePrice);
    std::vector<CRect> aBoxes;
    for (const auto& l : kLines) {
        int y;
        // A price that the curve's axis can't convert is skipped. The result is relative to the
        // region and must be turned into client coordinates before it is compared with rc.
        if (!pCurve->PriceYToRegionY(l.fValue, y))
            continue;
        y = m_pRegionMain->RegionYToClient(y);
        if (y < rc.top || y >= rc.bottom)
            continue;
        const CString StrPrefix = CLanguage::GetInistance().TranslateText(l.pszKey, l.pszText);
        CString Str;
        Str.Format(L"%s%s", StrPrefix.GetString(),
                   Float2String(l.fValue, m_pMerchXml->m_MerchInfo.m_iSaveDec, false, true, false).GetString());
        pDC->MoveTo(rc.left, y);
        pDC->LineTo(rc.right, y);
        const CSize sz = pDC->GetTextExtent(Str);
        // The text box stands just above its line, ending 2 pixels over it.
        CRect rcBox(rc.left + kPrePriceLineSpace, 0, rc.left + kPrePriceLineSpace + sz.cx + 2, y - 2);
        rcBox.top = rcBox.bottom - pDC->GetTextExtent(StrPrefix).cy - 2;
        // Boxes are compared by height alone. Each earlier box that overlaps vertically pushes
        // this one right by its own width, so an 80 wide label that meets two of them moves 160.
        for (const CRect& b : aBoxes)
            if ((rcBox.top >= b.top && rcBox.top <= b.bottom) || (rcBox.bottom >= b.top && rcBox.bottom <= b.bottom))
                rcBox.OffsetRect(rcBox.Width(), 0);
        aBoxes.push_back(rcBox);
        pDC->DrawText(Str, &rcBox, 0x26);
    }
    pDC->SelectObject(pOld);
}

// Flips the display mode and asks for a quote if none has been received. The redraw is requested
// at once, but DrawPrePriceLines shows nothing before the quote exists.
void CIoViewKLine::ShowPrePrice()
{
    if (!m_pMerchXml)
        return;
    m_iPrePriceMode = m_iPrePriceMode == 0 ? 1 : 0;
    if (!m_pMerchXml->m_pRealtimePrice) {
        CMmiReqRealtimePrice Req;
        Req.m_iMarketId = m_pMerchXml->GetMarketId();
        Req.m_StrMerchCode = m_pMerchXml->GetCode();
        DoRequestViewData(Req, false, true);
    }
    ReDrawAysnc();
}

