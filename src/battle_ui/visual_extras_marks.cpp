// Animations that loop on a unit's sprite while a debuff or skill lasts.

#include "battle_ui/effect_support.h"
#include "battle_ui/visual_extras.h"
#include "services/engine/action/actions.h"
#include "services/engine/action/animate.h"
#include "services/engine/assets/animation.h"
#include "services/engine/scene/sprite.h"

namespace {

// Shared by all the marks below. A null sprite or missing frames give nullptr and leave the sprite
// as it was. Actions already running on the sprite are not stopped here.
engine::Animation* loopOn(engine::Sprite* sprite, const std::string& name, float timePerFrame) {
    // The joined string is a temporary that lives until the whole condition is evaluated, so the
    // pointer from `c_str()` holds for the call but must not be kept after it.
    if (!effects::present(sprite, "a sprite", ("The mark '" + name + "'").c_str())) return nullptr;
    engine::Animation* animation = VisualExtras::getAnimationEffect(name, timePerFrame);
    if (!animation) return nullptr;
    sprite->runAction(engine::RepeatForever::create(engine::Animate::create(animation)));
    return animation;
}

}  // namespace

engine::Animation* VisualExtras::attachSlowAnimation(engine::Sprite* sprite) {
    return loopOn(sprite, "slow", 0.06f);
}

engine::Animation* VisualExtras::attachStunAnimation(engine::Sprite* sprite) {
    return loopOn(sprite, "stun", 0.06f);
}

engine::Animation* VisualExtras::attachBlindAnimation(engine::Sprite* sprite) {
    return loopOn(sprite, "blind", 0.06f);
}

engine::Animation* VisualExtras::attachSkillAuraEffect(engine::Sprite* sprite) {
    return loopOn(sprite, "yanki_aura", 0.25f);
}

engine::Animation* VisualExtras::attachStudentSkill(engine::Sprite* sprite, const std::string& key) {
    // The key becomes part of the animation's name: "yanki" plays "yanki_skill" at 0.1 s per
    // frame, and other keys play theirs at 0.07 s.
    return loopOn(sprite, key + "_skill", key == "yanki" ? 0.1f : 0.07f);
}
