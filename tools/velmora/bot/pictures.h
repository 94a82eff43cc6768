#pragma once
// The pictures the bot knows by sight, as a player knows the characters' faces and the buttons' icons:
// looked up by name in the sprite-frame cache, so that what a sprite shows is told by comparing frames.
//
// The lookups are kept between looks and made again when the cache may have changed (its frame count
// moved, or another scene came up, which loads its sheets anew).

#include <array>
#include <string>
#include <vector>

#include "services/engine/assets/sprite_frame.h"
#include "services/engine/core/ref.h"
#include "services/engine/scene/sprite.h"

namespace bot {

enum class Picture {
    Pointer,
    Focus,
    RangeCircle,
    HealOn,
    HealOff,
    AscensionOn,
    AscensionOff,
    ReleaseOn,
    ReleaseOff,
    SkillOn,
    SkillOff,
    PauseButton,
    PlayButton,
    Speed,
    Speed2,
    Speed3,
    Speed8,
    Container,
    ContainerEmpty,
    Flame,
    Shield,
    // The stage map's cards, its level-up box and the rewards screen's close button.
    ChapterTitle,
    Lock,
    StarsLocked,
    Stars0,
    Stars1,
    Stars2,
    Stars3,
    Stars4,
    Stars5,
    LevelUpButton,
    LevelUpManual,
    LevelUpAuto,
    LevelUpClose,
    RewardsClose,
    // The manga reader's back button.
    BackButton,
    // The punches the final stage's ending throws.
    PunchYanki,
    PunchUmehara,
    Count
};

// The characters the bot can tell apart, by the names their pictures carry.
const std::vector<std::string>& knownCharacters();
// The class representative, whose HP is the class's lives; she takes no commands and sits where the
// zombie units' path ends.
inline constexpr const char* kClassRepresentative = "nakamura";

class PictureBook {
  public:
    // Looks the names up again when the cache may have changed since the last call.
    void refresh(const void* sceneIdentity);

    bool shows(const engine::Sprite* sprite, Picture picture) const {
        const engine::SpriteFrame* frame = pictures_[static_cast<size_t>(picture)].get();
        return frame && sprite && sprite->getSpriteFrame() == frame;
    }
    // The character whose blinking eyes the sprite shows (every character but the class
    // representative has them), or nothing.
    const std::string* blinkOf(const engine::Sprite* sprite) const;
    // The character whose small portrait the sprite shows, or nothing.
    const std::string* portraitOf(const engine::Sprite* sprite) const;
    // The room number a stage card's picture shows, or 0.
    int roomOf(const engine::Sprite* sprite) const;

  private:
    struct Known {
        engine::RefPtr<engine::SpriteFrame> frame;
        const std::string* character;
    };
    static const std::string* find(const std::vector<Known>& known, const engine::Sprite* sprite);

    std::array<engine::RefPtr<engine::SpriteFrame>, static_cast<size_t>(Picture::Count)> pictures_;
    std::vector<Known> blinks_;
    std::vector<Known> portraits_;
    // The loaded sheets' room pictures in room order: index + 1 is the room number.
    std::vector<engine::RefPtr<engine::SpriteFrame>> rooms_;
    size_t frameCount_ = 0;
    const void* scene_ = nullptr;
    bool looked_ = false;
};

}  // namespace bot
