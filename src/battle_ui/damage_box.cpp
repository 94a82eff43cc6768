#include "battle_ui/damage_box.h"

#include "services/engine/scene/sprite.h"

DamageBox* DamageBox::create(const engine::Size& size, const std::string& key) {
    return engine::createWithInit<DamageBox>(size, key);
}

bool DamageBox::init(const engine::Size& size, const std::string& key) {
    if (!Layout::init()) return false;
    setContentSize(size);
    // The cut-in is all the box shows: without it there is nothing to show.
    engine::Sprite* cut = engine::Sprite::createWithSpriteFrameName("Cuts/" + key + "_damage.png");
    if (!cut) return false;
    cut->setAnchorPoint(engine::Vec2(1.f, 0.f));
    cut->setPosition(engine::Vec2(size.width, 0.f));
    addChild(cut);
    return true;
}
