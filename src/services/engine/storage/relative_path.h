#pragma once
// Resolving the "." and ".." segments of a relative path by its text, for lookups that must stay inside
// one folder.

#include <string>

namespace engine {

// Writes the path without "." segments, ".." segments or repeated slashes to normalized and returns
// true; returns false (normalized untouched) when a ".." would climb above the starting folder, or when
// the path is absolute or names nothing ("", ".", "a/..").
bool normalizeRelativePath(const std::string& path, std::string& normalized);

}  // namespace engine
