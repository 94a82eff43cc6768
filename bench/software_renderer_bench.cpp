// How long the software back end takes to draw a full 640 x 1136 frame: a background, a grid of
// sprites (plain and with the boss effect), a draw node of HP bars and a translucent overlay.

#include <benchmark/benchmark.h>

#include "services/engine/assets/texture2d.h"
#include "services/engine/core/director.h"
#include "services/engine/core/gl_view.h"
#include "services/engine/render/draw_node.h"
#include "services/engine/render/program_state.h"
#include "services/engine/render/shader_program_cache.h"
#include "services/engine/render/software_renderer.h"
#include "services/engine/scene/layer_color.h"
#include "services/engine/scene/scene.h"
#include "services/engine/scene/sprite.h"

namespace {

using namespace engine;

// Without effects the scene has the same nodes in the same places, so the two runs differ only in
// the sprites' program state.
Scene* buildScene(bool effects) {
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(216, 200, 168, 255), 640, 1136));
    Image picture(96, 96, Color4B(90, 140, 200, 255));
    // A half-transparent diagonal makes the texture's alpha vary, so its pixels are not all
    // opaque.
    for (int y = 0; y < 96; ++y) picture.setPixel(y, y, Color4B(255, 255, 255, 128));
    Texture2D* texture = Texture2D::createWithImage(picture);
    // The one-letter sources are no real shader code. The name "BossProgram" ties this program to
    // the effect set below, so both calls must use the same string.
    ShaderProgram* boss = ShaderProgram::createWithSources("v", "f");
    ShaderProgramCache::getInstance()->addProgram(boss, "BossProgram");
    ShaderProgramCache::getInstance()->setProgramEffect(
        "BossProgram",
        ProgramEffect::hueSaturationLightness("hue_value", "saturation_value", "lightness_value"));
    DrawNode* bars = DrawNode::create();
    // Fifty sprites share 25 cells, because the row wraps after five. For i = 27 the cell is
    // column 2, row 0, at (320, 336), the same as for i = 2; the small offsets then put the
    // sprites at (326, 336) and (322, 338), so they overlap.
    for (int i = 0; i < 50; ++i) {
        Sprite* sprite = Sprite::createWithTexture(texture);
        const Vec2 at(96.f + 112.f * (i % 5), 336.f + 112.f * (i / 5 % 5));
        sprite->setPosition(at + Vec2(float(i % 7), float(i % 3)));
        sprite->setScale(0.6f + 0.01f * i);
        sprite->setRotation(float(i * 7));
        // Even indices take the effect, 25 of the 50 sprites, each with a program state of its
        // own.
        if (effects && i % 2 == 0) {
            ProgramState* state = ProgramState::create(boss);
            state->setUniformFloat("hue_value", 126.f / 360.f);
            sprite->setProgramState(state);
        }
        scene->addChild(sprite);
        // The black segment is 35 long and the red one over it 27.5, which gives a bar about 79%
        // full.
        bars->drawSegment(at + Vec2(-17.5f, 40), at + Vec2(17.5f, 40), 5, Color4F(0, 0, 0, 1));
        bars->drawSegment(at + Vec2(-17.5f, 40), at + Vec2(10, 40), 2, Color4F(1, 0, 0, 1));
    }
    // The bars are one node added after all the sprites, and the overlay comes last so that it
    // blends over everything.
    scene->addChild(bars);
    scene->addChild(LayerColor::create(Color4B(0, 0, 0, 100), 640, 1136));
    return scene;
}

void drawFrame(benchmark::State& state) {
    const bool effects = state.range(0) != 0;
    Director* director = Director::getInstance();
    director->setOpenGLView(GLView::create("bench"));
    auto renderer = std::make_unique<SoftwareRenderer>();
    // Ownership moves to the director on the next line, so this plain pointer is valid only while
    // the director keeps the renderer.
    SoftwareRenderer* raw = renderer.get();
    director->setRenderer(std::move(renderer));
    director->runWithScene(buildScene(effects));
    // One pass before the timing keeps whatever the director does on its first frame out of the
    // measurement.
    director->mainLoop(0.f);
    for (auto _ : state) {
        // Calling the renderer directly leaves the director's main loop out of the time.
        raw->render(*director->getRunningScene());
        benchmark::DoNotOptimize(raw->getLastFrame().pixels().data());
    }
    // The function runs again for the other argument, so the singletons go and the next call sets
    // up its own. `raw` must not be used after this.
    Director::destroyInstance();
    ShaderProgramCache::destroyInstance();
}
BENCHMARK(drawFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
