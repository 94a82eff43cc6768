#pragma once
// What the presentation and tutorial tests read off a running battle, and the rooms they write: the
// scenery pictures on the floor, the battle's own children by drawing order, the students by seat and
// name, sprites by frame, labels by text, buttons under a point.

#include <string>
#include <vector>

#include "battle/game.h"
#include "battle/student.h"
#include "services/engine/core/geometry.h"
#include "services/engine/scene/sprite.h"

namespace engine {
class Layout;
}

namespace velmora_test {

// The first stage's id and its zombies' path.
constexpr const char* kStage = "1時間目";
constexpr const char* kFirstStageTargets = "<t>5,2</t><t>2,2</t><t>2,1</t>";

// The inner XML of a room numbered 1 (teacher, cost 150, the path of `targets`, the listed students and
// the tutorial records), for BattleSceneTest::writeRoom.
std::string roomXml(const std::string& targets, const std::string& students, const std::string& tutorials);
// "<student>" records of umehara on (1,3) and tennis on (1,1), the first stage's two guests.
std::string firstStageGuests();
// One tutorial record.
std::string tutorialXml(const std::string& id, int wave, float time);
// A wave of `repeat` spawns of `kind` from `time` seconds, `interval` apart.
std::string waveXml(const std::string& kind, float time, float interval, int repeat);

// The zombie kind "walker": fast, out of the students' reach in hit points, harmless to them, costing a
// life at the end of the path. Written beside the shipped kinds into the writable folder's rules file.
std::string zombieParametersWithWalker();

// One picture of the classroom's scenery: the sprite and its file name ("classroom_desk_2.png").
struct SceneryPicture {
    engine::Sprite* sprite = nullptr;
    std::string file;
};
std::vector<SceneryPicture> sceneryPictures(const Game* game);
// The scenery picture showing `file`, or nothing.
engine::Sprite* sceneryPicture(const Game* game, const std::string& file);

// The black panel the clear screen fades in with, or nothing.
engine::Layout* clearFade(const Game* game);

// The battle's children at drawing order `z`.
std::vector<engine::Node*> childrenAtZ(const Game* game, int z);

Student* studentOnSeat(int x, int y);
Student* studentNamed(const std::string& name);
// Brings a student down as a zombie's blows would: damage worth all its health.
void faint(Student* student);

// Sprites under `root` that show the frame `frameName`.
std::vector<engine::Sprite*> spritesShowing(engine::Node* root, const std::string& frameName);
// Whether a label under `root` reads `text` and is on screen.
bool showsText(engine::Node* root, const std::string& text);
// Whether a label under `root` reads `text` and is visible, though perhaps still fading in.
bool readsText(engine::Node* root, const std::string& text);
// Whether a button (a plain one or a command button) under `root` whose rectangle holds `point` is on
// screen.
bool buttonShownAt(engine::Node* root, const engine::Vec2& point);

// The localised text of `key`.
std::string localised(const std::string& key);

}  // namespace velmora_test
