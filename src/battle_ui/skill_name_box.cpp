/*
 * Shows a skill's name on a picture for a limited time and then reports back through a callback.
 * The box starts invisible, and one action sequence carries it through fading, holding, removal
 * and the callback, so the caller gets no pointer to manage. When the box cannot be built the
 * callback runs at once, which keeps a waiting flow moving on either path.
 */
#include "battle_ui/skill_name_box.h"

#include <utility>

#include "services/engine/action/actions.h"
#include "services/engine/core/log.h"
#include "services/engine/scene/label.h"
#include "services/engine/scene/sprite.h"
#include "services/language_manager.h"

namespace {

constexpr const char* kPicture = "FinalStage/interface/skill_box.png";
constexpr float kFontSize = 30.f;
constexpr float kLineWidth = 350.f;
const engine::Vec2 kPosition(320.f, 936.f);
constexpr int kZOrder = 1136;
constexpr float kFade = 0.2f;
constexpr float kPause = 0.2f;

}  // namespace

// On failure `done` runs before this method returns; otherwise it runs from the sequence. With
// `duration` 1 that is after 0.2 + 1.2 + 0.2 + 0.2 = 1.8 s.
void SkillNameBox::showWithText(engine::Node* layer, const std::string& text, float duration,
                                std::function<void()> done) {
    SkillNameBox* box = layer ? engine::createWithInit<SkillNameBox>(text) : nullptr;
    if (!box) {
        // The final stage's flow waits for the box; it goes on without it.
        engine::log("SkillNameBox: \"%s\" cannot be shown.", text.c_str());
        if (done) done();
        return;
    }
    box->setPosition(kPosition);
    layer->addChild(box, kZOrder);
    engine::log("Fading in...");
    // The order matters at the end: the box is off the layer before `done` runs, so the callback
    // can show the next box without the two overlapping.
    box->runAction(
        engine::Sequence::create({engine::FadeIn::create(kFade), engine::DelayTime::create(kPause + duration),
                                  engine::CallFunc::create([] { engine::log("Fading out..."); }),
                                  engine::FadeOut::create(kFade), engine::DelayTime::create(kPause),
                                  engine::RemoveSelf::create(), engine::CallFunc::create(std::move(done))}));
}

// The picture spans twice the text's width; the text sits on its middle.
bool SkillNameBox::init(const std::string& text) {
    if (!Layout::init()) return false;
    engine::Sprite* picture = engine::Sprite::createWithSpriteFrameName(kPicture);
    if (!picture) return false;
    engine::Label* label = engine::Label::createWithTTF(
        text, LanguageManager::getInstance()->getFontName(FontType::General), kFontSize, kLineWidth,
        engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    label->setTextColor(engine::Color4B(0, 0, 0, 255));
    // A picture without width cannot be stretched; it stays at its own size.
    const float pictureWidth = picture->getContentSize().width;
    // One factor scales both sides: a text 150 wide on a picture 200 wide gives 1.5, so the
    // picture becomes 300 wide and also half as tall again.
    if (pictureWidth > 0.f) picture->setScale(label->getContentSize().width * 2.f / pictureWidth);

    // Read after the scaling, because the bounding box includes the scale while the content size
    // does not.
    const engine::Size size = picture->getBoundingBox().size;
    setContentSize(size);
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // The fades run on the box itself; cascading passes its opacity on to the picture and the
    // text.
    setCascadeOpacityEnabled(true);
    setOpacity(0);
    const engine::Vec2 middle(size.width / 2.f, size.height / 2.f);
    picture->setPosition(middle);
    label->setPosition(middle);
    addChild(picture);
    addChild(label);
    return true;
}
