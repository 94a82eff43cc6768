#pragma once
// A small random generator of the engine's own (SplitMix64), so engine effects such as particles never
// draw from the C library's lrand48 stream that the game's rules rely on. Its sequence depends only on
// its seed, on every platform.

#include <cstdint>

namespace engine {

class PrivateRandom {
  public:
    static constexpr uint64_t kDefaultSeed = 0x5eed5eed2024ULL;

    explicit PrivateRandom(uint64_t seed = kDefaultSeed) : state_(seed) {}
    void seed(uint64_t seed) { state_ = seed; }

    uint64_t next() {
        uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    // Uniform in [0, 1).
    float nextUnit() { return static_cast<float>(next() >> 40) * (1.f / 16777216.f); }
    // Uniform in [-1, 1).
    float nextSigned() { return nextUnit() * 2.f - 1.f; }

  private:
    uint64_t state_;
};

}  // namespace engine
