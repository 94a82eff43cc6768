// The advertising stand-in answers as a network would: later, on the main thread, with the outcome the
// test chose, and with banners that follow what the screens asked for.

#include "platform/advertising.h"

#include <gtest/gtest.h>

#include "support/case_name.h"
#include "support/running_scene.h"

namespace velmora_test {
namespace {

class AdvertisingTest : public RunningSceneTest {
  protected:
    void TearDown() override {
        platform::Advertising::reset();
        RunningSceneTest::TearDown();
    }
    platform::Advertising& ads() { return platform::Advertising::getInstance(); }
};

TEST_F(AdvertisingTest, BannersFollowLoadShowHideAndRemove) {
    ads().showBanner();
    EXPECT_FALSE(ads().isBannerVisible()) << "nothing to show before a banner is loaded";
    ads().loadBanner(3);
    ads().showBanner();
    EXPECT_TRUE(ads().isBannerVisible());
    EXPECT_EQ(ads().getBannerScreen(), 3);
    ads().hideBanner();
    EXPECT_FALSE(ads().isBannerVisible());
    ads().removeBanner();
    EXPECT_FALSE(ads().isBannerLoaded());
    // The log keeps the early showBanner too, although it showed nothing.
    EXPECT_EQ(ads().log().calls(), (std::vector<std::string>{"showBanner", "loadBanner 3", "showBanner",
                                                             "hideBanner", "removeBanner"}));
}

struct VideoCase {
    const char* name;
    bool ready;
    bool completes;
    bool expected;
};

// GoogleTest finds this function by its name and argument type and uses it to describe a failing
// case in words.
void PrintTo(const VideoCase& c, std::ostream* out) {
    *out << (c.ready ? "ready" : "not ready") << ", "
         << (c.completes ? "watched to the end" : "closed early");
}

class RewardedVideoTest : public AdvertisingTest, public ::testing::WithParamInterface<VideoCase> {};

TEST_P(RewardedVideoTest, TheAnswerArrivesOnceInALaterFrame) {
    // Both settings are made before the play call, which uses up the ready video.
    ads().setRewardedVideoReady(GetParam().ready);
    ads().setRewardedVideoCompletes(GetParam().completes);
    std::vector<bool> answers;
    ads().playRewardedVideo([&](bool completed) { answers.push_back(completed); });
    EXPECT_TRUE(answers.empty()) << "never inside the call";
    EXPECT_FALSE(ads().isRewardedVideoReady()) << "a played video is used up";
    // Three frames leave room for a wrong second answer, which would lengthen the list and fail
    // the comparison.
    step(3);
    EXPECT_EQ(answers, std::vector<bool>{GetParam().expected});
}

// The last case would be watched to the end but is not ready, and the answer is still false.
INSTANTIATE_TEST_SUITE_P(Outcomes, RewardedVideoTest,
                         ::testing::Values(VideoCase{"watched_to_the_end", true, true, true},
                                           VideoCase{"closed_early", true, false, false},
                                           VideoCase{"not_ready", false, true, false}),
                         caseName<VideoCase>);

TEST_F(AdvertisingTest, AVideoOfSomeLengthAnswersOnceWhenItHasPlayed) {
    ads().setRewardedVideoReady(true);
    ads().setRewardedVideoSeconds(2.f);
    std::vector<bool> answers;
    ads().playRewardedVideo([&](bool completed) { answers.push_back(completed); });
    // 100 frames are about 1.67 s of the 2 s video; the next 30 bring it to about 2.17 s.
    step(100);
    EXPECT_TRUE(answers.empty()) << "still playing after 100 frames of 1/60 s";
    step(30);
    EXPECT_EQ(answers, std::vector<bool>{true});
    // Over three more seconds pass, so a repeated answer would show up.
    step(200);
    EXPECT_EQ(answers.size(), 1u);
}

TEST_F(AdvertisingTest, TheInterstitialAsksItsCallbackOnceInTheNextFrame) {
    int asked = 0;
    // The callback's return value is the screen's reply; here it agrees, and one interstitial is
    // counted.
    ads().showStageClearInterstitial([&] {
        ++asked;
        return true;
    });
    EXPECT_EQ(asked, 0);
    step(2);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(ads().getInterstitialsShown(), 1);

    // When interstitials are off the callback is not asked at all, so the count stays at 1.
    ads().setInterstitialsEnabled(false);
    ads().showStageClearInterstitial([&] {
        ++asked;
        return true;
    });
    step(2);
    EXPECT_EQ(asked, 1);
}

}  // namespace
}  // namespace velmora_test
