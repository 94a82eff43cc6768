#pragma once
// Named animations shared between the nodes that play them. Emptying the cache leaves running
// animations alone (their actions hold what they need).

#include <string>
#include <unordered_map>

#include "services/engine/assets/animation.h"
#include "services/engine/core/ref.h"
#include "services/engine/core/singleton.h"

namespace engine {

class AnimationCache : public Singleton<AnimationCache> {
  public:
    // destroyInstance() drops the cache and every animation in it that nothing else holds.

    // Stores `animation` under `name`, replacing what was there; a null animation is logged and ignored.
    void addAnimation(Animation* animation, const std::string& name);
    // The animation of that name, or nothing (not logged: callers check before they build).
    Animation* getAnimation(const std::string& name) const;
    bool hasAnimation(const std::string& name) const { return animations_.count(name) != 0; }
    void removeAnimation(const std::string& name);
    void removeAllAnimations();
    size_t getAnimationCount() const { return animations_.size(); }

  private:
    friend class Singleton<AnimationCache>;
    AnimationCache() = default;
    std::unordered_map<std::string, RefPtr<Animation>> animations_;
};

}  // namespace engine
