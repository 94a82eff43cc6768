/*
 * Makes a text label into a menu entry that takes the label's size, is tinted by its enabled state
 * and grows while held. Both colours are stored here and showColor() picks the one in force, so
 * each change of a colour or of the enabled flag ends there.
 */
#include "services/engine/ui/menu_item_label.h"

#include "services/engine/core/log.h"
#include "services/engine/scene/label.h"

namespace engine {

MenuItemLabel* MenuItemLabel::create(Label* label, Callback callback) {
    return createWithInit<MenuItemLabel>(label, std::move(callback));
}

bool MenuItemLabel::init(Label* label, Callback callback) {
    if (!label) {
        log("MenuItemLabel: no label given; create the label first");
        return false;
    }
    if (!MenuItem::init()) return false;
    // Taken before removeFromParent(), since the old parent may be the label's last owner.
    label_ = label;
    label->removeFromParent();
    label->setAnchorPoint(Vec2());
    label->setPosition(Vec2());
    addChild(label);
    setContentSize(label->getContentSize());
    setCallback(std::move(callback));
    return true;
}

void MenuItemLabel::setString(const std::string& text) {
    label_->setString(text);
    setContentSize(label_->getContentSize());
}

const std::string& MenuItemLabel::getString() const {
    return label_->getString();
}

void MenuItemLabel::setColor(const Color3B& color) {
    color_ = color;
    showColor();
}

void MenuItemLabel::setDisabledColor(const Color3B& color) {
    disabledColor_ = color;
    showColor();
}

void MenuItemLabel::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    showColor();
}

void MenuItemLabel::showColor() {
    // Calls the base setter, because this class's own setColor() would overwrite color_ and call
    // back here without end.
    MenuItem::setColor(isEnabled() ? color_ : disabledColor_);
}

void MenuItemLabel::selected() {
    // A repeated call would save the enlarged scale as the normal one: 1 grows to 1.2, then to
    // 1.44, and unselected() would return to 1.2.
    if (!isEnabled() || isSelected()) return;
    MenuItem::selected();
    unselectedScale_ = getScale();
    setScale(unselectedScale_ * kSelectedZoom);
}

void MenuItemLabel::unselected() {
    if (!isSelected()) return;
    MenuItem::unselected();
    setScale(unselectedScale_);
}

}  // namespace engine
