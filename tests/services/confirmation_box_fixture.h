#pragma once
// A running scene on the design view with the build's asset folder (real language files and generated
// sheets) and a fresh writable folder; boxes are added to the scene and their buttons tapped through the
// event dispatcher at their world positions, as a player would. Every singleton the boxes touch is
// dropped afterwards.

#include <string>
#include <vector>

#include "services/confirmation_box.h"
#include "services/engine/scene/label.h"
#include "services/engine/ui/button.h"
#include "support/running_scene.h"
#include "support/test_paths.h"

namespace engine {
class ImageView;
}

class ConfirmationBoxTest : public velmora_test::RunningSceneTest {
  protected:
    static constexpr int kBoxZOrder = 1136;

    void SetUp() override;
    void TearDown() override;

    // Drops the language manager and the player data store, so the next use reads the language setting,
    // the language file and the rules again (as a new launch would).
    static void restartServices();
    // Stores the language before the language manager is first used (1 English ... 5 Spanish).
    static void useLanguage(int gameLanguage);
    // Writes a file under the writable folder, which is searched before the asset folder.
    void writeFile(const std::string& relative, const std::string& contents) const;
    // A Configuration.xml with this stage unlock cost, read when the player data store is made.
    void writeStageUnlockCost(int cost) const;

    // Adds the box to the running scene at the boxes' draw order and runs a frame.
    ConfirmationBox* show(ConfirmationBox* box);
    // A touch down and up at a design point, then a frame.
    void tap(const engine::Vec2& point);
    // A tap on the centre of a node, wherever it is on screen.
    void tapCentreOf(const engine::Node* node);

    // Every node of that kind under `root`, in drawing order, depth first.
    template <typename T>
    static std::vector<T*> findAll(const engine::Node* root, const char* typeName) {
        std::vector<T*> found;
        for (engine::Node* child : root->getChildren()) {
            if (std::string(child->getTypeName()) == typeName) found.push_back(static_cast<T*>(child));
            const std::vector<T*> deeper = findAll<T>(child, typeName);
            found.insert(found.end(), deeper.begin(), deeper.end());
        }
        return found;
    }
    static std::vector<engine::Label*> labelsUnder(const engine::Node* root) {
        return findAll<engine::Label>(root, "Label");
    }
    // The buttons directly in the box's content (not the captions' labels inside them).
    static std::vector<engine::Button*> buttonsOf(const ConfirmationBox* box);
    // The button whose caption is `caption`, or nothing.
    static engine::Button* buttonCaptioned(const ConfirmationBox* box, const std::string& caption);
    // The label directly under `parent` whose text is `text`, or nothing.
    static engine::Label* labelWithText(const engine::Node* parent, const std::string& text);
    // Whether the image view shows the frame of that name.
    static bool shows(const engine::ImageView* picture, const std::string& frameName);
    static std::string text(const std::string& key);

    bool bannerVisible() const;

    // The node's own rectangle in design points.
    static engine::Rect worldBox(const engine::Node* node);
    // Whether every text, picture, field and button in the box's content (panels looked into) lies within
    // the frame picture, as a player needs to see it.
    static ::testing::AssertionResult everythingInsideTheFrame(const ConfirmationBox* box);

    // Equality within a thousandth of a point, for places computed from fractions of a size.
    static ::testing::AssertionResult nearly(const engine::Vec2& actual, const engine::Vec2& expected);
    static ::testing::AssertionResult nearly(const engine::Size& actual, const engine::Size& expected);

    velmora_test::TempFolder writableFolder_;
    const std::string writable_ = writableFolder_.path();
};
