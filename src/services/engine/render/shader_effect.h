#pragma once
// What the named shader programs do, for back ends that cannot run GLSL. A program is known by the name
// it was registered under in the ShaderProgramCache; its float uniforms come from the node's program
// state. A program of another name (the standard one included) or no program draws the colour as it is.
//
// Effects work on straight (not premultiplied) colours with channels in 0..1 and leave alpha alone:
// - "GrayscaleProgram": the luma 0.299 r + 0.587 g + 0.114 b on all three channels (frozen students,
//   unaffordable characters, gray portraits).
// - "BrightnessProgram": (c - 0.5) * contrast + 0.5 + brightness per channel, uniforms "brightness"
//   (default 0) and "contrast" (default 1) (the damage flash of zombie units).
// - "BossProgram": a shift in hue, saturation and lightness: the hue turns by "hue_value" (a fraction of
//   a full turn), "saturation_value" and "lightness_value" are added; all default to 0.
// Results are clamped to 0..1.

#include <string>

namespace engine {

class ProgramState;

struct ShaderEffect {
    enum class Kind { None, Grayscale, Brightness, Boss } kind = Kind::None;
    float brightness = 0.f;
    float contrast = 1.f;
    float hue = 0.f;
    float saturation = 0.f;
    float lightness = 0.f;

    // The effect of a node's program state (None without one).
    static ShaderEffect forProgramState(const ProgramState* state);

    bool isNone() const { return kind == Kind::None; }
    // Applies the effect to a straight colour in place.
    void apply(float& r, float& g, float& b) const;
};

}  // namespace engine
