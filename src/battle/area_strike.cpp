#include "battle/area_strike.h"

#include <algorithm>

#include "data/game_config.h"

namespace {

// Waits are counted down in float frame times, whose sum misses the interval by a rounding error; this
// slack makes a 0.25 s wait end on the fifteenth frame at 60 a second, not the sixteenth.
constexpr float kWaitSlack = 1e-5f;

}  // namespace

AreaStrike::AreaStrike(std::unique_ptr<StrikeTargets> strikeTargets, float interval)
    : targets(std::move(strikeTargets)), rehitInterval(interval) {}

void AreaStrike::countDown(float dt) {
    for (auto& entry : timers) entry.second -= dt;
}

void AreaStrike::checkCollision(const engine::Vec2& centre, float reachSquared, engine::Node* node) {
    const auto found = std::find_if(timers.begin(), timers.end(),
                                    [node](const auto& entry) { return entry.first.get() == node; });
    const size_t index = static_cast<size_t>(found - timers.begin());
    if (found != timers.end() && found->second > kWaitSlack) return;
    if (GameConfig::distancePow(centre, node->getPosition()) > reachSquared) return;
    targets->strike(node);
    if (index < timers.size()) {
        timers[index].second = rehitInterval;
    } else {
        timers.emplace_back(node, rehitInterval);
    }
}
