// The sprite frame cache over the generated test sheet and over small hand-written sheets of every
// format.

#include <fstream>
#include <string>

#include "services/engine/assets/image.h"
#include "services/engine/assets/sprite_frame_cache.h"
#include "services/engine/assets/texture_cache.h"
#include "services/engine/storage/file_utils.h"
#include "support/case_name.h"
#include "support/sprite_assets_test.h"

namespace {

using engine::Rect;
using engine::Size;
using engine::SpriteFrame;
using engine::SpriteFrameCache;
using engine::Vec2;
using velmora_test::LogCapture;

// Shorthand for the one shared cache: frames and loaded-sheet records stay there until something
// removes them, which is why several tests below empty it midway.
SpriteFrameCache* cache() {
    return SpriteFrameCache::getInstance();
}

// Adds sheet writing to the shared sprite fixture. The writable folder, the test sheet and the
// frame lookup come from the support code.
class FrameCacheTest : public velmora_test::SpriteAssetsTest {
  protected:
    // Writes a sheet whose frames dictionary is `frames` (plist XML of the entries) into the writable
    // folder, with a 64 x 32 texture beside it.
    void writeSheet(const std::string& name, int format, const std::string& frames) {
        // Each call overwrites the same sheet.png, so tests with several sheets share one 64 x 32
        // picture. A failed ASSERT here leaves just this helper, and the calling test runs on.
        ASSERT_TRUE(engine::Image(64, 32, engine::Color4B(1, 2, 3, 255)).savePng(writable_ + "/sheet.png"));
        std::ofstream out(writable_ + "/" + name);
        // The stream closes when the helper returns, so the plist is complete on disk before the
        // caller loads it by its bare name.
        out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
            << "<key>frames</key><dict>" << frames << "</dict>"
            << "<key>metadata</key><dict><key>format</key><integer>" << format << "</integer>"
            << "<key>textureFileName</key><string>sheet.png</string></dict></dict></plist>";
    }
};

TEST_F(FrameCacheTest, FrameSizesComeFromTheSheetWithoutDecodingItsTexture) {
    loadTestSheet();
    struct Case {
        const char* name;
        Size size;
    } const cases[] = {{"test_a.png", {40, 30}}, {"test_b.png", {100, 20}}, {"test_c.png", {64, 64}}};
    // Taken from the first frame, then used as the reference that the other frames must match by
    // pointer.
    const engine::Texture2D* texture = nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpriteFrame* f = frame(c.name);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->getRect().size, c.size);
        EXPECT_EQ(f->getOriginalSize(), c.size);
        EXPECT_FALSE(f->isRotated());
        EXPECT_EQ(f->getOffset(), Vec2());
        // Every frame lies inside the one shared texture.
        ASSERT_NE(f->getTexture(), nullptr);
        if (!texture) texture = f->getTexture();
        EXPECT_EQ(f->getTexture(), texture);
        EXPECT_LE(f->getRect().getMaxX(), texture->getPixelsWide());
        EXPECT_LE(f->getRect().getMaxY(), texture->getPixelsHigh());
    }
    EXPECT_EQ(cache()->getSpriteFrameCount(), 3u);
    // Checked after all the size and rectangle queries above, so a getter that decoded the pixels
    // along the way would fail here.
    EXPECT_FALSE(texture->isDecoded());
    int width = 0, height = 0;
    // The expected size is read from the PNG header directly, so the test needs no change when the
    // generator packs the sheet differently.
    ASSERT_TRUE(
        engine::Image::readPngSize(velmora_test::assetsDir() + "/test/test_sheet.png", width, height));
    EXPECT_EQ(texture->getPixelsWide(), width);
    EXPECT_EQ(texture->getPixelsHigh(), height);
}

TEST_F(FrameCacheTest, LoadedStateFollowsLoadAndEmptying) {
    EXPECT_FALSE(cache()->isSpriteFramesWithFileLoaded(kSheet));
    loadTestSheet();
    EXPECT_TRUE(cache()->isSpriteFramesWithFileLoaded(kSheet));
    // Loading again is harmless.
    EXPECT_TRUE(cache()->addSpriteFramesWithFile(kSheet));
    // A second load of the same sheet reports success and adds no duplicates: the count stays at
    // three.
    EXPECT_EQ(cache()->getSpriteFrameCount(), 3u);

    // Emptying the cache must also forget which sheets were loaded. If the record stayed, a caller
    // that loads a sheet only when it is not loaded yet would skip it and find no frames.
    cache()->removeSpriteFrames();
    EXPECT_FALSE(cache()->isSpriteFramesWithFileLoaded(kSheet));
    EXPECT_EQ(frame("test_a.png"), nullptr);
    // The usual "load unless loaded" brings the frames back.
    loadTestSheet();
    EXPECT_NE(frame("test_a.png"), nullptr);
}

TEST_F(FrameCacheTest, MissingFrameIsNothingAndSilent) {
    loadTestSheet();
    // Capture starts after the sheet is loaded, so lines logged by the load itself cannot fail the
    // test.
    LogCapture logs;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(frame("Zombies/normal/0_0_" + std::to_string(i) + ".png"), nullptr);
    EXPECT_TRUE(logs.lines.empty());
}

TEST_F(FrameCacheTest, NumberedFramesRunFromTheFirstIndexToTheFirstGapAndNoFurther) {
    loadTestSheet();
    SpriteFrame* picture = frame("test_a.png");
    ASSERT_NE(picture, nullptr);
    // One picture is registered under four names, which leaves a gap at 4. The lookup depends on
    // names alone, so sharing the picture does no harm.
    for (int index : {1, 2, 3, 5}) cache()->addSpriteFrame(picture, "walk_" + std::to_string(index) + ".png");
    const auto nameOf = [](int index) { return "walk_" + std::to_string(index) + ".png"; };
    // Both ends of the range are inclusive. From 1 to 99 the frames 1, 2 and 3 are found and the
    // gap at 4 ends the run, so 5 is not counted. Starting at 0 finds nothing because walk_0.png
    // is missing at once. The range 1 to 2 stops at its own end although walk_3.png exists, and 5
    // to 5 finds the single frame behind the gap.
    struct Case {
        int first;
        int last;
        size_t found;
    } const cases[] = {{1, 99, 3}, {0, 99, 0}, {2, 99, 2}, {1, 2, 2}, {5, 5, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + ".." + std::to_string(c.last));
        EXPECT_EQ(cache()->getNumberedSpriteFrames(nameOf, c.first, c.last).size(), c.found);
    }
}

TEST_F(FrameCacheTest, MissingOrBrokenSheetIsRefusedAndLogged) {
    {
        // The inner block closes the stream, so the file is flushed before the cache reads it.
        std::ofstream out(writable_ + "/no_frames.plist");
        out << "<plist version=\"1.0\"><dict><key>metadata</key><dict/></dict></plist>";
    }
    writeSheet("no_texture.plist", 2,
               "<key>x.png</key><dict><key>frame</key><string>{{0,0},{4,4}}</string></dict>");
    // writeSheet has just created sheet.png. Deleting it leaves a sheet whose entry and format are
    // readable and whose texture is the one thing missing.
    ASSERT_EQ(std::remove((writable_ + "/sheet.png").c_str()), 0);
    for (const char* sheet : {"missing.plist", "no_frames.plist", "no_texture.plist"}) {
        SCOPED_TRACE(sheet);
        // A fresh capture for each sheet, so a message about the previous one cannot satisfy the
        // check.
        LogCapture logs;
        EXPECT_FALSE(cache()->addSpriteFramesWithFile(sheet));
        EXPECT_FALSE(cache()->isSpriteFramesWithFileLoaded(sheet));
        EXPECT_TRUE(logs.contains("SpriteFrameCache:"));
    }
    // A refused sheet leaves nothing behind: x.png from no_texture.plist must not be registered
    // before the texture is found to be missing.
    EXPECT_EQ(cache()->getSpriteFrameCount(), 0u);
}

// The formats differ in their keys. Format 0 has one number per key, 1 and 2 pack numbers into
// brace strings, with 2 adding the rotated flag, and 3 uses other key names and adds aliases.
TEST_F(FrameCacheTest, ReadsEverySheetFormat) {
    struct Case {
        const char* file;
        int format;
        const char* entry;
        // Expected exactly as the sheet writes it, for a rotated frame too: the f2 entry says
        // {30,12} and the rectangle keeps width 30 and height 12 without swapping them.
        Rect rect;
        bool rotated;
        Vec2 offset;
        // The untrimmed size. In the format 0 entry the height is written as -10 and must come
        // back as 10, so the sign is dropped.
        Size original;
    } const cases[] = {
        {"f0.plist",
         0,
         "<key>x.png</key><dict><key>x</key><integer>1</integer><key>y</key><integer>2</integer>"
         "<key>width</key><integer>10</integer><key>height</key><integer>8</integer>"
         "<key>offsetX</key><real>1</real><key>offsetY</key><real>-1</real>"
         "<key>originalWidth</key><integer>12</integer><key>originalHeight</key><integer>-10</integer></"
         "dict>",
         {1, 2, 10, 8},
         false,
         {1, -1},
         {12, 10}},
        {"f1.plist",
         1,
         "<key>x.png</key><dict><key>frame</key><string>{{3,4},{20,10}}</string>"
         "<key>offset</key><string>{0,2}</string><key>sourceSize</key><string>{20,14}</string></dict>",
         {3, 4, 20, 10},
         false,
         {0, 2},
         {20, 14}},
        {"f2.plist",
         2,
         "<key>x.png</key><dict><key>frame</key><string>{{ 5, 6 }, { 30, 12 }}</string>"
         "<key>offset</key><string>{0,0}</string><key>rotated</key><true/>"
         "<key>sourceSize</key><string>{30,12}</string></dict>",
         {5, 6, 30, 12},
         true,
         {0, 0},
         {30, 12}},
        {"f3.plist",
         3,
         "<key>x.png</key><dict><key>textureRect</key><string>{{7,1},{9,9}}</string>"
         "<key>spriteOffset</key><string>{-1,0}</string><key>spriteSourceSize</key><string>{11,9}</string>"
         "<key>textureRotated</key><false/><key>aliases</key><array><string>alias.png</string></array></"
         "dict>",
         {7, 1, 9, 9},
         false,
         {-1, 0},
         {11, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        writeSheet(c.file, c.format, c.entry);
        ASSERT_TRUE(cache()->addSpriteFramesWithFile(c.file));
        SpriteFrame* f = frame("x.png");
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->getRect(), c.rect);
        EXPECT_EQ(f->isRotated(), c.rotated);
        EXPECT_EQ(f->getOffset(), c.offset);
        EXPECT_EQ(f->getOriginalSize(), c.original);
        // All the cases name their frame x.png, so the cache is emptied to make sure the next
        // lookup sees the frame of its own sheet.
        cache()->removeSpriteFrames();
    }
    // Reuses the format 3 entry, the one with an aliases array. The loop has emptied the cache, so
    // the sheet is loaded afresh, and both names must lead to the same frame object.
    writeSheet("alias.plist", 3, cases[3].entry);
    ASSERT_TRUE(cache()->addSpriteFramesWithFile("alias.plist"));
    EXPECT_EQ(frame("alias.png"), frame("x.png"));
}

// Two degrees of failure: an unreadable entry costs just that frame and the sheet still loads,
// while an unknown format refuses the whole sheet.
TEST_F(FrameCacheTest, UnreadableEntriesAndFormatsAreLogged) {
    writeSheet("bad_entry.plist", 2,
               "<key>good.png</key><dict><key>frame</key><string>{{0,0},{4,4}}</string></dict>"
               "<key>bad.png</key><dict><key>frame</key><string>{{0,0},{4}}</string></dict>");
    {
        LogCapture logs;
        EXPECT_TRUE(cache()->addSpriteFramesWithFile("bad_entry.plist"));
        // The rectangle {{0,0},{4}} holds three numbers instead of four. The message has to name
        // the entry so that it can be found in the sheet.
        EXPECT_TRUE(logs.contains("'bad.png'"));
    }
    EXPECT_NE(frame("good.png"), nullptr);
    EXPECT_EQ(frame("bad.png"), nullptr);

    writeSheet("format9.plist", 9, "<key>y.png</key><dict/>");
    LogCapture logs;
    EXPECT_FALSE(cache()->addSpriteFramesWithFile("format9.plist"));
    EXPECT_TRUE(logs.contains("format 9"));
}

TEST_F(FrameCacheTest, AFrameWithANumberThatIsNotFiniteIsLeftOut) {
    // Shared by all three entries, so that x is the one value in which they differ.
    const std::string numbers =
        "<key>y</key><integer>0</integer><key>width</key><integer>4</integer>"
        "<key>height</key><integer>4</integer>";
    writeSheet("infinite.plist", 0,
               "<key>good.png</key><dict><key>x</key><integer>0</integer>" + numbers +
                   "</dict><key>far.png</key><dict><key>x</key><real>inf</real>" + numbers +
                   "</dict><key>lost.png</key><dict><key>x</key><real>nan</real>" + numbers + "</dict>");
    LogCapture logs;
    // The sheet as a whole is accepted. Text such as "inf" and "nan" is valid input to the C
    // library's number parsing, so a successful parse alone does not prove that a coordinate is
    // usable.
    EXPECT_TRUE(cache()->addSpriteFramesWithFile("infinite.plist"));
    EXPECT_NE(frame("good.png"), nullptr);
    EXPECT_EQ(frame("far.png"), nullptr);
    EXPECT_EQ(frame("lost.png"), nullptr);
    EXPECT_TRUE(logs.contains("frame 'far.png' of 'infinite.plist' has no readable rectangle"));
    EXPECT_TRUE(logs.contains("frame 'lost.png' of 'infinite.plist' has no readable rectangle"));
}

// A sheet's texture is looked up in the sheet's own folder and must stay there: a downloaded sheet (in
// the writable folder, which wins over the shipped ones) cannot load a picture from anywhere else.
struct TextureNameCase {
    const char* name;
    const char* texture;  // "<writable>" stands for the writable folder's path
    // True when the sheet must load and provide x.png, false when it must be refused with the
    // message about the folder.
    bool loads;
};

// GoogleTest finds this overload through the namespace of the type, so it must stay beside
// TextureNameCase. Without it, failing rows are printed as raw bytes.
void PrintTo(const TextureNameCase& row, std::ostream* out) {
    *out << row.name;
}

// Joins the fixture's folders and helpers with the parameter interface that TEST_P needs.
class SheetTextureNameTest : public FrameCacheTest, public ::testing::WithParamInterface<TextureNameCase> {};

TEST_P(SheetTextureNameTest, MustStayInsideTheSheetsFolder) {
    // Real pictures are written both outside and inside the sheet's folder, so a refusal cannot be
    // explained by a missing or unreadable file.
    const engine::Image picture(8, 8, engine::Color4B(9, 9, 9, 255));
    ASSERT_TRUE(engine::FileUtils::getInstance()->createDirectory(writable_ + "/outside"));
    ASSERT_TRUE(engine::FileUtils::getInstance()->createDirectory(writable_ + "/spritemaps/inside"));
    ASSERT_TRUE(picture.savePng(writable_ + "/outside/evil.png"));
    ASSERT_TRUE(picture.savePng(writable_ + "/spritemaps/inside/ok.png"));
    std::string texture = GetParam().texture;
    // rfind with position 0 is a prefix test, and 10 is the length of "<writable>". The real path
    // is known only at run time, so the table cannot hold it.
    if (texture.rfind("<writable>", 0) == 0) texture.replace(0, 10, writable_);
    {
        std::ofstream out(writable_ + "/spritemaps/downloaded.plist");
        out << "<plist version=\"1.0\"><dict><key>frames</key><dict><key>x.png</key><dict>"
            << "<key>frame</key><string>{{0,0},{4,4}}</string></dict></dict>"
            << "<key>metadata</key><dict><key>format</key><integer>2</integer>"
            << "<key>textureFileName</key><string>" << texture << "</string></dict></dict></plist>";
    }
    LogCapture logs;
    EXPECT_EQ(cache()->addSpriteFramesWithFile("spritemaps/downloaded.plist"), GetParam().loads);
    EXPECT_EQ(frame("x.png") != nullptr, GetParam().loads);
    // Checked for every row: the picture outside must not reach the texture cache, not even as a
    // side effect before the sheet is refused.
    EXPECT_EQ(engine::TextureCache::getInstance()->getTextureForKey(writable_ + "/outside/evil.png"),
              nullptr);
    if (!GetParam().loads) {
        // The message quotes the texture name as the sheet wrote it, dots included, and not a
        // resolved path.
        EXPECT_TRUE(
            logs.has("SpriteFrameCache: texture '" + texture +
                     "' of sprite sheet 'spritemaps/downloaded.plist' is not inside the sheet's folder; "
                     "sheet not loaded"))
            << ::testing::PrintToString(logs.lines);
    }
}

// Names are judged by where they end up. From spritemaps/, "inside/../../outside/evil.png" starts
// in a subfolder yet resolves to outside/evil.png one level up, so it is refused.
// "inside/./../inside/ok.png" also contains dots but resolves to spritemaps/inside/ok.png, so it
// loads.
INSTANTIATE_TEST_SUITE_P(
    Names, SheetTextureNameTest,
    ::testing::Values(TextureNameCase{"ClimbsOut", "../outside/evil.png", false},
                      TextureNameCase{"ClimbsOutThroughASubfolder", "inside/../../outside/evil.png", false},
                      TextureNameCase{"Absolute", "<writable>/outside/evil.png", false},
                      TextureNameCase{"StaysInsideAfterDots", "inside/./../inside/ok.png", true}),
    velmora_test::caseName<TextureNameCase>);

TEST_F(FrameCacheTest, RemovingOneSheetKeepsFramesReplacedSince) {
    loadTestSheet();
    // A different frame object on the same texture, put under a name that the sheet also lists.
    SpriteFrame* own = SpriteFrame::create(frame("test_a.png")->getTexture(), Rect(0, 0, 5, 5));
    cache()->addSpriteFrame(own, "test_b.png");
    // Removal goes by more than the names in the sheet: test_a.png still holds the sheet's frame
    // and goes, while test_b.png now holds another frame and stays.
    cache()->removeSpriteFramesFromFile(kSheet);
    EXPECT_FALSE(cache()->isSpriteFramesWithFileLoaded(kSheet));
    EXPECT_EQ(frame("test_a.png"), nullptr);
    EXPECT_EQ(frame("test_b.png"), own);
}

TEST_F(FrameCacheTest, FramesOutliveTheCache) {
    loadTestSheet();
    // The RefPtr adds a reference of its own, which the three clearing steps below must leave as
    // the last one.
    engine::RefPtr<SpriteFrame> kept = frame("test_c.png");
    cache()->removeSpriteFrames();
    engine::TextureCache::getInstance()->removeAllTextures();
    engine::AutoreleasePool::getInstance().clear();
    // A count of 1 proves that the frame cache and the autorelease pool have let go, so what
    // follows rests on this reference alone.
    ASSERT_EQ(kept->getReferenceCount(), 1u);
    EXPECT_EQ(kept->getRect().size, Size(64, 64));
    // The frame keeps its texture alive after the texture cache has dropped it, and the pixels can
    // still be obtained.
    ASSERT_NE(kept->getTexture()->getImage(), nullptr);
}

}  // namespace
