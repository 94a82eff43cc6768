#pragma once
// Pieces the effect families share: the cached frame animations, sprites that play one, and finishing a
// caller's wait when an effect cannot be shown.

#include <functional>
#include <string>

namespace engine {
class Animation;
class FiniteTimeAction;
class Node;
class Sprite;
}  // namespace engine

namespace effects {

// The animation cached under `name`, or one built from the frames `framePattern` (a printf pattern taking
// the name and the index) counted from 0 until one is missing, at `timePerFrame`, cached and logged.
// Nothing (logged) when not even the first frame exists.
engine::Animation* cachedAnimation(const std::string& name, const char* framePattern, float timePerFrame);

// A sprite showing the animation's first frame, anchored in the middle at the point.
engine::Sprite* spriteFor(engine::Animation* animation);

// Plays the animation once (`loops` times), then removes the sprite; `beforeRemoval` and `afterRemoval`
// run at the end on either side of the removal when given.
engine::FiniteTimeAction* playThenRemove(engine::Animation* animation, unsigned int loops,
                                         std::function<void()> beforeRemoval = {},
                                         std::function<void()> afterRemoval = {});

// Whether `node` is there; logs for `effect` when it is not.
bool present(const engine::Node* node, const char* what, const char* effect);

// An effect that cannot be shown still ends the caller's wait: `done` (when given) runs in the next frame
// on `host`, or at once when there is no host to run it.
void finishUnshown(engine::Node* host, std::function<void()> done);

}  // namespace effects
