// The scripted path's second half, after the wipe: the class comes back to life under the lights, the
// teacher takes their shots, four students have their say, and the player's punches finish him until the
// screen goes black on "game_clear" and a tap leads to the credits.

#include <cstdlib>
#include <iterator>
#include <string>

#include "battle/random_fraction.h"
#include "battle_ui/visual_extras.h"
#include "final_stage/final_stage.h"
#include "final_stage/final_stage_ending_parts.h"
#include "services/audio_manager.h"
#include "services/engine/action/actions.h"
#include "services/engine/core/director.h"
#include "services/engine/core/log.h"
#include "services/engine/render/particle_system.h"
#include "services/engine/scene/layer_color.h"
#include "services/engine/scene/scene.h"
#include "services/engine/scene/sprite.h"
#include "services/language_manager.h"
#include "story/credits_scene.h"
#include "story/dialogue.h"

namespace {

using final_ending::kOverCoverZOrder;
using final_ending::kScreenCentre;
using final_ending::kScreenHeight;
using final_ending::kScreenWidth;
// The finish cover goes over everything.
constexpr int kFinishZOrder = 2136;

// From the revival to the shots: the revival plays out, the cover comes down again.
constexpr float kRevivalSeconds = 9.f;
constexpr float kCoverSeconds = 0.5f;
constexpr float kBeforeShotsSeconds = 0.5f;
constexpr float kShotsSeconds = 3.f;

// The revival. Nakamura, who heals, lights up first; then the others, quicker and quicker.
constexpr const char* kFirstRevived = "nakamura";
constexpr float kFlashIn = 0.8f;
constexpr float kFlashOut = 0.3f;
constexpr float kFlashPause = 0.5f;
constexpr float kFlashBack = 0.4f;
// Equals the length of Nakamura's flashes (0.8 + 0.3 + 0.5 + 0.4 = 2), so the first of the others
// lights up as his light ends.
constexpr float kFirstLightDelay = 2.f;
constexpr float kFirstGap = 1.f;
constexpr float kGapFactor = 0.78f;
constexpr float kFigureFadeSeconds = 0.3f;
constexpr float kLightRise = 30.f;

// The shots: four hits, the teacher's face, his cry shaking on screen.
const engine::Vec2 kShotPoints[] = {{500.f, 568.f}, {400.f, 598.f}, {550.f, 598.f}, {450.f, 598.f}};
constexpr float kShotSpacing = 0.1f;
constexpr float kDamagedSeconds = 0.5f;
const engine::Vec2 kCryPoint(20.f, 568.f);
constexpr float kCryFadeSeconds = 0.1f;
constexpr float kCrySeconds = 1.25f;
constexpr float kCryJitter = 10.f;
constexpr const char* kJitterKey = "ending_jitter";

// The four last words, each in the ending's bubble.
struct EndingLine {
    const char* character;
    const char* key;
};
const EndingLine kEndingLines[] = {{"miriota", "final_dialogue_defeated_2"},
                                   {"yanki", "final_dialogue_defeated_3"},
                                   {"shujinkou", "final_dialogue_defeated_4"},
                                   {"yanki", "final_dialogue_defeated_5"}};
// A bubble lasts 0.2 + 3.1 + 0.2 = 3.5 seconds, so it is gone 0.2 seconds before the next one
// comes.
constexpr float kLineSpacing = 3.7f;
constexpr float kLineFadeSeconds = 0.2f;
constexpr float kLineSeconds = 3.1f;

// Punch mode: automatic punches all over the screen until the time runs out, the player's own in the
// middle.
constexpr float kPunchInterval = 0.1f;
constexpr const char* kPunchKey = "ending_punch";
constexpr float kPunchMargin = 50.f;
constexpr float kPunchScale = 2.5f;
constexpr float kTapPunchScale = 4.f;
constexpr float kFinishFadeSeconds = 5.f;
constexpr float kBeforeClearSeconds = 1.5f;

// A light over `figure` from `delay` on, for `seconds`, just behind the figure.
void lightUp(engine::Node* layer, engine::Sprite* figure, float delay, float seconds) {
    // The figure's position and z-order are read once the delay has passed, not when this is
    // called. The figure is held by a plain pointer, so it must still exist then.
    layer->runAction(engine::Sequence::create(
        {engine::DelayTime::create(delay), engine::CallFunc::create([layer, figure, seconds] {
             engine::ParticleSystem* light = engine::ParticleSystem::create("LightEffect.plist");
             // The figure comes back even without its light, since its fade-in is a separate
             // action.
             if (!light) return;
             light->setPosition(figure->getPosition() + engine::Vec2(0.f, kLightRise));
             layer->addChild(light, figure->getLocalZOrder() - 1);
             light->runAction(engine::Sequence::create(
                 {engine::DelayTime::create(seconds), engine::RemoveSelf::create()}));
         })}));
}

// Stretches a fraction between 0 and 1 to the range -10 to 10: 0.25 gives (0.5 - 1) * 10 = -5.
float jitterOffset() {
    return (randomFraction() * 2.f - 1.f) * kCryJitter;
}

}  // namespace

// Returns the steps for one sequence, in which each part is followed by a wait long enough for it.
// The callbacks return at once while the actions they started run on by themselves, so the waits
// alone keep the parts from overlapping. The FadeIn acts on whichever node runs the sequence.
std::vector<engine::FiniteTimeAction*> FinalStage::finaleActions() {
    // Four lines at 3.7 seconds give 14.8. The last one starts at 11.1 and is gone at 14.6, just
    // before the punches begin.
    const float dialogues = kLineSpacing * static_cast<float>(std::size(kEndingLines));
    return {engine::CallFunc::create([this] { playRevival(); }),
            engine::DelayTime::create(kRevivalSeconds),
            engine::FadeIn::create(kCoverSeconds),
            engine::DelayTime::create(kBeforeShotsSeconds),
            engine::CallFunc::create([this] { playShots(); }),
            engine::DelayTime::create(kShotsSeconds),
            engine::CallFunc::create([this] { playEndingDialogues(); }),
            engine::DelayTime::create(dialogues),
            engine::CallFunc::create([this] { startPunchMode(); })};
}

// Sets up every figure's return in one pass, giving each its own delay instead of chaining them.
// Only the second sprite of each pair is faded in.
void FinalStage::playRevival() {
    float start = kFirstLightDelay;
    float gap = kFirstGap;
    for (const auto& figures : faintedFigures) {
        engine::Sprite* colour = figures.second;
        if (colour->getName() == kFirstRevived) {
            colour->runAction(engine::Sequence::create(
                {engine::FadeIn::create(kFlashIn), engine::FadeOut::create(kFlashOut),
                 engine::DelayTime::create(kFlashPause), engine::FadeIn::create(kFlashBack)}));
            lightUp(faintedLayer, colour, 0.f, kFlashIn + kFlashOut + kFlashPause + kFlashBack);
            // The running start and gap stay untouched, so his place in the list does not change
            // the timing of the others.
            continue;
        }
        lightUp(faintedLayer, colour, start, gap);
        // The fade begins as the light is removed. The first figure is lit from 2 to 3 seconds and
        // fully there at 3.3; the next is lit from 3.3 to 4.08 and there at 4.38.
        colour->runAction(engine::Sequence::create(
            {engine::DelayTime::create(start + gap), engine::FadeIn::create(kFigureFadeSeconds)}));
        // The next light comes once this figure has faded in.
        start += gap + kFigureFadeSeconds;
        // The gaps shrink (1, 0.78, 0.61 and so on), but the 0.3 second fade is added in full each
        // time. Nine such figures are done after about 8.8 seconds and ten after about 9.2, which
        // is past the 9 seconds finaleActions waits before its FadeIn.
        gap *= kGapFactor;
    }
}

// Runs as one sequence on cutSceneLayer: hits at 0, 0.1, 0.2 and 0.3 seconds, the face at 0.4, the
// cry at 0.9. The face and the cry are added to the stage itself, at the z-order above the cover.
void FinalStage::playShots() {
    engine::log("Shots started at: %f", AudioManager::getInstance()->getFinalStageCurrentTime());
    std::vector<engine::FiniteTimeAction*> steps;
    for (const engine::Vec2& point : kShotPoints) {
        if (!steps.empty()) steps.push_back(engine::DelayTime::create(kShotSpacing));
        steps.push_back(engine::CallFunc::create([this, point] {
            VisualExtras::addOnomatopoeia(this, Onomatopoeia::MiriotaAttack, point, 1.f, true);
        }));
    }
    steps.push_back(engine::DelayTime::create(kShotSpacing));
    steps.push_back(engine::CallFunc::create([this] {
        engine::Sprite* damaged = engine::Sprite::create("images/funatsu_damaged.png");
        if (!damaged) {
            engine::log("FinalStage: \"images/funatsu_damaged.png\" is missing; the shots go on without it.");
            return;
        }
        damaged->setPosition(kScreenCentre);
        addChild(damaged, kOverCoverZOrder);
        damaged->runAction(engine::Sequence::create(
            {engine::DelayTime::create(kDamagedSeconds), engine::RemoveSelf::create()}));
    }));
    // The wait is a step of its own, so the cry comes at the same moment even when the face could
    // not be loaded.
    steps.push_back(engine::DelayTime::create(kDamagedSeconds));
    steps.push_back(engine::CallFunc::create([this] {
        jitterPicture = engine::Sprite::createWithSpriteFrameName("FinalStage/onomatope/suffering.png");
        if (!jitterPicture) return;
        jitterBase = kCryPoint;
        // The left edge sits on the point, so the picture extends to the right from x = 20 and the
        // jitter moves that edge between 10 and 30.
        jitterPicture->setAnchorPoint(engine::Vec2(0.f, 0.5f));
        jitterPicture->setPosition(jitterBase);
        jitterPicture->setOpacity(0);
        addChild(jitterPicture, kOverCoverZOrder);
        // Each tick offsets from the fixed base and not from the current position, so the shaking
        // cannot add up and carry the picture away.
        schedule(
            [this](float) {
                if (jitterPicture)
                    jitterPicture->setPosition(jitterBase + engine::Vec2(jitterOffset(), jitterOffset()));
            },
            kJitterKey);
        jitterPicture->runAction(engine::Sequence::create({engine::FadeIn::create(kCryFadeSeconds),
                                                           engine::DelayTime::create(kCrySeconds),
                                                           engine::CallFunc::create([this] {
                                                               // The jitter stops before the picture is removed, so
                                                               // no later tick tries to move it.
                                                               unschedule(kJitterKey);
                                                               jitterPicture = nullptr;
                                                           }),
                                                           engine::RemoveSelf::create()}));
    }));
    cutSceneLayer->runAction(engine::Sequence::create(steps));
}

// Starts a line every 3.7 seconds on cutSceneLayer's sequence, while each bubble runs its own
// fades and removal. A line that cannot be created leaves its slot empty and does not shift the
// rest.
void FinalStage::playEndingDialogues() {
    std::vector<engine::FiniteTimeAction*> steps;
    for (const EndingLine& line : kEndingLines) {
        if (!steps.empty()) steps.push_back(engine::DelayTime::create(kLineSpacing));
        steps.push_back(engine::CallFunc::create([this, line] {
            Dialogue* dialogue =
                Dialogue::create(line.character, LanguageManager::getInstance()->getStringForKey(line.key),
                                 DialoguePosition::Left, true);
            if (!dialogue) {
                engine::log("FinalStage: the ending line of '%s' cannot be shown; going on without it",
                            line.character);
                return;
            }
            dialogue->setOpacity(0);
            addChild(dialogue, kOverCoverZOrder);
            dialogue->runAction(engine::Sequence::create(
                {engine::FadeIn::create(kLineFadeSeconds), engine::DelayTime::create(kLineSeconds),
                 engine::FadeOut::create(kLineFadeSeconds), engine::RemoveSelf::create()}));
        }));
    }
    cutSceneLayer->runAction(engine::Sequence::create(steps));
}

void FinalStage::startPunchMode() {
    punchMode = true;
    // Keeps firing after the time is up: the key is unscheduled only when finishStage's cover has
    // turned fully black.
    schedule([this](float elapsed) { showPunch(elapsed); }, kPunchInterval, kPunchKey);
}

// The sign of `elapsed` tells two cases apart. A negative value is the player's own punch, which
// uses up no time; any other value is a timer tick, which counts the time down and throws a random
// punch.
void FinalStage::showPunch(float elapsed) {
    AudioManager* audio = AudioManager::getInstance();
    if (elapsed < 0.f) {
        audio->playSoundEffect("attack_shujinkou.mp3", 0.f);
        VisualExtras::addOnomatopoeia(this, Onomatopoeia::ShujinkouAttack, kScreenCentre, kTapPunchScale,
                                      true);
        return;
    }
    punchTimeLeft -= elapsed;
    // Ticks go on through the five-second fade with the time already below zero, so without the
    // flag each of them would add another cover.
    if (punchTimeLeft <= 0.f && !stageCompleted) finishStage();

    const bool yanki = lrand48() % 2 == 0;
    // With fractions from 0 to 1, x runs from 50 to 590 and y from 50 to 1086; 0.5 for both gives
    // the centre, (320, 568).
    const float x = kPunchMargin + (kScreenWidth - 2.f * kPunchMargin) * randomFraction();
    const float y = kPunchMargin + (kScreenHeight - 2.f * kPunchMargin) * randomFraction();
    audio->playSoundEffect(yanki ? "attack_yanki.mp3" : "attack_umehara.mp3", 0.f);
    VisualExtras::addOnomatopoeia(this, yanki ? Onomatopoeia::YankiAttack : Onomatopoeia::UmeharaAttack,
                                  engine::Vec2(x, y), kPunchScale, true);
}

// The rest hangs on one sequence on the cover: black after 5 seconds, the word and the way out at
// 6.5.
void FinalStage::finishStage() {
    stageCompleted = true;
    finishLayer = final_ending::createBlackCover();
    addChild(finishLayer, kFinishZOrder);
    AudioManager::getInstance()->fadeOutFinalStageSFX(this, kFinishFadeSeconds);
    engine::log("Stage Completed");
    finishLayer->runAction(engine::Sequence::create(
        {engine::FadeIn::create(kFinishFadeSeconds), engine::CallFunc::create([this] {
             unschedule(kPunchKey);
             // Touches are claimed only from full black on, so until then the cover does not hold
             // back the player's taps.
             final_ending::takeTouches(finishLayer, [this] { onFinishTouchEnded(); });
         }),
         engine::DelayTime::create(kBeforeClearSeconds), engine::CallFunc::create([this] {
             // Only with the word on screen: a tap in the pause before it does nothing.
             final_ending::addClosingWord(finishLayer, "game_clear");
             exitAllowed = true;
         })}));
}

void FinalStage::onFinishTouchEnded() {
    if (!exitAllowed) return;
    // Cleared before anything else, so a second finger lifted right after the first cannot clear
    // the stage and replace the scene again.
    exitAllowed = false;
    clear();
    engine::Director::getInstance()->replaceScene(CreditsScene::createScene());
}
