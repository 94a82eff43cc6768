// The factories: each kind of box on its frame.

#include <cmath>

#include "data/game_control.h"
#include "data/record_lookup.h"
#include "services/confirmation_box.h"
#include "services/engine/assets/sprite_frame_cache.h"
#include "services/engine/core/log.h"
#include "services/engine/scene/label.h"
#include "services/engine/scene/sprite_scale9.h"
#include "services/engine/text/utf8.h"
#include "services/engine/ui/image_view.h"
#include "services/engine/ui/text_field.h"
#include "services/language_manager.h"
#include "services/text_placeholders.h"

namespace {

constexpr const char* kShopSheet = "spritemaps/ShopSpriteMap-0001.plist";
constexpr const char* kPosesSheet = "spritemaps/PosesSpriteMap-0001.plist";
constexpr float kMessageFontSize = 40.f;
constexpr float kLineFontSize = 30.f;
constexpr float kLineSpacing = 40.f;
constexpr float kPurchaseLineSpacing = 55.f;
const engine::Color4B kRed(255, 0, 0, 255);
const engine::Color4B kBlue(0, 0, 255, 255);
// With this anchor a label's y is its top edge, so text that wraps grows downwards from a fixed
// line.
const engine::Vec2 kTopCentre(0.5f, 1.f);

// The scale changes only how large the picture is drawn. The returned view still reports its
// unscaled content size, which the stage-rewards box uses to place its counts.
engine::ImageView* addPicture(engine::Node* parent, const std::string& frameName,
                              const engine::Vec2& position, float scale) {
    engine::ImageView* picture = engine::ImageView::create(frameName, engine::Widget::TextureResType::PLIST);
    picture->setPosition(position);
    picture->setScale(scale);
    parent->addChild(picture);
    return picture;
}

// Builds a frame name inside the shop sheet, not a file path, so the sheet must be loaded before
// the picture is created.
std::string itemPicture(const std::string& itemName) {
    return "Shop/Items/" + itemName + ".png";
}

// An empty panel of `size`, anchored at its centre at `position`.
engine::Layout* addPanel(engine::Node* parent, const engine::Size& size, const engine::Vec2& position) {
    engine::Layout* panel = engine::Layout::create();
    panel->setContentSize(size);
    panel->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    panel->setPosition(position);
    parent->addChild(panel);
    return panel;
}

// Where the stage-rewards box puts its items, as fractions of the item panel, for n entries.
std::vector<engine::Vec2> rewardItemSpots(size_t n) {
    // Never returns more spots than there are entries, and never more than four, so a caller can
    // use a spot's index to read the loot list. The y axis points up: with three entries two stand
    // in the lower row and the third is centred above them.
    switch (n) {
        case 0:
            return {};
        case 1:
            return {{0.5f, 0.5f}};
        case 2:
            return {{0.15f, 0.5f}, {0.75f, 0.5f}};
        case 3:
            return {{0.15f, 0.25f}, {0.75f, 0.25f}, {0.5f, 0.75f}};
        default:
            return {{0.15f, 0.25f}, {0.75f, 0.25f}, {0.15f, 0.75f}, {0.75f, 0.75f}};
    }
}

}  // namespace

// Both pictures share one spot at two thirds of the panel height, for example y = 400 in a panel
// 600 high. The backdrop is added first so that the item is drawn over it.
void ConfirmationBox::addLootBackdrop(const std::string& itemName) {
    const engine::Size& size = content->getContentSize();
    const engine::Vec2 spot(size.width / 2.f, size.height * 2.f / 3.f);
    addPicture(content, "Interface/Box/loot_bg.png", spot, 0.85f);
    addPicture(content, itemPicture(itemName), spot, 0.9f);
}

// The message wraps at the full panel width around a point two thirds up, clear of the buttons at
// the bottom. With `single` set, cancelText is ignored. Empty button texts fall back to the
// localized defaults.
ConfirmationBox* ConfirmationBox::createWithMessage(const std::string& message, bool single,
                                                    const std::string& confirmText,
                                                    const std::string& cancelText) {
    ConfirmationBox* box = createBox(AlertBoxSize::Small);
    if (!box) return nullptr;
    const engine::Size size = box->content->getContentSize();
    box->addText(box->content, message, box->mainFont, kMessageFontSize,
                 engine::Vec2(size.width / 2.f, size.height * 2.f / 3.f), size.width);
    if (single) {
        box->addSingleButton(20.f, confirmText);
    } else {
        box->addDoubleButtons(20.f, confirmText, cancelText);
    }
    return box;
}

ConfirmationBox* ConfirmationBox::createLootReceivedBox(const std::string& itemName,
                                                        const std::string& message) {
    ConfirmationBox* box = createBox(AlertBoxSize::Big);
    if (!box) return nullptr;
    // Has to come before addLootBackdrop, which looks up the item's frame in this sheet.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kShopSheet);
    const engine::Size size = box->content->getContentSize();
    box->addLootBackdrop(itemName);
    // The text is centred, so wrapping 50 short of the panel width leaves a margin of at least 25
    // on each side.
    box->addText(box->content, message, box->mainFont, kMessageFontSize,
                 engine::Vec2(size.width / 2.f, size.height / 3.f), size.width - 50.f);
    box->addSingleButton(30.f, "");
    return box;
}

ConfirmationBox* ConfirmationBox::createPackReceivedBox(const std::string& itemName,
                                                        const std::vector<std::string>& lines) {
    ConfirmationBox* box = createBox(AlertBoxSize::Big);
    if (!box) return nullptr;
    const engine::Size size = box->content->getContentSize();
    box->addLootBackdrop(itemName);
    // The panel's height follows the number of lines, and its centre stays at one third of the
    // box's content, so a longer list grows equally up and down. Nothing limits the count here, so
    // a long list would reach the backdrop above and the button below.
    engine::Layout* list = addPanel(
        box->content, engine::Size(size.width - 20.f, static_cast<float>(lines.size()) * kLineSpacing - 1.f),
        engine::Vec2(size.width / 2.f, size.height / 3.f));
    // y is the top edge of the next line and moves down by kLineSpacing each time. Three lines
    // give a height of 3 * 40 - 1 = 119 and tops at 119, 79 and 39.
    float y = std::trunc(list->getContentSize().height);
    for (const std::string& line : lines) {
        engine::Label* label = box->addText(list, line, box->mainFont, kLineFontSize,
                                            engine::Vec2(list->getContentSize().width / 2.f, y));
        label->setAnchorPoint(kTopCentre);
        y -= kLineSpacing;
    }
    box->addSingleButton(30.f, "");
    return box;
}

ConfirmationBox* ConfirmationBox::createPurchaseConfirmationBox(const std::string& itemName,
                                                                const std::string& title,
                                                                const std::string& price,
                                                                const std::string& quantity) {
    ConfirmationBox* box = createBox(AlertBoxSize::Big);
    if (!box) return nullptr;
    const engine::Size size = box->content->getContentSize();
    const float x = size.width / 2.f;
    // Base line for the texts. A content height of 700 gives 233.3 - 20, cut to 213. With a
    // quantity the title is at 268, the quantity at 213 and the price at 158; without one the
    // title moves down to 213, so no gap is left.
    const float b = std::trunc(size.height / 3.f - 20.f);
    box->addLootBackdrop(itemName);
    box->addText(box->content, title, box->purchaseFont, kMessageFontSize,
                 engine::Vec2(x, quantity.empty() ? b : b + kPurchaseLineSpacing));
    if (!quantity.empty()) {
        box->addText(box->content, quantity, box->purchaseFont, kMessageFontSize, engine::Vec2(x, b));
    }
    box->addText(box->content, price, box->purchaseFont, kMessageFontSize,
                 engine::Vec2(x, b - kPurchaseLineSpacing));
    box->addDoubleButtons(30.f, localizedText("shop_buy_confirm_button"),
                          localizedText("shop_buy_cancel_button"));
    return box;
}

ConfirmationBox* ConfirmationBox::createStageUnlockBox() {
    ConfirmationBox* box = createBox(AlertBoxSize::Small);
    if (!box) return nullptr;
    const engine::Size size = box->content->getContentSize();
    addPicture(box->content, "StageSelection/Other/unlockKey.png", engine::Vec2(size.width / 2.f, 300.f),
               0.6f);

    // The same string fills the placeholder and is searched for below, so the red range matches
    // the inserted price exactly, unit included.
    const std::string price = std::to_string(GameControl::getInstance()->getStageUnlockCost()) + " GG";
    const std::string question = fillPlaceholders(localizedText("stage_selection_unlock_stage"), {price});
    engine::Label* label = box->addText(box->content, question, box->mainFont, kMessageFontSize,
                                        engine::Vec2(size.width / 2.f, 190.f), size.width);
    // A translation without the price shows the question all black.
    const size_t priceByte = question.find(price);
    if (priceByte != std::string::npos) {
        // find returns a byte offset, while the label counts characters, so both start and length
        // are converted. In "¿50 GG?" the price starts at byte 2, because the first sign takes two
        // bytes in UTF-8, but at character 1; its length is 5.
        label->setTextColorRange(engine::charIndexFromByteOffset(question, priceByte),
                                 engine::utf8Length(price), kRed);
    }
    // The empty cancel text makes addButton use its default, confirmation_box_cancel.
    box->addDoubleButtons(20.f, localizedText("stage_selection_unlock"), "");
    return box;
}

ConfirmationBox* ConfirmationBox::createCodeInputBox() {
    ConfirmationBox* box = createBox(AlertBoxSize::Small);
    if (!box) return nullptr;
    const engine::Size size = box->content->getContentSize();
    box->addText(box->content, localizedText("reward_code_introduce"), box->mainFont, kMessageFontSize,
                 engine::Vec2(size.width / 2.f, 280.f), size.width);

    const engine::Size fieldSize(200.f, 80.f);
    engine::TextField* field = engine::TextField::create("", box->mainFont, 30.f);
    // Must be off before the size is set; otherwise the field would take its size from its text
    // and not keep the fixed 200 by 80.
    field->ignoreContentAdaptWithSize(false);
    field->setContentSize(fieldSize);
    field->setTextColor(engine::Color4B(0, 0, 0, 255));
    // The maximum length has an effect only while this switch is on.
    field->setMaxLengthEnabled(true);
    field->setMaxLength(kCodeMaxLength);
    field->setReturnType(engine::TextField::KeyboardReturnType::DONE);
    field->setPosition(engine::Vec2(size.width / 2.f, 165.f));
    if (engine::Scale9Sprite* background =
            engine::Scale9Sprite::createWithSpriteFrameName("Interface/gray.png")) {
        // Child positions count from the field's lower-left corner, so half the field size, (100,
        // 40), centres the background. The draw order of -1 puts it behind the typed text.
        background->setPreferredSize(fieldSize);
        background->setPosition(engine::Vec2(fieldSize.width / 2.f, fieldSize.height / 2.f));
        field->addChild(background, -1);
    }
    box->content->addChild(field);
    // Setting this pointer is what turns the box into a code box: confirm() then prefers
    // onCodeSubmitted, and press() detaches the keyboard. The field itself belongs to the content
    // panel, so the pointer is valid only as long as the box is.
    box->codeField = field;

    box->addDoubleButtons(20.f, localizedText("settings_reward_code_send"), "");
    return box;
}

ConfirmationBox* ConfirmationBox::createStageRewardsReceivedBox(const std::string& title,
                                                                const std::vector<Loot>& loot) {
    ConfirmationBox* box = createBox(AlertBoxSize::Big);
    if (!box) return nullptr;
    const engine::Size size = box->content->getContentSize();
    box->addText(box->content, title, box->mainFont, 50.f,
                 engine::Vec2(size.width / 2.f, size.height - 70.f));

    // The spots are fractions of this panel, not of the whole content. With a content of 500 by
    // 600 the panel is 450 by 360, and the spot (0.15, 0.25) lands at (67.5, 90).
    engine::Layout* items = addPanel(box->content, engine::Size(0.9f * size.width, 0.6f * size.height),
                                     engine::Vec2(size.width / 2.f, size.height / 2.f));
    const engine::Size panel = items->getContentSize();
    const std::vector<engine::Vec2> spots = rewardItemSpots(loot.size());
    // Runs over the spots and not the loot, which is what limits the box to four entries: with six
    // entries there are four spots, and the last two are not shown.
    for (size_t i = 0; i < spots.size(); ++i) {
        const engine::Vec2 spot(spots[i].x * panel.width, spots[i].y * panel.height);
        engine::ImageView* picture = addPicture(items, itemPicture(loot[i].first), spot, 0.8f);
        // The offset uses half the unscaled picture width, while the picture is drawn at 0.8. A
        // picture 100 wide reaches 40 from its centre and the count starts at 50, so the
        // difference serves as the gap.
        engine::Label* count =
            box->addText(items, std::to_string(loot[i].second), box->mainFont, kMessageFontSize,
                         engine::Vec2(spot.x + picture->getContentSize().width / 2.f, spot.y));
        // Anchored at its left edge, so a number with more digits grows away from the picture and
        // not over it.
        count->setAnchorPoint(engine::Vec2(0.f, 0.5f));
    }
    box->addSingleButton(30.f, "");
    return box;
}

ConfirmationBox* ConfirmationBox::createLevelUpBox(const std::string& student,
                                                   const std::map<std::string, std::string>& details) {
    ConfirmationBox* box = createBox(AlertBoxSize::Big);
    if (!box) return nullptr;
    // Loaded here, before the student's picture is looked up, so callers need not have the poses
    // sheet ready.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kPosesSheet);
    const engine::Size size = box->content->getContentSize();

    const std::string& name = recordOf(GameControl::getInstance()->student_profiles, student).name_primary;
    engine::Label* title =
        box->addText(box->content, fillPlaceholders(localizedText("student_level_up"), {name}), box->mainFont,
                     kMessageFontSize, engine::Vec2(size.width / 2.f, size.height - 50.f), size.width - 70.f);
    // Pins the top of the title 50 below the panel's top edge, so a long name that wraps to a
    // second line extends downwards.
    title->setAnchorPoint(kTopCentre);

    addPicture(box->content, "Poses/students/" + student + ".png",
               engine::Vec2(0.2f * size.width, 0.5f * size.height), 1.f);

    // With no entries the height formula below would give 0 * 40 - 10 = -10, so the panel is left
    // out and the box shows only the title, the picture and the button.
    if (!details.empty()) {
        engine::Layout* list = addPanel(
            box->content, engine::Size(270.f, static_cast<float>(details.size()) * kLineSpacing - 10.f),
            engine::Vec2(0.66f * size.width, 0.5f * size.height));
        // Top edge of the first line. Three entries give a height of 3 * 40 - 10 = 110 and tops at
        // 110, 70 and 30.
        float y = list->getContentSize().height;
        // The map is sorted by key, and the keys are localized names, so the order of the lines
        // can differ between languages.
        for (const auto& [key, value] : details) {
            engine::log("KEY:%s - VALUE:%s", key.c_str(), value.c_str());
            // The key is compared exactly, so it must stay the untranslated "PERK". That entry
            // shows its value alone and in blue; any other reads like "key: value" in black.
            const bool perk = key == "PERK";
            engine::Label* line =
                box->addText(list, perk ? value : key + ": " + value, box->detailFont, kLineFontSize,
                             engine::Vec2(list->getContentSize().width / 2.f, y));
            line->setAnchorPoint(kTopCentre);
            if (perk) line->setTextColor(kBlue);
            y -= kLineSpacing;
        }
    }
    box->addSingleButton(75.f, "");
    return box;
}
