// The tick view's regions, Y ranges, time and value axes, curve titles and its own marks in
// the draw notifications (plotcore draws the grid lines and axis labels from the divisions).
#include "ioview/trend/IoViewTick.h"

#include "centerhub/AbsCenterManager.h"
#include "commonlib/NumberFormat.h"
#include "ioview/trend/TickViewText.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"

#include <algorithm>
#include <cmath>
#include <ctime>

namespace tickview {

// kFmtCentre has to stay a valid DrawText format, because the corner date hands it straight to
// pDC->DrawText. All three values are also stored as m_uiTextAlign of the divide texts.
constexpr UINT kFmtCentre = 0x25, kFmtLeft = 0x24, kFmtRight = 0x26;

}  // namespace tickview

// ---- regions -------------------------------------------------------------------------------------

void CIoViewTick::CreateRegion()
{
    // The main region is made before the axes because the X axis and both Y axes take
    // m_pRegionMain as their data source. The notify kinds registered on a region decide which
    // branches of OnRegionDrawNotify it can reach, so a new drawing step there needs its kind
    // added here as well.
    CIoViewChart::CreateRegion();
    UpdateGDIObject();
    // make assigns through a reference to the member pointer, so the member is valid as soon as
    // the call returns and the following lines can use it directly.
    auto make = [this](CChartRegion*& pMember, const wchar_t* pszTitle, uint32_t uiStyle) {
        pMember = new CChartRegion(this, this, pszTitle, uiStyle, nullptr, false);
        pMember->SetFace(this);
        pMember->SetRegionData(this);
        return pMember;
    };
    make(m_pRegionMain, L"k线", 0x8071);
    m_pRegionMain->SetTopSkip(18);
    m_pRegionMain->SetBottomSkip(0);
    m_pRegionMain->AddDrawNotify(this, EDNBeforeCurves);
    m_pRegionMain->AddDrawNotify(this, EDNAfterCurves);
    m_pRegionMain->AddDrawNotify(this, EDNAfterAll);
    make(m_pRegionXAxis, L"x轴", 0x20082);
    m_pRegionXAxis->AddDrawNotify(this, EDNBeforeCurves);
    m_pRegionXAxis->SetDataSourceRegion(m_pRegionMain);
    make(m_pRegionSubAnchor, L"split", 0x8);
    m_pRegionSubAnchor->AddDrawNotify(this, EDNAfterCurves);
    for (CChartRegion** pp : {&m_pRegionXAxisLeft, &m_pRegionXAxisRight}) {
        make(*pp, pp == &m_pRegionXAxisLeft ? L"左下角" : L"右下角", 0x30008);
        (*pp)->AddDrawNotify(this, EDNBeforeCurves);
        (*pp)->AddDrawNotify(this, EDNAfterCurves);
    }
    // Both value axes get the same skips as the main region, 18 at the top and 0 at the bottom, so
    // that a price stands at the same height beside the chart as inside it. Change them together.
    for (CChartRegion** pp : {&m_pRegionLeftY, &m_pRegionRightY}) {
        // The side is told by the address of the member, since the pointer stored in it is not set
        // until make has run.
        const bool bLeft = pp == &m_pRegionLeftY;
        make(*pp, bLeft ? L"左y轴" : L"右y轴", bLeft ? 0x11004 : 0x10004);
        (*pp)->SetTopSkip(18);
        (*pp)->SetBottomSkip(0);
        m_pRegionMain->AddYDependentRegion(*pp);
        (*pp)->AddDrawNotify(this, EDNBeforeCurves);
        (*pp)->AddDrawNotify(this, EDNAfterCurves);
        (*pp)->SetDataSourceRegion(m_pRegionMain);
    }
}

void CIoViewTick::SplitRegion()
{
    // The fonts are applied again after the split. The call in CreateRegion runs before make has
    // created the regions, and the null check in UpdateGDIObject passes over those that do not
    // exist yet.
    CIoViewChart::SplitRegion();
    UpdateGDIObject();
}

bool CIoViewTick::GetViewRegionRect(LPRECT pRect)
{
    // Shifts the top edge down by the two bar heights but not past the bottom, so the height
    // cannot turn negative. With top 0, bottom 40 and bars of 50 together, the top becomes 40 and
    // the rectangle is empty.
    if (!CChartRegionViewParam::GetViewRegionRect(pRect))
        return false;
    // The regions start under the chart's tool bar, so the main title stays in sight.
    if (m_bShowTopToolBar)
        pRect->top = std::min<LONG>(pRect->bottom, pRect->top + m_iTopMerchBarHeight + kTopToolBarHeight);
    return true;
}

void CIoViewTick::UpdateGDIObject()
{
    // Can be called at any stage: without a window it does nothing, and regions that are still
    // null are skipped.
    if (!m_hWnd)
        return;
    for (CChartRegion* p : {m_pRegionMain, m_pRegionXAxis, m_pRegionLeftY, m_pRegionRightY})
        if (p)
            p->SetAxisTextFont(GetIoViewFontObject(ESFSmall));
}

int CIoViewTick::TextHeightOfTestValue(CDC* pDC)
{
    // Measures a translated sample text in the small font, the one the axis texts use. The result
    // sets how many grid lines fit, since the callers divide the area height by this height plus
    // 12.
    const CString StrTest = tickview::Tr(L"IoViewTick_3805_0", L"测试值");
    auto measure = [&](CDC* p) {
        // The previous font goes back into the DC after measuring, because the DC may belong to a
        // caller that is in the middle of painting.
        CFont* pOld = p->SelectObject(GetIoViewFontObject(ESFSmall));
        const int h = p->GetTextExtent(StrTest).cy;
        p->SelectObject(pOld);
        return h;
    };
    if (pDC)
        return std::max(1, measure(pDC));
    // Without a DC and without a window nothing can be measured, so a fixed height of 12 stands
    // in. The measured results are at least 1.
    if (!m_hWnd)
        return 12;
    CClientDC dc(this);
    return std::max(1, measure(&dc));
}

void CIoViewTick::SetCurveTitle(T_MerchNodeUserData* pData)
{
    if (!pData || !pData->m_pMerchNode || !pData->m_pKLinesShow)
        return;
    // The main merchandise shows its name and code, an overlaid one its name and a suffix that
    // marks it as overlaid. The title is stored as the name of the shown node sequence, which the
    // tips also read through GetName.
    const CString& StrName = pData->m_pMerchNode->m_MerchInfo.m_StrMerchCnName;
    if (pData->m_bMainMerch)
        pData->m_pKLinesShow->SetName(StrName + L" " + pData->m_pMerchNode->GetCode() + L"  " + L" ");
    else
        pData->m_pKLinesShow->SetName(StrName + tickview::Tr(L"IoViewTick_563_0", L" 叠加 "));
}

CString CIoViewTick::OnTime2String(int64_t iTime)
{
    // Without main data the time is formatted as for a minute chart.
    CGmtTime Time(iTime);
    T_MerchNodeUserData* pData = GetMainData();
    return Time2String(Time, pData ? pData->m_eTimeIntervalFull : ENTIMinute, 1, 1);
}

CString CIoViewTick::OnFloat2String(float fValue, bool bZeroAsHyphen, bool bAddPercent)
{
    // The two switches are packed into one flag word: bit 0 for the hyphen, bit 1 for the percent
    // sign. Both set gives 3.
    return DoFloat2String(fValue, (bZeroAsHyphen ? 1u : 0u) | (bAddPercent ? 2u : 0u), 0);
}

// ---- Y ranges ----------------------------------------------------------------------------------------

bool CIoViewTick::GetPriceBaseValue(CChartCurve* pCurve, float& fBase)
{
    // Finds the price that stands for zero change on a curve. fBase is 0 whenever the result is
    // false, and a base of 0 itself counts as no base, because a percentage cannot be taken from
    // it.
    fBase = 0;
    if (m_iAxisYType != 1 || !pCurve)
        return false;
    // An index curve has no reference price of its own, so it borrows the one of the main region's
    // dependent curve.
    if ((pCurve->GetFlag() & ECFIndexBase) && m_pRegionMain && m_pRegionMain->GetDependentCurve())
        pCurve = m_pRegionMain->GetDependentCurve();
    CNodeSequence* pNodes = pCurve->GetNodes();
    auto* pData = pNodes ? static_cast<T_MerchNodeUserData*>(pNodes->GetUserData()) : nullptr;
    if (!pData)
        return false;
    // The main merchandise uses the view's base price, any other one the previous reference price
    // of its own trading day.
    fBase = pData == GetMainData() ? GetBasePrice() : pData->m_TrendTradingDayInfo.GetPrevReferPrice();
    return fBase != 0;
}

bool CIoViewTick::ApplyAxisYType(bool bMainOnly)
{
    // Gives all curves of the main region one common percentage range, centred on the base price.
    // CalcMainYAxis reads that range afterwards, so this has to run first. The result is false
    // when no base exists or nothing could be merged into a range.
    if (m_MerchParamArray.GetSize() == 0)
        return false;
    // Set before GetPriceBaseValue is called, which refuses to give a base for any other axis
    // type.
    m_iAxisYType = 1;
    float fHalfSpan = 0;
    if (CMerch* pMerch = MainMerch(); pMerch && m_pRegionMain) {
        const int h = TextHeightOfTestValue(nullptr);
        // n is the even number of grid steps that CalcMainYAxis also arrives at. With a height of
        // 241 and h = 12 this is 241 / 24 + 1 = 11, lowered to 10.
        int n = m_pRegionMain->GetRectCurves().Height() / (h + 12) + 1;
        if (n % 2)
            --n;
        const int iDec = pMerch->m_MerchInfo.m_iSaveDec;
        // The range reaches at least one price unit per grid step to each side, so that
        // neighbouring lines do not carry the same price. With n = 10 and two decimals the half
        // span is 5 * 0.01 = 0.05. From a base price of 1000 on, or without decimals, the unit is
        // 1.
        const float fUnit = (iDec <= 0 || GetBasePrice() >= 1000) ? 1.f : float(std::pow(10.0, -iDec));
        fHalfSpan = float(n / 2) * fUnit;
    }
    CChartCurve* pDep = m_pRegionMain ? m_pRegionMain->GetDependentCurve() : nullptr;
    if (!pDep)
        return false;
    pDep->SetAxisYType(EAYTPercent);
    float fBase = 0;
    if (!GetPriceBaseValue(pDep, fBase))
        return false;
    CPriceToAxisYObject Conv;
    Conv.SetAxisYType(EAYTPercent);
    float fMin = 0, fMax = 0;
    bool bAny = false;
    // The first pair is taken over as it is; merging it with the initial zeros would pull 0 into
    // the range even if no curve reaches it.
    auto merge = [&](float a, float b) {
        if (!bAny)
            fMin = a, fMax = b, bAny = true;
        else
            fMin = std::min(fMin, a), fMax = std::max(fMax, b);
    };
    for (int i = 0; i < m_pRegionMain->GetCurveNum(); ++i) {
        CChartCurve* c = m_pRegionMain->GetCurve(i);
        c->SetAxisYType(EAYTPercent);
        float fCurveBase = fBase;
        if (c->GetFlag() & 0x400) {  // an overlaid merchandise: its own base, or none
            if (!GetPriceBaseValue(c, fCurveBase))
                continue;
        }
        c->SetPriceBase(fCurveBase);
        float a, b, fa, fb;
        // Hidden curves and those without a Y range still have received their type and base above,
        // but they do not widen the range.
        if ((c->GetFlag() & ECFHidden) || !c->CalcY(a, b))
            continue;
        // The two converted ends are ordered again before merging, so the merge does not depend on
        // which of them comes out smaller.
        if (Conv.PriceYToAxisYByBase(a, fCurveBase, fa) && Conv.PriceYToAxisYByBase(b, fCurveBase, fb))
            merge(std::min(fa, fb), std::max(fa, fb));
    }
    float fAxisBase = 0;
    Conv.PriceYToAxisYByBase(fBase, fBase, fAxisBase);
    if (fHalfSpan > 0) {
        float fUp, fDown;
        if (Conv.PriceYToAxisYByBase(fBase + fHalfSpan, fBase, fUp) &&
            Conv.PriceYToAxisYByBase(fBase - fHalfSpan, fBase, fDown))
            merge(std::min(fUp, fDown), std::max(fUp, fDown));
    }
    if (bAny) {
        // The larger distance from the base is used on both sides, which keeps the base line in
        // the middle of the chart. With an axis base of 0, a minimum of -1 and a maximum of 3, the
        // range becomes -3 to 3.
        const float fSide = std::max(fMax - fAxisBase, fAxisBase - fMin);
        fMin = fAxisBase - fSide;
        fMax = fAxisBase + fSide;
        // The range goes to all curves, including the ones left out of the merge, so that one axis
        // scale holds for the whole region.
        for (int i = 0; i < m_pRegionMain->GetCurveNum(); ++i)
            m_pRegionMain->GetCurve(i)->GetAxisYCalcObject().SetAxisYRange(fMin, fMax);
    }
    (void)bMainOnly;  // the sub regions' ranges are plotcore's: the merged range of their curves
    return bAny;
}

// ---- time axis ------------------------------------------------------------------------------------

void CIoViewTick::BuildAxisNodes(CArray<CNodeData, const CNodeData&>& aNodes)
{
    // Builds the slots of the time axis: first the shown deal nodes, then one empty slot per
    // trading minute from the last deal to the end of the shown range. Minutes without a deal
    // before the last deal get no slot, so the axis is not evenly spaced in time there.
    aNodes.RemoveAll();
    // The array starts empty and grows 1500 elements at a time, which avoids many reallocations
    // while minutes are added one by one.
    aNodes.SetSize(0, 1500);
    T_MerchNodeUserData* pData = GetMainData();
    if (pData && pData->m_pKLinesShow)
        for (const CNodeData& n : pData->m_pKLinesShow->GetArray())
            aNodes.Add(n);
    CGmtTime S, E;
    if (!GetShowRange(S, E))
        return;
    // The empty slots start with the minute after the last deal: 09:31:20 plus 60 seconds, cut to
    // the minute, gives 09:32:00. Without any deal they start at the beginning of the range.
    const int64_t a = aNodes.GetSize() > 0 ? tickview::CutMinute(aNodes[aNodes.GetSize() - 1].m_iID + 60) : S.GetTime();
    const int64_t e = E.GetTime();
    // The newest trading day has index 0, so counting down goes forward in time. That is why a day
    // starting after the range ends the loop, while a day that ended too early is just skipped.
    for (INT_PTR d = m_aTradingDays.GetSize() - 1; d >= 0; --d) {
        const CMarketIOCTimeInfo& Day = m_aTradingDays[d];
        if (Day.m_TimeEnd.GetTime() < a)
            continue;
        if (Day.m_TimeInit.GetTime() > e)
            break;
        const INT_PTR iFirstAdded = aNodes.GetSize();
        // Opening and closing times stand in pairs. The bound p + 1 leaves out an opening time
        // that has no closing time behind it.
        for (INT_PTR p = 0; p + 1 < Day.m_aOCTimes.GetSize(); p += 2) {
            const int64_t from = tickview::CutMinute(std::max(Day.m_aOCTimes[p].GetTime(), a));
            const int64_t to = std::min(Day.m_aOCTimes[p + 1].GetTime(), e);
            // The closing minute is included, so a session from 09:30 to 11:30 yields 121 slots.
            for (int64_t m = from; m <= to; m += 60) {
                CNodeData n;
                n.m_iID = m;
                n.m_dwFlag = ENFInvalid;
                aNodes.Add(n);
            }
        }
        // Marks the node in front of a day's first new slot as the last of its day, provided the
        // two ids lie in different 86400-second blocks. A pause between two sessions of one day is
        // not marked.
        if (aNodes.GetSize() > iFirstAdded && iFirstAdded > 0 &&
            aNodes[iFirstAdded - 1].m_iID / 86400 != aNodes[iFirstAdded].m_iID / 86400)
            aNodes[iFirstAdded - 1].m_dwFlag |= kNodeDayLast;
    }
}

bool CIoViewTick::CalcMainXAxis(CArray<CAxisNode, CAxisNode&>& aAxisNodes, CArray<CAxisDivide, CAxisDivide&>& aDivides)
{
    // Turns the axis nodes into pixel ranges, then sets the divides in one pass over days and
    // sessions. Both outputs are emptied first, so a false result leaves no old divides behind.
    aAxisNodes.RemoveAll();
    aDivides.RemoveAll();
    T_MerchNodeUserData* pData = GetMainData();
    if (!pData || !pData->m_pKLinesShow || !m_pRegionMain)
        return false;
    CGmtTime S, E;
    if (!GetShowRange(S, E))
        return false;
    CArray<CNodeData, const CNodeData&> aNodes;
    BuildAxisNodes(aNodes);
    const int n = int(aNodes.GetSize());
    if (n == 0)
        return false;

    CRect rc = m_pRegionMain->GetRectCurves();
    rc.left += 2, rc.top += 1, rc.right -= 1, rc.bottom -= 1;
    const float w = float(rc.Width() - 2) / float(n);
    aAxisNodes.SetSize(n);
    for (int i = 0; i < n; ++i) {
        CAxisNode& a = aAxisNodes[i];
        a.m_iStartPixel = i == 0 ? rc.left : aAxisNodes[i - 1].m_iEndPixel + 1;
        // Each right end is computed from the left edge rather than from the previous node, so
        // rounding errors do not add up. With w = 2.5 the nodes are 3, 2, 3, 2 pixels wide.
        a.m_iEndPixel = rc.left + int((i + 1) * w + 0.5f) - 1;
        // With more nodes than pixels a node can end before its start; it then shares the pixel of
        // its predecessor. With w = 0.4 nodes 1 and 2 both sit on the left edge pixel.
        if (a.m_iStartPixel > a.m_iEndPixel)
            a.m_iStartPixel = a.m_iEndPixel;
        a.m_iCenterPixel = (a.m_iStartPixel + a.m_iEndPixel) / 2;
        a.m_fPixelWidthPerUnit = w;
        a.m_iTimeId = aNodes[i].m_iID;
    }

    const int D = int(m_aTradingDays.GetSize());
    // M stands for several days, F for at most three days, R for a zoomed range. Together they
    // decide which divides appear and whether these carry a text.
    const bool M = D > 1, F = D <= 3, R = HasSelectedRange();
    const COLORREF clrText = GetIoViewColor(ESCText);
    // Despite its name the flag is true until the first divide has been added; add clears it.
    bool bFirstMade = true;
    auto add = [&](int iNode, int iLevel, CAxisDivide::E_LineStyle eStyle, const CString& StrText, int iPriority,
                   UINT uiFormat) {
        CAxisDivide d;
        d.m_iPosPixel = aAxisNodes[iNode].m_iCenterPixel;
        d.m_iLevel = iLevel;
        d.m_eLineStyle = eStyle;
        d.m_iPriority = iPriority;
        d.m_DivideText1.m_StrText = StrText;
        d.m_DivideText1.m_uiTextAlign = uiFormat;
        d.m_DivideText1.m_lTextColor = clrText;
        d.m_DivideText2 = d.m_DivideText1;
        aDivides.Add(d);
        bFirstMade = false;
    };
    // One cursor serves all days. It moves forward without going back, which relies on the nodes
    // being in ascending time and on the days being visited from the oldest to the newest.
    int iNode = 0;
    for (int d = D - 1; d >= 0; --d) {
        const CMarketIOCTimeInfo& Day = m_aTradingDays[d];
        const int64_t iStart = Day.m_TimeInit.GetTime(), iEnd = Day.m_TimeEnd.GetTime();
        while (iNode < n && aNodes[iNode].m_iID < iStart)
            ++iNode;
        const int iDayFirst = iNode;
        while (iNode < n && aNodes[iNode].m_iID <= iEnd)
            ++iNode;
        const int iDayEnd = iNode;
        if (iDayFirst >= iDayEnd)
            continue;
        // Finds the day's first node in the same minute as t. The result is -1 when the minute has
        // no slot, for instance when nobody traded in it, and the caller then leaves out that
        // divide.
        auto nodeOfMinute = [&](int64_t t) {
            const int64_t m = tickview::CutMinute(t);
            for (int i = iDayFirst; i < iDayEnd; ++i)
                if (tickview::CutMinute(aNodes[i].m_iID) == m)
                    return i;
            return -1;
        };
        if (M) {
            bool bLabel = false;
            // In a zoomed range a date is written just where a day really begins: the node before
            // this one in the full time list must belong to another day. A window that starts in
            // the middle of a day gets no date at its left edge.
            if (R) {
                const long t = long(aNodes[iDayFirst].m_iID);
                for (INT_PTR k = 1; k < m_aNodeTimes.GetSize(); ++k)
                    if (m_aNodeTimes[k] == t) {
                        bLabel = m_aNodeTimes[k - 1] / 86400 != t / 86400;
                        break;
                    }
            } else {
                // The oldest day gets no date here, since the bottom left corner already shows the
                // date on which the range starts.
                bLabel = d != D - 1;
            }
            if (bLabel) {
                const std::tm tm = tickview::MarketFields(aNodes[iDayFirst].m_iID);
                CString Str;
                Str.Format(L"%02d/%02d", tm.tm_mon + 1, tm.tm_mday);
                // A date at the left edge is aligned to the left, as centred text would reach out
                // of the area.
                add(iDayFirst, 1, CAxisDivide::ELSOne, Str, 1,
                    aAxisNodes[iDayFirst].m_iCenterPixel <= rc.left ? tickview::kFmtLeft : tickview::kFmtCentre);
            }
        }
        const int nP = int(Day.m_aOCTimes.GetSize() / 2);
        for (int p = 0; p < nP; ++p) {
            const int64_t open = Day.m_aOCTimes[2 * p].GetTime(), close = Day.m_aOCTimes[2 * p + 1].GetTime();
            // Later sessions get a divide at their opening. The first session gets one just for a
            // single day that is not zoomed; with several days its place is taken by the date.
            if (p > 0 || (!M && !R)) {
                const int i = nodeOfMinute(open);
                if (i >= 0) {
                    const bool bFirst = bFirstMade;
                    // Up to three days the divide shows the opening time; from four days on it is
                    // a dotted line without text, because the times would crowd each other.
                    add(i, 3, (bFirst || (M && !F)) ? CAxisDivide::ELSDot : CAxisDivide::ELSOne,
                        (!M || F) ? tickview::HourMinute(open) : CString(), 3, bFirst ? tickview::kFmtLeft : tickview::kFmtCentre);
                }
            }
            // A single day gets half-hour marks. The closing time is excluded: 09:30 to 11:30
            // gives 10:00, 10:30 and 11:00.
            if (!M)
                for (int64_t m = open + 1800; m < close; m += 1800)
                    if (int i = nodeOfMinute(m); i >= 0)
                        add(i, 7, CAxisDivide::ELSDot, tickview::HourMinute(m), 7, tickview::kFmtCentre);
            // Two or three days get hourly lines without text, the closing time included: 09:30 to
            // 11:30 gives 10:30 and 11:30.
            if (M && F)
                for (int64_t m = open + 3600; m <= close; m += 3600)
                    if (int i = nodeOfMinute(m); i >= 0)
                        add(i, 7, CAxisDivide::ELSDot, CString(), 7, tickview::kFmtCentre);
        }
        // The final closing time is written for the newest day alone, and not in a zoomed range,
        // which may end earlier. Right alignment keeps the text from running past the edge.
        if (d == 0 && !R && nP > 0) {
            const int64_t close = Day.m_aOCTimes[2 * nP - 1].GetTime();
            if (int i = nodeOfMinute(close); i >= 0)
                add(i, 1, CAxisDivide::ELSDot, tickview::HourMinute(close), 1, tickview::kFmtRight);
        }
    }
    return true;
}

bool CIoViewTick::OnCalcXAxis(CChartRegion* pRegion, CDC* pDC, CArray<CAxisNode, CAxisNode&>& aNodes,
                              CArray<CAxisDivide, CAxisDivide&>& aDivides)
{
    (void)pDC;
    // The main region computes the axis and the others copy its present nodes and divides, so they
    // line up with it as long as it has been calculated before them.
    aNodes.RemoveAll();
    aDivides.RemoveAll();
    if (pRegion == m_pRegionMain) {
        CalcMainXAxis(aNodes, aDivides);
    } else if (m_pRegionMain) {
        // The const_cast is needed because the arrays take their elements by non-const reference.
        for (int i = 0; i < m_pRegionMain->GetAxisNodeCount(); ++i)
            aNodes.Add(const_cast<CAxisNode&>(m_pRegionMain->GetAxisNodes()[i]));
        for (const CAxisDivide& d : m_pRegionMain->GetXDivides())
            aDivides.Add(const_cast<CAxisDivide&>(d));
    }
    return true;
}

// ---- value axes ---------------------------------------------------------------------------------------

void CIoViewTick::CalcMainYAxis(CDC* pDC, CArray<CAxisDivide, CAxisDivide&>& aDivides)
{
    // Places the price lines of the main region. Text 1 is the percentage for the left axis, text
    // 2 the price for the right one. Without a curve range it falls back to an empty grid, and
    // that just before the opening.
    aDivides.RemoveAll();
    if (!m_pRegionMain)
        return;
    const CRect rc = m_pRegionMain->GetRectCurves();
    const int h = TextHeightOfTestValue(pDC);
    // The number of steps is kept even, so that one line, number mid, falls exactly on the base
    // price in the centre of the range.
    int n = rc.Height() / (h + 12) + 1;
    if (n % 2)
        n = rc.Height() / (h + 12);
    const int mid = n / 2;
    CMerch* pMerch = MainMerch();
    const int iDec = pMerch ? pMerch->m_MerchInfo.m_iSaveDec : 2;
    const int iLimit = GetYLeftShowCharWidth(0) - 1;
    CChartCurve* pCurve = m_pRegionMain->GetDependentCurve();
    const bool bRange = pCurve && pCurve->GetAxisYCalcObject().HasRange() && n > 0;
    if (bRange) {
        const float fMin = pCurve->GetAxisYCalcObject().GetAxisYMin(), fMax = pCurve->GetAxisYCalcObject().GetAxisYMax();
        const float fStep = (fMax - fMin) / float(n);
        float fAxisBase = 0;
        pCurve->GetAxisYCalcObject().PriceYToAxisY(pCurve->GetAxisYCalcObject().GetBase(), fAxisBase);
        for (int i = 0; i <= n; ++i) {
            // The middle and the top value are taken directly from the range, since adding up
            // fStep in floats could miss them slightly.
            const float v = i == mid ? (fMin + fMax) / 2 : (i == n ? fMax : fMin + fStep * float(i));
            int y = 0;
            if (!pCurve->AxisYToRegionY(v, y))
                break;
            float fPrice = 0;
            pCurve->AxisYToPriceY(v, fPrice);
            CAxisDivide d;
            d.m_iPosPixel = m_pRegionMain->RegionYToClient(y);
            d.m_iLevel = 1;
            d.m_iPriority = 1;
            d.m_eLineStyle = i == mid ? CAxisDivide::ELSDouble : CAxisDivide::ELSOne;
            // The percentage axis holds per cents already.
            Float2StringLimitMaxLength(d.m_DivideText1.m_StrText, std::fabs(v - fAxisBase), 2, iLimit);
            // The right axis leaves the lowest price out.
            if (i > 0)
                Float2StringLimitMaxLength(d.m_DivideText2.m_StrText, fPrice, iDec, iLimit);
            d.m_DivideText1.m_uiTextAlign = tickview::kFmtRight;
            d.m_DivideText2.m_uiTextAlign = tickview::kFmtLeft;
            // Lines below the middle take the falling colour, lines above it the rising colour,
            // the middle line the neutral one.
            const COLORREF clr = GetIoViewColor(i < mid ? ESCFall : (i > mid ? ESCRise : ESCKeep));
            d.m_DivideText1.m_lTextColor = d.m_DivideText2.m_lTextColor = clr;
            aDivides.Add(d);
        }
        return;
    }
    // No deals yet: before the first open an empty, evenly spaced grid.
    T_MerchNodeUserData* pData = GetMainData();
    CGmtTime Now;
    if (!pData || !GetNowServerTime(Now) || rc.Height() < 1 || rc.Width() < 1)
        return;
    const CMarketIOCTimeInfo& Day = pData->m_TrendTradingDayInfo.GetTimeInfo();
    // The empty grid is for the time from the day's initialisation up to, but not including, its
    // opening.
    if (Now < Day.m_TimeInit || !(Now < Day.m_TimeOpen))
        return;
    // Rounding up to an even number gives the same count as n above, so mid still names the centre
    // line: a height of 230 with h = 12 gives 9, raised to 10, and mid is 5.
    int k = rc.Height() / (h + 12);
    if (k % 2)
        ++k;
    if (k == 0)
        return;
    const float fStep = float(rc.Height()) / float(k);
    for (int i = 0; i <= k; ++i) {
        CAxisDivide d;
        d.m_iPosPixel = rc.bottom - int(fStep * float(i));
        d.m_iLevel = 1;
        d.m_iPriority = 1;
        d.m_eLineStyle = i == mid ? CAxisDivide::ELSDouble : CAxisDivide::ELSOne;
        d.m_DivideText1.m_uiTextAlign = tickview::kFmtRight;
        d.m_DivideText2.m_uiTextAlign = tickview::kFmtLeft;
        aDivides.Add(d);
    }
    // The top lines are pulled inside the area, each a pixel less than the one above it.
    const int iTop = aDivides[aDivides.GetSize() - 1].m_iPosPixel;
    // The shift fades out downwards. With dist = 3 the top line moves 3 pixels and the next one 2;
    // then j = 2 exceeds dist - j = 1 and the loop stops. The sign leads towards rc.top from
    // either side.
    const int dist = std::min<int>(std::abs(iTop - rc.top), int(aDivides.GetSize()));
    for (int j = 0; j <= dist - j && j < aDivides.GetSize(); ++j)
        aDivides[aDivides.GetSize() - 1 - j].m_iPosPixel += (iTop < rc.top ? 1 : -1) * (dist - j);
}

void CIoViewTick::CalcSubYAxis(CChartRegion* pRegion, CDC* pDC, CArray<CAxisDivide, CAxisDivide&>& aDivides)
{
    // Sub regions get two or three steps over the range of their axis curve, and the same text on
    // both sides. Without a range no divides are made.
    aDivides.RemoveAll();
    if (!pRegion)
        return;
    const CRect rc = pRegion->GetRectCurves();
    const int h = TextHeightOfTestValue(pDC);
    // A height of 20 with h = 12 gives 1, raised to 2; a height of 200 gives 9, lowered to 3.
    const int n = std::clamp(rc.Height() / (h + 12) + 1, 2, 3);
    CChartCurve* pCurve = pRegion->GetAxisCurve();
    if (!pCurve || !pCurve->GetAxisYCalcObject().HasRange())
        return;
    const float fMin = pCurve->GetAxisYCalcObject().GetAxisYMin(), fMax = pCurve->GetAxisYCalcObject().GetAxisYMax();
    CMerch* pMerch = MainMerch();
    int iDec = pMerch ? pMerch->m_MerchInfo.m_iSaveDec : 2;
    const int iLimit = GetYLeftShowCharWidth(0) - 1;
    for (int i = 0; i <= n; ++i) {
        const float v = i == n ? fMax : fMin + (fMax - fMin) * float(i) / float(n);
        int y = 0;
        if (!pCurve->AxisYToRegionY(v, y))
            break;
        // Once a value reaches 1000 in size the decimals are dropped, and they stay dropped for
        // the lines above it as well.
        if (std::fabs(v) >= 1000)
            iDec = 0;
        CAxisDivide d;
        d.m_iPosPixel = pRegion->RegionYToClient(y);
        d.m_iLevel = 1;
        d.m_iPriority = 1;
        d.m_eLineStyle = CAxisDivide::ELSDot;
        Float2StringLimitMaxLength(d.m_DivideText1.m_StrText, v, iDec, iLimit);
        d.m_DivideText2.m_StrText = d.m_DivideText1.m_StrText;
        d.m_DivideText1.m_uiTextAlign = tickview::kFmtRight;
        d.m_DivideText2.m_uiTextAlign = tickview::kFmtLeft;
        d.m_DivideText1.m_lTextColor = d.m_DivideText2.m_lTextColor = GetIoViewColor(ESCText);
        aDivides.Add(d);
    }
}

bool CIoViewTick::OnCalcYAxis(CChartRegion* pRegion, CDC* pDC, CArray<CAxisDivide, CAxisDivide&>& aDivides)
{
    aDivides.RemoveAll();
    if (pRegion == m_pRegionMain) {
        // The order matters: CalcMainYAxis reads the range that this call sets on the curves. Its
        // result can be ignored, because a missing range leads to the empty grid.
        ApplyAxisYType(true);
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

// ---- drawing -----------------------------------------------------------------------------------------

void CIoViewTick::OnRegionDrawNotify(CMemDCEx* pDC, CRegion* pRegion, int iKind)
{
    // Nothing is drawn for the notification after all drawing, although the main region registers
    // for it. Returning here, before the font is selected, leaves the DC untouched.
    if (!pDC || !pRegion || iKind == EDNAfterAll)
        return;
    CFont* pOldFont = pDC->SelectObject(GetIoViewFontObject(ESFSmall));
    if (iKind == EDNAfterCurves) {
        if (pRegion == m_pRegionMain)
            DrawTitle1(pDC);
        else if (pRegion == m_pRegionSubAnchor)
            DrawExtraHook(pDC);
        else if (pRegion == m_pRegionXAxisLeft || pRegion == m_pRegionXAxisRight)
            DrawChartFrame(pDC);
    }
    if (iKind == EDNBeforeCurves) {
        CGmtTime S, E;
        if (pRegion == m_pRegionXAxisLeft && GetMainData() && m_aTradingDays.GetSize() > 0 && GetShowRange(S, E)) {
            const std::tm tm = tickview::MarketFields(S.GetTime());
            CString Str;
            // The year is shown with two digits: tm_year counts from 1900, so 124 becomes 2024 and
            // is written as 24.
            Str.Format(L"%02d/%02d/%02d", tm.tm_year + 1900 - 2000, tm.tm_mon + 1, tm.tm_mday);
            // The whole corner: the date is about as wide as the value axis above it.
            CRect rc = pRegion->GetRectView();
            pDC->SetBkMode(TRANSPARENT);
            pDC->SetTextColor(GetIoViewColor(ESCText));
            pDC->DrawText(Str, &rc, tickview::kFmtCentre);
        }
        for (INT_PTR i = 0; i < m_SubRegions.GetSize(); ++i)
            if (m_SubRegions[i].m_pSubRegionMain == pRegion) {
                // A dotted line parts the sub region from the one above.
                const CRect rc = m_SubRegions[i].m_pSubRegionMain->GetRectCurves();
                const COLORREF clr = GetIoViewColor(ESCChartAxisLine);
                for (int x = rc.left; x < rc.right; x += 2)
                    pDC->SetPixel(x, rc.top, clr);
            }
        if (auto* pChart = dynamic_cast<CChartRegion*>(pRegion))
            DrawRegionExtraYLines(pDC, pChart);
    }
    // The caller's font has to be back in the DC before the return, so new branches above must not
    // leave the method early.
    pDC->SelectObject(pOldFont);
}
