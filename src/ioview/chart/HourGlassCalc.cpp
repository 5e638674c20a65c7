/*
 * Computes price profiles that show, for each trading day and price level, which time-period
 * letters traded there. CalcProfiles walks the period bars in time order, cuts them into trading
 * days, fills the day profiles, then sets the open, close and largest-count marks. BuildDayGroups
 * merges consecutive days into columns when more than one day shares a column, and CalcValueArea
 * flags the value area on the days or groups afterwards. Prices are keyed by their text, so every
 * step must use the same decimals. A negative first open minute means a night session, where a
 * trading day starts on an earlier calendar day.
 */
#include "ioview/chart/HourGlassCalc.h"

#include "commonlib/NumberFormat.h"
#include "ioview/chart/MarketProfileWorker.h"

#include <algorithm>
#include <cfloat>
#include <set>

namespace hourclass {

namespace {

constexpr int64_t kHgDaySeconds = 86400;

CGmtTime HgDateOf(const CGmtTime& t)
{
    // Works on a copy because SaveDay changes its argument.
    CGmtTime d = t;
    SaveDay(d);
    return d;
}

// A window start on a weekend moves back to Friday, an end forward to Monday.
void HgAdjustWindowOverWeekend(CGmtTime& Start, CGmtTime& End)
{
    // Day 1 is Sunday and 7 is Saturday. A Monday window that opens the evening before would start
    // on Sunday, and starts on Friday evening instead.
    if (Start.GetDayOfWeek() == 1)
        Start = CGmtTime(Start.GetTime() - 2 * kHgDaySeconds);
    else if (Start.GetDayOfWeek() == 7)
        Start = CGmtTime(Start.GetTime() - kHgDaySeconds);
    if (End.GetDayOfWeek() == 1)
        End = CGmtTime(End.GetTime() + kHgDaySeconds);
    else if (End.GetDayOfWeek() == 7)
        End = CGmtTime(End.GetTime() + 2 * kHgDaySeconds);
}

// Moves one calendar day and then leaves the weekend in the same direction: Friday forward passes
// Saturday and gives Monday, Monday back passes Sunday and gives Friday. The time of day is kept.
CGmtTime HgShiftTradingDay(const CGmtTime& t, bool bForward)
{
    CGmtTime r(t.GetTime() + (bForward ? kHgDaySeconds : -kHgDaySeconds));
    const int iDow = r.GetDayOfWeek();
    if (bForward) {
        if (iDow == 7)
            r = CGmtTime(r.GetTime() + 2 * kHgDaySeconds);
        else if (iDow == 1)
            r = CGmtTime(r.GetTime() + kHgDaySeconds);
    } else {
        if (iDow == 7)
            r = CGmtTime(r.GetTime() - kHgDaySeconds);
        else if (iDow == 1)
            r = CGmtTime(r.GetTime() - 2 * kHgDaySeconds);
    }
    return r;
}

// The night-session trading window [start, end] that holds t.
void HgNightWindow(const T_HgSessionTimes& s, const CGmtTime& t, CGmtTime& Start, CGmtTime& End)
{
    // With an open minute of -180 and a close minute of 900, Tuesday's window runs from Monday
    // 21:00 to Tuesday 15:00.
    const CGmtTime Date = HgDateOf(t);
    Start = CGmtTime(Date.GetTime() + int64_t(s.m_iFirstOpenMinute) * 60);
    End = CGmtTime(Date.GetTime() + int64_t(s.m_iCloseMinute) * 60);
    HgAdjustWindowOverWeekend(Start, End);
    // A time outside its own date's window belongs to the neighbouring one. With the same minutes,
    // Friday 22:00 is past Friday's end and moves to Friday 21:00 until Monday 15:00; Saturday
    // 01:00 gets that same window through the weekend adjustment.
    if (t < Start) {
        Start = HgShiftTradingDay(Start, false);
        End = HgShiftTradingDay(End, false);
    } else if (t > End) {
        Start = HgShiftTradingDay(Start, true);
        End = HgShiftTradingDay(End, true);
    }
}

// Gives every level from fFrom up to fTo the letter, making cells as needed.
void HgFillLevels(DayProfile& W, std::set<CString, PriceLess>& Z, float fFrom, float fTo, float fInterval,
                  int iDecimals, const CString& StrLetter, COLORREF clr)
{
    // The count bounds the walk: a level text that rounds back onto itself never stalls it.
    const int iMax = static_cast<int>((fTo - fFrom) / fInterval) + 2;
    float g = fFrom;
    for (int i = 0; i <= iMax && FloatSmallEqual(g, fTo); ++i) {
        // The level goes to text and back, so that the cell's price agrees with its key and the
        // error of repeated additions does not build up.
        const CString t = mprofile::PriceToString(g, iDecimals);
        g = mprofile::PriceFromString(t);
        auto it = W.find(t);
        if (it == W.end()) {
            T_DayPriceCell Cell;
            // The colour is fixed when the cell is made; later letters leave it as it is.
            Cell.m_clrDay = clr;
            Cell.m_fPrice = g;
            Cell.AddLetter(StrLetter);
            W.emplace(t, std::move(Cell));
            // W holds one day while Z gathers the levels of all days. Adding only for a new cell
            // is enough, since an existing cell added its level when it was made.
            Z.insert(t);
        } else {
            it->second.AddLetter(StrLetter);
        }
        g += fInterval;
    }
}

}  // namespace

// Compares only with the last letter, ignoring case. Several bars within one period thus count
// once, but a letter that returns after another counts again: A, A, B, A is kept as A, B, A. This
// count is the cell's weight in the largest-count mark and the value area.
void T_DayPriceCell::AddLetter(const CString& StrLetter)
{
    const INT_PTR n = m_aLetters.GetSize();
    if (n == 0 || m_aLetters[n - 1].CompareNoCase(StrLetter) != 0)
        m_aLetters.Add(StrLetter);
    m_StrLetters.Empty();
    for (INT_PTR i = 0; i < m_aLetters.GetSize(); ++i)
        m_StrLetters += m_aLetters[i] + L" ";
}

// Needed before a group object is reused: AddDay restarts the totals on a first day but never
// clears the price map or the largest letter count.
void T_DayGroup::Reset()
{
    m_iFirstDay = m_iLastDay = -1;
    m_fVolume = m_fHigh = m_fLow = 0.0f;
    m_iMaxLetterCount = 0;
    m_mapPrices.clear();
}

// A first or single day replaces the totals and a middle or last day adds to them, so days must
// come in order. m_iLastDay is set only when the group closes.
void T_DayGroup::AddDay(E_DayKind eKind, int32_t iDayKey, const DayProfile& Day, const CKLine& DayKLine)
{
    switch (eKind) {
    case EDKFirst:
        m_iFirstDay = iDayKey;
        m_fVolume = DayKLine.m_fVolume;
        m_fHigh = DayKLine.m_fPriceHigh;
        m_fLow = DayKLine.m_fPriceLow;
        break;
    case EDKSingle:
        m_iFirstDay = m_iLastDay = iDayKey;
        m_fVolume = DayKLine.m_fVolume;
        m_fHigh = DayKLine.m_fPriceHigh;
        m_fLow = DayKLine.m_fPriceLow;
        break;
    case EDKMiddle:
    case EDKLast:
        m_fVolume += DayKLine.m_fVolume;
        m_fHigh = std::max(m_fHigh, DayKLine.m_fPriceHigh);
        m_fLow = std::min(m_fLow, DayKLine.m_fPriceLow);
        if (eKind == EDKLast)
            m_iLastDay = iDayKey;
        break;
    }
    for (const auto& [StrPrice, DayCell] : Day) {
        auto it = m_mapPrices.find(StrPrice);
        if (it == m_mapPrices.end()) {
            T_GroupPriceCell Cell;
            Cell.m_fPrice = DayCell.m_fPrice;
            it = m_mapPrices.emplace(StrPrice, std::move(Cell)).first;
        }
        T_GroupPriceCell& Cell = it->second;
        Cell.m_iLetterCount += DayCell.GetLetterCount();
        // Texts and colours are added together and share an index. A day that did not reach this
        // price adds neither, so the index is not the day's position in the group.
        Cell.m_aDayTexts.Add(DayCell.m_StrLetters.IsEmpty() ? CString(L"@") : DayCell.m_StrLetters);
        Cell.m_aDayColors.Add(DayCell.m_clrDay);
        m_iMaxLetterCount = std::max(m_iMaxLetterCount, Cell.m_iLetterCount);
    }
}

COLORREF GetDayColor(int iDaysStored)
{
    static const COLORREF kColors[5] = {RGB(0, 0, 0), RGB(234, 15, 15), RGB(0, 0, 255), RGB(23, 160, 93),
                                        RGB(160, 0, 160)};
    // The second remainder keeps a negative count in range: -1 gives index 4. Day 5 starts again
    // with the colour of day 0.
    return kColors[((iDaysStored % 5) + 5) % 5];
}

// Without a night session the calendar dates are compared; otherwise two times match when their
// windows do, so Friday night and Monday morning can be one trading day.
bool IsSameTradingDay(const T_HgSessionTimes& Sessions, const CGmtTime& a, const CGmtTime& b)
{
    if (Sessions.m_iFirstOpenMinute >= 0)
        return HgDateOf(a) == HgDateOf(b);
    CGmtTime sa, ea, sb, eb;
    HgNightWindow(Sessions, a, sa, ea);
    HgNightWindow(Sessions, b, sb, eb);
    return sa == sb && ea == eb;
}

CGmtTime GetTradingDate(const T_HgSessionTimes& Sessions, const CGmtTime& t)
{
    if (Sessions.m_iFirstOpenMinute >= 0)
        return HgDateOf(t);
    CGmtTime s, e;
    HgNightWindow(Sessions, t, s, e);
    // A night window is named after the date it ends on, so Friday 22:00 can belong to Monday.
    return HgDateOf(e);
}

// Takes the newest iDays bars that are not after LastTradingDay, and their price range. Weekend
// bars are passed over without using up the count.
void CollectDayKLines(const CKLineArray& aAllDays, const CGmtTime& LastTradingDay, int iDays, CKLineArray& aCollected,
                      float& fHigh, float& fLow)
{
    aCollected.RemoveAll();
    fHigh = -FLT_MAX;
    fLow = FLT_MAX;
    for (INT_PTR i = aAllDays.GetSize() - 1; i >= 0 && aCollected.GetSize() < iDays; --i) {
        const CKLine& K = aAllDays[i];
        const int iDow = K.m_TimeCurrent.GetDayOfWeek();
        if (K.m_TimeCurrent > LastTradingDay || iDow == 1 || iDow == 7)
            continue;
        // The walk goes backwards, so inserting at the front leaves the result oldest first, the
        // order in which CalcProfiles pairs daily bars with its days.
        aCollected.InsertAt(0, K);
        fHigh = std::max(fHigh, K.m_fPriceHigh);
        fLow = std::min(fLow, K.m_fPriceLow);
    }
    // With nothing collected, -1 replaces the starting extremes, which would otherwise look like
    // huge prices.
    if (aCollected.GetSize() == 0)
        fHigh = fLow = -1.0f;
}

void BuildPriceLevels(float fLow, float fHigh, float fInterval, int iDecimals, std::vector<float>& aLevels)
{
    // The negated comparisons also turn away NaN. The levels already in aLevels are left as they
    // were in this case.
    if (!(fLow > 0.0f) || !(fHigh > 0.0f) || !(fInterval > 0.0f))
        return;
    aLevels.clear();
    float p = fLow;
    // The count bounds the walk against an interval too small for the price's decimals.
    const size_t nMax = static_cast<size_t>((fHigh - fLow) / fInterval) + 4;
    while (fHigh > p && aLevels.size() <= nMax) {
        p = mprofile::NormalisePrice(p, iDecimals);
        aLevels.push_back(p);
        p += fInterval;
    }
    // The loop stops before the high, so the closing level and one more above it are added here.
    // From 1 to 2 in steps of 0.5 the loop gives 1 and 1.5, and these lines add 2 and 2.5.
    p = mprofile::NormalisePrice(p, iDecimals);
    aLevels.push_back(p);
    aLevels.push_back(mprofile::NormalisePrice(p + fInterval, iDecimals));
}

// Looks among the chosen days first, then from the newest of all days backwards. Out is written
// only when a bar is found.
bool FindDayKLine(const T_HourGlassInput& In, const CGmtTime& Time, CKLine& Out)
{
    for (INT_PTR i = 0; i < In.m_aDayKLines.GetSize(); ++i) {
        if (IsSameTradingDay(In.m_Sessions, In.m_aDayKLines[i].m_TimeCurrent, Time)) {
            Out = In.m_aDayKLines[i];
            return true;
        }
    }
    const CGmtTime Date = GetTradingDate(In.m_Sessions, Time);
    for (INT_PTR i = In.m_aAllDayKLines.GetSize() - 1; i >= 0; --i) {
        const CKLine& K = In.m_aAllDayKLines[i];
        // The date comparison also accepts a daily bar stamped with the trading date at a time
        // that falls outside the session window.
        if (IsSameTradingDay(In.m_Sessions, K.m_TimeCurrent, Time) || HgDateOf(K.m_TimeCurrent) == Date) {
            Out = K;
            return true;
        }
        // The bars are in time order, so once one is older than the date, no earlier one can
        // match.
        if (K.m_TimeCurrent < Date)
            break;
    }
    return false;
}

bool CalcProfiles(const T_HourGlassInput& In, const std::vector<CString>& aLetters, T_HourGlassResult& Out,
                  const mprofile::CCalcStop* pStop)
{
    // Cleared before any check, so a refused call leaves no old result. A cancelled call may leave
    // a partial one, which the false return tells the caller to ignore.
    Out = T_HourGlassResult();
    const INT_PTR n = In.m_aPeriodKLines.GetSize();
    if (n < 1)
        return false;
    // A negative interval means it is not known yet: the call succeeds with no profiles and only
    // the waiting flag. This must come before the next check, which refuses that value.
    if (In.m_fInterval < 0.0f) {
        Out.m_bWaitingForInterval = true;
        return true;
    }
    if (In.m_iPeriod < 1 || !(In.m_fInterval > 0.0f))
        return false;

    const int iDec = In.m_iDecimals;
    const float fBase = In.m_fBase;
    const float fStep = In.m_fInterval;
    const int64_t iOpenSeconds = int64_t(In.m_Sessions.m_iFirstOpenMinute) * 60;

    DayProfileMap& Days = Out.m_mapDays;
    CKLine D;
    // A time of -1 means no day has been started. Only this time field of D is used below, so it
    // is enough to set it when no daily bar is found.
    D.m_TimeCurrent = CGmtTime(-1);
    CKLine P;
    CGmtTime S;
    DayProfile W;
    std::set<CString, PriceLess> Z;
    float fPrevHigh = -1.0f, fPrevLow = -1.0f;
    bool bHaveP = false;

    for (INT_PTR k = 0; k < n; ++k) {
        if (pStop && pStop->IsCancelled())
            return false;
        const CKLine& K = In.m_aPeriodKLines[k];
        // The number of stored days is the index of the day being built, so the colour is taken
        // again below once a finished day has been stored.
        COLORREF clr = GetDayColor(static_cast<int>(Days.size()));
        if (D.m_TimeCurrent.GetTime() == -1) {
            if (!FindDayKLine(In, K.m_TimeCurrent, D))
                D.m_TimeCurrent = GetTradingDate(In.m_Sessions, K.m_TimeCurrent);
            S = CGmtTime(HgDateOf(D.m_TimeCurrent).GetTime() + iOpenSeconds);
        } else if (bHaveP && !IsSameTradingDay(In.m_Sessions, K.m_TimeCurrent, P.m_TimeCurrent)) {
            const CGmtTime Key = GetTradingDate(In.m_Sessions, P.m_TimeCurrent);
            // The finished day is stored under the trading date of its last accepted bar, in
            // seconds. The map therefore runs in date order, which the pairing with daily bars
            // needs.
            Days[static_cast<int32_t>(Key.GetTime())] = std::move(W);
            W = DayProfile();
            if (!FindDayKLine(In, K.m_TimeCurrent, D))
                D.m_TimeCurrent = GetTradingDate(In.m_Sessions, K.m_TimeCurrent);
            S = CGmtTime(HgDateOf(D.m_TimeCurrent).GetTime() + iOpenSeconds);
            clr = GetDayColor(static_cast<int>(Days.size()));
            // Forgetting the previous range keeps the gap between two days from being filled with
            // letters.
            fPrevHigh = fPrevLow = -1.0f;
        }
        const CString StrLetter = mprofile::GetPeriodLetterHourGlass(
            aLetters, CGmtTime(K.m_TimeCurrent.GetTime() + In.m_iLetterTimeOffset), S, In.m_iPeriod);
        const float lo = mprofile::AlignPrice(K.m_fPriceLow, fBase, fStep);
        const float hi = mprofile::AlignPrice(K.m_fPriceHigh, fBase, fStep);
        // A bar without usable prices is skipped before P and the previous range change, so day
        // and gap checks go on from the last accepted bar.
        if (!(lo > 0.0f) || !(hi > 0.0f))
            continue;
        HgFillLevels(W, Z, lo, hi, fStep, iDec, StrLetter, clr);
        // A gap since the previous period: the levels between receive this period's letter.
        if (fPrevHigh > 0.0f && fPrevLow > 0.0f) {
            // If the previous bar reached 10.5 and this one spans 10.8 to 11.0 in steps of 0.1,
            // the levels from 10.6 to 10.8 are visited. 10.8 already has the letter, and AddLetter
            // does not repeat it.
            if (fPrevHigh < lo)
                HgFillLevels(W, Z, fPrevHigh + fStep, lo, fStep, iDec, StrLetter, clr);
            else if (fPrevLow > hi)
                HgFillLevels(W, Z, hi, fPrevLow - fStep, fStep, iDec, StrLetter, clr);
        }
        fPrevHigh = hi;
        fPrevLow = lo;
        P = K;
        bHaveP = true;
    }
    {
        // No later bar closes the last day, so it is stored here, even when its profile is empty.
        const CGmtTime Key = HgDateOf(D.m_TimeCurrent.GetTime() == -1 ? P.m_TimeCurrent : D.m_TimeCurrent);
        Days[static_cast<int32_t>(Key.GetTime())] = std::move(W);
    }

    // Open and close marks, per day paired with its daily K-line in order; points of control.
    Out.m_aDayKLines.Copy(In.m_aDayKLines);
    // Days and daily bars are matched by position, not by date, so both must be oldest first and
    // start with the same day. Days beyond the daily bars get no open or close mark.
    INT_PTR j = 0;
    for (auto& [iKey, Day] : Days) {
        (void)iKey;
        if (j < In.m_aDayKLines.GetSize()) {
            const CKLine& DK = In.m_aDayKLines[j];
            const CString StrOpen = mprofile::PriceToString(mprofile::AlignPrice(DK.m_fPriceOpen, fBase, fStep), iDec);
            const CString StrClose = mprofile::PriceToString(mprofile::AlignPrice(DK.m_fPriceClose, fBase, fStep), iDec);
            for (auto& [StrPrice, Cell] : Day) {
                // 0 marks the open, 1 the close, and 2 a level that holds both.
                if (StrPrice == StrOpen)
                    Cell.m_iMark = (StrOpen == StrClose) ? 2 : 0;
                else if (StrPrice == StrClose)
                    Cell.m_iMark = 1;
            }
        }
        ++j;
        int iMax = -1;
        for (const auto& kv : Day)
            iMax = std::max(iMax, kv.second.GetLetterCount());
        // Every cell that reaches the largest count is marked, so a tie gives several marks.
        for (auto& kv : Day)
            kv.second.m_bPoc = (kv.second.GetLetterCount() == iMax) ? 1 : 0;
    }

    // Only the levels some day reached stay.
    for (float f : In.m_aPriceLevels) {
        // Compared as text with the same decimals that made the cell keys, which avoids exact
        // float comparison. The input order is kept.
        if (Z.count(mprofile::PriceToString(f, iDec)))
            Out.m_aPriceLevels.push_back(f);
    }
    if (In.m_iDaysPerColumn > 1)
        BuildDayGroups(Days, Out.m_aDayKLines, In.m_iDaysPerColumn, Out.m_aGroups);
    return !(pStop && pStop->IsCancelled());
}

namespace {

// The value area of one profile: from the first cell of the largest weight, the cells
// above and then below it join, one each way per round, until the target is reached.
template <class Map, class WeightFn, class FlagFn>
void HgValueAreaOf(Map& m, int iPercent, WeightFn fnWeight, FlagFn fnFlag)
{
    std::vector<typename Map::mapped_type*> L;
    // Old flags are cleared before the percentage is checked, so a percentage of 0 or of 100 and
    // more just removes the area.
    for (auto& kv : m)
        fnFlag(kv.second) = 0;
    if (!(iPercent > 0 && iPercent < 100))
        return;
    int iPoc = -1;
    int iBest = -1;
    double dTotal = 0.0;
    for (auto& kv : m) {
        const int w = fnWeight(kv.second);
        // The strict comparison keeps the first of several equal weights in map order, so the area
        // grows from one cell even when several are marked as largest.
        if (w > iBest) {
            iBest = w;
            iPoc = static_cast<int>(L.size());
        }
        L.push_back(&kv.second);
        dTotal += w;
    }
    if (L.empty() || iPoc < 0)
        return;
    const double dTarget = dTotal * iPercent / 100.0;
    double dAcc = fnWeight(*L[iPoc]);
    fnFlag(*L[iPoc]) = 1;
    const int iCount = static_cast<int>(L.size());
    // Weights 1, 3, 5, 2, 1 total 12, and 70 percent needs 8.4. Starting at 5, the next cell makes
    // 7 and the one before makes 10, so three cells are flagged. A side that runs out is skipped
    // while the other continues.
    for (int k = 1; dTarget > dAcc && (iPoc + k < iCount || iPoc - k >= 0); ++k) {
        if (iPoc + k < iCount) {
            dAcc += fnWeight(*L[iPoc + k]);
            fnFlag(*L[iPoc + k]) = 1;
        }
        // The target is checked again between the two sides, so the cell on this side joins only
        // if the other one was not enough.
        if (dTarget > dAcc && iPoc - k >= 0) {
            dAcc += fnWeight(*L[iPoc - k]);
            fnFlag(*L[iPoc - k]) = 1;
        }
    }
}

}  // namespace

void CalcValueArea(DayProfileMap& mapDays, std::vector<T_DayGroup>& aGroups, int iDaysPerColumn, int iPercent,
                   int iDecimals, bool bForced)
{
    (void)iDecimals;
    // Without bForced a percentage of 0 leaves earlier flags as they are; with it they are
    // cleared.
    if (!bForced && iPercent == 0)
        return;
    // Only the profiles that are shown are flagged: the days for one day per column, else the
    // groups. The groups must have been built beforehand.
    if (iDaysPerColumn <= 1) {
        for (auto& kv : mapDays)
            HgValueAreaOf(
                kv.second, iPercent, [](const T_DayPriceCell& c) { return c.GetLetterCount(); },
                [](T_DayPriceCell& c) -> int32_t& { return c.m_bValueArea; });
    } else {
        for (T_DayGroup& G : aGroups)
            HgValueAreaOf(
                G.m_mapPrices, iPercent, [](const T_GroupPriceCell& c) { return c.m_iLetterCount; },
                [](T_GroupPriceCell& c) -> int32_t& { return c.m_bValueArea; });
    }
}

void BuildDayGroups(const DayProfileMap& mapDays, const CKLineArray& aDayKLines, int iDaysPerColumn,
                    std::vector<T_DayGroup>& aGroups)
{
    aGroups.clear();
    // Days and bars are paired by index, so unequal counts give no groups at all.
    if (iDaysPerColumn <= 1 || static_cast<INT_PTR>(mapDays.size()) != aDayKLines.GetSize())
        return;
    // Counts the days already in the open group; 0 means the next day starts a new one. Five days
    // at two per column become first, last, first, last, single.
    int iPos = 0;
    T_DayGroup G;
    INT_PTR j = 0;
    const INT_PTR nDays = aDayKLines.GetSize();
    for (const auto& [iKey, Day] : mapDays) {
        const bool bLast = (j == nDays - 1);
        E_DayKind eKind;
        if (iPos == 0) {
            if (bLast) {
                eKind = EDKSingle;
            } else {
                eKind = EDKFirst;
                iPos = 1;
            }
        } else if (iPos + 1 == iDaysPerColumn || bLast) {
            eKind = EDKLast;
            iPos = 0;
        } else {
            eKind = EDKMiddle;
            ++iPos;
        }
        G.AddDay(eKind, iKey, Day, aDayKLines[j]);
        if (eKind == EDKLast || eKind == EDKSingle) {
            aGroups.push_back(std::move(G));
            // The move may leave the plain numbers of G in place, so it is reset before the next
            // group starts.
            G.Reset();
        }
        ++j;
    }
}

}  // namespace hourclass
