#pragma once
// Stand-in for the advertising networks: a banner per screen, the stage-clear interstitial and the
// rewarded video. Nothing is shown; the state a real network would have is kept, and the answers a
// network would give (is a video ready, was it watched to the end, is an interstitial shown) are
// settings that tests and the runner choose. Callbacks arrive on the main thread in a later frame, as a
// network's would.

#include <functional>

#include "platform/call_log.h"
#include "platform/singleton.h"

namespace platform {

class Advertising : public Singleton<Advertising> {
  public:
    // 0: the default network; 1 and 2: the network used when the language is Japanese.
    int getAdType() const { return adType_; }
    void setAdType(int type) { adType_ = type; }

    // Banners.
    void loadBanner(int screen);
    void showBanner();
    void hideBanner();
    void removeBanner();
    bool isBannerLoaded() const { return bannerScreen_ >= 0; }
    bool isBannerVisible() const { return bannerVisible_; }
    int getBannerScreen() const { return bannerScreen_; }

    // Stage-clear interstitial: when one is "shown", the network asks `accept` whether it may open;
    // the stand-in asks once, on the next frame, if interstitials are switched on.
    void showStageClearInterstitial(std::function<bool()> accept);
    void cleanupStageClearInterstitial();
    void setInterstitialsEnabled(bool enabled) { interstitialsEnabled_ = enabled; }
    int getInterstitialsShown() const { return interstitialsShown_; }

    // Rewarded video.
    bool isRewardedVideoReady() const { return videoReady_; }
    void setRewardedVideoReady(bool ready) { videoReady_ = ready; }
    // Whether a played video is watched to the end.
    void setRewardedVideoCompletes(bool completes) { videoCompletes_ = completes; }
    // How long a played video runs before `done` is called, in seconds of the frame loop's scheduler;
    // 0 (the default) calls back on the next frame. A longer video lets a test leave the screen that
    // asked for it before the answer comes.
    void setRewardedVideoSeconds(float seconds) { videoSeconds_ = seconds; }
    // Plays the video if one is ready; `done` is called once with whether it was completed.
    void playRewardedVideo(std::function<void(bool completed)> done);

    const CallLog& log() const { return log_; }

  private:
    int adType_ = 0;
    int bannerScreen_ = -1;
    bool bannerVisible_ = false;
    bool interstitialsEnabled_ = true;
    int interstitialsShown_ = 0;
    bool videoReady_ = false;
    bool videoCompletes_ = true;
    float videoSeconds_ = 0.f;
    // Tells apart the scheduler entries of videos played one after another.
    unsigned videosPlayed_ = 0;
    CallLog log_;
};

}  // namespace platform
