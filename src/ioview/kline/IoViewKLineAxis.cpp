// The K-line view's value ranges, bar positions and axis divisions: what plotcore asks of
// the view before it draws.
#include "ioview/kline/IoViewKLine.h"

#include "centerhub/ReportScheme.h"
#include "commonlib/NumberFormat.h"
#include "indicalc/FormulaLib.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <ctime>

namespace {

// Turns the visible curves' values into region ranges, places the bars on whole-pixel slots and
// builds the labelled divisions of the time and value axes. Ranges are settled before a redraw;
// the slots and divisions are then filled into arrays the caller passes in. The main region's time
// axis is computed from the first merchandise, and other regions copy its slots once it has them.
// Value axes read their scale from the region's dependent curve rather than from the region's own
// minimum and maximum, so a curve without a range gets no labels. The last main scale is
// remembered, so dependants are told only when it changes.
enum { kModeIntraday = 0, kModeDay = 1, kModeMonth = 2, kModeYear = 3, kModeFirstOnly = 4 };

// Minutes between time labels of a minute cycle; 0 when it has none.
int LabelIntervalMinutes(int iCycle, int iUserMinutes)
{
    // For the user, 180 and 240 minute cycles the answer depends on the minutes passed in, not on
    // the cycle: 45 gives 60, while 90, 0 or a negative count gives 0. GetXAxisLabelMode takes
    // that 0 as the sign to label days instead of times.
    switch (iCycle) {
    case ENTIMinute:
    case ENTIMinute5:
    case ENTIMinute15:
    case ENTIMinute30: return 30;
    case ENTIMinute60: return 60;
    case ENTIMinuteUser:
    case ENTIMinute180:
    case ENTIMinute240:
        if (iUserMinutes > 0 && iUserMinutes <= 30)
            return 30;
        if (iUserMinutes > 0 && iUserMinutes <= 60)
            return 60;
        return 0;
    default: return 0;
    }
}

// Both texts of a division carry the same string and colour; only their alignment flags differ.
CAxisDivide MakeDivide(int iPos, const CString& Str, UINT uFormat1, UINT uFormat2, COLORREF clr, int iLevel, int iPriority)
{
    CAxisDivide d;
    d.m_iPosPixel = iPos;
    d.m_iPriority = iPriority;
    d.m_iLevel = iLevel;
    d.m_eLineStyle = CAxisDivide::ELSDot;
    d.m_DivideText1.m_StrText = Str;
    d.m_DivideText1.m_uiTextAlign = uFormat1;
    d.m_DivideText1.m_lTextColor = clr;
    d.m_DivideText2.m_StrText = Str;
    d.m_DivideText2.m_uiTextAlign = uFormat2;
    d.m_DivideText2.m_lTextColor = clr;
    return d;
}

void AddKLineDivide(CArray<CAxisDivide, CAxisDivide&>& aDivides, int iPos, const CString& Str, UINT uFormat1, UINT uFormat2,
                    COLORREF clr, int iLevel, int iPriority)
{
    // The array's Add takes a non-const reference, so the division needs a name and cannot be
    // passed as a temporary.
    CAxisDivide d = MakeDivide(iPos, Str, uFormat1, uFormat2, clr, iLevel, iPriority);
    aDivides.Add(d);
}

int KLineRoundHalfUp(double f)
{
    // Halves go upwards on both sides of zero: 2.5 gives 3 and -2.5 gives -2, where std::round
    // would give -3.
    return int(std::floor(f + 0.5));
}

}  // namespace

// ---- ranges ---------------------------------------------------------------------------------------

void CIoViewKLine::OnBeforeReDraw(int iReserved)
{
    (void)iReserved;
    // The chart's axis type and the price bases reach the main region's curves first (the
    // main range follows from them).
    if (!ApplyAxisYType(true))
        CalcReginMinMax(m_pRegionMain, 1);
    for (INT_PTR i = 0; i < m_SubRegions.GetSize(); ++i) {
        // Sub regions come from the chart base: their grid and labels are the view's as well.
        const T_SubRegionParam& s = m_SubRegions[i];
        for (CChartRegion* p : {s.m_pSubRegionMain, s.m_pSubRegionYLeft, s.m_pSubRegionYRight})
            if (p)
                p->SetViewDrawsAxes(true);
        // Only the middle part of a sub region gets a range here; a null one is turned away inside
        // the call.
        CalcReginMinMax(s.m_pSubRegionMain, 0);
    }
    // An axis whose labels came out wider than the axis (a volume in 亿 after prices of four
    // characters) widens every axis, or its labels are cut at the window's edge.
    bool bTooNarrow = false;
    const int iInset = GetYAxisLabelInset();
    auto check = [&bTooNarrow, iInset](CChartRegion* p) {
        // One pixel and the inset are needed beside the text: a text of 40 with an inset of 4
        // needs 45, so a width of 44 asks for wider axes. Regions without a parent are left out.
        if (p && p->GetParent() && p->m_iAxisTextMaxWidth + 1 + iInset > p->GetRectView().Width())
            bTooNarrow = true;
    };
    check(m_pRegionLeftY);
    check(m_pRegionRightY);
    for (INT_PTR i = 0; i < m_SubRegions.GetSize(); ++i) {
        check(m_SubRegions[i].m_pSubRegionYLeft);
        check(m_SubRegions[i].m_pSubRegionYRight);
    }
    // The resize waits until all axes have been checked, so it runs at most once per call.
    if (bTooNarrow)
        UpdateAxisSize(1);
}

// Merges the ranges of the curves that are not hidden, lets CalcAxisYRange adjust the result and
// stores it in the region. For the main region the view's own copy is written as well, even when
// no curve had values.
void CIoViewKLine::CalcReginMinMax(CChartRegion* pRegion, int bMainRegion)
{
    if (!pRegion)
        return;
    // The reversed limits mean "no values yet". If no curve delivers any, the main region's
    // m_fMinPrice and m_fMaxPrice receive them as they are, minimum above maximum, so readers must
    // expect that state.
    float fMin = FLT_MAX, fMax = -FLT_MAX;
    bool bValid = false, bAllPlain = true;
    for (int i = 0; i < pRegion->GetCurveNum(); ++i) {
        CChartCurve* pCurve = pRegion->GetCurve(i);
        if (!pCurve || pCurve->IsHidden())
            continue;
        // Tested before CalcY, so a visible percent or logarithmic curve without values still
        // switches the user's limits off.
        if (pCurve->GetAxisYType() != EAYTNormal)
            bAllPlain = false;
        float a = 0, b = 0;
        if (!pCurve->CalcY(a, b))
            continue;
        fMin = bValid ? std::min(fMin, a) : a;
        fMax = bValid ? std::max(fMax, b) : b;
        bValid = true;
    }
    if (bValid) {
        float lo = 0, hi = 0;
        // When the adjustment fails, the merged curve range stays in force.
        if (CalcAxisYRange(fMin, fMax, &lo, &hi))
            fMin = lo, fMax = hi;
    }
    if (bMainRegion)
        m_fMaxPrice = fMax, m_fMinPrice = fMin;
    // A region without values keeps its former range, and its recalculation flag is left as it
    // was.
    if (!bValid)
        return;
    // The raw pair keeps the range from before the user's limits below; CalcMainYAxis hands it to
    // CalcUserAxisYDivides.
    pRegion->m_fMaxPrice = pRegion->m_fMaxPriceRaw = fMax;
    pRegion->m_fMinPrice = pRegion->m_fMinPriceRaw = fMin;
    // The user's top and bottom hold on a plain price axis of one merchandise only.
    const bool bOverlays = m_MerchParamArray.GetSize() > 1;
    // A percent or logarithmic curve, or a second merchandise, leaves the calculated range
    // standing. Top and bottom are replaced independently, so one may be the user's and the other
    // calculated.
    if (bMainRegion && bAllPlain && !bOverlays) {
        if (m_KLineBParam.m_bUseMaxTop)
            pRegion->m_fMaxPrice = m_KLineBParam.m_fUserMaxTop;
        if (m_KLineBParam.m_bUseMinLow)
            pRegion->m_fMinPrice = m_KLineBParam.m_fUserMinLow;
    }
    pRegion->m_bRecalcRange = false;
}

// ---- the time axis --------------------------------------------------------------------------------

int CIoViewKLine::GetXAxisLabelMode(int iCycle, int iUserMinutes)
{
    // Cycles not listed below keep day labels.
    int iMode = kModeDay;
    switch (iCycle) {
    case ENTIMinute:
    case ENTIMinute5:
    case ENTIMinute15:
    case ENTIMinute30:
    case ENTIMinute60: iMode = kModeIntraday; break;
    case ENTIMinuteUser:
    case ENTIMinute180:
    case ENTIMinute240: iMode = iUserMinutes <= 60 ? kModeIntraday : kModeDay; break;
    case ENTIDay:
    case ENTIDayUser:
    case ENTIWeek: iMode = kModeMonth; break;
    case ENTIMonth:
    case ENTIQuarter: iMode = kModeYear; break;
    case ENTIYear: iMode = kModeFirstOnly; break;
    default: break;
    }
    // A count of 0 or less passes the test for 60 minutes above but has no label interval; without
    // this step such an axis would be intraday with times that never match.
    if (iMode == kModeIntraday && LabelIntervalMinutes(iCycle, iUserMinutes) == 0)
        iMode = kModeDay;
    return iMode;
}

// Splits the width into N adjoining slots. Each right edge is rounded from the start of the row,
// not from the slot before, so rounding errors do not add up. With iLeft 10, iWidth 12 and N 4 a
// slot is 2.5 wide, and the slots cover pixels 10-12, 13-14, 15-17 and 18-19.
void CIoViewKLine::LayoutAxisSlots(int iLeft, int iWidth, int N, CArray<CAxisNode, CAxisNode&>& aNodes)
{
    aNodes.SetSize(std::max(N, 0));
    if (N <= 0)
        return;
    const float fWidth = float(iWidth - 2) / float(N);
    int iPrevRight = iLeft - 1;
    for (int k = 0; k < N; ++k) {
        CAxisNode& a = aNodes[k];
        int l = k == 0 ? iLeft : iPrevRight + 1;
        const int r = iLeft + KLineRoundHalfUp(double(k + 1) * double(fWidth)) - 1;
        // With more bars than pixels the rounded edge may not advance. The slot then falls back to
        // one pixel shared with its neighbour: at 0.5 per bar the first two slots both cover
        // iLeft.
        if (l > r)
            l = r;
        a.m_iStartPixel = l;
        a.m_iEndPixel = r + 1;  // plotcore's slots end one past their last pixel
        a.m_fPixelWidthPerUnit = fWidth;
        // Uses the last pixel itself, not the end one past it: pixels 10-12 centre on 11 and 13-14
        // on 13.
        a.m_iCenterPixel = (l + r) / 2;
        iPrevRight = r;
    }
}

int CIoViewKLine::GetShowNodeNumForAxis() const
{
    // At least one slot, since the count divides the width in CalcMainXAxis.
    return std::max(1, m_iShowNodeNum);
}

// Fails only when there is no main region. The result of CalcMainXAxis is not passed on, so an
// axis without data also returns true, with both arrays empty.
bool CIoViewKLine::OnCalcXAxis(CChartRegion* pRegion, CDC* pDC, CArray<CAxisNode, CAxisNode&>& aNodes,
                               CArray<CAxisDivide, CAxisDivide&>& aDivides)
{
    aNodes.RemoveAll();
    aDivides.RemoveAll();
    if (!m_pRegionMain)
        return false;
    // Every region shows the main region's slots: the main region, laid out first in a pass,
    // has them already.
    if (pRegion && pRegion != m_pRegionMain && m_pRegionMain->GetAxisNodeCount() > 0) {
        const CAxisNode* pNodes = m_pRegionMain->GetAxisNodes();
        aNodes.SetSize(m_pRegionMain->GetAxisNodeCount());
        for (int i = 0; i < m_pRegionMain->GetAxisNodeCount(); ++i)
            aNodes[i] = pNodes[i];
        for (const CAxisDivide& d : m_pRegionMain->GetXDivides()) {
            // Add needs a non-const reference, so the const division is copied first.
            CAxisDivide c = d;
            aDivides.Add(c);
        }
        return true;
    }
    CalcMainXAxis(pDC, aNodes, aDivides);
    // Linked views follow the cross over the new axis.
    if (pRegion == m_pRegionMain)
        PostCrossPosition();
    return true;
}

int CIoViewKLine::CalcMainXAxis(CDC* pDC, CArray<CAxisNode, CAxisNode&>& aNodes,
                                CArray<CAxisDivide, CAxisDivide&>& aDivides)
{
    (void)pDC;
    // This exit and the ones below come before the layout, so the caller's arrays stay empty.
    if (m_MerchParamArray.GetSize() <= 0)
        return 1;
    T_MerchNodeUserData* pData = m_MerchParamArray[0];
    if (!pData)
        return 0;
    const int iCycle = int(pData->m_eTimeIntervalFull);
    if (iCycle < 0 || iCycle > 13 || !pData->m_pKLinesShow)
        return 0;
    const int iUserMinutes = pData->m_iTimeUserMultipleMinutes;
    const int iMode = GetXAxisLabelMode(iCycle, iUserMinutes);
    const int iInterval = LabelIntervalMinutes(iCycle, iUserMinutes);

    CRect rc = m_pRegionMain->GetRectCurves();
    // The slots start two pixels inside the curves' rectangle, and LayoutAxisSlots keeps two more
    // free at the right. Curves from 0 to 100 give 2 to 99, and the last slot ends at 97.
    rc.left += 2, rc.top += 1, rc.right -= 1, rc.bottom -= 1;
    const int N = GetShowNodeNumForAxis();
    const float fWidth = float(rc.Width() - 2) / float(N);
    const CNodeData* pNodes = pData->m_pKLinesShow->GetNodes();
    const int iBars = pData->m_pKLinesShow->GetSize();
    const COLORREF clrText = GetIoViewColor(ESCText);

    LayoutAxisSlots(rc.left, rc.Width(), N, aNodes);
    (void)fWidth;
    tm tmPrev{};
    for (int k = 0; k < N; ++k) {
        CAxisNode& a = aNodes[k];
        // Slots beyond the last bar keep their pixels but get neither a time nor a label.
        if (k >= iBars)
            continue;
        a.m_iTimeId = pNodes[k].m_iID;

        tm t{};
        GetMarketTm(CGmtTime(pNodes[k].m_iID), &t);
        CString Str;
        int iLevel = 3, iPriority = 3;
        const bool bFirst = k == 0;
        // Each change implies the smaller ones, so the same month a year later still counts as a
        // new month and a new day. The first bar has no predecessor, only a zeroed tmPrev, and
        // must not be compared with it.
        const bool bNewYear = !bFirst && t.tm_year != tmPrev.tm_year;
        const bool bNewMonth = !bFirst && (bNewYear || t.tm_mon != tmPrev.tm_mon);
        const bool bNewDay = !bFirst && (bNewMonth || t.tm_mday != tmPrev.tm_mday);
        // Outside intraday mode the first bar carries the full date, and so does the first bar of
        // a year unless only the first bar is labelled. In month mode, a bar that opens a new year
        // therefore shows a full date instead of a month number.
        if (iMode != kModeIntraday && (bFirst || (iMode != kModeFirstOnly && bNewYear))) {
            Str.Format(L"%04d/%02d/%02d(%s)", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                       GetWeekString(CTime(__time64_t(pNodes[k].m_iID))).GetString());
            iLevel = iPriority = 1;
        } else if (iMode == kModeIntraday) {
            // A change of day wins over the time of day, so the bar that opens a day shows its
            // date. The first bar of the axis is not a new day and can only show a time.
            if (bNewDay) {
                Str.Format(L"%02d/%02d", t.tm_mon + 1, t.tm_mday);
                iLevel = iPriority = 1;
            } else if (iCycle == ENTIMinute30 || iCycle == ENTIMinute60 ||
                       (iInterval > 0 && (t.tm_hour * 60 + t.tm_min) % iInterval == 0)) {
                Str.Format(L"%02d:%02d", t.tm_hour, t.tm_min);
            }
        } else if (iMode == kModeDay && bNewDay) {
            Str.Format(L"%02d", t.tm_mday);
        } else if (iMode == kModeMonth && bNewMonth) {
            Str.Format(L"%02d", t.tm_mon + 1);
        }
        // Updated for unlabelled bars too, because changes are judged between neighbouring bars,
        // not between labels.
        tmPrev = t;
        if (!Str.IsEmpty()) {
            CAxisDivide d = MakeDivide(a.m_iCenterPixel, Str, 0x24, 0x24, clrText, iLevel, iPriority);
            aDivides.Add(d);
        }
    }
    return 1;
}

// The search ends at the region's first indicator even if that has no formula, so the result may
// be null while a later indicator has one.
CFormularContent* CIoViewKLine::FirstIndexFormulaOf(CChartRegion* pRegion) const
{
    if (m_MerchParamArray.GetSize() <= 0 || !m_MerchParamArray[0])
        return nullptr;
    const T_MerchNodeUserData* p = m_MerchParamArray[0];
    for (int i = 0; i < p->GetIndexParamNum(); ++i)
        if (T_IndexParam* s = p->GetIndexParam(i); s && s->pRegion == pRegion)
            return s->pContent;
    return nullptr;
}

// ---- value axes ---------------------------------------------------------------------------------

int CIoViewKLine::GetLabelHeightUnit(CDC* pDC)
{
    const CString Str = CLanguage::GetInistance().TranslateText(L"IoViewKLine_7774_0", L"测试值");
    // Used when there is neither a device context nor a window to measure with.
    int h = 12;
    if (pDC && pDC->GetSafeHdc()) {
        CFont* pOld = pDC->SelectObject(GetIoViewFontObject(ESFSmall));
        h = pDC->GetTextExtent(Str).cy;
        pDC->SelectObject(pOld);
    } else if (m_hWnd) {
        CClientDC dc(this);
        CFont* pOld = dc.SelectObject(GetIoViewFontObject(ESFSmall));
        h = dc.GetTextExtent(Str).cy;
        dc.SelectObject(pOld);
    }
    return h + kLabelExtraHeight;
}

// Only the main region and the middle parts of sub regions get divisions. Any other region, such
// as a left or right axis, gets an empty array and still counts as handled.
bool CIoViewKLine::OnCalcYAxis(CChartRegion* pRegion, CDC* pDC, CArray<CAxisDivide, CAxisDivide&>& aDivides)
{
    aDivides.RemoveAll();
    if (!pRegion)
        return true;
    if (pRegion == m_pRegionMain) {
        CalcMainYAxis(pDC, aDivides);
        return true;
    }
    for (INT_PTR i = 0; i < m_SubRegions.GetSize(); ++i)
        if (m_SubRegions[i].m_pSubRegionMain == pRegion) {
            CalcSubYAxis(pRegion, pDC, aDivides);
            return true;
        }
    return true;
}

// Labels by the dependent curve's axis type: per cent steps from the base, steps of the base's
// logarithm, or plain prices. Plain prices come from the divide calculation, with an even split as
// fallback.
void CIoViewKLine::CalcMainYAxis(CDC* pDC, CArray<CAxisDivide, CAxisDivide&>& aDivides)
{
    CChartCurve* pCurve = m_pRegionMain ? m_pRegionMain->GetDependentCurve() : nullptr;
    if (!pCurve)
        return;
    CPriceToAxisYObject& Axis = pCurve->GetAxisYCalcObject();
    if (!Axis.HasRange())
        return;
    const float fMin = Axis.GetAxisYMin(), fMax = Axis.GetAxisYMax();
    CMerch* pMerch = m_MerchParamArray.GetSize() > 0 && m_MerchParamArray[0] ? m_MerchParamArray[0]->m_pMerchNode : nullptr;
    const int iDec = pMerch ? pMerch->m_MerchInfo.m_iSaveDec : 0;
    const CRect rcCurves = m_pRegionMain->GetRectCurves();
    const int H = rcCurves.Height();
    const int L = std::max(1, GetLabelHeightUnit(pDC));
    const COLORREF clr = GetIoViewColor(ESCText);
    const int iMaxChars = GetYLeftShowCharWidth(0) - 1;
    // Axis value to client pixel; on false the value in y must not be used.
    auto pixelOf = [&](float fAxis, int& y) {
        if (!pCurve->AxisYToRegionY(fAxis, y))
            return false;
        y = m_pRegionMain->RegionYToClient(y);
        return true;
    };
    auto priceText = [&](float fPrice) {
        CString Str;
        Float2StringLimitMaxLength(Str, fPrice, iDec, iMaxChars, true, true, false, false);
        return Str;
    };
    const int iType = pCurve->GetAxisYType();
    bool bNoBase = false;
    if (iType == EAYTPercent) {
        // Axis values are per cent of the base price: the base itself is 0.
        float fBasePrice = 0;
        if (!pCurve->GetAxisBaseY(fBasePrice)) {
            bNoBase = true;
        } else {
            // Allows about two label heights per step. With H 200, L 20 and an axis from -4 to 6
            // the count is 6; 10 / 6 rounds to a step of 2, giving 0, 2, 4, 6, -2 and -4.
            const int iCount = H / 2 / L + 1;
            double fStep = std::max(0.01, std::floor((double(fMax) - fMin) / 100.0 / iCount * 100.0 + 0.5) / 100.0);
            fStep *= 100.0;
            bool bAtMax = false;
            int yMax = 0;
            const bool bMaxPixel = pixelOf(fMax, yMax);
            // Starts at the base so that 0% falls on a step; the small tolerance keeps an end
            // label that repeated addition would push just past the limit.
            for (double v = 0; v <= fMax + 1e-6; v += fStep) {
                int y;
                if (!pixelOf(float(v), y))
                    continue;
                CString Str;
                Str.Format(L"%0.0f%%", v);
                AddKLineDivide(aDivides, y, Str, 0x26, 0x24, clr, 1, 1);
                bAtMax |= bMaxPixel && y == yMax;
            }
            // The top is labelled even when no step reaches it. The test compares pixels, so a
            // step that lands on the top's pixel does not get a second text over it.
            if (bMaxPixel && !bAtMax) {
                CString Str;
                Str.Format(L"%0.0f%%", double(fMax));
                AddKLineDivide(aDivides, yMax, Str, 0x26, 0x24, clr, 1, 1);
            }
            for (double v = -fStep; v >= fMin - 1e-6; v -= fStep) {
                int y;
                if (!pixelOf(float(v), y))
                    continue;
                CString Str;
                Str.Format(L"%0.0f%%", v);
                AddKLineDivide(aDivides, y, Str, 0x26, 0x24, clr, 1, 1);
            }
        }
    } else if (iType == EAYTLog) {
        // Axis values are natural logarithms: steps are per cent of the base's logarithm.
        float fBasePrice = 0;
        // A base of zero or below has no logarithm; written as a negation, the test also turns
        // away a NaN.
        if (!pCurve->GetAxisBaseY(fBasePrice) || !(fBasePrice > 0)) {
            bNoBase = true;
        } else {
            const double fBase = std::log(double(fBasePrice));
            // Labels here have two lines, hence 2.5 label heights per step. With H 300, L 20 and a
            // logarithmic range of 0.35 the count is 7 and the step 0.05; the step is never below
            // 0.01.
            const int iCount = int(H / 2.5 / L + 1);
            const double fStep = std::max(1, KLineRoundHalfUp((double(fMax) - fMin) * 100.0 / iCount)) / 100.0;
            auto add = [&](double v) {
                int y;
                float fPrice = 0;
                if (!pixelOf(float(v), y) || !pCurve->AxisYToPriceY(float(v), fPrice))
                    return;
                // The base shows its price alone; comparing with a tolerance avoids relying on
                // exact equality of doubles.
                if (std::fabs(v - fBase) < 1e-9) {
                    AddKLineDivide(aDivides, y, priceText(fPrice), 0x26, 0x24, clr, 1, 1);
                    return;
                }
                CString Str;
                // The percentage is the difference of logarithms times 100, not the plain price
                // change: a step of 0.05 reads 5% although the price differs by about 5.13%.
                Str.Format(L"%0.0f%%\r\n", (v - fBase) * 100.0);
                Str += priceText(fPrice);
                AddKLineDivide(aDivides, y, Str, 6, 4, clr, 1, 1);
            };
            for (double v = fBase; v <= fMax + 1e-9; v += fStep)
                add(v);
            // Begins one step down because the loop above has already placed the base.
            for (double v = fBase - fStep; v >= fMin - 1e-9; v -= fStep)
                add(v);
        }
    } else {
        CArray<float, float> aValues;
        int iGot = 0;
        if (m_KLineBParam.m_bUseYClip) {
            // Works on the range from before the user's top and bottom, unlike the branch below,
            // which divides the curve's current axis range.
            iGot = CalcUserAxisYDivides(m_pRegionMain->m_fMinPriceRaw, m_pRegionMain->m_fMaxPriceRaw, aValues);
        } else {
            CString StrUnused;
            iGot = CalcAxisYDivides(fMin, fMax, aValues, StrUnused);
        }
        if (iGot && aValues.GetSize() > 0) {
            int yLast = 0;
            bool bKept = false;
            const INT_PTR n = aValues.GetSize();
            for (INT_PTR i = 0; i < n; ++i) {
                int y;
                if (!pixelOf(aValues[i], y))
                    break;
                const bool bEnd = i == 0 || i == n - 1;
                // Inner labels too close to the last kept one are dropped; the first and last
                // values are exempt. With a gap of 20, positions 400, 385, 370 and 352 first keep
                // 400 and 370.
                if (!bEnd && bKept && std::abs(y - yLast) < kMinYLabelGap)
                    continue;
                // The last value displaces a close predecessor: 352 is 18 from 370, so 370 goes
                // and 400 and 352 remain. With only two values, the first can be removed this way.
                if (i == n - 1 && i > 0 && aDivides.GetSize() > 0 && std::abs(y - aDivides[aDivides.GetSize() - 1].m_iPosPixel) < kMinYLabelGap)
                    aDivides.RemoveAt(aDivides.GetSize() - 1);
                AddKLineDivide(aDivides, y, priceText(aValues[i]), 0x26, 0x24, clr, 1, 1);
                yLast = y, bKept = true;
            }
        } else {
            // An even split into two or three steps.
            const int nSteps = std::clamp(H / L + 1, 2, 3);
            std::vector<std::pair<float, CString>> aEven;
            bool bInteger = false;
            // Whole-number steps are tried only for prices without decimals and with room for
            // three steps. A step of zero or a negative limit leaves bInteger false, and the plain
            // split below takes over.
            if (iDec == 0 && nSteps == 3) {
                const int a = int(fMax), b = int(fMin);
                const int iStep = RoundToHalfStep((a - b) / 3);
                if (iStep > 0 && a >= 0 && b >= 0) {
                    int iStart = CeilByDigitsOf(b, iStep);
                    // When the rounded start is unusable or lies below the bottom, it is rebuilt
                    // by climbing in whole steps until it reaches the bottom.
                    if (iStart == -1 || iStart < b) {
                        iStart = RoundToHalfStep(b);
                        while (iStart >= 0 && iStart < b)
                            iStart += iStep;
                    }
                    bInteger = true;
                    for (int j = 0; j < 4; ++j) {
                        // The fourth value is capped at the top: start 10, step 30 and top 95 give
                        // 10, 40, 70 and 95 instead of 100.
                        const int v = j == 3 ? std::min(iStart + 3 * iStep, a) : iStart + j * iStep;
                        aEven.push_back({float(v), Float2String(v, iDec, true, false, false)});
                    }
                    aEven.push_back({float(a), Float2String(a, iDec, true, false, false)});
                }
            }
            if (!bInteger) {
                const float fStep = (fMax - fMin) / float(nSteps);
                for (int j = 0; j <= nSteps; ++j) {
                    // The last value is fMax itself, so rounding in the multiplication cannot move
                    // the top label off the axis end.
                    const float v = j == nSteps ? fMax : fMin + float(j) * fStep;
                    aEven.push_back({v, priceText(v)});
                }
            }
            for (const auto& [v, Str] : aEven) {
                int y;
                if (!pixelOf(v, y))
                    break;
                AddKLineDivide(aDivides, y, Str, 0x26, 0x24, clr, 1, 1);
            }
        }
    }
    if (bNoBase)
        return;
    // A new scale makes what hangs on it (drawn lines, marks) follow.
    const CRect rcNow = m_pRegionMain->GetRectCurves();
    const CPriceToAxisYObject& Now = pCurve->GetAxisYCalcObject();
    // Without this comparison the update message would go out on each calculation of the axis,
    // even with nothing changed. A percent or logarithmic axis without a base returns earlier and
    // leaves the remembered scale alone.
    if (rcNow != m_rcLastMainCurves || Now.GetAxisYMin() != m_LastPriceToAxis.GetAxisYMin() ||
        Now.GetAxisYMax() != m_LastPriceToAxis.GetAxisYMax() || Now.GetAxisYType() != m_LastPriceToAxis.GetAxisYType() ||
        Now.GetBase() != m_LastPriceToAxis.GetBase()) {
        m_rcLastMainCurves = rcNow;
        m_LastPriceToAxis = Now;
        ++m_iMainYAxisPosts;
        // What hangs on the scale (user lines, marks) follows it.
        PostChartUpdateMessage(m_hWnd, 1, 0, 0);
    }
}

// Labels a sub region either at its formula's reference lines or by an even split. Values are
// placed through the curve's price conversion, not its axis value conversion as on the main axis.
void CIoViewKLine::CalcSubYAxis(CChartRegion* pRegion, CDC* pDC, CArray<CAxisDivide, CAxisDivide&>& aDivides)
{
    CChartCurve* pCurve = pRegion ? pRegion->GetDependentCurve() : nullptr;
    if (!pCurve)
        return;
    const CPriceToAxisYObject& Axis = pCurve->GetAxisYCalcObject();
    if (!Axis.HasRange())
        return;
    const float fMin = Axis.GetAxisYMin(), fMax = Axis.GetAxisYMax();
    CMerch* pMerch = m_MerchParamArray.GetSize() > 0 && m_MerchParamArray[0] ? m_MerchParamArray[0]->m_pMerchNode : nullptr;
    const int iDec = pMerch ? pMerch->m_MerchInfo.m_iSaveDec : 0;
    const bool bHK = pMerch && CReportScheme::IsHKMerch(int(GetMerchKind(pMerch)));
    const COLORREF clr = GetIoViewColor(ESCText);
    const int L = std::max(1, GetLabelHeightUnit(pDC));
    const int nSteps = std::clamp(pRegion->GetRectCurves().Height() / L + 1, 2, 3);
    auto text = [&](float v, int iDecimals, bool bLimit) {
        // For these merchandises the length limit is not applied; bLimit matters only to the other
        // texts.
        if (bHK)
            return Float2DelvoString(BeShortShow() != FALSE, v, iDecimals, false);
        CString Str;
        if (bLimit)
            Float2StringLimitMaxLength(Str, v, iDecimals, GetYLeftShowCharWidth(0) - 1, true, true, false, false);
        else
            Str = Float2String(v, iDecimals, true, false, false);
        return Str;
    };
    auto add = [&](float v, const CString& Str) {
        int y;
        if (!pCurve->PriceYToRegionY(v, y))
            return false;
        AddKLineDivide(aDivides, pRegion->RegionYToClient(y), Str, 0x26, 0x24, clr, 1, 1);
        return true;
    };

    // The reference lines of the region's first indicator, when its formula has any.
    if (CFormularContent* pFormula = FirstIndexFormulaOf(pRegion); pFormula && pFormula->numExtraY > 0) {
        // The formula's count is capped at the array's size, so the loop cannot read past its end.
        const int n = std::min<int>(pFormula->numExtraY, int(sizeof(pFormula->extraY) / sizeof(pFormula->extraY[0])));
        for (int i = 0; i < n; ++i) {
            const float v = pFormula->extraY[i];
            if (v >= fMin && v <= fMax)
                add(v, text(v, iDec, false));
        }
        // Reference lines replace the even split altogether: if all of them lie outside the range,
        // the axis has no labels.
        return;
    }
    bool bInteger = false;
    if (iDec == 0 && nSteps == 3) {
        const int a = int(fMax), b = int(fMin);
        const int iStep = RoundToHalfStep((a - b) / 3);
        if (iStep > 0 && a >= 0 && b >= 0) {
            int iStart = CeilByDigitsOf(b, iStep);
            if (iStart == -1 || iStart < b) {
                iStart = RoundToHalfStep(b);
                while (iStart >= 0 && iStart < b)
                    iStart += iStep;
            }
            bInteger = true;
            for (int j = 0; j < 5; ++j) {
                // The first three values are plain steps, the fourth is capped at the top and the
                // fifth is the top itself, as on the main axis.
                const int v = j == 4 ? a : (j == 3 ? std::min(iStart + 3 * iStep, a) : iStart + j * iStep);
                if (!add(float(v), text(float(v), 0, false)))
                    break;
            }
        }
    }
    if (!bInteger) {
        const float fStep = (fMax - fMin) / float(nSteps);
        bool bWhole = false;
        for (int j = 0; j <= nSteps; ++j) {
            const float v = j == nSteps ? fMax : fMin + float(j) * fStep;
            // Once a value reaches 1000 in size, it and all later labels drop their decimals. From
            // 800 to 1400 in three steps with two decimals, 800 is formatted with two, and 1000,
            // 1200 and 1400 with none.
            bWhole |= std::fabs(v) >= 1000;
            if (!add(v, text(v, bWhole ? 0 : iDec, true)))
                break;
        }
    }
}
