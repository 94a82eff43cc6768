/*
 * Starts an empty scene before each test, advances it through the director's main loop, and
 * destroys the director afterwards.
 */
#include "support/running_scene.h"

#include "services/engine/core/director.h"
#include "services/engine/core/log.h"

namespace velmora_test {

void RunningSceneTest::SetUp() {
    scene_ = runEmptyDesignSizedScene();
    ASSERT_EQ(engine::Director::getInstance()->getRunningScene(), scene_);
}

void RunningSceneTest::TearDown() {
    // `scene_` and nodes added to it must not be used after this.
    engine::Director::destroyInstance();
}

void RunningSceneTest::step(int count, float dt) {
    for (int i = 0; i < count; ++i) engine::Director::getInstance()->mainLoop(dt);
}

engine::Node* RunningSceneTest::addNode() {
    engine::Node* node = engine::Node::create();
    scene_->addChild(node);
    return node;
}

TweenRecorder* TweenRecorder::create() {
    return engine::createWithInit<TweenRecorder>();
}

}  // namespace velmora_test
