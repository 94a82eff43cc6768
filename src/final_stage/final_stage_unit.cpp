// A final-stage unit's creation, its kind's values, its pictures and animations, and its leaving.

#include "final_stage/final_stage_unit.h"

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

#include "battle/student_signature.h"
#include "battle_ui/onomatopoeia.h"
#include "data/game_control.h"
#include "data/record_lookup.h"
#include "services/engine/assets/animation_cache.h"
#include "services/engine/assets/sprite_frame_cache.h"
#include "services/engine/core/log.h"

float FinalStageUnit::cost_multiplier = 1.0f;
std::vector<engine::RefPtr<FinalStageUnit>> FinalStageUnit::allies;
std::vector<engine::RefPtr<FinalStageUnit>> FinalStageUnit::enemies;
std::map<std::string, FinalStageUnitParameter> FinalStageUnit::parameters;

namespace {

constexpr int kFirstLevel = 1;
// The protagonist comes in from further back than the others.
constexpr float kShujinkouOffset = 200.f;
// Every unit animation lasts this long, whatever its number of frames.
constexpr float kAnimationSeconds = 0.3f;
constexpr int kLastFrameIndex = 999;
// These words end both the cache keys and the picture names, so they must match the picture files
// exactly.
constexpr const char* kAnimationKinds[] = {"attack", "damaged", "move"};

const engine::Color4F kAllyBarColour(0.f, 1.f, 0.f, 1.f);
const engine::Color4F kEnemyBarColour(1.f, 0.f, 0.f, 1.f);

// A kind the file does not hold (the teacher's other form, when the file lacks it): one point, no attack.
const FinalStageUnitParameter& noKind() {
    // Built once and kept until the program ends, so the reference handed out stays valid.
    static const FinalStageUnitParameter none = [] {
        FinalStageUnitParameter kind;
        kind.hp = 1;
        return kind;
    }();
    return none;
}

// Text beyond 255 characters is cut off. A pattern without a number, such as the one for the
// defeated picture, simply leaves the index unused.
std::string formatted(const char* pattern, const std::string& folder, const std::string& name, int index) {
    char text[256];
    std::snprintf(text, sizeof(text), pattern, folder.c_str(), name.c_str(), index);
    return text;
}

}  // namespace

FinalStageUnit* FinalStageUnit::createWithName(const std::string& name, UnitType type,
                                               const engine::Vec2& position, const engine::Vec2& destination,
                                               int level) {
    // A unit that fails to initialise is deleted here. One that succeeds is autoreleased, so the
    // caller must add it to a parent or a list before the pool is drained.
    auto* unit = new FinalStageUnit();
    if (unit->initWithName(name, type, position, destination, level)) {
        unit->autorelease();
        return unit;
    }
    delete unit;
    return nullptr;
}

bool FinalStageUnit::initWithName(const std::string& kindName, UnitType type, const engine::Vec2& position,
                                  const engine::Vec2& walkTo, int startLevel) {
    // Read while empty, so a file that did not parse is tried again by the next unit.
    if (parameters.empty()) readFinalStageUnitParameters(parameters);
    // Checked before the sprite is set up and before any member is filled in, so an unknown kind
    // fails early and never falls back to the one-point kind.
    if (parameters.count(kindName) == 0) {
        engine::log(
            "FinalStageUnit: no kind '%s' in parameters/FinalStageParameters.xml; the unit is not made.",
            kindName.c_str());
        return false;
    }
    if (!engine::Sprite::init()) return false;
    name = kindName;
    unitType = type;
    startPosition = position;
    destination = walkTo;
    // A level of 0 becomes 1 and a level of 5 becomes 3. Name and level must both be set before
    // getMaxHP is called, since it looks up the kind by name and multiplies by level.
    level = std::clamp(startLevel, kFirstLevel, kTopLevel);
    hp = getMaxHP();
    // Half the full HP: a kind with 100 points at level 2 has 200 HP and a threshold of 100.
    staggerThreshold = getMaxHP() / 2;
    // Only the sprite is moved back. startPosition keeps the position as given, so a later return
    // to it lands the protagonist in line, not 200 points behind.
    setPosition(name == "shujinkou" ? engine::Vec2(position.x - kShujinkouOffset, position.y) : position);
    if (type == UnitType::Ally) {
        folder = "allies";
        hpBarColour = kAllyBarColour;
    } else {
        folder = "enemies";
        hpBarColour = kEnemyBarColour;
    }
    // The folder has to be chosen first, because the animation keys and picture paths are built
    // from it.
    createAnimations();
    refreshImageFrame();
    updateHP();
    return true;
}

// Looked up by the current name at each call, so a unit whose name changes takes its new numbers
// at once, with no copy to refresh.
const FinalStageUnitParameter& FinalStageUnit::kind() const {
    const auto found = parameters.find(name);
    return found == parameters.end() ? noKind() : found->second;
}

int FinalStageUnit::getMaxHP() const {
    return kind().hp * level;
}

int FinalStageUnit::getAttackDamage() const {
    return kind().attack_damage * level;
}

int FinalStageUnit::getSkillCost() const {
    return kind().skill_cost;
}

int FinalStageUnit::getCostValue() const {
    // The fraction is dropped, not rounded: a value of 25 with a multiplier of 0.5 gives 12.
    return static_cast<int>(static_cast<float>(kind().cost_value) * cost_multiplier);
}

int FinalStageUnit::getHealValue() const {
    return static_cast<int>(static_cast<float>(getCostValue() * level) * cost_multiplier);
}

int FinalStageUnit::getUpgradeCost() const {
    // No level is left to buy at the top.
    if (level >= kTopLevel) return 0;
    return static_cast<int>(static_cast<float>(getCostValue()) * cost_multiplier);
}

std::string FinalStageUnit::getSkillItemName() const {
    // Read from the student records, not from the units file that supplies the other numbers.
    return recordOf(GameControl::student_parameters, name).skill_item;
}

std::string FinalStageUnit::getAttackSoundName() const {
    return kind().attack_sound_name;
}

std::string FinalStageUnit::getThrowImageName() const {
    return kind().attack_projectile_name;
}

float FinalStageUnit::getThrowSpeed() const {
    return kind().attack_projectile_speed;
}

int FinalStageUnit::getAttackOnomatopoeia() const {
    return attackOnomatopoeiaOf(name, static_cast<int>(Onomatopoeia::ShujinkouAttack));
}

std::string FinalStageUnit::getSkillSoundName() const {
    return skillSoundNameOf(name);
}

std::string FinalStageUnit::framePath(const char* pattern) const {
    // Picture numbers start at 0 while levels start at 1: a level 1 ally named nakamura stands as
    // FinalStage/allies/nakamura/0_stand.png.
    return formatted(pattern, folder, name, level - 1);
}

// Side, name and level are all in the key, so units alike in these share one cached animation, and
// a level up or a new name leads to a different one.
std::string FinalStageUnit::animationKey(const char* animationKind) const {
    char key[256];
    std::snprintf(key, sizeof(key), "%s_%s_%i_%s", folder.c_str(), name.c_str(), level - 1, animationKind);
    return key;
}

engine::Vec2 FinalStageUnit::centre() const {
    const engine::Size& size = getContentSize();
    return engine::Vec2(size.width / 2.f, size.height / 2.f);
}

bool FinalStageUnit::showFrame(const std::string& picture) {
    engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(picture);
    if (!frame) return false;
    setSpriteFrame(frame);
    return true;
}

engine::Animation* FinalStageUnit::animationOf(const char* animationKind) const {
    return engine::AnimationCache::getInstance()->getAnimation(animationKey(animationKind));
}

// Has to run again after the level or the name changes, since both are part of the key. Animations
// already in the cache are left alone, so repeating the call is cheap.
void FinalStageUnit::createAnimations() {
    engine::AnimationCache* cache = engine::AnimationCache::getInstance();
    for (const char* animationKind : kAnimationKinds) {
        const std::string key = animationKey(animationKind);
        if (cache->hasAnimation(key)) continue;
        const std::string pattern =
            formatted("FinalStage/%s/%s/%i_", folder, name, level - 1) + animationKind;
        const std::vector<engine::SpriteFrame*> frames =
            engine::SpriteFrameCache::getInstance()->getNumberedSpriteFrames(
                [&pattern](int index) { return pattern + "_" + std::to_string(index) + ".png"; }, 0,
                kLastFrameIndex);
        // Without frames there is nothing to play: the unit keeps the picture it has.
        if (frames.empty()) continue;
        // The fixed length is shared out among the frames: 6 frames get 0.05 s each, 3 get 0.1 s.
        cache->addAnimation(engine::Animation::createWithSpriteFrames(
                                frames, kAnimationSeconds / static_cast<float>(frames.size())),
                            key);
    }
}

// Only the standing and defeated states have a still picture; in the others the call changes
// nothing, so it does not disturb a running animation or a held pose.
void FinalStageUnit::refreshImageFrame() {
    std::string picture;
    if (state == Standing) {
        picture = framePath("FinalStage/%s/%s/%i_stand.png");
    } else if (state == Defeated) {
        // One defeated picture serves all levels, so its path carries no number.
        picture = formatted("FinalStage/%s/%s/defeated.png", folder, name, 0);
    } else {
        return;
    }
    showFrame(picture);
    // Applied even when the picture is not in the cache, so a tint left on the unit is cleared
    // either way.
    setColor(baseColour);
}

void FinalStageUnit::cleanup() {
    currentAnimation.reset();
    engine::Sprite::cleanup();
}

void FinalStageUnit::clearLists() {
    // Emptied first, so a unit leaving its scene finds itself on no list; each is held until it has left.
    std::vector<engine::RefPtr<FinalStageUnit>> leaving;
    // The swap empties the allies and takes over their references in one step; the enemies are
    // copied behind them before their list is cleared.
    leaving.swap(allies);
    leaving.insert(leaving.end(), enemies.begin(), enemies.end());
    enemies.clear();
    // The local list holds a reference to each unit, so removal from the parent cannot destroy one
    // during the loop; the references go when the function returns.
    for (const engine::RefPtr<FinalStageUnit>& unit : leaving) unit->removeFromParent();
}
