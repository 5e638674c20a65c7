// The embedded assessment service: what the sector-assessment service answers, computed from
// the embedded market when no service address is configured. Everything is a function of the
// market (seed and clock) and of the request: the same market time gives the same answers.
//
// - "/sectors/config": the configuration of our data file (resources/warzone/assessment.json);
// - "/sectors": every industry block ("BK" + block id) and the four war zones ("ZQ01".."ZQ04")
//   that group them, each with its rotation ("rotate_10" in mode rotate, "rotate_20" in mode
//   indicator), decision ("i_mmzs") and activity ("i_gjhy") scores over the period's bars of
//   the block's index (a war zone: the mean of its blocks' moves);
// - "/sectors/stocks": the stocks of the asked sectors (a war zone stands for its blocks), with
//   the same scores over their own bars, ranked in their block;
// - "/position/stocks": the last sell signal of each asked stock and period;
// - "/radars", "/radars/stocks": the blocks ranked by rotation, and the stocks of one block;
// - pushes, as the clock runs (Tick): sector and stock signals when a state changes, position
//   changes and warnings when a new sell signal appears, the radar each market minute.
//
// Rules over a series of closes and volumes (oldest first), at its newest bar:
//   rotation  strength = N-bar change minus the mean change of all blocks; rotating while the
//             strength is above 0 and the close above its N-bar mean: "开始轮动" (just began),
//             "轮动中", "轮空" (just ended) or "未轮动";
//   decision  the 5-bar mean above the 20-bar mean: "开仓" (just crossed), "持仓", "平仓"
//             (just crossed down, a sell signal) or "空仓";
//   activity  the newest volume against the mean of the 5 before, in per cent.
// Periods: "Day1" the day bars, "Min60" the hour bars of the kept minute days (slots ending
// 10:30, 11:30, 14:00, 15:00).
//
// Threads: any thread; the market is queried, never moved.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace marketsim {
class Engine;
}

namespace zvq_cloudengine {

class CWarZoneEmbedded {
public:
    explicit CWarZoneEmbedded(std::shared_ptr<const marketsim::Engine> pEngine);
    ~CWarZoneEmbedded();
    CWarZoneEmbedded(const CWarZoneEmbedded&) = delete;
    CWarZoneEmbedded& operator=(const CWarZoneEmbedded&) = delete;

    // The reply (UTF-8 JSON) to a request path under "/api/v2/sc/assess" and its body; an
    // unknown path is answered with code 404.
    std::string Answer(const std::string& strPath, const std::string& strBody);

    // The pushes due since the last tick, for the subscriptions given ((kind, text) pairs,
    // the text a period; kind 5 goes with kind 4): (kind, push text). The first tick after a
    // subscription only notes the states.
    std::vector<std::pair<int, std::string>> Tick(const std::set<std::pair<int, std::wstring>>& setSubscriptions);

    // The code of an industry block ("BK3001").
    static std::string SectorCode(int iBlockId);

private:
    struct Impl;
    std::unique_ptr<Impl> m_pImpl;
};

}  // namespace zvq_cloudengine
