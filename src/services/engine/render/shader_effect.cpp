/*
 * Recolours single pixels on the CPU in place of a GPU shader. The factories pair an effect kind
 * with uniform names; forProgramState looks that pairing up by program name and reads the
 * uniforms' values from the state, and apply then uses those values on each colour without further
 * lookups. Hue changes go through an HSL round trip.
 */
#include "services/engine/render/shader_effect.h"

#include <algorithm>
#include <cmath>

#include "services/engine/render/program_state.h"
#include "services/engine/render/shader_program_cache.h"

namespace engine {

namespace {

float clamp01(float v) {
    return std::clamp(v, 0.f, 1.f);
}

struct Hsl {
    float h, s, l;  // h in turns, 0..1
};

Hsl toHsl(float r, float g, float b) {
    const float maxC = std::max({r, g, b}), minC = std::min({r, g, b});
    const float l = (maxC + minC) / 2.f;
    const float chroma = maxC - minC;
    // Greys leave here because the hue below divides by chroma, which is zero for them.
    if (chroma <= 0.f) return {0.f, 0.f, l};
    const float s = chroma / (1.f - std::fabs(2.f * l - 1.f));
    float h;
    if (maxC == r) {
        h = std::fmod((g - b) / chroma, 6.f);
    } else if (maxC == g) {
        h = (b - r) / chroma + 2.f;
    } else {
        h = (r - g) / chroma + 4.f;
    }
    h /= 6.f;
    // Hues between magenta and red come out negative: (1, 0, 0.5) gives -0.5 / 6 = -0.083, which
    // becomes 0.917.
    if (h < 0.f) h += 1.f;
    return {h, s, l};
}

void fromHsl(const Hsl& hsl, float& r, float& g, float& b) {
    const float chroma = (1.f - std::fabs(2.f * hsl.l - 1.f)) * hsl.s;
    const float h6 = hsl.h * 6.f;
    const float x = chroma * (1.f - std::fabs(std::fmod(h6, 2.f) - 1.f));
    float r1 = 0.f, g1 = 0.f, b1 = 0.f;
    // Each sixth of the hue circle has its own strongest and middle channel. The modulo folds a
    // hue of exactly 1 back to sector 0, the same red as hue 0.
    switch (static_cast<int>(h6) % 6) {
        case 0:
            r1 = chroma, g1 = x;
            break;
        case 1:
            r1 = x, g1 = chroma;
            break;
        case 2:
            g1 = chroma, b1 = x;
            break;
        case 3:
            g1 = x, b1 = chroma;
            break;
        case 4:
            r1 = x, b1 = chroma;
            break;
        default:
            r1 = chroma, b1 = x;
            break;
    }
    // Raises all channels equally to reach the lightness: l = 0.75 and s = 1 give chroma 0.5 and m
    // = 0.5, so channels span 0.5 to 1.
    const float m = hsl.l - chroma / 2.f;
    r = r1 + m;
    g = g1 + m;
    b = b1 + m;
}

}  // namespace

ProgramEffect ProgramEffect::grayscale() {
    ProgramEffect effect;
    effect.kind = Kind::Grayscale;
    return effect;
}

ProgramEffect ProgramEffect::brightnessContrast(const std::string& brightness, const std::string& contrast) {
    ProgramEffect effect;
    effect.kind = Kind::BrightnessContrast;
    effect.uniforms[0] = brightness;
    effect.uniforms[1] = contrast;
    return effect;
}

ProgramEffect ProgramEffect::hueSaturationLightness(const std::string& hue, const std::string& saturation,
                                                    const std::string& lightness) {
    ProgramEffect effect;
    effect.kind = Kind::HueSaturationLightness;
    effect.uniforms[0] = hue;
    effect.uniforms[1] = saturation;
    effect.uniforms[2] = lightness;
    return effect;
}

ShaderEffect ShaderEffect::forProgramState(const ProgramState* state) {
    ShaderEffect effect;
    // Without a state or program the default-constructed effect is returned, as it is for a
    // program with no registered effect.
    if (!state || !state->getProgram()) return effect;
    const ProgramEffect* registered =
        ShaderProgramCache::getInstance()->getProgramEffect(state->getProgram()->getName());
    if (!registered) return effect;
    effect.kind = registered->kind;
    // Slots are read in the order the factories fill them, so both sides must change together.
    const std::string* uniforms = registered->uniforms;
    switch (registered->kind) {
        case ProgramEffect::Kind::None:
        case ProgramEffect::Kind::Grayscale:
            break;
        case ProgramEffect::Kind::BrightnessContrast:
            effect.brightness = state->getUniformFloat(uniforms[0], effect.brightness);
            effect.contrast = state->getUniformFloat(uniforms[1], effect.contrast);
            break;
        case ProgramEffect::Kind::HueSaturationLightness:
            effect.hue = state->getUniformFloat(uniforms[0], effect.hue);
            effect.saturation = state->getUniformFloat(uniforms[1], effect.saturation);
            effect.lightness = state->getUniformFloat(uniforms[2], effect.lightness);
            break;
    }
    return effect;
}

void ShaderEffect::apply(float& r, float& g, float& b) const {
    switch (kind) {
        case ProgramEffect::Kind::None:
            return;
        case ProgramEffect::Kind::Grayscale: {
            const float luma = clamp01(0.299f * r + 0.587f * g + 0.114f * b);
            r = g = b = luma;
            return;
        }
        case ProgramEffect::Kind::BrightnessContrast: {
            // Contrast scales the distance from 0.5 and brightness is added afterwards, unscaled:
            // 0.75 with contrast 2 and brightness 0.1 reaches 1.1, clamped to 1.
            auto adjust = [this](float c) { return clamp01((c - 0.5f) * contrast + 0.5f + brightness); };
            r = adjust(r);
            g = adjust(g);
            b = adjust(b);
            return;
        }
        case ProgramEffect::Kind::HueSaturationLightness: {
            Hsl hsl = toHsl(r, g, b);
            // Hue is circular, so it wraps instead of clamping: 0.9 + 0.3 becomes 0.2, and 0.1 -
            // 0.3 becomes 0.8.
            hsl.h = hsl.h + hue - std::floor(hsl.h + hue);
            hsl.s = clamp01(hsl.s + saturation);
            hsl.l = clamp01(hsl.l + lightness);
            fromHsl(hsl, r, g, b);
            r = clamp01(r);
            g = clamp01(g);
            b = clamp01(b);
            return;
        }
    }
}

}  // namespace engine
