#pragma once
// The engine's registries (running actions, scheduled callbacks, event listeners) never erase an entry
// where it stands: they mark it (a tombstone), so a walk by index that runs callbacks is never disturbed.
// The tombstones are swept out once they outnumber the living entries, so a sweep costs no more than the
// removals that made it worth doing.

#include <algorithm>
#include <cstddef>

namespace engine {

// Erases the entries `isTombstone` picks when they are more than half of `list`, and then counts
// `tombstones` back to 0; true when it swept. The living entries keep their order.
template <typename List, typename IsTombstone>
bool sweepTombstones(List& list, std::size_t& tombstones, IsTombstone isTombstone) {
    if (tombstones * 2 <= list.size()) return false;
    list.erase(std::remove_if(list.begin(), list.end(), isTombstone), list.end());
    tombstones = 0;
    return true;
}

}  // namespace engine
