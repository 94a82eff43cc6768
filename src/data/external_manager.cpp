#include "data/external_manager.h"

#include "services/engine/core/clock.h"
#include "services/engine/core/log.h"

ExternalManager* ExternalManager::getInstance() {
    // Stateless, so one static instance serves the whole process and needs no reset between tests.
    static ExternalManager instance;
    return &instance;
}

double ExternalManager::getAbsoluteTime() const {
    const double now = engine::Clock::getInstance().now();
    engine::log("Chrono Time: %f", now);
    return now;
}
