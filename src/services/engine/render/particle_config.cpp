#include "services/engine/render/particle_config.h"

#include "services/engine/core/log.h"

namespace engine {

namespace {

constexpr int kGlOne = 1;
constexpr int kGlSrcAlpha = 0x0302;

float number(const ValueMap& map, const char* key, float fallback) {
    auto it = map.find(key);
    return it == map.end() ? fallback : it->second.asFloat();
}

Color4F color(const ValueMap& map, const std::string& prefix, const Color4F& fallback) {
    return {number(map, (prefix + "Red").c_str(), fallback.r),
            number(map, (prefix + "Green").c_str(), fallback.g),
            number(map, (prefix + "Blue").c_str(), fallback.b),
            number(map, (prefix + "Alpha").c_str(), fallback.a)};
}

BlendMode blendFor(int source, int destination) {
    if (destination == kGlOne) return BlendMode::Additive;
    if (source == kGlOne) return BlendMode::Premultiplied;
    return BlendMode::NonPremultiplied;
}

}  // namespace

bool ParticleConfig::read(const ValueMap& map, const std::string& fileFolder, const std::string& source) {
    maxParticles = static_cast<int>(number(map, "maxParticles", 0.f));
    if (maxParticles <= 0) {
        log("ParticleSystem: '%s' has no maxParticles above 0; it is not a particle file", source.c_str());
        return false;
    }
    duration = number(map, "duration", -1.f);
    emitterType =
        static_cast<int>(number(map, "emitterType", 0.f)) == 1 ? EmitterType::Radius : EmitterType::Gravity;
    angle = number(map, "angle", 90.f);
    angleVariance = number(map, "angleVariance", 0.f);
    life = number(map, "particleLifespan", 1.f);
    lifeVariance = number(map, "particleLifespanVariance", 0.f);
    emissionRate = number(map, "emissionRate", life > 0.f ? static_cast<float>(maxParticles) / life : 0.f);
    startColor = color(map, "startColor", Color4F(1, 1, 1, 1));
    startColorVariance = color(map, "startColorVariance", Color4F(0, 0, 0, 0));
    finishColor = color(map, "finishColor", Color4F(1, 1, 1, 0));
    finishColorVariance = color(map, "finishColorVariance", Color4F(0, 0, 0, 0));
    startSize = number(map, "startParticleSize", 0.f);
    startSizeVariance = number(map, "startParticleSizeVariance", 0.f);
    finishSize = number(map, "finishParticleSize", -1.f);
    finishSizeVariance = number(map, "finishParticleSizeVariance", 0.f);
    positionVariance =
        Vec2(number(map, "sourcePositionVariancex", 0.f), number(map, "sourcePositionVariancey", 0.f));
    rotationStart = number(map, "rotationStart", 0.f);
    rotationStartVariance = number(map, "rotationStartVariance", 0.f);
    rotationEnd = number(map, "rotationEnd", 0.f);
    rotationEndVariance = number(map, "rotationEndVariance", 0.f);
    blend = blendFor(static_cast<int>(number(map, "blendFuncSource", float(kGlSrcAlpha))),
                     static_cast<int>(number(map, "blendFuncDestination", 0x0303)));
    auto texture = map.find("textureFileName");
    textureFileName = texture == map.end() ? std::string() : texture->second.asString();
    folder = fileFolder;

    gravity.gravity = Vec2(number(map, "gravityx", 0.f), number(map, "gravityy", 0.f));
    gravity.speed = number(map, "speed", 0.f);
    gravity.speedVariance = number(map, "speedVariance", 0.f);
    gravity.radialAccel = number(map, "radialAcceleration", 0.f);
    gravity.radialAccelVariance = number(map, "radialAccelVariance", 0.f);
    gravity.tangentialAccel = number(map, "tangentialAcceleration", 0.f);
    gravity.tangentialAccelVariance = number(map, "tangentialAccelVariance", 0.f);
    gravity.rotationIsDir = number(map, "rotationIsDir", 0.f) != 0.f;

    radius.startRadius = number(map, "maxRadius", 0.f);
    radius.startRadiusVariance = number(map, "maxRadiusVariance", 0.f);
    radius.endRadius = number(map, "minRadius", 0.f);
    radius.endRadiusVariance = number(map, "minRadiusVariance", 0.f);
    radius.rotatePerSecond = number(map, "rotatePerSecond", 0.f);
    radius.rotatePerSecondVariance = number(map, "rotatePerSecondVariance", 0.f);
    return true;
}

}  // namespace engine
