/*
 * Calculates the data behind the arbitrage intraday chart without keeping state between calls. The
 * markets' trading days are first intersected into one common day, whose intervals are then
 * expanded into minutes. Bars and time-axis nodes are both laid over these minutes in the same
 * order, so a bar and the node at the same index belong to the same minute. For the main value
 * axis, the row count sets a smallest band, the range is made symmetric around a centre, and the
 * row values divide that range.
 */
#include "ioview/chart/ArbitrageTrendCalc.h"

#include "ioview/chart/IoViewChart.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <ctime>

namespace arbtrend {

void CollapseTradingDay(CMarketIOCTimeInfo& Day)
{
    Day.m_aOCTimes.RemoveAll();
    // Close and end fall back to the opening time, leaving a day of zero length with no intervals;
    // m_TimeInit is not touched.
    Day.m_TimeClose = Day.m_TimeOpen;
    Day.m_TimeEnd = Day.m_TimeClose;
}

bool IntersectTradingDay(CMarketIOCTimeInfo& Main, const CMarketIOCTimeInfo& Day)
{
    Main.m_TimeInit = std::max(Main.m_TimeInit, Day.m_TimeInit);
    Main.m_TimeEnd = std::min(Main.m_TimeEnd, Day.m_TimeEnd);
    Main.m_TimeOpen = std::max(Main.m_TimeOpen, Day.m_TimeOpen);
    Main.m_TimeClose = std::min(Main.m_TimeClose, Day.m_TimeClose);

    CArray<CGmtTime, const CGmtTime&> aPieces;
    // g is the earliest moment still to be matched and j the other day's current interval. Neither
    // moves back, so both interval lists must be in ascending order. Ours 9:00-10:15 and
    // 10:30-11:30 against 9:30-11:00 give 9:30-10:15 and 10:30-11:00.
    CGmtTime g = Main.m_TimeOpen;
    INT_PTR j = 0;
    const INT_PTR nOther = Day.m_aOCTimes.GetSize() / 2;
    for (INT_PTR i = 0; i + 1 < Main.m_aOCTimes.GetSize(); i += 2) {
        const CGmtTime s = Main.m_aOCTimes[i], e = Main.m_aOCTimes[i + 1];
        g = std::max(g, s);
        // The other day's intervals are walked once over all of ours: one that reaches past
        // our interval's end is looked at again for the next one.
        while (j < nOther) {
            const CGmtTime b = Day.m_aOCTimes[2 * j], d = Day.m_aOCTimes[2 * j + 1];
            if (d < g) {
                ++j;
                continue;
            }
            if (b > e)
                break;
            const CGmtTime from = std::max(g, b), to = std::min(e, d);
            // Equal ends are kept: intervals that touch in one moment leave a piece that
            // TrendMinutes turns into a single minute.
            if (to >= from) {
                aPieces.Add(from);
                aPieces.Add(to);
            }
            g = from;
            if (d > e)
                break;
            ++j;
        }
    }
    // Runs backwards so that a removal does not shift the pairs still to be tested. Start and end
    // go together, which keeps the array in pairs.
    for (INT_PTR k = aPieces.GetSize() - 2; k >= 0; k -= 2)
        if (aPieces[k + 1] > Main.m_TimeClose || aPieces[k] < Main.m_TimeOpen)
            aPieces.RemoveAt(k, 2);
    // The pieces were gathered in a separate array because the loop above reads our old intervals
    // until its end.
    Main.m_aOCTimes.Copy(aPieces);
    if (Main.m_aOCTimes.GetSize() == 0) {
        CollapseTradingDay(Main);
        return false;
    }
    return true;
}

bool CommonTradingDay(const std::vector<std::pair<int, const CMarketIOCTimeInfo*>>& aDays, CMarketIOCTimeInfo& Main)
{
    std::map<int, const CMarketIOCTimeInfo*> mapMarkets;
    // emplace keeps the first entry for a key, so of several days given for one market the later
    // ones are ignored.
    for (const auto& d : aDays)
        mapMarkets.emplace(d.first, d.second);
    Main.m_aOCTimes.RemoveAll();
    bool bValid = !mapMarkets.empty();
    bool bFirst = true;
    for (const auto& m : mapMarkets) {
        if (!bValid)
            break;
        // One market without a day makes the whole result invalid, since no common session can be
        // known.
        if (!m.second) {
            bValid = false;
        } else if (bFirst) {
            // The first market's day is the starting point, and each further market can only
            // narrow it.
            Main = *m.second;
            bValid = Main.m_aOCTimes.GetSize() >= 2;
        } else {
            bValid = IntersectTradingDay(Main, *m.second);
        }
        bFirst = false;
    }
    // If no day was copied, Main still holds the caller's opening time and is collapsed onto that.
    if (!bValid || Main.m_aOCTimes.GetSize() < 2) {
        CollapseTradingDay(Main);
        return false;
    }
    return true;
}

void SetSpreadHighLow(CArray<CKLine, const CKLine&>& aBars)
{
    for (INT_PTR i = 0; i < aBars.GetSize(); ++i) {
        CKLine& k = aBars[i];
        // Whatever high and low the bar held is replaced. Open 5, close 3 and average 6 give a
        // high of 6 and a low of 3.
        k.m_fPriceHigh = std::max({k.m_fPriceOpen, k.m_fPriceClose, k.m_fPriceAvg});
        k.m_fPriceLow = std::min({k.m_fPriceOpen, k.m_fPriceClose, k.m_fPriceAvg});
    }
}

// Returns 3 if a list is null, -1 or 1 if the held list is shorter or longer, -2 or 2 if equally
// long lists differ, and 0 if they match.
int CompareKLineList(const CKLine* pHeld, int iHeld, const CKLine* pNew, int iNew)
{
    if (!pHeld || !pNew)
        return 3;
    if (iHeld != iNew)
        return iHeld < iNew ? -1 : 1;
    // The sign comes from byte order, so -2 and 2 say that the contents differ, not which list has
    // the higher prices.
    const int c = std::memcmp(pHeld, pNew, sizeof(CKLine) * size_t(std::max(iNew, 0)));
    return c < 0 ? -2 : c > 0 ? 2 : 0;
}

std::vector<std::pair<int, int>> PlaceTimeLabels(const std::vector<T_TimeLabel>& aLabels, int iLeft, int iRight,
                                                 ELabelOrder eOrder)
{
    // A span whose start lies above its end marks a label that found no room. Results keep the
    // order of the input, whatever order the labels are placed in.
    std::vector<std::pair<int, int>> aPlaced(aLabels.size(), {1, 0});
    std::vector<size_t> aOrder(aLabels.size());
    for (size_t i = 0; i < aOrder.size(); ++i)
        aOrder[i] = i;
    // Labels placed earlier take the space, so smaller priority numbers win. The stable sort
    // leaves equal labels in input order.
    if (eOrder == ELabelOrder::ByPriority)
        std::stable_sort(aOrder.begin(), aOrder.end(),
                         [&](size_t a, size_t b) { return aLabels[a].iPriority < aLabels[b].iPriority; });
    else
        std::stable_sort(aOrder.begin(), aOrder.end(), [&](size_t a, size_t b) { return aLabels[a].x < aLabels[b].x; });
    std::vector<std::pair<int, int>> aFree = {{iLeft, iRight}};
    for (size_t i : aOrder) {
        const T_TimeLabel& l = aLabels[i];
        int a, b;
        if (l.uiFormat & DT_CENTER) {
            // Each span includes a margin of 5 pixels on both sides: a label 30 wide at x = 100
            // takes 80 to 120 when centred, 65 to 105 when right-aligned and 95 to 135 otherwise.
            a = l.x - l.iWidth / 2 - 5;
            b = l.x + l.iWidth / 2 + 5;
        } else if (l.uiFormat & DT_RIGHT) {
            a = l.x - l.iWidth - 5;
            b = l.x + 5;
        } else {
            a = l.x - 5;
            b = l.x + l.iWidth + 5;
        }
        for (size_t f = 0; f < aFree.size(); ++f) {
            // A copy is needed, because erasing the element below would invalidate a reference to
            // it.
            const auto Free = aFree[f];
            if (a < Free.first || b > Free.second)
                continue;
            aPlaced[i] = {a, b};
            aFree.erase(aFree.begin() + std::ptrdiff_t(f));
            // Remainders of 10 pixels or less are dropped, as the margins alone take that much.
            // The right part is inserted before the left one at the same index, which keeps the
            // free spans ordered from left to right.
            if (b < Free.second && Free.second - b > 10)
                aFree.insert(aFree.begin() + std::ptrdiff_t(f), {b, Free.second});
            if (a > Free.first && a - Free.first > 10)
                aFree.insert(aFree.begin() + std::ptrdiff_t(f), {Free.first, a});
            break;
        }
    }
    return aPlaced;
}

std::vector<float> SubAxisLevels(float fMin, float fMax, int n)
{
    std::vector<float> a;
    if (n <= 0)
        return a;
    const float fStep = (fMax - fMin) / float(n);
    // Gives n + 1 levels: 0 to 9 with n = 3 yields 0, 3, 6, 9. The last one is fMax itself, so
    // rounding cannot push it out of the range.
    for (int k = 0; k <= n; ++k)
        a.push_back(k == n ? fMax : fMin + fStep * float(k));
    return a;
}

std::vector<int> WholeSubAxisLevels(float fMin, float fMax)
{
    const int a = int(fMax), b = int(fMin);
    const int e = CIoViewChart::RoundToHalfStep((a - b) / 3);
    // Without a positive step, or with a minimum below zero, the result is empty and
    // CalcArbitrageValueAxis uses even steps.
    if (e <= 0 || b < 0)
        return {};
    int f = CIoViewChart::CeilByDigitsOf(b, e);
    // When the rounded start is unusable or lies below the minimum, a new one is raised step by
    // step until it reaches the minimum. This ends because e is positive here.
    if (f == -1 || f < b) {
        f = CIoViewChart::RoundToHalfStep(b);
        if (f < 0)
            return {};
        while (f < b)
            f += e;
    }
    // The last level is held to the truncated maximum: f = 10, e = 5 and a = 22 give 10, 15, 20,
    // 22.
    return {f, f + e, f + 2 * e, std::min(f + 3 * e, a)};
}

std::vector<float> FixedLevelsInRange(const std::vector<float>& aLevels, float fMin, float fMax)
{
    std::vector<float> a;
    for (float f : aLevels)
        if (f >= fMin && f <= fMax)
            a.push_back(f);
    return a;
}

std::vector<CGmtTime> TrendMinutes(const CMarketIOCTimeInfo& Day)
{
    std::vector<CGmtTime> a;
    // Both ends of an interval count, so 9:00-9:02 gives three minutes. CalcTrendTimeAxis repeats
    // this walk and has to change with it, or nodes and bars drift apart.
    for (INT_PTR i = 0; i + 1 < Day.m_aOCTimes.GetSize(); i += 2)
        for (int64_t t = Day.m_aOCTimes[i].GetTime(); t <= Day.m_aOCTimes[i + 1].GetTime(); t += 60)
            a.push_back(CGmtTime(t));
    return a;
}

void LayTrendMinutes(const CMarketIOCTimeInfo& Day, const CGmtTime& Now, const CKLine* pRaw, int iRaw, float fRefer,
                     CArray<CKLine, const CKLine&>& aOut, CArray<uint32_t, uint32_t>* pFlags)
{
    aOut.RemoveAll();
    if (pFlags)
        pFlags->RemoveAll();
    CKLine Prev;
    Prev.m_TimeCurrent = Day.m_TimeOpen;
    // Prev is the bar carried forward. It starts flat at the reference value, which therefore
    // fills the minutes before the first real bar.
    Prev.m_fPriceOpen = Prev.m_fPriceClose = Prev.m_fPriceAvg = Prev.m_fPriceHigh = Prev.m_fPriceLow = fRefer;
    bool bReal = false;
    int r = 0;
    for (const CGmtTime& t : TrendMinutes(Day)) {
        // Minutes after Now get no bar, so the output may be shorter than the time axis.
        if (t > Now)
            break;
        // Raw bars must ascend in time, as r does not go back. A bar that matches no minute of the
        // day is passed over, and its prices are not carried forward.
        while (r < iRaw && pRaw[r].m_TimeCurrent < t)
            ++r;
        if (r < iRaw && pRaw[r].m_TimeCurrent == t) {
            Prev = pRaw[r++];
            bReal = true;
        } else {
            // A minute without a bar repeats the last prices with no volume or amount, so sums are
            // not inflated. After a bar closing at 5 at 9:00 and nothing at 9:01, the 9:01 bar
            // closes at 5 with volume 0.
            Prev.m_TimeCurrent = t;
            Prev.m_fVolume = 0;
            Prev.m_fAmount = 0;
        }
        aOut.Add(Prev);
        // bReal stays set after the first match, so the flag marks the leading minutes and not
        // later gaps. Flags and bars are added in pairs and share their index.
        if (pFlags)
            pFlags->Add(bReal ? 0u : kFlagBeforeFirst);
    }
}

bool FillLegMinutes(const CMarketIOCTimeInfo& Day, bool bDayValid, const CGmtTime& Now, const CKLine* pRaw, int iRaw,
                    float fRefer, CArray<CKLine, const CKLine&>& aOut)
{
    aOut.RemoveAll();
    // A reference of zero is refused here, while FillSpreadMinutes accepts one.
    if (!pRaw || iRaw <= 0 || !bDayValid || Day.m_aOCTimes.GetSize() < 2 || fRefer == 0)
        return false;
    LayTrendMinutes(Day, Now, pRaw, iRaw, fRefer, aOut, nullptr);
    return true;
}

bool FillSpreadMinutes(const CMarketIOCTimeInfo& Day, bool bDayValid, const CGmtTime& Now, const CKLine* pRaw,
                       int iRaw, float fRefer, CArray<CKLine, const CKLine&>& aOut,
                       CArray<uint32_t, uint32_t>& aFlags)
{
    aOut.RemoveAll();
    aFlags.RemoveAll();
    // Having no raw bars counts as success with empty arrays; false is kept for a day that cannot
    // be used.
    if (!pRaw || iRaw <= 0)
        return true;
    if (!bDayValid || Day.m_aOCTimes.GetSize() < 2)
        return false;
    LayTrendMinutes(Day, Now, pRaw, iRaw, fRefer, aOut, &aFlags);
    return true;
}

int CalcTrendTimeAxis(const CMarketIOCTimeInfo& Day, const CRect& rcPlot, COLORREF clrText,
                      CArray<CAxisNode, CAxisNode&>& aNodes, CArray<CAxisDivide, CAxisDivide&>& aDivides)
{
    aNodes.RemoveAll();
    aDivides.RemoveAll();
    const std::vector<CGmtTime> aMinutes = TrendMinutes(Day);
    if (aMinutes.empty())
        return 0;
    // Both ends of every interval get a node, so the nodes are the laid minutes.
    const int n = std::max(2, int(aMinutes.size()));
    const float u = float(rcPlot.Width()) / float(n - 1);
    aNodes.SetSize(0, n);
    aDivides.SetSize(0, std::max(n / 20, 20));

    const INT_PTR nIntervals = Day.m_aOCTimes.GetSize() / 2;
    int p = 0, iPrevEnd = rcPlot.left;
    for (INT_PTR iv = 0; iv < nIntervals; ++iv) {
        const int64_t iStart = Day.m_aOCTimes[2 * iv].GetTime(), iEnd = Day.m_aOCTimes[2 * iv + 1].GetTime();
        // p advances in the loop header, so it also counts the minutes that leave the body through
        // continue.
        for (int64_t t = iStart; t <= iEnd; t += 60, ++p) {
            const bool bLastNode = p == int(aMinutes.size()) - 1;
            CAxisNode Node;
            Node.m_iTimeId = t;
            Node.m_fPixelWidthPerUnit = u;
            Node.m_iStartPixel = p == 0 ? rcPlot.left : iPrevEnd + 1;
            // A node ends halfway to the next one, and its neighbour starts a pixel later. With 4
            // pixels per unit and the plot at 0, node 2 ends at 10, and node 3 covers 11 to 14
            // with its centre at 12.
            Node.m_iEndPixel = bLastNode ? rcPlot.right : rcPlot.left + int((float(p) + 0.5f) * u + 0.5f);
            // With more minutes than pixels the end can fall before the start; the node then
            // shares its neighbour's pixel instead of having a negative width.
            if (Node.m_iEndPixel < Node.m_iStartPixel)
                Node.m_iStartPixel = Node.m_iEndPixel;
            Node.m_iCenterPixel = p == 0 ? Node.m_iStartPixel
                                  : bLastNode ? Node.m_iEndPixel
                                              : (Node.m_iStartPixel + Node.m_iEndPixel) / 2;
            iPrevEnd = Node.m_iEndPixel;
            aNodes.Add(Node);

            const bool bHour = t % 3600 == 0, bHalf = t % 1800 == 0;
            const bool bFirstOfInterval = t == iStart;
            const bool bLastOfDay = iv == nIntervals - 1 && t == iEnd;
            int iPriority = 0;
            UINT uiFormat = DT_SINGLELINE | DT_VCENTER | DT_CENTER;
            CAxisDivide::E_LineStyle eStyle = CAxisDivide::ELSOne;
            // Tested first, so the close gets its right-aligned label even when it falls on a full
            // hour or off the half-hour grid.
            if (bLastOfDay) {
                iPriority = 1;
                uiFormat = DT_SINGLELINE | DT_VCENTER | DT_RIGHT;
            } else if (bFirstOfInterval) {
                // The start of an interval that is not on a half hour gets no mark, but its node
                // has already been added.
                if (!bHalf)
                    continue;
                iPriority = iv == 0 ? 1 : 3;
                if (iv == 0)
                    uiFormat = DT_SINGLELINE | DT_VCENTER | DT_LEFT;
            } else if (bHour) {
                iPriority = 7;
            } else if (bHalf) {
                iPriority = 15;
                eStyle = CAxisDivide::ELSDot;
            } else {
                continue;
            }
            tm Tm{};
            GetMarketTm(CGmtTime(t), &Tm);
            CString StrText;
            StrText.Format(L"%02d:%02d", Tm.tm_hour, Tm.tm_min);
            CAxisDivide Div;
            Div.m_iPosPixel = Node.m_iCenterPixel;
            Div.m_iPriority = iPriority;
            Div.m_eLineStyle = eStyle;
            Div.m_DivideText1.m_StrText = StrText;
            Div.m_DivideText1.m_uiTextAlign = uiFormat;
            Div.m_DivideText1.m_lTextColor = clrText;
            Div.m_DivideText2 = Div.m_DivideText1;
            aDivides.Add(Div);
        }
    }
    return int(aNodes.GetSize());
}

int MainAxisRowCount(int iCurveHeight, int iRowHeight)
{
    if (iRowHeight <= 0)
        return 0;
    const int n = iCurveHeight / iRowHeight + 1;
    // Rounded down to an even number so that a row falls on the centre: height 100 with rows of 24
    // gives 5, then 4. Height 20 gives 1, then 0.
    return n / 2 * 2;
}

float MinimumHalfBand(int iCurveHeight, int iRowHeight, int iDecimals, float fSpreadRefer)
{
    const int r = MainAxisRowCount(iCurveHeight, iRowHeight) / 2;
    if (iDecimals <= 0 || std::fabs(fSpreadRefer) >= 1000)
        return float(r);
    // Half the rows times the smallest step shown: 4 rows with two decimals give 0.02, so
    // neighbouring rows of a band from -0.02 to 0.02 differ by 0.01. Without decimals, or from
    // 1000 up, the unit is 1.
    return float(r) / std::pow(10.0f, float(iDecimals));
}

bool CalcSymmetricRange(bool bData, float fDataMin, float fDataMax, bool bBand, float fBandLow, float fBandHigh,
                        float fCentre, float& fMin, float& fMax)
{
    // On failure fMin and fMax keep the caller's values.
    if (!bData && !bBand)
        return false;
    if (!bData) {
        fMin = fBandLow;
        fMax = fBandHigh;
    } else {
        fMin = fDataMin;
        fMax = fDataMax;
        if (bBand) {
            const float fBandHalf = std::max(fBandHigh - fCentre, fCentre - fBandLow);
            const float fDataHalf = std::max(fDataMax - fCentre, fCentre - fDataMin);
            // The band widens the range unless it would flatten the curve. Around 100, data from
            // 98 to 101 has a half of 2: a band of 95 to 105 (5 < 7) is included, one of 90 to 110
            // (10) is not, leaving 98 to 102.
            if (fBandHalf < 3.5f * fDataHalf) {
                fMax = std::max(fBandHigh, fMax);
                fMin = std::min(fBandLow, fMin);
            }
        }
    }
    // The larger distance is used on both sides, which puts fCentre in the middle.
    const float fHalf = std::max(fMax - fCentre, fCentre - fMin);
    fMin = fCentre - fHalf;
    fMax = fCentre + fHalf;
    return true;
}

std::vector<float> MainAxisRowValues(float fMin, float fMax, int n)
{
    std::vector<float> a;
    if (n <= 0)
        return a;
    const float fStep = (fMax - fMin) / float(n);
    float v = fMin;
    for (int k = 0; k <= n; ++k, v += fStep) {
        // The middle and last rows are calculated directly, because the running sum in v gathers
        // rounding errors. An even n, as MainAxisRowCount returns, makes row n / 2 the true
        // centre.
        if (k == n / 2)
            a.push_back((fMin + fMax) / 2);
        else if (k == n)
            a.push_back(fMax);
        else
            a.push_back(v);
    }
    return a;
}

CString PercentAxisText(float fValue, float fBase)
{
    CString Str;
    if (fBase == 0)
        return Str;
    // The text is a magnitude without a sign: 95 against 100 gives -5.00, shown as 5.00, so the
    // direction has to be shown by other means. A base of zero returns an empty text above.
    Str.Format(L"%.2f", double(fValue - fBase) * 100.0 / std::fabs(double(fBase)));
    if (Str.GetLength() > 0 && Str[0] == L'-')
        Str.Delete(0);
    return Str;
}

}  // namespace arbtrend
