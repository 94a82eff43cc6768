/*
 * Blends a node's colour from the one it has at the start to an end colour. TintTo gets that end
 * from its caller, while TintBy computes it at each start from stored channel deltas, then relies
 * on the inherited update.
 */
#include "services/engine/action/action_tint.h"

#include <algorithm>

#include "services/engine/action/action_interpolation.h"
#include "services/engine/scene/node.h"

namespace engine {

TintTo* TintTo::create(float duration, const Color3B& color) {
    return createWithInit<TintTo>(duration, color);
}

TintTo* TintTo::create(float duration, uint8_t red, uint8_t green, uint8_t blue) {
    return create(duration, Color3B(red, green, blue));
}

bool TintTo::init(float duration, const Color3B& color) {
    end_ = color;
    return initWithDuration(duration);
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getColor();
}

void TintTo::update(float t) {
    target_->setColor(interpolate(start_, end_, t));
}

TintBy* TintBy::create(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue) {
    return createWithInit<TintBy>(duration, deltaRed, deltaGreen, deltaBlue);
}

bool TintBy::init(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue) {
    deltas_[0] = deltaRed;
    deltas_[1] = deltaGreen;
    deltas_[2] = deltaBlue;
    return initWithDuration(duration);
}

void TintBy::startWithTarget(Node* target) {
    TintTo::startWithTarget(target);
    auto add = [](uint8_t channel, int16_t delta) {
        // The sum is done in int, so it cannot wrap before the clamp: 200 + 100 gives 255 and 20 -
        // 50 gives 0.
        return static_cast<uint8_t>(std::clamp(channel + delta, 0, 255));
    };
    // Must follow the base start, which reads start_. The deltas stay untouched, so another run
    // adds them to the colour of that moment.
    end_ = Color3B(add(start_.r, deltas_[0]), add(start_.g, deltas_[1]), add(start_.b, deltas_[2]));
}

}  // namespace engine
