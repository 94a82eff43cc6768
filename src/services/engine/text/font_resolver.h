#pragma once
// Finds the font file for a font name a label asks for (a bare file name such as "kiloji_p.ttf").
//
// Lookup, first hit wins:
// 1. The name, then "fonts/" + name, through the path resolver: the game's own font files when the
//    content pack carries them.
// 2. The fallback table "fonts/fallback.txt" (found through the path resolver too), which maps names to
//    system font files. One entry per line, tab-separated: `<requested name>\t<font file>[\t<face index>]`;
//    empty lines and lines starting with '#' are skipped. A relative font file goes through the path
//    resolver, an absolute one is used as it is when it lies in a system font folder (a line naming any
//    other absolute file is skipped and logged). Two special names: `*latin`, the face for any name the
//    table does not list, and `*cjk`, the face that supplies every character the chosen face lacks.
// 3. Without a table, or for a special name the table lacks: DejaVu Sans for `*latin` and the Japanese
//    face of Noto Sans CJK for `*cjk` (Debian's fonts-dejavu-core and fonts-noto-cjk).
//
// A face that cannot be opened falls back to `*latin`; a missing product font is logged once per name
// (until the resolver changes).
// Main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "services/engine/text/font_face.h"

namespace engine {

struct FontSource {
    std::string path;
    int faceIndex = 0;
    bool operator==(const FontSource& o) const { return path == o.path && faceIndex == o.faceIndex; }
};

class FontResolver {
  public:
    // Turns an asset-relative name into the path of an existing file, or "" when there is none.
    using PathResolver = std::function<std::string(const std::string&)>;

    static FontResolver& getInstance();

    // Replaces the path resolver (an empty one restores the default: the name itself if that file
    // exists) and re-reads the fallback table on next use.
    void setPathResolver(PathResolver resolver);

    // Where the face for `fontName` comes from.
    FontSource resolve(const std::string& fontName);
    FontSource cjkSource();

    // The cached faces at `pixelSize`, or nullptr when no candidate file could be opened.
    std::shared_ptr<FontFace> face(const std::string& fontName, float pixelSize);
    std::shared_ptr<FontFace> cjkFace(float pixelSize);

    // Changes whenever the resolver changes, so caches built on resolved fonts can tell they are stale.
    uint64_t generation() const { return generation_; }

    // Back to the default resolver with nothing loaded; for tests.
    void reset();

    static constexpr const char* kFallbackTable = "fonts/fallback.txt";
    static constexpr const char* kDefaultLatinFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kDefaultCjkFile = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
    static constexpr const char* kSystemFontFolders[] = {"/usr/share/fonts/", "/usr/local/share/fonts/"};

  private:
    FontResolver();
    void loadTable();
    FontSource special(const std::string& name);
    std::string resolvePath(const std::string& name) const;

    PathResolver resolver_;
    bool tableLoaded_ = false;
    std::map<std::string, FontSource> table_;
    std::map<std::string, FontSource> resolved_;
    int defaultCjkFaceIndex_ = -1;
    uint64_t generation_ = 0;
};

}  // namespace engine
