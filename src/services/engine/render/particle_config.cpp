/*
 * Fills a particle configuration from a map of named settings. Only a missing or too small
 * maxParticles makes read() fail; other missing settings take the defaults given beside their
 * keys. Plain numbers are taken without a range check, while the emitter type and the blend
 * factors, which select a case, go through wholeNumber. The gravity and radius groups are both
 * read, whichever emitter type is chosen.
 */
#include "services/engine/render/particle_config.h"

#include <cmath>

#include "services/engine/core/log.h"

namespace engine {

namespace {

constexpr int kGlOne = 1;
constexpr int kGlSrcAlpha = 0x0302;
constexpr int kGlOneMinusSrcAlpha = 0x0303;
// GL blend factors are 16-bit enumerants.
constexpr int kLargestBlendFactor = 0xFFFF;

// The fallback stands in for a missing key only; a value that is present is used as it converts,
// whatever its size or sign.
float number(const ValueMap& map, const char* key, float fallback) {
    auto it = map.find(key);
    return it == map.end() ? fallback : it->second.asFloat();
}

// A setting that is a whole number from `min` to `max`, checked while still a double so that no value
// beyond the int range is ever cast; anything else is logged and reads as `fallback`.
int wholeNumber(const ValueMap& map, const char* key, int fallback, int min, int max,
                const std::string& source) {
    auto it = map.find(key);
    if (it == map.end()) return fallback;
    const double value = it->second.asDouble();
    // NaN fails the comparisons and 1.5 fails the floor test, so both are logged and replaced by
    // the fallback.
    if (value >= min && value <= max && value == std::floor(value)) return static_cast<int>(value);
    log("ParticleSystem: '%s' key '%s' value %g is not a whole number from %d to %d; using %d",
        source.c_str(), key, value, min, max, fallback);
    return fallback;
}

// Each channel falls back by itself: with only startColorRed given as 0.5, the start colour
// becomes (0.5, 1, 1, 1).
Color4F color(const ValueMap& map, const std::string& prefix, const Color4F& fallback) {
    return {number(map, (prefix + "Red").c_str(), fallback.r),
            number(map, (prefix + "Green").c_str(), fallback.g),
            number(map, (prefix + "Blue").c_str(), fallback.b),
            number(map, (prefix + "Alpha").c_str(), fallback.a)};
}

BlendMode blendFor(int source, int destination) {
    // The destination is tested first, so a pair of ones is additive and not premultiplied. Pairs
    // that match neither test, the default pair among them, count as straight alpha.
    if (destination == kGlOne) return BlendMode::Additive;
    if (source == kGlOne) return BlendMode::Premultiplied;
    return BlendMode::NonPremultiplied;
}

}  // namespace

int ParticleConfig::capParticleCount(double count, const std::string& source) {
    // Compared while still a double, so a count too large for an int is capped and not cast.
    // Fractions are cut off: 10.7 becomes 10. There is no lower limit here; read() has refused
    // counts below 1 before it calls.
    if (count <= kMaxParticles) return static_cast<int>(count);
    log("ParticleSystem: '%s' asks for %.10g particles; capped at %d", source.c_str(), count, kMaxParticles);
    return kMaxParticles;
}

bool ParticleConfig::read(const ValueMap& map, const std::string& fileFolder, const std::string& source) {
    auto count = map.find("maxParticles");
    const double requested = count == map.end() ? 0.0 : count->second.asDouble();
    // Negated so that NaN is refused too; a missing key reads as 0 and fails the same way. No
    // field has been written yet, so a refused map leaves the configuration as it was.
    if (!(requested >= 1.0)) {
        log("ParticleSystem: '%s' has no maxParticles above 0; it is not a particle file", source.c_str());
        return false;
    }
    maxParticles = capParticleCount(requested, source);
    duration = number(map, "duration", -1.f);
    // A value other than 0 or 1 is logged and read as 0, which selects gravity.
    emitterType =
        wholeNumber(map, "emitterType", 0, 0, 1, source) == 1 ? EmitterType::Radius : EmitterType::Gravity;
    angle = number(map, "angle", 90.f);
    angleVariance = number(map, "angleVariance", 0.f);
    life = number(map, "particleLifespan", 1.f);
    lifeVariance = number(map, "particleLifespanVariance", 0.f);
    // Needs maxParticles, already capped, and life, so it must follow both. Without a rate in the
    // map, 200 particles living 4 seconds give 50 per second, enough to replace them as they
    // expire; a life of 0 or less gives 0 and avoids the division.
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
    // Each factor falls back separately, so a map that gives only a destination of 1 still becomes
    // additive.
    blend = blendFor(
        wholeNumber(map, "blendFuncSource", kGlSrcAlpha, 0, kLargestBlendFactor, source),
        wholeNumber(map, "blendFuncDestination", kGlOneMinusSrcAlpha, 0, kLargestBlendFactor, source));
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
    // The flag is stored as a number, and anything but 0 turns it on.
    gravity.rotationIsDir = number(map, "rotationIsDir", 0.f) != 0.f;

    // The start comes from the max key and the end from the min key, with no sorting: a minRadius
    // above maxRadius gives an end radius larger than the start.
    radius.startRadius = number(map, "maxRadius", 0.f);
    radius.startRadiusVariance = number(map, "maxRadiusVariance", 0.f);
    radius.endRadius = number(map, "minRadius", 0.f);
    radius.endRadiusVariance = number(map, "minRadiusVariance", 0.f);
    radius.rotatePerSecond = number(map, "rotatePerSecond", 0.f);
    radius.rotatePerSecondVariance = number(map, "rotatePerSecondVariance", 0.f);
    return true;
}

}  // namespace engine
