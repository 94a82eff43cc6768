/*
 * Keeps animations by name in a map of counted references; a lookup hands out a borrowed pointer,
 * valid only while the cache or another holder keeps the animation.
 */
#include "services/engine/assets/animation_cache.h"

#include "services/engine/core/log.h"

namespace engine {

void AnimationCache::addAnimation(Animation* animation, const std::string& name) {
    if (!animation) {
        log("AnimationCache: addAnimation for '%s' was given no animation; nothing added", name.c_str());
        return;
    }
    animations_[name] = animation;
}

Animation* AnimationCache::getAnimation(const std::string& name) const {
    auto found = animations_.find(name);
    return found == animations_.end() ? nullptr : found->second.get();
}

void AnimationCache::removeAnimation(const std::string& name) {
    // A name that is not in the map is simply ignored.
    animations_.erase(name);
}

void AnimationCache::removeAllAnimations() {
    animations_.clear();
}

}  // namespace engine
