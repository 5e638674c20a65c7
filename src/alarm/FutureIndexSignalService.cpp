/*
 * Quotes, clock ticks and minute history enter one queue under m_Mutex, and a single worker thread
 * takes them in order, so the bars need no lock of their own. A quote or clock tick first closes
 * the bars whose time is over; each close runs the indicators over the closed bars, and each
 * signal becomes a numbered record and a JSON text for the sink. Start has to come before anything
 * is pushed, because events are dropped while no worker runs. The user's choice and settings stay
 * apart from the worker; records alone cross over, copied under m_RecordMutex at login.
 */
#include "alarm/FutureIndexSignalService.h"

#include "commonlib/CodeConvert.h"
#include "commonlib/CodeFile.h"
#include "commonlib/Json.h"
#include "commonlib/UserFile.h"
#include "damagedfile.h"
#include "shlwapi.h"
#include "winfile.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

namespace {

// Exponential averages of a series, seeded with its first value.
std::vector<double> FiSignalEma(const std::vector<double>& a, int n)
{
    // The smoothing factor is 2 / (n + 1): with n = 5 it is 1/3, so the series 10, 13 gives 10,
    // 11. An empty series gives an empty result.
    std::vector<double> out(a.size());
    const double k = 2.0 / (n + 1);
    for (size_t i = 0; i < a.size(); ++i)
        out[i] = i == 0 ? a[0] : out[i - 1] + k * (a[i] - out[i - 1]);
    return out;
}

// 1 when a - b turns from not above to above zero at the last value, 2 for the reverse.
int FiSignalCross(const std::vector<double>& a, const std::vector<double>& b)
{
    // Two values are needed to see a change of side. b must be at least as long as a, since both
    // are read at a's last two positions.
    const size_t n = a.size();
    if (n < 2)
        return 0;
    // Differences of -0.2 then 0.1 give 1. Exactly zero belongs to both "before" sides and to
    // neither "after" side: 0.1 then 0 gives nothing, and a following -0.1 then gives 2.
    const double prev = a[n - 2] - b[n - 2], now = a[n - 1] - b[n - 1];
    if (prev <= 0 && now > 0)
        return 1;
    if (prev >= 0 && now < 0)
        return 2;
    return 0;
}

// Buying against selling volume over the last n bars ending at i, in percent (100: even).
double FiSignalVolumeRatio(const std::vector<T_SignalBar>& a, size_t i, size_t n, bool bBuying)
{
    // A bar that closes level with the one before it adds its volume to neither side.
    double up = 0, down = 0;
    // The inner min keeps the unsigned start index from wrapping below zero. For n = 10, i = 29
    // covers bars 20 to 29, while i = 4 covers bars 0 to 4.
    for (size_t k = i + 1 - std::min(n, i + 1); k <= i; ++k) {
        // The first bar has no earlier close to compare with, so its own open stands in.
        const double prev = k > 0 ? a[k - 1].m_fClose : a[k].m_fOpen;
        if (a[k].m_fClose > prev)
            up += a[k].m_fVolume;
        else if (a[k].m_fClose < prev)
            down += a[k].m_fVolume;
    }
    const double num = bBuying ? up : down, den = bBuying ? down : up;
    // With nothing on the other side there is no quotient: 1000 ranks as clearly one-sided, above
    // the level the caller tests, and 100 as even when neither side traded.
    if (den <= 0)
        return num > 0 ? 1000.0 : 100.0;
    return 100.0 * num / den;
}

std::string FiSignalText(const CString& s) { return UnicodeToUtf8(s.GetString()); }

}  // namespace

constexpr int CFutureIndexSignalService::kPeriodMinutes[4];

// Works from the bars alone and keeps nothing between calls. Each test compares the last bar with
// the state one bar earlier, so a condition that merely persists does not fire again at every
// close.
std::vector<T_FiredSignal> CFutureIndexSignalService::SignalsAtClose(const std::vector<T_SignalBar>& aBars)
{
    std::vector<T_FiredSignal> out;
    // Averages need a start before their crosses mean anything.
    constexpr size_t kMinBars = 30;
    // The minimum also covers the index arithmetic below: the channel test for the bar before last
    // reaches back to n - 22, which would wrap around for fewer than 22 bars.
    const size_t n = aBars.size();
    if (n < kMinBars)
        return out;
    std::vector<double> close(n);
    for (size_t i = 0; i < n; ++i)
        close[i] = aBars[i].m_fClose;

    // Stelmar: the fast trend line (5) crossing the slow one (20).
    if (int d = FiSignalCross(FiSignalEma(close, 5), FiSignalEma(close, 20)))
        out.push_back({L"tqzn", d});

    // Brisca: the close breaking out of the channel of the 20 bars before it, for the first bar.
    auto breakout = [&](size_t i) {
        // Bar i stays out of its own channel, as a close cannot normally exceed its own bar's
        // high. Touching the edge is no breakout, since both comparisons are strict.
        double hi = -1e300, lo = 1e300;
        for (size_t k = i - 20; k < i; ++k) {
            hi = std::max(hi, aBars[k].m_fHigh);
            lo = std::min(lo, aBars[k].m_fLow);
        }
        return close[i] > hi ? 1 : close[i] < lo ? 2 : 0;
    };
    const int iBreak = breakout(n - 1);
    // A second close above the channel in a row is silent, but an upward break right after a
    // downward one fires, because the directions differ.
    if (iBreak && breakout(n - 2) != iBreak)
        out.push_back({L"brc", iBreak});

    // Main-force buying and selling: the volume of rising bars over falling ones (ten bars)
    // passing twice the other side's.
    constexpr double kLevel = 200.0;
    // Both windows hold ten bars, one ending a bar earlier. If rising against falling volume goes
    // from 480 : 240 (200, not yet above) to 500 : 240 (about 208), the signal fires.
    if (FiSignalVolumeRatio(aBars, n - 1, 10, true) > kLevel && FiSignalVolumeRatio(aBars, n - 2, 10, true) <= kLevel)
        out.push_back({L"zlxc2", 1});
    if (FiSignalVolumeRatio(aBars, n - 1, 10, false) > kLevel && FiSignalVolumeRatio(aBars, n - 2, 10, false) <= kLevel)
        out.push_back({L"zlch", 2});

    // MACD (12, 26, 9): DIFF crossing DEA.
    {
        // Both averages begin at the first close, so DIFF and its own nine-bar average begin at
        // zero, and the early values say little.
        const std::vector<double> e12 = FiSignalEma(close, 12), e26 = FiSignalEma(close, 26);
        std::vector<double> dif(n);
        for (size_t i = 0; i < n; ++i)
            dif[i] = e12[i] - e26[i];
        if (int d = FiSignalCross(dif, FiSignalEma(dif, 9)))
            out.push_back({L"macd", d});
    }

    // KDJ (9, 3, 3): K crossing D, upwards below 20, downwards with D above 80.
    {
        std::vector<double> k(n), d(n);
        // K and D start from the neutral middle, and the recursion runs from the oldest bar, so
        // the start value fades with each bar.
        double kv = 50, dv = 50;
        for (size_t i = 0; i < n; ++i) {
            double hi = -1e300, lo = 1e300;
            // The first eight bars use as many bars as there are, up to nine, with the same guard
            // against wrapping.
            for (size_t j = i + 1 - std::min<size_t>(9, i + 1); j <= i; ++j) {
                hi = std::max(hi, aBars[j].m_fHigh);
                lo = std::min(lo, aBars[j].m_fLow);
            }
            // A window without any range would divide by zero; it counts as the middle value
            // instead.
            const double rsv = hi > lo ? (close[i] - lo) / (hi - lo) * 100.0 : 50.0;
            // D is smoothed from the K just computed, so K has to come first. From 50 and 50, a
            // raw value of 80 gives K = 60 and D of about 53.3.
            kv = kv * 2 / 3 + rsv / 3;
            dv = dv * 2 / 3 + kv / 3;
            k[i] = kv;
            d[i] = dv;
        }
        // On an upward cross D lies below K, so K under 20 means both are. On a downward cross
        // only D has to be above 80; K may already have fallen lower.
        const int c = FiSignalCross(k, d);
        if (c == 1 && k[n - 1] < 20)
            out.push_back({L"kdj", 1});
        else if (c == 2 && d[n - 1] > 80)
            out.push_back({L"kdj", 2});
    }
    return out;
}

std::string CFutureIndexSignalService::BuildPushJson(const T_FutureAlarmRecord& Record, __time64_t tTime)
{
    // The record is written as JSON text of its own, encoded, and then carried as one string
    // inside the outer message, so a reader has to decode and parse twice.
    Json::Value Rec;
    Rec["id"] = Record.m_iId;
    Rec["m"] = Record.m_iMarketId;
    Rec["c"] = FiSignalText(Record.m_StrCode);
    Rec["n"] = FiSignalText(Record.m_StrSignal);
    Rec["f"] = Record.m_iDirection;
    Rec["cy"] = Record.m_iPeriod;
    // The time travels as decimal text, unlike the other numbers, which keeps the 64-bit value
    // independent of how a reader handles JSON numbers.
    Rec["t"] = std::to_string(static_cast<long long>(tTime));
    Rec["p"] = static_cast<double>(Record.m_fPrice);
    Json::FastWriter Writer;
    std::string strRec = Writer.write(Rec);
    // FastWriter ends its text with a newline. It has to go before the encoding, or it would
    // become part of the encoded record.
    while (!strRec.empty() && strRec.back() == '\n')
        strRec.pop_back();
    Json::Value Root;
    Root["fc"] = "6";
    Root["data"]["Infotypecode"] = 600;
    Root["data"]["exdata"] = CCodeFile::EnCodeString(strRec);
    std::string strOut = Writer.write(Root);
    while (!strOut.empty() && strOut.back() == '\n')
        strOut.pop_back();
    return strOut;
}

CFutureIndexSignalService::CFutureIndexSignalService() = default;

// The worker's lambda holds this, so the thread must be joined before the members it uses are
// destroyed.
CFutureIndexSignalService::~CFutureIndexSignalService() { Stop(); }

void CFutureIndexSignalService::Start(PushSink Sink)
{
    // Any earlier worker is joined first, so no thread is reading m_Sink when it is replaced.
    // Bars, records and the next number are kept across a restart.
    Stop();
    m_Sink = std::move(Sink);
    {
        // The flag has to be cleared before the thread starts, otherwise Run would see the stop
        // and leave at once.
        std::lock_guard<std::mutex> Guard(m_Mutex);
        m_bStop = false;
    }
    m_Thread = std::thread([this] { Run(); });
}

void CFutureIndexSignalService::Stop()
{
    {
        // Setting the flag under the mutex keeps the worker from missing it between its test and
        // its wait. Events not yet taken are discarded here.
        std::lock_guard<std::mutex> Guard(m_Mutex);
        m_bStop = true;
        m_Queue.clear();
    }
    m_Wake.notify_all();
    // The event in hand is still finished, so the sink can be called until the join returns. Stop
    // must not be called from the sink: a thread cannot join itself. Before the first Start, or
    // after an earlier Stop, there is nothing to join.
    if (m_Thread.joinable())
        m_Thread.join();
    // Releases callers waiting for idle, whose condition also accepts a stop.
    m_Idle.notify_all();
}

void CFutureIndexSignalService::PushQuote(int iMarketId, const CString& StrCode, __time64_t tTime, double fPrice,
                                          double fVolumeTotal)
{
    // Written as a negation so that NaN is refused too, as any comparison with it is false;
    // isfinite then refuses infinity.
    if (!(fPrice > 0) || !std::isfinite(fPrice))
        return;  // no trade yet
    T_Event e;
    e.m_eKind = T_Event::EQuote;
    e.m_iMarketId = iMarketId;
    e.m_StrCode = StrCode;
    e.m_tTime = tTime;
    e.m_fPrice = fPrice;
    e.m_fVolumeTotal = fVolumeTotal;
    Enqueue(std::move(e));
}

void CFutureIndexSignalService::PushClock(__time64_t tTime)
{
    // The kind is left at its default, EClock.
    T_Event e;
    e.m_tTime = tTime;
    Enqueue(std::move(e));
}

void CFutureIndexSignalService::SeedMinuteBars(int iMarketId, const CString& StrCode, std::vector<T_SignalBar> aMinutes,
                                               __time64_t tNow)
{
    T_Event e;
    e.m_eKind = T_Event::ESeed;
    e.m_iMarketId = iMarketId;
    e.m_StrCode = StrCode;
    // tNow travels as the event's time; Seed uses it to tell finished bars from the one still
    // forming.
    e.m_tTime = tNow;
    e.m_aMinutes = std::move(aMinutes);
    Enqueue(std::move(e));
}

void CFutureIndexSignalService::Enqueue(T_Event&& Event)
{
    {
        // Without a running worker nobody would empty the queue, so the event is dropped rather
        // than left to keep WaitIdle waiting.
        std::lock_guard<std::mutex> Guard(m_Mutex);
        if (m_bStop || !m_Thread.joinable())
            return;
        m_Queue.push_back(std::move(Event));
    }
    m_Wake.notify_one();
}

std::vector<T_SignalBar> CFutureIndexSignalService::GetClosedBars(int iMarketId, const CString& StrCode, int iPeriod)
{
    // The worker touches the bars only between taking an event and going idle.
    std::unique_lock<std::mutex> Lock(m_Mutex);
    // Must not be called from the sink: the worker counts as busy during that call, so the wait
    // would not end before a stop.
    m_Idle.wait(Lock, [&] { return (m_Queue.empty() && !m_bBusy) || m_bStop; });
    // The lock is held through lookup and copy, so an idle worker cannot take a new event
    // meanwhile. find, unlike the index operator, adds no entry for an unknown future.
    auto it = m_mapMerchs.find({iMarketId, StrCode});
    if (it == m_mapMerchs.end() || iPeriod < 1 || iPeriod > 4)
        return {};
    return it->second.m_aSeries[iPeriod - 1].m_aClosed;
}

std::vector<CString> CFutureIndexSignalService::GetWatchedCodes() const
{
    std::vector<CString> out;
    int iPos = 0;
    for (;;) {
        // Tokenize moves iPos on and makes it negative when no token is left, so iPos, not an
        // empty text, ends the loop. "A,B,A" gives A, B: the first appearance sets the order.
        const CString StrCode = m_Info.m_StrMerchCodes.Tokenize(L",", iPos);
        if (iPos < 0)
            break;
        if (!StrCode.IsEmpty() && std::find(out.begin(), out.end(), StrCode) == out.end())
            out.push_back(StrCode);
    }
    return out;
}

void CFutureIndexSignalService::WaitIdle()
{
    std::unique_lock<std::mutex> Lock(m_Mutex);
    // Events that others push during the wait prolong it, since the whole queue has to be empty.
    m_Idle.wait(Lock, [&] { return (m_Queue.empty() && !m_bBusy) || m_bStop; });
}

void CFutureIndexSignalService::Run()
{
    std::unique_lock<std::mutex> Lock(m_Mutex);
    for (;;) {
        // The condition is tested before sleeping and after each wake-up, so events queued earlier
        // are found and spurious wake-ups do no harm.
        m_Wake.wait(Lock, [&] { return m_bStop || !m_Queue.empty(); });
        if (m_bStop)
            break;
        T_Event e = std::move(m_Queue.front());
        m_Queue.pop_front();
        // Marked busy under the same lock that removes the event; otherwise a waiter could see an
        // empty queue and take the worker for idle with an event still in hand.
        m_bBusy = true;
        // The bars, the indicators and the sink are worked without the lock, so threads pushing
        // quotes are not held up.
        Lock.unlock();
        Handle(e);
        Lock.lock();
        m_bBusy = false;
        if (m_Queue.empty())
            m_Idle.notify_all();
    }
    m_bBusy = false;
    m_Idle.notify_all();
}

void CFutureIndexSignalService::Handle(const T_Event& Event)
{
    // A clock tick concerns every future seen so far, so bars also close for those that have
    // stopped trading.
    if (Event.m_eKind == T_Event::EClock) {
        for (auto& [Key, Merch] : m_mapMerchs)
            CloseDue(Key.first, Key.second, Merch, Event.m_tTime);
        return;
    }
    if (Event.m_eKind == T_Event::ESeed) {
        Seed(Event);
        return;
    }
    T_Merch& Merch = m_mapMerchs[{Event.m_iMarketId, Event.m_StrCode}];
    // Due bars close before the price is added: a quote at 10:05:00 belongs to the next
    // five-minute bar, not to the one that began at 10:00.
    CloseDue(Event.m_iMarketId, Event.m_StrCode, Merch, Event.m_tTime);
    if (!Merch.m_tLiveFrom)
        Merch.m_tLiveFrom = Event.m_tTime;
    // The day's total volume restarts with a new day.
    double fVolume = 0;
    // Quotes carry running totals, so a bar gets the difference. Totals of 1000, 1040 and then 15
    // add 0, 40 and 0: the first has no predecessor (-1), and the drop only sets a new base.
    if (Merch.m_fLastVolumeTotal >= 0 && Event.m_fVolumeTotal >= Merch.m_fLastVolumeTotal)
        fVolume = Event.m_fVolumeTotal - Merch.m_fLastVolumeTotal;
    Merch.m_fLastVolumeTotal = Event.m_fVolumeTotal;
    for (int p = 0; p < 4; ++p) {
        T_Series& s = Merch.m_aSeries[p];
        const __time64_t tLen = __time64_t(kPeriodMinutes[p]) * 60;
        // A bar opens with a quote, never by time alone, so spans without quotes leave gaps rather
        // than empty bars.
        if (!s.m_bOpen) {
            s.m_Current = T_SignalBar{};
            // Rounds down to a multiple of the period: with 180 seconds, 1000 becomes 900. The
            // second modulo keeps the rounding downward for negative times as well.
            s.m_Current.m_tStart = Event.m_tTime - (Event.m_tTime % tLen + tLen) % tLen;
            s.m_Current.m_fOpen = s.m_Current.m_fHigh = s.m_Current.m_fLow = Event.m_fPrice;
            s.m_bOpen = true;
        }
        T_SignalBar& b = s.m_Current;
        b.m_fHigh = std::max(b.m_fHigh, Event.m_fPrice);
        b.m_fLow = std::min(b.m_fLow, Event.m_fPrice);
        b.m_fClose = Event.m_fPrice;
        b.m_fVolume += fVolume;
    }
}

void CFutureIndexSignalService::Seed(const T_Event& Event)
{
    // The cut is the start of the minute of the first live quote: when that came at 10:00:25,
    // history is used up to the 09:59 bar. Without live quotes it lies one second past the
    // hand-over, so a minute starting just then still counts.
    T_Merch& Merch = m_mapMerchs[{Event.m_iMarketId, Event.m_StrCode}];
    // A minute the live quotes have begun is theirs; without them the history runs to now.
    const __time64_t tCut = Merch.m_tLiveFrom ? Merch.m_tLiveFrom - (Merch.m_tLiveFrom % 60 + 60) % 60 : Event.m_tTime + 1;
    // Each period is built from the same minutes in two steps: fold them into bars of its length,
    // then fit those around what the series already holds.
    for (int p = 0; p < 4; ++p) {
        const __time64_t tLen = __time64_t(kPeriodMinutes[p]) * 60;
        std::vector<T_SignalBar> aBars;
        for (const T_SignalBar& m : Event.m_aMinutes) {
            if (m.m_tStart >= tCut || !(m.m_fClose > 0) || !std::isfinite(m.m_fClose))
                continue;
            const __time64_t tStart = m.m_tStart - (m.m_tStart % tLen + tLen) % tLen;
            // Keeps aBars in ascending order, on which the insertion at the front below relies.
            if (!aBars.empty() && aBars.back().m_tStart > tStart)
                continue;  // out of order
            // The first minute of a bar is copied whole and so supplies the open; later ones only
            // widen the range, replace the close and add volume. The minutes 10:00, 10:01 and
            // 10:02 make one three-minute bar.
            if (aBars.empty() || aBars.back().m_tStart != tStart) {
                aBars.push_back(m);
                aBars.back().m_tStart = tStart;
                continue;
            }
            T_SignalBar& b = aBars.back();
            b.m_fHigh = std::max(b.m_fHigh, m.m_fHigh);
            b.m_fLow = std::min(b.m_fLow, m.m_fLow);
            b.m_fClose = m.m_fClose;
            b.m_fVolume += m.m_fVolume;
        }
        T_Series& s = Merch.m_aSeries[p];
        // Only what is older than the bars the series holds; the open bar takes its earlier minutes.
        const __time64_t tFirst = !s.m_aClosed.empty() ? s.m_aClosed.front().m_tStart
                                  : s.m_bOpen          ? s.m_Current.m_tStart
                                                       : std::numeric_limits<__time64_t>::max();
        std::vector<T_SignalBar> aHistory;
        for (const T_SignalBar& b : aBars) {
            // For an empty series tFirst is the largest possible time, so every bar passes.
            if (b.m_tStart < tFirst) {
                // With a hand-over at 10:07, the five-minute bar of 10:00 ended at 10:05 and is
                // history; the one of 10:05 is still forming and becomes the open bar if there is
                // none.
                if (b.m_tStart + tLen <= Event.m_tTime)
                    aHistory.push_back(b);
                else if (!s.m_bOpen) {
                    s.m_Current = b;  // still forming: the live quotes go on with it
                    s.m_bOpen = true;
                }
            } else if (s.m_bOpen && s.m_aClosed.empty() && b.m_tStart == s.m_Current.m_tStart) {
                // The history is the earlier part of this bar, so it supplies the open, while the
                // close stays with the later live quotes. Minutes from the cut on were left out
                // above, so live volume is not counted twice.
                T_SignalBar& c = s.m_Current;
                c.m_fOpen = b.m_fOpen;
                c.m_fHigh = std::max(c.m_fHigh, b.m_fHigh);
                c.m_fLow = std::min(c.m_fLow, b.m_fLow);
                c.m_fVolume += b.m_fVolume;
            }
        }
        s.m_aClosed.insert(s.m_aClosed.begin(), aHistory.begin(), aHistory.end());
        // Trims from the old end: of 1000 one-minute bars the newest 400 remain.
        if (s.m_aClosed.size() > kKeptBars)
            s.m_aClosed.erase(s.m_aClosed.begin(), s.m_aClosed.begin() + (s.m_aClosed.size() - kKeptBars));
    }
}

void CFutureIndexSignalService::CloseDue(int iMarketId, const CString& StrCode, T_Merch& Merch, __time64_t tTime)
{
    for (int p = 0; p < 4; ++p) {
        T_Series& s = Merch.m_aSeries[p];
        const __time64_t tLen = __time64_t(kPeriodMinutes[p]) * 60;
        // The end is exclusive: a five-minute bar of 10:00 closes once the time reaches 10:05:00.
        // As a series has one open bar, a call closes at most one per period, however far the time
        // has jumped.
        if (!s.m_bOpen || tTime < s.m_Current.m_tStart + tLen)
            continue;
        // Clearing the flag makes the next quote start a new bar; m_Current keeps its values until
        // then, and Emit below still reads them.
        s.m_bOpen = false;
        s.m_aClosed.push_back(s.m_Current);
        if (s.m_aClosed.size() > kKeptBars)
            s.m_aClosed.erase(s.m_aClosed.begin());
        // The bar has to be among the closed ones first, since the signals are judged at the last
        // of them. The period number is the index plus one.
        for (const T_FiredSignal& Signal : SignalsAtClose(s.m_aClosed))
            Emit(iMarketId, StrCode, p + 1, s.m_Current, Signal);
    }
}

void CFutureIndexSignalService::Emit(int iMarketId, const CString& StrCode, int iPeriod, const T_SignalBar& Bar,
                                     const T_FiredSignal& Signal)
{
    T_FutureAlarmRecord r;
    // Numbers run across all futures and periods; the worker's thread alone draws them.
    r.m_iId = m_iNextId++;
    r.m_iMarketId = iMarketId;
    r.m_StrCode = StrCode;
    r.m_iPeriod = iPeriod;
    r.m_StrSignal = Signal.m_StrKey;
    r.m_iDirection = Signal.m_iDirection;
    r.m_fPrice = Bar.m_fClose;
    // The signal bears the nominal end of its bar, not the time of the quote that closed it:
    // 10:05:00 for the five-minute bar of 10:00, even if the next quote came later.
    const __time64_t tClose = Bar.m_tStart + __time64_t(kPeriodMinutes[iPeriod - 1]) * 60;
    struct tm t {};
    // The text is in local time; if the conversion fails it stays empty and the record is kept all
    // the same.
    if (_localtime64_s(&t, &tClose) == 0)
        r.m_StrTime.Format(L"%04d-%02d-%02d %02d:%02d:%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour,
                           t.tm_min, t.tm_sec);
    {
        // Login copies the list from another thread. The lock ends before the sink is called, so a
        // slow sink does not hold Login up.
        std::lock_guard<std::mutex> Guard(m_RecordMutex);
        m_aRecords.push_back(r);
        if (m_aRecords.size() > kKeptRecords)
            m_aRecords.erase(m_aRecords.begin());
    }
    // Calling an empty function object would throw; without a sink the record is still kept for
    // the next login.
    if (m_Sink)
        m_Sink(BuildPushJson(r, tClose));
}

// ---- the user's stored choice ----

std::string CFutureIndexSignalService::SettingsToJson(const auth::T_FutureAlarmMerchAndIndexInfo& Info,
                                                      const auth::T_FutureAlarmWarningSetting& Setting)
{
    Json::Value Root;
    Root["merchs"] = FiSignalText(Info.m_StrMerchCodes);
    Root["enabled"] = Info.m_bEnabled;
    // Set as an array beforehand, so that a choice without indicators is written as an empty list
    // rather than left out.
    Root["index"] = Json::Value(Json::arrayValue);
    for (const auth::T_FutureAlarmIndexInfo& i : Info.m_aIndexInfo) {
        Json::Value v;
        v["key"] = FiSignalText(i.m_StrIndexKey);
        v["rise"] = FiSignalText(i.m_StrFirstPeriods);
        v["fall"] = FiSignalText(i.m_StrSecondPeriods);
        Root["index"].append(v);
    }
    Root["method"] = Setting.m_iWarningMethod;
    Root["tone"] = Setting.m_iWarningTone;
    Root["mobile"] = Setting.m_iMobileTone;
    Json::StyledWriter Writer;
    return Writer.write(Root);
}

bool CFutureIndexSignalService::SettingsFromJson(const std::string& strJson, auth::T_FutureAlarmMerchAndIndexInfo& Info,
                                                 auth::T_FutureAlarmWarningSetting& Setting)
{
    Json::Value Root;
    Json::Reader Reader;
    // Returns before Info or Setting is touched, so a failed read leaves the caller's values
    // alone. The object test has to precede the lookups by name, which need an object.
    if (!Reader.parse(strJson.data(), strJson.data() + strJson.size(), Root, false) || !Root.isObject())
        return false;
    // A missing member or one of another type reads as empty text, or as the given default for
    // numbers, so an incomplete file still loads.
    auto text = [](const Json::Value& v) { return v.isString() ? CString(Utf8ToUnicode(v.asString()).c_str()) : CString(); };
    auto number = [](const Json::Value& v, int def) { return v.isIntegral() ? v.asInt() : def; };
    // Starts from an empty choice, because the indicator entries below are appended to whatever is
    // there.
    Info = auth::T_FutureAlarmMerchAndIndexInfo{};
    Info.m_StrMerchCodes = text(Root["merchs"]);
    Info.m_bEnabled = Root["enabled"].isBool() && Root["enabled"].asBool();
    if (Root["index"].isArray())
        for (const Json::Value& v : Root["index"]) {
            if (!v.isObject())
                continue;
            Info.m_aIndexInfo.push_back({text(v["key"]), text(v["rise"]), text(v["fall"])});
        }
    Setting.m_iWarningMethod = number(Root["method"], 2);
    Setting.m_iWarningTone = number(Root["tone"], 1);
    Setting.m_iMobileTone = number(Root["mobile"], 2);
    return true;
}

void CFutureIndexSignalService::Login(const CString& StrSettingsFile, HWND hNotify)
{
    m_StrSettingsFile = StrSettingsFile;
    // Defaults come first, so nothing of a previous user's choice remains when the new user has no
    // file.
    m_Info = auth::T_FutureAlarmMerchAndIndexInfo{};
    m_Setting = auth::T_FutureAlarmWarningSetting{2, 1, 2};
    if (!StrSettingsFile.IsEmpty()) {
        // A file that does not read is set aside (the user told); the defaults then.
        std::string strText;
        // Only a file that was read but does not parse is set aside; any other read result just
        // leaves the defaults.
        if (ReadUserFile(StrSettingsFile, strText) == EUserFile::Loaded && !SettingsFromJson(strText, m_Info, m_Setting)) {
            platform::sys::SetAsideDamagedFile(StrSettingsFile);
            m_Info = auth::T_FutureAlarmMerchAndIndexInfo{};
            m_Setting = auth::T_FutureAlarmWarningSetting{2, 1, 2};
        }
    }
    {
        // The alarm centre gets this copy, as the worker goes on appending to m_aRecords and may
        // move its storage.
        std::lock_guard<std::mutex> Guard(m_RecordMutex);
        m_aBatch = m_aRecords;
    }
    // Posted last and not sent: the window handles the messages after the choice, settings and
    // batch are in place.
    if (hNotify && ::IsWindow(hNotify)) {
        ::PostMessage(hNotify, 0x1388, 0, 0);
        ::PostMessage(hNotify, 0x138A, 0, 0);
        ::PostMessage(hNotify, 0x1389, 0, 0);
    }
}

bool CFutureIndexSignalService::SaveSettings()
{
    // Without a settings file, as before the first login, a change lives in memory only.
    if (m_StrSettingsFile.IsEmpty())
        return false;
    // Takes the later of the two kinds of separator; ReverseFind gives -1 for one that is absent.
    // A bare file name or one directly under the root needs no folder made.
    const int iSlash = std::max(m_StrSettingsFile.ReverseFind(L'/'), m_StrSettingsFile.ReverseFind(L'\\'));
    if (iSlash > 0)
        ::SHCreateDirectoryExW(nullptr, m_StrSettingsFile.Left(iSlash), nullptr);
    return platform::sys::AtomicWriteFile(m_StrSettingsFile, SettingsToJson(m_Info, m_Setting));
}

bool CFutureIndexSignalService::StoreFutureAlarmMerchAndIndexInfo(const auth::T_FutureAlarmMerchAndIndexInfo* pInfo)
{
    if (!pInfo)
        return false;
    // The new choice holds from here on even when saving fails; false then means only that it is
    // not in the file.
    m_Info = *pInfo;
    return SaveSettings();
}

void CFutureIndexSignalService::StoreFutureAlarmWarningSetting(auth::T_FutureAlarmWarningSetting* pSetting)
{
    if (!pSetting)
        return;
    m_Setting = *pSetting;
    SaveSettings();
}

// Hands out the member itself, so the pointer is never null and its content changes with the next
// Login or store.
const auth::T_FutureAlarmMerchAndIndexInfo* CFutureIndexSignalService::GetFutureAlarmMerchAndIndexInfo() { return &m_Info; }

const auth::T_FutureAlarmWarningSetting* CFutureIndexSignalService::GetFutureAlarmWarningSetting() { return &m_Setting; }

void CFutureIndexSignalService::GetFutureAlarmRecordList(const T_FutureAlarmRecord** ppFirst, int* pCount)
{
    // The pointer leads into m_aBatch and holds until the next Login replaces it. Signals fired
    // since the last login are not in it. Either argument may be null.
    if (ppFirst)
        *ppFirst = m_aBatch.empty() ? nullptr : m_aBatch.data();
    if (pCount)
        *pCount = static_cast<int>(m_aBatch.size());
}

bool CFutureIndexSignalService::WriteRecordsCsv(const CString& StrPath, const std::vector<T_FutureAlarmRecord>& aRecords,
                                                const std::function<CString(const T_FutureAlarmRecord&)>& SignalName)
{
    static const wchar_t* const kPeriods[] = {L"1分钟", L"3分钟", L"5分钟", L"15分钟"};
    // Doubles the quotation marks inside a field and encloses the whole, as CSV expects: a"b
    // becomes "a""b". Commas within a name then do not split the column.
    auto quote = [](const CString& s) {
        CString q(s);
        q.Replace(L"\"", L"\"\"");
        return L"\"" + q + L"\"";
    };
    // The byte-order mark must be the very first bytes, so that spreadsheet programs recognise the
    // Chinese headings as UTF-8.
    std::string strOut = "\xEF\xBB\xBF";
    strOut += UnicodeToUtf8(L"时间,代码,周期,方向,指标,触发价\r\n");
    for (const T_FutureAlarmRecord& r : aRecords) {
        CString StrPrice;
        StrPrice.Format(L"%.2f", r.m_fPrice);
        // A period or direction outside the known values gives an empty field, which keeps the
        // column count. Without a naming function the signal's key is written.
        CString StrLine = quote(r.m_StrTime) + L"," + quote(r.m_StrCode) + L"," +
                          quote(r.m_iPeriod >= 1 && r.m_iPeriod <= 4 ? kPeriods[r.m_iPeriod - 1] : L"") + L"," +
                          quote(r.m_iDirection == 1 ? L"↑" : r.m_iDirection == 2 ? L"↓" : L"") + L"," +
                          quote(SignalName ? SignalName(r) : r.m_StrSignal) + L"," + StrPrice + L"\r\n";
        strOut += UnicodeToUtf8(StrLine.GetString());
    }
    // The whole text is built first and written in one go, so a failure cannot leave half a list
    // behind.
    return platform::sys::AtomicWriteFile(StrPath, strOut);
}
