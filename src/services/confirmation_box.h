#pragma once
// The game's one modal box: a full-screen layer that swallows every touch, a framed panel in the middle
// with some content, and one or two buttons. Each kind of box has its own factory; the caller adds the
// returned box to its scene (as a rule at draw order 1136, over everything else) and assigns the hooks
// its buttons run.
//
// Pressing a button closes the box, in this order: the button disables itself (a second press cannot
// reach it), the hook runs (an empty hook is skipped) while the box is still in the scene, so a hook may
// add a new box; then the box removes itself and gives the advertising banner back. A hook may also
// reassign the box's hooks: the running one is a copy.
//
// Banner: the banner is hidden while at least one box is open (see BannerHold). It is shown again when
// the last open box closes, so a hook that opens the next box keeps it hidden, and a box that goes away
// with its scene without being answered still gives it back.
//
// Display texts that hold a placeholder are filled with fillPlaceholders, never handed to printf: the
// language files may be downloaded copies.
//
// Pictures are frames of loaded sheets. The frame, buttons, backdrops and pictures are image views and
// buttons that simply stay empty when a frame is missing; the stage-rewards and level-up boxes lay out
// with the picture's size, which is then zero.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/stage_rewards.h"
#include "services/alert_box_size.h"
#include "services/banner_hold.h"
#include "services/engine/ui/layout.h"

namespace engine {
class Button;
class Label;
class TextField;
}  // namespace engine

class ConfirmationBox : public engine::Layout {
  public:
    // Whole-screen size of the box.
    static constexpr float kScreenWidth = 640.f;
    static constexpr float kScreenHeight = 1136.f;
    // The longest reward code the code-input box takes, in characters.
    static constexpr int kCodeMaxLength = 8;

    static ConfirmationBox* createWithMessage(const std::string& message, bool single,
                                              const std::string& confirmText, const std::string& cancelText);
    // Loads the shop sheet when it is not loaded.
    static ConfirmationBox* createLootReceivedBox(const std::string& itemName, const std::string& message);
    // Expects the shop sheet to be loaded.
    static ConfirmationBox* createPackReceivedBox(const std::string& itemName,
                                                  const std::vector<std::string>& lines);
    // Expects the shop sheet to be loaded. An empty quantity leaves its line out.
    static ConfirmationBox* createPurchaseConfirmationBox(const std::string& itemName,
                                                          const std::string& title, const std::string& price,
                                                          const std::string& quantity);
    // The price is GameControl::getStageUnlockCost(), coloured red inside the question.
    static ConfirmationBox* createStageUnlockBox();
    // The confirm button hands the typed code to onCodeSubmitted (onConfirm when that is not set).
    static ConfirmationBox* createCodeInputBox();
    // Shows the first four entries; an empty list shows the title and the button only. Expects the shop
    // sheet to be loaded.
    static ConfirmationBox* createStageRewardsReceivedBox(const std::string& title,
                                                          const std::vector<Loot>& loot);
    // `details`: localized stat name -> printed gain, in key order; "PERK" holds a perk's text.
    static ConfirmationBox* createLevelUpBox(const std::string& student,
                                             const std::map<std::string, std::string>& details);

    const char* getTypeName() const override { return "ConfirmationBox"; }

    // Run by the confirm button (or the only button).
    std::function<void()> onConfirm;
    // Run by the confirm button of the code-input box with the typed text, instead of onConfirm.
    std::function<void(const std::string&)> onCodeSubmitted;
    // Run by the cancel button.
    std::function<void()> onCancel;

    // The inner panel holding the content; its size is the box size of the frame.
    engine::Layout* content = nullptr;
    // Only in the code-input box.
    engine::TextField* codeField = nullptr;
    std::string mainFont;
    std::string purchaseFont;
    std::string detailFont;

  protected:
    ConfirmationBox() = default;

    // The full-screen layer, the fonts, the banner hold, the frame picture and `content`.
    bool initBox(AlertBoxSize size);
    void addSingleButton(float y, const std::string& text);
    void addDoubleButtons(float y, const std::string& confirmText, const std::string& cancelText);

  private:
    // A new box with its frame, or nothing.
    static ConfirmationBox* createBox(AlertBoxSize size);
    // The loot backdrop with the item picture on it.
    void addLootBackdrop(const std::string& itemName);
    // A black label in `font`, its text centred both ways, added to `parent` at `position`.
    engine::Label* addText(engine::Node* parent, const std::string& text, const std::string& font, float size,
                           const engine::Vec2& position, float maxLineWidth = 0.f);
    engine::Button* addButton(const std::string& picture, const std::string& pressedPicture,
                              const std::string& text, const std::string& defaultTextKey);
    void confirm();
    // The press sequence shared by every button.
    void press(engine::Button* button, const std::function<void()>& hook);

    std::unique_ptr<BannerHold> bannerHold_;
};
