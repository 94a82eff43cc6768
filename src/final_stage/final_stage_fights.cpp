// Fainting with Nakamura's rescue of Hara, the teacher's attack on all with its wipe, and the spawning
// of his creatures. Everything that lands later (hits, revivals) holds its units, and once the wipe is
// done nothing gets anybody up again: the ending waits for everyone to be down.

#include <algorithm>

#include "battle/random_fraction.h"
#include "battle_ui/messages_box.h"
#include "battle_ui/visual_extras.h"
#include "final_stage/final_stage.h"
#include "final_stage/final_stage_layout.h"
#include "final_stage/final_stage_unit.h"
#include "services/audio_manager.h"
#include "services/engine/action/actions.h"
#include "services/engine/core/log.h"
#include "services/engine/event/event.h"
#include "services/language_manager.h"

namespace {

constexpr float kHaraReviveCooldown = 60.f;
constexpr float kHaraReviveDelay = 1.5f;

constexpr float kShakeSeconds = 0.8f;
constexpr float kShakeReach = 30.f;
constexpr const char* kShakeKey = "final_stage_shake";
constexpr const char* kShakeEndKey = "final_stage_shake_end";
constexpr float kHitSpacing = 0.2f;
constexpr float kDialogueSeconds = 1.f;

constexpr float kSpawnIntervalStep = 0.5f;
constexpr float kMinimumSpawnInterval = 10.f;
constexpr float kMannequinStartX = 51.f;
constexpr float kMannequinDestinationX = 590.f;
constexpr int kTentacleLeft = 150;
constexpr int kTentacleWidth = 240;

float shakeOffset() {
    return (randomFraction() * 2.f - 1.f) * kShakeReach;
}

// After a single spawn the next one waits at least the minimum.
void lengthen(float& interval) {
    interval = std::max(interval + kSpawnIntervalStep, kMinimumSpawnInterval);
}

}  // namespace

void FinalStage::onStudentDamaged(engine::EventCustom* event) {
    auto* unit = static_cast<FinalStageUnit*>(event->getUserData());
    if (!unit || flowState == kFinalState || unit->getUnitType() == UnitType::Enemy) return;
    engine::log("Student %s fained.", unit->getName().c_str());
    if (unit == hara && nakamura && nakamura->getCurrentHP() > 0 && haraReviveCooldown <= 0.f &&
        hara->getCurrentHP() == 0) {
        haraReviveCooldown = kHaraReviveCooldown;
        engine::RefPtr<FinalStageUnit> healer = nakamura;
        runAction(engine::Sequence::create(engine::DelayTime::create(kHaraReviveDelay),
                                           engine::CallFunc::create([this, healer] {
                                               if (healer->getCurrentHP() > 0) reviveHara();
                                           })));
        return;
    }
    messagesBox->showDamageBox(unit->getName());
}

void FinalStage::reviveHara() {
    if (!mayRestore()) return;
    restoreUnit(hara.get(), hara->getPosition());
    VisualExtras::addHealingEffect(hara.get(), HealingType::NakamuraHeal, 0.2f, nullptr);
    messagesBox->showSkillBox("nakamura", SkillType::Heal, "");
    VisualExtras::addSmallSkillText(this, nakamura->getPosition(), "nakamura");
    AudioManager::getInstance()->playSoundEffect(SoundEffect::Resurrection, 0.f);
}

FinalStageUnit* FinalStage::findAlly(const std::string& name) const {
    for (const engine::RefPtr<FinalStageUnit>& ally : FinalStageUnit::allies) {
        if (ally->getName() == name) return ally.get();
    }
    return nullptr;
}

bool FinalStage::isStanding(const FinalStageUnit* unit) {
    return unit->getCurrentHP() > 0 && unit->isVisible();
}

bool FinalStage::mayRestore() const {
    return !wipeDone && !cutSceneStarted;
}

void FinalStage::restoreUnit(FinalStageUnit* unit, const engine::Vec2& point) {
    if (!unit || !mayRestore()) return;
    unit->setPosition(point);
    unit->setVisible(true);
    unit->setHpPercent(1.f);
}

void FinalStage::teacherAttackAll(bool wipe) {
    teacher->showAttackAnimation();
    shakeScreen(kShakeSeconds);
    AudioManager::getInstance()->playSoundEffect(SoundEffect::FunatsuStrongAttack, 0.f);

    std::vector<engine::RefPtr<FinalStageUnit>> targets;
    for (const engine::RefPtr<FinalStageUnit>& ally : FinalStageUnit::allies) {
        if (!isStanding(ally)) continue;
        const bool spared = ally == hara || ally == nakamura;
        if (spared && !wipe) continue;
        targets.push_back(ally);
    }
    std::sort(targets.begin(), targets.end(),
              [](const engine::RefPtr<FinalStageUnit>& a, const engine::RefPtr<FinalStageUnit>& b) {
                  return FinalStageUnit::compareDistance(a.get(), b.get());
              });

    std::vector<engine::FiniteTimeAction*> hits;
    for (const engine::RefPtr<FinalStageUnit>& target : targets) {
        hits.push_back(engine::DelayTime::create(kHitSpacing));
        hits.push_back(engine::CallFunc::create([this, target, wipe] { hitByTeacher(target.get(), wipe); }));
    }
    if (wipe) hits.push_back(engine::CallFunc::create([this] { downEveryAlly(); }));
    if (!hits.empty()) runAction(engine::Sequence::create(hits));
}

void FinalStage::hitByTeacher(FinalStageUnit* target, bool wipe) {
    VisualExtras::addBossAttack(this, target->getPosition());
    target->setHpPercent(0.f);
    if (!wipe && target == shujinkou) {
        messagesBox->showDialogueBox("shujinkou", localizedText("final_dialogue_3"), kDialogueSeconds,
                                     PortraitPosition::Left);
    }
}

// Allies that were out of reach when the wipe began (called in, revived, ascending, or on their way
// back) are up or about to be; none of them may stand after it.
void FinalStage::downEveryAlly() {
    const std::vector<engine::RefPtr<FinalStageUnit>> everyone = FinalStageUnit::allies;
    for (const engine::RefPtr<FinalStageUnit>& ally : everyone) {
        if (ally->getCurrentHP() > 0) ally->setHpPercent(0.f);
    }
}

void FinalStage::shakeScreen(float duration) {
    if (!isScheduled(kShakeKey)) savedPosition = getPosition();
    schedule([this](float) { setPosition(savedPosition + engine::Vec2(shakeOffset(), shakeOffset())); },
             kShakeKey);
    scheduleOnce(
        [this](float) {
            unschedule(kShakeKey);
            setPosition(savedPosition);
        },
        duration, kShakeEndKey);
}

void FinalStage::createMannequinEnemy(int count) {
    if (count <= 0) {
        lengthen(mannequinInterval);
        const float lane = randomLane();
        createEnemy("mannequin", engine::Vec2(kMannequinStartX, lane),
                    engine::Vec2(kMannequinDestinationX, lane));
        return;
    }
    // A group takes neighbouring lanes, from a random one on, wrapping round.
    size_t index = static_cast<size_t>(lrand48()) % lanes.size();
    for (int i = 0; i < count; ++i) {
        const float lane = lanes[index];
        createEnemy("mannequin", engine::Vec2(kMannequinStartX, lane),
                    engine::Vec2(kMannequinDestinationX, lane));
        index = (index + 1) % lanes.size();
    }
}

void FinalStage::createBottleEnemy() {
    lengthen(tentacleInterval);
    // Two draws in a fixed order (the order of a call's arguments is the compiler's choice), so that
    // every build spawns the same field from the same seed.
    const float lane = randomLane();
    const engine::Vec2 point(static_cast<float>(kTentacleLeft + lrand48() % kTentacleWidth), lane);
    createEnemy("tentacle", point, point);
}

float FinalStage::randomLane() const {
    return lanes[static_cast<size_t>(lrand48()) % lanes.size()];
}

// Nothing comes while the field holds the limit of enemies (the teacher among them).
void FinalStage::createEnemy(const std::string& kind, const engine::Vec2& position,
                             const engine::Vec2& destination) {
    if (static_cast<int>(FinalStageUnit::enemies.size()) >= enemyLimit) return;
    FinalStageUnit* enemy =
        FinalStageUnit::createWithName(kind, UnitType::Enemy, position, destination, enemyLevel);
    if (!enemy) return;
    addChild(enemy, final_stage_layout::unitZOrder(position));
    FinalStageUnit::enemies.emplace_back(enemy);
}
