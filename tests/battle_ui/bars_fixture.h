#pragma once
// The battle's bars on a running scene: the effects' sheets plus the portraits, the English texts, and
// touches delivered through the frame loop at design points as a device delivers them. A probe under the
// bars hears the touches that they let through, as the battle's own input listener does.

#include <string>
#include <vector>

#include "effects_fixture.h"
#include "services/engine/core/geometry.h"
#include "services/font_type.h"

class BarsTest : public EffectsTest {
  protected:
    void SetUp() override;

    // Adds a bar to the running scene, above the probe, and runs a frame.
    template <typename T>
    T* show(T* bar) {
        EXPECT_NE(bar, nullptr);
        if (bar) scene_->addChild(bar);
        step();
        return bar;
    }

    static std::string text(const std::string& key);
    static std::string font(FontType type);

    // Where the touches that reached the probe began.
    std::vector<engine::Vec2> probed_;
};
