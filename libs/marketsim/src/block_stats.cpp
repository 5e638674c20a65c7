/*
 * Counts, for each trading day in a date range, how many members of each statistics block rose,
 * fell or stood still, and sums the traded amounts behind the rises and the falls. Each member's
 * day bars are compared with the bar before them and gathered in a map by date, so the days come
 * out in ascending order. A second pass then accounts for members without a counted bar.
 */
#include <marketsim/engine.h>

#include <algorithm>
#include <map>

namespace marketsim {

std::vector<BlockDay> StatisticsBlockDays(const Engine& engine, Date from, Date to) {
    const Universe& u = engine.GetUniverse();
    const Date today = LocalDate(engine.Now());
    to = std::min(to, today);
    std::vector<BlockDay> out;
    if (from > to) return out;
    const auto& ids = StatisticsBlockIds();
    std::map<Date, std::vector<BlockDayFigures>> days;
    for (size_t b = 0; b < ids.size(); ++b) {
        const Block* block = u.FindBlock(ids[b]);
        if (!block) continue;
        for (std::uint32_t idx : block->members) {
            const MerchInfo& m = u.Merchs()[idx];
            // A few weeks before `from` give the previous close of its first day.
            const auto bars = engine.DayBars(m.Key(), AddDays(from, -20), to);
            // Starts at 1 because a bar is judged against its predecessor's close; a member's
            // first bar, having none, is left to the second pass.
            for (size_t i = 1; i < bars.size(); ++i) {
                if (bars[i].date < from) continue;
                auto& figures = days[bars[i].date];
                // The first member to reach a date creates the slots of all blocks, in the order
                // of ids, so figures[b] is valid for whichever block comes next.
                if (figures.empty()) {
                    figures.resize(ids.size());
                    for (size_t k = 0; k < ids.size(); ++k) figures[k].blockId = ids[k];
                }
                BlockDayFigures& f = figures[b];
                const double prev = bars[i - 1].close, close = bars[i].close;
                if (bars[i].volume <= 0 || close == prev) {
                    ++f.unchanged;
                } else if (close > prev) {
                    ++f.rises;
                    f.inflow += bars[i].amount;
                } else {
                    ++f.falls;
                    f.outflow += bars[i].amount;
                }
            }
        }
    }
    for (auto& [date, figures] : days) {
        BlockDay day{date, {}};
        for (size_t b = 0; b < ids.size(); ++b) {
            BlockDayFigures& f = figures[b];
            const int counted = f.rises + f.falls + f.unchanged;
            if (counted == 0) continue;  // the block's market was closed that day: no record
            if (const Block* block = u.FindBlock(ids[b]))
                f.unchanged += std::max(0, int(block->members.size()) - counted);  // not traded: unchanged
            day.blocks.push_back(f);
        }
        out.push_back(std::move(day));
    }
    return out;
}

}  // namespace marketsim
