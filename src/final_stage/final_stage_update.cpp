// The final stage's frame, in its order, and the counters and bars it keeps up to date.

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "battle/projectiles.h"
#include "battle_ui/visual_extras.h"
#include "final_stage/final_stage.h"
#include "final_stage/final_stage_layout.h"
#include "final_stage/final_stage_unit.h"
#include "services/audio_manager.h"
#include "services/engine/action/actions.h"
#include "services/engine/render/draw_node.h"
#include "services/engine/scene/label.h"

using final_stage_layout::kBossLineLength;
using final_stage_layout::kBossLineStart;
using final_stage_layout::kBossLineWidth;

namespace {

// A point of cost comes each time the accumulator reaches 1; it then starts again from -1, so at the
// rate r a point comes every 2 / r seconds. The margin keeps a sum of frame times that falls a hair
// short of a whole point (1/60 is not exact in floating point) from costing a frame.
constexpr float kCostStep = 1.f;
// Starting from -1 puts 2 units between points: at a costRate of 2 that is one second, or 60
// frames of 1/60 s.
constexpr float kCostRestart = -1.f;
constexpr float kCostMargin = 1e-4f;

// The share of his maximum HP the teacher loses per second while the opening flame burns.
constexpr float kDrainPerSecond = 0.55f;

// A defeated enemy drops exotic matter 40 times in 100.
constexpr int kDropChance = 40;

constexpr float kBlinkSeconds = 1.f;

// Puts a full-width colon before the number, as the counters show it. Without a label only the
// display is skipped; the callers have changed their total by then. The colon's three bytes and
// the longest int fit well inside the 32 bytes.
void showCount(engine::Label* label, int value) {
    if (!label) return;
    char text[32];
    std::snprintf(text, sizeof text, "\uFF1A%d", value);
    label->setString(text);
}

}  // namespace

// Runs one frame in a fixed order. The clock, the revive cooldown and the selection still advance
// once the cut scene has started; everything after that test stops. While flowRunning is false,
// not even the clock moves.
void FinalStage::update(float dt) {
    if (!flowRunning) return;
    elapsedTime += dt;
    // The cooldown runs on below zero and is not clamped here, so test it with a comparison and
    // not for equality with 0.
    haraReviveCooldown -= dt;
    refreshSelection();
    if (cutSceneStarted) return;

    advanceScript();
    // noAllyStands() is also true for an empty list, so without the flowState test a stage with no
    // allies listed yet would go straight to the cut scene. The return leaves the rest of this
    // frame undone.
    if (flowState != 0 && noAllyStands()) {
        playFinalCutScene();
        return;
    }
    advanceProjectiles(dt);
    updateCost(dt);
    // Comes after updateCost() so that a point gained in this frame already counts on the bar.
    // Cost from enemies defeated further down reaches the bar in the next frame.
    refreshStudentsBar();
    drainTeacher(dt);
    spawnEnemies();
    updateEnemies(dt);
    updateAllies(dt);
}

// Gives at most one point per call, because the accumulator is set back to -1 and any surplus is
// dropped. With a costRate of 4 and a frame of 0.6 s it goes from -1 to 1.4, which is still one
// point.
void FinalStage::updateCost(float dt) {
    costAccumulator += static_cast<float>(costRate) * dt;
    if (costAccumulator + kCostMargin < kCostStep) return;
    costAccumulator = kCostRestart;
    addCost(1);
}

void FinalStage::drainTeacher(float dt) {
    if (!drainActive || !teacher) return;
    // The cast drops the fraction of each frame's damage: 1000 maximum HP and a frame of 1/60 s
    // give 9.17, so 9 HP are taken.
    teacher->addDamage(static_cast<int>(static_cast<float>(teacher->getMaxHP()) * dt * kDrainPerSecond));
}

// Two independent timers, each giving at most one enemy per frame. A timer restarts from the
// current time, so a long frame is not made up for: with the last mannequin at 10 s and an
// interval of 3 s, one made at 13.5 s puts the next after 16.5 s. The clock also runs while
// spawning is off, so an interval that ran out meanwhile gives an enemy on the first active frame,
// unless the last time has been set anew.
void FinalStage::spawnEnemies() {
    if (!spawningActive) return;
    if (elapsedTime > lastMannequinTime + mannequinInterval) {
        lastMannequinTime = elapsedTime;
        createMannequinEnemy(0);
    }
    if (elapsedTime > lastTentacleTime + tentacleInterval) {
        lastTentacleTime = elapsedTime;
        createBottleEnemy();
    }
}

// Walks a copy because defeatEnemy() erases from FinalStageUnit::enemies, which would invalidate
// the loop's iterators. The copied RefPtrs also keep each unit alive until the walk ends.
void FinalStage::updateEnemies(float dt) {
    // A defeated enemy leaves the list during the walk.
    const std::vector<engine::RefPtr<FinalStageUnit>> walking = FinalStageUnit::enemies;
    for (const engine::RefPtr<FinalStageUnit>& enemy : walking) {
        // The teacher shares the enemies' list but neither moves nor is defeated here, even at 0
        // HP.
        if (enemy == teacher) continue;
        if (enemy->getCurrentHP() > 0) {
            enemy->moveAndAttack(dt, elapsedTime);
        } else {
            defeatEnemy(enemy.get());
        }
    }
}

void FinalStage::defeatEnemy(FinalStageUnit* enemy) {
    // Leaving the parent and the list both give up references to the unit. This one keeps it alive
    // to the end of the method and is also the value the erase below looks for.
    engine::RefPtr<FinalStageUnit> keep(enemy);
    const engine::Vec2 point = enemy->getPosition();
    AudioManager* audio = AudioManager::getInstance();
    VisualExtras::addOnomatopoeia(this, Onomatopoeia::ZombieKilled, point, 1.f, true);
    audio->playSoundEffect(SoundEffect::ZombieDefeated, 0.f);
    // The remainder runs from 0 to 99, so the 40 values 0 to 39 give a drop.
    if (lrand48() % 100 < kDropChance) {
        audio->playSoundEffect(SoundEffect::ExoticMatterDrop, elapsedTime);
        addExoticMatter(1);
        VisualExtras::lootFunction(this, point, final_stage_layout::kExoticMatterCounterPoint,
                                   "Interface/currency/exotic_matter.png", nullptr);
    }
    // The counter rises at once; the loot picture started next is only for show and gets no
    // callback.
    addCost(enemy->getCostValue());
    VisualExtras::lootFunction(this, point, final_stage_layout::kCostCounterPoint,
                               "Interface/currency/cost.png", nullptr);
    enemy->stopAllActions();
    enemy->removeFromParent();
    auto& enemies = FinalStageUnit::enemies;
    // Erases every entry equal to this unit and does nothing if it is no longer listed.
    enemies.erase(std::remove(enemies.begin(), enemies.end(), keep), enemies.end());
}

bool FinalStage::noAllyStands() {
    return std::none_of(FinalStageUnit::allies.begin(), FinalStageUnit::allies.end(),
                        [](const engine::RefPtr<FinalStageUnit>& ally) { return isStanding(ally); });
}

void FinalStage::updateAllies(float dt) {
    if (!studentsActive) return;
    const std::vector<engine::RefPtr<FinalStageUnit>> walking = FinalStageUnit::allies;
    // Whether an ally stands is tested at its own turn, so one that falls earlier in the same walk
    // no longer acts. The walk uses a copy, so a change to the list during a turn does not disturb
    // it.
    for (const engine::RefPtr<FinalStageUnit>& ally : walking) {
        if (isStanding(ally)) ally->moveAndAttack(dt, elapsedTime);
    }
}

void FinalStage::addCost(int amount) {
    cost += amount;
    showCount(costLabel, cost);
}

// There is no floor at zero: with 5 points, removing 8 leaves -3 on the counter. The caller has to
// check the price first.
void FinalStage::removeCost(int amount) {
    addCost(-amount);
}

void FinalStage::addExoticMatter(int amount) {
    exoticMatter += amount;
    showCount(exoticMatterLabel, exoticMatter);
}

void FinalStage::removeExoticMatter(int amount) {
    addExoticMatter(-amount);
}

// Redraws the bar from its left end: 0.25 gives a quarter of kBossLineLength. The old line is
// cleared before the test for zero, so an empty bar leaves nothing on screen.
void FinalStage::setBossHP(float fraction) {
    if (!bossHPFront) return;
    const float shown = std::clamp(fraction, 0.f, 1.f);
    bossHPFront->clear();
    if (shown <= 0.f) return;
    bossHPFront->drawSegment(kBossLineStart, kBossLineStart + engine::Vec2(kBossLineLength * shown, 0.f),
                             kBossLineWidth / 2.f, engine::Color4F(1.f, 0.f, 0.f, 1.f));
}

void FinalStage::blinkBossHP() {
    if (!bossHPBlink) return;
    // Stopping the running blink first keeps repeated calls from stacking actions. The node is
    // then made visible, whatever state the stopped blink left it in.
    bossHPBlink->stopAllActions();
    bossHPBlink->setVisible(true);
    bossHPBlink->runAction(engine::RepeatForever::create(engine::Blink::create(kBlinkSeconds, 1)));
}

// The flag makes updateAllies() skip every ally, while pause() and resume() act on the units
// themselves. Only allies listed at the time of the call are paused, so one added later is held
// back by the flag alone.
void FinalStage::setStudentsActive(bool on) {
    studentsActive = on;
    for (const engine::RefPtr<FinalStageUnit>& ally : FinalStageUnit::allies) {
        if (on) {
            ally->resume();
        } else {
            ally->pause();
        }
    }
}
