#pragma once
// One thing a finger does on the screen: nothing, a tap, or a drag from one point to another.

#include "services/engine/core/geometry.h"

namespace bot {

struct Gesture {
    enum class Kind { None, Tap, Drag };
    Kind kind = Kind::None;
    engine::Vec2 from;
    engine::Vec2 to;  // a drag's end

    static Gesture none() { return {}; }
    static Gesture tap(const engine::Vec2& point) { return {Kind::Tap, point, point}; }
    static Gesture drag(const engine::Vec2& from, const engine::Vec2& to) { return {Kind::Drag, from, to}; }
};

}  // namespace bot
