#pragma once
// The credits after the final stage: the staff text scrolls up over the background, a black cover then
// hides everything, and a closing line with a link to the team's thanks page appears on it. Taps count
// only once the whole sequence has played (46.2 s): the link opens the page and stays here, any other
// tap on the cover goes back to the stage map through the loading hub.

#include <string>

#include "services/engine/scene/layer_color.h"

namespace engine {
class ImageView;
class Label;
class Layout;
class Scene;
}  // namespace engine

class CreditsScene : public engine::LayerColor {
  public:
    // A new scene holding the credits alone (an empty scene when the layer cannot be made).
    static engine::Scene* createScene();
    static CreditsScene* create();
    const char* getTypeName() const override { return "CreditsScene"; }

    // Starts the music and the sequence once the scene is the running one.
    void onEnterTransitionDidFinish() override;
    void update(float dt) override;

    // Whether the sequence has played to its end, so taps act.
    bool isFinished() const { return finished_; }
    // Seconds counted by the per-frame step since the scene started running.
    float getTotal() const { return total_; }

  protected:
    CreditsScene() = default;
    bool init() override;

    template <typename T, typename... Args>
    friend T* engine::createWithInit(Args&&... args);

  private:
    // Makes the parts (the link is placed from the closing text) and adds them in drawing order; false
    // when one cannot be made.
    bool makeParts();
    engine::Layout* makeLinkPanel(const std::string& font) const;
    // Makes the panel take touches and run `action` at the end of one, once the sequence has finished.
    void onFinishedTap(engine::Layout* panel, void (*action)());

    // Fields in the order the scene keeps them; the scene graph owns the nodes.
    engine::ImageView* background_ = nullptr;
    engine::Layout* blackCover_ = nullptr;
    engine::Layout* linkPanel_ = nullptr;
    engine::Label* staffText_ = nullptr;
    engine::Label* closingText_ = nullptr;
    float total_ = 0.f;
    bool finished_ = false;
};
