#pragma once
// The pause and defeat menu over the battle: restart, back to the stage map, and continue (resume, or
// after a defeat pay gold to go on). Tapping the dark surround hides the menu to look at the field.

#include <functional>

#include "services/engine/ui/layout.h"

namespace engine {
class Label;
class Menu;
class MenuItemLabel;
class Sprite;
}  // namespace engine

class PauseBox : public engine::Layout {
  public:
    using Hook = std::function<void()>;

    static PauseBox* create(bool finalStage);
    const char* getTypeName() const override { return "PauseBox"; }

    void setDefeatedMode(bool defeated, bool hasGold);
    bool isDefeated() const { return defeated; }
    // Closes the open confirmation's block and shows the menu again.
    void restoreBox();
    void setVisible(bool visible) override;
    // After the stage has ended the menu takes no more touches.
    void setButtonsEnabled(bool enabled);

    Hook restartHook;
    Hook stageMapHook;
    Hook resumeHook;
    Hook continueHook;

  protected:
    PauseBox() = default;
    bool init(bool finalStage);

  private:
    engine::Layout* menuPanel = nullptr;
    engine::Menu* menu = nullptr;
    engine::Sprite* background = nullptr;
    engine::Label* hintLabel = nullptr;
    engine::MenuItemLabel* continueItem = nullptr;
    engine::Label* goldText = nullptr;
    bool defeated = false;
    bool hasGold = false;
    bool confirmationOpen = false;

    template <typename T, typename... Args>
    friend T* engine::createWithInit(Args&&... args);
};
