#include "services/shader_effects.h"

#include "services/engine/render/shader_program_cache.h"

void registerShaderEffects() {
    using engine::ProgramEffect;
    engine::ShaderProgramCache* cache = engine::ShaderProgramCache::getInstance();
    cache->setProgramEffect("GrayscaleProgram", ProgramEffect::grayscale());
    cache->setProgramEffect("BrightnessProgram", ProgramEffect::brightnessContrast("brightness", "contrast"));
    cache->setProgramEffect("BossProgram", ProgramEffect::hueSaturationLightness(
                                               "hue_value", "saturation_value", "lightness_value"));
}
