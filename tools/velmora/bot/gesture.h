#pragma once
// One thing a player does: nothing, a tap, a drag from one point to another, or a wait away from the
// game (the device in the background while its clock moves on).

#include "services/engine/core/geometry.h"

namespace bot {

struct Gesture {
    enum class Kind { None, Tap, Drag, Wait };
    Kind kind = Kind::None;
    engine::Vec2 from;
    engine::Vec2 to;       // a drag's end
    double seconds = 0.0;  // a wait's length

    static Gesture none() { return {}; }
    static Gesture tap(const engine::Vec2& point) { return {Kind::Tap, point, point}; }
    static Gesture drag(const engine::Vec2& from, const engine::Vec2& to) { return {Kind::Drag, from, to}; }
    static Gesture wait(double seconds) { return {Kind::Wait, {}, {}, seconds}; }
};

}  // namespace bot
