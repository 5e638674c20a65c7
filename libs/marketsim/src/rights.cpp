/*
 * Restates bar prices across ex-rights events so that prices on both sides of an event compare.
 * AdjustRights sorts a copy of the events, which AdjustPrice relies on, and runs each bar's prices
 * through it.
 */
#include <marketsim/rights.h>

#include <algorithm>

namespace marketsim {

double AdjustPrice(double price, Date barDate, const std::vector<ExRight>& events, AdjustMode mode) {
    if (mode == AdjustMode::Forward) {
        for (const ExRight& e : events) {  // events are oldest first
            if (barDate >= e.date) continue;
            // With a dividend of 1 and a bonus ratio of 1, an earlier close of 11 becomes (11 - 1)
            // / 2 = 5.
            price = (price - e.dividend + e.rightsPrice * e.rightsRatio) / (1.0 + e.bonusRatio + e.rightsRatio);
        }
    } else if (mode == AdjustMode::Backward) {
        // Newest first, because each step undoes the forward formula: 5 * 2 + 1 gives 11 again.
        for (auto it = events.rbegin(); it != events.rend(); ++it) {
            if (barDate < it->date) continue;
            price = price * (1.0 + it->bonusRatio + it->rightsRatio) + it->dividend - it->rightsPrice * it->rightsRatio;
        }
    }
    return price;
}

std::vector<Bar> AdjustRights(const std::vector<Bar>& bars, const std::vector<ExRight>& events, AdjustMode mode) {
    std::vector<ExRight> sorted = events;
    std::stable_sort(sorted.begin(), sorted.end(), [](const ExRight& a, const ExRight& b) { return a.date < b.date; });
    std::vector<Bar> out = bars;
    if (mode == AdjustMode::None || sorted.empty()) return out;
    for (Bar& b : out) {
        b.open = AdjustPrice(b.open, b.date, sorted, mode);
        b.high = AdjustPrice(b.high, b.date, sorted, mode);
        b.low = AdjustPrice(b.low, b.date, sorted, mode);
        b.close = AdjustPrice(b.close, b.date, sorted, mode);
        // A zero settle is kept, since the formula would turn it into a figure made of the
        // dividend alone.
        if (b.settle != 0) b.settle = AdjustPrice(b.settle, b.date, sorted, mode);
    }
    return out;
}

}  // namespace marketsim
