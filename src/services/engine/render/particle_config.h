#pragma once
// The settings of a particle system, read from a particle ".plist" file in the common particle-designer
// layout (one dictionary of named numbers and strings).
//
// Keys read (missing ones keep the defaults below): maxParticles (capped at kMaxParticles), duration (-1:
// emit until stopped), emissionRate (default maxParticles / particleLifespan), emitterType (0 gravity, 1
// radius), angle, angleVariance (degrees, 90 is up), speed, speedVariance, particleLifespan,
// particleLifespanVariance, startColor{Red,Green,Blue,Alpha}, startColorVariance{...}, finishColor{...},
// finishColorVariance{...} (0..1), startParticleSize, startParticleSizeVariance, finishParticleSize (-1: as
// the start size), finishParticleSizeVariance, sourcePositionVariancex/y, gravityx/y, radialAcceleration,
// radialAccelVariance, tangentialAcceleration, tangentialAccelVariance, rotationStart,
// rotationStartVariance, rotationEnd, rotationEndVariance, rotationIsDir, maxRadius, maxRadiusVariance,
// minRadius, minRadiusVariance, rotatePerSecond, rotatePerSecondVariance, blendFuncSource,
// blendFuncDestination (GL blend factors) and textureFileName (relative to the file's folder and
// refused, logged, when it leaves it: absolute, or climbing out with ".."). The emitter sits at the node's
// origin: the node's position places it, so the designer's sourcePositionx/y are not used.
//
// The whole-number settings (maxParticles, emitterType, the blend factors) are range-checked before
// they become ints: a value the setting cannot take is logged and the default used.

#include <string>

#include "services/engine/core/geometry.h"
#include "services/engine/core/value.h"
#include "services/engine/render/draw_list.h"

namespace engine {

struct ParticleConfig {
    enum class EmitterType { Gravity, Radius };

    // The most particles one system holds: about a megabyte of particle state, far above what an effect
    // on a phone screen shows.
    static constexpr int kMaxParticles = 10000;
    // `count` (at least 1) as a particle count, capped at kMaxParticles with a log line naming `source`.
    static int capParticleCount(double count, const std::string& source);

    int maxParticles = 0;
    float duration = -1.f;
    float emissionRate = 0.f;
    EmitterType emitterType = EmitterType::Gravity;
    float angle = 90.f, angleVariance = 0.f;
    float life = 1.f, lifeVariance = 0.f;
    Color4F startColor, startColorVariance{0, 0, 0, 0};
    Color4F finishColor, finishColorVariance{0, 0, 0, 0};
    float startSize = 0.f, startSizeVariance = 0.f;
    float finishSize = -1.f, finishSizeVariance = 0.f;
    Vec2 positionVariance;
    float rotationStart = 0.f, rotationStartVariance = 0.f;
    float rotationEnd = 0.f, rotationEndVariance = 0.f;
    BlendMode blend = BlendMode::NonPremultiplied;
    // The texture's file as written in the particle file, and the file's folder (with '/', or "").
    std::string textureFileName;
    std::string folder;

    struct Gravity {
        Vec2 gravity;
        float speed = 0.f, speedVariance = 0.f;
        float radialAccel = 0.f, radialAccelVariance = 0.f;
        float tangentialAccel = 0.f, tangentialAccelVariance = 0.f;
        bool rotationIsDir = false;
    } gravity;

    struct Radius {
        float startRadius = 0.f, startRadiusVariance = 0.f;
        float endRadius = 0.f, endRadiusVariance = 0.f;
        float rotatePerSecond = 0.f, rotatePerSecondVariance = 0.f;
    } radius;

    // Reads the dictionary of a particle file found in `folder`; false (logged, naming `source`) when it
    // holds no particles.
    bool read(const ValueMap& map, const std::string& folder, const std::string& source);
};

}  // namespace engine
