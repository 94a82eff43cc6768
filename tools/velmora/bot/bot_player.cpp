#include "bot/bot_player.h"

#include <memory>
#include <utility>

#include "bot/active_policy.h"
#include "bot/passive_policy.h"
#include "bot/screen_reader.h"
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
        perform(policy_->decide(reader_.read(app.runningScene())), app);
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

std::unique_ptr<RunPlayer> makeBotPlayer(const std::string& policy, std::string& error) {
    if (policy == "active") return std::make_unique<bot::BotPlayer>(std::make_unique<bot::ActivePolicy>());
    if (policy == "passive") return std::make_unique<bot::BotPlayer>(std::make_unique<bot::PassivePolicy>());
    std::string known;
    for (const std::string& name : botPolicyNames()) known += (known.empty() ? "" : ", ") + name;
    error = "unknown policy '" + policy + "' (the bot knows: " + known + ")";
    return nullptr;
}
