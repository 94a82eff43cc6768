// The frame and the buttons every kind of box is built from.

#include "services/confirmation_box.h"

#include "services/engine/assets/sprite_frame_cache.h"
#include "services/engine/scene/label.h"
#include "services/engine/ui/button.h"
#include "services/engine/ui/image_view.h"
#include "services/engine/ui/text_field.h"
#include "services/language_manager.h"

namespace {

constexpr const char* kInterfaceSheet = "spritemaps/InterfaceSpriteMap-0001.plist";
constexpr float kFrameScale = 0.9f;
constexpr float kButtonScale = 1.1f;
constexpr float kButtonFontSize = 30.f;
constexpr float kButtonGap = 15.f;
// On a scale of 0 to 255, so the black veil is about 39 percent opaque (100 / 255) and the scene
// stays visible behind the box.
constexpr uint8_t kVeilOpacity = 100;
const engine::Color4B kBlack(0, 0, 0, 255);

}  // namespace

// Building takes two steps because initBox can fail. A failed box is deleted directly, as it is
// not in the autorelease pool yet. A good one is returned autoreleased, so the caller must add it
// to a scene or retain it before the pool is next drained.
ConfirmationBox* ConfirmationBox::createBox(AlertBoxSize size) {
    auto* box = new ConfirmationBox();
    if (!box->initBox(size)) {
        delete box;
        return nullptr;
    }
    box->autorelease();
    return box;
}

bool ConfirmationBox::initBox(AlertBoxSize size) {
    if (!Layout::init()) return false;

    LanguageManager* language = LanguageManager::getInstance();
    mainFont = language->getFontName(FontType::BoxMessage);
    purchaseFont = language->getFontName(FontType::BoxBold);
    detailFont = language->getFontName(FontType::BoxPlain);

    // Taken only after the base init succeeded, so a failed init leaves the banner alone. The box
    // owns the hold, so destroying the box releases it even when no button was pressed.
    bannerHold_ = std::make_unique<BannerHold>();
    // The frame and button pictures are looked up by name in this sheet, so it has to be loaded
    // before any of them is created.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kInterfaceSheet);

    setTouchEnabled(true);
    setAnchorPoint(engine::Vec2(0.f, 0.f));
    setContentSize(engine::Size(kScreenWidth, kScreenHeight));
    setBackGroundColorType(BackGroundColorType::SOLID);
    setBackGroundColor(engine::Color3B(0, 0, 0));
    setBackGroundColorOpacity(kVeilOpacity);

    const engine::Vec2 centre(kScreenWidth / 2.f, kScreenHeight / 2.f);
    engine::ImageView* frame =
        engine::ImageView::create(alertBoxFramePicture(size), engine::Widget::TextureResType::PLIST);
    frame->setPosition(centre);
    frame->setScale(kFrameScale);
    addChild(frame);

    // The panel is a sibling of the frame, not its child, so kFrameScale does not shrink it. The
    // factories position their items from its lower-left corner.
    content = engine::Layout::create();
    content->setContentSize(alertBoxContentSize(size));
    content->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    content->setPosition(centre);
    addChild(content);
    return true;
}

engine::Label* ConfirmationBox::addText(engine::Node* parent, const std::string& text,
                                        const std::string& font, float size, const engine::Vec2& position,
                                        float maxLineWidth) {
    engine::Label* label = engine::Label::createWithTTF(
        text, font, size, maxLineWidth, engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    label->setTextColor(kBlack);
    label->setPosition(position);
    parent->addChild(label);
    return label;
}

engine::Button* ConfirmationBox::addButton(const std::string& picture, const std::string& pressedPicture,
                                           const std::string& text, const std::string& defaultTextKey) {
    engine::Button* button =
        engine::Button::create(picture, pressedPicture, "", engine::Widget::TextureResType::PLIST);
    button->setScale(kButtonScale);
    // An empty text selects the localized default, so a factory that passes "" to addSingleButton
    // gets the text stored under confirmation_box_confirm.
    button->setTitleText(text.empty() ? LanguageManager::getInstance()->getStringForKey(defaultTextKey)
                                      : text);
    button->setTitleFontName(mainFont);
    button->setTitleFontSize(kButtonFontSize);
    button->setTitleColor(engine::Color3B(0, 0, 0));
    content->addChild(button);
    return button;
}

void ConfirmationBox::addSingleButton(float y, const std::string& text) {
    engine::Button* button = addButton("Interface/Box/long_button.png", "Interface/Box/long_button-on.png",
                                       text, "confirmation_box_confirm");
    button->setAnchorPoint(engine::Vec2(0.5f, 0.f));
    button->setPosition(engine::Vec2(content->getContentSize().width / 2.f, y));
    // The button is a descendant of the box and holds this listener, so the captured pointers do
    // not outlive their objects while the box is in use.
    button->addTouchEventListener([this, button](engine::Ref*, engine::Widget::TouchEventType type) {
        if (type == engine::Widget::TouchEventType::ENDED) press(button, [this]() { confirm(); });
    });
}

void ConfirmationBox::addDoubleButtons(float y, const std::string& confirmText,
                                       const std::string& cancelText) {
    const float middle = content->getContentSize().width / 2.f;
    engine::Button* confirmButton =
        addButton("Interface/Box/short_button.png", "Interface/Box/short_button-on.png", confirmText,
                  "confirmation_box_confirm");
    confirmButton->setAnchorPoint(engine::Vec2(0.f, 0.f));
    // The inner edges of the two buttons sit kButtonGap from the middle. In a panel 400 wide the
    // middle is 200, confirm starts at 215 and cancel ends at 185, which leaves 30 between them.
    confirmButton->setPosition(engine::Vec2(middle + kButtonGap, y));
    confirmButton->addTouchEventListener(
        [this, confirmButton](engine::Ref*, engine::Widget::TouchEventType type) {
            if (type == engine::Widget::TouchEventType::ENDED) press(confirmButton, [this]() { confirm(); });
        });

    engine::Button* cancelButton =
        addButton("Interface/Box/short_button.png", "Interface/Box/short_button-on.png", cancelText,
                  "confirmation_box_cancel");
    cancelButton->setAnchorPoint(engine::Vec2(1.f, 0.f));
    cancelButton->setPosition(engine::Vec2(middle - kButtonGap, y));
    cancelButton->addTouchEventListener(
        [this, cancelButton](engine::Ref*, engine::Widget::TouchEventType type) {
            // onCancel is read at the moment of the press, so the caller can still assign it after
            // the factory has returned.
            if (type == engine::Widget::TouchEventType::ENDED) press(cancelButton, onCancel);
        });
}

void ConfirmationBox::confirm() {
    // Both parts are needed: a box without a field, or a code box whose submit hook is unset,
    // falls through to onConfirm.
    if (codeField && onCodeSubmitted) {
        // A copy: the hook may reassign the box's hooks.
        const std::function<void(const std::string&)> submit = onCodeSubmitted;
        submit(codeField->getString());
        return;
    }
    const std::function<void()> run = onConfirm;
    if (run) run();
}

void ConfirmationBox::press(engine::Button* button, const std::function<void()>& hook) {
    // Removing the box frees it; it must live until the banner is given back.
    engine::RefPtr<ConfirmationBox> keep(this);
    button->setEnabled(false);
    // `hook` can refer to the onCancel member itself. Without the copy, a hook that assigns
    // onCancel would destroy the function that is still running.
    const std::function<void()> run = hook;
    if (run) run();
    // Comes after the hook, which may need the typed text, and before the removal, so the keyboard
    // is let go while the field is still in the scene.
    if (codeField) codeField->detachWithIME();
    removeFromParent();
    // If the hook opened another box, the count is 2 here and drops to 1, so the banner stays
    // hidden; otherwise it drops from 1 to 0 and the banner returns. The release in the destructor
    // then finds held_ false and changes nothing.
    bannerHold_->release();
}
