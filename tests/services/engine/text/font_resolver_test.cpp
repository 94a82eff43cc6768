/*
 * Checks how a font name becomes a font file and face index. The game's own files win, then a
 * table of replacements in fonts/fallback.txt, then the Latin font, with a separate source for CJK
 * text. The resolver is one shared object that keeps its table and resolved names, so a test that
 * writes a new table must call useAssetFolder() before the table counts.
 */
#include "services/engine/text/font_resolver.h"

#include <gtest/gtest.h>

#include "services/engine/text/text_test_support.h"

namespace {

using engine::FontResolver;
using engine::FontSource;
using text_test::kDejaVuSans;
using text_test::kDejaVuSerif;
using text_test::kNotoCjk;

class FontResolverTest : public text_test::TextTest {
  protected:
    FontResolver& resolver() { return FontResolver::getInstance(); }
};

TEST_F(FontResolverTest, GameFontFilesComeFirst) {
    // Any file will do as the game's own font; the resolver does not look inside it.
    const std::string own = writeAsset("fonts/Serif.ttf", "");
    // Found in the fonts folder; the second file is found directly in the asset folder.
    EXPECT_EQ(resolver().resolve("Serif.ttf"), (FontSource{own, 0}));
    const std::string direct = writeAsset("Direct.ttf", "");
    EXPECT_EQ(resolver().resolve("Direct.ttf"), (FontSource{direct, 0}));
}

TEST_F(FontResolverTest, TableMapsNamesAndUnlistedNamesUseLatin) {
    EXPECT_EQ(resolver().resolve("Serif.ttf"), (FontSource{kDejaVuSerif, 0}));
    EXPECT_EQ(resolver().resolve("fonts/Serif.ttf"), (FontSource{kDejaVuSerif, 0}))
        << "found by its base name";
    EXPECT_EQ(resolver().resolve("kiloji_p.ttf"), (FontSource{kDejaVuSans, 0}));
    EXPECT_EQ(resolver().cjkSource(), (FontSource{kNotoCjk, 0}));
    EXPECT_EQ(logs_.countContaining("FontResolver: font kiloji_p.ttf not found"), 1);
    resolver().resolve("kiloji_p.ttf");
    EXPECT_EQ(logs_.countContaining("FontResolver: font kiloji_p.ttf not found"), 1) << "reported once";
}

TEST_F(FontResolverTest, TableEntriesWithFaceIndexRelativePathsAndBadLines) {
    const std::string bundled = writeAsset("system/Bundled.ttf", "");
    // Fields are separated by tabs, with an optional face index third. The first line ends in CR
    // LF, and the CR must not become part of the path. The blank line is passed over without a log
    // line.
    writeAsset("fonts/fallback.txt", std::string("*latin\t") + kDejaVuSerif +
                                         "\r\n"
                                         "NotoSansCJKsc-Light.otf\t" +
                                         kNotoCjk +
                                         "\t2\n"
                                         "\n"
                                         "Bundled.ttf\tsystem/Bundled.ttf\n"
                                         "NoFile.ttf\n"
                                         "BadIndex.ttf\t/x.ttf\tseven\n"
                                         "Outside.ttf\t/etc/passwd\n"
                                         "Climbing.ttf\t/usr/share/fonts/../../../etc/passwd\n");
    useAssetFolder();
    EXPECT_EQ(resolver().resolve("NotoSansCJKsc-Light.otf"), (FontSource{kNotoCjk, 2}));
    // A relative path in the table starts from the asset folder.
    EXPECT_EQ(resolver().resolve("Bundled.ttf"), (FontSource{bundled, 0}));
    EXPECT_EQ(resolver().resolve("Other.ttf"), (FontSource{kDejaVuSerif, 0}));
    EXPECT_EQ(resolver().resolve("BadIndex.ttf"), (FontSource{kDejaVuSerif, 0}));
    // A table may name system fonts only: any other file of the machine is not opened as a font.
    EXPECT_EQ(resolver().resolve("Outside.ttf"), (FontSource{kDejaVuSerif, 0}));
    // This path begins with a system font folder but climbs out to /etc/passwd, so comparing the
    // beginning of the text would not be enough.
    EXPECT_EQ(resolver().resolve("Climbing.ttf"), (FontSource{kDejaVuSerif, 0}));
    EXPECT_EQ(logs_.countContaining("is not in a system font folder"), 2);
    // The four are NoFile, BadIndex, Outside and Climbing; each of the last three then resolves
    // like an unlisted name.
    EXPECT_EQ(logs_.countContaining("FontResolver: skipping line"), 4);
    // No `*cjk` line: the built-in Japanese face.
    const FontSource cjk = resolver().cjkSource();
    EXPECT_EQ(cjk.path, kNotoCjk);
    EXPECT_EQ(cjk.faceIndex, engine::FontFace::findFaceByFamily(kNotoCjk, "JP"));
}

TEST_F(FontResolverTest, WithoutATableUsesTheDebianFonts) {
    // Drops the table in force, which leaves the built-in files.
    resolver().reset();
    EXPECT_EQ(resolver().resolve("kiloji_p.ttf"), (FontSource{FontResolver::kDefaultLatinFile, 0}));
    auto cjk = resolver().cjkFace(16.f);
    ASSERT_NE(cjk, nullptr);
    EXPECT_EQ(cjk->path(), FontResolver::kDefaultCjkFile);
    EXPECT_NE(cjk->familyName().find("JP"), std::string::npos);
}

TEST_F(FontResolverTest, UnopenableFontFallsBackToLatin) {
    // Resolving does not open the file, so the bad content only shows when face() loads it, and
    // the Latin font steps in.
    writeAsset("fonts/Broken.ttf", "not a font");
    auto face = resolver().face("Broken.ttf", 20.f);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->path(), kDejaVuSans);

    // The path lies in a system font folder, so the line is accepted, but no such file exists.
    // With the Latin font itself missing there is nothing left to fall back to, and face() gives
    // null.
    writeAsset("fonts/fallback.txt", "*latin\t/usr/share/fonts/nonexistent/Latin.ttf\n");
    useAssetFolder();
    EXPECT_EQ(resolver().face("Body.ttf", 20.f), nullptr);
}

TEST_F(FontResolverTest, ChangingTheResolverRereadsTheTable) {
    EXPECT_EQ(resolver().resolve("Serif.ttf").path, kDejaVuSerif);
    const auto before = resolver().generation();
    writeAsset("fonts/fallback.txt", std::string("Serif.ttf\t") + kDejaVuSans + "\n");
    EXPECT_EQ(resolver().resolve("Serif.ttf").path, kDejaVuSerif) << "resolved names are kept";
    useAssetFolder();
    // The generation number tells holders of earlier results that names may now resolve
    // differently.
    EXPECT_NE(resolver().generation(), before);
    EXPECT_EQ(resolver().resolve("Serif.ttf").path, kDejaVuSans);
}

}  // namespace
