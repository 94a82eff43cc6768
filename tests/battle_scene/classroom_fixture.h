#pragma once
// A classroom of the tests' own for the player's touches and commands. Besides the protagonist on (1, 0)
// and the class representative on (0, 0), umehara sits on (1, 3), tennis on (3, 1) and hara on (2, 2),
// so the characters bar holds umehara, tennis and hara, in that order; every other seat is empty. The
// class starts with 500 cost points. Zombies walk in along the row above the seats, out of every
// student's reach, and by default the one zombie of the only wave comes an hour after the start, so the
// battle runs undisturbed.

#include <functional>
#include <string>

#include "battle_scene/battle_scene_fixture.h"
#include "battle_scene/stage_views.h"

class Student;
namespace engine {
class Sprite;
}

namespace velmora_test {

// The selection box's buttons, left to right.
enum class Command { Heal, Ascension, Release, Skill, ItemSkill };

class ClassroomTest : public BattleSceneTest {
  protected:
    static constexpr const char* kCourse = "3時間目";
    static constexpr int kStartingCost = 500;
    static constexpr const char* kQuietWave =
        "<wave><zonbie><name>normal</name><time>3600</time><interval>1</interval><repeat>1</repeat></zonbie>"
        "</wave>";

    // The characters bar's boxes, 0-based, and the characters' copy costs at the first stage.
    static constexpr int kUmeharaBox = 0;
    static constexpr int kTennisBox = 1;
    static constexpr int kHaraBox = 2;
    static constexpr int kUmeharaCopyCost = 50;

    // Writes the room (with `extraRoomXml` inside its element and `waves` as its spawns), launches,
    // lets `preparePlayer` set the player's data, and enters the stage through the hub.
    bool enterClassroom(const std::function<void()>& preparePlayer = {},
                        const std::string& waves = kQuietWave, const std::string& extraRoomXml = "");
    // The same, then plays the intro until the first wave has started.
    bool playClassroom(const std::function<void()>& preparePlayer = {}, const std::string& waves = kQuietWave,
                       const std::string& extraRoomXml = "");

    static Student* protagonist() { return studentNamed("shujinkou"); }
    static Student* representative() { return studentNamed("nakamura"); }
    // The balance as the player's earlier play left it.
    void setCost(int value) const;

    // Where the player sees the selection box's buttons.
    static engine::Vec2 commandPoint(Command command);
    // Taps the student on seat (x, y), then the command's button.
    void command(int x, int y, Command command);

    // What the player sees of the floor's marks and the interface.
    engine::Sprite* placementCircle() const;
    engine::Sprite* rangeCircle() const;
    bool selectionBoxShown() const;
    bool statusBoxShown() const;
    // A sprite on screen in the classroom showing `frameName`, or nothing.
    engine::Sprite* shownSprite(const std::string& frameName) const;
    // The skill banner (the node that flies) of the picture "Others/skills/<name>.png", or nothing.
    engine::Node* skillBanner(const std::string& name) const;
    // A small banner is on its way from `from` to the upper middle of the screen; a big one bursts out of
    // the screen's centre.
    static bool smallBannerFrom(const engine::Node* banner, const engine::Vec2& from);
    static bool bigBanner(const engine::Node* banner);
    // Whether the skill cut-in shows the picture `cutFrame` and the skill name `skillName`.
    bool skillBoxShows(const std::string& cutFrame, const std::string& skillName) const;
};

}  // namespace velmora_test
