/*
 * Tracks whether the service is initialised and whether a session is open, logging each request.
 */
#include "platform/offer_wall.h"

#include "services/engine/core/log.h"

namespace platform {

void OfferWall::initialise() {
    log_.record("initialise");
    initialised_ = true;
}

void OfferWall::beginSession() {
    log_.record("beginSession");
    if (!initialised_) {
        engine::log("OfferWall: a session began before the service was initialised; it is initialised now");
        initialised_ = true;
    }
    // Beginning again while a session is open does not count a second one.
    if (!sessionOpen_) ++sessions_;
    sessionOpen_ = true;
}

void OfferWall::endSession() {
    log_.record("endSession");
    sessionOpen_ = false;
}

}  // namespace platform
