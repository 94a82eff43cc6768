#pragma once
// Looking a rules record up by its key. A key the rules lack reads as an empty record (every number 0,
// every list and text empty), so callers need no check of their own.

#include <map>
#include <string>

template <typename Record>
const Record& recordOf(const std::map<std::string, Record>& records, const std::string& key) {
    static const Record none;
    const auto found = records.find(key);
    return found == records.end() ? none : found->second;
}
