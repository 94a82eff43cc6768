#pragma once
// A play profile: a named group of sounds with an instance limit and a minimum delay between starts.

#include <string>

namespace engine {

// Instances are counted per profile name: every sound started with a profile of the same name counts,
// whichever profile object it was started with; the limits of the profile passed to a play call apply.
struct AudioProfile {
    std::string name;
    // At most this many instances of the profile are alive (initializing, playing or paused) at once;
    // 0 or below means no limit.
    int maxInstances = 0;
    // A start within this many seconds (on the audio clock) of the profile's previous successful start
    // is refused; 0 or below means no delay.
    double minDelay = 0.0;
};

}  // namespace engine
