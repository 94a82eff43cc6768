/*
 * Lays text out when something that shapes it changes, and turns the stored layout into quads at
 * draw time. Setters that affect the layout end in relayout, which drops the cached glyph
 * pictures, builds a TrueType or a bitmap layout and updates the node's content size. Colours and
 * vertical alignment skip that step, because they are read only when the text is placed or drawn.
 * Whether bitmapFont_ is set decides which of the two paths measuring and drawing take.
 */
#include "services/engine/scene/label.h"

#include <algorithm>

#include "services/engine/assets/texture_cache.h"
#include "services/engine/core/log.h"
#include "services/engine/render/draw_list.h"
#include "services/engine/scene/textured_quad.h"
#include "services/engine/storage/file_utils.h"
#include "services/engine/text/text_layout_cache.h"
#include "services/engine/text/utf8.h"

namespace engine {

namespace {

// The fallback table's name for the default Latin face.
constexpr const char* kDefaultFontName = "*latin";
constexpr float kDefaultFontSize = 12.f;

// The share of the spare width that goes to the left of the text.
float alignFactor(TextHAlignment alignment) {
    return alignment == TextHAlignment::Left ? 0.f : alignment == TextHAlignment::Center ? 0.5f : 1.f;
}

// The share of the spare height that goes below the text. Node space has y pointing up, so Bottom
// leaves none there and Top leaves all of it.
float alignFactor(TextVAlignment alignment) {
    return alignment == TextVAlignment::Bottom ? 0.f : alignment == TextVAlignment::Center ? 0.5f : 1.f;
}

// Corners of an axis-aligned rectangle of node space, in the order DrawQuad wants.
void setCorners(DrawQuad& quad, const AffineTransform& world, float x0, float y0, float x1, float y1) {
    // Lower left, lower right, upper left, upper right. Each corner is transformed by itself, so a
    // rotated or skewed node keeps its shape.
    quad.corners[0] = world.apply({x0, y0});
    quad.corners[1] = world.apply({x1, y0});
    quad.corners[2] = world.apply({x0, y1});
    quad.corners[3] = world.apply({x1, y1});
}

}  // namespace

Label::Label() = default;
Label::~Label() = default;

Label* Label::create() {
    return createWithInit<Label>();
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            float maxLineWidth, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    auto* label = new Label();
    // The label is autoreleased only after it has initialised, so a failed one can be deleted here
    // directly.
    if (label->initWithTTF(text, fontFile, fontSize, maxLineWidth, hAlignment, vAlignment)) {
        label->autorelease();
        return label;
    }
    delete label;
    return nullptr;
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                   float maxLineWidth, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    return createWithTTF(text, fontName, fontSize, maxLineWidth, hAlignment, vAlignment);
}

Label* Label::createWithBMFont(const std::string& fntFile, const std::string& text) {
    auto* label = new Label();
    if (label->initWithBMFont(fntFile, text)) {
        label->autorelease();
        return label;
    }
    delete label;
    return nullptr;
}

bool Label::init() {
    return initWithTTF("", kDefaultFontName, kDefaultFontSize, 0.f, TextHAlignment::Left,
                       TextVAlignment::Top);
}

bool Label::initWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                        float maxLineWidth, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    // The negated comparison refuses NaN as well as zero and negative sizes.
    if (!(fontSize > 0.f)) {
        log("Label: font size %f is not positive; give a size above 0", fontSize);
        return false;
    }
    setAnchorPoint(Vec2(0.5f, 0.5f));
    text_ = text;
    style_.fontName = fontFile.empty() ? kDefaultFontName : fontFile;
    style_.fontSize = fontSize;
    // A negative width becomes 0, meaning no wrapping. NaN does too, because std::max returns its
    // first argument when the comparison is false.
    style_.maxLineWidth = std::max(0.f, maxLineWidth);
    style_.alignment = hAlignment;
    vAlignment_ = vAlignment;
    relayout();
    return true;
}

bool Label::initWithBMFont(const std::string& fntFile, const std::string& text) {
    const std::string path = FileUtils::getInstance()->fullPathForFilename(fntFile);
    if (path.empty()) {
        log("Label: bitmap font %s not found; check the name and the search paths", fntFile.c_str());
        return false;
    }
    // From here on bitmapFont_ marks this as a bitmap label. It must be set before relayout, which
    // would otherwise lay the text out as TrueType.
    bitmapFont_ = BitmapFont::load(path);
    if (!bitmapFont_) return false;
    for (const std::string& page : bitmapFont_->pages()) {
        Texture2D* texture = page.empty() ? nullptr : TextureCache::getInstance()->addImage(page);
        if (!page.empty() && !texture)
            log("Label: page picture %s of %s is missing", page.c_str(), path.c_str());
        // A page without a picture still gets its null entry, so later pages keep the index that
        // glyphs refer to. drawBitmap skips the glyphs of such a page.
        pageTextures_.emplace_back(texture);
    }
    setAnchorPoint(Vec2(0.5f, 0.5f));
    text_ = text;
    relayout();
    return true;
}

// ---- text and font ----

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    relayout();
}

size_t Label::getStringLength() const {
    return utf8Length(text_);
}

size_t Label::getStringNumLines() const {
    if (bitmapFont_) return bitmapLayout_.lines.size();
    return layout_ ? layout_->lines.size() : 0;
}

void Label::setFontName(const std::string& fontName) {
    if (bitmapFont_ || fontName.empty() || fontName == style_.fontName) return;
    style_.fontName = fontName;
    relayout();
}

void Label::setFontSize(float size) {
    if (bitmapFont_ || !(size > 0.f)) {
        log("Label: font size %f refused; give a size above 0 to a TrueType label", size);
        return;
    }
    if (size == style_.fontSize) return;
    style_.fontSize = size;
    relayout();
}

// ---- colours ----

void Label::setTextColor(const Color4B& color) {
    textColor_ = color;
}

void Label::setTextColorRange(size_t startChar, size_t count, const Color4B& color) {
    if (count == 0) return;
    // Ranges are stored as given, not cut to the text: they survive setString and may reach past
    // the end of the string.
    colorRanges_.push_back({startChar, count, color});
}

void Label::clearTextColorRanges() {
    colorRanges_.clear();
}

Color4B Label::getLetterColor(size_t charIndex) const {
    for (auto it = colorRanges_.rbegin(); it != colorRanges_.rend(); ++it) {
        // Subtracting the start, rather than adding start and count, keeps a very large count from
        // wrapping round. With start 2 and count 3, letters 2 to 4 match, while letter 5 gives 3,
        // which is not below 3.
        if (charIndex >= it->start && charIndex - it->start < it->count) return it->color;
    }
    return textColor_;
}

Color4B Label::displayedTint(const Color4B& color) const {
    const Color3B& tint = getDisplayedColor();
    // Channels multiply as fractions of 255 and round down: 200 under a tint of 128 gives 25600 /
    // 255 = 100. A full tint of 255 leaves the channel unchanged.
    return Color4B(static_cast<uint8_t>(color.r * tint.r / 255), static_cast<uint8_t>(color.g * tint.g / 255),
                   static_cast<uint8_t>(color.b * tint.b / 255),
                   static_cast<uint8_t>(color.a * getDisplayedOpacity() / 255));
}

// ---- outline, alignment, box ----

void Label::enableOutline(const Color4B& color, float width) {
    if (bitmapFont_ || !(width >= 1.f)) {
        log("Label: outline of width %f refused; TrueType labels take a width of 1 or more", width);
        return;
    }
    outlineColor_ = color;
    // A new colour alone needs no layout, since drawTrueType reads it at each draw. A new width
    // changes both the measured size and the glyph pictures.
    if (width == style_.outlineWidth) return;
    style_.outlineWidth = width;
    relayout();
}

void Label::disableOutline() {
    if (style_.outlineWidth == 0.f) return;
    style_.outlineWidth = 0.f;
    relayout();
}

void Label::setAlignment(TextHAlignment hAlignment) {
    setAlignment(hAlignment, vAlignment_);
}

void Label::setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment) {
    // Stored before the early return because it only moves the text origin, which is worked out on
    // each request. The horizontal alignment is part of the style the lines are laid out with, so
    // a change there needs a relayout.
    vAlignment_ = vAlignment;
    if (hAlignment == style_.alignment) return;
    style_.alignment = hAlignment;
    relayout();
}

void Label::setMaxLineWidth(float width) {
    // Written so that NaN is refused too; setLineHeight and setDimensions test their values the
    // same way.
    if (!(width >= 0.f)) {
        log("Label: maximum line width %f refused; use 0 for no wrapping or a positive width", width);
        return;
    }
    if (width == style_.maxLineWidth) return;
    style_.maxLineWidth = width;
    relayout();
}

void Label::setLineHeight(float height) {
    if (!(height >= 0.f)) {
        log("Label: line height %f refused; use 0 for the font's own or a positive height", height);
        return;
    }
    if (height == style_.lineHeight) return;
    style_.lineHeight = height;
    relayout();
}

float Label::getLineHeight() const {
    if (bitmapFont_) return bitmapFont_->lineHeight();
    if (style_.lineHeight > 0.f) return style_.lineHeight;
    // With no height set, the answer is the one the layout used. Without any laid-out line it is
    // 0, the stored "font's own" value.
    return layout_ && !layout_->lines.empty() ? layout_->lineHeight : style_.lineHeight;
}

void Label::setDimensions(float width, float height) {
    if (!(width >= 0.f) || !(height >= 0.f)) {
        log("Label: box %f x %f refused; sizes must be 0 or more", width, height);
        return;
    }
    dimensions_ = Size(width, height);
    relayout();
}

void Label::setContentSize(const Size& size) {
    (void)size;
    // The base class is named explicitly, here and in relayout: an unqualified call would come
    // back to this override, which ignores the size it is given.
    Node::setContentSize(textSize());
}

// ---- measuring ----

// Lays the text out again and takes its size; the layout cache makes unchanged text cheap.
void Label::relayout() {
    // The pictures are keyed by face index, code point and outline flag, not by font, size or
    // outline width, so they would be wrong under a new style. Clearing them also frees the
    // coverage that quads from an earlier draw point to, so a draw list must be used up before its
    // labels are laid out again.
    glyphBitmaps_.clear();
    if (bitmapFont_) {
        bitmapLayout_ = bitmapFont_->layout(text_);
    } else {
        // The box width replaces the wrapping width in a copy only. style_ keeps the value given
        // to setMaxLineWidth, which applies again once the box width goes back to 0.
        TextStyle style = style_;
        if (dimensions_.width > 0.f) style.maxLineWidth = dimensions_.width;
        layout_ = layoutTextCached(style, text_);
    }
    Node::setContentSize(textSize());
}

Size Label::textSize() const {
    const Size laid = bitmapFont_ ? bitmapLayout_.size : layout_ ? layout_->size : Size();
    // Each axis is decided by itself: a box of 200 x 0 around text measuring 150 x 30 gives 200 x
    // 30.
    return Size(dimensions_.width > 0.f ? dimensions_.width : laid.width,
                dimensions_.height > 0.f ? dimensions_.height : laid.height);
}

Vec2 Label::getTextOrigin() const {
    const Size laid = bitmapFont_ ? bitmapLayout_.size : layout_ ? layout_->size : Size();
    const Size& box = getContentSize();
    // For a 200 x 100 box and 150 x 30 text, centring both ways gives (25, 35), and Top alignment
    // gives a y of 70. Text larger than its box gives a negative origin unless the factor is 0, so
    // centred text sticks out equally on both sides.
    return Vec2((box.width - laid.width) * alignFactor(style_.alignment),
                (box.height - laid.height) * alignFactor(vAlignment_));
}

// ---- drawing ----

void Label::draw(DrawList& list, const AffineTransform& world) const {
    if (getDisplayedOpacity() == 0 || text_.empty()) return;
    if (bitmapFont_) {
        drawBitmap(list, world);
    } else {
        drawTrueType(list, world);
    }
}

const GlyphBitmap& Label::glyphBitmap(const PlacedGlyph& glyph, bool outline) const {
    const GlyphKey key{glyph.face, glyph.codePoint, outline};
    auto found = glyphBitmaps_.find(key);
    if (found != glyphBitmaps_.end()) return found->second;
    const FontFace& face = *layout_->faces[glyph.face];
    // Each glyph is rendered at its first use after a relayout. Adding to a std::map does not move
    // its elements, so references and coverage pointers given out earlier in the same draw stay
    // valid.
    return glyphBitmaps_.emplace(key, face.renderGlyph(glyph.codePoint, outline ? style_.outlineWidth : 0.f))
        .first->second;
}

// Outline quads first, so every letter's fill lies over every outline.
void Label::drawTrueType(DrawList& list, const AffineTransform& world) const {
    if (!layout_) return;
    const Vec2 origin = getTextOrigin();
    const bool outlined = style_.outlineWidth > 0.f;
    // Pass 0 draws the outlines and pass 1 the fills; without an outline the loop starts at 1.
    for (int pass = outlined ? 0 : 1; pass < 2; ++pass) {
        const bool outlinePass = pass == 0;
        for (const TextLine& line : layout_->lines) {
            for (const PlacedGlyph& glyph : line.glyphs) {
                const GlyphBitmap& bitmap = glyphBitmap(glyph, outlinePass);
                // Glyphs with no pixels, such as a space, need no quad.
                if (bitmap.width <= 0 || bitmap.height <= 0) continue;
                DrawQuad quad;
                // The left and top offsets run from the pen to the picture's left and upper edges,
                // with y up. With origin y 0, pen y 10, top 9 and height 12, the quad spans y 7 to
                // 19.
                const float x0 = origin.x + glyph.pen.x + static_cast<float>(bitmap.left);
                const float y1 = origin.y + glyph.pen.y + static_cast<float>(bitmap.top);
                setCorners(quad, world, x0, y1 - static_cast<float>(bitmap.height),
                           x0 + static_cast<float>(bitmap.width), y1);
                // The quad borrows this memory from glyphBitmaps_ rather than owning a copy.
                quad.coverage = bitmap.coverage.data();
                quad.coverageWidth = bitmap.width;
                quad.coverageHeight = bitmap.height;
                quad.color = displayedTint(outlinePass ? outlineColor_ : getLetterColor(glyph.charIndex));
                // displayedTint scales alpha without multiplying it into the colour channels, so
                // the blend has to be the straight-alpha one.
                quad.blend = BlendMode::NonPremultiplied;
                quad.programState = getProgramState();
                list.addQuad(quad, this);
            }
        }
    }
}

void Label::drawBitmap(DrawList& list, const AffineTransform& world) const {
    const Vec2 origin = getTextOrigin();
    for (const BitmapTextLine& line : bitmapLayout_.lines) {
        for (const PlacedBitmapGlyph& glyph : line.glyphs) {
            const size_t page = static_cast<size_t>(glyph.page);
            // A negative page id would become a huge index in the cast, so this one test covers
            // both ends of the range.
            const Texture2D* texture = page < pageTextures_.size() ? pageTextures_[page].get() : nullptr;
            if (!texture) continue;
            const Rect local(glyph.quad.origin + origin, glyph.quad.size);
            DrawQuad quad = makeTexturedQuad(*this, world, local, {texture, glyph.source, false},
                                             defaultBlendFor(texture));
            // Set after the quad is made, so the letter's own colour stands whatever colour the
            // helper gave it.
            quad.color = displayedTint(getLetterColor(glyph.charIndex));
            list.addQuad(quad, this);
        }
    }
}

}  // namespace engine
