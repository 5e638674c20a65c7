/*
 * Makes up news items from the simulated market's prices, in a featured and a live column whose
 * items sit at fixed times of each trading day. An item's id encodes its day, column and slot, so
 * any item can be rebuilt from its id alone. SlotsUpTo lists the ids due by the engine's clock,
 * ItemOf writes and caches their text, and InfoOf packs it into the record handed out. Titles,
 * Content and PushPass all go through this path; PushPass also keeps a time per subscribed column
 * to find what is new.
 */
#include "news_feed.h"

#include "text_util.h"

#include <marketsim/calendar.h>

#include <algorithm>
#include <cstdarg>
#include <cmath>
#include <cwchar>

namespace centerhub::detail {

namespace {

using marketsim::Date;

constexpr int kNewsDays = 10;  // trading days of titles kept
// 24 slots for each session, matching the split in LiveMinute. MakeId leaves room for fewer than
// 100 slots a column.
constexpr int kLiveSlots = 48;
// Minutes after local midnight. They must stay ascending, because Titles takes the end of the list
// as the newest.
constexpr int kFeaturedMinutes[] = {8 * 60 + 30, 10 * 60 + 15, 11 * 60 + 40, 13 * 60 + 45, 15 * 60 + 10, 18 * 60, 20 * 60 + 30};
constexpr int kFeaturedSlots = int(sizeof kFeaturedMinutes / sizeof kFeaturedMinutes[0]);
// Runs parallel to kFeaturedMinutes; an entry added there needs a heading here, or its pointer
// would be null.
const wchar_t* const kFeaturedHeads[kFeaturedSlots] = {L"早间要闻", L"盘中观察", L"午间评述", L"午后盘面", L"收评", L"晚间要闻", L"夜读"};

// A SplitMix64 step: neighbouring ids give unrelated values, yet the same input gives the same
// result on each run.
std::uint64_t NewsMix(std::uint64_t x)
{
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// The arguments must match the format exactly, with wide strings for %ls; the compiler may not
// check them.
std::wstring NewsFormat(const wchar_t* fmt, ...)
{
    wchar_t buf[512];
    va_list ap;
    va_start(ap, fmt);
    std::vswprintf(buf, 512, fmt, ap);
    va_end(ap);
    return buf;
}

// The word carries the sign, so callers print the absolute value beside it. No change counts as
// up.
const wchar_t* UpDown(double change) { return change >= 0 ? L"涨" : L"跌"; }

// Live slots: every five minutes of the two sessions.
int LiveMinute(int slot) { return slot < 24 ? 9 * 60 + 30 + 5 * slot : 13 * 60 + 5 * (slot - 24); }

}  // namespace

// Collects the candidates once, as universe indexes. Stories quote m_aIndexes[0], which is
// whichever of the three indexes comes first in universe order.
NewsSource::NewsSource(const marketsim::Engine& engine) : m_Engine(engine)
{
    const auto& u = engine.GetUniverse();
    for (std::uint32_t i = 0; i < u.Merchs().size(); ++i) {
        const auto& m = u.Merchs()[i];
        const int exchange = u.MarketOf(m).exchange;
        if (exchange > 1 || m.synthetic)
            continue;
        if (m.kind == marketsim::Kind::Stock)
            m_aStocks.push_back(i);
        else if (m.kind == marketsim::Kind::Index && (m.code == "000001" || m.code == "399001" || m.code == "399006"))
            m_aIndexes.push_back(i);
    }
}

// Anything but an https address leaves the present base unchanged. ItemOf caches finished links,
// so the base must be set before the first titles are asked for.
void NewsSource::SetLinkBase(const std::string& strBase)
{
    std::string s = strBase;
    while (!s.empty() && s.back() == '/')
        s.pop_back();
    // Links go to the desktop's browser: only a secure web address is taken.
    if (s.rfind("https://", 0) == 0 && s.size() > 8)
        m_strLinkBase = s;
}

// Each day owns 200 ids, the upper hundred for the featured column. Day number 20000, featured
// slot 3 gives 20000 * 200 + 100 + 3 = 4000103.
int NewsSource::MakeId(int column, Date day, int slot)
{
    return marketsim::DaysFromCivil(day) * 200 + (column == kFeaturedNewsColumn ? 100 : 0) + slot;
}

// Reverses MakeId: 4000103 / 200 is day 20000, and the rest of 103 means featured, slot 3. The
// outputs are written even when the result is false, so they count only on true.
bool NewsSource::DecodeId(int id, int& column, Date& day, int& slot)
{
    if (id <= 0)
        return false;
    day = marketsim::CivilFromDays(id / 200);
    const int rest = id % 200;
    column = rest >= 100 ? kFeaturedNewsColumn : kLiveNewsColumn;
    slot = rest % 100;
    // Rejects the unused ids between the columns' ranges, such as a rest of 48 to 99 or from 107
    // up, which would index past the slot tables.
    return slot < (column == kFeaturedNewsColumn ? kFeaturedSlots : kLiveSlots) && marketsim::IsValidDate(day);
}

std::int64_t NewsSource::SlotTime(int column, Date day, int slot)
{
    const int minute = column == kFeaturedNewsColumn ? kFeaturedMinutes[slot] : LiveMinute(slot);
    return marketsim::LocalToUtc(day, minute);
}

std::vector<NewsSource::Slot> NewsSource::SlotsUpTo(int iColumn, std::int64_t now) const
{
    std::vector<Slot> out;
    if (iColumn != kFeaturedNewsColumn && iColumn != kLiveNewsColumn)
        return out;
    const auto& cal = marketsim::TradingCalendar::Get(marketsim::CalendarId::China);
    std::vector<Date> days;
    // Walks back from today or the last trading day before it; a zero date ends the walk at the
    // calendar's start.
    for (Date d = cal.OnOrBefore(marketsim::LocalDate(now)); d && int(days.size()) < kNewsDays; d = cal.Prev(d))
        days.push_back(d);
    // Oldest day first, so the whole list ascends in time.
    std::reverse(days.begin(), days.end());
    const int slots = iColumn == kFeaturedNewsColumn ? kFeaturedSlots : kLiveSlots;
    for (Date d : days)
        for (int s = 0; s < slots; ++s) {
            const std::int64_t t = SlotTime(iColumn, d, s);
            // Today's later slots are left out. Before 8:30 on a trading day, today counts among
            // the ten days but adds no titles.
            if (t <= now)
                out.push_back({t, MakeId(iColumn, d, s)});
        }
    return out;
}

// Gives the price known at time t and its change in percent against the previous close: 10.00 to
// 10.50 is 5.0. False means there is no earlier close or no trading that day.
bool NewsSource::PriceAt(std::uint32_t idx, Date day, std::int64_t t, double& price, double& change) const
{
    const auto& m = m_Engine.GetUniverse().Merchs()[idx];
    // Twenty calendar days reach back over weekends and long holidays to the last close.
    const auto before = m_Engine.DayBars(m.Key(), marketsim::AddDays(day, -20), marketsim::AddDays(day, -1));
    if (before.empty() || before.back().close <= 0)
        return false;
    const double prev = before.back().close;
    price = prev;
    const auto minutes = m_Engine.MinuteBars(m.Key(), day);
    if (!minutes.empty()) {
        // Only finished minutes count: at 10:15 the bar stamped 10:14 is used and the one stamped
        // 10:15 is not. Before the first bar is complete the price stays at the previous close.
        for (const auto& b : minutes)
            if (b.time + 60 <= t)
                price = b.close;
    } else {
        const auto bars = m_Engine.DayBars(m.Key(), day, day);
        if (bars.empty())
            return false;
        price = bars.back().close;
    }
    change = (price - prev) / prev * 100.0;
    return true;
}

// The id must be one DecodeId accepts, as its slot indexes the time tables here; callers pass ids
// from SlotsUpTo or check them first. The text is written once and then served from the cache.
const NewsSource::Item& NewsSource::ItemOf(int id)
{
    if (auto it = m_mapItems.find(id); it != m_mapItems.end())
        return it->second;
    Item item;
    int column = 0, slot = 0;
    Date day = 0;
    DecodeId(id, column, day, slot);
    const std::int64_t t = SlotTime(column, day, slot);
    const int minute = column == kFeaturedNewsColumn ? kFeaturedMinutes[slot] : LiveMinute(slot);
    const auto& merchs = m_Engine.GetUniverse().Merchs();
    // Stocks are drawn from the id and the engine's seed, so a story does not depend on the order
    // in which items are requested.
    const std::uint64_t h = NewsMix(std::uint64_t(id) ^ m_Engine.Config().seed);
    // Divides by the number of stocks, so each use must first rule out an empty list.
    auto stockOf = [&](std::uint64_t k) { return m_aStocks[size_t(NewsMix(h + k) % m_aStocks.size())]; };
    double indexPrice = 0, indexChange = 0;
    const bool index = !m_aIndexes.empty() && PriceAt(m_aIndexes[0], day, t, indexPrice, indexChange);
    const std::wstring indexName = m_aIndexes.empty() ? L"" : FromUtf8W(merchs[m_aIndexes[0]].name);

    if (column == kFeaturedNewsColumn) {
        // The best of a few stocks leads its sector.
        std::uint32_t lead = 0;
        double leadChange = -1e9, leadPrice = 0;
        // Eight draws, which may repeat a stock; one without a price at that time is passed over.
        for (int k = 0; k < 8 && !m_aStocks.empty(); ++k) {
            double p = 0, c = 0;
            const std::uint32_t s = stockOf(std::uint64_t(k));
            if (PriceAt(s, day, t, p, c) && c > leadChange) {
                lead = s;
                leadChange = c;
                leadPrice = p;
            }
        }
        const auto& m = merchs[lead];
        const std::wstring name = FromUtf8W(m.name), sector = FromUtf8W(m.sector);
        item.title = NewsFormat(L"%ls：%ls%ls%.2f%%，%ls板块%ls领涨", kFeaturedHeads[slot], indexName.c_str(),
                                UpDown(indexChange), std::fabs(indexChange), sector.c_str(), name.c_str());
        item.body = NewsFormat(L"截至%02d:%02d，%ls报%.2f点，较前一交易日%ls%.2f%%。%ls板块表现活跃，%ls(%ls)报%.2f元，%ls%.2f%%。",
                               minute / 60, minute % 60, indexName.c_str(), indexPrice, UpDown(indexChange),
                               std::fabs(indexChange), sector.c_str(), name.c_str(), FromUtf8W(m.code).c_str(), leadPrice,
                               UpDown(leadChange), std::fabs(leadChange));
        if (!index)
            item.title = NewsFormat(L"%ls：%ls板块%ls受关注", kFeaturedHeads[slot], sector.c_str(), name.c_str());
        // Every other featured item is a web page.
        if (slot % 2 == 0) {
            item.link = true;
            // For a link item the body is the address itself, and InfoOf copies it into the URL
            // field as well.
            item.body = FromUtf8W(m_strLinkBase) + NewsFormat(L"/news/%d.html", id);
        }
    } else if (slot % 3 == 0 && index) {
        item.title = NewsFormat(L"%ls报%.2f点，%ls%.2f%%", indexName.c_str(), indexPrice, UpDown(indexChange), std::fabs(indexChange));
        item.body = NewsFormat(L"截至%02d:%02d，%ls报%.2f点，较前一交易日%ls%.2f%%。", minute / 60, minute % 60,
                               indexName.c_str(), indexPrice, UpDown(indexChange), std::fabs(indexChange));
    } else if (!m_aStocks.empty()) {
        const std::uint32_t s = stockOf(0);
        const auto& m = merchs[s];
        double p = 0, c = 0;
        const bool ok = PriceAt(s, day, t, p, c);
        const std::wstring name = FromUtf8W(m.name), code = FromUtf8W(m.code), sector = FromUtf8W(m.sector);
        // The margin allows for limit prices rounded to cents: from 10.04 a 10% limit stops at
        // 11.04, a rise of only 9.96%, which still passes 9.95.
        const double limit = m.limitRatio * 100.0 - 0.05;
        if (!ok)
            item.title = NewsFormat(L"%ls板块：%ls(%ls)停牌", sector.c_str(), name.c_str(), code.c_str());
        else if (m.limitRatio > 0 && c >= limit)
            item.title = NewsFormat(L"%ls板块：%ls(%ls)封涨停，报%.2f元", sector.c_str(), name.c_str(), code.c_str(), p);
        else if (m.limitRatio > 0 && c <= -limit)
            item.title = NewsFormat(L"%ls板块：%ls(%ls)跌停，报%.2f元", sector.c_str(), name.c_str(), code.c_str(), p);
        else if (std::fabs(c) >= 5)
            item.title = NewsFormat(L"%ls板块：%ls(%ls)大%ls%.2f%%，报%.2f元", sector.c_str(), name.c_str(), code.c_str(), UpDown(c),
                                    std::fabs(c), p);
        else
            item.title = NewsFormat(L"%ls板块：%ls(%ls)%ls%.2f%%，报%.2f元", sector.c_str(), name.c_str(), code.c_str(), UpDown(c),
                                    std::fabs(c), p);
        item.body = NewsFormat(L"截至%02d:%02d，%ls(%ls)报%.2f元，较前一交易日%ls%.2f%%，所属%ls板块。", minute / 60, minute % 60,
                               name.c_str(), code.c_str(), p, UpDown(c), std::fabs(c), sector.c_str());
    }
    return m_mapItems.emplace(id, std::move(item)).first->second;
}

// The same field carries the title or the body, depending on content. The time shown is the slot's
// own, not the moment of the request.
T_NewsInfo NewsSource::InfoOf(int id, bool content)
{
    T_NewsInfo info;
    int column = 0, slot = 0;
    Date day = 0;
    DecodeId(id, column, day, slot);
    const int minute = column == kFeaturedNewsColumn ? kFeaturedMinutes[slot] : LiveMinute(slot);
    info.m_iInfoIndex = id;
    info.m_iIndexID = column;
    // The date is a yyyymmdd number: 20240315 splits into 2024, 3 and 15.
    info.m_StrTimeUpdate.Format(L"%04d-%02d-%02d %02d:%02d:00", day / 10000, day / 100 % 100, day % 100, minute / 60, minute % 60);
    const Item& item = ItemOf(id);
    info.m_StrContent = (content ? item.body : item.title).c_str();
    if (item.link)
        info.m_StrURL = item.body.c_str();
    return info;
}

// Newest first, with iStart counting back from the latest title. Of 100 slots, start 20 and count
// 20 give positions 79 down to 60.
std::vector<T_NewsInfo> NewsSource::Titles(int iColumn, int iStart, int iCount)
{
    std::vector<T_NewsInfo> out;
    const auto slots = SlotsUpTo(iColumn, m_Engine.Now());
    if (iStart < 0 || iCount <= 0)
        return out;
    for (int i = int(slots.size()) - 1 - iStart, n = 0; i >= 0 && n < iCount; --i, ++n)
        out.push_back(InfoOf(slots[size_t(i)].id, false));
    return out;
}

bool NewsSource::Content(int iNewsId, T_NewsInfo& out)
{
    out = T_NewsInfo();
    // Set before the checks, so a failed answer still tells which item was asked for.
    out.m_iInfoIndex = iNewsId;
    int column = 0, slot = 0;
    Date day = 0;
    // DecodeId must come first: SlotTime uses the slot as an index. Items whose time has not come
    // are refused.
    if (!DecodeId(iNewsId, column, day, slot) || SlotTime(column, day, slot) > m_Engine.Now())
        return false;
    const auto slots = SlotsUpTo(column, m_Engine.Now());
    // Also refuses ids of days without trading and of days that have dropped out of the kept
    // range.
    if (std::none_of(slots.begin(), slots.end(), [&](const Slot& s) { return s.id == iNewsId; }))
        return false;
    out = InfoOf(iNewsId, true);
    return true;
}

// Starts, or restarts, the column at the present clock, so earlier items are not pushed.
void NewsSource::AddPush(int iColumn)
{
    if (iColumn == kFeaturedNewsColumn || iColumn == kLiveNewsColumn)
        m_mapPushFrom[iColumn] = m_Engine.Now();
}

// Leaves a running subscription's time alone; resetting it would lose items that fell due since
// the last pass.
void NewsSource::UpdatePush(int iColumn)
{
    if (!IsPushed(iColumn))
        AddPush(iColumn);
}

// A negative column ends all subscriptions.
void NewsSource::DelPush(int iColumn)
{
    if (iColumn < 0)
        m_mapPushFrom.clear();
    else
        m_mapPushFrom.erase(iColumn);
}

// Returns the titles with from < time <= now and then moves from up to now, so an item goes out
// once while the clock runs forward.
std::vector<T_NewsInfo> NewsSource::PushPass()
{
    std::vector<T_NewsInfo> out;
    const std::int64_t now = m_Engine.Now();
    for (auto& [column, from] : m_mapPushFrom) {
        if (now < from) {  // the clock was set back
            // Starting again from the earlier time lets items be pushed anew as the clock passes
            // them.
            from = now;
            continue;
        }
        if (now == from)
            continue;
        for (const Slot& s : SlotsUpTo(column, now))
            if (s.time > from)
                out.push_back(InfoOf(s.id, false));
        from = now;
    }
    return out;
}

}  // namespace centerhub::detail
