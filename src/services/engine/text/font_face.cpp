/*
 * Measures and draws characters of font files through FreeType. load() caches one FontFace per
 * path, face index and size, while the sizes of one file share a single open face through
 * OpenFace. That face has one active size and one glyph slot, so size-dependent calls go through
 * scaled() first, and each glyph load overwrites the previous glyph. Measurements are remembered
 * per character by glyphInfo(); renderGlyph() rasterises on every call and returns its own copy of
 * the pixels.
 */
#include "services/engine/text/font_face.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_OUTLINE_H
#include FT_SIZES_H
#include FT_STROKER_H

#include <cmath>
#include <cstring>
#include <map>
#include <tuple>

#include "services/engine/core/log.h"

namespace engine {

namespace {

// FreeType's 26.6 numbers count 64ths of a pixel: 96 is 1.5.
constexpr float kFromFixed26_6 = 1.f / 64.f;

// The library lives for the whole process: cached faces may be released during static destruction,
// after which a destroyed library could not close them.
FT_Library library() {
    // Initialised on the first call only; a failure is kept as nullptr as well, so it is logged
    // once and callers must check for it.
    static FT_Library lib = [] {
        FT_Library made = nullptr;
        if (FT_Init_FreeType(&made) != 0) {
            log("FontFace: FreeType could not start; text will not be measured");
            return static_cast<FT_Library>(nullptr);
        }
        return made;
    }();
    return lib;
}

using FaceKey = std::tuple<std::string, int, float>;

// Holds strong references, so a font stays open until clearCache() even when nobody uses it. Sizes
// are compared exactly: 12 and 12.5 are separate entries.
std::map<FaceKey, std::shared_ptr<FontFace>>& faceCache() {
    static auto* cache = new std::map<FaceKey, std::shared_ptr<FontFace>>();
    return *cache;
}

GlyphBitmap copyBitmap(const FT_Bitmap& bitmap, int left, int top) {
    GlyphBitmap out;
    out.width = static_cast<int>(bitmap.width);
    out.height = static_cast<int>(bitmap.rows);
    out.left = left;
    out.top = top;
    out.coverage.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height));
    for (int row = 0; row < out.height; ++row) {
        // Source rows may be padded, while the copy is packed. With width 3 and pitch 4, row 2
        // starts at byte 8 in the source and at byte 6 in the copy.
        const unsigned char* src = bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
        // An empty bitmap, such as a space gives, has no element to take the address of.
        if (out.width > 0) std::memcpy(&out.coverage[static_cast<size_t>(row) * out.width], src, out.width);
    }
    return out;
}

}  // namespace

// Owns one FT_Face and closes it when the last FontFace using it goes; copying is ruled out
// because a second owner would close the face twice.
class FontFace::OpenFace {
  public:
    explicit OpenFace(FT_Face opened) : face(opened) {}
    ~OpenFace() { FT_Done_Face(face); }
    OpenFace(const OpenFace&) = delete;
    OpenFace& operator=(const OpenFace&) = delete;

    // The face of the file opened for a size still in use, or a newly opened one; nothing (logged) when
    // the file cannot be opened.
    static std::shared_ptr<OpenFace> of(const std::string& path, int faceIndex) {
        // Weak: a face lives as long as one of its sizes.
        static auto* opened = new std::map<std::pair<std::string, int>, std::weak_ptr<OpenFace>>();
        const auto key = std::make_pair(path, faceIndex);
        if (auto found = opened->find(key); found != opened->end()) {
            // An entry whose face has already been closed fails to lock and is replaced below.
            if (std::shared_ptr<OpenFace> alive = found->second.lock()) return alive;
        }
        FT_Face loaded = nullptr;
        if (FT_New_Face(library(), path.c_str(), faceIndex, &loaded) != 0) {
            log("FontFace: cannot open font file %s (face %d); check the path and that it is a font",
                path.c_str(), faceIndex);
            return nullptr;
        }
        auto made = std::make_shared<OpenFace>(loaded);
        (*opened)[key] = made;
        return made;
    }

    const FT_Face face;
};

std::shared_ptr<FontFace> FontFace::load(const std::string& path, int faceIndex, float pixelSize) {
    // Written as a negated comparison so that NaN is refused too; as part of a map key it would
    // break the ordering.
    if (!(pixelSize > 0.f) || faceIndex < 0) {
        log("FontFace: cannot open %s face %d at size %g; give a positive size and face index", path.c_str(),
            faceIndex, static_cast<double>(pixelSize));
        return nullptr;
    }
    const FaceKey key{path, faceIndex, pixelSize};
    auto& cache = faceCache();
    // Only successes are cached: a font that fails to open is tried, and logged, again on the next
    // call.
    if (auto found = cache.find(key); found != cache.end()) return found->second;
    if (library() == nullptr) return nullptr;

    std::shared_ptr<OpenFace> opened = OpenFace::of(path, faceIndex);
    if (!opened) return nullptr;
    FT_Size size = nullptr;
    // FT_Set_Char_Size changes the face's active size, so the new size must be activated first or
    // another FontFace's would be rescaled. At 72 dpi a point equals a pixel: 12.5 becomes 800
    // 64ths.
    if (FT_New_Size(opened->face, &size) != 0 || FT_Activate_Size(size) != 0 ||
        FT_Set_Char_Size(opened->face, 0, static_cast<FT_F26Dot6>(std::lround(pixelSize * 64.f)), 72, 72) !=
            0) {
        log("FontFace: %s cannot be scaled to size %g", path.c_str(), static_cast<double>(pixelSize));
        // Freed while opened still keeps the face alive, since a size must not outlive its face.
        if (size) FT_Done_Size(size);
        return nullptr;
    }
    std::shared_ptr<FontFace> made(new FontFace(std::move(opened), size, path, faceIndex, pixelSize));
    cache.emplace(key, made);
    return made;
}

// Finds the first face in a collection whose family name contains needle, case-sensitively, and
// returns its index for load(), or -1 when none matches.
int FontFace::findFaceByFamily(const std::string& path, const std::string& needle) {
    if (library() == nullptr) return -1;
    FT_Face face = nullptr;
    if (FT_New_Face(library(), path.c_str(), -1, &face) != 0) return -1;  // -1 only counts the faces
    const FT_Long count = face->num_faces;
    FT_Done_Face(face);
    for (FT_Long index = 0; index < count; ++index) {
        if (FT_New_Face(library(), path.c_str(), index, &face) != 0) continue;
        // Compared before the face is closed, because the name belongs to the face.
        const bool match = face->family_name && std::strstr(face->family_name, needle.c_str()) != nullptr;
        FT_Done_Face(face);
        if (match) return static_cast<int>(index);
    }
    return -1;
}

void FontFace::clearCache() {
    faceCache().clear();
}

FontFace::FontFace(std::shared_ptr<OpenFace> opened, FT_SizeRec_* size, std::string path, int faceIndex,
                   float pixelSize)
    : opened_(std::move(opened)),
      face_(opened_->face),
      size_(size),
      path_(std::move(path)),
      faceIndex_(faceIndex),
      pixelSize_(pixelSize) {
    const FT_Size_Metrics& metrics = size_->metrics;
    if (FT_IS_SCALABLE(face_)) {
        // Unrounded design metrics, consistent with the unhinted advances.
        const float scale = pixelSize_ / static_cast<float>(face_->units_per_EM);
        ascender_ = static_cast<float>(face_->ascender) * scale;
        descender_ = static_cast<float>(face_->descender) * scale;
        lineHeight_ = static_cast<float>(face_->height) * scale;
    } else {
        // A bitmap-only face has no design units to scale, so the metrics of the selected size are
        // used.
        ascender_ = static_cast<float>(metrics.ascender) * kFromFixed26_6;
        descender_ = static_cast<float>(metrics.descender) * kFromFixed26_6;
        lineHeight_ = static_cast<float>(metrics.height) * kFromFixed26_6;
    }
    hasKerning_ = FT_HAS_KERNING(face_);
}

FontFace::~FontFace() {
    // Before the face it belongs to, which opened_ may close right after.
    FT_Done_Size(size_);
}

FT_FaceRec_* FontFace::scaled() const {
    // Another FontFace of the same file may have activated its own size since the last call;
    // without this, a 12 pixel font could measure at 24.
    FT_Activate_Size(size_);
    return face_;
}

std::string FontFace::familyName() const {
    return face_->family_name ? face_->family_name : "";
}

const FontFace::GlyphInfo& FontFace::glyphInfo(char32_t cp) const {
    if (auto found = glyphs_.find(cp); found != glyphs_.end()) return found->second;
    GlyphInfo info;
    // Index 0 means the font lacks the character; the advance loaded below is then that of its
    // missing-glyph shape.
    info.index = FT_Get_Char_Index(face_, cp);
    if (FT_Load_Glyph(scaled(), info.index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0) {
        // linearHoriAdvance is a 16.16 number: 557056 is 8.5 pixels. If the load fails, the
        // default advance is cached.
        info.advance = static_cast<float>(face_->glyph->linearHoriAdvance) / 65536.f;
    }
    return glyphs_.emplace(cp, info).first->second;
}

bool FontFace::hasGlyph(char32_t cp) const {
    return glyphInfo(cp).index != 0;
}

float FontFace::advance(char32_t cp) const {
    return glyphInfo(cp).advance;
}

float FontFace::kerning(char32_t left, char32_t right) const {
    if (!hasKerning_) return 0.f;
    FT_Vector delta{0, 0};
    const uint32_t leftIndex = glyphInfo(left).index;
    const uint32_t rightIndex = glyphInfo(right).index;
    // Unfitted kerning is scaled but not rounded to whole pixels, in keeping with the unhinted
    // advances: -48 gives -0.75.
    if (FT_Get_Kerning(scaled(), leftIndex, rightIndex, FT_KERNING_UNFITTED, &delta) != 0) return 0.f;
    return static_cast<float>(delta.x) * kFromFixed26_6;
}

// Judges the glyph now in the face's slot, so it must follow a successful FT_Load_Glyph directly.
bool FontFace::glyphFitsItsSize(float outlineWidth) const {
    const FT_GlyphSlot slot = face_->glyph;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return true;
    FT_BBox box;
    // The control box also covers the curves' control points, so it is quick to get and never
    // smaller than the outline itself.
    FT_Outline_Get_CBox(&slot->outline, &box);
    // Real glyphs stay within a few ems; a damaged or hostile font can claim an outline that would make
    // the rasteriser allocate hundreds of megabytes for one character.
    const double limit = (kLargestGlyphInEms * static_cast<double>(pixelSize_) + 2.0 * outlineWidth) * 64.0;
    return static_cast<double>(box.xMax - box.xMin) <= limit &&
           static_cast<double>(box.yMax - box.yMin) <= limit;
}

GlyphBitmap FontFace::renderGlyph(char32_t cp, float outlineWidth) const {
    // Must come before the load below: on a cache miss glyphInfo() loads a glyph of its own into
    // the same slot.
    const uint32_t index = glyphInfo(cp).index;
    if (FT_Load_Glyph(scaled(), index, FT_LOAD_NO_BITMAP) != 0) return {};
    if (!glyphFitsItsSize(outlineWidth)) {
        log("FontFace: glyph U+%04X of %s is far larger than its size; it is not drawn",
            static_cast<unsigned>(cp), path_.c_str());
        return {};
    }
    // Without an outline width, or for a glyph with no outline to stroke, the plain shape is
    // drawn.
    if (!(outlineWidth > 0.f) || face_->glyph->format != FT_GLYPH_FORMAT_OUTLINE) {
        if (FT_Render_Glyph(face_->glyph, FT_RENDER_MODE_NORMAL) != 0) return {};
        return copyBitmap(face_->glyph->bitmap, face_->glyph->bitmap_left, face_->glyph->bitmap_top);
    }
    // Takes a copy out of the slot, which this function must release itself.
    FT_Glyph glyph = nullptr;
    if (FT_Get_Glyph(face_->glyph, &glyph) != 0) return {};
    FT_Stroker stroker = nullptr;
    GlyphBitmap out;
    if (FT_Stroker_New(library(), &stroker) == 0) {
        // The stroker takes a radius in 64ths of a pixel, so a width of 1.5 is passed as 96 and
        // the shape grows by 1.5 pixels on each side.
        FT_Stroker_Set(stroker, static_cast<FT_Fixed>(std::lround(outlineWidth * 64.f)),
                       FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
        // The 0 picks the outer border. The closing 1 in both calls replaces glyph and frees the
        // old one on success; on failure glyph is left as it was, so the single FT_Done_Glyph
        // below fits every outcome.
        if (FT_Glyph_StrokeBorder(&glyph, stroker, 0, 1) == 0 &&
            FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, 1) == 0) {
            const auto* bitmapGlyph = reinterpret_cast<FT_BitmapGlyph>(glyph);
            out = copyBitmap(bitmapGlyph->bitmap, bitmapGlyph->left, bitmapGlyph->top);
        }
        FT_Stroker_Done(stroker);
    }
    FT_Done_Glyph(glyph);
    return out;
}

}  // namespace engine
