/*
 * Keeps finished layouts in a list ordered by last use, with a hash index from key to list node.
 * get() first compares font generations, then looks up, and on a miss lays the text out, inserts
 * it at the front and trims from the back. The list and the index must hold the same keys, so
 * entries are added to and removed from both together.
 */
#include "services/engine/text/text_layout_cache.h"

#include <functional>

#include "services/engine/core/log.h"
#include "services/engine/text/font_resolver.h"

namespace engine {

namespace {

void combine(size_t& seed, size_t value) {
    seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}

}  // namespace

// Keys that compare equal must hash equal, so hash only fields that TextStyle's operator==
// compares.
size_t TextLayoutCache::KeyHash::operator()(const Key& key) const {
    size_t seed = std::hash<std::string>()(key.text);
    combine(seed, std::hash<std::string>()(key.style.fontName));
    for (float value :
         {key.style.fontSize, key.style.maxLineWidth, key.style.lineHeight, key.style.outlineWidth})
        combine(seed, std::hash<float>()(value + 0.f));  // +0.f folds -0 into 0
    combine(seed, static_cast<size_t>(key.style.alignment));
    return seed;
}

TextLayoutCache::TextLayoutCache(size_t capacity)
    : capacity_(capacity > 0 ? capacity : kDefaultCapacity),
      fontGeneration_(FontResolver::getInstance().generation()) {}

TextLayoutCache& TextLayoutCache::shared() {
    static TextLayoutCache cache;
    return cache;
}

std::shared_ptr<const TextLayout> TextLayoutCache::get(const TextStyle& style, const std::string& utf8) {
    const uint64_t generation = FontResolver::getInstance().generation();
    if (generation != fontGeneration_) {
        clear();
        fontGeneration_ = generation;
    }
    Key key{style, utf8};
    if (auto found = index_.find(key); found != index_.end()) {
        // splice relinks the node without invalidating the iterator stored in index_.
        entries_.splice(entries_.begin(), entries_, found->second);
        return found->second->layout;
    }
    auto layout = std::make_shared<const TextLayout>(layoutText(style, utf8));
    // The list gets a copy of the key first, because the next line moves it away.
    entries_.push_front({key, layout});
    index_.emplace(std::move(key), entries_.begin());
    trim();
    return layout;
}

void TextLayoutCache::setCapacity(size_t capacity) {
    if (capacity == 0) {
        log("TextLayoutCache: capacity must be at least 1; keeping %zu", capacity_);
        return;
    }
    capacity_ = capacity;
    trim();
}

void TextLayoutCache::clear() {
    index_.clear();
    entries_.clear();
}

void TextLayoutCache::trim() {
    while (entries_.size() > capacity_) {
        // The index goes first: the key it needs lives in the list entry that pop_back destroys.
        index_.erase(entries_.back().key);
        entries_.pop_back();
    }
}

std::shared_ptr<const TextLayout> layoutTextCached(const TextStyle& style, const std::string& utf8) {
    return TextLayoutCache::shared().get(style, utf8);
}

}  // namespace engine
