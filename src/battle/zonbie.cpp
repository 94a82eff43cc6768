/*
 * Creates a zombie from its kind's record and handles its looks, HP and damage flash. Creation
 * looks the kind up in a table shared by all zombies, copies the record, sets the start position
 * and then builds the animations, the body and the HP bar in that order, because each uses what
 * the one before left behind. Changes to HP pass through updateHP, which keeps the value in range
 * and redraws the bar. The walking code picks a new direction and calls setDirecteAnimation to
 * turn the body.
 */
#include "battle/zonbie.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "data/game_control.h"
#include "services/engine/action/action_repeat.h"
#include "services/engine/action/animate.h"
#include "services/engine/assets/animation_cache.h"
#include "services/engine/assets/sprite_frame_cache.h"
#include "services/engine/core/log.h"
#include "services/engine/render/shader_program_cache.h"

std::map<std::string, ZonbieParameter> Zonbie::parameters;
std::vector<engine::RefPtr<Zonbie>> Zonbie::zonbies;

namespace {

const engine::Vec2 kBattleEntry(712.f, 840.f);
const engine::Vec2 kFallbackStart(5.f, 5.f);
constexpr int kLastFrame = 999;  // walking frames are numbered with three digits at most
constexpr float kHPBarWidth = 35.f;
constexpr float kFlashSeconds = 0.15f;
constexpr float kFlashBrightness = 0.5f;
constexpr int kRangeCircleSegments = 20;

// The colour shift that tells each mini boss apart.
struct BossLook {
    const char* kind;
    float hue;
    float saturation;
    float lightness;
};
// Hue is written as part of a full turn of 360 and the other two as hundredths, so 126 becomes
// 0.35 and -5 becomes -0.05.
constexpr BossLook kBossLooks[] = {
    {"mini_boss_1", 126.f / 360.f, -5.f / 100.f, -3.f / 100.f},
    {"mini_boss_2", 67.f / 360.f, 0.f, -23.f / 100.f},
    {"mini_boss_3", 100.f / 360.f, 5.f / 100.f, -16.f / 100.f},
    {"mini_boss_4", -3.f / 360.f, 40.f / 100.f, -18.f / 100.f},
    {"mini_boss_5", 97.f / 360.f, 8.f / 100.f, -16.f / 100.f},
    {"mini_boss_6", 36.f / 360.f, 56.f / 100.f, -18.f / 100.f},
};
constexpr float kBossScale = 0.75f;
constexpr float kSmallBodyScale = 0.55f;
constexpr float kBodyScale = 0.6f;

// Null means the kind is no mini boss; setImageFrame sets the boss flag from that. The result
// points into the constant table, so it stays valid.
const BossLook* bossLook(const std::string& kind) {
    for (const BossLook& look : kBossLooks) {
        if (kind == look.kind) return &look;
    }
    return nullptr;
}

// Goes by image name, not kind name, because cached animations are shared by the kinds that use
// the same image.
float secondsPerFrame(const std::string& imageName) {
    if (imageName == "runner") return 0.15f;
    if (imageName == "football") return 0.25f;
    if (imageName == "normal" || imageName == "kagaku" || imageName == "kendo" || imageName == "ouendan")
        return 0.2f;
    return 0.3f;
}

// The first number is fixed at 0; the second is the direction chosen in setDirecteAnimation. The
// first picture of a runner walking left is "Zombies/runner/0_1_0.png".
std::string frameName(const std::string& imageName, int direction, int index) {
    char buffer[256];
    std::snprintf(buffer, sizeof(buffer), "Zombies/%s/%d_%d_%d.png", imageName.c_str(), 0, direction, index);
    return buffer;
}

std::string animationName(const std::string& imageName, int direction) {
    char buffer[256];
    std::snprintf(buffer, sizeof(buffer), "%s_%d", imageName.c_str(), direction);
    return buffer;
}

}  // namespace

Zonbie* Zonbie::createWithParentLayer(engine::Node* layer, const std::string& kindName,
                                      const std::vector<engine::Vec2>& path, const engine::Vec2& startPoint,
                                      const engine::Vec2& endPoint, bool placeAtStart) {
    // The battle adds the zombie to `layer` itself, after tuning it.
    (void)layer;
    return engine::createWithInit<Zonbie>(kindName, path, startPoint, endPoint, placeAtStart);
}

bool Zonbie::init(const std::string& kind, const std::vector<engine::Vec2>& walkPath,
                  const engine::Vec2& startPoint, const engine::Vec2& endPoint, bool placeAtStart) {
    if (parameters.empty()) readZonbieParameters(parameters);
    const auto found = parameters.find(kind);
    if (found == parameters.end()) {
        engine::log("Zonbie: unknown kind '%s'; the zombie is not created.", kind.c_str());
        return false;
    }
    // Checked before anything is built, since setImageFrame uses the body it creates from this
    // frame without testing it.
    if (!engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(
            frameName(found->second.image_name, 0, 0))) {
        engine::log("Zonbie: kind '%s' has no frame '%s'; the zombie is not created.", kind.c_str(),
                    frameName(found->second.image_name, 0, 0).c_str());
        return false;
    }
    if (!engine::Sprite::init()) return false;
    kindName = kind;
    // Must come before getMaxHP, createAnimations and setImageFrame, which all read the copied
    // record.
    kindRecord = found->second;
    hp = getMaxHP();
    speed = found->second.speed;
    path = walkPath;
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));

    directionX = 1;
    // There are three ways to start. placeAtStart adds both points to the path and begins at the
    // first; an empty path uses startPoint, or (5, 5) when a coordinate is negative; otherwise the
    // zombie enters at the fixed battle position, facing left.
    if (placeAtStart) {
        path.push_back(startPoint);
        path.push_back(endPoint);
        setPosition(startPoint);
    } else if (path.empty()) {
        setPosition(startPoint.x < 0 || startPoint.y < 0 ? kFallbackStart : startPoint);
    } else {
        setPosition(kBattleEntry);
        directionX = -1;
    }
    // The first stretch is one cell in the starting direction, before any path point is read: a
    // battle zombie goes from x 712 to 600 and only then turns toward the second path point.
    remainingDistance = kCellSize;
    // Starts with a full interval, so a new zombie does not strike at once.
    attackTimer = found->second.attack_interval;

    createAnimations();
    setImageFrame();
    updateHP();
    if (GameControl::getInstance()->devShowZombieRange()) showRangeCircle();
    return true;
}

void Zonbie::createAnimations() const {
    const std::string& image = getImageName();
    engine::AnimationCache* cache = engine::AnimationCache::getInstance();
    // One direction answers for all four, as they are stored together. Unlike the teacher's, a
    // direction without pictures is stored as well, which is why setDirecteAnimation also tests
    // for an empty animation.
    if (cache->hasAnimation(animationName(image, 0))) return;
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    for (int direction = 0; direction < 4; ++direction) {
        const std::vector<engine::SpriteFrame*> found = frames->getNumberedSpriteFrames(
            [&image, direction](int index) { return frameName(image, direction, index); }, 0, kLastFrame);
        cache->addAnimation(engine::Animation::createWithSpriteFrames(found, secondsPerFrame(image)),
                            animationName(image, direction));
    }
}

void Zonbie::setImageFrame() {
    body = engine::Sprite::createWithSpriteFrameName(frameName(getImageName(), 0, 0));
    body->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    engine::ShaderProgramCache* programs = engine::ShaderProgramCache::getInstance();
    const BossLook* look = bossLook(kindName);
    boss = look != nullptr;
    if (look) {
        body->setScale(kBossScale);
        shaderState = engine::ProgramState::create(programs->getProgram("BossProgram"));
        // Without the program (its shader files missing) the boss is drawn as it is.
        if (shaderState) {
            shaderState->setUniformFloat("hue_value", look->hue);
            shaderState->setUniformFloat("saturation_value", look->saturation);
            shaderState->setUniformFloat("lightness_value", look->lightness);
        }
    } else {
        body->setScale(kindName == "kendo" || kindName == "normal" ? kSmallBodyScale : kBodyScale);
        shaderState = engine::ProgramState::create(programs->getProgram("BrightnessProgram"));
    }
    if (shaderState) {
        // Neutral values until a hit; updateDamagedEffect later changes only the brightness.
        shaderState->setUniformFloat("brightness", 0.f);
        shaderState->setUniformFloat("contrast", 1.f);
        body->setProgramState(shaderState.get());
    }
    body->setBlendFunc(engine::BlendMode::NonPremultiplied);
    setDirecteAnimation();
    addChild(body.get());
    const engine::Size size = body->getContentSize();
    // The zombie takes its body's size because the HP bar, the range circle and the debuff marks
    // are all placed from it. This has to happen before the first updateHP.
    setContentSize(size);
    body->setPosition(engine::Vec2(size.width / 2.f, size.height / 2.f));
}

// Picks 1 for falling x, 3 for rising x, 2 for rising y and 0 for falling y or no direction. x is
// tested first, so a diagonal stretch shows the sideways walk.
void Zonbie::setDirecteAnimation() {
    int index = 0;
    if (directionX < 0) {
        index = 1;
    } else if (directionX > 0) {
        index = 3;
    } else if (directionY > 0) {
        index = 2;
    }
    engine::Animation* animation =
        engine::AnimationCache::getInstance()->getAnimation(animationName(getImageName(), index));
    // The old loop is stopped first, or it would keep running beside the new one. If no usable
    // animation is found, the body stays still.
    body->stopAllActions();
    currentAnimation.reset();
    if (!animation || animation->getFrames().empty()) return;
    currentAnimation = engine::RepeatForever::create(engine::Animate::create(animation));
    body->runAction(currentAnimation.get());
}

// Fractions are cut off: 150 HP with a factor of 1.25 gives 187, not 187.5.
int Zonbie::getMaxHP() const {
    return static_cast<int>(static_cast<float>(kind().hp) * defenseMultiplier);
}

int Zonbie::getAttackDamage() const {
    return static_cast<int>(kind().attack_damage * attackMultiplier);
}

// Refills HP completely, so it belongs before the fight: a later call would undo the damage taken
// so far.
void Zonbie::setDefenseMultiplier(float multiplier) {
    defenseMultiplier = multiplier;
    hp = getMaxHP();
    updateHP();
}

void Zonbie::updateHP() {
    const int maxHP = getMaxHP();
    // The upper bound is raised to at least 0 because std::clamp needs its bounds in order, and a
    // negative factor would make the maximum negative.
    hp = std::clamp(hp, 0, std::max(maxHP, 0));
    // Both bars are created on the first call only; later calls redraw just the front one.
    if (!hpBarFront) {
        const engine::Size size = getContentSize();
        const engine::Vec2 place(size.width / 2.f - kHPBarWidth / 2.f, size.height - 27.f);
        hpBarBack = engine::DrawNode::create();
        hpBarBack->setPosition(place);
        hpBarBack->drawSegment(engine::Vec2(0.f, 0.f), engine::Vec2(kHPBarWidth, 0.f), 5.f,
                               engine::Color4F(0.f, 0.f, 0.f, 1.f));
        addChild(hpBarBack.get(), 10);
        hpBarFront = engine::DrawNode::create();
        hpBarFront->setPosition(place);
        addChild(hpBarFront.get(), 11);
        engine::log("HP start position: %f, %f", place.x, place.y);
    }
    hpBarFront->clear();
    // A zombie tuned to no HP at all shows an empty bar rather than dividing by zero.
    const float width = maxHP > 0 ? kHPBarWidth * static_cast<float>(hp) / static_cast<float>(maxHP) : 0.f;
    // The width follows the share of HP left: 50 of 200 HP gives 35 * 50 / 200 = 8.75 points.
    hpBarFront->drawSegment(engine::Vec2(0.f, 0.f), engine::Vec2(width, 0.f), 2.f,
                            engine::Color4F(1.f, 0.f, 0.f, 1.f));
}

void Zonbie::damage(int amount) {
    if (amount <= 0) return;
    // -1 means no flash is running. A hit during a flash does not restart it, so quick hits cannot
    // keep the body lit without a break.
    if (damagedTimer == -1.f) damagedTimer = kFlashSeconds;
    hp -= amount;
    updateHP();
}

void Zonbie::damageByDot(int amount) {
    if (amount <= 0) return;
    hp -= amount;
    updateHP();
}

// The timer has three states: above 0 the body is lit, exactly 0 means the light has to be
// switched off, and -1 is idle. The std::max makes the exact test for 0 work. With frames of 0.1 s
// a flash goes 0.15, 0.05, 0, and the next call restores the brightness.
void Zonbie::updateDamagedEffect(float dt) {
    if (damagedTimer == 0.f) {
        damagedTimer = -1.f;
        if (shaderState) shaderState->setUniformFloat("brightness", 0.f);
    } else if (damagedTimer > 0.f) {
        damagedTimer = std::max(damagedTimer - dt, 0.f);
        if (shaderState) shaderState->setUniformFloat("brightness", kFlashBrightness);
    }
}

void Zonbie::showRangeCircle() {
    engine::DrawNode* circle = engine::DrawNode::create();
    const engine::Size size = getContentSize();
    circle->setPosition(engine::Vec2(size.width / 2.f, size.height / 2.f));
    circle->drawCircle(engine::Vec2(0.f, 0.f), kind().attack_range, 0.f, kRangeCircleSegments, false,
                       engine::Color4F(1.f, 0.f, 0.f, 1.f));
    addChild(circle);
}

// A higher path index wins, then the shorter rest of the current stretch: with equal indices, 40
// points left comes before 90. Equal zombies give false both ways, as sorting requires.
bool Zonbie::compare(const Zonbie* a, const Zonbie* b) {
    if (a->pathIndex != b->pathIndex) return a->pathIndex > b->pathIndex;
    return a->remainingDistance < b->remainingDistance;
}

bool Zonbie::pointInsideStudentBox(const engine::Vec2& point) const {
    const engine::Vec2& position = getPosition();
    return std::abs(point.x - position.x) <= 33.f && std::abs(point.y - position.y) <= 24.f;
}

void Zonbie::cleanup() {
    // Runs before the parent lets go, so the zombie is still alive here.
    removeMark(slowMark);
    removeMark(stunMark);
    removeMark(blindMark);
    currentAnimation.reset();
    shaderState.reset();
    engine::Sprite::cleanup();
}
