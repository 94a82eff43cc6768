/*
 * Turns particle settings into a pool of moving particles and, when drawn, into one quad per
 * visible particle. The create functions read the settings, find the texture and reserve the pool;
 * after that update() emits, ages and moves particles, while draw() only reads them. A particle's
 * random choices are made at birth and stored as start values plus rates per second, so later
 * frames just add rate times dt. active_, elapsed_ and emitCounter_ carry the emission state
 * between frames, and stopSystem() and resetSystem() rewrite the three together.
 */
#include "services/engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "services/engine/assets/texture_cache.h"
#include "services/engine/core/log.h"
#include "services/engine/render/draw_list.h"
#include "services/engine/storage/file_utils.h"
#include "services/engine/storage/relative_path.h"

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kRadiansPerDegree = kPi / 180.f;

// An empty file name gives null without a log line; the other two ways to null log first. The
// folder check runs before the cache is asked, so a name leading outside the folder is not loaded.
Texture2D* loadTexture(const ParticleConfig& config, const std::string& source) {
    if (config.textureFileName.empty()) return nullptr;
    std::string path;
    if (!resolveInsideFolder(config.folder, config.textureFileName, path)) {
        log("ParticleSystem: texture '%s' of '%s' is not inside the particle file's folder; particles are "
            "drawn "
            "as flat squares",
            config.textureFileName.c_str(), source.c_str());
        return nullptr;
    }
    Texture2D* texture = TextureCache::getInstance()->addImage(path);
    if (!texture) {
        log("ParticleSystem: texture '%s' of '%s' not found; particles are drawn as flat squares",
            config.textureFileName.c_str(), source.c_str());
    }
    return texture;
}

// Change per second that takes one colour to the other in `life` seconds: red from 1 to 0.5 over 2
// seconds gives -0.25. `life` must be above 0, which addParticle() ensures by returning early.
Color4F toward(const Color4F& from, const Color4F& to, float life) {
    return {(to.r - from.r) / life, (to.g - from.g) / life, (to.b - from.b) / life, (to.a - from.a) / life};
}

// Variance can push a colour outside 0..1, so it is clamped before the cast. Adding 0.5 rounds:
// 0.5 becomes 128 rather than 127.
uint8_t toByte(float v) {
    return static_cast<uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f);
}

}  // namespace

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    FileUtils* files = FileUtils::getInstance();
    const std::string path = files->fullPathForFilename(plistFile);
    if (path.empty()) {
        log("ParticleSystem: particle file '%s' not found; check the asset folder", plistFile.c_str());
        return nullptr;
    }
    ParticleConfig config;
    // The texture sits beside the file that was found, as a sheet's does.
    if (!config.read(files->getValueMapFromFile(path), folderOf(path), plistFile)) return nullptr;
    return createWithConfig(config, loadTexture(config, plistFile));
}

ParticleSystem* ParticleSystem::createWithConfig(const ParticleConfig& config, Texture2D* texture) {
    return createWithInit<ParticleSystem>(config, texture);
}

bool ParticleSystem::init(const ParticleConfig& config, Texture2D* texture) {
    if (config.maxParticles <= 0) {
        log("ParticleSystem: a particle system needs maxParticles above 0");
        return false;
    }
    config_ = config;
    // createWithConfig() can be handed settings that did not come through read(), so the cap is
    // applied here, before the count sizes the reserve below.
    config_.maxParticles = ParticleConfig::capParticleCount(config.maxParticles, "createWithConfig");
    texture_ = texture;
    // emit() adds only while the pool is below maxParticles, so push_back stays within this
    // reserve and does not reallocate.
    particles_.reserve(static_cast<size_t>(config_.maxParticles));
    return true;
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void ParticleSystem::stopSystem() {
    active_ = false;
    elapsed_ = config_.duration;
    emitCounter_ = 0.f;
}

// The generator is not reseeded, so a restarted system continues its random sequence instead of
// repeating the first run.
void ParticleSystem::resetSystem() {
    active_ = true;
    elapsed_ = 0.f;
    emitCounter_ = 0.f;
    particles_.clear();
}

// One frame: emit what is due, stop at the end of the duration, move the live particles and drop the
// dead ones; then, when nothing is left of a finished system set to auto-remove, leave the parent.
void ParticleSystem::update(float dt) {
    // Emitting comes first, so new particles are aged and moved by this same dt; one born with
    // less life than dt is gone before it is drawn.
    if (active_) emit(dt);
    for (size_t i = 0; i < particles_.size();) {
        Particle& particle = particles_[i];
        particle.timeToLive -= dt;
        if (particle.timeToLive > 0.f) {
            advance(particle, dt);
            ++i;
        } else {
            // The last particle takes the dead one's slot and i stays put, so the moved one still
            // gets its turn this frame. This avoids shifting the vector but changes the drawing
            // order.
            particle = particles_.back();
            particles_.pop_back();
        }
    }
    if (!active_ && particles_.empty() && autoRemoveOnFinish_ && getParent()) {
        // The scheduler is running this update: keep the node alive until the frame ends.
        retain();
        removeFromParentAndCleanup(true);
        autorelease();
    }
}

void ParticleSystem::emit(float dt) {
    if (config_.emissionRate > 0.f) {
        const float interval = 1.f / config_.emissionRate;
        // Time is banked only while there is room; otherwise a full pool would save up a burst and
        // release it as soon as particles die.
        if (static_cast<int>(particles_.size()) < config_.maxParticles) emitCounter_ += dt;
        // Spends one interval per particle and carries the rest over: at 50 per second the
        // interval is 0.02, so a dt of 0.05 on an empty counter emits two and leaves 0.01.
        while (static_cast<int>(particles_.size()) < config_.maxParticles && emitCounter_ > interval) {
            addParticle();
            emitCounter_ -= interval;
        }
    }
    elapsed_ += dt;
    // Checked after emitting, so the frame that passes the end still emits for its whole dt. A
    // negative duration does not end by itself.
    if (config_.duration >= 0.f && elapsed_ > config_.duration) stopSystem();
}

// Each vary() call takes the next number of the generator, so adding, removing or reordering calls
// changes the later particles for a given seed.
void ParticleSystem::addParticle() {
    Particle p;
    p.timeToLive = std::max(0.f, vary(config_.life, config_.lifeVariance));
    // The rates below divide by timeToLive. The skipped particle still costs emit() its interval,
    // so the loop there moves on.
    if (p.timeToLive <= 0.f) return;
    p.position = Vec2(vary(0.f, config_.positionVariance.x), vary(0.f, config_.positionVariance.y));

    const Color4F start{vary(config_.startColor.r, config_.startColorVariance.r),
                        vary(config_.startColor.g, config_.startColorVariance.g),
                        vary(config_.startColor.b, config_.startColorVariance.b),
                        vary(config_.startColor.a, config_.startColorVariance.a)};
    const Color4F end{vary(config_.finishColor.r, config_.finishColorVariance.r),
                      vary(config_.finishColor.g, config_.finishColorVariance.g),
                      vary(config_.finishColor.b, config_.finishColorVariance.b),
                      vary(config_.finishColor.a, config_.finishColorVariance.a)};
    p.color = start;
    p.deltaColor = toward(start, end, p.timeToLive);

    p.size = std::max(0.f, vary(config_.startSize, config_.startSizeVariance));
    // A negative finish size keeps the varied start size, making deltaSize 0, and draws no random
    // number.
    const float endSize = config_.finishSize < 0.f
                              ? p.size
                              : std::max(0.f, vary(config_.finishSize, config_.finishSizeVariance));
    p.deltaSize = (endSize - p.size) / p.timeToLive;
    p.rotation = vary(config_.rotationStart, config_.rotationStartVariance);
    p.deltaRotation = (vary(config_.rotationEnd, config_.rotationEndVariance) - p.rotation) / p.timeToLive;

    // The launch direction in gravity mode, the starting place on the circle in radius mode.
    const float angle = vary(config_.angle, config_.angleVariance) * kRadiansPerDegree;
    if (config_.emitterType == ParticleConfig::EmitterType::Gravity) {
        const ParticleConfig::Gravity& g = config_.gravity;
        const float speed = vary(g.speed, g.speedVariance);
        p.velocity = Vec2(std::cos(angle), std::sin(angle)) * speed;
        p.radialAccel = vary(g.radialAccel, g.radialAccelVariance);
        p.tangentialAccel = vary(g.tangentialAccel, g.tangentialAccelVariance);
        // atan2 counts counter-clockwise and rotation clockwise, hence the minus: a launch
        // straight up gives -90.
        if (g.rotationIsDir) p.rotation = -std::atan2(p.velocity.y, p.velocity.x) / kRadiansPerDegree;
    } else {
        const ParticleConfig::Radius& r = config_.radius;
        p.center = p.position;
        p.angle = angle;
        p.radius = vary(r.startRadius, r.startRadiusVariance);
        p.deltaRadius = (vary(r.endRadius, r.endRadiusVariance) - p.radius) / p.timeToLive;
        // Held in radians per second after this conversion, to match p.angle, to which advance()
        // adds it: 180 in the settings becomes about 3.14.
        p.degreesPerSecond = vary(r.rotatePerSecond, r.rotatePerSecondVariance) * kRadiansPerDegree;
        p.position = p.center + Vec2(std::cos(p.angle), std::sin(p.angle)) * p.radius;
    }
    particles_.push_back(p);
}

void ParticleSystem::advance(Particle& p, float dt) const {
    if (config_.emitterType == ParticleConfig::EmitterType::Gravity) {
        // Radial acceleration pushes away from the emitter, tangential turns around it.
        const float distance = p.position.length();
        // The emitter is the origin, so the position is also the outward vector. A particle
        // exactly there has no outward direction; the zero vector avoids a division by zero and
        // leaves gravity alone to act.
        const Vec2 radial = distance > 0.f ? p.position / distance : Vec2();
        const Vec2 tangential(-radial.y, radial.x);
        const Vec2 acceleration =
            config_.gravity.gravity + radial * p.radialAccel + tangential * p.tangentialAccel;
        // The new velocity is used for the move in the same step; swapping these two lines would
        // change the paths.
        p.velocity += acceleration * dt;
        p.position += p.velocity * dt;
    } else {
        p.angle += p.degreesPerSecond * dt;
        p.radius += p.deltaRadius * dt;
        p.position = p.center + Vec2(std::cos(p.angle), std::sin(p.angle)) * p.radius;
    }
    // Left unclamped so that a fade stays linear: alpha going from 1.2 to 0.8 shows as full until
    // it falls below 1. toByte() clamps when drawing.
    p.color.r += p.deltaColor.r * dt;
    p.color.g += p.deltaColor.g * dt;
    p.color.b += p.deltaColor.b * dt;
    p.color.a += p.deltaColor.a * dt;
    p.size = std::max(0.f, p.size + p.deltaSize * dt);
    p.rotation += p.deltaRotation * dt;
}

void ParticleSystem::draw(DrawList& list, const AffineTransform& world) const {
    const float opacity = static_cast<float>(getDisplayedOpacity()) / 255.f;
    if (particles_.empty() || opacity <= 0.f) return;
    const Texture2D* texture = texture_.get();
    const Rect textureRect =
        texture ? Rect(0, 0, float(texture->getPixelsWide()), float(texture->getPixelsHigh())) : Rect();
    for (const Particle& p : particles_) {
        if (p.size <= 0.f) continue;
        DrawQuad quad;
        const float half = p.size / 2.f;
        // Clockwise rotation, as for nodes.
        const float radians = p.rotation * kRadiansPerDegree;
        // Half-size axes of the turned square: at 90 degrees right is (0, -half) and up is (half,
        // 0).
        const Vec2 right = Vec2(std::cos(radians), -std::sin(radians)) * half;
        const Vec2 up = Vec2(std::sin(radians), std::cos(radians)) * half;
        // Lower-left, lower-right, upper-left, upper-right: the order the rasterizer's drawQuad()
        // expects.
        quad.corners[0] = world.apply(p.position - right - up);
        quad.corners[1] = world.apply(p.position + right - up);
        quad.corners[2] = world.apply(p.position - right + up);
        quad.corners[3] = world.apply(p.position + right + up);
        quad.texture = texture;
        quad.textureRect = textureRect;
        // Only alpha takes the node's opacity; the rasterizer multiplies the colour channels by
        // alpha itself.
        quad.color =
            Color4B(toByte(p.color.r), toByte(p.color.g), toByte(p.color.b), toByte(p.color.a * opacity));
        quad.blend = config_.blend;
        quad.programState = getProgramState();
        list.addQuad(quad, this);
    }
}

}  // namespace engine
