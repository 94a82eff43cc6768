/*
 * Builds a fixed 640 by 1136 layer for a single spoken line from a character key, a text, a side
 * and a style. The style picks a sheet and a frame-name folder, while side and style together
 * index a table of positions and bubble names. init then adds portrait, bubble and text in that
 * order, so the text lies over the bubble. Pictures are optional, but without the text label init
 * fails and the caller must expect a null result.
 */
#include "story/dialogue.h"

#include "services/engine/assets/sprite_frame_cache.h"
#include "services/engine/scene/label.h"
#include "services/engine/ui/image_view.h"
#include "services/language_manager.h"

namespace {

constexpr float kScreenWidth = 640.f;
constexpr float kScreenHeight = 1136.f;
constexpr float kFontSize = 40.f;
// Around a text centre at x 320 this covers 55 to 585, and around 300 it covers 35 to 565, so both
// stay within the 640 wide layer.
constexpr float kTextWidth = 530.f;

struct PictureStyle {
    const char* folder;
    const char* sheet;
};
constexpr PictureStyle kNormalStyle{"Dialogues", "spritemaps/DialoguesSpriteMap-0001.plist"};
constexpr PictureStyle kEndingStyle{"DialoguesEnding", "spritemaps/DialoguesEndingSpriteMap-0001.plist"};

// Where the pieces go for one side in one style. In the normal style a speaker on the left takes the
// "-right" bubble and one on the right the "-left" bubble; the ending style centres the portrait and
// swaps the bubbles.
struct Placement {
    engine::Vec2 portraitAnchor;
    engine::Vec2 portraitPosition;
    const char* bubble;
    engine::Vec2 textCentre;
};
// [ending][side]
constexpr Placement kPlacements[2][2] = {
    {{{0.f, 0.f}, {0.f, 0.f}, "fukidashi-right.png", {320.f, 936.f}},
     {{1.f, 0.f}, {640.f, 0.f}, "fukidashi-left.png", {300.f, 956.f}}},
    {{{0.5f, 0.f}, {320.f, 0.f}, "fukidashi-left.png", {300.f, 956.f}},
     {{0.5f, 0.f}, {320.f, 0.f}, "fukidashi-right.png", {320.f, 936.f}}},
};

const Placement& placementFor(DialoguePosition position, bool ending) {
    // Right is column 1 and anything else column 0, matching the table's order. A left speaker in
    // the ending style gives [1][0]: portrait centred at x 320, "fukidashi-left.png" and text at
    // (300, 956).
    return kPlacements[ending ? 1 : 0][position == DialoguePosition::Right ? 1 : 0];
}

// An empty key and the literal "EMPTY" both mean a line without a portrait, so no frame is looked
// up for them.
bool hasPortrait(const std::string& character) {
    return !character.empty() && character != "EMPTY";
}

// A frame of the style's sheet; a missing one leaves the picture empty (logged).
engine::ImageView* pictureOf(const std::string& frameName) {
    return engine::ImageView::create(frameName, engine::Widget::TextureResType::PLIST);
}

}  // namespace

Dialogue* Dialogue::create(const std::string& character, const std::string& text, DialoguePosition position,
                           bool ending) {
    return engine::createWithInit<Dialogue>(character, text, position, ending);
}

bool Dialogue::init(const std::string& character, const std::string& text, DialoguePosition position,
                    bool ending) {
    if (!Layout::init()) return false;
    setContentSize(engine::Size(kScreenWidth, kScreenHeight));
    setAnchorPoint(engine::Vec2(0.f, 0.f));
    setClippingEnabled(true);

    const PictureStyle& style = ending ? kEndingStyle : kNormalStyle;
    // The pictures below are found by frame name, so their sheet has to be loaded before pictureOf
    // runs.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(style.sheet);
    const std::string folder = style.folder;
    const Placement& placement = placementFor(position, ending);

    if (hasPortrait(character)) {
        if (engine::ImageView* portrait = pictureOf(folder + "/" + character + ".png")) {
            portrait->setAnchorPoint(placement.portraitAnchor);
            portrait->setPosition(placement.portraitPosition);
            addChild(portrait);
        }
    }
    if (engine::ImageView* bubble = pictureOf(folder + "/" + placement.bubble)) {
        bubble->setAnchorPoint(engine::Vec2(0.5f, 1.f));
        bubble->setPosition(engine::Vec2(kScreenWidth / 2.f, kScreenHeight));
        addChild(bubble);
    }

    const std::string font = LanguageManager::getInstance()->getFontName(FontType::Speech);
    engine::Label* line = engine::Label::createWithTTF(
        text, font, kFontSize, kTextWidth, engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    if (!line) return false;
    line->setTextColor(engine::Color4B(0, 0, 0, 255));
    line->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    line->setPosition(placement.textCentre);
    addChild(line);
    return true;
}
