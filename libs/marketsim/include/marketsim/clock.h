// Replay helper for callers that drive the market clock from real time: market time runs from a
// chosen start at a chosen speed. The caller supplies real time; nothing here reads a clock.
#pragma once

#include <marketsim/types.h>

#include <cmath>

namespace marketsim {

class ReplayClock {
public:
    void Start(UtcSeconds marketStart, double realNow, double speed = 1.0) {
        marketStart_ = double(marketStart);
        realStart_ = realNow;
        speed_ = speed;
    }
    // Changes the speed from realNow on without a jump in market time.
    void SetSpeed(double speed, double realNow) {
        marketStart_ = MarketSeconds(realNow);
        realStart_ = realNow;
        speed_ = speed;
    }
    double Speed() const { return speed_; }
    double MarketSeconds(double realNow) const { return marketStart_ + (realNow - realStart_) * speed_; }
    UtcSeconds MarketTime(double realNow) const { return UtcSeconds(std::floor(MarketSeconds(realNow))); }

private:
    double marketStart_ = 0, realStart_ = 0, speed_ = 1.0;
};

}  // namespace marketsim
