// The asset generator's output in the build's asset folder: the test sheet and picture the engine's
// tests rely on, every listed sound, and the font files.

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "services/engine/assets/image.h"
#include "support/test_paths.h"

namespace {

using engine::Image;

// A frame's place in the texture in pixels. x + w and y + h are one past its last column and row.
struct FrameRect {
    int x = 0, y = 0, w = 0, h = 0;
};

std::string asset(const std::string& relative) {
    return velmora_test::assetsDir() + "/" + relative;
}

// Opening at the end makes the read position equal to the size. An unreadable file gives -1 and an
// empty one 0, so callers test for more than 0.
long fileSize(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    return in ? long(in.tellg()) : -1;
}

// The value element that follows <key>name</key> in a plist <dict>, or null.
const tinyxml2::XMLElement* dictValue(const tinyxml2::XMLElement* dict, const std::string& name) {
    // A plist dict is a flat run of key and value siblings, so the value is whatever element comes
    // next, whatever its tag. A null dict gives null, which lets lookups be chained.
    for (const tinyxml2::XMLElement* key = dict ? dict->FirstChildElement("key") : nullptr; key;
         key = key->NextSiblingElement("key")) {
        if (key->GetText() && name == key->GetText()) return key->NextSiblingElement();
    }
    return nullptr;
}

// A missing key, an empty element and a null dict all give "". A sscanf on that converts nothing,
// so the callers' counts of converted fields fail.
std::string dictString(const tinyxml2::XMLElement* dict, const std::string& name) {
    const tinyxml2::XMLElement* value = dictValue(dict, name);
    return value && value->GetText() ? value->GetText() : "";
}

// The generated test sheet read back as the engine's frame cache will see it.
class TestSheet : public ::testing::Test {
  protected:
    // Reads the whole sheet into frames_ before each test, checking on the way what holds for
    // every frame.
    void SetUp() override {
        ASSERT_EQ(doc_.LoadFile(asset("test/test_sheet.plist").c_str()), tinyxml2::XML_SUCCESS);
        const tinyxml2::XMLElement* root = doc_.FirstChildElement("plist")->FirstChildElement("dict");
        metadata_ = dictValue(root, "metadata");
        const tinyxml2::XMLElement* frames = dictValue(root, "frames");
        ASSERT_NE(frames, nullptr);
        for (const tinyxml2::XMLElement* key = frames->FirstChildElement("key"); key;
             key = key->NextSiblingElement("key")) {
            const tinyxml2::XMLElement* frame = key->NextSiblingElement("dict");
            FrameRect rect;
            // The result counts converted numbers, so 4 means that x, y, width and height were all
            // read.
            ASSERT_EQ(std::sscanf(dictString(frame, "frame").c_str(), "{{%d,%d},{%d,%d}}", &rect.x, &rect.y,
                                  &rect.w, &rect.h),
                      4);
            int sw = 0, sh = 0;
            ASSERT_EQ(std::sscanf(dictString(frame, "sourceSize").c_str(), "{%d,%d}", &sw, &sh), 2);
            // The generated art is not trimmed, so the source size equals the size of the frame in
            // the texture.
            EXPECT_EQ(sw, rect.w);
            EXPECT_EQ(sh, rect.h);
            EXPECT_NE(dictValue(frame, "rotated"), nullptr);
            // A plist boolean is an empty element whose tag is its value. With no rotation, w and
            // h can be used directly as texture extents.
            EXPECT_STREQ(dictValue(frame, "rotated")->Name(), "false");
            frames_[key->GetText()] = rect;
        }
    }

    tinyxml2::XMLDocument doc_;
    // Points into doc_, which owns the nodes, so it is valid only as long as the document is. Null
    // when the sheet has no metadata.
    const tinyxml2::XMLElement* metadata_ = nullptr;
    std::map<std::string, FrameRect> frames_;
};

TEST_F(TestSheet, ListsEveryFrameWithItsListedSize) {
    const std::map<std::string, std::pair<int, int>> expected = {
        {"test_a.png", {40, 30}}, {"test_b.png", {100, 20}}, {"test_c.png", {64, 64}}};
    // Equal counts here plus a lookup of each expected name below prove that the sheet lists
    // exactly these frames.
    ASSERT_EQ(frames_.size(), expected.size());
    for (const auto& [name, size] : expected) {
        SCOPED_TRACE(name);
        // Must stop the test on a missing name, because operator[] below would quietly insert an
        // empty rectangle.
        ASSERT_EQ(frames_.count(name), 1u);
        EXPECT_EQ(frames_[name].w, size.first);
        EXPECT_EQ(frames_[name].h, size.second);
    }
}

TEST_F(TestSheet, FramesLieApartInsideTheTextureAndShowTheirArt) {
    ASSERT_NE(metadata_, nullptr);
    EXPECT_EQ(dictString(metadata_, "textureFileName"), "test_sheet.png");
    int sheetW = 0, sheetH = 0, pngW = 0, pngH = 0;
    // The sheet's own metadata and the PNG header state the size separately, and the two must
    // agree.
    ASSERT_EQ(std::sscanf(dictString(metadata_, "size").c_str(), "{%d,%d}", &sheetW, &sheetH), 2);
    ASSERT_TRUE(Image::readPngSize(asset("test/test_sheet.png"), pngW, pngH));
    EXPECT_EQ(pngW, sheetW);
    EXPECT_EQ(pngH, sheetH);

    Image texture;
    ASSERT_TRUE(texture.loadPng(asset("test/test_sheet.png")));
    for (const auto& [name, r] : frames_) {
        SCOPED_TRACE(name);
        EXPECT_GE(r.x, 0);
        EXPECT_GE(r.y, 0);
        EXPECT_LE(r.x + r.w, sheetW);
        EXPECT_LE(r.y + r.h, sheetH);
        // Opaque art at the frame's corners, transparent padding just outside them.
        EXPECT_EQ(texture.pixelAt(r.x, r.y).a, 255);
        // The last pixel of a frame is at x + w - 1, y + h - 1. For the 40 x 30 frame that is 39
        // columns and 29 rows from its corner.
        EXPECT_EQ(texture.pixelAt(r.x + r.w - 1, r.y + r.h - 1).a, 255);
        EXPECT_EQ(texture.pixelAt(r.x - 1, r.y).a, 0);
        EXPECT_EQ(texture.pixelAt(r.x + r.w, r.y + r.h).a, 0);
        for (const auto& [other, o] : frames_) {
            if (other == name) continue;
            // Two rectangles are apart if one ends at or before the start of the other on either
            // axis. Ends are exclusive, so a frame of columns 0 to 39 (0 + 40 = 40) and one
            // starting at 40 count as apart.
            const bool apart = r.x + r.w <= o.x || o.x + o.w <= r.x || r.y + r.h <= o.y || o.y + o.h <= r.y;
            EXPECT_TRUE(apart) << "overlaps " << other;
        }
    }
}

// The size is checked in the header and again after decoding. The texture cache tests rely on the
// same 33 x 17.
TEST(GeneratedPicture, HasItsListedSize) {
    int width = 0, height = 0;
    ASSERT_TRUE(Image::readPngSize(asset("test/test_picture.png"), width, height));
    EXPECT_EQ(width, 33);
    EXPECT_EQ(height, 17);
    Image picture;
    ASSERT_TRUE(picture.loadPng(asset("test/test_picture.png")));
    EXPECT_EQ(picture.width(), 33);
    EXPECT_EQ(picture.height(), 17);
}

// One entry of the sound list: a path relative to the asset folder and the intended length.
struct ListedSound {
    std::string path;
    double seconds = 0;
};

std::vector<ListedSound> listedSounds() {
    // The list is read from the source tree, while the sounds made from it lie in the build's
    // asset folder.
    std::ifstream in(std::string(VELMORA_SOURCE_DIR) + "/assets/audio/sounds.list");
    std::vector<ListedSound> sounds;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        ListedSound sound;
        // Takes the first two fields and ignores the rest. Blank lines fail the extraction, and
        // the '#' test drops a commented line even if its second word is a number.
        if (fields >> sound.path >> sound.seconds && sound.path[0] != '#') sounds.push_back(sound);
    }
    return sounds;
}

TEST(GeneratedSounds, EveryListedSoundIsAnMp3OfPlausibleSize) {
    const std::vector<ListedSound> sounds = listedSounds();
    // An unreadable list gives an empty vector, and the loop below would then pass without
    // checking anything.
    ASSERT_GT(sounds.size(), 20u);
    for (const ListedSound& sound : sounds) {
        SCOPED_TRACE(sound.path);
        const long size = fileSize(asset(sound.path));
        ASSERT_GT(size, 0);
        // Low-bitrate speech-grade MP3: between 16 and 64 kbit/s, plus a few frames of overhead.
        EXPECT_GE(size, long(sound.seconds * 2000));
        // 16 and 64 kbit/s are 2000 and 8000 bytes a second, so a sound of 10 seconds must have
        // between 20000 and 82000 bytes.
        EXPECT_LE(size, long(sound.seconds * 8000) + 2000);
        std::ifstream in(asset(sound.path), std::ios::binary);
        unsigned char head[2] = {0, 0};
        in.read(reinterpret_cast<char*>(head), 2);
        // An MPEG audio frame starts with eleven set bits: the whole first byte and the top three
        // of the second. A file that starts with a tag instead fails too, and so does one that is
        // too short, because head starts as zeros.
        EXPECT_TRUE(head[0] == 0xFF && (head[1] & 0xE0) == 0xE0) << "no MPEG frame at the start";
    }
}

TEST(GeneratedSounds, TheFinalStageTrackOutlastsItsScript) {
    const std::vector<ListedSound> sounds = listedSounds();
    // Stays 0 if the track is not in the list, which fails the check below. The length compared is
    // the listed one, not one measured from the file.
    double seconds = 0;
    for (const ListedSound& sound : sounds) {
        if (sound.path == "sound/bgm/FinalStageMusic.mp3") seconds = sound.seconds;
    }
    EXPECT_GE(seconds, 350.0);
}

TEST(GeneratedFonts, FallbackTableNamesInstalledFaces) {
    std::ifstream in(asset("fonts/fallback.txt"));
    ASSERT_TRUE(in);
    std::set<std::string> names;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string name, file;
        // Fields are split at tabs, so names and paths may contain spaces. Columns after the
        // second are ignored.
        ASSERT_TRUE(std::getline(fields, name, '\t') && std::getline(fields, file, '\t')) << line;
        // The path is used as the table gives it, without the asset folder in front.
        EXPECT_GT(fileSize(file), 0) << line;
        names.insert(name);
    }
    for (const char* name : {"*latin", "*cjk", "Arial_Unicode.ttf", "NotoSansCJKsc-Light.otf", "kiloji_p.ttf",
                             "PatrickHand-Regular.ttf"}) {
        EXPECT_EQ(names.count(name), 1u) << name;
    }
}

TEST(GeneratedFonts, DamageNumberFontCoversDigitsAndSigns) {
    std::ifstream in(asset("fonts/dmg_numbers.fnt"));
    ASSERT_TRUE(in);
    std::set<int> ids;
    std::string line, page;
    while (std::getline(in, line)) {
        int id = 0;
        char file[256] = {0};
        // Each line is tried against both patterns, and sscanf returns 1 only if the line starts
        // like the pattern and the field was read.
        if (std::sscanf(line.c_str(), "char id=%d", &id) == 1) ids.insert(id);
        // The limit of 255 leaves room for the terminator in the 256-byte buffer. The match ends
        // at the closing quote.
        if (std::sscanf(line.c_str(), "page id=0 file=\"%255[^\"]\"", file) == 1) page = file;
    }
    // Glyph ids are character codes, so the characters can be looked up directly.
    for (char c : std::string("0123456789-+")) EXPECT_EQ(ids.count(c), 1u) << c;
    int width = 0, height = 0;
    EXPECT_TRUE(Image::readPngSize(asset("fonts/" + page), width, height)) << page;
}

}  // namespace
