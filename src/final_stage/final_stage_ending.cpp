// The ending's start, its scene and its opening, and the defeat path. Once every student is down the
// stage turns into a cut-scene: a black cover, the ending animation with the fainted class sliding in, the
// teacher standing over them and his three lines. Students who fell before the wipe see "game_over" and
// go back to the map; after the wipe the scripted path goes on (final_stage_finale.cpp), timed so that
// its second half lands on fixed points of the music.

#include <algorithm>
#include <cstdio>
#include <initializer_list>

#include "battle/bouncing_tama.h"
#include "battle/gravity_vortex.h"
#include "battle/tama.h"
#include "battle_ui/messages_box.h"
#include "battle_ui/toolbar.h"
#include "final_stage/final_stage.h"
#include "final_stage/final_stage_ending_parts.h"
#include "final_stage/final_stage_layout.h"
#include "final_stage/final_stage_unit.h"
#include "final_stage/final_students_bar.h"
#include "services/audio_manager.h"
#include "services/engine/action/actions.h"
#include "services/engine/action/animate.h"
#include "services/engine/assets/animation.h"
#include "services/engine/assets/sprite_frame_cache.h"
#include "services/engine/core/log.h"
#include "services/engine/scene/label.h"
#include "services/engine/scene/layer_color.h"
#include "services/engine/scene/sprite.h"
#include "services/engine/ui/layout.h"
#include "services/language_manager.h"
#include "services/shader_effects.h"

namespace {

using final_ending::kOverCoverZOrder;
using final_ending::kScreenCentre;
using final_ending::kScreenHeight;
using final_ending::kScreenWidth;

// Drawing orders: the animation and the fainted class lie under everything the stage kept, the teacher
// stands among them by his height, the cover goes over the stage and the panel over the cover.
constexpr int kEndingSpriteZOrder = 0;
constexpr int kFaintedLayerZOrder = kEndingSpriteZOrder + 1;
constexpr int kCutSceneZOrder = kOverCoverZOrder - 1;

constexpr int kMaxEndingFrames = 1000;
constexpr float kEndingFrameSeconds = 0.1f;
// The class finishes sliding in just before the animation's last frame.
constexpr float kSlideLead = 0.35f;

const engine::Vec2 kTeacherPoint(100.f, 300.f);
constexpr float kFigureScale = 0.8f;

// Where each fainted figure lies, back row first so that the front ones cover them.
struct FaintedPlace {
    const char* key;
    engine::Vec2 point;
};
const FaintedPlace kFaintedPlaces[] = {
    {"miriota", {370.f, 370.f}},   {"yanki", {530.f, 370.f}},    {"umehara", {350.f, 330.f}},
    {"hara", {500.f, 330.f}},      {"nakamura", {350.f, 290.f}}, {"cute", {555.f, 280.f}},
    {"tennis", {500.f, 240.f}},    {"tsundere", {450.f, 200.f}}, {"suibu", {600.f, 200.f}},
    {"shujinkou", {350.f, 240.f}},
};

// The opening: the cover comes down, the scene is set behind it and shown.
constexpr float kCoverFadeInSeconds = 1.5f;
constexpr float kCoveredSeconds = 4.5f;
constexpr float kCoverFadeOutSeconds = 2.f;
constexpr float kDotsDelaySeconds = 1.f;
constexpr float kDotsSeconds = 3.f;
constexpr float kTeacherFadeSeconds = 0.3f;
constexpr float kTeacherStepSeconds = 0.5f;

// The teacher's panel and its three lines.
constexpr float kPanelHeight = 300.f;
constexpr float kPanelTextSize = 35.f;
constexpr float kPanelTextX = 20.f;
constexpr float kPanelMaxTextShare = 0.7f;
constexpr float kPanelTextMargin = 0.05f;
constexpr float kPanelFadeInSeconds = 0.3f;
constexpr float kPanelLineSeconds = 2.5f;
constexpr float kPanelFadeOutSeconds = 0.2f;

// The defeat path closes with the cover down again.
constexpr float kDefeatHoldSeconds = 9.8f;
constexpr float kFinalCoverSeconds = 0.5f;

// The scripted path's second half starts at this point of the music, plus the animation's length and
// the opening, whenever the ending started.
constexpr float kSyncPoint = 324.3f;
constexpr float kSyncHoldSeconds = 9.8f;

engine::Sprite* grayFigure(const std::string& frame) {
    engine::Sprite* figure = engine::Sprite::createWithSpriteFrameName(frame);
    if (!figure) return nullptr;
    drawWithProgram(figure, "GrayscaleProgram", "FinalStage");
    return figure;
}

// Both figures of a pair lie alike: bottom centre on their place, a little smaller, straight alpha.
void layFigure(engine::Sprite* figure, const engine::Vec2& point) {
    figure->setAnchorPoint(engine::Vec2(0.5f, 0.f));
    figure->setPosition(point);
    figure->setScale(kFigureScale);
    figure->setBlendFunc(engine::BlendMode::NonPremultiplied);
}

}  // namespace

void FinalStage::playFinalCutScene() {
    const float start = AudioManager::getInstance()->getFinalStageCurrentTime();
    engine::log("Final cutscene started at: %f", start);

    // Nothing of the fight goes on: what flies is hidden, the bars go, the skills end.
    for (const engine::RefPtr<Tama>& tama : Tama::tamas) tama->setVisible(false);
    for (const engine::RefPtr<BouncingTama>& ball : BouncingTama::BouncingTamas) ball->setVisible(false);
    for (const engine::RefPtr<GravityVortex>& vortex : GravityVortex::GravityVortices)
        vortex->setVisible(false);
    for (const engine::RefPtr<FinalStageUnit>& ally : FinalStageUnit::allies) {
        ally->setHpVisible(false);
        ally->stopSkill();
    }
    for (const engine::RefPtr<FinalStageUnit>& enemy : FinalStageUnit::enemies) enemy->setHpVisible(false);
    if (bossHPBar) bossHPBar->setVisible(false);
    deselect();
    exitAllowed = false;
    cutSceneStarted = true;

    cutSceneLayer = final_ending::createBlackCover();
    addChild(cutSceneLayer, kCutSceneZOrder);
    final_ending::takeTouches(cutSceneLayer, [this] { onCutSceneTouchEnded(); });

    buildEndingAnimation();
    endingSprite = engine::Sprite::create();
    endingSprite->setVisible(false);
    addChild(endingSprite, kEndingSpriteZOrder);
    teacherPicture = engine::Sprite::createWithSpriteFrameName("FinalStage/enemies/funatsu/0_stand.png");
    if (teacherPicture) {
        teacherPicture->setAnchorPoint(engine::Vec2(0.5f, 0.f));
        teacherPicture->setPosition(kTeacherPoint);
        teacherPicture->setOpacity(0);
        addChild(teacherPicture, final_stage_layout::unitZOrder(kTeacherPoint));
    }
    buildFaintedFigures();

    if (wipeDone) {
        runScriptedPath(start);
    } else {
        runDefeatPath();
    }
}

void FinalStage::buildEndingAnimation() {
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    std::vector<engine::SpriteFrame*> found;
    char name[32];
    for (int index = 0; index < kMaxEndingFrames; ++index) {
        std::snprintf(name, sizeof name, "Ending/a%06d.png", index);
        engine::SpriteFrame* frame = frames->getSpriteFrameByName(name);
        if (!frame) break;
        found.push_back(frame);
    }
    endingAnimation =
        found.empty() ? nullptr : engine::Animation::createWithSpriteFrames(found, kEndingFrameSeconds);
}

void FinalStage::buildFaintedFigures() {
    faintedLayer = engine::Node::create();
    faintedLayer->setContentSize(engine::Size(kScreenWidth, kScreenHeight));
    faintedLayer->setAnchorPoint(engine::Vec2(0.f, 0.f));
    faintedLayer->setPosition(engine::Vec2(kScreenWidth, 0.f));
    faintedLayer->setVisible(false);
    addChild(faintedLayer, kFaintedLayerZOrder);

    faintedFigures.clear();
    for (const FaintedPlace& place : kFaintedPlaces) {
        const std::string frame = std::string("FinalStage/allies/") + place.key + "/fainted.png";
        // A student without the picture is left out of the scene (and of the revival) altogether.
        engine::Sprite* gray = grayFigure(frame);
        engine::Sprite* colour = gray ? engine::Sprite::createWithSpriteFrameName(frame) : nullptr;
        if (!colour) continue;
        const int z = final_stage_layout::unitZOrder(place.point);
        layFigure(gray, place.point);
        layFigure(colour, place.point);
        colour->setOpacity(0);
        colour->setName(place.key);
        faintedLayer->addChild(gray, z);
        faintedLayer->addChild(colour, z + 2);
        faintedFigures.emplace_back(gray, colour);
    }
}

void FinalStage::setUpEndingScene() {
    faintedLayer->setVisible(true);
    endingSprite->setVisible(true);
    endingSprite->setPosition(kScreenCentre);
    if (engine::SpriteFrame* first =
            engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("Ending/a000000.png")) {
        endingSprite->setSpriteFrame(first);
        const float height = endingSprite->getContentSize().height;
        if (height > 0.f) endingSprite->setScale(kScreenHeight / height);
    }

    if (background) {
        background->removeFromParent();
        background = nullptr;
    }
    if (messagesBox) {
        messagesBox->setPosition(engine::Vec2(0.f, 0.f));
        reorderChild(messagesBox, kOverCoverZOrder);
    }
    for (const engine::RefPtr<FinalStageUnit>& ally : FinalStageUnit::allies) ally->removeFromParent();
    for (const engine::RefPtr<FinalStageUnit>& enemy : FinalStageUnit::enemies) enemy->removeFromParent();
    for (engine::Node* part : std::initializer_list<engine::Node*>{
             studentsBar, toolbar, costIcon, costLabel, exoticMatterIcon, exoticMatterLabel, bossHPBar}) {
        if (part) part->setVisible(false);
    }

    if (engine::Sprite* dots = engine::Sprite::createWithSpriteFrameName("FinalStage/interface/dots.png")) {
        dots->setPosition(kScreenCentre);
        dots->setVisible(false);
        cutSceneLayer->addChild(dots);
        dots->runAction(engine::Sequence::create(
            {engine::DelayTime::create(kDotsDelaySeconds), engine::Show::create(),
             engine::DelayTime::create(kDotsSeconds), engine::RemoveSelf::create()}));
    }
}

std::vector<engine::FiniteTimeAction*> FinalStage::coverActions() {
    return {engine::FadeIn::create(kCoverFadeInSeconds),
            engine::CallFunc::create([this] { setUpEndingScene(); }),
            engine::DelayTime::create(kCoveredSeconds), engine::FadeOut::create(kCoverFadeOutSeconds)};
}

std::vector<engine::FiniteTimeAction*> FinalStage::revealActions() {
    const float length = endingAnimation ? endingAnimation->getDuration() : 0.f;
    std::vector<engine::FiniteTimeAction*> together;
    if (engine::Animate* animate =
            endingAnimation ? engine::Animate::create(endingAnimation.get()) : nullptr) {
        together.push_back(engine::TargetedAction::create(endingSprite, animate));
    }
    // A short animation (or none) lets the class land at once rather than before it started.
    together.push_back(engine::TargetedAction::create(
        faintedLayer, engine::MoveTo::create(std::max(0.f, length - kSlideLead), engine::Vec2(0.f, 0.f))));

    std::vector<engine::FiniteTimeAction*> steps{engine::Spawn::create(together)};
    if (teacherPicture) {
        steps.push_back(engine::Spawn::create(
            {engine::TargetedAction::create(teacherPicture, engine::FadeIn::create(kTeacherFadeSeconds)),
             engine::DelayTime::create(kTeacherStepSeconds)}));
    } else {
        steps.push_back(engine::DelayTime::create(kTeacherStepSeconds));
    }
    steps.push_back(engine::CallFunc::create([this] { showFunatsuDialogue(); }));
    return steps;
}

void FinalStage::showFunatsuDialogue() {
    engine::Layout* panel = engine::Layout::create();
    panel->setContentSize(engine::Size(kScreenWidth, kPanelHeight));
    panel->setAnchorPoint(engine::Vec2(0.f, 0.f));
    panel->setPosition(engine::Vec2(0.f, 0.f));
    panel->setCascadeOpacityEnabled(true);

    float pictureWidth = 0.f;
    if (engine::Sprite* picture =
            engine::Sprite::createWithSpriteFrameName("FinalStage/interface/funatsu.png")) {
        picture->setAnchorPoint(engine::Vec2(1.f, 0.f));
        picture->setPosition(engine::Vec2(kScreenWidth, 0.f));
        panel->addChild(picture);
        pictureWidth = picture->getContentSize().width;
    }
    LanguageManager* language = LanguageManager::getInstance();
    const float share = std::min(1.f - pictureWidth / kScreenWidth, kPanelMaxTextShare);
    engine::Label* line = engine::Label::createWithTTF(
        language->getStringForKey("final_dialogue_defeated_0"), language->getFontName(FontType::Speech),
        kPanelTextSize, kScreenWidth * (share - kPanelTextMargin), engine::TextHAlignment::Left,
        engine::TextVAlignment::Center);
    if (line) {
        line->enableOutline(engine::Color4B(0, 0, 0, 255), 1.f);
        line->setAnchorPoint(engine::Vec2(0.f, 0.5f));
        line->setPosition(engine::Vec2(kPanelTextX, kPanelHeight / 2.f));
        panel->addChild(line);
    }
    auto say = [line](const char* key) {
        return engine::CallFunc::create([line, key] {
            if (line) line->setString(LanguageManager::getInstance()->getStringForKey(key));
        });
    };

    panel->setOpacity(0);
    addChild(panel, kOverCoverZOrder);
    panel->runAction(engine::Sequence::create(
        {engine::FadeIn::create(kPanelFadeInSeconds), engine::DelayTime::create(kPanelLineSeconds),
         say("final_dialogue_defeated_0_2"), engine::DelayTime::create(kPanelLineSeconds),
         say("final_dialogue_defeated_0_3"), engine::DelayTime::create(kPanelLineSeconds),
         engine::FadeOut::create(kPanelFadeOutSeconds), engine::RemoveSelf::create()}));
}

void FinalStage::runDefeatPath() {
    AudioManager::getInstance()->fadeOutFinalStageMusic(this);
    std::vector<engine::FiniteTimeAction*> steps = coverActions();
    // Under the cover that has just lifted, so it shows only when the cover comes down for good.
    steps.push_back(
        engine::CallFunc::create([this] { final_ending::addClosingWord(cutSceneLayer, "game_over"); }));
    for (engine::FiniteTimeAction* step : revealActions()) steps.push_back(step);
    steps.push_back(engine::DelayTime::create(kDefeatHoldSeconds));
    steps.push_back(engine::FadeIn::create(kFinalCoverSeconds));
    steps.push_back(engine::CallFunc::create([this] { exitAllowed = true; }));
    cutSceneLayer->runAction(engine::Sequence::create(steps));
}

void FinalStage::runScriptedPath(float start) {
    std::vector<engine::FiniteTimeAction*> steps = coverActions();
    for (engine::FiniteTimeAction* step : revealActions()) steps.push_back(step);
    // Measured from when the ending started, so a later start waits less and the revival keeps its place
    // in the music.
    const float offset = kSyncPoint - start;
    steps.push_back(engine::CallFunc::create([offset] { engine::log("Synch adjusted offset: %f", offset); }));
    steps.push_back(engine::DelayTime::create(std::max(0.f, offset + kSyncHoldSeconds)));
    for (engine::FiniteTimeAction* step : finaleActions()) steps.push_back(step);
    cutSceneLayer->runAction(engine::Sequence::create(steps));
}

void FinalStage::onCutSceneTouchEnded() {
    if (punchMode) {
        showPunch(-1.f);
        return;
    }
    if (wipeDone || !exitAllowed) return;
    exitAllowed = false;
    goToSelectionScreen();
}
