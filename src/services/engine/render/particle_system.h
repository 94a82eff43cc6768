#pragma once
// A particle emitter made from a particle ".plist" file (see particle_config.h for the keys).
//
// - Emission and motion run in update(), scheduled when the node enters the running scene, so they
//   follow the frame loop, the time scale and node pause like every other update.
// - Randomness comes from the system's own generator (PrivateRandom), seeded with a fixed value unless
//   setRandomSeed chooses one: a system behaves the same on every run and never touches the game's
//   lrand48 stream.
// - Particles live in the node's own space: moving, turning or scaling the node moves those already
//   emitted with it.
// - When the duration is over, emission stops; with auto-remove on, the node removes itself from its
//   parent once the last particle has died.
// - draw() appends one quad per live particle: the texture (or a flat square without one) at the
//   particle's size, turned by its rotation (clockwise degrees), in its colour times the node's
//   displayed opacity, blended as the file says.

#include <string>
#include <vector>

#include "services/engine/assets/texture2d.h"
#include "services/engine/render/particle_config.h"
#include "services/engine/render/private_random.h"
#include "services/engine/scene/node.h"

namespace engine {

class ParticleSystem : public Node {
  public:
    // Nothing (logged) when the file is missing or holds no particle settings. A texture that cannot be
    // found is logged and the particles are drawn as flat squares.
    static ParticleSystem* create(const std::string& plistFile);
    // From settings already read; `texture` may be nothing.
    static ParticleSystem* createWithConfig(const ParticleConfig& config, Texture2D* texture);

    const char* getTypeName() const override { return "ParticleSystem"; }

    void setAutoRemoveOnFinish(bool remove) { autoRemoveOnFinish_ = remove; }
    bool isAutoRemoveOnFinish() const { return autoRemoveOnFinish_; }
    void setRandomSeed(uint64_t seed) { random_.seed(seed); }

    // Stops emitting; live particles play out.
    void stopSystem();
    // Drops every particle and starts emitting from the beginning of the duration.
    void resetSystem();
    bool isActive() const { return active_; }
    int getParticleCount() const { return static_cast<int>(particles_.size()); }
    const ParticleConfig& getConfig() const { return config_; }
    Texture2D* getTexture() const { return texture_.get(); }

    struct Particle {
        Vec2 position;
        Color4F color, deltaColor;
        float size = 0.f, deltaSize = 0.f;
        float rotation = 0.f, deltaRotation = 0.f;
        float timeToLive = 0.f;
        // Gravity mode.
        Vec2 velocity;
        float radialAccel = 0.f, tangentialAccel = 0.f;
        // Radius mode.
        Vec2 center;
        float angle = 0.f, degreesPerSecond = 0.f, radius = 0.f, deltaRadius = 0.f;
    };
    const std::vector<Particle>& getParticles() const { return particles_; }

    void onEnter() override;
    void update(float dt) override;
    void draw(DrawList& list, const AffineTransform& world) const override;

  protected:
    ParticleSystem() = default;
    bool init(const ParticleConfig& config, Texture2D* texture);

    template <typename T, typename... Args>
    friend T* createWithInit(Args&&... args);

  private:
    void emit(float dt);
    void addParticle();
    void advance(Particle& particle, float dt) const;
    float vary(float value, float variance) { return value + variance * random_.nextSigned(); }

    ParticleConfig config_;
    RefPtr<Texture2D> texture_;
    PrivateRandom random_;
    std::vector<Particle> particles_;
    bool active_ = true;
    bool autoRemoveOnFinish_ = false;
    float elapsed_ = 0.f;
    float emitCounter_ = 0.f;
};

}  // namespace engine
