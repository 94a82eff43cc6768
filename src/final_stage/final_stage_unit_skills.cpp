// A student's skill in the final stage: starting it, and running it frame by frame until its time is used
// up or the stage stops it.
//
// The protagonist's volley and strike run as actions on the unit's parent, so neither a stagger nor a
// level up of the unit cuts them short; the timed skills (umehara, cute, tsundere, suibu) tick in
// updateSkill, and the others change how the unit attacks while they last.

#include <algorithm>
#include <vector>

#include "battle/battle_grid.h"
#include "battle/gravity_vortex.h"
#include "battle/skill_effects.h"
#include "battle/span_radius.h"
#include "battle/student_signature.h"
#include "battle_ui/visual_extras.h"
#include "final_stage/final_stage_unit.h"
#include "services/engine/action/actions.h"
#include "services/engine/core/log.h"

namespace {

constexpr float kTickInterval = 0.25f;
// Counted from the start of the volley, which runs at the same time.
constexpr float kStrikeDelay = 1.2f;
constexpr int kStrikeFactor = 10;
constexpr float kTurnSeconds = 0.2f;
// Suibu's ring grows from 50 to 300 points of radius.
constexpr float kRingStart = 50.f;
constexpr float kRingGrowth = 250.f;

constexpr float kSkillBarLength = 35.f;
constexpr float kSkillBarRadius = 5.f;
// Above the HP bar's 10 to 12, which lies at the same place and is hidden while this one shows.
constexpr int kSkillBarBackOrder = 13;
constexpr int kSkillBarFrontOrder = 14;
const engine::Color4F kSkillBarBackColour(0.5f, 0.5f, 0.5f, 1.f);
const engine::Color4F kSkillBarColour(1.f, 1.f, 0.f, 1.f);

}  // namespace

// Starts a skill from a clean state. While skillActive is set addDamage returns at once, so the
// unit can't be hurt until the skill ends.
void FinalStageUnit::useSkill() {
    if (unitType != UnitType::Ally) return;
    engine::log("Using ultimate from %s", name.c_str());
    skillActive = true;
    // A name without a branch below keeps this 0, and the next updateSkill ends its skill at once.
    skillTime = skillDuration = 0.0;
    // Together with updateHP this puts a defeated unit back on its feet before its skill.
    hp = std::max(hp, 1);
    updateHP();
    // Drops a strike or stagger still running, whose callback would otherwise come in the middle
    // of the skill.
    stopAllActions();
    state = Standing;
    refreshImageFrame();
    playSkillSound(name);

    if (name == "shujinkou") {
        engine::log("Shujinkou Skill");
        startExplosionSkill();
    } else if (name == "umehara") {
        engine::log("Umehara Skill");
        setTimedSkill(10.0, 0.5f);
        addSkillSprite(1.5f, 0.f);
    } else if (name == "tennis") {
        engine::log("Tennis Skill");
        // Nothing ticks here; throwAt sends out bouncing projectiles as long as the skill is
        // active.
        skillTime = skillDuration = 10.0;
    } else if (name == "yanki") {
        engine::log("Yanki Skill");
        // The vortex is an object of its own. The unit goes on fighting during this second, as
        // updateSkill returns true for it.
        GravityVortex::create(this, createAttackInfo(), getPosition());
        skillTime = skillDuration = 1.0;
    } else if (name == "cute") {
        engine::log("Cute Skill");
        setTimedSkill(10.0, 0.5f);
        addSkillSprite(2.f, 30.f);
    } else if (name == "miriota") {
        engine::log("Miriota Ultimate");
        skillTime = skillDuration = 10.0;
    } else if (name == "tsundere") {
        engine::log("Tsundere Skill");
        setTimedSkill(5.0, 0.5f);
        addSkillSprite(2.f, 0.f);
    } else if (name == "suibu") {
        engine::log("Suibu Ultimate");
        // Four times the attack damage per tick, where the other ticking skills use half, with a
        // reach that starts small and grows.
        setTimedSkill(5.0, 4.f);
        skillRadiusBase = skillRadius = kRingStart;
        skillRadiusGrowth = kRingGrowth;
        addSkillSprite(1.f, 45.f);
        if (skillSprite) spanRadius(skillSprite.get(), skillRadius);
    }
}

void FinalStageUnit::startExplosionSkill() {
    // The skill itself is over at once; what it set off runs on.
    skillActive = false;
    engine::Node* layer = getParent();
    engine::Node* runner = layer ? layer : this;
    runner->runAction(explosionVolley(layer, 0.f));
    // Worked out now and captured as a plain number, so the delayed strike doesn't need the unit
    // any more: 30 of attack damage gives 300.
    const int damage = kStrikeFactor * getAttackDamage();
    runner->runAction(
        engine::Sequence::create(engine::DelayTime::create(kStrikeDelay), engine::CallFunc::create([damage] {
                                     // Read when the strike falls, so enemies that arrived during
                                     // the delay are hit too, at any distance. The copy keeps the
                                     // loop valid if a defeat changes the list.
                                     const std::vector<engine::RefPtr<FinalStageUnit>> everyone = enemies;
                                     for (const engine::RefPtr<FinalStageUnit>& enemy : everyone)
                                         enemy->addDamage(damage);
                                 })));
}

// The damage is fixed at the start: 40 with a factor of 0.5 gives 20 per tick before the spread.
// The timer begins at 0, so the first strike comes after one interval.
void FinalStageUnit::setTimedSkill(double duration, float factor) {
    skillTime = skillDuration = duration;
    skillTickInterval = kTickInterval;
    skillTickTimer = 0.f;
    skillAttack = createAttackInfo();
    skillAttack.damage *= factor;
}

// The picture hangs on the unit's parent, one order behind the unit, and doesn't follow it; the
// units that use it don't walk meanwhile.
void FinalStageUnit::addSkillSprite(float scale, float degreesPerTurn) {
    engine::Node* parent = getParent();
    if (!parent || skillSprite) return;
    skillSprite = loopingSprite(skillAnimation, [this](engine::Sprite* sprite) {
        return VisualExtras::attachStudentSkill(sprite, name);
    });
    skillSprite->setScale(scale);
    skillSprite->setPosition(getPosition());
    // The angle is turned every 0.2 s: 30 degrees make a full round in 12 steps, or 2.4 s.
    if (degreesPerTurn != 0.f) {
        skillSprite->runAction(
            engine::RepeatForever::create(engine::RotateBy::create(kTurnSeconds, degreesPerTurn)));
    }
    parent->addChild(skillSprite.get(), getLocalZOrder() - 1);
}

// Returns whether the unit may go on to attack and walk in this frame: false for the four ticking
// skills, true for the others and when the skill has just ended.
bool FinalStageUnit::updateSkill(float dt) {
    skillTime -= dt;
    if (skillTime <= 0.0) {
        engine::log("%s skill has finished.", name.c_str());
        skillActive = false;
        removeSkillPictures();
        return true;
    }
    // Reached only with time left, so skillDuration is above 0 for the divisions here and below.
    drawSkillBar();
    if (name == "umehara") {
        tickSkill(dt, Onomatopoeia::UmeharaSkill, kind().attack_range);
        return false;
    }
    if (name == "cute") {
        tickSkill(dt, Onomatopoeia::CuteSkill, kind().attack_range);
        return false;
    }
    if (name == "tsundere") {
        tickSkill(dt, Onomatopoeia::TsundereSkill, kind().attack_range);
        return false;
    }
    if (name == "suibu") {
        // Grows evenly from 50 to 300: with 2.5 of 5 s left it is 250 - 125 + 50 = 175. The
        // picture and the reach of the strike use the same value.
        skillRadius = static_cast<float>(skillRadiusGrowth - skillRadiusGrowth * skillTime / skillDuration +
                                         skillRadiusBase);
        if (skillSprite) spanRadius(skillSprite.get(), skillRadius);
        tickSkill(dt, Onomatopoeia::SuibuSkill, skillRadius);
        return false;
    }
    return true;
}

void FinalStageUnit::tickSkill(float dt, Onomatopoeia onomatopoeia, float reach) {
    skillTickTimer += dt;
    if (!battle_grid::timeIsUp(skillTickInterval - skillTickTimer)) return;
    // Starts again from 0 without carrying the excess over: a frame of 0.3 s gives one strike, and
    // the extra 0.05 s is dropped.
    skillTickTimer = 0.f;
    if (engine::Node* parent = getParent()) {
        VisualExtras::addOnomatopoeia(parent, onomatopoeia, getPosition(), 1.f, false);
    }
    strikeAround(reach, skillAttack);
}

// Makes the bar and the aura on first use, then redraws the front: 5 of 10 s left fills 17.5 of 35
// points. The aura is a child of the unit at order -1, so it moves along behind it.
void FinalStageUnit::drawSkillBar() {
    if (!skillBarFront) {
        skillBarBack = addBarNode(kSkillBarBackOrder);
        skillBarBack->drawSegment(engine::Vec2(), engine::Vec2(kSkillBarLength, 0.f), kSkillBarRadius,
                                  kSkillBarBackColour);
        skillBarFront = addBarNode(kSkillBarFrontOrder);
    }
    if (!skillAuraSprite) {
        skillAuraSprite = loopingSprite(skillAuraAnimation, VisualExtras::attachSkillAuraEffect);
        skillAuraSprite->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        skillAuraSprite->setPosition(centre());
        addChild(skillAuraSprite.get(), -1);
    }
    skillBarFront->clear();
    skillBarFront->drawSegment(
        engine::Vec2(), engine::Vec2(static_cast<float>(kSkillBarLength * skillTime / skillDuration), 0.f),
        kSkillBarRadius, kSkillBarColour);
}

// Clearing the pointers lets the next skill build its pictures again, as they are made only when
// null.
void FinalStageUnit::removeSkillPictures() {
    for (engine::DrawNode** node : {&skillBarBack, &skillBarFront}) {
        if (*node) (*node)->removeFromParent();
        *node = nullptr;
    }
    removeLoopingSprite(skillSprite, skillAnimation);
    removeLoopingSprite(skillAuraSprite, skillAuraAnimation);
}

// Ends the skill through updateSkill's own finish, so the flag and the pictures are cleared in one
// place; a time of -1 with a step of 0 is already used up.
void FinalStageUnit::stopSkill() {
    if (!skillActive) return;
    skillTime = -1.0;
    updateSkill(0.f);
}
