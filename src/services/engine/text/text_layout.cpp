#include "services/engine/text/text_layout.h"

#include <algorithm>

#include "services/engine/core/log.h"
#include "services/engine/text/font_resolver.h"
#include "services/engine/text/utf8.h"

namespace engine {

namespace {

constexpr uint8_t kPrimaryFace = 0;
constexpr uint8_t kCjkFace = 1;

// One character of a paragraph with its measured advance and the kerning against the one before it.
struct Item {
    char32_t cp = 0;
    size_t charIndex = 0;
    uint8_t face = kPrimaryFace;
    float advance = 0.f;
    float kernBefore = 0.f;
};

bool isSpace(char32_t cp) {
    return cp == U' ' || cp == U'\t';
}

// Where `item` starts and where the pen is after it. One fixed order of additions, so a line measured
// while wrapping has exactly the width it gets when emitted.
float glyphStart(float pen, const Item& item, bool firstInLine) {
    return firstInLine ? pen : pen + item.kernBefore;
}
float penAfter(float pen, const Item& item, bool firstInLine) {
    return glyphStart(pen, item, firstInLine) + item.advance;
}

struct LineRange {
    size_t begin = 0;
    size_t end = 0;
};

class Typesetter {
  public:
    Typesetter(const TextStyle& style, TextLayout& layout) : style_(style), layout_(layout) {}

    void addParagraph(const std::vector<Item>& items) {
        for (const LineRange& range : wrap(items)) emitLine(items, range);
    }

    // Places the lines in the box once the widest line is known.
    void finish() {
        float contentWidth = 0.f;
        for (const TextLine& line : layout_.lines) contentWidth = std::max(contentWidth, line.width);
        const float outline = layout_.outlineWidth;
        const float lineHeight = layout_.lineHeight;
        layout_.size = layout_.lines.empty()
                           ? Size()
                           : Size(contentWidth + 2.f * outline,
                                  static_cast<float>(layout_.lines.size()) * lineHeight + 2.f * outline);
        const FontFace& face = *layout_.faces[kPrimaryFace];
        const float extent = face.ascender() - face.descender();
        const float alignFactor = style_.alignment == TextHAlignment::Left     ? 0.f
                                  : style_.alignment == TextHAlignment::Center ? 0.5f
                                                                               : 1.f;
        for (size_t i = 0; i < layout_.lines.size(); ++i) {
            TextLine& line = layout_.lines[i];
            const float top = layout_.size.height - outline - static_cast<float>(i) * lineHeight;
            line.x = outline + (contentWidth - line.width) * alignFactor;
            line.baseline = top - (lineHeight - extent) * 0.5f - face.ascender();
            for (PlacedGlyph& glyph : line.glyphs) glyph.pen = glyph.pen + Vec2(line.x, line.baseline);
        }
    }

  private:
    static float measure(const std::vector<Item>& items, size_t begin, size_t end) {
        float width = 0.f;
        for (size_t i = begin; i < end; ++i) width = penAfter(width, items[i], i == begin);
        return width;
    }

    // Greedy wrapping: a line takes characters until one would pass the limit, then ends at the latest
    // break opportunity, or before that character when the line has none.
    std::vector<LineRange> wrap(const std::vector<Item>& items) const {
        std::vector<LineRange> ranges;
        const float limit = style_.maxLineWidth;
        size_t start = 0;
        float width = 0.f;
        bool haveBreak = false;
        LineRange pending;    // the latest opportunity: this line would end at .begin, the next start at .end
        size_t spaceRun = 0;  // where the current run of spaces began
        for (size_t i = 0; i < items.size(); ++i) {
            const bool space = isSpace(items[i].cp);
            if (i > start) {
                const char32_t previous = items[i - 1].cp;
                if (space && !isSpace(previous)) spaceRun = i;
                if (!space && isSpace(previous) && spaceRun > start) {
                    pending = {spaceRun, i}, haveBreak = true;
                } else if (!space && !isSpace(previous) && (isCjk(items[i].cp) || isCjk(previous))) {
                    pending = {i, i}, haveBreak = true;
                }
            } else if (space) {
                spaceRun = i;
            }
            width = penAfter(width, items[i], i == start);
            if (!(limit > 0.f) || space) continue;
            while (width > limit && i > start) {
                if (!haveBreak && isSpace(items[i - 1].cp)) {
                    // Only the paragraph's leading spaces stand before this character, and they do not
                    // fit with it: they go, like the spaces of a break, instead of making a line alone.
                    start = i;
                } else {
                    const LineRange cut = haveBreak ? pending : LineRange{i, i};
                    ranges.push_back({start, cut.begin});
                    start = cut.end;
                }
                haveBreak = false;
                width = measure(items, start, i + 1);
            }
        }
        size_t end = items.size();
        while (limit > 0.f && end > start && isSpace(items[end - 1].cp) && measure(items, start, end) > limit)
            --end;
        ranges.push_back({start, end});
        return ranges;
    }

    void emitLine(const std::vector<Item>& items, const LineRange& range) {
        TextLine line;
        line.glyphs.reserve(range.end - range.begin);
        float pen = 0.f;
        for (size_t i = range.begin; i < range.end; ++i) {
            const Item& item = items[i];
            const float start = glyphStart(pen, item, i == range.begin);
            line.glyphs.push_back({item.cp, item.face, Vec2(start, 0.f), item.advance, item.charIndex});
            pen = start + item.advance;
            appendUtf8(line.text, item.cp);
        }
        line.width = pen;
        layout_.lines.push_back(std::move(line));
    }

    const TextStyle& style_;
    TextLayout& layout_;
};

}  // namespace

TextLayout layoutText(const TextStyle& style, const std::string& utf8) {
    TextLayout layout;
    if (utf8.empty()) return layout;
    FontResolver& fonts = FontResolver::getInstance();
    std::shared_ptr<FontFace> primary = fonts.face(style.fontName, style.fontSize);
    if (!primary) {
        log("TextLayout: no usable font for %s; install fonts-dejavu-core or add the font file",
            style.fontName.c_str());
        return layout;
    }
    layout.faces.push_back(primary);
    layout.lineHeight = style.lineHeight > 0.f ? style.lineHeight : primary->lineHeight();
    layout.outlineWidth = std::max(0.f, style.outlineWidth);

    bool cjkLooked = false;
    std::shared_ptr<FontFace> cjk;
    Typesetter typesetter(style, layout);
    std::vector<Item> paragraph;
    size_t charIndex = 0;
    for (size_t pos = 0; pos < utf8.size(); ++charIndex) {
        const char32_t cp = decodeUtf8At(utf8, pos);
        if (cp == U'\r') continue;
        if (cp == U'\n') {
            typesetter.addParagraph(paragraph);
            paragraph.clear();
            continue;
        }
        Item item;
        item.cp = cp;
        item.charIndex = charIndex;
        if (!primary->hasGlyph(cp)) {
            if (!cjkLooked) {
                cjkLooked = true;
                cjk = fonts.cjkFace(style.fontSize);
                if (cjk && cjk != primary) layout.faces.push_back(cjk);
            }
            if (layout.faces.size() > kCjkFace && cjk->hasGlyph(cp)) item.face = kCjkFace;
        }
        const FontFace& face = *layout.faces[item.face];
        item.advance = face.advance(cp);
        if (!paragraph.empty() && paragraph.back().face == item.face)
            item.kernBefore = face.kerning(paragraph.back().cp, cp);
        paragraph.push_back(item);
    }
    typesetter.addParagraph(paragraph);
    typesetter.finish();
    return layout;
}

}  // namespace engine
