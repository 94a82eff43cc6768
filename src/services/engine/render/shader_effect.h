#pragma once
// What shader programs do, for back ends that cannot run GLSL.
//
// The engine knows kinds of effect; it does not know the game's programs. The game says which of its
// programs is which kind, and which float uniforms it reads, by registering a ProgramEffect under the
// program's name (ShaderProgramCache::setProgramEffect). A program with no effect registered (the
// standard one included), or no program, draws the colour as it is. Uniform values come from the node's
// program state; a uniform it never set reads as the parameter's default.
//
// Kinds, on straight (not premultiplied) colours with channels in 0..1, alpha left alone, results
// clamped to 0..1:
// - grayscale: the luma 0.299 r + 0.587 g + 0.114 b on all three channels;
// - brightness and contrast: (c - 0.5) * contrast + 0.5 + brightness per channel (defaults 0 and 1);
// - hue, saturation and lightness shift: the hue turns by a fraction of a full turn, the saturation
//   and lightness shifts are added (all default to 0).

#include <string>

namespace engine {

class ProgramState;

// What one program does: a kind of effect and the names of the uniforms it reads.
struct ProgramEffect {
    enum class Kind { None, Grayscale, BrightnessContrast, HueSaturationLightness };
    Kind kind = Kind::None;
    // The kind's parameters in order: brightness, contrast; or hue, saturation, lightness.
    std::string uniforms[3];

    static ProgramEffect grayscale();
    static ProgramEffect brightnessContrast(const std::string& brightness, const std::string& contrast);
    static ProgramEffect hueSaturationLightness(const std::string& hue, const std::string& saturation,
                                                const std::string& lightness);
};

// One node's effect, with its uniform values read: what a back end applies to each colour.
struct ShaderEffect {
    ProgramEffect::Kind kind = ProgramEffect::Kind::None;
    float brightness = 0.f;
    float contrast = 1.f;
    float hue = 0.f;
    float saturation = 0.f;
    float lightness = 0.f;

    // The effect registered for the state's program, with the state's values (None without either).
    static ShaderEffect forProgramState(const ProgramState* state);

    bool isNone() const { return kind == ProgramEffect::Kind::None; }
    // Applies the effect to a straight colour in place.
    void apply(float& r, float& g, float& b) const;
};

}  // namespace engine
