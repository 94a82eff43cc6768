/*
 * Answers advertising requests from stored settings. Each method here first records its name in
 * the log; the banner calls then only change bannerScreen_ and bannerVisible_, while the
 * interstitial and the video hand their callback to the main thread or the scheduler, so it does
 * not run inside the caller's own call.
 */
#include "platform/advertising.h"

#include <string>

#include "services/engine/core/director.h"
#include "services/engine/core/log.h"
#include "services/engine/core/scheduler.h"

namespace platform {

void Advertising::loadBanner(int screen) {
    log_.record("loadBanner " + std::to_string(screen));
    bannerScreen_ = screen;
}

void Advertising::showBanner() {
    log_.record("showBanner");
    // Showing without a loaded banner has no effect and is not remembered: after a later
    // loadBanner(), showBanner() must be called again.
    bannerVisible_ = bannerScreen_ >= 0;
}

void Advertising::hideBanner() {
    log_.record("hideBanner");
    bannerVisible_ = false;
}

void Advertising::removeBanner() {
    log_.record("removeBanner");
    bannerVisible_ = false;
    // Unlike hideBanner(), this forgets the screen, so a new loadBanner() is needed before the
    // next show.
    bannerScreen_ = -1;
}

void Advertising::showStageClearInterstitial(std::function<bool()> accept) {
    log_.record("showStageClearInterstitial");
    if (!interstitialsEnabled_ || !accept) return;
    engine::Director::getInstance()->performFunctionInMainThread([accept]() {
        // Fetched again when the function runs, because reset() may have replaced the instance
        // since the request.
        Advertising& ads = Advertising::getInstance();
        if (accept()) ++ads.interstitialsShown_;
    });
}

void Advertising::cleanupStageClearInterstitial() {
    log_.record("cleanupStageClearInterstitial");
}

void Advertising::playRewardedVideo(std::function<void(bool completed)> done) {
    log_.record("playRewardedVideo");
    if (!videoReady_) {
        engine::log("Advertising: no rewarded video is ready; the request is answered as not completed");
    }
    // Worked out before videoReady_ is cleared, or every video would count as not completed.
    const bool completed = videoReady_ && videoCompletes_;
    // A played video is used up until the network caches the next one.
    videoReady_ = false;
    if (!done) return;
    engine::Director* director = engine::Director::getInstance();
    if (videoSeconds_ <= 0.f) {
        director->performFunctionInMainThread([done, completed]() { done(completed); });
        return;
    }
    director->getScheduler()->scheduleOnce([done, completed](float) { done(completed); }, this, videoSeconds_,
                                           "rewarded video " + std::to_string(++videosPlayed_));
}

}  // namespace platform
