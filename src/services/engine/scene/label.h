#pragma once
// A text node: a UTF-8 string set in a TrueType font (measured and rasterised with FreeType) or in a
// bitmap font (".fnt" with its page pictures).
//
// Size: the content size is the laid-out text (its widest line by its lines times the line height,
// plus twice the outline width on both axes), or the fixed box given with setDimensions. It is
// measured again only when the text, font, size, wrapping width, line height or outline change. With a
// maximum line width, lines wrap at spaces or between CJK characters.
//
// Alignment: the horizontal alignment places each line inside the widest one (and the text inside a
// fixed box); the vertical alignment only matters with a fixed box taller than the text.
//
// Colour: each letter is drawn in the text colour (or the colour given to its range of letters) times
// the displayed colour and opacity of the node; an outline is drawn under all letters. Labels do not
// pass opacity or colour on to their children unless cascading is switched on. Default anchor: centre.
//
// Letter indexes count UTF-8 characters (code points), newlines included, not bytes.

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "services/engine/core/ref.h"
#include "services/engine/scene/node.h"
#include "services/engine/text/bitmap_font.h"
#include "services/engine/text/text_layout.h"

namespace engine {

class Texture2D;

enum class TextVAlignment { Top, Center, Bottom };

class Label : public Node {
  public:
    // An empty label in the default Latin face at size 12.
    static Label* create();
    // A label in the font file `fontFile` (a file name looked up in the content pack, else its system
    // fallback). Returns nothing when the size is not positive.
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                float maxLineWidth = 0.f, TextHAlignment hAlignment = TextHAlignment::Left,
                                TextVAlignment vAlignment = TextVAlignment::Top);
    // Same as createWithTTF, for a font known by name ("Arial"); names the content pack lacks use the
    // fallback face.
    static Label* createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                       float maxLineWidth = 0.f,
                                       TextHAlignment hAlignment = TextHAlignment::Left,
                                       TextVAlignment vAlignment = TextVAlignment::Top);
    // A label in the bitmap font `fntFile` (found through the file search paths). Returns nothing when
    // the font cannot be read.
    static Label* createWithBMFont(const std::string& fntFile, const std::string& text);

    ~Label() override;
    const char* getTypeName() const override { return "Label"; }

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    // Characters in the string.
    size_t getStringLength() const;
    size_t getStringNumLines() const;

    bool isBitmapFont() const { return bitmapFont_ != nullptr; }
    // TrueType labels only; a bitmap-font label or a non-positive size keeps the old state.
    void setFontName(const std::string& fontName);
    const std::string& getFontName() const { return style_.fontName; }
    void setFontSize(float size);
    float getFontSize() const { return style_.fontSize; }

    // Colour of every letter that has no range colour of its own (default opaque white).
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return textColor_; }
    // Gives `count` letters from `startChar` their own colour; later ranges cover earlier ones.
    void setTextColorRange(size_t startChar, size_t count, const Color4B& color);
    void clearTextColorRanges();
    // The colour letter `charIndex` is drawn in (before the node's displayed colour and opacity).
    Color4B getLetterColor(size_t charIndex) const;

    // TrueType labels only. A width below 1 or a bitmap-font label keeps the old state.
    void enableOutline(const Color4B& color, float width);
    void disableOutline();
    bool isOutlineEnabled() const { return style_.outlineWidth > 0.f; }
    float getOutlineWidth() const { return style_.outlineWidth; }
    const Color4B& getOutlineColor() const { return outlineColor_; }

    void setAlignment(TextHAlignment hAlignment);
    void setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment);
    void setHorizontalAlignment(TextHAlignment hAlignment) { setAlignment(hAlignment, vAlignment_); }
    void setVerticalAlignment(TextVAlignment vAlignment) { setAlignment(style_.alignment, vAlignment); }
    TextHAlignment getHorizontalAlignment() const { return style_.alignment; }
    TextVAlignment getVerticalAlignment() const { return vAlignment_; }

    // 0 switches wrapping off; a negative width keeps the old state.
    void setMaxLineWidth(float width);
    float getMaxLineWidth() const { return style_.maxLineWidth; }
    // 0 uses the font's own line height; a negative value keeps the old state.
    void setLineHeight(float height);
    float getLineHeight() const;
    // A fixed box (0 x 0: size to the text). A box width wraps the lines; negative sizes keep the old state.
    void setDimensions(float width, float height);
    const Size& getDimensions() const { return dimensions_; }

    // Where the laid-out text sits in the content box (its lower-left corner), in node space.
    Vec2 getTextOrigin() const;
    const TextLayout* getTextLayout() const { return layout_.get(); }
    const BitmapTextLayout* getBitmapTextLayout() const { return bitmapFont_ ? &bitmapLayout_ : nullptr; }

    // The label's own size follows its text; use setDimensions for a fixed box.
    void setContentSize(const Size& size) override;
    void draw(DrawList& list, const AffineTransform& world) const override;

  protected:
    Label();
    bool init() override;
    bool initWithTTF(const std::string& text, const std::string& fontFile, float fontSize, float maxLineWidth,
                     TextHAlignment hAlignment, TextVAlignment vAlignment);
    bool initWithBMFont(const std::string& fntFile, const std::string& text);

    template <typename T, typename... Args>
    friend T* createWithInit(Args&&... args);

  private:
    struct ColorRange {
        size_t start;
        size_t count;
        Color4B color;
    };
    // (face index in the layout, code point, outline) -> coverage, kept for the quads' pointers.
    using GlyphKey = std::tuple<uint8_t, char32_t, bool>;

    void relayout();
    Size textSize() const;
    Color4B displayedTint(const Color4B& color) const;
    void drawTrueType(DrawList& list, const AffineTransform& world) const;
    void drawBitmap(DrawList& list, const AffineTransform& world) const;
    const GlyphBitmap& glyphBitmap(const PlacedGlyph& glyph, bool outline) const;

    std::string text_;
    TextStyle style_;
    TextVAlignment vAlignment_ = TextVAlignment::Top;
    Size dimensions_;
    Color4B textColor_;
    Color4B outlineColor_ = Color4B(0, 0, 0, 255);
    std::vector<ColorRange> colorRanges_;

    std::shared_ptr<const TextLayout> layout_;
    mutable std::map<GlyphKey, GlyphBitmap> glyphBitmaps_;

    std::shared_ptr<const BitmapFont> bitmapFont_;
    BitmapTextLayout bitmapLayout_;
    std::vector<RefPtr<Texture2D>> pageTextures_;  // by page id; empty where a page picture is missing
};

}  // namespace engine
