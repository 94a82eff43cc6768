#pragma once
// Small sprite sheets written by a test into a folder on the search path (the writable folder wins over
// the assets): frames side by side on one grey texture, as the asset generator lays out a sheet.

#include <string>
#include <vector>

namespace velmora_test {

struct SheetFrame {
    std::string name;
    int width = 0;
    int height = 0;
};

// Writes "<folder>/<sheet>.plist" and its texture "<folder>/<sheet>.png" (folders made as needed);
// `sheet` is a path without extension, e.g. "spritemaps/en-Tennis-MangaSpriteMap-0001".
bool writeSpriteSheet(const std::string& folder, const std::string& sheet,
                      const std::vector<SheetFrame>& frames);

// The name of a chapter's sheet `number` in a language ("spritemaps/<code>-<name>-MangaSpriteMap-%04i"),
// and of its page `page` ("Manga-<name>/<page>.png").
std::string chapterSheet(const std::string& code, const std::string& name, int number);
std::string chapterPage(const std::string& name, int page);

}  // namespace velmora_test
