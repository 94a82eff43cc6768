#pragma once
// Pictures and effects the students' abilities show alike in the classroom and in the final stage: the
// protagonist's explosion volley, the shield, and looping skill pictures.

#include <functional>

#include "services/engine/assets/animation.h"
#include "services/engine/core/ref.h"

namespace engine {
class FiniteTimeAction;
class Node;
class Sprite;
}  // namespace engine

// After `delay`, 25 explosions added to `layer` one every 0.04 s at random points (x in [50, 590), y in
// [300, 936)), every odd one heard. The caller runs it on `layer` or on a node inside it, so it never
// outlives the layer.
engine::FiniteTimeAction* explosionVolley(engine::Node* layer, float delay);

// The shield: "Others/effects/shield_%03d.png" looping at 0.2 s a frame, at scale 0.8 (an empty sprite
// when the frames are missing); logs how many frames it has. Not yet added anywhere.
engine::Sprite* createShieldSprite();

// A sprite looping the animation `attach` starts on it, already showing its first frame (so its size is
// known at once); the animation is kept in `animation`.
engine::Sprite* loopingSprite(engine::RefPtr<engine::Animation>& animation,
                              const std::function<engine::Animation*(engine::Sprite*)>& attach);
// Takes such a sprite off its parent and lets go of it and of its animation; nothing when there is none.
void removeLoopingSprite(engine::RefPtr<engine::Sprite>& sprite,
                         engine::RefPtr<engine::Animation>& animation);
