#include "bot/bot_player.h"

#include <memory>
#include <optional>
#include <utility>

#include "bot/active_policy.h"
#include "bot/campaign_policy.h"
#include "bot/final_active_policy.h"
#include "bot/final_passive_policy.h"
#include "bot/passive_policy.h"
#include "bot/screen_reader.h"
#include "services/engine/core/clock.h"
#include "testing/headless_app.h"

namespace bot {

namespace {

// The bot looks at the screen every few frames, as a player's eye does, which keeps a run fast.
constexpr int kFramesPerLook = 6;
// A drag moves the finger in this many steps, a frame each.
constexpr int kDragSteps = 8;

class BotPlayer : public RunPlayer {
  public:
    explicit BotPlayer(std::unique_ptr<BotPolicy> policy) : policy_(std::move(policy)) {}

    void step(velmora_testing::HeadlessApp& app) override {
        if (policy_->hasGivenUp()) return;
        // The first frame is looked at, then every kFramesPerLook-th.
        if (framesUntilLook_-- > 0) return;
        framesUntilLook_ = kFramesPerLook - 1;
        Screen screen = reader_.read(app.runningScene());
        screen.seconds = app.elapsedSeconds();
        perform(policy_->decide(screen), app);
    }

    bool hasGivenUp() const override { return policy_->hasGivenUp(); }

  private:
    static void perform(const Gesture& gesture, velmora_testing::HeadlessApp& app) {
        switch (gesture.kind) {
            case Gesture::Kind::Tap:
                app.tap(gesture.from);
                break;
            case Gesture::Kind::Drag:
                app.drag(gesture.from, gesture.to, kDragSteps);
                break;
            case Gesture::Kind::Wait:
                // The device in the background while its clock moves on; back in front, the game sees
                // the time that passed.
                app.enterBackground();
                engine::Clock::getInstance().advance(gesture.seconds);
                app.enterForeground();
                break;
            case Gesture::Kind::None:
                break;
        }
    }

    std::unique_ptr<BotPolicy> policy_;
    ScreenReader reader_;
    int framesUntilLook_ = 0;
};

}  // namespace

}  // namespace bot

const std::vector<std::string>& botPolicyNames() {
    static const std::vector<std::string> names = {"active", "passive"};
    return names;
}

namespace {

// A way of playing, for the classroom battles and for the final stage.
struct StagePolicyMakers {
    bot::PolicyMaker classroom;
    bot::PolicyMaker finalStage;
};

// The policies of that name; none for an unknown name.
std::optional<StagePolicyMakers> stagePolicyMakers(const std::string& policy) {
    if (policy == "active") {
        return StagePolicyMakers{[] { return std::make_unique<bot::ActivePolicy>(); },
                                 [] { return std::make_unique<bot::FinalActivePolicy>(); }};
    }
    if (policy == "passive") {
        return StagePolicyMakers{[] { return std::make_unique<bot::PassivePolicy>(); },
                                 [] { return std::make_unique<bot::FinalPassivePolicy>(); }};
    }
    return std::nullopt;
}

// A single run's player: the classroom policy in a battle, the final stage's in the final stage.
class CoursePolicy : public bot::BotPolicy {
  public:
    explicit CoursePolicy(const StagePolicyMakers& makers)
        : classroom_(makers.classroom()), finalStage_(makers.finalStage()) {}

    bot::Gesture decide(const bot::Screen& screen) override {
        return screen.finalStage.shown ? finalStage_->decide(screen) : classroom_->decide(screen);
    }
    bool hasGivenUp() const override { return classroom_->hasGivenUp() || finalStage_->hasGivenUp(); }

  private:
    std::unique_ptr<bot::BotPolicy> classroom_;
    std::unique_ptr<bot::BotPolicy> finalStage_;
};

std::string unknownPolicy(const std::string& policy) {
    std::string known;
    for (const std::string& name : botPolicyNames()) known += (known.empty() ? "" : ", ") + name;
    return "unknown policy '" + policy + "' (the bot knows: " + known + ")";
}

}  // namespace

std::unique_ptr<RunPlayer> makeBotPlayer(const std::string& policy, std::string& error) {
    const std::optional<StagePolicyMakers> makers = stagePolicyMakers(policy);
    if (!makers) {
        error = unknownPolicy(policy);
        return nullptr;
    }
    return std::make_unique<bot::BotPlayer>(std::make_unique<CoursePolicy>(*makers));
}

std::unique_ptr<RunPlayer> makeCampaignPlayer(const std::string& policy, bot::Phrasebook phrases,
                                              std::string& error) {
    std::optional<StagePolicyMakers> makers = stagePolicyMakers(policy);
    if (!makers) {
        error = unknownPolicy(policy);
        return nullptr;
    }
    return std::make_unique<bot::BotPlayer>(std::make_unique<bot::CampaignPolicy>(
        std::move(makers->classroom), std::move(makers->finalStage), std::move(phrases)));
}
