// The effect animations most effects play, by name.

#include "battle_ui/effect_support.h"
#include "battle_ui/visual_extras.h"

engine::Animation* VisualExtras::getAnimationEffect(const std::string& name, float timePerFrame) {
    return effects::cachedAnimation(name, "Others/effects/%s_%03d.png", timePerFrame);
}
