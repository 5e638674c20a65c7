// Checks of what a view drew, on a capture of its window: the colour most of it shows (its
// background) and how many colours it shows (a blank area shows one).
#pragma once

#include "platform_test.h"

#include <algorithm>
#include <map>
#include <set>

namespace picture_checks {

inline COLORREF MostCommonColour(const platform::test::Capture& Shot)
{
    std::map<COLORREF, size_t> counts;
    for (COLORREF clr : Shot.pixels)
        ++counts[clr];
    if (counts.empty())
        return CLR_INVALID;
    return std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
               return a.second < b.second;
           })->first;
}

inline size_t ColourCount(const platform::test::Capture& Shot)
{
    return std::set<COLORREF>(Shot.pixels.begin(), Shot.pixels.end()).size();
}

}  // namespace picture_checks
