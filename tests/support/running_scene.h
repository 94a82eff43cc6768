#pragma once
// A fixture for engine tests that need the frame loop: a view at the design size, a running scene, and
// helpers that step the loop by whole frames. Each test ends with the director destroyed, so every test
// starts from fresh engine state.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/engine/core/log.h"
#include "services/engine/scene/node.h"
#include "services/engine/scene/scene.h"
#include "support/log_capture.h"
#include "testing/design_scene.h"

namespace velmora_test {

constexpr float kFrame = 1.f / 60.f;

using velmora_testing::runEmptyDesignSizedScene;

class RunningSceneTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Runs `count` frames of `dt` seconds each.
    void step(int count = 1, float dt = kFrame);
    // A plain node added to the running scene (so it is running).
    engine::Node* addNode();

    engine::Scene* scene_ = nullptr;
};

// A node that records every tween value it is sent.
class TweenRecorder : public engine::Node {
  public:
    struct Sent {
        std::string key;
        float value;
    };
    static TweenRecorder* create();
    void updateTweenAction(float value, const std::string& key) override { sent.push_back({key, value}); }

    std::vector<Sent> sent;

  protected:
    TweenRecorder() = default;

    template <typename T, typename... Args>
    friend T* engine::createWithInit(Args&&... args);
};

}  // namespace velmora_test
