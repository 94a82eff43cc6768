// Skill-name banners and the tutorial's pointer.

#include "battle_ui/effect_support.h"
#include "battle_ui/visual_extras.h"
#include "services/engine/action/actions.h"
#include "services/engine/core/log.h"
#include "services/engine/scene/sprite.h"

namespace {

constexpr const char* kBannerBackground = "Others/skills/big_background.png";
constexpr const char* kPointer = "Interface/tutorial_point.png";
// In the parent's coordinates, 90 points above the screen centre (568 + 90 = 658).
const engine::Vec2 kSmallBannerEnd(320.f, 658.f);

// On the big banner the teacher's launch has a picture file of its own; every other skill name is a frame.
engine::Sprite* skillPicture(const std::string& name, bool big) {
    // The small banner has no such exception: with `big` false this name too is looked up as a
    // frame.
    if (big && name == "funatsu_launch") {
        engine::Sprite* picture = engine::Sprite::create("images/funatsu_launch.png");
        if (!picture) engine::log("VisualExtras: the picture \"images/funatsu_launch.png\" is missing.");
        return picture;
    }
    return engine::Sprite::createWithSpriteFrameName("Others/skills/" + name + ".png");
}

// The banner's container with its background and picture, fading as one; nothing when a picture is missing.
engine::Node* banner(const std::string& name, bool big, engine::Sprite*& background) {
    // `background` is set even when the banner fails, so callers must test the returned container
    // before they use it.
    background = engine::Sprite::createWithSpriteFrameName(kBannerBackground);
    engine::Sprite* picture = skillPicture(name, big);
    if (!background || !picture) return nullptr;
    engine::Node* container = engine::Node::create();
    // The fades run on the container alone; without the cascade its two children would stay opaque
    // until they are removed.
    container->setCascadeOpacityEnabled(true);
    background->setAnchorPoint(engine::Vec2(0.5f, 0.525f));
    picture->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    container->addChild(background);
    container->addChild(picture);
    return container;
}

// Makes the pointer, invisible at first, for a gesture loop to fade in. The caller gets it without
// a parent.
engine::Sprite* pointer(const engine::Vec2& position, float rotation) {
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(kPointer);
    if (!sprite) return nullptr;
    // The anchor is the middle of the top edge. As the unrotated picture points up, its tip lies
    // on `position` and stays there however the sprite is turned.
    sprite->setAnchorPoint(engine::Vec2(0.5f, 1.f));
    sprite->setScale(0.7f);
    sprite->setPosition(position);
    sprite->setRotation(rotation);
    sprite->setOpacity(0);
    return sprite;
}

}  // namespace

// The banner starts at a quarter of its size at `point` and reaches double size at its end
// position within 0.06 s. It then holds for 0.6 s, fades for 0.1 s and is removed, 0.76 s in all.
void VisualExtras::addSmallSkillText(engine::Node* parent, const engine::Vec2& point,
                                     const std::string& name) {
    if (!effects::present(parent, "a parent", "A small skill banner")) return;
    engine::Sprite* background = nullptr;
    engine::Node* container = banner(name, false, background);
    if (!container) return;
    container->setPosition(point);
    container->setScale(0.25f);
    parent->addChild(container, kEffectZOrder);
    container->runAction(engine::Sequence::create(
        {engine::Spawn::create(
             {engine::ScaleTo::create(0.06f, 2.f), engine::MoveTo::create(0.06f, kSmallBannerEnd)}),
         engine::DelayTime::create(0.6f), engine::FadeOut::create(0.1f), engine::RemoveSelf::create()}));
}

// The banner grows from 0.1 to 2 in 0.2 s, then fades for 0.8 s while it grows on, and is gone
// after 1 s.
void VisualExtras::addBigSkillText(engine::Node* parent, const std::string& name) {
    if (!effects::present(parent, "a parent", "A big skill banner")) return;
    engine::Sprite* background = nullptr;
    engine::Node* container = banner(name, true, background);
    if (!container) return;
    container->setPosition(kScreenCentre);
    container->setScale(0.1f);
    parent->addChild(container, kEffectZOrder);
    // Only the background turns, at 100 degrees a second, so the name stays upright. The loop has
    // no end of its own; it goes when the container is removed.
    background->runAction(engine::RepeatForever::create(engine::RotateBy::create(0.1f, 10.f)));
    container->runAction(engine::Sequence::create(
        {engine::ScaleTo::create(0.2f, 2.f),
         engine::Spawn::create({engine::FadeOut::create(0.8f), engine::ScaleBy::create(0.8f, 2.5f)}),
         engine::RemoveSelf::create()}));
}

// One round lasts 4 s: fade in 0.5, wait 1, move and turn 1, wait 1, fade out 0.5. The sprite
// loops until the caller removes it.
engine::Sprite* VisualExtras::createDragGesture(const engine::Vec2& from,
                                                TutorialPointDirection fromDirection, const engine::Vec2& to,
                                                TutorialPointDirection toDirection) {
    const float start = rotationValue(fromDirection);
    engine::Sprite* sprite = pointer(from, start);
    if (!sprite) return nullptr;
    // Each round first puts the pointer back at `from` with its starting rotation. Without these
    // two steps the second round would begin at `to`, and the relative turn would add up from
    // round to round.
    sprite->runAction(engine::RepeatForever::create(engine::Sequence::create(
        {engine::Place::create(from), engine::RotateTo::create(0.f, start), engine::FadeIn::create(0.5f),
         engine::DelayTime::create(1.f),
         engine::Spawn::create({engine::MoveTo::create(1.f, to),
                                engine::RotateBy::create(1.f, rotationValue(toDirection) - start)}),
         engine::DelayTime::create(1.f), engine::FadeOut::create(0.5f)})));
    return sprite;
}

// One round lasts 3.2 s; the tap itself is the shrink from 0.7 to 0.6, made around the tip, so the
// tip stays on `point`.
engine::Sprite* VisualExtras::createTapGesture(const engine::Vec2& point, TutorialPointDirection direction) {
    const float rotation = rotationValue(direction);
    engine::Sprite* sprite = pointer(point, rotation);
    if (!sprite) return nullptr;
    // The scale must be reset at the start of each round because the round before ended at 0.6;
    // otherwise only the first round would show a tap.
    sprite->runAction(engine::RepeatForever::create(
        engine::Sequence::create({engine::Place::create(point), engine::ScaleTo::create(0.f, 0.7f),
                                  engine::RotateTo::create(0.f, rotation), engine::FadeIn::create(0.5f),
                                  engine::DelayTime::create(1.f), engine::ScaleTo::create(0.2f, 0.6f),
                                  engine::DelayTime::create(1.f), engine::FadeOut::create(0.5f)})));
    return sprite;
}
