#pragma once
// A fixture for tests of textures, sprite frames, animations and sprites: a running scene (see
// running_scene.h), the build's asset folder on the search path, a fresh writable folder removed
// afterwards, and every cache dropped afterwards.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/engine/assets/animation_cache.h"
#include "services/engine/assets/sprite_frame_cache.h"
#include "services/engine/assets/texture_cache.h"
#include "services/engine/core/ref.h"
#include "services/engine/scene/sprite.h"
#include "services/engine/storage/file_utils.h"
#include "support/running_scene.h"
#include "support/test_paths.h"

namespace velmora_test {

// Whether the sprite shows the frame of that name in the frame cache.
inline bool shows(const engine::Sprite* sprite, const std::string& frameName) {
    return sprite && sprite->getSpriteFrame() &&
           sprite->getSpriteFrame() ==
               engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
}

// The sprites under `root` (its children, theirs and so on, in drawing-list order) that show the frame of
// that name in the frame cache; none when the cache lacks it.
inline std::vector<engine::Sprite*> spritesShowing(const engine::Node* root, const std::string& frameName) {
    std::vector<engine::Sprite*> found;
    const engine::SpriteFrame* frame =
        engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    if (!frame || !root) return found;
    for (engine::Node* child : root->getChildren()) {
        auto* sprite = dynamic_cast<engine::Sprite*>(child);
        if (sprite && sprite->getSpriteFrame() == frame) found.push_back(sprite);
        const std::vector<engine::Sprite*> below = spritesShowing(child, frameName);
        found.insert(found.end(), below.begin(), below.end());
    }
    return found;
}

class SpriteAssetsTest : public RunningSceneTest {
  protected:
    static constexpr const char* kSheet = "test/test_sheet.plist";

    void SetUp() override {
        RunningSceneTest::SetUp();
        ASSERT_FALSE(writable_.empty());
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setWritablePath(writable_);
        files->setSearchPaths({assetsDir()});
    }

    void TearDown() override {
        RunningSceneTest::TearDown();
        engine::AutoreleasePool::getInstance().clear();
        engine::AnimationCache::destroyInstance();
        engine::SpriteFrameCache::destroyInstance();
        engine::TextureCache::destroyInstance();
        engine::FileUtils::destroyInstance();
    }

    // Loads the generated test sheet into the frame cache.
    void loadTestSheet() {
        ASSERT_TRUE(engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSheet));
    }

    engine::SpriteFrame* frame(const std::string& name) const {
        return engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    }

    TempFolder writableFolder_;
    const std::string writable_ = writableFolder_.path();
};

}  // namespace velmora_test
