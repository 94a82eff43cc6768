/*
 * Tests how engine::Image saves, loads and measures PNG files and how it treats accesses outside
 * its pixels. Most tests save a small pattern picture, read the file back as raw bytes, cut or
 * alter them, write them out again and check what the loader makes of the result. The fixture
 * makes a temporary folder for these files and diverts the engine's log into a list, so that tests
 * can count messages. The old log sink must be put back after each test, because the diverted one
 * refers to the fixture object.
 */
#include "services/engine/assets/image.h"

#include <dirent.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "services/engine/core/log.h"
#include "support/test_paths.h"

namespace {

using engine::Color4B;
using engine::Image;

// Binary mode keeps the bytes unchanged. A file that cannot be opened gives an empty string.
std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeBytes(const std::string& path, const std::string& bytes) {
    // The temporary stream is closed at the end of the statement, so the file is complete when the
    // function returns.
    std::ofstream(path, std::ios::binary) << bytes;
}

// The order is whatever the file system gives, so callers compare against one name or none. A
// folder that cannot be opened looks empty.
std::vector<std::string> folderEntries(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder.c_str())) {
        while (dirent* entry = readdir(dir)) {
            std::string name = entry->d_name;
            if (name != "." && name != "..") names.push_back(name);
        }
        closedir(dir);
    }
    return names;
}

// The checksum PNG uses for its chunks. Without a correct one, an altered header could be refused
// for its checksum and the claimed size would go untested.
uint32_t crc32(const std::string& bytes) {
    uint32_t crc = 0xffffffffu;
    for (unsigned char byte : bytes) {
        crc ^= byte;
        // The subtraction gives all ones when the low bit is set and zero otherwise, so the
        // polynomial is applied without a branch.
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// PNG stores numbers with the highest byte first: 1025 becomes 0, 0, 4, 1.
std::string bigEndian(uint32_t value) {
    return {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
}

// A PNG whose header claims `width` x `height` (with a valid header checksum) over `png`'s pixels.
std::string withClaimedSize(const std::string& png, uint32_t width, uint32_t height) {
    std::string bytes = png;
    // The signature takes 8 bytes, the chunk length 4 and "IHDR" 4, so width and height start at
    // byte 16. They must be replaced before the checksum at byte 29 is computed, as it covers
    // them.
    bytes.replace(16, 8, bigEndian(width) + bigEndian(height));
    bytes.replace(29, 4, bigEndian(crc32(bytes.substr(12, 17))));  // over "IHDR" and its 13 bytes
    return bytes;
}

// A small picture where every pixel differs, alpha included, so a swapped channel or row shows.
Image patternImage() {
    // The factors keep all values within a byte: at x = 6, y = 4 the pixel is 180, 200, 168 with
    // alpha 231.
    Image image(7, 5);
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 7; ++x) {
            image.setPixel(
                x, y, Color4B(uint8_t(x * 30), uint8_t(y * 50), uint8_t(x * y * 7), uint8_t(255 - x * y)));
        }
    }
    return image;
}

class ImageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = velmora_test::makeTempDir();
        ASSERT_FALSE(dir_.empty());
        // setLogSink returns the sink it replaces, which is kept for TearDown.
        previousSink_ = engine::setLogSink([this](const std::string& line) { logs_.push_back(line); });
    }
    void TearDown() override {
        engine::setLogSink(previousSink_);
        velmora_test::removeTempDir(dir_);
    }
    std::string path(const std::string& name) const { return dir_ + "/" + name; }

    std::string dir_;
    std::vector<std::string> logs_;
    engine::LogSink previousSink_;
};

TEST_F(ImageTest, SavedPngLoadsBackPixelForPixel) {
    const Image original = patternImage();
    ASSERT_TRUE(original.savePng(path("pattern.png")));

    Image loaded;
    ASSERT_TRUE(loaded.loadPng(path("pattern.png")));
    EXPECT_EQ(loaded.width(), 7);
    EXPECT_EQ(loaded.height(), 5);
    EXPECT_EQ(loaded.pixels(), original.pixels());
    EXPECT_EQ(loaded.pixelAt(6, 4), original.pixelAt(6, 4));
}

TEST_F(ImageTest, SaveReplacesAnOldFileAndLeavesNoTemporaryFile) {
    writeBytes(path("shot.png"), "old contents");
    ASSERT_TRUE(Image(3, 2, Color4B(1, 2, 3, 4)).savePng(path("shot.png")));

    // Comparing the whole listing catches a leftover temporary file of any name.
    EXPECT_EQ(folderEntries(dir_), std::vector<std::string>{"shot.png"});
    Image loaded;
    ASSERT_TRUE(loaded.loadPng(path("shot.png")));
    EXPECT_EQ(loaded.pixelAt(2, 1), Color4B(1, 2, 3, 4));
}

TEST_F(ImageTest, SaveFailuresReturnFalseWithAMessage) {
    EXPECT_FALSE(Image().savePng(path("empty.png")));
    EXPECT_FALSE(patternImage().savePng(path("no/such/folder/a.png")));
    // One message for the empty picture and one for the folder that does not exist.
    EXPECT_EQ(logs_.size(), 2u);
    EXPECT_TRUE(folderEntries(dir_).empty());
}

TEST_F(ImageTest, HeaderSizeIsReadWithoutDecodingThePixels) {
    ASSERT_TRUE(patternImage().savePng(path("full.png")));
    // Keep only the signature and the header chunk: the size is known, the pixels are gone.
    writeBytes(path("header_only.png"), readBytes(path("full.png")).substr(0, 33));

    // The 33 bytes kept are the 8 of the signature and 25 of the header chunk: length 4, type 4,
    // data 13 and checksum 4.
    int width = 0, height = 0;
    ASSERT_TRUE(Image::readPngSize(path("header_only.png"), width, height));
    EXPECT_EQ(width, 7);
    EXPECT_EQ(height, 5);
    EXPECT_FALSE(Image().loadPng(path("header_only.png")));
}

TEST_F(ImageTest, DamagedOrMissingFilesAreRefusedAndThePictureIsKept) {
    ASSERT_TRUE(patternImage().savePng(path("good.png")));
    const std::string good = readBytes(path("good.png"));
    std::string flipped = good;
    // Byte 41 follows the 33 bytes of signature and header and the next chunk's length and type.
    // The last 12 bytes are the closing IEND chunk and stay intact.
    for (size_t i = 41; i < flipped.size() - 12; ++i) flipped[i] = char(flipped[i] ^ 0x5a);  // inside IDAT

    struct Case {
        const char* name;
        std::string bytes;
        // True where the damage comes after the header, so the size can still be read although
        // loading fails.
        bool headerReadable;
    };
    const std::vector<Case> cases = {
        {"empty", "", false},
        {"text", "this is not a picture at all, just some text", false},
        {"bad signature", "\x89PNX" + good.substr(4), false},
        {"truncated data", good.substr(0, good.size() / 2), true},
        {"damaged data", flipped, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(path("bad.png"), c.bytes);
        // Starts with known contents, because a failed load must leave the earlier picture and its
        // size untouched.
        Image image(2, 2, Color4B(9, 9, 9, 9));
        EXPECT_FALSE(image.loadPng(path("bad.png")));
        EXPECT_EQ(image.width(), 2);
        EXPECT_EQ(image.pixelAt(1, 1), Color4B(9, 9, 9, 9));
        int width = -1, height = -1;
        EXPECT_EQ(Image::readPngSize(path("bad.png"), width, height), c.headerReadable);
    }
    int width = -1, height = -1;
    EXPECT_FALSE(Image::readPngSize(path("missing.png"), width, height));
    EXPECT_EQ(width, -1);
    EXPECT_FALSE(Image().loadPng(path("missing.png")));
}

TEST_F(ImageTest, APngClaimingMoreThanASheetsPixelsIsRefusedBeforeItsPixelsAreRead) {
    ASSERT_TRUE(patternImage().savePng(path("good.png")));
    const std::string good = readBytes(path("good.png"));
    // The limit is on the product, not on a side: 4096 x 4096 is 16777216 pixels and passes the
    // size check, while 4096 x 4097 is 16781312 and does not.
    struct Case {
        uint32_t width;
        uint32_t height;
        bool refusedForSize;
    } const cases[] = {{16384, 16384, true}, {16384, 1025, true}, {4096, 4097, true}, {4096, 4096, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        writeBytes(path("claims.png"), withClaimedSize(good, c.width, c.height));
        int width = 0, height = 0;
        ASSERT_TRUE(Image::readPngSize(path("claims.png"), width, height)) << "the header is sound";
        EXPECT_EQ(width, int(c.width));
        // Drops the messages of earlier cases, so the count below belongs to this load alone.
        logs_.clear();
        Image image;
        EXPECT_FALSE(image.loadPng(path("claims.png"))) << "its pixels are too few either way";
        int sizeRefusals = 0;
        for (const std::string& line : logs_)
            sizeRefusals += line.find("pixels; not loaded") != std::string::npos;
        // 4096 x 4096 fails to load as well, but for its missing pixel data, so the message about
        // the size must be absent.
        EXPECT_EQ(sizeRefusals, c.refusedForSize ? 1 : 0);
    }
}

TEST_F(ImageTest, PixelAccessOutsideThePictureChangesNothing) {
    Image image(2, 2, Color4B(5, 6, 7, 8));
    image.setPixel(2, 0, Color4B(1, 1, 1, 1));
    image.setPixel(-1, 1, Color4B(1, 1, 1, 1));
    // Comparing all pixels matters: in a buffer stored row by row, an unchecked (2, 0) would land
    // on (0, 1) and (-1, 1) on (1, 0), both inside the picture.
    EXPECT_EQ(image.pixels(), Image(2, 2, Color4B(5, 6, 7, 8)).pixels());
    EXPECT_EQ(image.pixelAt(0, 2), Color4B(0, 0, 0, 0));
    // The three accesses outside the picture above leave two messages in total.
    EXPECT_EQ(logs_.size(), 2u);

    // A side of zero or one above kMaxSide gives an empty picture.
    EXPECT_TRUE(Image(0, 3).empty());
    EXPECT_TRUE(Image(Image::kMaxSide + 1, 1).empty());
}

}  // namespace
