#pragma once
// Remembers recent layouts by (style, text), so labels that re-measure unchanged text pay for a hash
// lookup instead of a layout. Bounded: the least recently used entry goes when the cache is full.
// Entries are dropped when the font resolver changes, since the same name may then mean another font.

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>

#include "services/engine/text/text_layout.h"

namespace engine {

class TextLayoutCache {
  public:
    static constexpr size_t kDefaultCapacity = 512;

    explicit TextLayoutCache(size_t capacity = kDefaultCapacity);

    // The process-wide cache labels use.
    static TextLayoutCache& shared();

    // The layout of `utf8` in `style`: the remembered one when there is one, else a new one.
    std::shared_ptr<const TextLayout> get(const TextStyle& style, const std::string& utf8);

    size_t size() const { return entries_.size(); }
    size_t capacity() const { return capacity_; }
    // At least 1; a smaller value keeps the old capacity. Shrinking drops the oldest entries.
    void setCapacity(size_t capacity);
    void clear();

  private:
    struct Key {
        TextStyle style;
        std::string text;
        bool operator==(const Key& o) const { return style == o.style && text == o.text; }
    };
    struct KeyHash {
        size_t operator()(const Key& key) const;
    };
    struct Entry {
        Key key;
        std::shared_ptr<const TextLayout> layout;
    };

    void trim();

    size_t capacity_;
    uint64_t fontGeneration_;
    std::list<Entry> entries_;  // most recently used first
    std::unordered_map<Key, std::list<Entry>::iterator, KeyHash> index_;
};

// Shorthand for TextLayoutCache::shared().get(style, utf8).
std::shared_ptr<const TextLayout> layoutTextCached(const TextStyle& style, const std::string& utf8);

}  // namespace engine
