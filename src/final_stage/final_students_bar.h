#pragma once
// The final stage's students bar, above the toolbar: one button per student the player can call in,
// each with the student's portrait and a progress line of how much of the student's next price (call,
// revive or ascend) the cost points cover. Tapping a button raises the bar's hook with its index; the
// stage decides what the tap means and what each button shows.

#include <functional>
#include <string>
#include <vector>

#include "battle_ui/character_box.h"
#include "services/engine/ui/layout.h"

namespace engine {
class DrawNode;
class Sprite;
}  // namespace engine

class FinalStudentsBar : public engine::Layout {
  public:
    static constexpr float kWidth = character_box::kBarSize.width;
    static constexpr float kHeight = character_box::kBarSize.height;

    // One button per key, in order; the buttons take no touches until enabled.
    static FinalStudentsBar* create(const std::vector<std::string>& keys);
    const char* getTypeName() const override { return "FinalStudentsBar"; }

    void setButtonsEnabled(bool enabled);
    bool isButtonEnabled(size_t index) const;
    size_t getButtonCount() const { return buttons.size(); }
    engine::Layout* getButton(size_t index) const;

    // Button `index`: its line at `progress` of its length (clamped to 0..1), or no line; its portrait
    // gray or in colour. An index beyond the bar is ignored.
    void showButton(size_t index, float progress, bool lineShown, bool gray);

    // Raised with the 0-based index of the button a touch ended on.
    std::function<void(size_t)> onButtonTapped;

  protected:
    FinalStudentsBar() = default;
    bool init(const std::vector<std::string>& keys);

  private:
    struct Button {
        engine::Layout* panel = nullptr;
        engine::Sprite* portrait = nullptr;
        engine::DrawNode* line = nullptr;
        // What the button shows now, so that an unchanged frame redraws nothing.
        float progress = -1.f;
        bool lineShown = false;
        bool lookShown = false;
        bool gray = false;
    };
    void addButton(const std::string& key);
    void setPortraitGray(Button& button, bool gray);

    std::vector<Button> buttons;

    template <typename T, typename... Args>
    friend T* engine::createWithInit(Args&&... args);
};
