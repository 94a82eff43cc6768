#pragma once
// A count of the changes made to the game's folders through the engine (atomic writes, removals, made
// folders, changed search paths) and of those others report (a download calls noteFileChange when done),
// so that what caches file lookups can tell that an answer may be stale. Safe from any thread.

#include <cstdint>

namespace engine {

void noteFileChange();
uint64_t fileChangeCount();

}  // namespace engine
