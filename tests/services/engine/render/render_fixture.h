#pragma once
// A fresh engine for each rendering test: a view of the given frame and design size (show-all), the
// director, the asset folder on the search path and captured log lines; everything is torn down after.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "services/engine/assets/image.h"
#include "services/engine/assets/sprite_frame_cache.h"
#include "services/engine/assets/texture_cache.h"
#include "services/engine/core/director.h"
#include "services/engine/core/gl_view.h"
#include "services/engine/core/log.h"
#include "services/engine/core/ref.h"
#include "services/engine/render/shader_program_cache.h"
#include "services/engine/scene/scene.h"
#include "services/engine/storage/file_utils.h"
#include "support/test_paths.h"

namespace velmora_test {

// Colours the pixel checks compare with.
constexpr engine::Color4B kRed(255, 0, 0, 255);
constexpr engine::Color4B kBlack(0, 0, 0, 255);
constexpr engine::Color4B kWhite(255, 255, 255, 255);
constexpr engine::Color4B kClear(0, 0, 0, 0);

class RenderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::setLogSink([this](const std::string& line) { logLines.push_back(line); });
        engine::FileUtils::getInstance()->setSearchPaths({assetsDir()});
        useView(64, 64, 64, 64);
    }

    void TearDown() override {
        engine::AutoreleasePool::getInstance().clear();
        engine::Director::destroyInstance();
        engine::ShaderProgramCache::destroyInstance();
        engine::SpriteFrameCache::destroyInstance();
        engine::TextureCache::destroyInstance();
        engine::FileUtils::destroyInstance();
        engine::AutoreleasePool::getInstance().clear();
        engine::setLogSink(nullptr);
    }

    void useView(float frameWidth, float frameHeight, float designWidth, float designHeight) {
        engine::GLView* view =
            engine::GLView::createWithRect("test", engine::Rect(0, 0, frameWidth, frameHeight));
        view->setDesignResolutionSize(designWidth, designHeight, engine::ResolutionPolicy::SHOW_ALL);
        engine::Director::getInstance()->setOpenGLView(view);
    }

    // Runs `scene` and draws one frame with `renderer`, which the director keeps.
    template <class R>
    R* runOneFrame(engine::Scene* scene, std::unique_ptr<R> renderer) {
        R* raw = renderer.get();
        engine::Director* director = engine::Director::getInstance();
        director->setRenderer(std::move(renderer));
        director->runWithScene(scene);
        director->mainLoop(1.f / 60.f);
        return raw;
    }

    bool logged(const std::string& fragment) const {
        for (const std::string& line : logLines) {
            if (line.find(fragment) != std::string::npos) return true;
        }
        return false;
    }

    std::vector<std::string> logLines;
};

// A picture with a distinct opaque colour in every pixel: red = 40 x + 10, green = 40 y + 10.
inline engine::Image makeGradientImage(int width, int height) {
    engine::Image image(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.setPixel(x, y, engine::Color4B(uint8_t(40 * x + 10), uint8_t(40 * y + 10), 200, 255));
        }
    }
    return image;
}

}  // namespace velmora_test
