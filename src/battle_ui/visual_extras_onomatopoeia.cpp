// Comic sound pictures.

#include <cstdlib>

#include "battle_ui/effect_support.h"
#include "battle_ui/visual_extras.h"
#include "services/engine/action/actions.h"
#include "services/engine/core/log.h"
#include "services/engine/scene/sprite.h"

namespace {

// 25 to 49 points either way.
float scatterOffset() {
    // The remainder is 0 to 24, and a second draw picks the sign. As the distance is at least 25,
    // a scattered picture never lands on its unscattered place.
    const float distance = 25.f + static_cast<float>(lrand48() % 25);
    return lrand48() % 2 == 0 ? distance : -distance;
}

}  // namespace

void VisualExtras::addOnomatopoeia(engine::Node* parent, Onomatopoeia kind, const engine::Vec2& point,
                                   float scale, bool onTop) {
    OnomatopoeiaLook look;
    // The kind is looked up first, since `look` supplies the picture's name and all the timings
    // used below.
    if (!onomatopoeiaLook(kind, look)) {
        engine::log("VisualExtras: there is no onomatopoeia %d; nothing is shown.", static_cast<int>(kind));
        return;
    }
    if (!effects::present(parent, "a parent", "An onomatopoeia")) return;
    engine::Sprite* picture = engine::Sprite::createWithSpriteFrameName("Onomatopoeia/" + look.picture);
    if (!picture) return;

    engine::Vec2 place = point + engine::Vec2(0.f, 30.f);
    if (look.scattered) {
        // Each axis draws its own offset. From a point (100, 200) the base is (100, 230), and
        // offsets of -30 and 40 put the picture at (70, 270).
        place.x += scatterOffset();
        place.y += scatterOffset();
    }
    picture->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    picture->setPosition(place);
    picture->setOpacity(0);
    // The start size leaves `scale` out, while the end size includes it: a kind of scale 1.2 shown
    // with `scale` 1.5 grows from 0.6 to 1.8.
    picture->setScale(look.scale * 0.5f);
    parent->addChild(picture, onTop ? kEffectZOrder : kLowZOrder);
    picture->runAction(engine::Sequence::create(
        {engine::Spawn::create(
             {engine::FadeIn::create(look.fadeIn), engine::ScaleTo::create(look.fadeIn, look.scale * scale)}),
         engine::DelayTime::create(look.hold), engine::FadeOut::create(look.fadeOut),
         engine::RemoveSelf::create()}));
}
