#pragma once
// The pause and defeat menu over the battle: restart, back to the stage map, and continue (resume, or
// after a defeat pay gold to go on). Tapping the dark surround hides the menu to look at the field.

#include <string>

#include "battle_ui/hook.h"
#include "services/engine/ui/layout.h"

namespace engine {
class Label;
class Menu;
class MenuItemLabel;
class Sprite;
}  // namespace engine

class ConfirmationBox;

class PauseBox : public engine::Layout {
  public:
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
    // Which items the menu offers now; rebuilt when that changes.
    bool offersRestart() const;
    void buildMenu();
    engine::MenuItemLabel* addItem(const std::string& key, void (PauseBox::*action)());
    // The continue item's and the gold text's colours and the gold text's visibility for the mode.
    void showMode();
    // The menu with its background, or the hint over the bare field.
    void showMenu(bool shown);

    // Menu actions. Each hides the menu; none runs while a confirmation is open.
    bool beginAction();
    void askToRestart();
    void askToLeave();
    void continueGame();
    // A question whose yes raises `hook` and whose no brings the menu back.
    void ask(const std::string& message, Hook PauseBox::*hook);
    // A notice whose closing brings the menu back.
    void tell(const std::string& message);
    // The confirmation box with the block raised, or nothing (the menu is back).
    ConfirmationBox* openConfirmation(const std::string& message, bool single);

    engine::Layout* menuPanel = nullptr;
    engine::Menu* menu = nullptr;
    engine::Sprite* background = nullptr;
    engine::Label* hintLabel = nullptr;
    engine::MenuItemLabel* continueItem = nullptr;
    engine::Label* goldText = nullptr;
    // The menu entry around the gold text, so that touching the text continues.
    engine::MenuItemLabel* goldItem = nullptr;
    bool restartOffered = false;
    bool defeated = false;
    bool hasGold = false;
    bool confirmationOpen = false;

    template <typename T, typename... Args>
    friend T* engine::createWithInit(Args&&... args);
};
