// Picture textures: sizes from the header, pixels decoded only on request, one texture per file.

#include "services/engine/assets/texture_cache.h"

#include <string>

#include "support/sprite_assets_test.h"

namespace {

using engine::Texture2D;
using engine::TextureCache;
using velmora_test::LogCapture;

constexpr const char* kPicture = "test/test_picture.png";

TextureCache* textures() {
    return TextureCache::getInstance();
}

using TextureCacheTest = velmora_test::SpriteAssetsTest;

TEST_F(TextureCacheTest, SizeFromHeaderPixelsOnRequest) {
    Texture2D* texture = textures()->addImage(kPicture);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelsWide(), 33);
    EXPECT_EQ(texture->getPixelsHigh(), 17);
    EXPECT_EQ(texture->getContentSize(), engine::Size(33, 17));
    EXPECT_FALSE(texture->hasPremultipliedAlpha());
    // Has to come before getImage, which is what triggers the decoding.
    EXPECT_FALSE(texture->isDecoded());
    const engine::Image* image = texture->getImage();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width(), 33);
    EXPECT_EQ(image->height(), 17);
    EXPECT_TRUE(texture->isDecoded());
    // A second request returns the same image object instead of decoding again.
    EXPECT_EQ(texture->getImage(), image);
}

TEST_F(TextureCacheTest, OneTexturePerFullPath) {
    Texture2D* byName = textures()->addImage(kPicture);
    // The short name resolves to this full path, so both calls must share one cache entry, and the
    // count below stays at 1.
    Texture2D* byFullPath = textures()->addImage(velmora_test::assetsDir() + "/" + kPicture);
    EXPECT_EQ(byName, byFullPath);
    EXPECT_EQ(textures()->getTextureForKey(kPicture), byName);
    EXPECT_EQ(textures()->getTextureCount(), 1u);
}

TEST_F(TextureCacheTest, MissingFileIsNothingAndSilent) {
    // An absent file is an ordinary answer and logs nothing, unlike a file that exists but is no
    // picture, as the next test shows.
    LogCapture logs;
    EXPECT_EQ(textures()->addImage("images/classroom_9999.png"), nullptr);
    EXPECT_EQ(textures()->getTextureForKey("images/classroom_9999.png"), nullptr);
    EXPECT_TRUE(logs.lines.empty());
}

TEST_F(TextureCacheTest, FileThatIsNoPictureIsRefusedAndLogged) {
    ASSERT_TRUE(engine::FileUtils::getInstance()->writeStringToFile("not a png", writable_ + "/fake.png"));
    LogCapture logs;
    EXPECT_EQ(textures()->addImage("fake.png"), nullptr);
    EXPECT_TRUE(logs.contains("Texture2D:"));
}

TEST_F(TextureCacheTest, PictureDamagedAfterLoadingFailsToDecodeOnce) {
    const std::string path = writable_ + "/later.png";
    ASSERT_TRUE(engine::Image(4, 4).savePng(path));
    // This reads just the header, so the damage done below goes unnoticed until the pixels are
    // asked for.
    Texture2D* texture = textures()->addImage(path);
    ASSERT_NE(texture, nullptr);
    // Keep the header, lose the pixels.
    std::string bytes;
    ASSERT_TRUE(engine::FileUtils::getInstance()->getContents(path, bytes));
    ASSERT_TRUE(engine::FileUtils::getInstance()->writeStringToFile(bytes.substr(0, 33), path));
    LogCapture logs;
    EXPECT_EQ(texture->getImage(), nullptr);
    // The failure is remembered: the second request gives null again without a second Texture2D
    // message.
    EXPECT_EQ(texture->getImage(), nullptr);
    size_t textureLines = 0;
    // Counts the texture's own lines only, as other code may log about the same file.
    for (const std::string& line : logs.lines) textureLines += line.find("Texture2D:") != std::string::npos;
    EXPECT_EQ(textureLines, 1u);
}

TEST_F(TextureCacheTest, RemoveUnusedKeepsTexturesInUse) {
    // This reference marks the picture as in use, while loose.png below is kept by nobody in the
    // test.
    engine::RefPtr<Texture2D> held = textures()->addImage(kPicture);
    ASSERT_TRUE(engine::Image(2, 2).savePng(writable_ + "/loose.png"));
    ASSERT_NE(textures()->addImage("loose.png"), nullptr);
    // Must come before the removal, because a reference still waiting in the pool could make
    // loose.png look used.
    engine::AutoreleasePool::getInstance().clear();
    textures()->removeUnusedTextures();
    EXPECT_EQ(textures()->getTextureCount(), 1u);
    EXPECT_EQ(textures()->getTextureForKey(kPicture), held.get());
    textures()->removeAllTextures();
    EXPECT_EQ(textures()->getTextureCount(), 0u);
    // Removing everything empties the cache but does not destroy a texture that someone else still
    // holds.
    EXPECT_EQ(held->getPixelsWide(), 33);
}

TEST(Texture2DFromImage, HoldsThePictureItWasGiven) {
    // There is no file behind this texture: it is decoded from the start, its path is empty and
    // the alpha flag is taken from the caller.
    Texture2D* texture = Texture2D::createWithImage(engine::Image(8, 6, engine::Color4B(9, 8, 7, 6)), true);
    ASSERT_NE(texture, nullptr);
    EXPECT_TRUE(texture->isDecoded());
    EXPECT_TRUE(texture->hasPremultipliedAlpha());
    EXPECT_EQ(texture->getPath(), "");
    EXPECT_EQ(texture->getImage()->pixelAt(7, 5), engine::Color4B(9, 8, 7, 6));
    LogCapture logs;
    EXPECT_EQ(Texture2D::createWithImage(engine::Image()), nullptr);
    EXPECT_TRUE(logs.contains("Texture2D:"));
    // This test has no fixture, so it empties the pool itself. The texture pointer must not be
    // used after this.
    engine::AutoreleasePool::getInstance().clear();
}

}  // namespace
