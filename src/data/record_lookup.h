#pragma once
// Rules records by their key, and looking one up. A key the rules lack reads as an empty record (every
// number 0, every list and text empty), so callers need no check of their own.

#include <functional>
#include <map>
#include <string>
#include <string_view>

// The comparison is transparent, so a lookup compares views of the keys inline: the battle looks its
// students' records up every frame.
template <typename Record>
using RecordsByKey = std::map<std::string, Record, std::less<>>;

template <typename Record>
const Record& recordOf(const RecordsByKey<Record>& records, std::string_view key) {
    static const Record none;
    const auto found = records.find(key);
    return found == records.end() ? none : found->second;
}
