#pragma once
// The shared running scene (640 x 1136, stepped frame by frame) with the built asset folder, and
// touches delivered through the event dispatcher as the frame loop would.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/engine/core/geometry.h"
#include "services/engine/event/event.h"
#include "services/engine/scene/scene.h"
#include "services/engine/ui/widget.h"
#include "support/running_scene.h"

namespace ui_test {

using TouchEventType = engine::Widget::TouchEventType;

const char* name(TouchEventType type);

// Records a widget's touch events as names ("BEGAN", "ENDED", ...).
struct EventLog {
    std::vector<std::string> events;
    void attach(engine::Widget* widget);
    std::string joined() const;
};

class UiTest : public velmora_test::RunningSceneTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    void down(const engine::Vec2& point, int id = 1);
    void move(const engine::Vec2& point, int id = 1);
    void up(const engine::Vec2& point, int id = 1);
    void tap(const engine::Vec2& point) {
        down(point);
        up(point);
    }
    // Down at `from`, `steps` moves along the line to `to`, up at `to`.
    void drag(const engine::Vec2& from, const engine::Vec2& to, int steps = 5);
    // Loads the generated test sheet (frames test_a.png 40x30, test_b.png 100x20, test_c.png 64x64).
    void loadTestSheet();

  private:
    std::string writable_;
};

}  // namespace ui_test
