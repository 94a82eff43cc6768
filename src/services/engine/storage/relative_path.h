#pragma once
// Resolving the "." and ".." segments of a relative path by its text, for lookups that must stay inside
// one folder: the file utilities' own lookups, and the files that asset files name (a sprite sheet's
// texture, a bitmap font's pages, a particle file's texture), which must stay inside the folder of the
// file that names them, so that no asset, downloaded ones included, can point anywhere else.

#include <string>

namespace engine {

// Writes the path without "." segments, ".." segments or repeated slashes to normalized and returns
// true; returns false (normalized untouched) when a ".." would climb above the starting folder, or when
// the path is absolute or names nothing ("", ".", "a/..").
bool normalizeRelativePath(const std::string& path, std::string& normalized);

// The folder part of `path` with its trailing '/', or "" when it has none.
std::string folderOf(const std::string& path);

// Writes `folder` (as folderOf gives it) followed by the normalized `name` to path and returns true;
// returns false (path untouched) when `name` is absolute, names nothing or climbs out of the folder.
bool resolveInsideFolder(const std::string& folder, const std::string& name, std::string& path);

}  // namespace engine
