/*
 * Builds a picture button and switches its picture between normal and grayscale drawing. create()
 * runs init(), which places the picture and two empty labels by the given size. The owner fills
 * them later through the public pointers, and setGrayScaleMode() acts on that same picture.
 */
#include "services/action_button.h"

#include "services/engine/render/shader_program_cache.h"
#include "services/engine/scene/label.h"
#include "services/engine/scene/sprite.h"
#include "services/language_manager.h"
#include "services/shader_effects.h"

namespace {

// Anchored at the middle of the bottom edge, so a text of any length stays centred on position and
// grows upwards from it.
engine::Label* addOutlinedLabel(engine::Node* parent, const std::string& font, float size,
                                const engine::Vec2& position) {
    engine::Label* label = engine::Label::createWithTTF("", font, size);
    label->setAnchorPoint(engine::Vec2(0.5f, 0.f));
    label->setPosition(position);
    label->enableOutline(engine::Color4B(0, 0, 0, 255), 1.f);
    parent->addChild(label);
    return label;
}

}  // namespace

ActionButton* ActionButton::create(const engine::Size& size) {
    return engine::createWithInit<ActionButton>(size);
}

bool ActionButton::init(const engine::Size& size) {
    if (!Layout::init()) return false;
    const std::string font = LanguageManager::getInstance()->getFontName(FontType::General);
    setContentSize(size);
    setTouchEnabled(true);

    picture = engine::Sprite::create();
    picture->setScale(0.8f);
    // Ten units above the middle, towards the side away from the texts: a height of 100 gives y =
    // 60.
    picture->setPosition(engine::Vec2(size.width / 2.f, size.height / 2.f + 10.f));
    addChild(picture);

    titleLabel = addOutlinedLabel(this, font, 18.f, engine::Vec2(size.width / 2.f, 0.f));
    valueLabel = addOutlinedLabel(this, font, 25.f, engine::Vec2(size.width / 2.f, 20.f));
    return true;
}

void ActionButton::setGrayScaleMode(bool on) {
    const char* name = on ? kGrayscaleProgram : engine::ShaderProgramCache::kPositionTextureColorNoMVP;
    if (!drawWithProgram(picture, name, "ActionButton")) return;
    if (on) picture->setBlendFunc(engine::BlendMode::NonPremultiplied);
}
