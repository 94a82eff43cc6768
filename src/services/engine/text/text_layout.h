#pragma once
// Lays out a UTF-8 text in a TrueType font: the lines with their widths, the total size, and the pen
// position of every glyph, so a label can size itself and a renderer can rasterise it.
//
// Rules:
// - The font comes from FontResolver; a character the font lacks is taken from the CJK face, so
//   Japanese text in a Latin face measures right.
// - '\n' always ends a line ('\r' is ignored). With a maximum line width, a line also breaks at the last
//   opportunity that still fits: at a run of spaces (the spaces are dropped), or before or after a CJK
//   character (between two CJK characters, and between a CJK character and a Latin one). A word wider
//   than the limit breaks between characters. Spaces never push a line over the limit: a paragraph's
//   leading spaces stay unless they do not fit with the character after them, then they go. There is no
//   rule against starting a line with CJK punctuation.
// - A line's width is the sum of its advances and kerning. The layout is as wide as its widest line and
//   as tall as its lines times the line height (the font's own when the style gives 0); an outline adds
//   twice its width to both. Empty text has no lines and size zero.
// - Coordinates are in points in the layout's box, origin at its lower-left corner, y up. Each line is
//   aligned inside the widest line; its glyph extent is centred vertically in its line height.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "services/engine/core/geometry.h"
#include "services/engine/text/font_face.h"

namespace engine {

enum class TextHAlignment { Left, Center, Right };

struct TextStyle {
    std::string fontName;
    float fontSize = 12.f;
    float maxLineWidth = 0.f;  // 0: no wrapping
    float lineHeight = 0.f;    // 0: the font's line height
    TextHAlignment alignment = TextHAlignment::Left;
    float outlineWidth = 0.f;

    bool operator==(const TextStyle& o) const {
        return fontName == o.fontName && fontSize == o.fontSize && maxLineWidth == o.maxLineWidth &&
               lineHeight == o.lineHeight && alignment == o.alignment && outlineWidth == o.outlineWidth;
    }
    bool operator!=(const TextStyle& o) const { return !(*this == o); }
};

struct PlacedGlyph {
    char32_t codePoint = 0;
    uint8_t face = 0;  // index into TextLayout::faces
    Vec2 pen;          // baseline origin of the glyph, in box coordinates
    float advance = 0.f;
    size_t charIndex = 0;  // index of the character in the source text (see utf8.h)
};

struct TextLine {
    std::string text;  // the line's characters, without the break's spaces or newline
    float width = 0.f;
    float x = 0.f;         // left end of the line in the box
    float baseline = 0.f;  // y of the baseline in the box
    std::vector<PlacedGlyph> glyphs;
};

struct TextLayout {
    std::vector<TextLine> lines;
    Size size;
    float lineHeight = 0.f;
    float outlineWidth = 0.f;
    // faces[0] is the style's font; faces[1], when present, the CJK face that supplied missing glyphs.
    std::vector<std::shared_ptr<FontFace>> faces;
};

// Lays the text out afresh. Without any usable font file the result is empty and a line is logged.
TextLayout layoutText(const TextStyle& style, const std::string& utf8);

}  // namespace engine
