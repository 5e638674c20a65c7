/*
 * Searches, merges and regroups price bars held in ascending time order, and adjusts them for
 * dividends, bonus and rights issues. New bars enter through MergeKLines, which logs the lowest
 * index touched under a fresh stamp; a reader hands its old stamp to ChangedSince to learn from
 * where to recompute. Day, week, month and minute grouping share one accumulator that is flushed
 * whenever the group key changes, so input must be in time order. Minute grouping counts trading
 * minutes within sessions, and falls back to clock time when no trading day is found.
 */
#include "quotemodel/MerchKLineNode.h"
#include "quotemodel/Merch.h"

#include "quotemodel/Civil.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <map>
#include <vector>

using namespace quotemodel;

// ---- lookups --------------------------------------------------------------------------------

namespace {

// Binary search for the first bar at or after t; gives n when every bar is earlier. The bars must
// be in ascending time order.
int LowerBoundTime(const CKLine* p, int n, int64_t t)
{
    int lo = 0, hi = n;
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (p[mid].m_TimeCurrent.GetTime() < t)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

}  // namespace

int CMerchKLineNode::QuickFindKLineByTime(const CKLine* p, int n, const CGmtTime& Time)
{
    if (!p || n <= 0)
        return -1;
    const int i = LowerBoundTime(p, n, Time.GetTime());
    return i < n && p[i].m_TimeCurrent == Time ? i : -1;
}

int CMerchKLineNode::QuickFindKLineWithBigOrEqualReferTime(const CKLine* p, int n, const CGmtTime& Time)
{
    if (!p || n <= 0)
        return -1;
    const int i = LowerBoundTime(p, n, Time.GetTime());
    return i < n ? i : -1;
}

int CMerchKLineNode::QuickFindKLineWithSmallOrEqualReferTime(const CKLine* p, int n, const CGmtTime& Time)
{
    if (!p || n <= 0)
        return -1;
    // Times are whole seconds, so the first bar at or after Time + 1 is the first one later than
    // Time, and the bar before it is the answer. With bars at 100, 160 and 220 and Time 170, the
    // search gives 2 and the result is 1. If all bars are later the result is -1.
    const int i = LowerBoundTime(p, n, Time.GetTime() + 1);  // first bar after Time
    return i - 1;
}

// Returns how many bars were added or altered; a bar equal to the stored one does not count. Each
// bar goes in at its sorted place, so the input itself may be in any order, and a repeated time
// replaces the earlier bar.
int CMerchKLineNode::MergeKLines(const CKLine* pKLines, int iCount)
{
    if (!pKLines || iCount <= 0)
        return 0;
    int changed = 0, iFrom = INT_MAX;
    for (int k = 0; k < iCount; ++k) {
        const CKLine& bar = pKLines[k];
        const int n = int(m_KLines.GetSize());
        // Bars newer than the last one are appended without a search, the usual case for live data
        // and for a first load.
        if (n == 0 || m_KLines[n - 1].m_TimeCurrent < bar.m_TimeCurrent) {
            m_KLines.Add(bar);
            iFrom = std::min(iFrom, n);
            ++changed;
            continue;
        }
        const int i = LowerBoundTime(m_KLines.GetData(), n, bar.m_TimeCurrent.GetTime());
        if (i < n && m_KLines[i].m_TimeCurrent == bar.m_TimeCurrent) {
            if (!m_KLines[i].IsSame(bar)) {
                m_KLines[i] = bar;
                iFrom = std::min(iFrom, i);
                ++changed;
            }
        } else {
            m_KLines.InsertAt(i, bar);
            // The smallest index is enough: an insertion shifts the bars behind it, and these lie
            // in the range a reader recomputes anyway.
            iFrom = std::min(iFrom, i);
            ++changed;
        }
    }
    // One log entry covers the whole batch, and an unchanged batch keeps the old stamp, so readers
    // do no work for it.
    if (changed)
        NoteChanged(iFrom);
    return changed;
}

// The counter is shared by all nodes, so two nodes do not hand out the same stamp. The first stamp
// is 1, which leaves 0 free to mark an unused log slot.
uint64_t CMerchKLineNode::NextStamp()
{
    static std::atomic<uint64_t> s_uStamps{0};
    return ++s_uStamps;
}

void CMerchKLineNode::NoteChanged(int iFrom)
{
    m_uStamp = NextStamp();
    m_aChanges[m_iChangeCount % kChangeLog] = T_Change{m_uStamp, std::max(0, iFrom)};
    // Wrapping at a multiple of kChangeLog keeps the slot sequence unbroken and the counter from
    // overflowing.
    m_iChangeCount = (m_iChangeCount + 1) % (kChangeLog * 1024);
}

// Gives the first index that may differ from what a reader with this stamp saw, the list size when
// nothing changed, or -1 when the log cannot tell and the reader must start over. With log entries
// 5 (from 8), 7 (from 3) and 9 (from 6), stamp 5 gives min(6, 3) = 3, while stamp 6 gives -1
// because no entry carries it.
int CMerchKLineNode::ChangedSince(uint64_t uStamp) const
{
    if (uStamp == m_uStamp)
        return int(m_KLines.GetSize());
    // Newest first back to the change that gave the reader its stamp.
    int iFrom = INT_MAX;
    for (int k = 1; k <= kChangeLog; ++k) {
        // The added multiple keeps the index from going negative when the counter is smaller than
        // k, and does not change the slot.
        const T_Change& c = m_aChanges[(m_iChangeCount - k + kChangeLog * 1024) % kChangeLog];
        if (c.uStamp == 0 || c.uStamp < uStamp)
            return -1;
        if (c.uStamp == uStamp)
            return std::min(iFrom, int(m_KLines.GetSize()));
        // Reached for entries newer than the reader's stamp; the entry that gave the stamp is
        // already known to the reader and is not counted.
        iFrom = std::min(iFrom, c.iFrom);
    }
    return -1;
}

// ---- merging --------------------------------------------------------------------------------

namespace {

// Accumulates bars into one merged bar.
struct Acc {
    CKLine bar;
    double volume = 0, amount = 0, avgWeighted = 0;
    bool empty = true;

    void Add(const CKLine& k)
    {
        if (empty) {
            bar = k;
            volume = amount = avgWeighted = 0;
            empty = false;
        } else {
            bar.m_fPriceHigh = std::max(bar.m_fPriceHigh, k.m_fPriceHigh);
            bar.m_fPriceLow = std::min(bar.m_fPriceLow, k.m_fPriceLow);
            bar.m_fPriceClose = k.m_fPriceClose;
            bar.m_fHold = k.m_fHold;
            bar.m_usRiseMerchCount = k.m_usRiseMerchCount;
            bar.m_usFallMerchCount = k.m_usFallMerchCount;
        }
        volume += k.m_fVolume;
        amount += k.m_fAmount;
        avgWeighted += double(k.m_fPriceAvg) * k.m_fVolume;
        // Average weighted by volume: 100 at 10.0 and 300 at 11.0 give 4300 / 400 = 10.75. While
        // no volume has been seen, the latest bar's own average stands in and avoids a division by
        // zero.
        bar.m_fPriceAvg = volume > 0 ? float(avgWeighted / volume) : k.m_fPriceAvg;
    }

    CKLine Take(const CGmtTime& time)
    {
        CKLine out = bar;
        out.m_TimeCurrent = time;
        out.m_fVolume = float(volume);
        out.m_fAmount = float(amount);
        out.m_uiReserved = 0;
        // Marks the accumulator as free; the next Add resets the sums.
        empty = true;
        return out;
    }
};

// Groups day bars by a key and stamps each group with its newest bar's time.
template <class KeyOf>
bool CombineDays(const CKLineArray& Src, CKLineArray& Dst, KeyOf keyOf)
{
    Dst.RemoveAll();
    const int n = int(Src.GetSize());
    if (n == 0)
        return true;
    // Leaves the array empty and sets its growth step, so adding bars reallocates less often.
    Dst.SetSize(0, std::max<INT_PTR>(16, n / 4));
    Acc acc;
    int64_t key = 0;
    CGmtTime last;
    for (int i = 0; i < n; ++i) {
        const CKLine& k = Src[i];
        const int64_t kk = keyOf(k, i);
        // The finished group must be taken before last moves on, or it would carry the time of the
        // new group's first bar.
        if (!acc.empty && kk != key)
            Dst.Add(acc.Take(last));
        key = kk;
        last = k.m_TimeCurrent;
        acc.Add(k);
    }
    if (!acc.empty)
        Dst.Add(acc.Take(last));
    return true;
}

// The zone shift comes first so that the day changes at midnight in the market, not at midnight
// UTC.
int64_t MarketDaysOf(const CKLine& k) { return DaysOfTime(k.m_TimeCurrent.GetTime() + kMarketZoneSeconds); }

}  // namespace

// Groups are counted from the oldest bar: 7 bars by 3 give groups of 3, 3 and 1. Putting older
// bars in front therefore shifts the group borders.
bool CMerchKLineNode::CombinDayN(const CKLineArray& Src, int iDays, CKLineArray& Dst)
{
    if (iDays < 1) {
        Dst.RemoveAll();
        return false;
    }
    return CombineDays(Src, Dst, [iDays](const CKLine&, int i) { return int64_t(i / iDays); });
}

// 1970-01-04, a Sunday, is day 3 and gives (3 + 3) / 7 = 0; the Monday after it is day 4 and gives
// 1.
bool CMerchKLineNode::CombinWeek(const CKLineArray& Src, CKLineArray& Dst)
{
    // Weeks start on Monday: 1970-01-05 was one; days + 3 counts from Monday 1969-12-29.
    return CombineDays(Src, Dst, [](const CKLine& k, int) { return FloorDiv(MarketDaysOf(k) + 3, 7); });
}

// Months are numbered through from year 0, so groups of 3 match calendar quarters: April to June
// 2024 are 24291 to 24293 and share key 8097, and July starts 8098.
bool CMerchKLineNode::CombinMonthN(const CKLineArray& Src, int iMonths, CKLineArray& Dst)
{
    if (iMonths < 1) {
        Dst.RemoveAll();
        return false;
    }
    return CombineDays(Src, Dst, [iMonths](const CKLine& k, int) {
        const CivilDate c = CivilFromDays(MarketDaysOf(k));
        return FloorDiv(int64_t(c.year) * 12 + (c.month - 1), iMonths);
    });
}

namespace {

// The sessions of the trading days that minute bars fall in, looked up once per day.
class SessionCache {
public:
    explicit SessionCache(const CMerch& merch) : m_merch(merch) {}

    // The trading day a bar time belongs to; null when the market has none.
    const CMarketIOCTimeInfo* DayOf(const CGmtTime& t)
    {
        // Bars come in time order, so most of them fall in the day found last and need no market
        // query.
        if (m_last && m_last->m_TimeInit <= t && t < NextInit(*m_last))
            return m_last;
        CMarketIOCTimeInfo info;
        if (!m_merch.m_Market.GetRecentTradingDay(t, info, m_merch.m_MerchInfo))
            return nullptr;
        auto it = m_days.find(info.m_TimeTradingDay.GetTime());
        if (it == m_days.end())
            it = m_days.emplace(info.m_TimeTradingDay.GetTime(), std::move(info)).first;
        // std::map does not move its elements when others are added, so this pointer and those
        // returned earlier stay valid while the cache lives.
        m_last = &it->second;
        return m_last;
    }

private:
    // A bar before the next day's init still belongs to this day; past its close we do not
    // know the next init cheaply, so the cache is only trusted up to this day's end + 1 h.
    static CGmtTime NextInit(const CMarketIOCTimeInfo& d) { return d.m_TimeEnd + CGmtTimeSpan(3600); }

    const CMerch& m_merch;
    std::map<int64_t, CMarketIOCTimeInfo> m_days;
    const CMarketIOCTimeInfo* m_last = nullptr;
};

// Trading-minute index of a bar's first minute within its day: minutes of the sessions
// before it. A time in a break counts as the last minute before the break; before the
// first session as minute 0; after the close as the last minute.
int MinuteIndexOf(const CMarketIOCTimeInfo& day, const CGmtTime& t)
{
    const auto& oc = day.m_aOCTimes;
    int64_t before = 0;
    for (INT_PTR i = 0; i + 1 < oc.GetSize(); i += 2) {
        const int64_t open = oc[i].GetTime(), close = oc[i + 1].GetTime();
        if (t.GetTime() < open)
            return int(std::max<int64_t>(0, before / 60 - (i > 0 ? 1 : 0)));
        if (t.GetTime() < close)
            return int((before + t.GetTime() - open) / 60);
        before += close - open;
    }
    return int(std::max<int64_t>(0, before / 60 - 1));
}

// Start of trading minute k of a day (k clamped to the day).
CGmtTime MinuteStartOf(const CArray<CGmtTime, const CGmtTime&>& oc, int k)
{
    int64_t left = int64_t(std::max(k, 0)) * 60;
    for (INT_PTR i = 0; i + 1 < oc.GetSize(); i += 2) {
        const int64_t len = oc[i + 1].GetTime() - oc[i].GetTime();
        if (left < len)
            return CGmtTime(oc[i].GetTime() + left);
        left -= len;
    }
    return oc.GetSize() >= 2 ? CGmtTime(oc[oc.GetSize() - 1].GetTime() - 60) : CGmtTime();
}

int DayMinutes(const CArray<CGmtTime, const CGmtTime&>& oc)
{
    int64_t s = 0;
    for (INT_PTR i = 0; i + 1 < oc.GetSize(); i += 2)
        s += oc[i + 1].GetTime() - oc[i].GetTime();
    return int(s / 60);
}

}  // namespace

bool CMerchKLineNode::CombinMinuteN(const CMerch* pMerch, int iMinutes, const CKLineArray& Src, CKLineArray& Dst)
{
    return CombinMinuteN(pMerch, iMinutes, Src.GetData(), int(Src.GetSize()), Dst);
}

// Each output bar is stamped with the start of its slot, even if no source bar exists for that
// minute. An empty source succeeds with an empty Dst; a null pMerch or iMinutes below 1 fails.
bool CMerchKLineNode::CombinMinuteN(const CMerch* pMerch, int iMinutes, const CKLine* pSrc, int iCount, CKLineArray& Dst)
{
    Dst.RemoveAll();
    if (!pMerch || iMinutes < 1)
        return false;
    if (!pSrc || iCount <= 0)
        return true;
    Dst.SetSize(0, std::max(16, iCount / iMinutes + 1));
    SessionCache cache(*pMerch);
    Acc acc;
    int64_t curDay = INT64_MIN;
    int curSlot = -1;
    CGmtTime curStart;
    for (int i = 0; i < iCount; ++i) {
        const CKLine& k = pSrc[i];
        const CMarketIOCTimeInfo* day = cache.DayOf(k.m_TimeCurrent);
        int64_t dayKey;
        int slot;
        CGmtTime start;
        if (day && day->BeValid()) {
            dayKey = day->m_TimeTradingDay.GetTime();
            // Slots count trading minutes, so one may span a break: with the sessions above and
            // iMinutes 50, slot 2 covers minutes 100 to 149, from 11:10 to 11:30 and from 13:00 to
            // 13:30.
            slot = MinuteIndexOf(*day, k.m_TimeCurrent) / iMinutes;
            start = MinuteStartOf(day->m_aOCTimes, slot * iMinutes);
        } else {
            // No calendar for this bar: whole clock slots of the day.
            const int64_t t = k.m_TimeCurrent.GetTime();
            dayKey = DaysOfTime(t + kMarketZoneSeconds);
            // Seconds since market midnight. For 10:45 and iMinutes 30 this is 38700, slot 21,
            // which starts at minute 630, or 10:30; the start is then shifted back to UTC.
            const int64_t sod = t + kMarketZoneSeconds - dayKey * kSecondsPerDay;
            slot = int(sod / 60 / iMinutes);
            start = CGmtTime(dayKey * kSecondsPerDay - kMarketZoneSeconds + int64_t(slot) * iMinutes * 60);
        }
        // The day is compared too, since two days can meet in the same slot number. curStart still
        // belongs to the finished slot here.
        if (!acc.empty && (dayKey != curDay || slot != curSlot))
            Dst.Add(acc.Take(curStart));
        curDay = dayKey;
        curSlot = slot;
        curStart = start;
        acc.Add(k);
    }
    if (!acc.empty)
        Dst.Add(acc.Take(curStart));
    return true;
}

// Gives the starts of the first and the last trading minute of the slot that holds Time. On
// failure both outputs are left as they were.
bool CMerchKLineNode::GetKLineTimeByMinute(const CArray<CGmtTime, const CGmtTime&>& aOCTimes, const CGmtTime& Time, int iMinutes,
                                           CGmtTime& TimeBegin, CGmtTime& TimeLast)
{
    if (iMinutes < 1 || aOCTimes.GetSize() < 2)
        return false;
    CMarketIOCTimeInfo day;
    day.m_aOCTimes.Copy(aOCTimes);
    const int total = DayMinutes(aOCTimes);
    if (total <= 0)
        return false;
    const int slot = MinuteIndexOf(day, Time) / iMinutes;
    const int first = slot * iMinutes;
    // The last slot of a day may be short: with 240 minutes and iMinutes 100, 14:50 is in slot 2,
    // which runs from minute 200 to 239, or 14:20 to 14:59.
    const int last = std::min(first + iMinutes, total) - 1;
    TimeBegin = MinuteStartOf(aOCTimes, first);
    TimeLast = MinuteStartOf(aOCTimes, last);
    return true;
}

bool CMerchKLineNode::GetKLineTimeByMinute(const CMerch* pMerch, const CGmtTime& Time, int iMinutes, CGmtTime& TimeBegin, CGmtTime& TimeLast)
{
    if (!pMerch)
        return false;
    CArray<CGmtTime, const CGmtTime&> oc;
    if (!pMerch->GetOCTime(Time, oc))
        return false;
    return GetKLineTimeByMinute(oc, Time, iMinutes, TimeBegin, TimeLast);
}

// ---- rights adjustment ----------------------------------------------------------------------

float CMerchKLineNode::WeightPrice(float fPrice, int ymd, const CArray<CWeightData, const CWeightData&>& aWeights, bool bForward)
{
    double p = fPrice;
    const INT_PTR n = aWeights.GetSize();
    if (bForward) {
        for (INT_PTR i = 0; i < n; ++i) {
            const CWeightData& w = aWeights[i];
            if (ymd >= GetGmtDate(w.m_TimeCurrent))
                continue;
            p = (p - w.m_fDividend + double(w.m_fRightsPrice) * w.m_fRightsRatio) / (1.0 + w.m_fBonusRatio + w.m_fRightsRatio);
        }
    } else {
        // Newest first, because each dividend and rights price is stated in the scale that held
        // just before its own event.
        for (INT_PTR i = n - 1; i >= 0; --i) {
            const CWeightData& w = aWeights[i];
            if (ymd < GetGmtDate(w.m_TimeCurrent))
                continue;
            p = p * (1.0 + w.m_fBonusRatio + w.m_fRightsRatio) + w.m_fDividend - double(w.m_fRightsPrice) * w.m_fRightsRatio;
        }
    }
    return float(p);
}

// Dst always ends up as a full adjusted result or a plain copy of Src. False means the plain copy:
// no bars, no events, or a price that would not stay positive.
bool CMerchKLineNode::WeightKLine(const CMerch* pMerch, const CKLineArray& Src, const CArray<CWeightData, const CWeightData&>& aWeightsIn,
                                  E_KLineTypeBase eType, bool bForward, CKLineArray& Dst, BOOL bAdjustVolume, int iCount)
{
    Dst.Copy(Src);
    const int n = int(Src.GetSize());
    if (n == 0 || aWeightsIn.GetSize() == 0)
        return false;

    // Events oldest first; one adjustment per ex-date.
    std::vector<CWeightData> ev(aWeightsIn.GetData(), aWeightsIn.GetData() + aWeightsIn.GetSize());
    std::stable_sort(ev.begin(), ev.end(), [](const CWeightData& a, const CWeightData& b) { return a.m_TimeCurrent < b.m_TimeCurrent; });
    CArray<CWeightData, const CWeightData&> weights;
    for (const CWeightData& w : ev)
        weights.Add(w);

    // A negative iCount adjusts all bars; otherwise just the first iCount are adjusted and the
    // rest stay as copied.
    const int limit = iCount < 0 ? n : std::min(iCount, n);
    // Bars are compared with ex-dates by their market-zone date; a day bar stamped 00:00
    // UTC and a minute bar of the same trading day both give the trading date.
    for (int i = 0; i < limit; ++i) {
        CKLine& k = Dst[i];
        const int ymd = MarketDateOf(k.m_TimeCurrent.GetTime());
        double volumeFactor = 1.0;
        for (const CWeightData& w : ev) {
            const int ex = GetGmtDate(w.m_TimeCurrent);
            const bool applies = bForward ? ymd < ex : ymd >= ex;
            if (applies)
                volumeFactor *= 1.0 + w.m_fBonusRatio + w.m_fRightsRatio;
        }
        float* prices[] = {&k.m_fPriceOpen, &k.m_fPriceHigh, &k.m_fPriceLow, &k.m_fPriceClose, &k.m_fPriceAvg};
        for (float* p : prices) {
            // Zero stands for a price that is not there; adjusting it would turn it into a false
            // one or fail the whole call.
            if (*p == 0)
                continue;
            const float v = WeightPrice(*p, ymd, weights, bForward);
            // Written as a negation so that NaN is caught as well. Earlier bars are already
            // changed by now, hence the fresh copy.
            if (!(v > 0)) {
                Dst.Copy(Src);
                return false;
            }
            *p = v;
        }
        // Volume moves opposite to price: after a bonus ratio of 1, 1000 old shares count as 2000
        // forward. Dividends do not enter the factor.
        if (bAdjustVolume && volumeFactor != 1.0)
            k.m_fVolume = float(bForward ? k.m_fVolume * volumeFactor : k.m_fVolume / volumeFactor);
    }
    (void)pMerch;
    (void)eType;
    return true;
}
