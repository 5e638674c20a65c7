// Internal: the copies of resources/market/*.csv compiled into the library.
#pragma once

namespace marketsim::detail {
extern const char* const kEmbeddedMarkets;
extern const char* const kEmbeddedUniverse;
}  // namespace marketsim::detail
