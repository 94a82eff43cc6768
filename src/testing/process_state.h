#pragma once
// The process-wide state of the game and its engine: every singleton. Dropping it is what a new launch of
// the process means; the files in the writable folder stay.

namespace velmora_testing {

// Frees every singleton, engine, platform and game alike, so the next use starts fresh.
void resetProcessState();

}  // namespace velmora_testing
