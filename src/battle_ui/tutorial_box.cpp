/*
 * Builds the box in which a tutorial shows its instruction. `create` hands the text and width to
 * `init`, which loads the sheet, adds the background picture when it is found, and then adds the
 * wrapped label on top. One width drives both the picture's scale and the label's line breaks.
 */
#include "battle_ui/tutorial_box.h"

#include "services/engine/assets/sprite_frame_cache.h"
#include "services/engine/scene/label.h"
#include "services/engine/scene/sprite.h"
#include "services/language_manager.h"

namespace {

constexpr const char* kInterfaceSheet = "spritemaps/InterfaceSpriteMap-0001.plist";
constexpr const char* kPicture = "Interface/Box/tutorials_bg.png";
// The picture's own width: scaled by width / this it spans the text's width.
constexpr float kPictureWidth = 200.f;
constexpr float kFontSize = 38.f;

}  // namespace

TutorialBox* TutorialBox::create(const std::string& text, float width) {
    return engine::createWithInit<TutorialBox>(text, width);
}

bool TutorialBox::init(const std::string& text, float width) {
    if (!Node::init()) return false;
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kInterfaceSheet);

    // Without its picture (logged) the instruction still shows.
    if (engine::Sprite* picture = engine::Sprite::createWithSpriteFrameName(kPicture)) {
        // The scale applies to both axes, so the height follows the width and not the text: a
        // width of 400 gives 400 / 200 = 2.
        picture->setScale(width / kPictureWidth);
        addChild(picture);
    }
    engine::Label* label = engine::Label::createWithTTF(
        text, LanguageManager::getInstance()->getFontName(FontType::BoxMessage), kFontSize, width,
        engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    label->setTextColor(engine::Color4B(0, 0, 0, 255));
    addChild(label);
    return true;
}
