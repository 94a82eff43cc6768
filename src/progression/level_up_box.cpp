/*
 * Builds the level-up screen, then keeps its labels in step with the selected student and the
 * shared experience. The init method creates all widgets first and fills them afterwards, because
 * the update methods write straight to the label and button pointers. Arrow presses go through
 * selectNeighbour to showStudentStats, which stores the student and redraws the panel through
 * updateStudentStats. A level-up press pays first, then raises the level, then runs the same
 * redraw again. An empty student_ means nobody is selected, and the methods that need a student
 * return early on it.
 */
#include "progression/level_up_box.h"

#include "data/game_control.h"
#include "data/record_lookup.h"
#include "data/student_level_stats.h"
#include "services/audio_manager.h"
#include "services/confirmation_box.h"
#include "services/engine/assets/sprite_frame_cache.h"
#include "services/engine/core/log.h"
#include "services/engine/scene/label.h"
#include "services/engine/storage/user_default.h"
#include "services/engine/ui/button.h"
#include "services/engine/ui/image_view.h"
#include "services/language_manager.h"
#include "services/printed_number.h"
#include "services/text_placeholders.h"

namespace {

// These sheets hold the frames that the widgets below look up by name, so they have to be in the
// frame cache before the first widget is created.
constexpr const char* kSheets[] = {
    "spritemaps/InterfaceSpriteMap-0001.plist",
    "spritemaps/LevelUpSpriteMap-0001.plist",
    "spritemaps/PortraitsSpriteMap-0001.plist",
};
constexpr const char* kAutoLevelUpKey = "auto_level_up";
// Draw order of the message and result boxes inside this box; it puts them above the picture and
// the content panel, which are added without an order of their own.
constexpr int kOverlayZOrder = 1136;

constexpr float kScreenWidth = 640.f;
constexpr float kScreenHeight = 1136.f;
constexpr uint8_t kSurroundOpacity = 100;
constexpr float kPictureScale = 0.9f;
constexpr float kContentWidth = 480.f;
constexpr float kContentHeight = 750.f;

// Places inside the content panel (its lower-left corner is the origin).
constexpr float kLeft = 30.f;
// Half of 480, so x = 240 is the panel's vertical centre line. The arrows stand at 240 - 165 = 75
// and 240 + 165 = 405.
constexpr float kMiddle = kContentWidth / 2.f;
constexpr float kValueX = 300.f;
constexpr float kTitleY = 700.f;
constexpr float kExperienceY = 640.f;
constexpr float kModeY = 582.f;
constexpr float kModeLabelGap = 75.f;
constexpr float kStatsBoxY = 442.f;
constexpr float kArrowGap = 165.f;
constexpr float kPortraitScale = 0.7f;
constexpr float kNameY = 318.f;
constexpr float kLevelY = 286.f;
constexpr float kFirstRowY = 246.f;
constexpr float kRowSpacing = 36.f;
constexpr float kRowValueX = 250.f;
constexpr float kPriceY = 96.f;
constexpr float kLevelUpButtonY = 42.f;
constexpr float kCloseButtonInset = 30.f;
// Between a row's current value, its small arrow and its next value.
constexpr float kRowGap = 2.f;

constexpr float kTitleSize = 60.f;
constexpr float kLineSize = 30.f;
constexpr float kRowSize = 25.f;

const engine::Color4B kBlack(0, 0, 0, 255);

// Text keys of the four rows from top to bottom. The order has to match the values returned by
// rowTexts, since both are paired with rows_ by index alone. The keys also become part of the row
// widgets' names.
const char* const kStatKeys[] = {"level_up_box_stat_power", "level_up_box_stat_attack_speed",
                                 "level_up_box_stat_range", "level_up_box_stat_hp"};

// The four displayed values of a stats row set, in row order.
std::vector<std::string> rowTexts(const StudentLevelStats& stats) {
    // The second value, shown under the attack speed key, is the cooldown with three decimals and
    // an "s", so a smaller number means faster attacks.
    return {printedNumber("%i", stats.power), printedNumber("%.3fs", static_cast<double>(stats.cooldown)),
            printedNumber("%i", stats.range), printedNumber("%i", stats.hp)};
}

// Filters the unlocked characters by name; the two names here never enter students_, so the arrows
// cannot reach them.
bool listedInBox(const std::string& name) {
    return name != "shujinkou" && name != "nakamura";
}

}  // namespace

LevelUpBox* LevelUpBox::create() {
    return engine::createWithInit<LevelUpBox>();
}

// The order matters: addLabel uses font_, widgets need the loaded sheets, addContent puts its
// widgets into the content_ panel made by addSurround, and the mode, experience and stats calls
// write to widgets made by addContent.
bool LevelUpBox::init() {
    if (!Layout::init()) return false;
    font_ = LanguageManager::getInstance()->getFontName(FontType::Interface);
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    for (const char* sheet : kSheets) {
        // A sheet that another screen has already loaded is left as it is.
        if (!frames->isSpriteFramesWithFileLoaded(sheet)) frames->addSpriteFramesWithFile(sheet);
    }

    addSurround();
    addContent();

    GameControl* game = GameControl::getInstance();
    for (const std::string& name : game->getUnlockedCharacters()) {
        if (listedInBox(name)) students_.push_back(name);
    }
    // With no saved choice the box starts in manual mode. The call only shows and stores the mode;
    // saving it is left to toggleMode.
    setLevelUpMode(engine::UserDefault::getInstance()->getBoolForKey(kAutoLevelUpKey, false)
                       ? LevelUpMode::Auto
                       : LevelUpMode::Manual);
    updateExperience();
    if (students_.empty()) {
        showNoStudent();
    } else {
        // The first student matches the initial selected_ of 0, so the first arrow press moves on
        // from the student on show.
        showStudentStats(students_.front());
    }
    return true;
}

// Makes the box itself the dark surround and creates the picture and the content panel as its
// children. The panel is a sibling of the picture, not its child, so the picture's 0.9 scale does
// not shrink the text.
void LevelUpBox::addSurround() {
    setAnchorPoint(engine::Vec2(0.f, 0.f));
    setPosition(engine::Vec2(0.f, 0.f));
    setContentSize(engine::Size(kScreenWidth, kScreenHeight));
    setBackGroundColorType(BackGroundColorType::SOLID);
    setBackGroundColor(engine::Color3B(0, 0, 0));
    setBackGroundColorOpacity(kSurroundOpacity);
    setTouchEnabled(true);
    // The picture swallows the touches that begin on it; one that begins on the surround and is released
    // over the picture does not close the box either.
    addClickEventListener([this](engine::Ref*) {
        if (!picture_->hitTest(getTouchEndPosition())) closeBox();
    });

    const engine::Vec2 centre(kScreenWidth / 2.f, kScreenHeight / 2.f);
    picture_ = engine::ImageView::create("Interface/Box/big_bg.png", engine::Widget::TextureResType::PLIST);
    picture_->setPosition(centre);
    picture_->setScale(kPictureScale);
    // Touch has to be on for the picture to catch touches; otherwise a tap beginning on it would
    // go to the surround.
    picture_->setTouchEnabled(true);
    addChild(picture_);

    content_ = engine::Layout::create();
    content_->setContentSize(engine::Size(kContentWidth, kContentHeight));
    content_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // Centred on (320, 568), the 480 by 750 panel has its lower-left corner at (80, 193) on the
    // surround; the place constants count from there.
    content_->setPosition(centre);
    addChild(content_);
}

void LevelUpBox::addContent() {
    addLabel(localizedText("level_up_box_title"), kTitleSize, kMiddle, kTitleY, true);
    addExperienceRow();
    addModeSwitch();
    addStudentPanel();
    addStatRows();
    addPriceRow();
    addCloseButton();
    addLevelUpButton();
}

// Every label of the panel goes through here, so they share one font and colour. Vertically the
// anchor is the middle, so y is the centre of the text line. The content panel must already exist.
engine::Label* LevelUpBox::addLabel(const std::string& text, float size, float x, float y, bool centred) {
    engine::Label* label = engine::Label::createWithTTF(text, font_, size);
    label->setTextColor(kBlack);
    label->setAnchorPoint(engine::Vec2(centred ? 0.5f : 0.f, 0.5f));
    label->setPosition(engine::Vec2(x, y));
    content_->addChild(label);
    return label;
}

void LevelUpBox::addExperienceRow() {
    addLabel(localizedText("level_up_box_current_experience"), kLineSize, kLeft, kExperienceY);
    experienceLabel_ = addLabel("", kLineSize, kValueX, kExperienceY);
    experienceLabel_->setName("experience");
}

void LevelUpBox::addModeSwitch() {
    engine::Label* manual =
        addLabel(localizedText("level_up_box_mode_manual"), kLineSize, kMiddle - kModeLabelGap, kModeY);
    // Anchored on its right side, the manual label ends at 240 - 75 = 165, while the auto label
    // begins at 315. Both texts therefore keep the same distance from the switch whatever their
    // length in the current language.
    manual->setAnchorPoint(engine::Vec2(1.f, 0.5f));
    addLabel(localizedText("level_up_box_mode_auto"), kLineSize, kMiddle + kModeLabelGap, kModeY);

    modeSwitch_ =
        engine::Button::create("LevelUp/switch_left.png", "", "", engine::Widget::TextureResType::PLIST);
    modeSwitch_->setName("mode_switch");
    modeSwitch_->setPosition(engine::Vec2(kMiddle, kModeY));
    modeSwitch_->addClickEventListener([this](engine::Ref*) { toggleMode(); });
    content_->addChild(modeSwitch_);
}

void LevelUpBox::addStudentPanel() {
    auto* statsBox =
        engine::ImageView::create("LevelUp/stats_box.png", engine::Widget::TextureResType::PLIST);
    statsBox->setPosition(engine::Vec2(kMiddle, kStatsBoxY));
    content_->addChild(statsBox);

    // This frame is only a first picture: showStudentStats replaces it and showNoStudent hides it.
    portrait_ =
        engine::ImageView::create("Portraits/Medium/umehara.png", engine::Widget::TextureResType::PLIST);
    portrait_->setName("portrait");
    portrait_->setPosition(engine::Vec2(kMiddle, kStatsBoxY));
    portrait_->setScale(kPortraitScale);
    content_->addChild(portrait_);

    leftArrow_ =
        engine::Button::create("LevelUp/arrow_left.png", "", "", engine::Widget::TextureResType::PLIST);
    leftArrow_->setName("arrow_left");
    leftArrow_->setPosition(engine::Vec2(kMiddle - kArrowGap, kStatsBoxY));
    leftArrow_->addClickEventListener([this](engine::Ref*) {
        engine::log("Left");
        selectNeighbour(-1);
    });
    content_->addChild(leftArrow_);

    rightArrow_ =
        engine::Button::create("LevelUp/arrow_right.png", "", "", engine::Widget::TextureResType::PLIST);
    rightArrow_->setName("arrow_right");
    rightArrow_->setPosition(engine::Vec2(kMiddle + kArrowGap, kStatsBoxY));
    rightArrow_->addClickEventListener([this](engine::Ref*) {
        engine::log("Right");
        selectNeighbour(1);
    });
    content_->addChild(rightArrow_);

    // The name and level stay empty until showStudentStats fills them, and remain so when there is
    // no student.
    nameLabel_ = addLabel("", kLineSize, kMiddle, kNameY, true);
    nameLabel_->setName("name");
    levelLabel_ = addLabel("", kRowSize, kMiddle, kLevelY, true);
    levelLabel_->setName("level");
}

void LevelUpBox::addStatRows() {
    // The four rows stand at y = 246, 210, 174 and 138. The count has to agree with kStatKeys,
    // rows_ and the values from rowTexts.
    for (int i = 0; i < 4; ++i) {
        const float y = kFirstRowY - kRowSpacing * static_cast<float>(i);
        addLabel(localizedText(kStatKeys[i]), kRowSize, kLeft, y);
        StatRow& row = rows_[i];
        row.current = addLabel("", kRowSize, kRowValueX, y);
        row.current->setName(std::string("current_") + kStatKeys[i]);
        row.arrow =
            engine::ImageView::create("LevelUp/arrow_small.png", engine::Widget::TextureResType::PLIST);
        row.arrow->setName(std::string("arrow_") + kStatKeys[i]);
        row.arrow->setAnchorPoint(engine::Vec2(0.f, 0.5f));
        // Arrow and next value start at the same x as the current value; setStatRow moves them
        // once the width of the text is known.
        row.arrow->setPosition(engine::Vec2(kRowValueX, y));
        content_->addChild(row.arrow);
        row.next = addLabel("", kRowSize, kRowValueX, y);
        row.next->setName(std::string("next_") + kStatKeys[i]);
    }
}

void LevelUpBox::addPriceRow() {
    addLabel(localizedText("level_up_box_required_experience"), kLineSize, kLeft, kPriceY);
    priceLabel_ = addLabel("", kLineSize, kValueX, kPriceY);
    priceLabel_->setName("price");
}

void LevelUpBox::addCloseButton() {
    engine::Button* closeButton =
        engine::Button::create("LevelUp/close_button.png", "", "", engine::Widget::TextureResType::PLIST);
    closeButton->setName("close_button");
    closeButton->setPosition(
        engine::Vec2(kContentWidth - kCloseButtonInset, kContentHeight - kCloseButtonInset));
    closeButton->addClickEventListener([this](engine::Ref*) { closeBox(); });
    content_->addChild(closeButton);
}

void LevelUpBox::addLevelUpButton() {
    levelUpButton_ =
        engine::Button::create("Interface/Box/short_button.png", "Interface/Box/short_button-on.png", "",
                               engine::Widget::TextureResType::PLIST);
    levelUpButton_->setName("level_up_button");
    levelUpButton_->setPosition(engine::Vec2(kMiddle, kLevelUpButtonY));
    levelUpButton_->setTitleText(localizedText("level_up_box_level_up_button"));
    levelUpButton_->setTitleFontName(font_);
    levelUpButton_->setTitleFontSize(kLineSize);
    levelUpButton_->setTitleColor(engine::Color3B(0, 0, 0));
    levelUpButton_->addClickEventListener([this](engine::Ref*) { pressLevelUp(); });
    content_->addChild(levelUpButton_);
}

// Changes the switch picture and mode_ together. An unknown value is logged and leaves both as
// they were. The preference is not written here, so calling this from outside changes only the
// open box.
void LevelUpBox::setLevelUpMode(LevelUpMode mode) {
    switch (mode) {
        case LevelUpMode::Auto:
            engine::log("LevelUpBox: Auto Mode");
            modeSwitch_->loadTextureNormal("LevelUp/switch_right.png", engine::Widget::TextureResType::PLIST);
            break;
        case LevelUpMode::Manual:
            engine::log("LevelUpBox: Manual Mode");
            modeSwitch_->loadTextureNormal("LevelUp/switch_left.png", engine::Widget::TextureResType::PLIST);
            break;
        default:
            engine::log("LevelUpBox: Invalid mode!");
            return;
    }
    mode_ = mode;
}

// Flips the mode and saves it at once, so the next box opened starts with the same choice.
void LevelUpBox::toggleMode() {
    engine::log("TOGGLE");
    const bool toAuto = mode_ != LevelUpMode::Auto;
    setLevelUpMode(toAuto ? LevelUpMode::Auto : LevelUpMode::Manual);
    engine::log(toAuto ? "Auto Level On" : "Auto Level Off");
    engine::UserDefault::getInstance()->setBoolForKey(kAutoLevelUpKey, toAuto);
}

void LevelUpBox::selectNeighbour(int step) {
    if (students_.empty()) return;
    const int count = static_cast<int>(students_.size());
    // Adding count before the remainder keeps the index from going negative. With three students,
    // left from 0 gives (0 - 1 + 3) % 3 = 2, and right from 2 gives (2 + 1 + 3) % 3 = 0. This
    // holds for steps no smaller than -count.
    selected_ = (selected_ + step + count) % count;
    showStudentStats(students_[static_cast<size_t>(selected_)]);
}

// Makes the student the one that later refreshes and level-up presses act on. It does not touch
// selected_, so the arrows keep counting from their own index.
void LevelUpBox::showStudentStats(const std::string& student) {
    engine::log("Showing stats for: %s", student.c_str());
    student_ = student;
    nameLabel_->setString(recordOf(GameControl::getInstance()->student_profiles, student).name_primary);
    portrait_->loadTexture("Portraits/Medium/" + student + ".png", engine::Widget::TextureResType::PLIST);
    portrait_->setVisible(true);
    updateStudentStats();
}

// Redraws everything that depends on the student's level, reading the level afresh from
// GameControl each time.
void LevelUpBox::updateStudentStats() {
    if (student_.empty()) return;
    GameControl* game = GameControl::getInstance();
    const int level = game->getCharacterCurrentExpLevel(student_);
    const int maxLevel = game->getCharacterMaxExpLevel(student_);
    engine::log("Stats updated for student: %s(%i/%i)", student_.c_str(), level, maxLevel);

    // Levels are counted from 0 inside the game and from 1 on screen, so stored level 0 is shown
    // as 1.
    levelLabel_->setString(
        fillPlaceholders(localizedText("level_up_box_current_level"), {std::to_string(level + 1)}));
    const bool maxed = level >= maxLevel;
    const std::vector<std::string> now = rowTexts(studentLevelStats(student_, level));
    // At the top level the current texts are reused, so no stats are requested for a level beyond
    // the maximum.
    const std::vector<std::string> next = maxed ? now : rowTexts(studentLevelStats(student_, level + 1));
    for (size_t i = 0; i < now.size(); ++i) setStatRow(rows_[i], now[i], next[i], !maxed);

    levelUpButton_->setTitleText(
        localizedText(maxed ? "level_up_box_level_up_max_button" : "level_up_box_level_up_button"));
    // Set in both directions on every refresh: moving from a maxed student to another one has to
    // switch the button back on.
    levelUpButton_->setEnabled(!maxed);
    levelUpButton_->setBright(!maxed);
    // A maxed student has no next price, so the label is emptied and levelUpPrice is not asked.
    priceLabel_->setString(maxed ? "" : printedNumber("%i", levelUpPrice(student_, level)));
}

void LevelUpBox::setStatRow(StatRow& row, const std::string& now, const std::string& next, bool hasNext) {
    row.current->setString(now);
    row.current->setVisible(true);
    // The text must be set before this, since its width decides where the rest goes. For a current
    // value 40 wide the arrow starts at 250 + 40 + 2 = 292; with an arrow 20 wide the next value
    // starts at 292 + 20 + 2 = 314. This works because all three are anchored on their left side.
    const float arrowX = row.current->getPositionX() + row.current->getContentSize().width + kRowGap;
    row.arrow->setPositionX(arrowX);
    row.next->setString(next);
    row.next->setPositionX(arrowX + row.arrow->getContentSize().width + kRowGap);
    // The printed texts are compared, not the numbers, so a change too small to show in three
    // decimals also hides the arrow and the next value.
    const bool shown = hasNext && next != now;
    row.arrow->setVisible(shown);
    row.next->setVisible(shown);
}

// Used once by init when the list is empty. The name, level and price labels need no clearing
// because they were created empty, and student_ stays empty too.
void LevelUpBox::showNoStudent() {
    portrait_->setVisible(false);
    for (StatRow& row : rows_) {
        row.current->setVisible(false);
        row.arrow->setVisible(false);
        row.next->setVisible(false);
    }
    for (engine::Button* button : {leftArrow_, rightArrow_, levelUpButton_}) {
        button->setEnabled(false);
        button->setBright(false);
    }
}

void LevelUpBox::updateExperience() {
    experienceLabel_->setString(printedNumber("%i", GameControl::getInstance()->getCurrentExperience()));
}

// Buys one level for the selected student. The checks come first, so a maxed student or a refused
// payment ends in a message with the level unchanged.
void LevelUpBox::pressLevelUp() {
    if (student_.empty()) return;
    GameControl* game = GameControl::getInstance();
    const int level = game->getCharacterCurrentExpLevel(student_);
    const int maxLevel = game->getCharacterMaxExpLevel(student_);
    if (level >= maxLevel) {
        showMessage("level_up_box_maxed_student");
        return;
    }
    // The price belongs to the level before the purchase, the same one that updateStudentStats put
    // on the label.
    const int price = levelUpPrice(student_, level);
    engine::log("Current level: %i, Max level: %i, Required Exp: %i", level, maxLevel, price);
    // Spending is adding a negative amount. A false result means the payment was refused, and the
    // method must leave before levelUpCharacter or the level would be free.
    if (!game->addExperience(-price)) {
        engine::log("No enough experience");
        showMessage("level_up_box_no_exp");
        return;
    }
    // Collected before the level is raised, so the details are taken at the level the student is
    // leaving.
    const std::map<std::string, std::string> details = game->getLevelUpInformation(student_);
    game->levelUpCharacter(student_);
    AudioManager::getInstance()->playSoundEffect(SoundEffect::LevelUp, 0.f);
    // If the result box cannot be created the level-up still stands, and the labels are refreshed
    // all the same.
    if (ConfirmationBox* box = ConfirmationBox::createLevelUpBox(student_, details))
        addChild(box, kOverlayZOrder);
    // Runs after the level and the experience have changed, so the panel shows the new level, its
    // stats and the price of the following one.
    showStudentStats(student_);
    updateExperience();
}

// Shows a one-off text over the box; the key is looked up in the current language first. When no
// message box comes back, nothing is shown.
void LevelUpBox::showMessage(const std::string& textKey) {
    if (ConfirmationBox* box = ConfirmationBox::createWithMessage(localizedText(textKey), true, "", ""))
        addChild(box, kOverlayZOrder);
}

void LevelUpBox::closeBox() {
    if (closed_) return;
    // Set before anything else happens, so a second call, even one made from onClosed, returns at
    // the check above.
    closed_ = true;
    // Removing the box may free it; it must live until the banner is given back.
    engine::RefPtr<LevelUpBox> keep(this);
    removeFromParent();
    bannerHold_.release();
    // Called last, when the box is off the screen and the banner hold released. The local
    // reference still keeps the box, and with it this callback, alive during the call.
    if (onClosed) onClosed();
}
