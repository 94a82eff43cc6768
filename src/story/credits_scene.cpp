/*
 * Plays the credits as one timed sequence over nodes that are all made up front. init loads the
 * sprite sheet, builds the parts and starts the per-frame step; the sequence begins once the
 * transition into the scene has finished. Its last step sets finished_, the flag both tap
 * listeners check before they act, so the link and the cover can exist from the start without
 * reacting early.
 */
#include "story/credits_scene.h"

#include "platform/url_opener.h"
#include "progression/stage_map_route.h"
#include "services/audio_manager.h"
#include "services/engine/action/actions.h"
#include "services/engine/assets/sprite_frame_cache.h"
#include "services/engine/scene/label.h"
#include "services/engine/scene/scene.h"
#include "services/engine/ui/image_view.h"
#include "services/engine/ui/layout.h"
#include "services/language_manager.h"

namespace {

constexpr const char* kSheet = "spritemaps/CreditsSpriteMap-0001.plist";
constexpr const char* kBackgroundFrame = "Credits/bg.png";
// The team's thank-you page on the product's own site. A fixed public address: nothing to configure.
constexpr const char* kThanksPageUrl = "https://velmora.game/thanks";

const engine::Size kScreenSize(640.f, 1136.f);
const engine::Vec2 kScreenCentre(320.f, 568.f);
constexpr float kFontSize = 23.f;
constexpr float kLineHeight = 26.f;
constexpr float kStaffTextWidth = 500.f;
constexpr float kClosingTextWidth = 400.f;
// The staff text's top-left corner starts on the bottom edge, so it scrolls in from below.
const engine::Vec2 kStaffTextStart(70.f, 0.f);
// The link hangs this far below the closing text's lower-left corner.
constexpr float kLinkGap = 5.f;

// The sequence, in seconds: 46.2 s in all before a tap counts.
constexpr float kBackgroundFade = 1.5f;
constexpr float kScrollTime = 8.f;
// Moves the text's top edge from y = 0 to y = 1100, 36 short of the top of the 1136-high screen,
// at 137.5 per second.
constexpr float kScrollDistance = 1100.f;
// The staff text stands still for this long before the cover starts to fade in, so a longer text
// or a smaller scroll distance affects what can be read here.
constexpr float kReadingPause = 29.5f;
constexpr float kCoverFade = 7.f;
constexpr float kClosingFade = 0.2f;

const engine::Color4B kBlack(0, 0, 0, 255);
const engine::Color4B kWhite(255, 255, 255, 255);

// Gives null when the label cannot be made, so callers test the result before using it.
engine::Label* makeLabel(const char* key, const std::string& font, float maxLineWidth,
                         engine::TextVAlignment vAlignment, const engine::Color4B& colour) {
    engine::Label* label = engine::Label::createWithTTF(localizedText(key), font, kFontSize, maxLineWidth,
                                                        engine::TextHAlignment::Left, vAlignment);
    if (label) label->setTextColor(colour);
    return label;
}

void openThanksPage() {
    platform::UrlOpener::getInstance().openUrl(kThanksPageUrl);
}

}  // namespace

engine::Scene* CreditsScene::createScene() {
    engine::Scene* scene = engine::Scene::create();
    if (CreditsScene* layer = create()) scene->addChild(layer);
    return scene;
}

CreditsScene* CreditsScene::create() {
    return engine::createWithInit<CreditsScene>();
}

bool CreditsScene::init() {
    if (!initWithColor(kBlack)) return false;
    // The sheet has to be loaded before makeParts, which looks up the background by its frame
    // name.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSheet);
    if (!makeParts()) return false;
    scheduleUpdate();
    return true;
}

// Every part is made before the first one is added, so a failure on the way leaves the layer
// without a half-built picture.
bool CreditsScene::makeParts() {
    const std::string font = LanguageManager::getInstance()->getFontName(FontType::Credits);

    background_ = engine::ImageView::create(kBackgroundFrame, engine::Widget::TextureResType::PLIST);
    if (!background_) return false;
    background_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    background_->setPosition(kScreenCentre);
    // The background, the cover, the closing text and the link panel start at opacity 0, so each
    // stays invisible until its FadeIn runs.
    background_->setOpacity(0);

    staffText_ = makeLabel("credits_text", font, kStaffTextWidth, engine::TextVAlignment::Top, kBlack);
    if (!staffText_) return false;
    staffText_->setAnchorPoint(engine::Vec2(0.f, 1.f));
    staffText_->setPosition(kStaffTextStart);
    staffText_->setLineHeight(kLineHeight);

    blackCover_ = engine::Layout::create();
    blackCover_->setContentSize(kScreenSize);
    blackCover_->setAnchorPoint(engine::Vec2(0.f, 0.f));
    blackCover_->setPosition(engine::Vec2(0.f, 0.f));
    blackCover_->setBackGroundColorType(engine::Layout::BackGroundColorType::SOLID);
    blackCover_->setBackGroundColor(engine::Color3B::black());
    blackCover_->setOpacity(0);
    // The cover spans the whole screen and so doubles as the button for leaving. It is there while
    // still transparent, and finished_ alone keeps it from acting during the sequence.
    onFinishedTap(blackCover_, goToStageMap);

    closingText_ =
        makeLabel("credits_copyright_text", font, kClosingTextWidth, engine::TextVAlignment::Center, kWhite);
    if (!closingText_) return false;
    closingText_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    closingText_->setPosition(kScreenCentre);
    closingText_->setLineHeight(kLineHeight);
    closingText_->setOpacity(0);

    // The closing text needs its final position and line height by now, because makeLinkPanel
    // reads its position and size to place the link.
    linkPanel_ = makeLinkPanel(font);
    if (!linkPanel_) return false;
    // The link is on top and swallows its touch, so the cover under it does not also leave the credits.
    onFinishedTap(linkPanel_, openThanksPage);

    // Later children are drawn over earlier ones: the cover hides the background and the staff
    // text, while the closing text and the link stay visible above it.
    addChild(background_);
    addChild(staffText_);
    addChild(blackCover_);
    addChild(closingText_);
    addChild(linkPanel_);
    return true;
}

// Wraps the link's label in a panel of the same size, which gives the touch listener a widget to
// sit on. closingText_ must already exist.
engine::Layout* CreditsScene::makeLinkPanel(const std::string& font) const {
    engine::Label* link =
        engine::Label::createWithTTF(localizedText("credits_copyright_link"), font, kFontSize);
    if (!link) return nullptr;
    link->setTextColor(kWhite);
    link->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    const engine::Size size = link->getContentSize();
    // Child positions count from the panel's lower-left corner, so half the size centres the label
    // and makes it fill the panel exactly.
    link->setPosition(engine::Vec2(size.width / 2.f, size.height / 2.f));

    engine::Layout* panel = engine::Layout::create();
    panel->setContentSize(size);
    panel->addChild(link);
    // Top-left corner just under the closing text's lower-left corner.
    const engine::Vec2& closing = closingText_->getPosition();
    const engine::Size& closingSize = closingText_->getContentSize();
    panel->setAnchorPoint(engine::Vec2(0.f, 1.f));
    // The closing text is anchored at its centre, so half its size leads to its corner. For a text
    // of 400 by 52 at (320, 568), the panel's top-left corner lands at x = 320 - 200 = 120 and y =
    // 568 - 26 - 5 = 537.
    panel->setPosition(
        engine::Vec2(closing.x - closingSize.width / 2.f, closing.y - closingSize.height / 2.f - kLinkGap));
    panel->setOpacity(0);
    return panel;
}

void CreditsScene::onFinishedTap(engine::Layout* panel, void (*action)()) {
    panel->setTouchEnabled(true);
    panel->addTouchEventListener([this, action](engine::Ref*, engine::Widget::TouchEventType type) {
        // finished_ is read when the touch ends, not when it begins, so a press started during the
        // sequence counts if it is released after the end.
        if (type == engine::Widget::TouchEventType::ENDED && finished_) action();
    });
}

void CreditsScene::onEnterTransitionDidFinish() {
    LayerColor::onEnterTransitionDidFinish();
    AudioManager::getInstance()->playCreditsBackgroundMusic();
    // One sequence on the layer drives all the parts, with TargetedAction pointing each step at
    // its own node. Each step waits for the one before it, so changing a duration shifts
    // everything after it, including the moment taps start to count. The closing text and the link
    // fade in together, and finished_ is set last.
    runAction(engine::Sequence::create(
        {engine::TargetedAction::create(background_, engine::FadeIn::create(kBackgroundFade)),
         engine::TargetedAction::create(
             staffText_, engine::MoveBy::create(kScrollTime, engine::Vec2(0.f, kScrollDistance))),
         engine::DelayTime::create(kReadingPause),
         engine::TargetedAction::create(blackCover_, engine::FadeIn::create(kCoverFade)),
         engine::Spawn::create(
             {engine::TargetedAction::create(closingText_, engine::FadeIn::create(kClosingFade)),
              engine::TargetedAction::create(linkPanel_, engine::FadeIn::create(kClosingFade))}),
         engine::CallFunc::create([this] { finished_ = true; })}));
}

void CreditsScene::update(float dt) {
    // A plain running total for getTotal; the sequence keeps its own time and does not read it.
    total_ += dt;
}
