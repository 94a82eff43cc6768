/*
 * Puts the test classroom on disk, takes the player into it through the hub, and turns what a test
 * wants into taps and scene graph lookups. The room file is written before the launch; the
 * player's data is set after the launch but before the stage is entered. The lookups start at
 * game() and give nothing or false when no match is there. The positions and sizes at the top
 * repeat the interface's layout, so a change there has to be carried over here.
 */
#include "battle_scene/classroom_fixture.h"

#include <cmath>

#include "battle/room.h"
#include "battle/student.h"
#include "battle_ui/selection_box.h"
#include "battle_ui/skill_box.h"
#include "battle_ui/status_box.h"
#include "services/engine/scene/label.h"
#include "services/engine/scene/sprite.h"
#include "support/sprite_assets_test.h"
#include "testing/scene_query.h"

namespace velmora_test {

namespace {

// The seats and the 500 cost points are repeated as numbers in the tests and as kStartingCost, so
// they change together.
constexpr const char* kRoomBody =
    "<room_number>3</room_number><teacher_name>ishida</teacher_name>"
    "<balancing><zombies_cost_multiplier>1</zombies_cost_multiplier></balancing>"
    "<cost>500</cost>"
    "<targets><t>0,5</t></targets>"
    "<students>"
    "<student><name>umehara</name><position>1,3</position></student>"
    "<student><name>tennis</name><position>3,1</position></student>"
    "<student><name>hara</name><position>2,2</position></student>"
    "</students>";

constexpr const char* kCircleFrame = "Interface/magic_circle.png";
// The placement circle is the range circle's picture at three quarters.
constexpr float kPlacementScale = 0.75f;

// The selection box fills the messages strip at (0, 180), 640 x 130: its buttons stand 90 apart around
// the middle of the space right of the square portrait, halfway up the strip.
constexpr float kStripBottom = 180.f;
constexpr float kStripWidth = 640.f;
constexpr float kStripHeight = 130.f;
constexpr float kButtonSpacing = 90.f;

// Small skill banners fly from their student to the upper middle of the screen; big ones burst out of
// its centre.
const engine::Vec2 kSmallBannerEnd(320.f, 658.f);
const engine::Vec2 kScreenCentre(320.f, 568.f);

// The game's own children that show `frameName`.
std::vector<engine::Sprite*> floorSprites(engine::Node* game, const std::string& frameName) {
    // Looks at direct children alone, so the same picture deeper in the interface is not mistaken
    // for a mark on the floor.
    std::vector<engine::Sprite*> found;
    if (!game) return found;
    for (engine::Node* child : game->getChildren()) {
        auto* sprite = dynamic_cast<engine::Sprite*>(child);
        if (sprite && shows(sprite, frameName)) found.push_back(sprite);
    }
    return found;
}

}  // namespace

bool ClassroomTest::enterClassroom(const std::function<void()>& preparePlayer, const std::string& waves,
                                   const std::string& extraRoomXml) {
    writeRoom(kCourse, kRoomBody + extraRoomXml, waves);
    if (!app->launch()) return false;
    listenToSounds();
    // An empty std::function throws when called, and the default argument is an empty one.
    if (preparePlayer) preparePlayer();
    return enterStage(kCourse, RestoreInfo());
}

bool ClassroomTest::playClassroom(const std::function<void()>& preparePlayer, const std::string& waves,
                                  const std::string& extraRoomXml) {
    return enterClassroom(preparePlayer, waves, extraRoomXml) && runUntilStarted();
}

void ClassroomTest::setCost(int value) const {
    game()->getRoom()->cost = value;
}

engine::Vec2 ClassroomTest::commandPoint(Command command) {
    const float middle = (kStripWidth - kStripHeight) / 2.f + kStripHeight;
    // Release, number 2 in the enum, stands in the middle at x = 130 + 510 / 2 = 385; Heal is two
    // steps left at 205 and ItemSkill two right at 565, all at y = 245. The enum's order must
    // therefore stay the buttons' order.
    const float offset = (static_cast<float>(command) - 2.f) * kButtonSpacing;
    return engine::Vec2(middle + offset, kStripBottom + kStripHeight / 2.f);
}

void ClassroomTest::command(int x, int y, Command which) {
    tap(seatPoint(x, y));
    tap(commandPoint(which));
}

engine::Sprite* ClassroomTest::placementCircle() const {
    for (engine::Sprite* circle : floorSprites(game(), kCircleFrame)) {
        // Both circles share one picture, so the scale alone tells them apart; 0.75 has an exact
        // float value, which suits the equality test. A hidden circle is returned too.
        if (circle->getScale() == kPlacementScale) return circle;
    }
    return nullptr;
}

engine::Sprite* ClassroomTest::rangeCircle() const {
    for (engine::Sprite* circle : floorSprites(game(), kCircleFrame)) {
        if (circle->getScale() != kPlacementScale) return circle;
    }
    return nullptr;
}

bool ClassroomTest::selectionBoxShown() const {
    SelectionBox* box = velmora_testing::findFirstOfType<SelectionBox>(game());
    return box && velmora_testing::isShown(box);
}

bool ClassroomTest::statusBoxShown() const {
    StatusBox* box = velmora_testing::findFirstOfType<StatusBox>(game());
    return box && velmora_testing::isShown(box);
}

engine::Sprite* ClassroomTest::shownSprite(const std::string& frameName) const {
    for (engine::Sprite* sprite : spritesShowing(game(), frameName)) {
        if (velmora_testing::isShown(sprite)) return sprite;
    }
    return nullptr;
}

engine::Node* ClassroomTest::skillBanner(const std::string& name) const {
    engine::Sprite* picture = shownSprite("Others/skills/" + name + ".png");
    return picture ? picture->getParent() : nullptr;
}

bool ClassroomTest::smallBannerFrom(const engine::Node* banner, const engine::Vec2& from) {
    if (!banner) return false;
    const engine::Vec2 way = kSmallBannerEnd - from;
    const engine::Vec2 done = banner->getPosition() - from;
    // The cross product is the banner's distance from the line times the line's length, so the
    // test below allows one point to either side. From (320, 158) the way is (0, 500): a banner at
    // (320.5, 300) gives 250 and passes, one at (322, 300) gives 1000 and fails. The dot product
    // rules out a banner behind the student, and one still at `from` passes with zeros.
    const float cross = way.x * done.y - way.y * done.x;
    return std::abs(cross) <= way.length() && done.x * way.x + done.y * way.y >= 0.f;
}

bool ClassroomTest::bigBanner(const engine::Node* banner) {
    return banner && banner->getPosition() == kScreenCentre;
}

bool ClassroomTest::skillBoxShows(const std::string& cutFrame, const std::string& skillName) const {
    SkillBox* box = velmora_testing::findFirstOfType<SkillBox>(game());
    if (!box || !velmora_testing::isShown(box)) return false;
    // Picture and name are searched for separately, as they are different nodes of the same box.
    bool cut = false;
    for (engine::Sprite* sprite : velmora_testing::findAllOfType<engine::Sprite>(box))
        cut = cut || shows(sprite, cutFrame);
    bool named = false;
    for (engine::Label* label : velmora_testing::findAllOfType<engine::Label>(box)) {
        named = named || label->getString() == skillName;
    }
    return cut && named;
}

}  // namespace velmora_test
