#include "bot/pictures.h"

#include "services/engine/assets/sprite_frame_cache.h"

namespace bot {

namespace {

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
};
static_assert(std::size(kPictureNames) == static_cast<size_t>(Picture::Count), "one name per picture");

// The weapon a character carries changes her eyes' picture; these are the weapons there are.
constexpr int kArmedSkins = 3;
constexpr const char* kArmedCharacter = "miriota";

}  // namespace

const std::vector<std::string>& knownCharacters() {
    static const std::vector<std::string> characters = {
        "shujinkou", "umehara", "tennis",   "hara",  "cute",
        "miriota",   "suibu",   "tsundere", "yanki", kClassRepresentative};
    return characters;
}

void PictureBook::refresh(const void* battleIdentity) {
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    if (looked_ && battleIdentity == battle_ && cache->getSpriteFrameCount() == frameCount_) return;
    looked_ = true;
    battle_ = battleIdentity;
    frameCount_ = cache->getSpriteFrameCount();

    for (size_t i = 0; i < pictures_.size(); ++i)
        pictures_[i] = cache->getSpriteFrameByName(kPictureNames[i]);
    blinks_.clear();
    portraits_.clear();
    const auto add = [cache](std::vector<Known>& known, const std::string& name,
                             const std::string& character) {
        if (engine::SpriteFrame* frame = cache->getSpriteFrameByName(name))
            known.push_back({frame, &character});
    };
    for (const std::string& character : knownCharacters()) {
        add(portraits_, "Portraits/Small/" + character + ".png", character);
        if (character == kArmedCharacter) {
            for (int skin = 0; skin < kArmedSkins; ++skin) {
                add(blinks_, "Students/blinking/" + character + "_" + std::to_string(skin) + "_blink.png",
                    character);
            }
        } else {
            add(blinks_, "Students/blinking/" + character + "_blink.png", character);
        }
    }
}

const std::string* PictureBook::blinkOf(const engine::Sprite* sprite) const {
    return find(blinks_, sprite);
}

const std::string* PictureBook::portraitOf(const engine::Sprite* sprite) const {
    return find(portraits_, sprite);
}

const std::string* PictureBook::find(const std::vector<Known>& known, const engine::Sprite* sprite) {
    if (!sprite || !sprite->getSpriteFrame()) return nullptr;
    for (const Known& entry : known) {
        if (entry.frame.get() == sprite->getSpriteFrame()) return entry.character;
    }
    return nullptr;
}

}  // namespace bot
