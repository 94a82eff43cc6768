#pragma once
// A running scene on the design view over the build's asset folder, with the battle's effect sheets and
// the English onomatopoeia sheet loaded, a layer to put effects in, and the log captured. Effects are
// watched frame by frame at a fixed dt; every cache and singleton is dropped afterwards.

#include <string>
#include <vector>

#include "services/engine/assets/sprite_frame.h"
#include "services/engine/core/geometry.h"
#include "services/engine/scene/sprite.h"
#include "support/log_capture.h"
#include "support/running_scene.h"
#include "support/sprite_assets_test.h"
#include "support/test_paths.h"

using velmora_test::shows;

class EffectsTest : public velmora_test::RunningSceneTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    // The frame of that name in the frame cache (nothing when missing).
    static engine::SpriteFrame* frame(const std::string& name);
    // The layer's only child, or a failure when there is not exactly one.
    engine::Node* onlyEffect() const;
    // Whether the node is still one of the layer's children.
    bool layerHolds(const engine::Node* node) const;

    // A finger down at a design point, then a frame; `release` lifts that finger at a point, then a frame.
    // Touches go through the frame loop, as a device delivers them.
    void press(const engine::Vec2& point);
    void release(const engine::Vec2& point);
    // A finger down and up at a design point.
    void tap(const engine::Vec2& point);
    void tapCentreOf(const engine::Node* node);

    engine::Node* layer_ = nullptr;
    velmora_test::LogCapture log_;
    velmora_test::TempFolder writableFolder_;
    const std::string writable_ = writableFolder_.path();

  private:
    int touchId_ = 0;
};

// The world centre of a node's content rectangle, or of a rectangle.
engine::Vec2 centreOf(const engine::Node* node);
engine::Vec2 centreOf(const engine::Rect& rect);
// Both coordinates within a hundredth of a point.
void expectNear(const engine::Vec2& actual, const engine::Vec2& expected);

// Counts the calls of a completion function.
struct CallCounter {
    int calls = 0;
    auto function() {
        return [this] { ++calls; };
    }
};
