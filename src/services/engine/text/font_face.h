#pragma once
// One FreeType face at one pixel size. Sizes are pixels per em, and one design point is one pixel, so a
// label of size 20 measures with a 20-pixel em. Advances and kerning are unhinted (stable across
// rasteriser settings and fractional), in points. Faces are cached per (file, face index, size):
// `load` with the same arguments returns the same object. The sizes of one face of a file share one
// opened FreeType face (opening a large font collection is what costs), each with a size object of its
// own. Main thread only, like the rest of the engine.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct FT_FaceRec_;
struct FT_SizeRec_;

namespace engine {

// 8-bit coverage of one glyph, rows top to bottom. `left` is the distance from the pen to the bitmap's
// left edge and `top` the distance from the baseline up to its top row (both in pixels).
struct GlyphBitmap {
    int width = 0;
    int height = 0;
    int left = 0;
    int top = 0;
    std::vector<uint8_t> coverage;  // width * height bytes
};

class FontFace {
  public:
    // The cached face for the file, or nullptr (with a log line) when the file is missing or is not a
    // font FreeType can read, or the face index or size is out of range.
    static std::shared_ptr<FontFace> load(const std::string& path, int faceIndex, float pixelSize);

    // Index of the first face in a font collection whose family name contains `needle`, or -1.
    static int findFaceByFamily(const std::string& path, const std::string& needle);

    // Forgets every cached face; faces still held elsewhere stay valid.
    static void clearCache();

    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    const std::string& path() const { return path_; }
    int faceIndex() const { return faceIndex_; }
    float pixelSize() const { return pixelSize_; }
    std::string familyName() const;

    bool hasGlyph(char32_t cp) const;
    // Horizontal advance of `cp` (the missing-glyph box when the face lacks it).
    float advance(char32_t cp) const;
    // Adjustment between two adjacent characters of this face, usually zero or negative.
    float kerning(char32_t left, char32_t right) const;

    float ascender() const { return ascender_; }    // above the baseline, positive
    float descender() const { return descender_; }  // below the baseline, negative
    float lineHeight() const { return lineHeight_; }

    // Coverage of `cp`; with outlineWidth > 0, the glyph's outline stroked that many pixels wide on
    // each side (the picture a renderer draws behind the glyph in the outline colour). A glyph whose
    // outline spans more than kLargestGlyphInEms ems is not drawn (an empty bitmap, logged).
    GlyphBitmap renderGlyph(char32_t cp, float outlineWidth = 0.f) const;
    static constexpr double kLargestGlyphInEms = 8.0;

  private:
    struct GlyphInfo {
        uint32_t index = 0;
        float advance = 0.f;
    };

    // A face of a font file opened once for all its sizes.
    class OpenFace;

    FontFace(std::shared_ptr<OpenFace> opened, FT_SizeRec_* size, std::string path, int faceIndex,
             float pixelSize);
    // The FreeType face scaling at this object's size (its sizes share the face and its glyph slot).
    FT_FaceRec_* scaled() const;
    const GlyphInfo& glyphInfo(char32_t cp) const;
    // Whether the glyph just loaded stays within kLargestGlyphInEms ems (plus the outline) on both axes.
    bool glyphFitsItsSize(float outlineWidth) const;

    std::shared_ptr<OpenFace> opened_;
    FT_FaceRec_* face_;
    FT_SizeRec_* size_;
    std::string path_;
    int faceIndex_;
    float pixelSize_;
    float ascender_ = 0.f;
    float descender_ = 0.f;
    float lineHeight_ = 0.f;
    bool hasKerning_ = false;
    mutable std::unordered_map<char32_t, GlyphInfo> glyphs_;
};

}  // namespace engine
