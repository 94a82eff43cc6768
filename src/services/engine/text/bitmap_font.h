#pragma once
// Bitmap fonts in the BMFont text format (".fnt"): lines of a tag followed by key=value pairs, values
// optionally in double quotes.
//   info face="Numbers" size=32 ...
//   common lineHeight=36 base=29 scaleW=256 scaleH=64 pages=1
//   page id=0 file="numbers.png"
//   char id=48 x=0 y=0 width=20 height=28 xoffset=1 yoffset=4 xadvance=22 page=0
//   kerning first=49 second=48 amount=-2
// Other tags and keys are ignored. Page files are relative to the .fnt file's folder and must stay in
// it: an absolute page file, or one that climbs out with "..", is left out with a log line.
//
// Numbers are whole numbers, range-checked before any cast and each logged with its line when refused:
// a page or char without a usable id (pages 0 to 255, chars up to U+10FFFF), a char on a page outside
// 0 to 255 and a kerning without a usable pair and amount are skipped; a size, position or advance that
// is not a whole number in the int range reads as its default; a lineHeight that is not from 1 up to
// the int range makes the file no font.
//
// Fonts are cached by path, failures included (one log line, then nullptr until clearCache). Text is
// laid out left-aligned, one line per '\n'; characters the font lacks are skipped and logged once each.
// Coordinates: glyph sources in the page picture in pixels from its top-left corner (as in the file);
// quads in the text's box in points, origin at the lower-left corner, y up.

#include <cstddef>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "services/engine/core/geometry.h"

namespace engine {

struct BitmapGlyph {
    char32_t id = 0;
    Rect source;
    float xOffset = 0.f;
    float yOffset = 0.f;
    float xAdvance = 0.f;
    int page = 0;
};

struct PlacedBitmapGlyph {
    char32_t codePoint = 0;
    int page = 0;
    Rect source;  // in the page picture
    Rect quad;    // in the text's box
    size_t charIndex = 0;
};

struct BitmapTextLine {
    float width = 0.f;
    std::vector<PlacedBitmapGlyph> glyphs;
};

struct BitmapTextLayout {
    std::vector<BitmapTextLine> lines;
    Size size;  // widest line x (lines x line height); zero for empty text
};

class BitmapFont {
  public:
    // The font in the file at `path`, or nullptr when it cannot be read or is not a BMFont text file.
    static std::shared_ptr<const BitmapFont> load(const std::string& path);
    static void clearCache();

    const std::string& path() const { return path_; }
    const std::string& faceName() const { return faceName_; }
    float lineHeight() const { return lineHeight_; }
    float base() const { return base_; }
    // Paths of the page pictures, by page id.
    const std::vector<std::string>& pages() const { return pages_; }

    const BitmapGlyph* glyph(char32_t cp) const;
    float kerning(char32_t first, char32_t second) const;

    BitmapTextLayout layout(const std::string& utf8) const;

  private:
    explicit BitmapFont(std::string path) : path_(std::move(path)) {}
    bool parse(const std::string& text);

    std::string path_;
    std::string faceName_;
    float lineHeight_ = 0.f;
    float base_ = 0.f;
    std::vector<std::string> pages_;
    std::unordered_map<char32_t, BitmapGlyph> glyphs_;
    std::map<std::pair<char32_t, char32_t>, float> kernings_;
    mutable std::set<char32_t> reportedMissing_;
};

}  // namespace engine
