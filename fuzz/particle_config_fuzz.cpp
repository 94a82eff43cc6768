// Particle files: a property list read as particle settings, then a system made from them running a few
// frames; then the same bytes written as a particle file in the asset folder and made into a system
// through the file entry point, which loads the texture and refuses one outside the file's folder. The
// file lies at the asset root or in "particles/" by the input's length, so that no byte of a seed is
// spent on the choice; a small texture lies where the shipped and the generated seeds look for theirs.
#include "fuzz_support.h"
#include "services/engine/core/ref.h"
#include "services/engine/render/particle_system.h"

namespace {

// A 2 by 2 RGBA picture.
const char kTexturePng[] =
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x02\x00\x00\x00\x02\x08\x06"
    "\x00\x00\x00\x72\xb6\x0d\x24\x00\x00\x00\x0e\x49\x44\x41\x54\x78\x9c\x63\xf8\x0f\x05\x0c\x30\x06\x00\x8f"
    "\x82\x0f\xf1\x3c\xa5\x56\x51\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82";

void run(engine::ParticleSystem* system) {
    if (!system) return;
    for (int frame = 0; frame < 3; ++frame) system->update(1.f / 60.f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool texturesWritten = [] {
        velmora_fuzz::folders();
        const std::string png(kTexturePng, sizeof kTexturePng - 1);
        velmora_fuzz::writeAsset("particles/light_particle.png", png);
        velmora_fuzz::writeAsset("particles/texture.png", png);
        return true;
    }();
    (void)texturesWritten;
    engine::ValueMap root;
    if (!velmora_fuzz::parseDictionary(data, size, root)) return 0;
    engine::ParticleConfig config;
    if (config.read(root, "particles/", "particles/fuzz.plist"))
        run(engine::ParticleSystem::createWithConfig(config, nullptr));

    const std::string file = size % 2 == 0 ? "fuzz.plist" : "particles/fuzz.plist";
    velmora_fuzz::writeAsset(file, velmora_fuzz::bytesOf(data, size));
    run(engine::ParticleSystem::create(file));
    engine::AutoreleasePool::getInstance().clear();
    return 0;
}
