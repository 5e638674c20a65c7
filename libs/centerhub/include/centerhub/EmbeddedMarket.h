// The market running in the process, for the embedded outside services (they query it from
// their own threads and never move it). Null before the market is ready, when the market comes
// from quote servers, or for a center manager of another kind.
#pragma once

#include <memory>

class CAbsCenterManager;
namespace marketsim {
class Engine;
}

std::shared_ptr<const marketsim::Engine> GetEmbeddedMarket(const CAbsCenterManager* pCenter);
