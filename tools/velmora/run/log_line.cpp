/*
 * Cuts out what stands between a fixed prefix and suffix, leaving the output untouched on a
 * mismatch.
 */
#include "run/log_line.h"

bool textAfter(const std::string& line, std::string_view prefix, std::string& text, std::string_view suffix) {
    // The length check keeps prefix and suffix from overlapping and the subtractions from
    // wrapping.
    if (line.size() < prefix.size() + suffix.size() || line.compare(0, prefix.size(), prefix) != 0 ||
        line.compare(line.size() - suffix.size(), suffix.size(), suffix) != 0)
        return false;
    text = line.substr(prefix.size(), line.size() - prefix.size() - suffix.size());
    return true;
}
