/*
 * Keeps one process-wide atomic counter; relaxed order makes counting exact but orders no other
 * memory.
 */
#include "services/engine/storage/file_changes.h"

#include <atomic>

namespace engine {

namespace {

std::atomic<uint64_t> changes{0};

}  // namespace

void noteFileChange() {
    changes.fetch_add(1, std::memory_order_relaxed);
}

uint64_t fileChangeCount() {
    return changes.load(std::memory_order_relaxed);
}

}  // namespace engine
