// Particle files: a property list read as particle settings, then a system made from them running a few
// frames.
#include "fuzz_support.h"
#include "services/engine/core/ref.h"
#include "services/engine/render/particle_system.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    velmora_fuzz::folders();
    engine::ValueMap root;
    if (!velmora_fuzz::parseDictionary(data, size, root)) return 0;
    engine::ParticleConfig config;
    if (!config.read(root, "particles/", "particles/fuzz.plist")) return 0;
    if (engine::ParticleSystem* system = engine::ParticleSystem::createWithConfig(config, nullptr)) {
        for (int frame = 0; frame < 3; ++frame) system->update(1.f / 60.f);
    }
    engine::AutoreleasePool::getInstance().clear();
    return 0;
}
