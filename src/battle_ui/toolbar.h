#pragma once
// The bottom bar of the battle: pause, speed, the protagonist's two items (the flame and the shield), the
// cost container with its count, and, while a glove charge lowers the costs, the glove indicator. Its
// buttons raise hooks that the battle installs; the bar itself changes nothing of the player's data.

#include "battle/game_speed.h"
#include "battle_ui/hook.h"
#include "services/engine/ui/layout.h"

namespace engine {
class Button;
class Label;
class Sprite;
}  // namespace engine

class Toolbar : public engine::Layout {
  public:
    static Toolbar* create();
    const char* getTypeName() const override { return "Toolbar"; }

    void showPlayButton();
    void showPauseButton();
    void showSpeed(GameSpeed speed);

    void setSpeedVisible(bool visible);
    // Does nothing when no glove is active (the button was never built).
    void setGloveVisible(bool visible);
    void setContainerVisible(bool visible);
    void setPanVisible(bool visible);
    void setShieldVisible(bool visible);
    // After the stage has ended no button takes touches any more.
    void setButtonsEnabled(bool enabled);

    // Refreshes the three counts; -1 asks the player data store for the contained cost.
    void updateItems(int containedCost);

    float getFlameItemPositionX() const;
    float getShieldItemPositionX() const;

    // Raised when a touch on the button ends. The tutorial hook runs once after the flame or the shield
    // hook and is then cleared.
    Hook pauseHook;
    Hook speedHook;
    Hook flameItemHook;
    Hook shieldItemHook;
    Hook containerHook;
    Hook tutorialHook;

  protected:
    Toolbar() = default;
    bool init() override;

  private:
    // A button of the bar at (x, the bar's middle) that runs `onEnded` when a touch on it ends.
    engine::Button* addButton(const char* picture, float x, std::function<void()> onEnded);
    // The count label under a button.
    engine::Label* addCount(const engine::Button* button);
    void raiseTutorialHookOnce();
    // The full or empty container and its count.
    void showContainer(int containedCost);

    engine::Button* pauseButton = nullptr;
    engine::Button* speedButton = nullptr;
    engine::Button* gloveButton = nullptr;
    engine::Button* containerButton = nullptr;
    engine::Label* containerLabel = nullptr;
    engine::Button* flameButton = nullptr;
    engine::Label* flameLabel = nullptr;
    engine::Button* shieldButton = nullptr;
    engine::Label* shieldLabel = nullptr;

    template <typename T, typename... Args>
    friend T* engine::createWithInit(Args&&... args);
};
