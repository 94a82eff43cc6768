/*
 * Turns picture names into sprite frames once and then recognises sprites by comparing frame
 * pointers, with no name lookup per sprite. `refresh` fills the tables for fixed pictures,
 * blinking eyes, portraits and rooms, and has to run before the queries can match anything. The
 * queries are const and only search those tables. A picture whose frame is not in the cache simply
 * matches no sprite.
 */
#include "bot/pictures.h"

#include <algorithm>

#include "services/engine/assets/sprite_frame_cache.h"

namespace bot {

namespace {

// The position in this list is the value in Picture, so both must be kept in the same order. The
// assertion below compares only the lengths; two swapped names would compile and make the bot
// mistake one picture for the other.
constexpr const char* kPictureNames[] = {
    "Interface/tutorial_point.png",
    "Interface/focus_circle.png",
    "Interface/magic_circle.png",
    "Interface/buttons/heal_on.png",
    "Interface/buttons/heal_off.png",
    "Interface/buttons/ascension_on.png",
    "Interface/buttons/ascension_off.png",
    "Interface/buttons/release_on.png",
    "Interface/buttons/release_off.png",
    "Interface/buttons/skill_on.png",
    "Interface/buttons/skill_off.png",
    "Interface/buttons/control_pause.png",
    "Interface/buttons/control_play.png",
    "Interface/buttons/control_speed.png",
    "Interface/buttons/control_speed_2.png",
    "Interface/buttons/control_speed_3.png",
    "Interface/buttons/control_speed_8.png",
    "Interface/buttons/container.png",
    "Interface/buttons/container_empty.png",
    "Interface/buttons/flame.png",
    "Interface/buttons/wall.png",
    "StageSelection/Other/manga_title_bg.png",
    "StageSelection/Other/locked.png",
    "StageSelection/Other/stars_locked.png",
    "StageSelection/Other/stars0.png",
    "StageSelection/Other/stars1.png",
    "StageSelection/Other/stars2.png",
    "StageSelection/Other/stars3.png",
    "StageSelection/Other/stars4.png",
    "StageSelection/Other/stars5.png",
    "LevelUp/button.png",
    "LevelUp/switch_left.png",
    "LevelUp/switch_right.png",
    "LevelUp/close_button.png",
    "StageEnd/button.png",
    "Interface/buttons/back_normal.png",
    "Onomatopoeia/student_yanki_attack.png",
    "Onomatopoeia/student_umehara_attack.png",
};
static_assert(std::size(kPictureNames) == static_cast<size_t>(Picture::Count), "one name per picture");

// The weapon a character carries changes her eyes' picture; these are the weapons there are.
constexpr int kArmedSkins = 3;
// This character's eyes are looked up as "miriota_0_blink" to "miriota_2_blink", one for each
// skin; the others have a single name without a number.
constexpr const char* kArmedCharacter = "miriota";
// The most rooms a card's picture is looked up for.
constexpr int kMostRooms = 999;

}  // namespace

// The list is static because the tables built by `refresh` store pointers to its strings. They
// stay valid as the list is never changed or destroyed while the program runs its looks.
const std::vector<std::string>& knownCharacters() {
    static const std::vector<std::string> characters = {
        "shujinkou", "umehara", "tennis",   "hara",  "cute",
        "miriota",   "suibu",   "tsundere", "yanki", kClassRepresentative};
    return characters;
}

void PictureBook::refresh(const void* sceneIdentity) {
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    // `looked_` forces the first lookup: a null scene and an empty cache would otherwise equal the
    // initial values and be taken for unchanged.
    if (looked_ && sceneIdentity == scene_ && cache->getSpriteFrameCount() == frameCount_) return;
    looked_ = true;
    scene_ = sceneIdentity;
    frameCount_ = cache->getSpriteFrameCount();

    // A frame that is not loaded leaves an empty entry, which `shows` treats as no match.
    for (size_t i = 0; i < pictures_.size(); ++i)
        pictures_[i] = cache->getSpriteFrameByName(kPictureNames[i]);
    // The tables below are appended to, so without clearing them each refresh would add duplicates
    // and keep frames of earlier scenes.
    blinks_.clear();
    portraits_.clear();
    const auto add = [cache](std::vector<Known>& known, const std::string& name,
                             const std::string& character) {
        // Names without a frame are skipped, so the list can hold characters for whom one of the
        // pictures does not exist.
        if (engine::SpriteFrame* frame = cache->getSpriteFrameByName(name))
            known.push_back({frame, &character});
    };
    for (const std::string& character : knownCharacters()) {
        add(portraits_, "Portraits/Small/" + character + ".png", character);
        if (character == kArmedCharacter) {
            for (int skin = 0; skin < kArmedSkins; ++skin) {
                // All skins map to the same character, so the weapon makes no difference to the
                // caller.
                add(blinks_, "Students/blinking/" + character + "_" + std::to_string(skin) + "_blink.png",
                    character);
            }
        } else {
            add(blinks_, "Students/blinking/" + character + "_blink.png", character);
        }
    }
    rooms_.clear();
    for (engine::SpriteFrame* room : cache->getNumberedSpriteFrames(
             [](int index) { return "StageSelection/Game/room_" + std::to_string(index) + ".png"; }, 0,
             kMostRooms))
        rooms_.emplace_back(room);
}

const std::string* PictureBook::blinkOf(const engine::Sprite* sprite) const {
    return find(blinks_, sprite);
}

const std::string* PictureBook::portraitOf(const engine::Sprite* sprite) const {
    return find(portraits_, sprite);
}

// Zero can mean "no room" because numbering starts at 1: the first frame in `rooms_` gives 1, the
// fifth gives 5.
int PictureBook::roomOf(const engine::Sprite* sprite) const {
    if (!sprite || !sprite->getSpriteFrame()) return 0;
    const auto room = std::find_if(rooms_.begin(), rooms_.end(), [sprite](const auto& frame) {
        return frame.get() == sprite->getSpriteFrame();
    });
    return room == rooms_.end() ? 0 : static_cast<int>(room - rooms_.begin()) + 1;
}

const std::string* PictureBook::find(const std::vector<Known>& known, const engine::Sprite* sprite) {
    // A missing sprite or one without a frame is no match, so callers may pass either.
    if (!sprite || !sprite->getSpriteFrame()) return nullptr;
    for (const Known& entry : known) {
        // The pointer leads into the static character list and stays usable after the next
        // refresh.
        if (entry.frame.get() == sprite->getSpriteFrame()) return entry.character;
    }
    return nullptr;
}

}  // namespace bot
