#include <marketsim/land_mines.h>

#include <marketsim/calendar.h>

#include "gen.h"

#include <cstdio>

namespace marketsim {

namespace {

using detail::Mix;
using detail::SplitMix;

// The moments of a trading day at which an item may appear (local minutes), with the kinds of
// item that appear then: before the open, in the sessions, after the close and in the evening.
struct Slot {
    int minute;
    int firstTopic, topicCount;
};
constexpr Slot kSlots[] = {
    {8 * 60 + 5, 0, 4},   // morning notices
    {10 * 60 + 17, 4, 3}, // news in the session
    {13 * 60 + 41, 4, 3},
    {14 * 60 + 26, 7, 2},
    {16 * 60 + 45, 0, 4}, // announcements after the close
    {19 * 60 + 30, 9, 3}, // reports in the evening
};
constexpr int kSlotCount = int(sizeof kSlots / sizeof kSlots[0]);
constexpr int kIdStride = 8;
constexpr std::uint32_t kIdBase = 100000;
constexpr int kLookBackDays = 760;  // trading days, about three years
constexpr std::uint64_t kMineStream = 0x4C4D494E45ull;

struct Topic {
    const char* title;  // %s: the merchandise's name
    const char* body;   // %s name, %s code, %d.%02d a figure, %d a count
};
constexpr Topic kTopics[] = {
    {"%s：关于召开股东大会的通知", "%s（%s）董事会决定召开临时股东大会，审议利润分配预案等 %d 项议案，每股派发现金红利 0.%02d 元。"},
    {"%s：董事会决议公告", "%s（%s）董事会会议以现场结合通讯方式召开，应到董事 %d 名，审议通过年度经营计划，计划投资额 %d.%02d 亿元。"},
    {"%s：关于股东增持股份的公告", "%s（%s）控股股东通过集中竞价方式增持公司股份 %d 万股，占总股本的 0.%02d%%，后续拟继续增持。"},
    {"%s：关于获得政府补助的公告", "%s（%s）及子公司近期累计收到与收益相关的政府补助 %d.%02d 百万元，将计入当期损益。"},
    {"%s：股票交易异常波动公告", "%s（%s）股票连续 %d 个交易日收盘价格涨跌幅偏离值累计达到 %d.%02d%%，经自查不存在应披露而未披露的重大信息。"},
    {"%s：盘中大单净流入", "%s（%s）盘中主力资金净流入 %d.%02d 亿元，成交较前一日放大 %d 成。"},
    {"%s：关于签订重大合同的公告", "%s（%s）与客户签订合同，合同金额约 %d.%02d 亿元，履行期限 %d 个月，预计对本年度业绩产生积极影响。"},
    {"%s：融资融券余额变动", "%s（%s）融资余额较上一交易日增加 %d.%02d 千万元，融券余量减少 %d 万股。"},
    {"%s：机构调研纪要", "%s（%s）近日接待 %d 家机构调研，管理层表示主营业务毛利率保持在 %d.%02d%% 左右。"},
    {"研报：%s 业绩稳健增长 维持增持评级", "研究机构发布报告认为，%s（%s）主营收入同比增长 %d.%02d%%，预计未来 %d 年保持稳健增长，维持增持评级。"},
    {"研报：%s 行业景气回升 上调盈利预测", "报告指出，%s（%s）所在行业景气度回升，上调盈利预测 %d.%02d%%，给予 %d 个月目标价。"},
    {"%s：关于回购股份进展的公告", "%s（%s）累计回购股份 %d 万股，成交最高价 %d.%02d 元，回购方案仍在实施中。"},
};

const char* kClosing =
    "\r\n\r\n本信息由行情服务整理发布，仅供参考，不构成投资建议。投资者据此操作，风险自担。";

std::string Formatted(const char* fmt, const char* a, const char* b, int x, int y, int z)
{
    char buf[1024];
    // Every template takes the texts first; the figures fill what it asks for in order.
    const int n = std::snprintf(buf, sizeof buf, fmt, a, b, x, y, z);
    return n > 0 ? std::string(buf, size_t(n) < sizeof buf ? size_t(n) : sizeof buf - 1) : std::string();
}

const MerchInfo* MerchOf(const Universe& universe, const MerchKey& key)
{
    const int i = universe.Find(key);
    return i < 0 ? nullptr : &universe.Merchs()[size_t(i)];
}

std::uint64_t MerchHash(const MerchInfo& m)
{
    std::uint64_t h = std::uint64_t(std::uint32_t(m.market));
    for (char c : m.code)
        h = Mix(h, std::uint64_t(std::uint8_t(c)));
    return h;
}

// The item of a slot of a day, when there is one.
bool MakeMine(const Universe& universe, const MerchInfo& m, int dayIndex, int slot, LandMine& out)
{
    const TradingCalendar& cal = TradingCalendar::Get(universe.ProfileOf(m).calendar);
    if (dayIndex < 0 || dayIndex >= int(cal.Days().size()) || slot < 0 || slot >= kSlotCount)
        return false;
    const Date day = cal.Days()[size_t(dayIndex)];
    std::uint64_t r = Mix(Mix(Mix(MerchHash(m), kMineStream), std::uint64_t(day)), std::uint64_t(slot));
    // About one item in eight slots: some days none, a few days two or more.
    if (r % 8 != 0)
        return false;
    r = SplitMix(r);
    const Slot& s = kSlots[slot];
    const Topic& t = kTopics[size_t(s.firstTopic + int(r % std::uint64_t(s.topicCount)))];
    const int minute = s.minute + int((r >> 8) % 13);
    const int x = 2 + int((r >> 16) % 40), y = int((r >> 24) % 100), z = 1 + int((r >> 32) % 9);
    out.id = kIdBase + std::uint32_t(dayIndex) * kIdStride + std::uint32_t(slot);
    out.time = LocalToUtc(day, minute, universe.ProfileOf(m).tzMinutes) + UtcSeconds((r >> 40) % 60);
    out.title = Formatted(t.title, m.name.c_str(), "", 0, 0, 0);
    char dayText[32];
    std::snprintf(dayText, sizeof dayText, "%04d年%02d月%02d日", int(day / 10000), int(day / 100 % 100), int(day % 100));
    out.content = std::string(dayText) + "，" + Formatted(t.body, m.name.c_str(), m.code.c_str(), x, y, z) + kClosing;
    out.size = out.content.size();
    return true;
}

}  // namespace

bool HasLandMines(const Universe& universe, const MerchKey& key)
{
    const MerchInfo* m = MerchOf(universe, key);
    return m && (m->kind == Kind::Stock || m->kind == Kind::Fund);
}

std::vector<LandMine> LandMinesBefore(const Universe& universe, const MerchKey& key, UtcSeconds before, UtcSeconds now,
                                      std::size_t count)
{
    std::vector<LandMine> out;
    if (!HasLandMines(universe, key) || count == 0)
        return out;
    const MerchInfo& m = *MerchOf(universe, key);
    const UtcSeconds limit = before < now + 1 ? before : now + 1;  // [.., limit)
    const TradingCalendar& cal = TradingCalendar::Get(universe.ProfileOf(m).calendar);
    int dayIndex = cal.IndexOnOrBefore(LocalDate(limit, universe.ProfileOf(m).tzMinutes));
    for (int seen = 0; dayIndex >= 0 && seen < kLookBackDays && out.size() < count; --dayIndex, ++seen) {
        for (int slot = kSlotCount - 1; slot >= 0 && out.size() < count; --slot) {
            LandMine mine;
            if (MakeMine(universe, m, dayIndex, slot, mine) && mine.time < limit)
                out.push_back(std::move(mine));
        }
    }
    return out;
}

bool LandMineById(const Universe& universe, const MerchKey& key, std::uint32_t id, UtcSeconds now, LandMine& out)
{
    if (!HasLandMines(universe, key) || id < kIdBase)
        return false;
    const int dayIndex = int((id - kIdBase) / kIdStride), slot = int((id - kIdBase) % kIdStride);
    LandMine mine;
    if (!MakeMine(universe, *MerchOf(universe, key), dayIndex, slot, mine) || mine.time > now)
        return false;
    out = std::move(mine);
    return true;
}

}  // namespace marketsim
