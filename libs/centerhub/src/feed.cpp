/*
 * Answers data requests from the market engine and builds the pushes for followed merchandise.
 * Serve passes a request by its type to the matching method, which adds responses and quotes to a
 * Reply, or an error response. SetAttends sets what is followed; PushPass then takes what changed
 * since m_uSequence and adds quotes, new deals and the latest bars. The deal counters are shared
 * by ServeRealtimeTick, SetAttends and DealsAndBars, so that a deal already answered is not pushed
 * again. A K-line request can leave a subscription that lasts while its merchandise is followed.
 */
#include "commonlib/CodeFile.h"
#include "feed.h"

#include "text_util.h"
#include "wire.h"

#include "quotemodel/Merch.h"

#include <marketsim/calendar.h>
#include <marketsim/land_mines.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cwchar>
#include <limits>

namespace centerhub::detail {

namespace {

using marketsim::Date;

// Open ends for time ranges. A quarter of the 64-bit range is beyond any real time and still
// leaves room to add or subtract offsets without overflow.
constexpr std::int64_t kMinTime = std::numeric_limits<std::int64_t>::min() / 4;
constexpr std::int64_t kMaxTime = std::numeric_limits<std::int64_t>::max() / 4;
// A mine request with this count and list kind 0 asks for the content of the mine it names.
constexpr int kLandMineContentCount = 10000;
// Upper limit for the titles of one list request, whatever count is asked.
constexpr int kLandMineMaxCount = 1000;

// Keeps open ends open when a time becomes a date: times up to 0 give 0, and kMaxTime gives
// INT_MAX instead of going through the calendar conversion. In between, 86400 gives 19700102.
Date UtcDateOf(std::int64_t t)
{
    if (t <= 0)
        return 0;
    if (t >= kMaxTime)
        return INT_MAX;
    return GetGmtDate(CGmtTime(t));
}

bool IsFuturesKindFeed(marketsim::Kind k) { return k == marketsim::Kind::Future || k == marketsim::Kind::Option; }

// Bars have to be merged in time order, since close and open interest are taken from the later
// one. Open, time and average stay those of the first bar, so the callers set time and average
// themselves. High 10.2, low 10.0, volume 100 merged with 10.5, 10.1, 50 gives 10.5, 10.0, 150.
void Accumulate(CKLine& into, const CKLine& b, bool first)
{
    if (first) {
        into = b;
        return;
    }
    into.m_fPriceHigh = std::max(into.m_fPriceHigh, b.m_fPriceHigh);
    into.m_fPriceLow = std::min(into.m_fPriceLow, b.m_fPriceLow);
    into.m_fPriceClose = b.m_fPriceClose;
    into.m_fVolume += b.m_fVolume;
    into.m_fAmount += b.m_fAmount;
    into.m_fHold = b.m_fHold;
}

}  // namespace

// Several report fields share one engine field where the engine is not asked for their own: buy
// price, sell price and EMRFPeRate, for example, all rank by the last price. A field not listed
// sorts by code and is no error.
int RankFieldOf(int e)
{
    using F = marketsim::SortField;
    switch (e) {
    case EMRFRisePercent: case EMRFRatio: return int(F::ChangePercent);
    case EMRFRiseRate: return int(F::RiseSpeed);
    case EMRFVolumeRate: return int(F::VolumeRatio);
    case EMRFBuySellRate: return int(F::BidRatio);
    case EMRFRiseValue: case EMRFField22: return int(F::Change);
    case EMRFPriceNew: case EMRFBuyPrice: case EMRFSellPrice: case EMRFPeRate: return int(F::Last);
    case EMRFPriceAvg: return int(F::Average);
    case EMRFVolumeCur: return int(F::CurVolume);
    case EMRFVolumeTotal: case EMRFBuySellVolumeRate: return int(F::Volume);
    case EMRFPriceOpen: return int(F::Open);
    case EMRFPricePrevClose: case EMRFPricePrev: return int(F::PrevClose);
    case EMRFPriceHigh: return int(F::High);
    case EMRFPriceLow: return int(F::Low);
    case EMRFAmountTotal: case EMRFCapticalFlow: return int(F::Amount);
    case EMRFAmplitude: return int(F::Amplitude);
    case EMRFHoldTotal: case EMRFField27: return int(F::OpenInterest);
    case EMRFTradeRate: return int(F::Turnover);
    case EMRFFinanceFirst: case EMRFFinanceFirst + 1: return int(F::MarketValue);
    case EMRFWarrantLeverage: return int(F::WarrantGearing);
    case EMRFWarrantPremium: return int(F::WarrantPremium);
    default: return int(F::Code);
    }
}

// The per-merchandise arrays are indexed by the position in the universe and sized once here.
// Starting at the engine's current sequence means the first push pass brings just what changes
// from now on.
Feed::Feed(marketsim::Engine& engine) : m_Engine(engine), m_Universe(engine.GetUniverse())
{
    const size_t n = m_Universe.Merchs().size();
    m_aAttendMask.assign(n, 0);
    m_aTickCount.assign(n, 0);
    m_aTickDay.assign(n, 0);
    m_uSequence = m_Engine.Sequence();
}

// A negative result means the code is unknown in that market; callers test for it before turning
// the index into an unsigned one.
int Feed::Find(int iMarketId, const CString& StrCode) const
{
    return m_Universe.Find(iMarketId, ToUtf8(StrCode));
}

// Schedules are cached by trading profile and day, so merchandise with the same profile shares an
// entry. The returned reference points into the cache: a later call for another day or profile may
// empty it, so don't hold the reference across such a call.
const marketsim::DaySchedule& Feed::Schedule(std::uint32_t idx, Date day)
{
    const auto& m = m_Universe.Merchs()[idx];
    const auto key = std::make_pair(m.profile, day);
    auto it = m_mapSchedules.find(key);
    if (it != m_mapSchedules.end())
        return it->second;
    // Bounds the cache in the simplest way: a miss with more than 2000 entries drops them all, and
    // they are worked out again when needed.
    if (m_mapSchedules.size() > 2000)
        m_mapSchedules.clear();
    return m_mapSchedules.emplace(key, marketsim::ScheduleOf(m_Universe.ProfileOf(m), day)).first->second;
}

QuoteRecord Feed::MakeRecord(const marketsim::Quote& q)
{
    QuoteRecord r;
    r.quote = q;
    const auto& m = m_Universe.Merchs()[q.merchIndex];
    // A volume ratio needs deals, a base volume to compare with and a trading day to find the
    // schedule; without one of them the record keeps its default.
    if (q.tickCount > 0 && m.baseVolume > 0 && q.tradingDay)
        r.volumeRate = float(marketsim::VolumeRatioOf(q, m, Schedule(q.merchIndex, q.tradingDay), m_Engine.Now()));
    return r;
}

// The codes used in this class: 1 unsupported request, 2 unknown merchandise or series, 3 unknown
// market, 4 unknown block, 5 no such data for this merchandise.
void Feed::Error(Reply& r, const CMmiCommBase& req, int code, const wchar_t* text)
{
    auto e = std::make_unique<CMmiRespError>();
    e->m_iCommunicationId = r.id;
    e->m_eReqCommType = req.GetCommType();
    e->m_iErrorCode = code;
    e->m_StrErrorMsg = text;
    r.resps.push_back(std::move(e));
}

Reply Feed::Serve(const CMmiCommBase& req)
{
    // The id and type are set first because the methods below stamp r.id on the responses they
    // make.
    Reply r;
    r.id = req.m_iCommunicationId;
    r.reqType = req.GetCommType();
    if (auto* p = MmiCast<CMmiReqRealtimePrice>(&req))
        ServeRealtimePrice(*p, r);
    else if (auto* p = MmiCast<CMmiReqRealtimeTick>(&req))
        ServeRealtimeTick(*p, r);
    else if (auto* p = MmiCast<CMmiReqMerchKLine>(&req))
        ServeKLine(*p, r);
    else if (auto* p = MmiCast<CMmiReqSpecificPeriodMerchKLine>(&req))
        ServeSpecificPeriod(*p, r);
    else if (auto* p = MmiCast<CMmiReqMerchTimeSales>(&req))
        ServeTimeSales(*p, r);
    else if (auto* p = MmiCast<CMmiReqPublicFile>(&req))
        ServePublicFile(*p, r);
    else if (auto* p = MmiCast<CMmiReqReport>(&req))
        ServeReport(*p, r);
    else if (auto* p = MmiCast<CMmiReqBlockReport>(&req))
        ServeBlockReport(*p, r);
    else if (auto* p = MmiCast<CMmiNewsReqLandMine>(&req))
        ServeLandMine(*p, r);
    else if (auto* p = MmiCast<CMmiReqMarketSnapshot>(&req))
        ServeMarketSnapshot(*p, r);
    else if (auto* p = MmiCast<CMmiReqRealtimeLevel2>(&req))
        ServeRealtimeLevel2(*p, r);
    else if (auto* p = MmiCast<CMmiReqMerchSummary>(&req))
        ServeMerchSummary(*p, r);
    else if (auto* p = MmiCast<CMmiReqNoSingleMarketReport>(&req))
        ServeNoSingleMarketReport(*p, r);
    else if (auto* p = MmiCast<CMmiReqFiveRiseReport>(&req)) {
        // An unknown market leaves the list empty, which AnswerFiveRise turns into the "unknown
        // market" error.
        std::vector<std::int32_t> markets;
        if (m_Universe.FindMarket(p->m_iMarketId))
            markets.push_back(p->m_iMarketId);
        auto resp = std::make_unique<CMmiRespReport>();
        resp->m_iMarketId = p->m_iMarketId;
        AnswerFiveRise(*p, markets, std::move(resp), r);
    } else if (auto* p = MmiCast<CMmiReqNoSingleMarketFiveRiseReport>(&req)) {
        auto resp = std::make_unique<CMmiRespNoSingleMarketReport>();
        resp->m_StrMarketList = p->m_StrMarketList;
        AnswerFiveRise(*p, MarketsOfList(m_Universe, p->m_StrMarketList), std::move(resp), r);
    } else if (ServeNews(req, r)) {
    } else if (!ServeHkDetail(req, r))
        Error(r, req, 1, L"unsupported request");
    // The reply can be empty without an error: a public file the asker already holds and the news
    // push registrations add no response.
    return r;
}

// Prices travel as quote records in r.quotes, not as a response object. Unknown keys are dropped
// silently, so three keys with one unknown bring two quotes; the error comes only when nothing was
// found.
void Feed::ServeRealtimePrice(const CMmiReqRealtimePrice& req, Reply& r)
{
    CArray<CMerchKey, const CMerchKey&> keys;
    req.GetAllMerchKeys(keys);
    for (int i = 0; i < int(keys.GetSize()); ++i) {
        const int idx = Find(keys[i].m_iMarketId, keys[i].m_StrMerchCode);
        marketsim::Quote q;
        if (idx >= 0 && m_Engine.GetQuote(std::uint32_t(idx), q))
            r.quotes.push_back(MakeRecord(q));
    }
    if (r.quotes.empty())
        Error(r, req, 2, L"unknown merchandise");
}

void Feed::ServeRealtimeTick(const CMmiReqRealtimeTick& req, Reply& r)
{
    CArray<CMerchKey, const CMerchKey&> keys;
    req.GetAllMerchKeys(keys);
    for (int i = 0; i < int(keys.GetSize()); ++i) {
        const int idx = Find(keys[i].m_iMarketId, keys[i].m_StrMerchCode);
        if (idx < 0)
            continue;
        const auto& m = m_Universe.Merchs()[size_t(idx)];
        const auto page = m_Engine.Ticks(m.Key(), 0, std::numeric_limits<size_t>::max(), 0);
        auto resp = std::make_unique<CMmiRespRealtimeTick>();
        resp->m_iCommunicationId = r.id;
        resp->m_iMarketId = keys[i].m_iMarketId;
        resp->m_StrMerchCode = keys[i].m_StrMerchCode;
        // Size 0 with the number of deals as the grow step, so that the Add calls below need not
        // enlarge the array one deal at a time.
        resp->m_aTicks.SetSize(0, INT_PTR(page.ticks.size()));
        for (const auto& t : page.ticks)
            resp->m_aTicks.Add(TickToCTick(t));
        // For followed merchandise the push counter moves to what this answer covers. After an
        // answer with 120 deals, the next push starts with the 121st; without this the asker would
        // get deals twice.
        if (m_aAttendMask[size_t(idx)]) {
            m_aTickCount[size_t(idx)] = std::uint32_t(page.total);
            m_aTickDay[size_t(idx)] = m_Engine.TradingDay(m.Key());
        }
        r.resps.push_back(std::move(resp));
    }
    if (r.resps.empty())
        Error(r, req, 2, L"unknown merchandise");
}

std::vector<CKLine> Feed::DayBars(std::uint32_t idx, Date from, Date to)
{
    const auto& m = m_Universe.Merchs()[idx];
    const auto bars = m_Engine.DayBars(m.Key(), from, to);
    std::vector<CKLine> out;
    out.reserve(bars.size());
    for (const auto& b : bars)
        out.push_back(BarToKLine(b, true, m.multiplier, IsFuturesKindFeed(m.kind)));
    return out;
}

// One-minute bars are converted one to one; longer ones are grouped by trading minute, so a break
// between sessions takes no place in the count. Minutes without a bar are not filled in.
std::vector<CKLine> Feed::MinuteBarsOfDay(std::uint32_t idx, E_KLineTypeBase type, Date day)
{
    const auto& m = m_Universe.Merchs()[idx];
    const auto bars = m_Engine.MinuteBars(m.Key(), day);
    std::vector<CKLine> out;
    const bool fut = IsFuturesKindFeed(m.kind);
    // The averages divide by the multiplier, so a missing one counts as 1.
    const double mult = m.multiplier > 0 ? m.multiplier : 1.0;
    // A minute bar's average is the day's running average up to its close (the intraday
    // chart's average line), not the bar's own: amount and volume summed from the first bar.
    auto RunningAverage = [mult](std::vector<CKLine>& v) {
        double vol = 0, amount = 0;
        for (auto& k : v) {
            vol += k.m_fVolume;
            amount += k.m_fAmount;
            // Until something has traded there is nothing to divide by and the close stands in.
            // With a multiplier of 1, 100 at 10 followed by 300 at 11 gives 10.00 and then (1000 +
            // 3300) / 400 = 10.75.
            k.m_fPriceAvg = vol > 0 ? float(amount / (vol * mult)) : k.m_fPriceClose;
        }
    };
    if (type == EKTBMinute) {
        out.reserve(bars.size());
        for (const auto& b : bars)
            out.push_back(BarToKLine(b, false, m.multiplier, fut));
        RunningAverage(out);
        return out;
    }
    // 5-minute and hour bars: trading minutes counted from the day's first session.
    const int n = type == EKTB5Min ? 5 : 60;
    const auto& s = Schedule(idx, day);
    int group = -1;
    for (const auto& b : bars) {
        // A bar outside the day's sessions has no trading minute and is left out.
        const int mi = s.MinuteIndexAt(b.time);
        if (mi < 0)
            continue;
        const CKLine k = BarToKLine(b, false, m.multiplier, fut);
        // Integer division forms the groups: for 5-minute bars, minutes 0 to 4 are group 0 and 5
        // to 9 group 1. Comparing with the last group is enough because the bars come in time
        // order.
        if (mi / n != group) {
            group = mi / n;
            out.push_back(k);
            // The stamp is the start of the group, not of the first bar found in it: if trading in
            // group 1 begins at minute 7, the bar still carries the start of minute 5.
            out.back().m_TimeCurrent = CGmtTime(s.MinuteStart(group * n));
        } else {
            Accumulate(out.back(), k, false);
        }
    }
    // Has to follow the grouping, since Accumulate does not touch the average and the sums run
    // over the finished groups.
    RunningAverage(out);
    return out;
}

// Both ends of the time range are included. If given, pFirst is set to true when the result
// reaches back to the beginning of the history: for days and months when the range is open at the
// start, for minute series when the oldest stored day gave bars.
std::vector<CKLine> Feed::Bars(std::uint32_t idx, E_KLineTypeBase type, std::int64_t from, std::int64_t to, bool* pFirst)
{
    std::vector<CKLine> out;
    if (pFirst)
        *pFirst = false;
    const auto& m = m_Universe.Merchs()[idx];
    if (type == EKTBDay || type == EKTBMonth) {
        Date dFrom = from <= kMinTime ? 0 : UtcDateOf(from);
        const Date dTo = UtcDateOf(to);
        // A month bar needs its days from the first on, so the start goes back to day 1: 20240315
        // becomes 20240301. A start of 0 is the open end and stays.
        if (type == EKTBMonth && dFrom > 0)
            dFrom = dFrom / 100 * 100 + 1;
        auto days = DayBars(idx, dFrom, dTo);
        if (pFirst)
            *pFirst = dFrom == 0;
        if (type == EKTBDay) {
            // The engine was asked by whole dates; this applies the exact times.
            for (const auto& k : days)
                if (k.m_TimeCurrent.GetTime() >= from && k.m_TimeCurrent.GetTime() <= to)
                    out.push_back(k);
            return out;
        }
        // Calendar months, stamped with their last trading day.
        int month = -1;
        for (const auto& k : days) {
            // Dropping the day gives the month as a number, 20240315 becoming 202403, so the same
            // month of two years is never merged.
            const int ym = GetGmtDate(k.m_TimeCurrent) / 100;
            if (ym != month) {
                month = ym;
                out.push_back(k);
            } else {
                // Accumulate keeps the stamp of the month's first day, so the later day's time is
                // put in after each merge.
                const CGmtTime t = k.m_TimeCurrent;
                Accumulate(out.back(), k, false);
                out.back().m_TimeCurrent = t;
            }
        }
        // Accumulate also leaves the average alone, so for kinds other than futures and options it
        // is worked out again from the month's summed amount and volume.
        const double mult = m.multiplier > 0 ? m.multiplier : 1.0;
        for (auto& k : out)
            if (!IsFuturesKindFeed(m.kind) && k.m_fVolume > 0)
                k.m_fPriceAvg = float(double(k.m_fAmount) / (double(k.m_fVolume) * mult));
        // Done after merging, because a month counts by its final stamp. With a start of 15 March
        // and trading up to the 29th, the whole March bar stays.
        out.erase(std::remove_if(out.begin(), out.end(),
                                 [&](const CKLine& k) {
                                     return k.m_TimeCurrent.GetTime() < from || k.m_TimeCurrent.GetTime() > to;
                                 }),
                  out.end());
        return out;
    }
    const auto days = m_Engine.MinuteDays(m.Key());
    for (size_t i = 0; i < days.size(); ++i) {
        const auto& s = Schedule(idx, days[i]);
        // Skips days outside the range before their bars are built. The test for no sessions must
        // come first, as front() on an empty list is undefined.
        if (s.sessions.empty() || s.Close() < from || s.sessions.front().begin > to)
            continue;
        for (const auto& k : MinuteBarsOfDay(idx, type, days[i]))
            if (k.m_TimeCurrent.GetTime() >= from && k.m_TimeCurrent.GetTime() <= to)
                out.push_back(k);
        // The days run from oldest to newest, so bars in the result after day 0 must come from the
        // oldest day, and nothing older exists.
        if (i == 0 && pFirst && !out.empty())
            *pFirst = true;
    }
    return out;
}

// Serves three ways of asking: the bars between two times, a number of bars from a time onward,
// or, by default, a number of bars up to a time.
void Feed::ServeKLine(const CMmiReqMerchKLine& req, Reply& r)
{
    const int idx = Find(req.m_iMarketId, req.m_StrMerchCode);
    // The series type is used further down as a bit position for the subscription, so it has to be
    // within the enumeration.
    if (idx < 0 || req.m_eKLineTypeBase < 0 || req.m_eKLineTypeBase >= EKTBCount) {
        Error(r, req, 2, idx < 0 ? L"unknown merchandise" : L"unknown series");
        return;
    }
    const std::uint32_t i = std::uint32_t(idx);
    auto resp = std::make_unique<CMmiRespMerchKLine>();
    resp->m_iCommunicationId = r.id;
    resp->m_iMarketId = req.m_iMarketId;
    resp->m_StrMerchCode = req.m_StrMerchCode;
    resp->m_eKLineTypeBase = req.m_eKLineTypeBase;
    bool first = false;
    std::vector<CKLine> bars;
    switch (req.m_eReqTimeType) {
    case ERTYSpecifyTime:
        bars = Bars(i, req.m_eKLineTypeBase, req.m_TimeStart.GetTime(), req.m_TimeEnd.GetTime(), &first);
        break;
    case ERTYBehindCount: {
        bars = Bars(i, req.m_eKLineTypeBase, req.m_TimeSpecify.GetTime(), kMaxTime, nullptr);
        // Keeps the earliest bars from the given time on; a negative count becomes 0 instead of a
        // huge unsigned number.
        const size_t n = size_t(std::max(0, req.m_iCount));
        if (bars.size() > n)
            bars.resize(n);
        break;
    }
    default: {
        // No time given means up to now.
        const std::int64_t t = req.m_TimeSpecify.GetTime() > 0 ? req.m_TimeSpecify.GetTime() : m_Engine.Now();
        bars = Bars(i, req.m_eKLineTypeBase, kMinTime, t, nullptr);
        // The front count takes precedence; the plain count is used when it is not set.
        const int asked = req.m_iFrontCount > 0 ? req.m_iFrontCount : req.m_iCount;
        const size_t n = size_t(std::max(0, asked));
        // Compared before the cut: if everything up to the time fits into the count, there is no
        // older history. With 300 bars and 500 asked it is true; with 800 the newest 500 are kept
        // and it is false.
        first = bars.size() <= n;
        if (bars.size() > n)
            bars.erase(bars.begin(), bars.end() - std::ptrdiff_t(n));
        break;
    }
    }
    resp->m_bNoMoreHistory = first;
    resp->m_aKLines.SetSize(INT_PTR(bars.size()));
    for (size_t k = 0; k < bars.size(); ++k)
        resp->m_aKLines[INT_PTR(k)] = bars[k];
    // One bit per series type, read by DealsAndBars on each push. The subscription goes away in
    // SetAttends when the merchandise is not followed.
    if (req.m_byteKeepUpdate)
        m_mapKLineSubs[i] |= 1u << req.m_eKLineTypeBase;
    r.resps.push_back(std::move(resp));
}

// The plain range form of the K-line request: it echoes the asked period, tells nothing about
// older history and makes no subscription.
void Feed::ServeSpecificPeriod(const CMmiReqSpecificPeriodMerchKLine& req, Reply& r)
{
    const int idx = Find(req.m_iMarketId, req.m_StrMerchCode);
    if (idx < 0 || req.m_eKLineTypeBase < 0 || req.m_eKLineTypeBase >= EKTBCount) {
        Error(r, req, 2, L"unknown merchandise");
        return;
    }
    auto resp = std::make_unique<CMmiRespSpecificPeriodMerchKLine>();
    resp->m_iCommunicationId = r.id;
    resp->m_iMarketId = req.m_iMarketId;
    resp->m_StrMerchCode = req.m_StrMerchCode;
    resp->m_eKLineTypeBase = req.m_eKLineTypeBase;
    resp->m_TimeStart = req.m_TimeStart;
    resp->m_TimeEnd = req.m_TimeEnd;
    for (const auto& k : Bars(std::uint32_t(idx), req.m_eKLineTypeBase, req.m_TimeStart.GetTime(), req.m_TimeEnd.GetTime(), nullptr))
        resp->m_aKLines.Add(k);
    r.resps.push_back(std::move(resp));
}

// Like the K-line request, deals can be asked by range, by count from a time, or by count up to a
// time. Each way loads deals day by day and leaves them in ascending time order in the answer.
void Feed::ServeTimeSales(const CMmiReqMerchTimeSales& req, Reply& r)
{
    const int idx = Find(req.m_iMarketId, req.m_StrMerchCode);
    if (idx < 0) {
        Error(r, req, 2, L"unknown merchandise");
        return;
    }
    const std::uint32_t i = std::uint32_t(idx);
    const auto& m = m_Universe.Merchs()[i];
    std::int64_t from = kMinTime, to = kMaxTime;
    if (req.m_eReqTimeType == ERTYSpecifyTime) {
        from = req.m_TimeStart.GetTime();
        to = req.m_TimeEnd.GetTime();
    } else if (req.m_eReqTimeType == ERTYBehindCount) {
        from = req.m_TimeSpecify.GetTime();
    } else {
        to = req.m_TimeSpecify.GetTime() > 0 ? req.m_TimeSpecify.GetTime() : m_Engine.Now();
    }
    // Limits the two counting forms; a request by start and end time gets every deal in its range.
    const size_t want = size_t(std::max(0, req.m_eReqTimeType == ERTYFrontCount
                                               ? (req.m_iFrontCount > 0 ? req.m_iFrontCount : req.m_iCount)
                                               : req.m_iCount));
    auto days = m_Engine.MinuteDays(m.Key());
    std::vector<CTick> ticks;
    if (req.m_eReqTimeType == ERTYFrontCount) {
        // Newest day first, until enough deals at or before the time.
        for (auto it = days.rbegin(); it != days.rend() && ticks.size() < want; ++it) {
            const auto& s = Schedule(i, *it);
            if (s.sessions.empty() || s.sessions.front().begin > to)
                continue;
            std::vector<CTick> day;
            for (const auto& t : m_Engine.Ticks(m.Key(), 0, std::numeric_limits<size_t>::max(), *it).ticks)
                if (t.time <= to)
                    day.push_back(TickToCTick(t));
            // Takes just what is still missing, from the end of the day: with 100 wanted and 70
            // collected, a day of 500 deals gives its last 30.
            const size_t take = std::min(day.size(), want - ticks.size());
            // The walk goes back in time, so each older day is put in front to keep the deals
            // ascending.
            ticks.insert(ticks.begin(), day.end() - std::ptrdiff_t(take), day.end());
        }
    } else {
        for (Date d : days) {
            const auto& s = Schedule(i, d);
            if (s.sessions.empty() || s.Close() < from || s.sessions.front().begin > to)
                continue;
            for (const auto& t : m_Engine.Ticks(m.Key(), 0, std::numeric_limits<size_t>::max(), d).ticks)
                if (t.time >= from && t.time <= to)
                    ticks.push_back(TickToCTick(t));
            // Stops loading further days once there are enough; the surplus of the last day is cut
            // off after the loop.
            if (req.m_eReqTimeType == ERTYBehindCount && ticks.size() >= want)
                break;
        }
        if (req.m_eReqTimeType == ERTYBehindCount && ticks.size() > want)
            ticks.resize(want);
    }
    auto resp = std::make_unique<CMmiRespMerchTimeSales>();
    resp->m_iCommunicationId = r.id;
    resp->m_iMarketId = req.m_iMarketId;
    resp->m_StrMerchCode = req.m_StrMerchCode;
    resp->m_aTicks.SetSize(INT_PTR(ticks.size()));
    for (size_t k = 0; k < ticks.size(); ++k)
        resp->m_aTicks[INT_PTR(k)] = ticks[k];
    r.resps.push_back(std::move(resp));
}

// Makes the file's content on request: ex-rights data for EPFTWeight, the finance file for any
// other type.
void Feed::ServePublicFile(const CMmiReqPublicFile& req, Reply& r)
{
    const int idx = Find(req.m_iMarketId, req.m_StrMerchCode);
    if (idx < 0) {
        Error(r, req, 2, L"unknown merchandise");
        return;
    }
    const auto& m = m_Universe.Merchs()[size_t(idx)];
    auto resp = std::make_unique<CMmiRespPublicFile>();
    resp->m_iCommunicationId = r.id;
    resp->m_iMarketId = req.m_iMarketId;
    resp->m_StrMerchCode = req.m_StrMerchCode;
    resp->m_ePublicFileType = req.m_ePublicFileType;
    if (req.m_ePublicFileType == EPFTWeight) {
        CWeightDataArray weights;
        for (const auto& e : m_Engine.ExRights(m.Key())) {
            CWeightData w;
            w.m_TimeCurrent = GmtTimeFromDate(e.date);
            w.m_fDividend = float(e.dividend);
            w.m_fBonusRatio = float(e.bonusRatio);
            w.m_fRightsRatio = float(e.rightsRatio);
            w.m_fRightsPrice = float(e.rightsPrice);
            weights.Add(w);
        }
        resp->m_StrData = CMerch::WriteWeightDatasToBuffer(weights);
    } else {
        resp->m_StrData = CStringA(FinanceFileOf(m_Engine, std::uint32_t(idx), &m_FinanceHistory).c_str());
    }
    // Taken over exactly the bytes that are sent, so the asker can compare it with the file it
    // holds. A request with 0 as its CRC never counts as a match and always gets the file.
    resp->m_uiCRC32 = CCodeFile::crc_32(resp->m_StrData.GetString(), size_t(resp->m_StrData.GetLength()));
    // The asker holds this very file already: nothing to answer.
    if (req.m_uiCRC32 != 0 && req.m_uiCRC32 == resp->m_uiCRC32)
        return;
    r.resps.push_back(std::move(resp));
}

// The common part of the reports ranked by the engine. The caller has already put the markets or
// the block and the count into q; sort field, direction and offset are added here. Keys and quotes
// are added in the same order, so the response gives the ranking and r.quotes the values to show
// for it.
template <class Resp, class Req>
void Feed::AnswerReport(const Req& req, marketsim::RankQuery q, std::unique_ptr<Resp> resp, Reply& r)
{
    q.field = marketsim::SortField(RankFieldOf(req.m_eMerchReportField));
    q.descending = req.m_bDescSort != FALSE;
    q.offset = size_t(std::max(0, req.m_iStart));
    const auto res = m_Engine.Rank(q);
    resp->m_iCommunicationId = r.id;
    resp->m_eMerchReportField = req.m_eMerchReportField;
    resp->m_bDescSort = req.m_bDescSort;
    resp->m_iStart = req.m_iStart;
    resp->m_iCount = req.m_iCount;
    // The size of the whole ranking, not of this page: with start 20 and count 10 out of 300, the
    // page has 10 rows and the total is 300.
    resp->m_iTotalCount = int(res.total);
    for (const auto& qt : res.quotes) {
        resp->m_aMerchs.Add(CMerchKey(qt.key.market, FromUtf8(qt.key.code)));
        r.quotes.push_back(MakeRecord(qt));
    }
    r.resps.push_back(std::move(resp));
}

void Feed::ServeReport(const CMmiReqReport& req, Reply& r)
{
    // Checked up front so that an unknown market is answered with an error and not with an empty
    // ranking.
    if (!m_Universe.FindMarket(req.m_iMarketId)) {
        Error(r, req, 3, L"unknown market");
        return;
    }
    marketsim::RankQuery q;
    q.markets = {req.m_iMarketId};
    q.count = size_t(std::max(0, req.m_iCount));
    auto resp = std::make_unique<CMmiRespReport>();
    resp->m_iMarketId = req.m_iMarketId;
    AnswerReport(req, std::move(q), std::move(resp), r);
}

void Feed::ServeBlockReport(const CMmiReqBlockReport& req, Reply& r)
{
    if (!m_Universe.FindBlock(req.m_iBlockId)) {
        Error(r, req, 4, L"unknown block");
        return;
    }
    marketsim::RankQuery q;
    q.blockId = req.m_iBlockId;
    // No count: the whole block.
    q.count = req.m_iCount > 0 ? size_t(req.m_iCount) : kAllTicks;
    auto resp = std::make_unique<CMmiRespBlockReport>();
    resp->m_iBlockId = req.m_iBlockId;
    AnswerReport(req, std::move(q), std::move(resp), r);
}

// Answers either the content of one mine or a list of titles. There is no error path: for unknown
// merchandise or an unknown id the response simply holds no mines.
void Feed::ServeLandMine(const CMmiNewsReqLandMine& req, Reply& r)
{
    auto resp = std::make_unique<CMmiNewsRespLandMine>();
    resp->m_iCommunicationId = r.id;
    resp->m_iMarketId = req.m_iMarketId;
    resp->m_StrMerchCode = req.m_StrMerchCode;
    const marketsim::MerchKey key(req.m_iMarketId, ToUtf8(req.m_StrMerchCode));
    const std::int64_t now = m_Engine.Now();
    auto Add = [&](const marketsim::LandMine& m, bool bContent) {
        T_LandMineTitle t;
        t.m_iInfoIndex = int32_t(m.id);
        t.m_iType = 4;
        t.m_StrTitle = FromUtf8(m.title);
        t.m_iConLen = int32_t(m.size);
        t.m_StrUpdateTime = CGmtTime(m.time).Format(L"%Y-%m-%d %H:%M:%S");
        if (bContent) {
            t.m_bContent = TRUE;
            t.m_StrContent = FromUtf8(m.content);
        }
        // Keyed by time; mines of the same second share one entry and keep the order in which they
        // were added.
        resp->m_mapLandMine[m.time].push_back(t);
    };
    if (req.m_iCount == kLandMineContentCount && req.m_iInfoType == 0) {
        // One mine's content, asked for by its id.
        marketsim::LandMine m;
        if (marketsim::LandMineById(m_Universe, key, std::uint32_t(req.m_iIndexInfo), now, m))
            Add(m, true);
    } else {
        // The list up to the given day (market time), newest first, at most the count asked.
        std::int64_t before = kMaxTime;
        int y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0;
        // The date alone is enough: three fields read leave the clock at 0:00:00, so "2024-3-5"
        // means the start of that day. Text that is no valid date leaves the upper end open.
        if (std::swscanf(req.m_StrUpdateTime.GetString(), L"%d-%d-%d %d:%d:%d", &y, &mo, &d, &h, &mi, &sec) >= 3 &&
            marketsim::IsValidDate(y * 10000 + mo * 100 + d))
            before = marketsim::BeijingTime(y * 10000 + mo * 100 + d, h, mi, sec);
        // A negative count gives 0 and 5000 gives 1000.
        const size_t count = size_t(std::clamp(req.m_iCount, 0, kLandMineMaxCount));
        for (const marketsim::LandMine& m : marketsim::LandMinesBefore(m_Universe, key, before, now, count))
            Add(m, false);
    }
    r.resps.push_back(std::move(resp));
}

void Feed::ServeMarketSnapshot(const CMmiReqMarketSnapshot& req, Reply& r)
{
    if (!m_Universe.FindMarket(req.m_iMarketId)) {
        Error(r, req, 3, L"unknown market");
        return;
    }
    auto resp = std::make_unique<CMmiRespMarketSnapshot>();
    resp->m_iCommunicationId = r.id;
    CMarketSnapshotInfo& info = resp->m_MarketSnapshotInfo;
    info.m_iMarketId = req.m_iMarketId;
    info.m_iRiseCount = info.m_iFallCount = info.m_iEqualCount = 0;
    for (std::uint32_t idx : m_Universe.MerchsOfMarket(req.m_iMarketId)) {
        marketsim::Quote q;
        // Merchandise without a quote is in none of the three counts, so their sum may be less
        // than the market's size.
        if (!m_Engine.GetQuote(idx, q))
            continue;
        // Not traded yet today counts as unchanged, as the exchanges count it.
        const double change = q.Change();
        if (change > 0)
            ++info.m_iRiseCount;
        else if (change < 0)
            ++info.m_iFallCount;
        else
            ++info.m_iEqualCount;
    }
    r.resps.push_back(std::move(resp));
}

// Since 1877 and 9000 have no common factor, different k from 0 to 8999 give different numbers,
// all between 1000 and 9999: 0 gives 1000, 1 gives 2877 and 5 gives 1385.
int BrokerNumberOf(int k)
{
    // Four-digit numbers spread over the range, as the exchange hands them out.
    return 1000 + (k * 1877) % 9000;
}

// The texts of the queue entries, made once: the queues are rebuilt for every merchandise
// every second, and formatting was most of their cost.
struct QueueTexts {
    // Indexed by the broker's position k, not by the broker number.
    CString broker[kBrokerCount];
    // The first index is the side: 0 for buy with a minus, 1 for sell with a plus, so spread[1][2]
    // reads "+2".
    CString spread[2][marketsim::kLevels];
    QueueTexts()
    {
        for (int k = 0; k < kBrokerCount; ++k)
            broker[k].Format(L"%04d", BrokerNumberOf(k));
        for (int level = 0; level < marketsim::kLevels; ++level) {
            spread[0][level].Format(L"-%d", level);
            spread[1][level].Format(L"+%d", level);
        }
    }
};

// Builds both queues from the quote's price levels. Nothing in it is random: the same prices,
// volumes and merchandise give the same queues every time.
void BrokerQueues(const marketsim::Quote& q, const marketsim::MerchInfo& m, CRealtimeLevel2& out)
{
    static const QueueTexts texts;
    constexpr int kMaxEntries = 40;
    out.m_iMarketId = m.market;
    out.m_StrMerchCode = FromUtf8(m.code);
    // At least 1, as the volumes are divided by it.
    const std::int64_t lot = std::max<std::int64_t>(1, m.lotSize);
    for (int side = 0; side < 2; ++side) {
        CLevel2DetailArray& queue = side == 0 ? out.m_aBuyDetails : out.m_aSellDetails;
        const double* prices = side == 0 ? q.bid : q.ask;
        const std::int64_t* volumes = side == 0 ? q.bidVolume : q.askVolume;
        // Entries are written over the record's old ones: a record refreshed every second
        // keeps its storage.
        INT_PTR used = 0;
        // The reference is good only until the next call, since Add may move the array's storage.
        // A reused entry still holds its old values, so the caller must set every field, which is
        // why unused texts are emptied below.
        auto next = [&]() -> CLevel2Detail& {
            if (used == queue.GetSize())
                queue.Add(CLevel2Detail());
            return queue[used++];
        };
        for (int level = 0; level < marketsim::kLevels && used < kMaxEntries; ++level) {
            // A level without price or volume is passed over together with its spread entry.
            if (prices[level] <= 0 || volumes[level] <= 0)
                continue;
            // The best level starts the queue directly; each further level is introduced by an
            // entry with its distance, and these entries count toward kMaxEntries too.
            if (level > 0) {
                CLevel2Detail& spread = next();
                spread.m_iKind = CLevel2Detail::EKSpread;
                spread.m_iValue = level;
                spread.m_dwFlag = 1;
                spread.m_StrText1.Empty();
                spread.m_StrText2.Empty();
                spread.m_StrText = texts.spread[side][level];
            }
            // More lots, more brokers; the same level at the same price keeps its brokers.
            const std::int64_t lots = volumes[level] / lot;
            // One broker plus one for every 50 lots, at most 6: 30 lots give 1, 120 give 3, and
            // from 250 on it is 6.
            const int brokers = int(std::clamp<std::int64_t>(1 + lots / 50, 1, 6));
            // Rounded to thousandths, so tiny floating-point differences in the same price do not
            // change the brokers.
            const auto priceUnits = std::uint64_t(std::llround(prices[level] * 1000.0));
            // Multiplying by 4 leaves room for the side in the low bits, so the same price gives
            // different seeds for buy and sell: 10.25 becomes 41000 and 41001.
            const std::uint64_t levelSeed = m.hash ^ Mix64(priceUnits * 4 + std::uint64_t(side));
            for (int j = 0; j < brokers && used < kMaxEntries; ++j) {
                // Each place in the level has its own hash, so when volume grows, brokers are
                // added behind the ones already there. The same broker can turn up more than once.
                const std::uint64_t h = Mix64(levelSeed ^ std::uint64_t(j) * 0x51ull);
                const int k = int(h % kBrokerCount);
                CLevel2Detail& b = next();
                b.m_iKind = CLevel2Detail::EKBroker;
                b.m_iValue = BrokerNumberOf(k);
                b.m_dwFlag = 0;
                b.m_StrText1 = texts.broker[k];
                b.m_StrText2.Empty();
                b.m_StrText.Empty();
            }
        }
        // Cuts off what remains from a longer queue of the last refresh.
        queue.SetSize(used);
    }
}

void Feed::ServeRealtimeLevel2(const CMmiReqRealtimeLevel2& req, Reply& r)
{
    const int idx = Find(req.m_iMarketId, req.m_StrMerchCode);
    marketsim::Quote q;
    // The index must be tested before the quote is read, as a negative one would turn into a huge
    // unsigned index.
    if (idx < 0 || !m_Engine.GetQuote(std::uint32_t(idx), q)) {
        Error(r, req, 2, L"unknown merchandise");
        return;
    }
    const auto& m = m_Universe.Merchs()[size_t(idx)];
    const marketsim::MarketInfo* market = m_Universe.FindMarket(m.market);
    // Whether there are broker queues depends on the market's report type. Merchandise that exists
    // in another kind of market gets error 5, not "unknown merchandise".
    if (!market || !HasBrokerQueues(market->reportType)) {
        Error(r, req, 5, L"no level-2 data");
        return;
    }
    auto resp = std::make_unique<CMmiRespRealtimeLevel2>();
    resp->m_iCommunicationId = r.id;
    resp->m_iMarketId = req.m_iMarketId;
    resp->m_StrMerchCode = req.m_StrMerchCode;
    BrokerQueues(q, m, resp->m_RealtimeLevel2);
    // The queues stand behind the prices: both go out together.
    r.quotes.push_back(MakeRecord(q));
    r.resps.push_back(std::move(resp));
}

// Puts the summary together from the universe's own fields. It is empty for anything that is not a
// stock or has no sector; region and share counts are added only where present.
CString MerchSummaryOf(const marketsim::MerchInfo& m)
{
    if (m.kind != marketsim::Kind::Stock || m.sector.empty())
        return CString();
    CString s;
    s.Format(L"%s，%s行业", FromUtf8(m.name).GetString(), FromUtf8(m.sector).GetString());
    if (!m.region.empty())
        s += L"，" + FromUtf8(m.region);
    if (m.totalShares > 0) {
        CString shares;
        // Shares are shown in units of ten thousand: 1,250,000,000 reads as 125000.00.
        shares.Format(L"，总股本%.2f万股，流通股本%.2f万股", double(m.totalShares) / 1e4, double(m.floatShares) / 1e4);
        s += shares;
    }
    return s;
}

void Feed::ServeMerchSummary(const CMmiReqMerchSummary& req, Reply& r)
{
    const int idx = Find(req.m_iMarketId, req.m_StrMerchCode);
    if (idx < 0) {
        Error(r, req, 2, L"unknown merchandise");
        return;
    }
    const CString text = MerchSummaryOf(m_Universe.Merchs()[size_t(idx)]);
    // An empty text means there is nothing to tell about known merchandise, which is a different
    // error from an unknown code.
    if (text.IsEmpty()) {
        Error(r, req, 5, L"no summary");
        return;
    }
    auto resp = std::make_unique<CMmiRespMerchSummary>();
    resp->m_iCommunicationId = r.id;
    resp->m_iMarketId = req.m_iMarketId;
    resp->m_StrMerchCode = req.m_StrMerchCode;
    resp->m_StrSummary = text;
    r.resps.push_back(std::move(resp));
}

// Reads a comma-separated list of market ids and ranges. Unknown markets and malformed parts are
// dropped, and each market stays at its first mention: "5, 1-3, x, 5" gives 5, 1, 2, 3 if those
// markets exist.
std::vector<std::int32_t> MarketsOfList(const marketsim::Universe& u, const CString& StrList)
{
    std::vector<std::int32_t> out;
    auto add = [&](long id) {
        // The range is tested before narrowing, because long has 64 bits on some platforms and a
        // cut-off value could hit a real market.
        if (id >= INT32_MIN && id <= INT32_MAX && u.FindMarket(std::int32_t(id)) &&
            std::find(out.begin(), out.end(), std::int32_t(id)) == out.end())
            out.push_back(std::int32_t(id));
    };
    int pos = 0;
    // Tokenize sets pos to a negative value when no token is left, which ends the loop.
    for (CString token = StrList.Tokenize(L",", pos); pos >= 0; token = StrList.Tokenize(L",", pos)) {
        token.Trim();
        wchar_t* end = nullptr;
        const long a = std::wcstol(token.GetString(), &end, 10);
        if (end == token.GetString())
            continue;
        // The number's end must be directly followed by the dash or the end of the token; anything
        // else drops the token.
        if (*end == L'-') {
            const wchar_t* second = end + 1;
            const long b = std::wcstol(second, &end, 10);
            // Drops a range without a second number, with text behind it, or with its ends
            // reversed.
            if (end == second || *end || b < a)
                continue;
            // Goes through the known markets and not through the numbers, so a very wide range
            // costs no more than a narrow one.
            for (const auto& m : u.Markets())
                if (m.id >= a && m.id <= b)
                    add(m.id);
        } else if (!*end) {
            add(a);
        }
    }
    return out;
}

void Feed::ServeNoSingleMarketReport(const CMmiReqNoSingleMarketReport& req, Reply& r)
{
    marketsim::RankQuery q;
    q.markets = MarketsOfList(m_Universe, req.m_StrMarketList);
    // No known market: an empty list would rank every market.
    if (q.markets.empty()) {
        Error(r, req, 3, L"unknown market");
        return;
    }
    q.count = size_t(std::max(0, req.m_iCount));
    auto resp = std::make_unique<CMmiRespNoSingleMarketReport>();
    resp->m_StrMarketList = req.m_StrMarketList;
    AnswerReport(req, std::move(q), std::move(resp), r);
}

// The rise in percent over the last five bars; false means there is no base to measure from, and
// rise is then left alone.
bool FiveMinuteRise(const std::vector<marketsim::Bar>& bars, double& rise)
{
    if (bars.empty())
        return false;
    const size_t n = bars.size();
    // The base is the close just before the last five bars: with 8 bars that is index 2, while the
    // last is index 7. With five bars or fewer it is the day's first open. A base of 10.00 and a
    // last close of 10.20 give 2.0.
    const double base = n > 5 ? bars[n - 6].close : bars[0].open;
    if (base <= 0)
        return false;
    rise = (bars.back().close - base) * 100.0 / base;
    return true;
}

// The five-minute rise is worked out here from minute bars, so this ranking does not go through
// the engine's Rank. Every merchandise of the markets is measured before the page is cut, so a
// small page costs as much as a large one.
template <class Resp, class Req>
void Feed::AnswerFiveRise(const Req& req, const std::vector<std::int32_t>& markets, std::unique_ptr<Resp> resp, Reply& r)
{
    if (markets.empty()) {
        Error(r, req, 3, L"unknown market");
        return;
    }
    struct Item {
        double rise;
        std::uint32_t idx;
    };
    std::vector<Item> items;
    for (std::int32_t market : markets)
        for (std::uint32_t idx : m_Universe.MerchsOfMarket(market)) {
            double rise = 0;
            // Not traded today: no rise to rank by (not a rise of zero).
            if (FiveMinuteRise(m_Engine.MinuteBars(m_Universe.Merchs()[idx].Key()), rise))
                items.push_back({rise, idx});
        }
    const bool desc = req.m_bDescSort != FALSE;
    // Equal rises are ordered by universe index in both directions, so that equal rows keep their
    // places from one page to the next.
    std::stable_sort(items.begin(), items.end(), [&](const Item& a, const Item& b) {
        if (a.rise != b.rise)
            return desc ? a.rise > b.rise : a.rise < b.rise;
        return a.idx < b.idx;
    });
    resp->m_iCommunicationId = r.id;
    resp->m_eMerchReportField = req.m_eMerchReportField;
    resp->m_bDescSort = req.m_bDescSort;
    resp->m_iStart = req.m_iStart;
    resp->m_iCount = req.m_iCount;
    resp->m_iTotalCount = int(items.size());
    // A start beyond the end gives an empty page with the right total. With 95 rows, start 90 and
    // count 10 give rows 90 to 94.
    const size_t first = size_t(std::max(0, req.m_iStart));
    const size_t last = std::min(items.size(), first + size_t(std::max(0, req.m_iCount)));
    for (size_t i = first; i < last; ++i) {
        marketsim::Quote q;
        if (!m_Engine.GetQuote(items[i].idx, q))
            continue;
        resp->m_aMerchs.Add(CMerchKey(q.key.market, FromUtf8(q.key.code)));
        r.quotes.push_back(MakeRecord(q));
    }
    r.resps.push_back(std::move(resp));
}

// The list replaces the earlier one completely: merchandise not in it is no longer followed.
void Feed::SetAttends(const AttendList& attends)
{
    std::vector<std::uint32_t> mask(m_aAttendMask.size(), 0);
    // Merchandise listed twice gets the kinds of both entries, and a kind mask of 0 stands for all
    // kinds. Indices outside the universe are ignored.
    for (const auto& [idx, kinds] : attends)
        if (idx < mask.size())
            mask[idx] |= kinds ? kinds : 0xFFFFFFFFu;
    size_t n = 0;
    for (size_t i = 0; i < mask.size(); ++i) {
        const bool wantTicks = mask[i] & (EDSTTick | EDSTTimeSale);
        const bool hadTicks = m_aAttendMask[i] & (EDSTTick | EDSTTimeSale);
        // Only for merchandise that newly wants deals; one already followed keeps its counter, so
        // renewing the list neither loses nor repeats deals.
        if (wantTicks && !hadTicks) {
            // Deals from now on: what came before is the business of a deal request.
            marketsim::Quote q;
            if (m_Engine.GetQuote(std::uint32_t(i), q)) {
                m_aTickCount[i] = q.tickCount;
                m_aTickDay[i] = q.tradingDay;
            }
        }
        if (mask[i])
            ++n;
    }
    // The swap comes after the loop that compares with the old mask and before the cleanup below,
    // which needs the new one.
    m_aAttendMask.swap(mask);
    m_nAttended = n;
    // K-line subscriptions end with the following of their merchandise; erase returns the next
    // entry, so the walk stays valid.
    for (auto it = m_mapKLineSubs.begin(); it != m_mapKLineSubs.end();)
        it = m_aAttendMask[it->first] ? std::next(it) : m_mapKLineSubs.erase(it);
}

// Skips all changes so far: the next push pass starts from the engine's present state.
void Feed::Resync()
{
    m_uSequence = m_Engine.Sequence();
}

// One record per market in the universe's order, all stamped with the given minute; a market
// without quotes still has its record.
std::vector<std::pair<std::int32_t, T_MarketRecord>> Feed::MarketRecords(std::int64_t iMinute)
{
    std::vector<std::pair<std::int32_t, T_MarketRecord>> out;
    // Holds positions and not pointers, since out may move its records while it grows.
    std::unordered_map<std::int32_t, size_t> at;
    for (const auto& mi : m_Universe.Markets()) {
        at[mi.id] = out.size();
        T_MarketRecord rec;
        rec.m_iTime = iMinute;
        out.emplace_back(mi.id, rec);
    }
    const size_t n = m_Universe.Merchs().size();
    for (std::uint32_t idx = 0; idx < n; ++idx) {
        marketsim::Quote q;
        if (!m_Engine.GetQuote(idx, q))
            continue;
        auto it = at.find(q.key.market);
        if (it == at.end())
            continue;
        T_MarketRecord& rec = out[it->second].second;
        // Not traded yet today counts as unchanged, as the exchanges count it.
        const double change = q.Change();
        // The conditional picks one of the three counters and the increment applies to that one.
        ++(change > 0 ? rec.m_iRiseCount : change < 0 ? rec.m_iFallCount : rec.m_iEqualCount);
        rec.m_fAmount += q.amount;
    }
    return out;
}

// Adds the newest bars of each subscribed series, one response per series. Only the tail is sent;
// the listener's side merges it into the bars it has.
void Feed::KLineTail(std::uint32_t idx, std::uint32_t types, const marketsim::Quote& q, PushBatch& batch)
{
    const auto& m = m_Universe.Merchs()[idx];
    for (int t = 0; t < EKTBCount; ++t) {
        // Before the day's first deal there is no bar to send.
        if (!(types & (1u << t)) || q.tickCount == 0)
            continue;
        std::vector<CKLine> bars;
        // The day's bar is built straight from the quote, which already holds the day's open,
        // high, low and sums.
        if (t == EKTBDay) {
            marketsim::Bar b;
            b.date = q.tradingDay;
            b.open = q.open;
            b.high = q.high;
            b.low = q.low;
            b.close = q.last;
            b.volume = q.volume;
            b.amount = q.amount;
            b.openInterest = q.openInterest;
            b.settle = q.settle;
            bars.push_back(BarToKLine(b, true, m.multiplier, IsFuturesKindFeed(m.kind)));
        } else if (t == EKTBMonth) {
            // From the first of the trading day's month: 20240315 gives 20240301, so the month is
            // summed again on each push.
            bars = Bars(idx, EKTBMonth, GmtTimeFromDate(q.tradingDay / 100 * 100 + 1).GetTime(), kMaxTime, nullptr);
        } else {
            bars = MinuteBarsOfDay(idx, E_KLineTypeBase(t), q.tradingDay);
            // The last two and not just the last: when a new bar has begun since the previous
            // push, the one before it also goes out with its final values.
            if (bars.size() > 2)
                bars.erase(bars.begin(), bars.end() - 2);
        }
        if (bars.empty())
            continue;
        auto resp = std::make_unique<CMmiRespMerchKLine>();
        resp->m_iMarketId = q.key.market;
        resp->m_StrMerchCode = FromUtf8(q.key.code);
        resp->m_eKLineTypeBase = E_KLineTypeBase(t);
        for (const auto& k : bars)
            resp->m_aKLines.Add(k);
        batch.klines.push_back(std::move(resp));
    }
}

PushBatch Feed::PushPass()
{
    PushBatch batch;
    const marketsim::ChangeSet cs = m_Engine.ChangedSince(m_uSequence);
    // Moved on even if nothing is followed, so merchandise followed later does not bring up old
    // changes.
    m_uSequence = cs.sequence;
    if (m_nAttended == 0)
        return batch;
    batch.quotes.reserve(std::min(cs.merchIndices.size(), m_nAttended));
    for (std::uint32_t idx : cs.merchIndices) {
        // Changes are reported for the whole engine; the mask picks out the followed ones.
        const std::uint32_t mask = idx < m_aAttendMask.size() ? m_aAttendMask[idx] : 0;
        if (!mask)
            continue;
        marketsim::Quote q;
        if (!m_Engine.GetQuote(idx, q))
            continue;
        batch.quotes.push_back(MakeRecord(q));
        DealsAndBars(idx, mask, q, batch);
    }
    return batch;
}

// The form for several feeds with the same changes: a quote is encoded by the first feed that
// needs it, and the others copy its bytes. Quotes go encoded into out, while deals and bars still
// go into batch for this feed alone.
bool Feed::PushPass(SharedPush& s, std::string& out, std::uint32_t& count, PushBatch& batch)
{
    // The shared changes fit only a feed that stands exactly where they begin; otherwise false is
    // returned with nothing changed.
    if (m_uSequence != s.from)
        return false;
    m_uSequence = s.sequence;
    count = 0;
    if (m_nAttended == 0)
        return true;
    CMmiWriter w;
    for (size_t k = 0; k < s.changed.size(); ++k) {
        const std::uint32_t idx = s.changed[k];
        const std::uint32_t mask = idx < m_aAttendMask.size() ? m_aAttendMask[idx] : 0;
        if (!mask || s.state[k] == SharedPush::KMissing)
            continue;
        // Deals and bars need the quote itself, so it is read even if its bytes are already there.
        const bool more = (mask & (EDSTTick | EDSTTimeSale)) || m_mapKLineSubs.count(idx);
        marketsim::Quote q;
        if (s.state[k] == SharedPush::KUnread || more) {
            if (!m_Engine.GetQuote(idx, q)) {
                s.state[k] = SharedPush::KMissing;
                continue;
            }
        }
        if (s.state[k] == SharedPush::KUnread) {
            // The writer borrows the shared buffer to append to it without copying, and the second
            // swap gives it back. Until then s.bytes holds the writer's own buffer and must not be
            // read.
            w.Bytes().swap(s.bytes);
            const size_t begin = w.Bytes().size();
            wire::PutQuote(w, MakeRecord(q));
            // Start and length are kept, not a pointer, because the buffer may move as more quotes
            // are appended.
            s.span[k] = {std::uint32_t(begin), std::uint32_t(w.Bytes().size() - begin)};
            w.Bytes().swap(s.bytes);
            s.state[k] = SharedPush::KEncoded;
        }
        out.append(s.bytes, s.span[k].first, s.span[k].second);
        ++count;
        if (more)
            DealsAndBars(idx, mask, q, batch);
    }
    return true;
}

// Sends the deals since the last push and then the subscribed bars, for one changed merchandise.
// Both forms of PushPass end here.
void Feed::DealsAndBars(std::uint32_t idx, std::uint32_t mask, const marketsim::Quote& q, PushBatch& batch)
{
    if (mask & (EDSTTick | EDSTTimeSale)) {
        // A new trading day or a count lower than the one sent means that the numbering has
        // started again, so the deals are sent from the first one.
        if (m_aTickDay[idx] != q.tradingDay || q.tickCount < m_aTickCount[idx]) {
            m_aTickDay[idx] = q.tradingDay;
            m_aTickCount[idx] = 0;
        }
        if (q.tickCount > m_aTickCount[idx]) {
            // The counter is the offset of the first unsent deal: with 120 sent and 125 in the
            // quote, five deals are asked for from offset 120.
            const auto page = m_Engine.Ticks(q.key, m_aTickCount[idx], q.tickCount - m_aTickCount[idx], 0);
            m_aTickCount[idx] = q.tickCount;
            if (!page.ticks.empty()) {
                auto resp = std::make_unique<CMmiRespRealtimeTick>();
                resp->m_iMarketId = q.key.market;
                resp->m_StrMerchCode = FromUtf8(q.key.code);
                for (const auto& t : page.ticks)
                    resp->m_aTicks.Add(TickToCTick(t));
                batch.ticks.push_back(std::move(resp));
            }
        }
    }
    if (!m_mapKLineSubs.empty()) {
        auto it = m_mapKLineSubs.find(idx);
        if (it != m_mapKLineSubs.end())
            KLineTail(idx, it->second, q, batch);
    }
}

}  // namespace centerhub::detail

namespace centerhub::detail {

// True means the request was one of the news kinds. The three push registrations only change
// m_News and leave the reply without a response; false lets Serve try the next group.
bool Feed::ServeNews(const CMmiCommBase& req, Reply& r)
{
    if (auto* p = MmiCast<CMmiNewsReqTitleList>(&req)) {
        auto resp = std::make_unique<CMmiNewsRespTitleList>();
        resp->m_iCommunicationId = r.id;
        resp->m_iIndexID = p->m_iIndexID;
        for (const T_NewsInfo& n : m_News.Titles(p->m_iIndexID, p->m_iStart, p->m_iCount))
            resp->m_aNews.Add(n);
        r.resps.push_back(std::move(resp));
    } else if (auto* p = MmiCast<CMmiNewsReqNewsContent>(&req)) {
        auto resp = std::make_unique<CMmiNewsRespNewsContent>();
        resp->m_iCommunicationId = r.id;
        m_News.Content(p->m_iInfoIndex, resp->m_News);
        r.resps.push_back(std::move(resp));
    } else if (auto* p = MmiCast<CMmmiNewsReqAddPush>(&req)) {
        m_News.AddPush(p->m_iIndexID);
    } else if (auto* p = MmiCast<CMmmiNewsReqUpdatePush>(&req)) {
        m_News.UpdatePush(p->m_iIndexID);
    } else if (auto* p = MmiCast<CMmmiNewsReqDelPush>(&req)) {
        m_News.DelPush(p->m_iIndexID);
    } else {
        return false;
    }
    return true;
}

// Wraps each pushed title in its own response. The reply has no request behind it, so it carries
// the type of the push registration; with no news it holds no responses.
Reply Feed::NewsPushPass()
{
    Reply r;
    r.reqType = ECTReqNewsAddPush;
    for (const T_NewsInfo& n : m_News.PushPass()) {
        auto resp = std::make_unique<CMmiNewsRespPushTitle>();
        resp->m_News = n;
        r.resps.push_back(std::move(resp));
    }
    return r;
}

}  // namespace centerhub::detail
