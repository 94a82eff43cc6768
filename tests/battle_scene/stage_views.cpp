/*
 * Builds the room, tutorial and wave records that tests write as stage files, and finds things in
 * the running battle for the checks. The builders return plain text pieces without a common root,
 * so that a test can join several of them with + before writing. The finders work from the
 * battle's children, from a given root node or from the shared list Student::students. Where
 * nothing matches they return null, an empty list or false and leave the judgement to the test.
 */
#include "battle_scene/stage_views.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "services/action_button.h"
#include "services/engine/assets/sprite_frame_cache.h"
#include "services/engine/assets/texture2d.h"
#include "services/engine/scene/label.h"
#include "services/engine/ui/button.h"
#include "services/engine/ui/layout.h"
#include "services/language_manager.h"
#include "support/test_paths.h"
#include "testing/scene_query.h"

namespace velmora_test {

// Targets and students are wrapped in their elements here, while tutorials go in as they are,
// because each record from tutorialXml brings its own element. An empty string leaves the room
// without tutorials.
std::string roomXml(const std::string& targets, const std::string& students, const std::string& tutorials) {
    return "<room_number>1</room_number><teacher_name>ishida</teacher_name>"
           "<balancing><zombies_cost_multiplier>1</zombies_cost_multiplier></balancing><cost>150</cost>"
           "<targets>" +
           targets + "</targets><students>" + students + "</students>" + tutorials;
}

// Positions are written as x,y, so umehara's 1,3 is the seat that studentOnSeat(1, 3) finds.
std::string firstStageGuests() {
    return "<student><name>umehara</name><position>1,3</position></student>"
           "<student><name>tennis</name><position>1,1</position></student>";
}

std::string tutorialXml(const std::string& id, int wave, float time) {
    char record[256];
    // %g drops trailing zeros: 1.5f becomes 1.5 and 0.f becomes 0. snprintf cuts the record at 255
    // characters, so the id has to stay short.
    std::snprintf(record, sizeof record, "<tutorial><id>%s</id><wave>%d</wave><time>%g</time></tutorial>",
                  id.c_str(), wave, static_cast<double>(time));
    return record;
}

// Gives one wave with one zombie record. A stage with two waves joins two calls, and their order
// is the order of the waves.
std::string waveXml(const std::string& kind, float time, float interval, int repeat) {
    char wave[256];
    std::snprintf(wave, sizeof wave,
                  "<wave><zonbie><name>%s</name><time>%g</time><interval>%g</interval><repeat>%d</repeat>"
                  "</zonbie></wave>",
                  kind.c_str(), static_cast<double>(time), static_cast<double>(interval), repeat);
    return wave;
}

// Adds a kind to the shipped rules instead of replacing them, so the usual kinds stay available
// beside the walker.
std::string zombieParametersWithWalker() {
    std::ifstream shipped(assetsDir() + "/parameters/ZombieParameters.xml");
    std::stringstream text;
    text << shipped.rdbuf();
    std::string rules = text.str();
    // The walker is made to reach the end: a million HP and four immunities keep it going, an
    // attack damage of 0 spares the students, and a reach damage of 1 costs one life on arrival.
    const std::string walker =
        "<kind><image_name>normal</image_name><name>walker</name><hp>1000000</hp><speed>8</speed>"
        "<attack>1</attack><attack_interval>2</attack_interval><attack_range>70</attack_range>"
        "<attack_damage>0</attack_damage><is_blind_immune>1</is_blind_immune><is_slow_immune>1</"
        "is_slow_immune>"
        "<is_dot_immune>1</is_dot_immune><is_stun_immune>1</is_stun_immune><cost>1</cost>"
        "<reach_damage>1</reach_damage></kind>";
    // Inserting before the last closing tag makes the walker the last kind in the list. If the tag
    // is not found, the text comes back without the walker.
    const size_t end = rules.rfind("</zombies>");
    if (end != std::string::npos) rules.insert(end, walker);
    return rules;
}

std::vector<SceneryPicture> sceneryPictures(const Game* game) {
    std::vector<SceneryPicture> pictures;
    if (!game) return pictures;
    for (engine::Node* child : game->getChildren()) {
        auto* sprite = dynamic_cast<engine::Sprite*>(child);
        if (!sprite || !sprite->getTexture()) continue;
        const std::string& path = sprite->getTexture()->getPath();
        const size_t folder = path.rfind("images/classroom");
        if (folder == std::string::npos) continue;
        // Skips the 7 characters of "images/", so a path ending in images/classroom/a.png is
        // listed as classroom/a.png.
        pictures.push_back(SceneryPicture{sprite, path.substr(folder + 7)});
    }
    return pictures;
}

engine::Sprite* sceneryPicture(const Game* game, const std::string& file) {
    for (const SceneryPicture& picture : sceneryPictures(game)) {
        if (picture.file == file) return picture.sprite;
    }
    return nullptr;
}

engine::Layout* clearFade(const Game* game) {
    for (engine::Node* node : childrenAtZ(game, Game::kClearFadeZOrder)) {
        if (auto* layout = dynamic_cast<engine::Layout*>(node)) return layout;
    }
    return nullptr;
}

// Looks at direct children only. A null battle gives an empty list, so callers need no check of
// their own.
std::vector<engine::Node*> childrenAtZ(const Game* game, int z) {
    std::vector<engine::Node*> found;
    if (!game) return found;
    for (engine::Node* child : game->getChildren()) {
        if (child->getLocalZOrder() == z) found.push_back(child);
    }
    return found;
}

Student* studentOnSeat(int x, int y) {
    const engine::Vec2 cell(static_cast<float>(x), static_cast<float>(y));
    for (const engine::RefPtr<Student>& student : Student::students) {
        // Comparing floats exactly is fine here, since small whole numbers convert to float
        // without loss. The pointer returned is borrowed from the list, which holds the reference.
        if (student->getCell() == cell) return student.get();
    }
    return nullptr;
}

// Returns the first match in list order. Names can repeat, as empty seats are called "generic" and
// a copied student takes the name of its original.
Student* studentNamed(const std::string& name) {
    for (const engine::RefPtr<Student>& student : Student::students) {
        if (student->getName() == name) return student.get();
    }
    return nullptr;
}

// Deals exactly the HP the student reports, through the same call as other damage.
void faint(Student* student) {
    student->addDamage(student->getHP());
}

std::vector<engine::Sprite*> spritesShowing(engine::Node* root, const std::string& frameName) {
    engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    std::vector<engine::Sprite*> found;
    // A frame missing from the cache gives an empty list, the same answer as a frame that no
    // sprite shows.
    if (!frame) return found;
    for (engine::Sprite* sprite : velmora_testing::findAllOfType<engine::Sprite>(root)) {
        // Compares frame objects, not names, so a sprite counts only if it uses the cached frame
        // itself.
        if (sprite->getSpriteFrame() == frame) found.push_back(sprite);
    }
    return found;
}

bool showsText(engine::Node* root, const std::string& text) {
    for (engine::Label* label : velmora_testing::findAllOfType<engine::Label>(root)) {
        if (label->getString() == text && velmora_testing::isShown(label)) return true;
    }
    return false;
}

// Looser than showsText: the label has to be running and visible along with its parents, but need
// not pass isShown, so a line still fading in counts.
bool readsText(engine::Node* root, const std::string& text) {
    for (engine::Label* label : velmora_testing::findAllOfType<engine::Label>(root)) {
        if (label->getString() == text && label->isRunning() && label->isVisibleInHierarchy()) return true;
    }
    return false;
}

// Tells that some shown button of either class covers the point in world coordinates, not which
// one. Only the bounding rectangle is tested.
bool buttonShownAt(engine::Node* root, const engine::Vec2& point) {
    const auto isButton = [](engine::Node* node) {
        return dynamic_cast<engine::Button*>(node) || dynamic_cast<ActionButton*>(node);
    };
    for (engine::Node* button : velmora_testing::findAll(root, isButton)) {
        if (velmora_testing::isShown(button) && velmora_testing::worldBounds(button).containsPoint(point)) {
            return true;
        }
    }
    return false;
}

std::string localised(const std::string& key) {
    return LanguageManager::getInstance()->getStringForKey(key);
}

}  // namespace velmora_test
