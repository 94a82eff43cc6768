/*
 * Seats students, builds their pictures and attack actions, and answers a few lookups about them.
 * init claims a seat and hands over to initHuman, which rebuilds whatever depends on the name,
 * stage and skin. setAstralSprite creates the astral body when there is none and otherwise only
 * changes its frame. The name, level and cell must be set before the pictures are built, because
 * frame names and the seated body are derived from them. The shared list of students also serves
 * as the record of which seats are taken.
 */
#include "battle/student.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "battle/battle_grid.h"
#include "battle/random_fraction.h"
#include "battle/student_signature.h"
#include "battle_ui/onomatopoeia.h"
#include "data/game_control.h"
#include "services/engine/action/action_delay.h"
#include "services/engine/action/action_sequence.h"
#include "services/engine/action/animate.h"
#include "services/engine/assets/sprite_frame_cache.h"
#include "services/engine/core/log.h"

float Student::cost_multiplier = 1.0f;
std::vector<engine::RefPtr<Student>> Student::students;
int Student::raisedShields = 0;

namespace {

constexpr float kAstralScale = 0.7f;
constexpr float kPhysicalScale = 0.7f;
constexpr int kAstralZOrder = 5;
constexpr float kMissingFacingDelay = 0.3f;
constexpr float kTouchHalfSize = 40.f;
// Attack animations are numbered from 1; a sheet never holds more.
constexpr int kLastFrame = 999;

// "generic" is not among these keys: initHuman gives it an empty astral sprite and no attack
// actions.
constexpr const char* kCharacterKeys[] = {"shujinkou", "umehara", "tennis",   "hara",  "cute",
                                          "miriota",   "suibu",   "tsundere", "yanki", "nakamura"};

bool isCharacterKey(const std::string& name) {
    return std::find(std::begin(kCharacterKeys), std::end(kCharacterKeys), name) != std::end(kCharacterKeys);
}

// The seated body belongs to the seat, whoever sits there.
const char* physicalPicture(int seatIndex) {
    switch (seatIndex) {
        case 0:
            return "Students/nakamura/real.png";
        case 1:
            return "Students/shujinkou/real.png";
        case 3:
            return "Students/yanki/real.png";
        case 4:
            return "Students/miriota/real.png";
        case 6:
            return "Students/tennis/real.png";
        case 8:
            return "Students/suibu/real.png";
        case 12:
            return "Students/hara/real.png";
        case 16:
            return "Students/umehara/real.png";
        case 18:
            return "Students/tsundere/real.png";
        case 20:
            return "Students/cute/real.png";
        case 2:
        case 13:
        case 22:
            return "Students/generic/real_1.png";
        case 5:
        case 14:
        case 23:
            return "Students/generic/real_2.png";
        case 7:
        case 15:
        case 24:
            return "Students/generic/real_3.png";
        case 9:
        case 17:
            return "Students/generic/real_4.png";
        case 10:
        case 19:
            return "Students/generic/real_5.png";
        case 11:
        case 21:
            return "Students/generic/real_6.png";
        default:
            // Indices 0 to 24 all have a case above, so only a cell outside the 5 x 5 grid ends
            // here.
            return nullptr;
    }
}

// Where the blink picture sits on the astral body: x, and the distance below its top.
engine::Vec2 blinkOffset(const std::string& name, int skin) {
    if (name == "shujinkou") return {83.f, 73.5f};
    if (name == "umehara") return {81.f, 75.f};
    if (name == "tennis") return {84.f, 101.f};
    if (name == "cute") return {73.f, 78.f};
    if (name == "yanki") return {75.5f, 77.5f};
    if (name == "hara") return {77.f, 79.f};
    if (name == "suibu") return {63.5f, 91.5f};
    if (name == "tsundere") return {81.f, 75.f};
    if (name == "miriota") {
        if (skin == 0) return {83.5f, 79.5f};
        if (skin == 1) return {82.5f, 80.5f};
        if (skin == 2) return {93.5f, 75.5f};
    }
    // Doubles as the mark for "no offset known", which createBlinkSprite tests for.
    return {0.f, 0.f};
}

std::string astralFrameName(const std::string& imageName, int level, int skin, int facing, int index) {
    char buffer[256];
    // For "hara", level 1, skin 0, facing 2 and index 3 this gives "Students/hara/1_0_2_3.png".
    // Index 0 of facing 0 is the idle frame.
    std::snprintf(buffer, sizeof(buffer), "Students/%s/%d_%d_%d_%d.png", imageName.c_str(), level, skin,
                  facing, index);
    return buffer;
}

engine::SpriteFrame* findFrame(const std::string& name) {
    return engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
}

}  // namespace

Student* Student::createWithName(const std::string& name, const engine::Vec2& cell, bool isFixed, int level) {
    return engine::createWithInit<Student>(name, cell, isFixed, level);
}

Student::~Student() {
    // Takes a shield that is still up out of raisedShields; otherwise anyShieldRaised would stay
    // true after the student is gone.
    setShieldPoints(0);
}

bool Student::init(const std::string& studentName, const engine::Vec2& cell, bool fixed, int startLevel) {
    // Checked before anything is set or listed, so a refused student leaves no trace in the shared
    // list.
    for (const Student* other : students) {
        if (other->cellX == cell.x && other->cellY == cell.y) return false;
    }
    // Comes first because the maximum level and HP below are read from the records of this name.
    setCharacter(studentName);
    // With 3 stages a start level of 5 becomes 2 and -1 becomes 0. A maximum of 0, as from a
    // missing record, must not reach clamp, whose upper bound would then lie below its lower one.
    level = getMaxLevel() <= 1 ? 0 : std::clamp(startLevel, 0, getMaxLevel() - 1);
    isFixed = fixed;
    setHP(getMaxHP(), true);
    // The cell has to be known before initHuman, which picks the seated body by it.
    cellX = cell.x;
    cellY = cell.y;
    initHuman();
    // initHuman leaves no astral sprite for a name it does not know; such a student still takes
    // the seat.
    if (astralSprite) astralSprite->setVisible(false);
    setHPVisible(false);
    setPosition(battle_grid::cellCentre(cell.x, cell.y));
    students.push_back(this);
    return true;
}

// May be called again on a seated student: the actions, HP bar, astral body and aura are dropped
// and, apart from the aura, made anew as the name calls for. The seated body stays, as it depends
// on the seat alone.
void Student::initHuman() {
    characterLevel = GameControl::getInstance()->getCharacterCurrentExpLevel(name);
    for (engine::RefPtr<engine::Action>& action : attackActions) action.reset();
    removeHPBar();
    // The old body must go before setAstralSprite runs. While one exists, that method only changes
    // its frame, so the idle frame and blink picture of the former name or stage would live on.
    if (astralSprite) {
        astralSprite->removeFromParent();
        astralSprite.reset();
        idleFrame.reset();
        blinkSprite.reset();
    }
    if (isCharacterKey(name)) {
        // A rebuild fills a character's HP to the maximum; a caller that wants to keep the earlier
        // value has to put it back afterwards.
        setHP(getMaxHP(), true);
        setAstralSprite();
        astralSprite->setScale(kAstralScale);
        buildAttackActions();
    } else if (name == "generic") {
        astralSprite = engine::Sprite::create();
    } else {
        engine::log("WARNING: Could not init human with name: %s", name.c_str());
        // The lines below use the astral sprite without a null test, so an unknown name must leave
        // before them.
        return;
    }
    createPhysicalSprite();
    astralSprite->setVisible(false);
    setHPVisible(false);
    if (auraSprite) {
        auraSprite->removeFromParent();
        auraSprite.reset();
    }
    addChild(astralSprite.get(), kAstralZOrder);
}

// Makes one action per facing: a wait of one frame time, then the animation. Facing 0 has to be
// built first, because the others borrow its animation when they have no frames of their own.
void Student::buildAttackActions() {
    const std::string imageName = getImageName();
    const int skin = getAstralSpriteSkin();
    engine::Animation* facingDown = nullptr;
    for (int facing = 0; facing < 4; ++facing) {
        std::vector<engine::SpriteFrame*> frames =
            engine::SpriteFrameCache::getInstance()->getNumberedSpriteFrames(
                [&](int index) { return astralFrameName(imageName, level, skin, facing, index); }, 1,
                kLastFrame);
        // Facing 0 never takes this branch, so facingDown is set by the time it is used.
        if (facing != 0 && frames.empty()) {
            attackActions[facing] = engine::Sequence::create(engine::DelayTime::create(kMissingFacingDelay),
                                                             engine::Animate::create(facingDown));
            continue;
        }
        // Counted before the closing frame is added, so that only the numbered frames share the
        // attack time. With 0.6 s and 3 frames each lasts 0.2 s, and the closing frame adds
        // another 0.2 s after them.
        const int found = static_cast<int>(frames.size());
        // Facing down closes on the idle frame, index 0; the other facings return to their first
        // attack frame, index 1. When that frame is missing the animation simply ends on the last
        // numbered one.
        if (engine::SpriteFrame* closing =
                findFrame(astralFrameName(imageName, level, skin, facing, facing == 0 ? 0 : 1)))
            frames.push_back(closing);
        // A student without attack frames still gets a one-frame wind-up instead of dividing by zero.
        const float frameTime = getAttackTime() / static_cast<float>(std::max(found, 1));
        engine::Animation* animation = engine::Animation::createWithSpriteFrames(frames, frameTime);
        if (facing == 0) facingDown = animation;
        attackActions[facing] = engine::Sequence::create(engine::DelayTime::create(frameTime),
                                                         engine::Animate::create(animation));
    }
}

void Student::createPhysicalSprite() {
    if (physicalSprite) return;
    // Seats are counted row by row: column 2 of row 1 is 1 x 5 + 2 = 7.
    const char* picture = physicalPicture(static_cast<int>(cellY) * 5 + static_cast<int>(cellX));
    physicalSprite = picture ? engine::Sprite::createWithSpriteFrameName(picture) : nullptr;
    // A seat without a picture of its own (or whose picture is missing) shows nothing.
    if (!physicalSprite) physicalSprite = engine::Sprite::create();
    physicalSprite->setScale(kPhysicalScale);
    addChild(physicalSprite.get());
}

void Student::setAstralSprite() {
    // An idle student shows its idle frame again every frame: no name to build and look up for that.
    if (astralSprite && hp > 0 && idleFrame) {
        astralSprite->setSpriteFrame(idleFrame.get());
        if (blinkSprite) blinkSprite->setVisible(true);
        return;
    }
    const std::string imageName = getImageName();
    const std::string idle = astralFrameName(imageName, level, getAstralSpriteSkin(), 0, 0);
    // An existing body gets here when the student is out of HP or when no idle frame was found for
    // the shortcut above.
    if (astralSprite) {
        if (hp > 0) {
            astralSprite->setSpriteFrame(idle);
            if (blinkSprite) blinkSprite->setVisible(true);
        } else {
            // Fixed students have a fainted picture of their own.
            astralSprite->setSpriteFrame("Students/" + imageName +
                                         (isFixed ? "/fainted_original.png" : "/fainted.png"));
            if (blinkSprite) blinkSprite->setVisible(false);
        }
        return;
    }
    // May come back empty; later calls then skip the shortcut and set the frame by name.
    idleFrame = findFrame(idle);
    astralSprite = engine::Sprite::createWithSpriteFrameName(idle);
    if (!astralSprite) {
        engine::log("Student: '%s' has no frame '%s'; its astral body shows nothing.", name.c_str(),
                    idle.c_str());
        // An empty sprite stands in because initHuman scales, hides and adds the body without
        // testing for null.
        astralSprite = engine::Sprite::create();
    }
    // Cascading makes a tint or fade of the body reach the blink picture, which is its child.
    astralSprite->setCascadeOpacityEnabled(true);
    astralSprite->setCascadeColorEnabled(true);
    if (name != "nakamura") createBlinkSprite();
}

void Student::createBlinkSprite() {
    const std::string imageName = getImageName();
    const int skin = getAstralSpriteSkin();
    char picture[256];
    // Her blink picture differs by skin, so the skin number is part of its file name.
    if (name == "miriota") {
        std::snprintf(picture, sizeof(picture), "Students/blinking/%s_%d_blink.png", imageName.c_str(), skin);
    } else {
        std::snprintf(picture, sizeof(picture), "Students/blinking/%s_blink.png", imageName.c_str());
    }
    blinkSprite = engine::Sprite::createWithSpriteFrameName(picture);
    // Leaves blinkSprite empty, which is why setAstralSprite tests it before each use.
    if (!blinkSprite) return;
    blinkSprite->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // Starts fully transparent. setAstralSprite switches only the visible flag, so showing an idle
    // student again does not bring up the blink picture by itself.
    blinkSprite->setOpacity(0);
    const engine::Vec2 offset = blinkOffset(name, skin);
    const float height = astralSprite->getContentSize().height;
    // Offsets are measured down from the top while child positions count up from the bottom: for
    // "umehara", (81, 75) on a body 200 high gives (81, 125). An unknown offset is used as it is,
    // since subtracting would put the picture at the top left corner.
    blinkSprite->setPosition(offset.x == 0.f && offset.y == 0.f ? offset
                                                                : engine::Vec2(offset.x, height - offset.y));
    astralSprite->addChild(blinkSprite.get());
    // Starts at a random share of the interval, so students created together do not blink in step.
    blinkTimer = randomFraction() * blinkInterval;
}

bool Student::pointInsideStudentBox(const engine::Vec2& point) const {
    const engine::Vec2& position = getPosition();
    // Each axis is tested separately, so the area is a square 80 points wide with its edges
    // included.
    return std::abs(point.x - position.x) <= kTouchHalfSize &&
           std::abs(point.y - position.y) <= kTouchHalfSize;
}

bool Student::compare(const Student* a, const Student* b) {
    // The strict comparison leaves equal ratios unordered, as the standard sorting functions
    // require. A student whose maximum HP is 0 has the ratio 0 and so ranks with the lowest.
    return a->getHPRatio() < b->getHPRatio();
}

int Student::getAttackOnomatopoeia() const {
    // Any other seat shows the tsundere's.
    return attackOnomatopoeiaOf(name, static_cast<int>(Onomatopoeia::TsundereAttack));
}

void Student::cleanup() {
    // Runs before the parent lets go, so the student is still alive here.
    nakamuraAnimation.reset();
    // The base method still has to run, or the engine's own clean-up of the node would be left
    // out.
    engine::Node::cleanup();
}
