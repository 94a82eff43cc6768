#pragma once
// The rewards screen after a cleared classroom stage: how the stage went (the four conditions with a tick
// or a cross, one to five stars), the experience gained and the battle cost carried into the container.
//
// Everything is credited and saved while the screen is made, before the player sees it: the experience,
// the container top-up, the first-clear and first-perfect-clear loot, the stage's best result and the
// guest characters, and the protagonist's level-ups from his own pool. Leaving the game on this screen
// therefore loses nothing. Once shown, the screen presents the protagonist's level-ups one box at a time,
// then, with "auto_level_up" on, levels the other students from the shared experience, one box each. The
// close button shows the loot boxes (first-clear, then perfect-clear) and goes back to the stage map.
//
// One second after it is made the screen offers the stage-clear interstitial, which it accepts once,
// and only while the close button has not been pressed.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "data/stage_rewards.h"
#include "progression/room_cleared_info.h"
#include "services/engine/scene/node.h"

namespace engine {
class Button;
class Label;
class Layout;
class Scene;
class Sprite;
}  // namespace engine

class Reward : public engine::Node {
  public:
    // A scene holding a new rewards screen, or nothing when the screen cannot be made.
    static engine::Scene* createScene(const RoomClearedInfo& info);
    static Reward* create(const RoomClearedInfo& info);
    const char* getTypeName() const override { return "Reward"; }

    void onEnter() override;
    void onExit() override;

    // Computes and credits everything; runs once, during creation (later calls do nothing).
    void grantRewards();
    // One protagonist level-up paid from the screen's pool of his experience.
    bool shujinkouLevelUp();
    // One automatic level-up of another student, each box it shows leading to the next.
    void autoLevelUpCharacters();

    bool hasAcceptedAdvertisement() const { return advertisementAccepted_; }

  protected:
    Reward() = default;
    bool initWithInfo(const RoomClearedInfo& info);

  private:
    using LevelUpDetails = std::map<std::string, std::string>;

    engine::Label* addLabel(const std::string& shown, const engine::Vec2& position);
    void addConditionMark(const engine::Label* label, bool met);
    void giveLoot(const std::vector<Loot>& loot);
    void installCloseHandler(const StageRewards& rewards, bool firstClear, bool firstPerfectClear);
    // A loot box over the screen (its content hidden) whose closing runs `then`.
    void showLootBox(const char* titleKey, const std::vector<Loot>& loot, std::function<void()> then);
    void showLevelUpBox(const std::string& student, const LevelUpDetails& details,
                        std::function<void()> then);
    void showNextLevelUp();
    void offerInterstitial();
    // The network's question whether it may show the interstitial now.
    bool acceptInterstitial();

    // State, in the order the screen keeps it.
    std::function<void()> leave_;
    std::string courseId_;
    int stageNumber_ = 0;
    int remainingCost_ = 0;
    std::vector<std::string> characters_;
    bool noContinues_ = false;
    bool shujinkouNotFainted_ = false;
    bool nakamuraFullHp_ = false;
    bool noStudentsFainted_ = false;
    engine::Layout* content_ = nullptr;
    engine::Button* closeButton_ = nullptr;
    engine::Label* noContinuesLabel_ = nullptr;
    engine::Label* shujinkouNotFaintedLabel_ = nullptr;
    engine::Label* nakamuraFullHpLabel_ = nullptr;
    engine::Label* noStudentsFaintedLabel_ = nullptr;
    engine::Sprite* stars_ = nullptr;
    engine::Label* experienceLabel_ = nullptr;
    engine::Label* remainingCostLabel_ = nullptr;
    float shujinkouExperience_ = 0.f;
    // Last element first: the first level-up is at the back.
    std::vector<LevelUpDetails> pendingShujinkouLevelUps_;
    std::function<void()> nextLevelUp_;
    bool advertisementAccepted_ = false;
    bool rewardsGranted_ = false;
};
