// A student's ultimate skill: starting it, and running it frame by frame until its time is used up.
//
// The protagonist's volley and strike and hara's heals are actions on the student, so they run in the
// frame loop on their own; the timed skills (umehara, cute, tsundere, suibu) tick in updateUltimate.

#include <algorithm>
#include <vector>

#include "battle/gravity_vortex.h"
#include "battle/skill_effects.h"
#include "battle/span_radius.h"
#include "battle/student.h"
#include "battle/student_signature.h"
#include "battle/zonbie.h"
#include "battle_ui/visual_extras.h"
#include "data/game_config.h"
#include "services/engine/action/actions.h"
#include "services/engine/core/log.h"

namespace {

constexpr float kTickInterval = 0.25f;
// Twice the tick interval, so a zombie that stays in reach is debuffed again before the last
// debuff has run out.
constexpr float kTickDebuffSeconds = 0.5f;
// Above the HP bar's 19 to 21. Both bars are placed by addBarNode at the same spot, so the
// ultimate bar covers the HP bar while it runs.
constexpr int kUltimateBarBackOrder = 22;
constexpr int kUltimateBarFrontOrder = 23;
constexpr float kUltimateBarRadius = 3.f;

// The protagonist: a volley of explosions over the room, then a strike on every zombie.
constexpr float kVolleyDelay = 0.8f;
constexpr float kStrikeDelay = 1.2f;
constexpr float kStrikeDamage = 999999.f;

// Hara: the first heal after a second, then one every tenth, each five times her attack.
constexpr double kFirstHealDelay = 1.0;
constexpr double kHealStep = 0.1;
constexpr float kHealFactor = 5.f;

// Suibu's ring grows from 50 to 300 points of radius.
constexpr float kRingStart = 50.f;
constexpr float kRingGrowth = 250.f;

// The zombies closer than `reach` to `centre`, gathered before any is struck, so the walk does not
// depend on what a strike does to the battle's list.
std::vector<engine::RefPtr<Zonbie>> zombiesWithin(const engine::Vec2& centre, float reach) {
    std::vector<engine::RefPtr<Zonbie>> found;
    for (Zonbie* zombie : Zonbie::zonbies) {
        if (GameConfig::distancePow(zombie->getPosition(), centre) < reach * reach) found.push_back(zombie);
    }
    return found;
}

}  // namespace

std::string Student::getUltiSoundName() const {
    return skillSoundNameOf(name);
}

// Starts the skill that belongs to the name. Apart from the protagonist's, each branch sets
// ultimateTime and ultimateDuration, which updateUltimate counts down and uses to end the skill. A
// new branch must set both, or lower ultimateActive by itself.
void Student::useUltimate() {
    engine::log("Using ultimate from %s", name.c_str());
    // The flag alone already changes the student: addDamage ignores hits, and getRange and
    // getCooldownTime answer differently for some names.
    ultimateActive = true;
    // A fallen student is lifted to 1 HP, which clears its fainted state before the body is set
    // below.
    setHP(std::max(hp, 1), true);
    setAstralSprite();
    playSkillSound(name);

    if (name == "shujinkou") {
        engine::log("Shujinkou Ultimate");
        scheduleExplosionVolley();
    } else if (name == "umehara") {
        engine::log("Umehara Ultimate");
        setTimedSkill(7., 0.5f);
        addSkillSprite(1.f, 0.f);
    } else if (name == "tennis") {
        engine::log("Tennis Ultimate");
        // No tick attack is prepared: the flag raises the range in getRange for these seven
        // seconds.
        ultimateTime = ultimateDuration = 7.;
    } else if (name == "hara") {
        engine::log("Hara Ultimate");
        scheduleHealingRound();
    } else if (name == "yanki") {
        engine::log("Yanki Ultimate.");
        // The vortex receives its own attack info, so the student has only a one-second timer to
        // run.
        GravityVortex::create(this, createAttackInfo(), getPosition());
        ultimateTime = ultimateDuration = 1.;
        cooldownTimer = 0.f;
    } else if (name == "cute") {
        engine::log("Cute Ultimate");
        setTimedSkill(7., 0.5f);
        addSkillSprite(1.5f, 30.f);
    } else if (name == "miriota") {
        engine::log("Miriota Ultimate");
        // For twenty seconds the range is raised and getCooldownTime returns zero.
        ultimateTime = ultimateDuration = 20.;
    } else if (name == "tsundere") {
        setTimedSkill(10., 0.25f);
        addSkillSprite(1.5f, 0.f);
    } else if (name == "suibu") {
        engine::log("Suibu Ultimate");
        setTimedSkill(3., 4.f);
        // The ring starts at 50 and is sized at once, so the sprite is right before the first
        // update.
        skillRadiusBase = skillRadius = kRingStart;
        skillRadiusGrowth = kRingGrowth;
        addSkillSprite(1.f, 45.f);
        spanRadius(skillSprite.get(), skillRadius);
    }
}

void Student::setTimedSkill(double duration, float factor) {
    ultimateTime = ultimateDuration = duration;
    skillTickInterval = kTickInterval;
    skillTickTimer = 0.f;
    // The attack is a snapshot taken at the start, so a later level change does not alter the
    // strikes of a running skill. With the timer at zero, the first strike comes one interval in.
    skillAttack = createAttackInfo();
    skillAttack.damage *= factor;
}

void Student::addSkillSprite(float scale, float degreesPerTurn) {
    // A sprite that is still there is kept; a second one would leave the first on the student
    // without a pointer to remove it by.
    if (skillSprite) return;
    skillSprite = loopingSprite(skillAnimation, [this](engine::Sprite* sprite) {
        return VisualExtras::attachStudentSkill(sprite, name);
    });
    skillSprite->setScale(scale);
    if (degreesPerTurn != 0.f) {
        // One turn takes 0.2 seconds, so 30 degrees make 150 degrees a second and 45 make 225.
        skillSprite->runAction(engine::RepeatForever::create(engine::RotateBy::create(0.2f, degreesPerTurn)));
    }
    addChild(skillSprite.get(), astralZOrder());
}

void Student::scheduleExplosionVolley() {
    runAction(explosionVolley(getParent(), kVolleyDelay));
    const auto strikeEveryZombie = [this] {
        AttackInfo strike;  // from no student: no strengths or weaknesses apply
        strike.damage = kStrikeDamage;
        // A copy that holds references, because a strike may change the battle's list while it is
        // being walked.
        const std::vector<engine::RefPtr<Zonbie>> everyone(Zonbie::zonbies.begin(), Zonbie::zonbies.end());
        for (Zonbie* zombie : everyone) attackToZonbie(zombie, strike);
        // This skill sets no ultimateTime, so the flag is lowered here once the strike is done.
        ultimateActive = false;
    };
    runAction(engine::Sequence::create(engine::DelayTime::create(kStrikeDelay),
                                       engine::CallFunc::create(strikeEveryZombie)));
}

// Queues one delayed heal per student, nearest first. The healer stands at distance zero from
// herself, and the stable sort keeps students at equal distances in list order.
void Student::scheduleHealingRound() {
    std::vector<engine::RefPtr<Student>> nearestFirst(students.begin(), students.end());
    std::stable_sort(nearestFirst.begin(), nearestFirst.end(),
                     [this](const engine::RefPtr<Student>& a, const engine::RefPtr<Student>& b) {
                         return GameConfig::distancePow(a->getPosition(), getPosition()) <
                                GameConfig::distancePow(b->getPosition(), getPosition());
                     });
    // Worked out once, so all patients get the same base amount even if her damage changes during
    // the round. A damage of 12.5 gives 62.
    const int amount = static_cast<int>(kHealFactor * getDamage());
    double delay = kFirstHealDelay;
    for (const engine::RefPtr<Student>& patient : nearestFirst) {
        // An empty seat is skipped before the delay grows, so it leaves no gap between heals.
        if (patient->isBystander()) continue;
        // The patient is held until its heal, so a seat cleared meanwhile is still there to look at.
        runAction(engine::Sequence::create(engine::DelayTime::create(static_cast<float>(delay)),
                                           engine::CallFunc::create([patient, amount] {
                                               if (!patient->isBystander())
                                                   healStudent(patient.get(), amount);
                                           })));
        delay += kHealStep;
    }
    // The delay now lies one step past the last heal: three patients are healed at 1.0, 1.1 and
    // 1.2 seconds and the skill ends at 1.3.
    ultimateTime = ultimateDuration = delay;
}

// Returns false while hara's round or a ticking skill is running, and true when the time is up or
// the name has no step of its own here, such as "tennis".
bool Student::updateUltimate(float dt) {
    ultimateTime -= dt;
    // Checked before drawing, so the bar never gets a negative length. The end of the stage cuts a
    // skill short by the same path.
    if (ultimateTime <= 0. || stageFinished) {
        engine::log("%s ulti has finished.", name.c_str());
        ultimateActive = false;
        removeUltimateBar();
        removeLoopingSprite(skillSprite, skillAnimation);
        removeSkillAura();
        return true;
    }
    drawUltimateBar();

    if (name == "hara") return false;
    if (name == "umehara") {
        tickSkill(dt, Onomatopoeia::UmeharaSkill, getRange());
        return false;
    }
    if (name == "cute") {
        tickSkill(dt, Onomatopoeia::CuteSkill, getRange(), &Zonbie::setDebuffBlind);
        return false;
    }
    if (name == "tsundere") {
        tickSkill(dt, Onomatopoeia::TsundereSkill, getRange(), &Zonbie::setDebuffStun);
        return false;
    }
    if (name == "suibu") {
        // Grows evenly from base to base plus growth as the time runs out: with 1.5 of 3 seconds
        // left it is 250 - 125 + 50 = 175. The sprite and the strike share this value, so the ring
        // shows the true reach.
        skillRadius = static_cast<float>(
            skillRadiusGrowth - skillRadiusGrowth * ultimateTime / ultimateDuration + skillRadiusBase);
        if (skillSprite) spanRadius(skillSprite.get(), skillRadius);
        tickSkill(dt, Onomatopoeia::SuibuSkill, skillRadius);
        return false;
    }
    return true;
}

void Student::drawUltimateBar() {
    if (!ultimateBarFront) {
        ultimateBarBack = addBarNode(kUltimateBarBackOrder);
        ultimateBarBack->drawSegment(engine::Vec2(0.f, 0.f), engine::Vec2(kBarWidth, 0.f), kUltimateBarRadius,
                                     engine::Color4F(0.5f, 0.5f, 0.5f, 1.f));
        ultimateBarFront = addBarNode(kUltimateBarFrontOrder);
    }
    // Tested apart from the bar, so an astral body that appears later still gets its aura, one
    // layer below the body.
    if (astralSprite && !skillAuraSprite) {
        skillAuraSprite = loopingSprite(skillAuraAnimation, VisualExtras::attachSkillAuraEffect);
        skillAuraSprite->setPosition(astralSprite->getPosition());
        skillAuraSprite->setAnchorPoint(astralSprite->getAnchorPoint());
        addChild(skillAuraSprite.get(), astralZOrder() - 1);
    }
    ultimateBarFront->clear();
    ultimateBarFront->drawSegment(
        engine::Vec2(0.f, 0.f),
        engine::Vec2(static_cast<float>(kBarWidth * ultimateTime / ultimateDuration), 0.f),
        kUltimateBarRadius, engine::Color4F(1.f, 1.f, 0.f, 1.f));
}

void Student::tickSkill(float dt, Onomatopoeia onomatopoeia, float reach, void (Zonbie::*debuff)(float)) {
    skillTickTimer += dt;
    if (skillTickTimer < skillTickInterval) return;
    // Time beyond the interval is dropped, not carried over: with frames of 0.1 seconds a strike
    // comes every 0.3, and one long frame causes a single strike.
    skillTickTimer = 0.f;
    VisualExtras::addOnomatopoeia(getParent(), onomatopoeia, getPosition(), 1.f, false);
    // The gathered references keep each zombie alive through both calls, so the debuff is valid
    // even if the strike took it out of the battle.
    for (Zonbie* zombie : zombiesWithin(getPosition(), reach)) {
        attackToZonbie(zombie, skillAttack);
        if (debuff) (zombie->*debuff)(kTickDebuffSeconds);
    }
}

void Student::endUltimate() {
    if (!ultimateActive) return;
    // A negative time sends updateUltimate down its finishing branch, so an early end clears the
    // bar, sprite and aura just as a normal one does.
    ultimateTime = -1.;
    updateUltimate(0.f);
}

void Student::removeUltimateBar() {
    for (engine::RefPtr<engine::DrawNode>* node : {&ultimateBarBack, &ultimateBarFront}) {
        if (*node) (*node)->removeFromParent();
        // An empty front pointer makes drawUltimateBar build both nodes for the next skill.
        node->reset();
    }
}

void Student::removeSkillAura() {
    removeLoopingSprite(skillAuraSprite, skillAuraAnimation);
}
