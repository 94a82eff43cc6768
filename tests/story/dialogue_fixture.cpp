/*
 * Starts the game on a chosen or default scene and finds the conversation and its bubbles by
 * searching whatever scene runs at that moment. Conversations must be written before the lookup
 * that reads them.
 */
#include "dialogue_fixture.h"

#include "services/engine/core/director.h"
#include "services/engine/scene/label.h"
#include "services/engine/scene/scene.h"
#include "testing/scene_query.h"
#include "testing/stage_road.h"

namespace velmora_test {

void DialogueTest::launch(AppDelegate::SceneFactory first) {
    // Without a factory the delegate is left as it was.
    if (first) delegate.setFirstScene(velmora_testing::afterTheRules(std::move(first)));
    ASSERT_TRUE(app->launch());
}

void DialogueTest::writeDialogues(const std::string& conversations) const {
    writeFile("parameters/Dialogues-en.xml",
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<dialogues>" + conversations + "</dialogues>\n");
}

DialogueScene* DialogueTest::runningConversation() const {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    // With no running scene the result is null, and bubbles() gives an empty list.
    return scene ? velmora_testing::findFirstOfType<DialogueScene>(scene) : nullptr;
}

std::vector<Dialogue*> DialogueTest::bubbles() const {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    return scene ? velmora_testing::findAllOfType<Dialogue>(scene) : std::vector<Dialogue*>();
}

std::string DialogueTest::textOf(const Dialogue* bubble) {
    // The search takes a non-const node; the bubble is only read.
    const engine::Label* line =
        velmora_testing::findFirstOfType<engine::Label>(const_cast<Dialogue*>(bubble));
    return line ? line->getString() : std::string();
}

void DialogueTest::tap() {
    app->tap(engine::Vec2(320.f, 568.f));
}

}  // namespace velmora_test
