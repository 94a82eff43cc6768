/*
 * Builds the cards of the stage selection list and switches their look between locked, unlocked
 * and starred. Each create method goes through make(), which runs initStage() or initManga(); both
 * start with initCard() for the size, background and touch handling, then add pictures and a
 * title. The card's state is set afterwards with setCourseState(), which changes the stars and the
 * lock made during init. A tap hands the card and its current state to tapCallback_.
 */
#include "progression/course.h"

#include <new>

#include "data/game_control.h"
#include "services/engine/core/log.h"
#include "services/engine/scene/label.h"
#include "services/engine/scene/sprite.h"
#include "services/language_manager.h"
#include "services/printed_number.h"
#include "services/text_placeholders.h"

namespace {

const engine::Size kCardSize(600.f, 300.f);
const engine::Color3B kCardColour(236, 232, 224);
const engine::Color4B kTextColour(0, 0, 0, 255);
constexpr float kTitleFontSize = 35.f;
constexpr float kCostFontSize = 25.f;
// The title sits this far above the middle of its background.
constexpr float kTitleRaise = 5.f;
constexpr float kLockGap = 10.f;
constexpr float kLockScale = 0.7f;
const engine::Vec2 kLockAnchor(0.f, 0.45f);
const engine::Vec2 kStarsPosition(300.f, 200.f);
const engine::Size kPathArea(125.f, 125.f);
// The path picture's centre lies this far below the middle of the room picture.
constexpr float kPathDrop = 45.f;
// The stamina cost in the card's lower right corner.
const engine::Vec2 kCostPosition(585.f, 12.f);
constexpr int kRoomPictures = 17;  // colour overlays, repeated after the seventeenth room

// A higher number is drawn in front. Manga cards have no colour overlay, so their title background
// can use the overlay's layer 11; on stage cards it needs 12 to lie above the overlay.
constexpr int kPictureZ = 10;
constexpr int kOverlayZ = 11;
constexpr int kGameTitleBackgroundZ = 12;
constexpr int kMangaTitleBackgroundZ = 11;
constexpr int kTitleZ = 13;
constexpr int kPathZ = 14;
constexpr int kStarsZ = 15;

constexpr const char* kFinalName = "funatsu";
constexpr const char* kFinalPicture = "Funatsu";
constexpr const char* kFinalCourseId = "final_stage";
constexpr const char* kLockedFrame = "StageSelection/Other/locked.png";
constexpr const char* kStarsLockedFrame = "StageSelection/Other/stars_locked.png";

// Can return null when the label cannot be made, so callers test the result before placing it.
engine::Label* cardLabel(const std::string& shown, float size) {
    engine::Label* label = engine::Label::createWithTTF(
        shown, LanguageManager::getInstance()->getFontName(FontType::Interface), size);
    if (label) label->setTextColor(kTextColour);
    return label;
}

std::string starsFrame(int stars) {
    return printedNumber("StageSelection/Other/stars%i.png", stars);
}

}  // namespace

// Makes a card and runs the given init on it. A card whose init fails is deleted directly, since
// it has not been autoreleased yet. A finished one is returned autoreleased: the caller must add
// it to a parent or retain it, or it goes away.
template <typename Init>
Course* Course::make(Init init) {
    Course* card = new (std::nothrow) Course();
    if (!card) return nullptr;
    if (!init(*card)) {
        delete card;
        return nullptr;
    }
    card->autorelease();
    return card;
}

Course* Course::createStageCourse(const std::string& id, int roomNumber,
                                  const std::vector<engine::Vec2>& targets) {
    return make([&](Course& card) { return card.initStage(id, roomNumber, targets); });
}

// The name serves three purposes: it identifies the card, names the picture and completes the key
// of the title text, so "abc" needs both abc.png and manga_title_abc.
Course* Course::createMangaCourse(const std::string& name, int position, const std::string& characterName) {
    return make([&](Course& card) {
        return card.initManga(name, position, characterName, name, localizedText("manga_title_" + name));
    });
}

Course* Course::createFinalManga() {
    return make([](Course& card) {
        if (!card.initManga(kFinalName, kFinalMangaNumber, "", kFinalPicture,
                            localizedText("stage_selection_manga_final_title")))
            return false;
        // The final card is built as a manga card but shows a stamina cost as well, looked up
        // under the final stage's course id and not under the card's own name.
        card.addStaminaCost(kFinalCourseId);
        return true;
    });
}

float Course::courseContainerHeight() {
    return kCardSize.height;
}

// The part shared by both kinds of card. It has to succeed before any child is added, because it
// also initialises the Layout underneath.
bool Course::initCard(const std::string& name, int number, CourseType type) {
    if (!Layout::init()) return false;
    name_ = name;
    number_ = number;
    type_ = type;
    setContentSize(kCardSize);
    setBackGroundColorType(BackGroundColorType::SOLID);
    setBackGroundColor(kCardColour);
    setTouchEnabled(true);
    // A drag of the list around the card cancels the touch, so only a tap reaches here.
    addTouchEventListener([this](engine::Ref*, TouchEventType event) {
        // The state is read at the time of the tap, so the callback gets the latest one. Locked
        // cards report taps too; the callback has to decide what they do.
        if (event == TouchEventType::ENDED && tapCallback_) tapCallback_(this, state_);
    });
    return true;
}

bool Course::initStage(const std::string& id, int roomNumber, const std::vector<engine::Vec2>& targets) {
    if (!initCard(id, roomNumber, CourseType::StageCourse)) return false;
    // Rooms count from 1 and pictures from 0: room 1 uses room_0 and color_0, while room 18 uses
    // room_17 and, since 17 % 17 is 0, color_0 again.
    const int picture = roomNumber - 1;
    engine::Sprite* room = addPicture(printedNumber("StageSelection/Game/room_%i.png", picture), kPictureZ);
    addPicture(printedNumber("StageSelection/Game/color_%i.png", picture % kRoomPictures), kOverlayZ);
    addTitle("StageSelection/Other/game_title_bg.png", kGameTitleBackgroundZ,
             fillPlaceholders(localizedText("stage_selection_game_title"), {std::to_string(roomNumber)}));

    stars_ = engine::Sprite::createShowingFrame(starsFrame(0));
    stars_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    stars_->setPosition(kStarsPosition);
    addChild(stars_, kStarsZ);

    if (engine::Sprite* path = createZombiesPath(targets, kPathArea)) {
        // The content size ignores scaling, so it is multiplied by the scale to get the height on
        // the card. A picture 1200 by 500 is scaled by 0.5 to a height of 250, which puts the path
        // at y = 125 - 45 = 80.
        const float roomHeight = room->getContentSize().height * room->getScaleY();
        path->setPosition(kCardSize.width / 2.f, roomHeight / 2.f - kPathDrop);
        addChild(path, kPathZ);
    }
    addStaminaCost(id);
    return true;
}

// Adds no stars, so stars_ stays unset on manga cards; setCourseState() tests for that.
bool Course::initManga(const std::string& name, int position, const std::string& characterName,
                       const std::string& pictureName, const std::string& title) {
    if (!initCard(name, position, CourseType::MangaCourse)) return false;
    characterName_ = characterName;
    addPicture("StageSelection/Manga/" + pictureName + ".png", kPictureZ);
    addTitle("StageSelection/Other/manga_title_bg.png", kMangaTitleBackgroundZ, title);
    return true;
}

engine::Sprite* Course::addPicture(const std::string& frameName, int zOrder) {
    engine::Sprite* picture = engine::Sprite::createShowingFrame(frameName);
    const float width = picture->getContentSize().width;
    // Fits the picture to the card's width and keeps its proportions, so the height follows from
    // the picture. The test avoids dividing by zero for a picture without a size.
    if (width > 0.f) picture->setScale(kCardSize.width / width);
    picture->setAnchorPoint(engine::Vec2(0.5f, 0.f));
    picture->setPosition(kCardSize.width / 2.f, 0.f);
    addChild(picture, zOrder);
    return picture;
}

void Course::addTitle(const std::string& backgroundFrame, int backgroundZ, const std::string& title) {
    engine::Sprite* background = engine::Sprite::createShowingFrame(backgroundFrame);
    background->setAnchorPoint(engine::Vec2(0.5f, 1.f));
    background->setPosition(kCardSize.width / 2.f, kCardSize.height);
    addChild(background, backgroundZ);

    // The background hangs from the card's top edge, so its middle is half its height below 300: a
    // height of 60 gives 300 - 30 + 5 = 275.
    const float titleY = kCardSize.height - background->getContentSize().height / 2.f + kTitleRaise;
    // Follows the title's right edge to place the lock: a title 200 wide ends at 300 + 100 = 400,
    // so the lock starts at 410. Without a label it stays at the card's middle.
    float titleRight = kCardSize.width / 2.f;
    if (engine::Label* label = cardLabel(title, kTitleFontSize)) {
        label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        label->setPosition(kCardSize.width / 2.f, titleY);
        addChild(label, kTitleZ);
        titleRight += label->getContentSize().width / 2.f;
    }

    // Created for every card and hidden until the state is Locked. setCourseState() uses lock_
    // without a test, so addTitle() must have run by then.
    lock_ = engine::Sprite::createShowingFrame(kLockedFrame);
    lock_->setScale(kLockScale);
    lock_->setAnchorPoint(kLockAnchor);
    lock_->setPosition(titleRight + kLockGap, titleY);
    lock_->setVisible(false);
    addChild(lock_, kTitleZ);
}

void Course::addStaminaCost(const std::string& courseId) {
    const int cost = GameControl::getInstance()->getStaminaCost(courseId);
    engine::Label* label = cardLabel(
        fillPlaceholders(localizedText("stamina_cost_format"), {std::to_string(cost)}), kCostFontSize);
    if (!label) return;
    // Anchored at its lower right corner, so a longer text grows to the left and stays on the
    // card.
    label->setAnchorPoint(engine::Vec2(1.f, 0.f));
    label->setPosition(kCostPosition);
    addChild(label, kTitleZ);
}

// Stores the state for later taps and updates the pictures to match. A value that fits none of the
// branches is stored but changes no picture.
void Course::setCourseState(CourseState state) {
    state_ = state;
    const int value = static_cast<int>(state);
    if (state == CourseState::Locked) {
        if (stars_) stars_->setSpriteFrame(kStarsLockedFrame);
        lock_->setSpriteFrame(kLockedFrame);
        lock_->setVisible(true);
    } else if (state == CourseState::Unlocked) {
        if (stars_) stars_->setSpriteFrame(starsFrame(0));
        lock_->setVisible(false);
    } else if (value >= static_cast<int>(CourseState::OneStar) &&
               value <= static_cast<int>(CourseState::FiveStars)) {
        // The state's number goes straight into the frame name, so the values from OneStar to
        // FiveStars must keep matching the numbered star pictures.
        if (stars_) stars_->setSpriteFrame(starsFrame(value));
    }
}
