// Painting the chip view: the header with the merchandise and the four mode buttons, the cost
// profile beside the followed chart (chips below the reference price hatched in one colour,
// above it in another), the layers of older or recent chips, and the text block at the bottom
// (concentration, median cost, profit at the cross price, profit share, date, legend).
#include "ioview/chart/IoViewChouMa.h"

#include "centerhub/ReportScheme.h"
#include "common/MemDC.h"
#include "ctrlpack/ColorStep.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchKLineNode.h"
#include "quotemodel/UtilTool.h"

#include <algorithm>
#include <cfloat>
#include <ctime>

namespace {

// Paints the view from what the calculation left behind. OnPaint draws the header, lets CalcChouMa
// refresh a stale distribution, has CalcFace derive one T_Face of totals, shares and prices, and
// hands it to DrawProfile and DrawTextBlock, so picture and figures rest on the same numbers.
// DrawCrossProfitLine is a second way in, for when just the cross price moves; it repaints one
// text line and depends on the line order and height used by DrawTextBlock. The bucket lists are
// read as rising in price, so the walks from the end go from the highest price down.
const UINT kLineFormat = DT_SINGLELINE | DT_NOPREFIX | DT_BOTTOM | DT_LEFT;

CString Translate(LPCTSTR pszKey, LPCTSTR pszDefault)
{
    return CLanguage::GetInistance().TranslateText(pszKey, pszDefault);
}

bool InRange(float fPrice, float fMin, float fMax)
{
    return fPrice >= fMin && fPrice <= fMax;
}

// Going down from the top (bFromTop) or up from the bottom, the price of the first bucket at
// which the running volume reaches fShare; 0 when it is never reached.
float PriceAtShare(const std::vector<T_ChipBucket>& a, float fShare, bool bFromTop)
{
    // Takes buckets of 30 chips at 10, 50 at 11 and 20 at 12. For a share of 15, the walk from the
    // top stops at 12 (20 >= 15) and the walk from the bottom at 10 (30 >= 15).
    double dRun = 0;
    if (bFromTop) {
        for (size_t i = a.size(); i-- > 0;) {
            dRun += a[i].fChips;
            if (dRun >= fShare)
                return a[i].fPrice;
        }
    } else {
        for (const T_ChipBucket& b : a) {
            dRun += b.fChips;
            if (dRun >= fShare)
                return b.fPrice;
        }
    }
    return 0;
}

// Looks at each bucket and so does not depend on their order. The bucket priced exactly at fPrice
// counts: with 30 chips at 10, 50 at 11 and 20 at 12, price 11 gives 80.
double ChipsAtOrBelow(const std::vector<T_ChipBucket>& a, float fPrice)
{
    double d = 0;
    for (const T_ChipBucket& b : a)
        if (b.fPrice <= fPrice)
            d += b.fChips;
    return d;
}

}  // namespace

// ---- the values of a paint -------------------------------------------------------------------------

int CIoViewChouMa::BucketX(float fVolume, const T_Face& Face) const
{
    // Eight pixels stay free at the right, so the largest visible bucket does not touch the edge.
    const int w = m_RectChart.Width() - 8;
    if (!(Face.fLargest > Face.fSmallest))
        return m_RectChart.left + w / 2;
    // The smallest visible bucket lies on the left edge and the largest at full width. With w =
    // 200, a smallest of 10 and a largest of 60, a volume of 35 lies 100 pixels in. A layer's
    // bucket may hold less than the smallest and then falls left of the edge, where the clip set
    // by DrawProfile cuts it off.
    return m_RectChart.left + int(float(w) * (fVolume - Face.fSmallest) / (Face.fLargest - Face.fSmallest));
}

// Derives the figures of one paint without changing the view. When the range is not positive or
// period 0 has no buckets, the result keeps bValid false, and the callers draw nothing from it.
CIoViewChouMa::T_Face CIoViewChouMa::CalcFace() const
{
    T_Face Face;
    Face.iDecimals = m_pMerchXml ? m_pMerchXml->m_MerchInfo.m_iSaveDec : 2;
    const auto it = m_mapDistributions.find(0);
    if (!(m_fMaxPrice - m_fMinPrice > 0) || it == m_mapDistributions.end() || it->second.empty())
        return Face;
    Face.bValid = true;
    const std::vector<T_ChipBucket>& a = it->second;
    // The tiny start value keeps the divisions by dTotal defined when the buckets hold no chips.
    double dTotal = 0.000001;
    for (const T_ChipBucket& b : a)
        dTotal += b.fChips;
    Face.fTotal = float(dTotal);
    double dLayered = 0;
    // Sums the layers apart from period 0. DrawProfile uses the sum to decide whether there is a
    // layer worth drawing.
    for (const auto& [iPeriod, aLayer] : m_mapDistributions)
        if (iPeriod != 0)
            for (const T_ChipBucket& b : aLayer)
                dLayered += b.fChips;
    Face.fLayered = float(dLayered);
    // The extremes cover just the buckets inside the price range, so the visible part fills the
    // width. With none inside, fLargest stays below fSmallest, which BucketX, DrawProfile and
    // DrawChipProfile test for.
    Face.fLargest = -FLT_MAX;
    Face.fSmallest = FLT_MAX;
    for (const T_ChipBucket& b : a)
        if (InRange(b.fPrice, m_fMinPrice, m_fMaxPrice)) {
            Face.fLargest = std::max(Face.fLargest, b.fChips);
            Face.fSmallest = std::min(Face.fSmallest, b.fChips);
        }

    if (!m_aKLines.empty()) {
        int i = CMerchKLineNode::QuickFindKLineWithSmallOrEqualReferTime(m_aKLines.data(), int(m_aKLines.size()),
                                                                          CGmtTime(int64_t(m_lCursorTime)));
        // Uses the same fallback to the last bar as CalcChouMa, so the reference price belongs to
        // the bar at which the distribution ends.
        if (i < 0 || i >= int(m_aKLines.size()))
            i = int(m_aKLines.size()) - 1;
        const CKLine& Bar = m_aKLines[size_t(i)];
        const bool bFuture = m_pMerchXml && CReportScheme::IsFuture(GetMerchKind(m_pMerchXml));
        // Futures are measured against the bar's average price, other merchandise against its
        // close. This price divides the two colours of the profile and gives the profit share.
        Face.fReferencePrice = bFuture ? Bar.m_fPriceAvg : Bar.m_fPriceClose;
        Face.fProfitShare = float(ChipsAtOrBelow(a, Face.fReferencePrice) / dTotal);
    }

    double dRun = 0;
    float fMedianVolume = 0;
    // Walks down from the highest price until half the chips are passed. With 30 chips at 10, 50
    // at 11 and 20 at 12, the run goes 20, 70, and 70 passes 50, so the median is 11. If the
    // buckets hold no chips, half is not reached and the price stays 0.
    for (size_t i = a.size(); i-- > 0;) {
        dRun += a[i].fChips;
        if (dRun >= dTotal / 2) {
            Face.fMedianPrice = a[i].fPrice;
            fMedianVolume = a[i].fChips;
            break;
        }
    }
    Face.iMedianY = m_RectChart.top + int((m_fMaxPrice - Face.fMedianPrice) * float(m_RectChart.Height()) /
                                          (m_fMaxPrice - m_fMinPrice));
    Face.iMedianX = BucketX(fMedianVolume, Face);

    // At least 1, so that a nearly empty distribution gives small percentages rather than a
    // division by almost nothing.
    const float H = std::max(Face.fTotal, 1.f);
    auto concentrate = [&](float fLevel, float& fLow, float& fHigh, float& fConcentration) {
        // Cuts equal tails off both ends. For level 0.7 and 100 chips each tail is 15; with 30
        // chips at 10, 50 at 11 and 20 at 12 this leaves 10 to 12, and (12 - 10) / (12 + 10) * 100
        // is about 9.1. A smaller figure means that the costs lie closer together.
        const float fShare = (1 - fLevel) / 2 * H;
        fHigh = PriceAtShare(a, fShare, true);
        fLow = PriceAtShare(a, fShare, false);
        // Without both prices there is nothing to measure.
        fConcentration = fHigh + fLow > 0 ? (fHigh - fLow) / (fHigh + fLow) * 100 : 0;
    };
    concentrate(0.7f, Face.fConcentration70Low, Face.fConcentration70High, Face.fConcentration70);
    concentrate(0.9f, Face.fConcentration90Low, Face.fConcentration90High, Face.fConcentration90);
    // A percentage, unlike fProfitShare, which is a fraction that DrawTextBlock multiplies by 100.
    Face.fCrossProfit = m_aKLines.empty() ? 0.f : float(100 * ChipsAtOrBelow(a, m_fCrossPrice) / H);
    return Face;
}

// Measures the small font and puts the previous font back, so the caller's DC is unchanged.
// DrawTextBlock and DrawCrossProfitLine must both take their step from here, or the repainted line
// would miss its place.
int CIoViewChouMa::LineHeight(CDC& dc) const
{
    CFont* pOld = nullptr;
    if (CFont* pSmall = const_cast<CIoViewChouMa*>(this)->GetIoViewFontObject(ESFSmall))
        pOld = dc.SelectObject(pSmall);
    const int cy = dc.GetTextExtent(Translate(L"IoViewChouMa_806_0", L"测试高度")).cy + 3;
    if (pOld)
        dc.SelectObject(pOld);
    return cy;
}

CString CIoViewChouMa::CrossProfitText(const T_Face& Face) const
{
    CString StrFormat, Str;
    // Formats in two passes: the first puts in the number of decimals, the second the values. With
    // 2 decimals the first pass leaves "%0.2f" for the price, and the doubled percent signs become
    // the placeholders and the final sign. A translated text must keep the same placeholders in
    // the same order.
    StrFormat.Format(Translate(L"IoViewChouMa_676_0", L"%%0.%df处获利盘: %%0.2f%%%%"), Face.iDecimals);
    Str.Format(StrFormat, double(m_fCrossPrice), double(Face.fCrossProfit));
    return Str;
}

// ---- painting --------------------------------------------------------------------------------------

void CIoViewChouMa::OnPaint()
{
    // Constructed before the early returns, because BeginPaint marks the area as painted; without
    // it Windows would keep sending WM_PAINT.
    CPaintDC dcPaint(this);
    if (!IsWindowVisible())
        return;
    if (GetParentPlexarViewDragFlag() || GetBiSplitTrackDelFlag()) {
        LockRedraw();
        return;
    }
    UnLockRedraw();
    CRect rcClient;
    GetClientRect(&rcClient);
    CMemDC dc(&dcPaint, &rcClient);
    dc.FillSolidRect(rcClient, GetIoViewColor(ESCBackground));
    // The header does not need a distribution, so it is drawn before the steps that may end the
    // paint.
    DrawHeader(dc);
    if (m_bStale)
        CalcChouMa();
    // Still set when CalcChouMa lacked a merchandise, a height or a range. The old distribution
    // would not fit the new bars, so just the header shows.
    if (m_bStale)
        return;
    const T_Face Face = CalcFace();
    if (!Face.bValid)
        return;
    DrawProfile(dc, Face);
    DrawTextBlock(dc, Face);
}

void CIoViewChouMa::DrawHeader(CDC& dc)
{
    const int iSaved = dc.SaveDC();
    if (m_pMerchXml) {
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(GetIoViewColor(ESCSpecialText));
        if (CFont* pSmall = GetIoViewFontObject(ESFSmall))
            dc.SelectObject(pSmall);
        CString StrHeader;
        StrHeader.Format(L"%s %s", CUtilTool::GetMerchNameUseLanguage(m_pMerchXml).GetString(),
                         m_pMerchXml->GetCode().GetString());
        CRect rc = m_RectTitle;
        rc.OffsetRect(5, 2);
        // The name ends two pixels before the first button. In a narrow view the right side is
        // held at the left one, so the width does not go negative.
        rc.right = std::max<int>(rc.left, m_aRectButtons[0].left - 2);
        dc.DrawText(StrHeader, rc, DT_SINGLELINE | DT_NOPREFIX | DT_LEFT | DT_TOP | DT_END_ELLIPSIS);
    }
    if (m_ImageList.GetSafeHandle()) {
        const COLORREF clrBack = GetIoViewColor(ESCBackground);
        m_ImageList.SetBkColor(clrBack);
        for (int i = 0; i < int(kButtonCount); ++i) {
            const CRect& rc = m_aRectButtons[i];
            if (rc.IsRectEmpty())
                continue;
            // The current mode gets a filled square one pixel larger on each side, which remains
            // visible as a frame around the icon.
            if (i == m_iDisplayMode) {
                CRect rcOn = rc;
                rcOn.InflateRect(1, 1);
                dc.FillSolidRect(rcOn, GetIoViewColor(ESCChartAxisLine));
            }
            m_ImageList.DrawEx(&dc, i, rc.TopLeft(), rc.Size(), clrBack, CLR_DEFAULT, ILD_IMAGE);
        }
    }
    dc.RestoreDC(iSaved);
}

void CIoViewChouMa::DrawProfile(CDC& dc, const T_Face& Face)
{
    // With equal extremes there is no scale for the width, so no profile is drawn; the text block
    // still appears.
    if (m_RectChart.IsRectEmpty() || !(Face.fLargest > Face.fSmallest))
        return;
    const int iSaved = dc.SaveDC();
    // Layer points left of the chart and a median below the range are cut off here, so the methods
    // called below need no bounds tests for them.
    dc.IntersectClipRect(m_RectChart);
    const T_ChouMaParam Setting = GetChouMaSetting();
    CPen Pen(PS_SOLID, 1, GetIoViewColor(ESCGuideLine1));
    CBrush Brush(GetIoViewColor(ESCGuideLine1));
    dc.SelectObject(&Pen);
    dc.SelectObject(&Brush);
    CColorStep Layers;
    Layers.InitColorRange(RGB(225, 0, 0), RGB(255, 192, 0), int(Setting.m_aCycles0.size()) - 2, true);
    // at() throws if the entry is missing. OnPaint gets here just with bValid set, for which
    // CalcFace requires a period-0 entry with buckets.
    const std::vector<T_ChipBucket>& aAll = m_mapDistributions.at(0);
    // Without chips in any layer the plain two-colour picture is used in the layered modes too.
    if (m_iDisplayMode == EMPlain || Face.fLayered <= 0) {
        DrawChipProfile(dc, aAll, Face, true);
    } else if (m_iDisplayMode == EMLongTerm) {
        DrawChipProfile(dc, aAll, Face, false);
        // Goes from the shortest period to the longest. Chips older than 20 bars are part of those
        // older than 10, so the smaller shapes come later and stay visible on top.
        for (const auto& [iPeriod, aLayer] : m_mapDistributions)
            if (iPeriod != 0)
                DrawLayer(dc, aLayer, Face, Layers.NextColor());
    } else {
        DrawChipProfile(dc, aAll, Face, false);
        Layers.InitColorRange(RGB(64, 255, 0), RGB(0, 0, 255), int(Setting.m_aCycles1.size()) - 2, true);
        // Runs the other way round, because here the longest period holds the most chips: those
        // bought within 20 bars include those bought within 10. The widest layer must be painted
        // first or it would cover the rest.
        for (auto it = m_mapDistributions.rbegin(); it != m_mapDistributions.rend(); ++it)
            if (it->first != 0)
                DrawLayer(dc, it->second, Face, Layers.NextColor());
    }
    dc.RestoreDC(iSaved);
}

void CIoViewChouMa::DrawChipProfile(CDC& dc, const std::vector<T_ChipBucket>& aBuckets, const T_Face& Face,
                                    bool bSplit)
{
    if (!Face.bValid || Face.fSmallest > Face.fLargest)
        return;
    const int iSaved = dc.SaveDC();
    CBrush Above(HS_HORIZONTAL, GetIoViewColor(ESCGuideLine1));
    CBrush AtOrBelow(HS_HORIZONTAL, GetIoViewColor(ESCGuideLine2));
    dc.SetBkMode(TRANSPARENT);
    std::vector<CPoint> aFirst, aSecond;
    for (size_t i = aBuckets.size(); i-- > 0;) {
        const T_ChipBucket& b = aBuckets[i];
        if (!InRange(b.fPrice, m_fMinPrice, m_fMaxPrice))
            continue;
        const CPoint pt(BucketX(b.fChips, Face), PriceToY(b.fPrice));
        (bSplit && b.fPrice <= Face.fReferencePrice ? aSecond : aFirst).push_back(pt);
    }
    dc.SelectStockObject(NULL_PEN);
    auto fill = [&](const std::vector<CPoint>& aPoints, CBrush& br) {
        // One point encloses no area, so such a side is left out.
        if (aPoints.size() <= 1)
            return;
        std::vector<CPoint> aPolygon;
        aPolygon.reserve(aPoints.size() + 2);
        // Two extra points on the left edge, at the heights of the first and last bucket, close
        // the outline into an area.
        aPolygon.emplace_back(m_RectChart.left, aPoints.front().y);
        aPolygon.insert(aPolygon.end(), aPoints.begin(), aPoints.end());
        aPolygon.emplace_back(m_RectChart.left, aPoints.back().y);
        dc.SelectObject(&br);
        dc.Polygon(aPolygon.data(), int(aPolygon.size()));
    };
    fill(aFirst, Above);
    fill(aSecond, AtOrBelow);
    // A median at or above the top of the chart is not marked. Otherwise the line runs from the
    // left edge to the profile's width at that price.
    if (m_RectChart.top < Face.iMedianY) {
        CPen Median(PS_SOLID, 1, GetIoViewColor(ESCGuideLine3));
        dc.SelectObject(&Median);
        dc.MoveTo(m_RectChart.left, Face.iMedianY);
        dc.LineTo(Face.iMedianX, Face.iMedianY);
    }
    dc.RestoreDC(iSaved);
}

// Uses the same scale as the main profile, because BucketX takes its extremes from Face. The
// layer's width can thus be compared directly with the profile behind it.
void CIoViewChouMa::DrawLayer(CDC& dc, const std::vector<T_ChipBucket>& aBuckets, const T_Face& Face, COLORREF clrFill)
{
    std::vector<CPoint> aPolygon;
    for (size_t i = aBuckets.size(); i-- > 0;) {
        const T_ChipBucket& b = aBuckets[i];
        if (InRange(b.fPrice, m_fMinPrice, m_fMaxPrice))
            aPolygon.emplace_back(BucketX(b.fChips, Face), PriceToY(b.fPrice));
    }
    if (aPolygon.size() <= 1)
        return;
    // Both heights are read before the insertion, which may move the vector's storage and shifts
    // its elements.
    const int iFirstY = aPolygon.front().y, iLastY = aPolygon.back().y;
    aPolygon.insert(aPolygon.begin(), CPoint(m_RectChart.left, iFirstY));
    aPolygon.emplace_back(m_RectChart.left, iLastY);
    const int iSaved = dc.SaveDC();
    CPen Pen(PS_SOLID, 1, GetIoViewColor(ESCGuideLine1));
    CBrush Brush(clrFill);
    dc.SelectObject(&Pen);
    dc.SelectObject(&Brush);
    dc.Polygon(aPolygon.data(), int(aPolygon.size()));
    // Restoring the DC deselects the pen and brush before their destructors run; GDI does not
    // delete a pen or brush that is still selected.
    dc.RestoreDC(iSaved);
}

// Builds the block upwards from the bottom edge: the two concentrations, the median cost, the
// cross profit, the share bar, the date and then the legend. DrawCrossProfitLine counts on the
// cross profit being the fourth line, so a line added or removed below it must be matched there.
void CIoViewChouMa::DrawTextBlock(CDC& dc, const T_Face& Face)
{
    const int iSaved = dc.SaveDC();
    CRect rcClient;
    GetClientRect(&rcClient);
    CRect D = rcClient;
    D.left += 3;
    const int K = LineHeight(dc);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(GetIoViewColor(ESCText));
    if (CFont* pSmall = GetIoViewFontObject(ESFSmall))
        dc.SelectObject(pSmall);
    auto line = [&](const CString& Str) {
        // The format aligns text to the bottom of D, so raising the bottom by K moves the next
        // line up. With a client height of 400 and K = 16, the first line ends at 400 and the
        // fourth at 352.
        dc.DrawText(Str, D, kLineFormat);
        D.bottom -= K;
    };

    const struct {
        float fLevel, fLow, fHigh, fConcentration;
    } aLevels[2] = {{0.7f, Face.fConcentration70Low, Face.fConcentration70High, Face.fConcentration70},
                    {0.9f, Face.fConcentration90Low, Face.fConcentration90High, Face.fConcentration90}};
    for (const auto& L : aLevels) {
        CString StrFormat, Str;
        // Two passes as in CrossProfitText. The first sets the decimals of both prices, so a
        // translation needs two places for them.
        StrFormat.Format(Translate(L"IoViewChouMa_615_0", L"%%0.0f%%%%成本%%0.%df-%%0.%df 集中%%0.1f%%%%"),
                         Face.iDecimals, Face.iDecimals);
        Str.Format(StrFormat, double(L.fLevel * 100), double(L.fLow), double(L.fHigh), double(L.fConcentration));
        line(Str);
    }
    {
        CString StrFormat, Str;
        StrFormat.Format(Translate(L"IoViewChouMa_643_0", L"平均成本: %%0.%df"), Face.iDecimals);
        Str.Format(StrFormat, double(m_aKLines.empty() ? 0.f : Face.fMedianPrice));
        line(Str);
    }
    line(CrossProfitText(Face));
    {
        const CString StrLabel = Translate(L"IoViewChouMa_693_0", L"获利比例: ");
        dc.DrawText(StrLabel, D, kLineFormat);
        const int iLabel = dc.GetTextExtent(StrLabel).cx;
        // The bar takes what the label leaves free, less ten pixels at the right. In a very narrow
        // view nothing is left and the bar is skipped, but its line is still used up.
        CRect rcBar(D.left + iLabel, D.bottom - K + 1, D.right - 10, D.bottom - 1);
        if (rcBar.Width() > 0) {
            dc.FillSolidRect(rcBar, GetIoViewColor(ESCGuideLine1));
            CRect rcFilled = rcBar;
            // One extra pixel keeps a mark visible at a share of 0, and the minimum stops it at
            // the bar's end. A bar 100 wide with a share of 0.8 is filled for 81 pixels.
            rcFilled.right = std::min<int>(rcBar.right, rcBar.left + int(float(rcBar.Width()) * Face.fProfitShare + 1));
            dc.FillSolidRect(rcFilled, GetIoViewColor(ESCGuideLine2));
            CString StrShare;
            StrShare.Format(L"%0.1f%%", double(Face.fProfitShare * 100));
            dc.DrawText(StrShare, rcBar, DT_SINGLELINE | DT_NOPREFIX | DT_CENTER | DT_VCENTER);
        }
        D.bottom -= K;
    }
    {
        tm When{};
        GetMarketTm(CGmtTime(int64_t(m_lCursorTime)), &When);
        CString Str;
        // tm counts years from 1900 and months from 0, hence the two additions.
        Str.Format(Translate(L"IoViewChouMa_724_0", L"成本分布, 日期: %04d/%02d/%02d"), When.tm_year + 1900,
                   When.tm_mon + 1, When.tm_mday);
        line(Str);
    }
    if (m_iDisplayMode == EMLongTerm || m_iDisplayMode == EMRecent) {
        const T_ChouMaParam Setting = GetChouMaSetting();
        CColorStep Legend;
        if (m_iDisplayMode == EMLongTerm)
            Legend.InitColorRange(RGB(255, 192, 0), RGB(225, 0, 0), int(Setting.m_aCycles0.size()) - 2, true);
        else
            Legend.InitColorRange(RGB(64, 255, 0), RGB(0, 0, 255), int(Setting.m_aCycles1.size()) - 2, true);
        // The swatch width comes from a long sample text, so that the entries share one width
        // whatever their figures.
        const int iSwatch = dc.GetTextExtent(Translate(L"IoViewChouMa_739_0", L" 999日前比率: 100.0% ")).cx + 10;
        const float H = std::max(Face.fTotal, 1.f);
        for (auto it = m_mapDistributions.rbegin(); it != m_mapDistributions.rend(); ++it) {
            if (it->first == 0)
                continue;
            // Adds up the whole layer, including buckets outside the visible range. A layer with
            // 25 of 100 chips is shown as 25.00%, however much of it can be seen.
            double dPeriod = 0;
            for (const T_ChipBucket& b : it->second)
                dPeriod += b.fChips;
            const CRect rcSwatch(D.right - 10 - iSwatch, D.bottom - K + 1, D.right - 10, D.bottom - 1);
            dc.FillSolidRect(rcSwatch, Legend.NextColor());
            CString Str;
            Str.Format(m_iDisplayMode == EMRecent ? Translate(L"IoViewChouMa_756_0", L"%d日内成本: %0.2f%%")
                                                  : Translate(L"IoViewChouMa_757_0", L"%d日前成本: %0.2f%%"),
                       it->first, 100 * dPeriod / double(H));
            CRect rcText = rcSwatch;
            rcText.right -= 3;
            dc.SetTextColor(GetIoViewColor(ESCBackground));
            dc.DrawText(Str, rcText, DT_SINGLELINE | DT_NOPREFIX | DT_RIGHT | DT_VCENTER);
            D.bottom -= K;
        }
    }
    dc.RestoreDC(iSaved);
}

// Draws straight to the window instead of waiting for a paint, which keeps the figure close behind
// a moving cursor. A later OnPaint gives the same line, as both use m_fCrossPrice and
// CrossProfitText.
void CIoViewChouMa::DrawCrossProfitLine()
{
    if (!m_hWnd || !IsWindowVisible())
        return;
    const T_Face Face = CalcFace();
    if (!Face.bValid)
        return;
    CClientDC dc(this);
    const int iSaved = dc.SaveDC();
    CRect rcClient;
    GetClientRect(&rcClient);
    const int K = LineHeight(dc);
    // The fourth line from the bottom.
    CRect rcLine(rcClient.left + 3, rcClient.bottom - 4 * K, rcClient.right, rcClient.bottom - 3 * K);
    // The old figure is wiped first, because the text is drawn transparently and would otherwise
    // lie over it. For a client height of 400 and K = 16 the strip is rows 336 to 352, where
    // DrawTextBlock puts this line.
    dc.FillSolidRect(rcLine, GetIoViewColor(ESCBackground));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(GetIoViewColor(ESCText));
    if (CFont* pSmall = GetIoViewFontObject(ESFSmall))
        dc.SelectObject(pSmall);
    dc.DrawText(CrossProfitText(Face), rcLine, kLineFormat);
    dc.RestoreDC(iSaved);
}
