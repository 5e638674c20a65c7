// Information mines: short news items that the quote service attaches to a merchandise and a
// moment (announcements, reports, notices). They are a function of the merchandise and the date
// only, so every engine and every run publishes the same items; an item exists once the clock
// has reached its time.
#pragma once

#include <marketsim/types.h>
#include <marketsim/universe.h>

#include <cstdint>
#include <string>
#include <vector>

namespace marketsim {

struct LandMine {
    std::uint32_t id = 0;    // unique per merchandise; never 0
    UtcSeconds time = 0;     // publication moment
    std::string title;       // UTF-8
    std::string content;     // UTF-8
    std::size_t size = 0;    // content's length in bytes
};

// Whether a merchandise carries mines at all (stocks and funds do).
bool HasLandMines(const Universe& universe, const MerchKey& key);

// The merchandise's mines published before `before` and not after `now`, newest first, at most
// `count` of them (looking back about three years).
std::vector<LandMine> LandMinesBefore(const Universe& universe, const MerchKey& key, UtcSeconds before, UtcSeconds now,
                                      std::size_t count);

// One mine by its id; false when the merchandise has no such mine or it is not published at `now`.
bool LandMineById(const Universe& universe, const MerchKey& key, std::uint32_t id, UtcSeconds now, LandMine& out);

}  // namespace marketsim
