// The music script: each frame reads the playback position of the final-stage track and the teacher's
// HP and moves the fight on through its steps, from the opening flame to the wipe. The steps of a chain
// (3 to 11, 12 to 13, 15 to 16, 18 to 20) are all tested in one frame from the current one on, so a
// frame that comes late, or a position past several marks, fires every step it passed in order; the
// other steps wait for their own state.

#include <algorithm>

#include "battle/random_fraction.h"
#include "battle_ui/messages_box.h"
#include "battle_ui/skill_name_box.h"
#include "battle_ui/toolbar.h"
#include "battle_ui/visual_extras.h"
#include "data/game_control.h"
#include "final_stage/final_stage.h"
#include "final_stage/final_stage_unit.h"
#include "services/audio_manager.h"
#include "services/engine/action/actions.h"
#include "services/engine/audio/audio_engine.h"
#include "services/engine/core/log.h"
#include "services/engine/render/draw_node.h"
#include "services/language_manager.h"

namespace {

// The chains, as (first step, last step).
struct Chain {
    // Both ends belong to the chain. A state in no chain, such as 0 to 2, 14, 17 or 21, gets one
    // step a frame.
    int first;
    int last;
};
constexpr Chain kChains[] = {{3, 11}, {12, 13}, {15, 16}, {18, 20}};

// The last step tested in a frame that starts in `state`.
int lastStepFrom(int state) {
    // From state 3 the answer is 11, so steps 3 to 11 are tried in one frame; from state 14 it is
    // 14.
    for (const Chain& chain : kChains) {
        if (state >= chain.first && state <= chain.last) return chain.last;
    }
    return state;
}

// The opening flame: explosions over the field while the teacher burns for a second.
constexpr int kFlameExplosions = 25;
// The 25 explosions have 24 gaps of 0.04 s between them, 0.96 s in all, so the volley ends just
// inside the one-second burn.
constexpr float kFlameExplosionStep = 0.04f;
constexpr float kFlameLeft = 50.f;
// With the left edge at 50, x runs from 50 at fraction 0 to 590 at fraction 1; y likewise runs
// from 400 to 1036.
constexpr float kFlameWidth = 540.f;
constexpr float kFlameBottom = 400.f;
constexpr float kFlameHeight = 636.f;
constexpr float kFlameSeconds = 1.f;

constexpr float kSkillNameSeconds = 1.5f;
constexpr float kDialogueSeconds = 1.f;

// What each of the teacher's later ascensions changes.
struct Ascension {
    // These values take effect when the ascension effect ends, not when it starts. nextState is
    // the first step of the next chain, which stays out of reach until then.
    int costRate;
    float mannequinInterval;
    float tentacleInterval;
    int mannequinGroup;
    int nextState;
};
constexpr Ascension kSecondAscension{10, 4.f, 8.f, 3, 15};
constexpr Ascension kThirdAscension{30, 2.f, 4.f, 5, 18};

}  // namespace

// The position and the HP fraction are read once, so every step tried in this frame judges the
// same moment even if an earlier one changes the teacher. With no teacher, or a maximum of 0, the
// fraction is 1 and no HP step fires.
void FinalStage::advanceScript() {
    const float position = AudioManager::getInstance()->getFinalStageCurrentTime();
    const float hpFraction =
        teacher && teacher->getMaxHP() > 0
            ? static_cast<float>(teacher->getCurrentHP()) / static_cast<float>(teacher->getMaxHP())
            : 1.f;
    const int first = flowState;
    // The range is fixed before the loop, so a state set by a step does not lengthen it. Starting
    // at position 12 from state 0, the first three frames run steps 0, 1 and 2 one by one, and the
    // fourth tries 3 to 11 together.
    const int last = lastStepFrom(first);
    // A step that returns early does not stop the loop. A timed step therefore fires at its mark
    // even when the HP step before it never did, and the state jumps past the one that was missed.
    for (int step = first; step <= last; ++step) runStep(step, position, hpFraction);
}

// A step whose condition fails returns with flowState unchanged. One that fires must set
// flowState, or it would fire again in the next frame.
void FinalStage::runStep(int step, float p, float h) {
    MessagesBox* box = messagesBox;
    switch (step) {
        case 0:
            engine::log("Game Flow -> Starting bg music.");
            startMusic();
            flowState = 1;
            break;
        case 1:
            if (p < 0.5f) return;
            engine::log("Game Flow (%0.2f)-> Exotic flame used.", p);
            useOpeningFlame();
            flowState = 2;
            break;
        case 2:
            if (p < 3.f) return;
            engine::log("Game Flow (%0.2f)-> Umehara's dialogue.", p);
            box->showDialogueBox("umehara", localizedText("final_dialogue_1"), kDialogueSeconds,
                                 PortraitPosition::Left);
            setStudentsActive(true);
            setBarEnabled(true);
            flowState = 3;
            break;
        case 3:
            // If the teacher is still above 30% when the track reaches 11 s, step 5 fires in the
            // same pass, sets state 6, and the blink never starts.
            if (h > 0.3f) return;
            engine::log("Game Flow -> Boss hp reached 30%%, blink starts.");
            blinkBossHP();
            flowState = 4;
            break;
        case 4:
            if (h > 0.1f) return;
            engine::log("Game Flow -> Boss hp reached 10%%, immortal mode.");
            // From here damage cannot finish the teacher before the transformation, because an
            // undying unit keeps 1 HP.
            teacher->setUndyingOn(true);
            flowState = 5;
            break;
        case 5:
            if (p < 11.f) return;
            engine::log("Game Flow (%0.2f)-> Boss dialogue.", p);
            // Set again because the music alone can bring the script here, with step 4 never
            // fired.
            teacher->setUndyingOn(true);
            setStudentsActive(false);
            deselect();
            setBarEnabled(false);
            box->showDialogueBox("funatsu", localizedText("final_dialogue_2"), kDialogueSeconds,
                                 PortraitPosition::Left);
            flowState = 6;
            break;
        case 6: {
            if (p < 13.f) return;
            engine::log("Game Flow (%0.2f)-> Boss transforms.", p);
            teacher->setUndyingOn(true);
            costRate = 20;
            bossHPBlink->stopAllActions();
            bossHPBlink->setVisible(false);
            teacher->setVisible(false);
            // The callback runs when the effect ends, so it holds its own counted reference to the
            // teacher instead of reading the member then.
            engine::RefPtr<FinalStageUnit> boss = teacher;
            VisualExtras::createAscensionEffect(
                this, boss->getPosition(),
                [this, boss] {
                    boss->ascend();
                    boss->setVisible(true);
                    // The transformed teacher is shown but stays idle; step 10 sets him active
                    // again, after the attack and the healing.
                    boss->setActive(false);
                    SkillNameBox::showWithText(this, localizedText("boss_skill_attack_all"),
                                               kSkillNameSeconds, [] {});
                },
                false);
            flowState = 7;
            break;
        }
        case 7:
            if (p < 14.5f) return;
            engine::log("Game Flow (%0.2f)-> Boss attacks.", p);
            teacherAttackAll(false);
            flowState = 8;
            break;
        case 8:
            if (p < 17.5f) return;
            engine::log("Game Flow (%0.2f)-> Nakamura heals skill cast.", p);
            // Nakamura may be absent. Only the box and the text depend on her; the sound and the
            // move to step 9 happen either way, so the script does not stall.
            if (nakamura) {
                box->showSkillBox("nakamura", SkillType::Heal, "");
                VisualExtras::addSmallSkillText(this, nakamura->getPosition(), "nakamura");
            }
            AudioManager::getInstance()->playSoundEffect(SoundEffect::SkillNakamura, 0.f);
            flowState = 9;
            break;
        case 9:
            if (p < 18.5f) return;
            engine::log("Game Flow (%0.2f)-> Nakamura heals effect.", p);
            healFaintedAllies();
            flowState = 10;
            break;
        case 10:
            if (p < 19.5f) return;
            engine::log("Game Flow (%0.2f)-> Nakamura heals dialogue.", p);
            // Ends the protection set before the transformation and gives back what step 5
            // switched off: the students and the bar. The teacher's own activity, off since step
            // 6, returns too.
            teacher->setUndyingOn(false);
            costRate = 20;
            setStudentsActive(true);
            teacher->setActive(true);
            box->disableAscension(false);
            box->disableSkills(false);
            toolbar->setPanVisible(true);
            toolbar->setShieldVisible(true);
            // Unlike the pan and the shield, the container appears only if the player has unlocked
            // it.
            toolbar->setContainerVisible(GameControl::getInstance()->isUnlockedContainer());
            setBarEnabled(true);
            flowState = 11;
            break;
        case 11:
            if (p < 22.f) return;
            engine::log("Game Flow (%0.2f)-> Tentacles start spawning.", p);
            spawningActive = true;
            // Starts the tentacle timing at this moment, so the time already spent in the stage
            // does not count toward the first interval.
            lastTentacleTime = elapsedTime;
            flowState = 12;
            break;
        case 12:
        case 15:
        case 18:
            // The three later phases share this step, and step + 1 leads to 13, 16 or 19. Exactly
            // 0.3 still waits here, while step 3 accepts it. If the HP never drops this far, the
            // timed step that follows fires at its mark all the same.
            if (h >= 0.3f) return;
            engine::log("Game Flow (%0.2f)-> Boss reached 30 percent hp, undying mode.", p);
            teacher->setUndyingOn(true);
            if (step == 18 && nakamura) nakamura->setUndyingOn(true);
            flowState = step + 1;
            break;
        case 13:
            if (p < 94.5f) return;
            engine::log("Game Flow (%0.2f)-> Ascension 2.", p);
            teacherAscension(step);
            // State 14 has no action of its own. It holds the script until the effect's callback
            // in teacherAscension sets 15; state 17 does the same for 18.
            flowState = 14;
            break;
        case 16:
            if (p < 178.f) return;
            engine::log("Game Flow (%0.2f)-> Ascension 3.", p);
            teacherAscension(step);
            flowState = 17;
            break;
        case 19:
            if (p < 321.f) return;
            engine::log("Game Flow (%0.2f)-> Wipe Dialogue.", p);
            // Both sides are frozen for the two seconds between the wipe's announcement at 321 and
            // its effect at 323.
            setStudentsActive(false);
            teacher->setActive(false);
            deselect();
            setBarEnabled(false);
            SkillNameBox::showWithText(this, localizedText("boss_skill_attack_all_wipe"), kSkillNameSeconds,
                                       [] {});
            flowState = 20;
            break;
        case 20:
            if (p < 323.f) return;
            engine::log("Game Flow (%0.2f)-> Wipe Effect.", p);
            // The flag and Nakamura's protection are set before the attack, so whatever the attack
            // sets off already finds them in place. The protection is repeated because step 18 may
            // have been passed over without firing.
            wipeDone = true;
            if (nakamura) nakamura->setUndyingOn(true);
            teacherAttackAll(true);
            flowState = kFinalState;
            break;
        default:
            // 14 and 17 wait for the ascension to end; 21 is the end.
            break;
    }
}

void FinalStage::startMusic() {
    AudioManager* audio = AudioManager::getInstance();
    audio->playFinalStageBackgoundMusic();
    // Without the track the script has no clock: it would wait at the flame for ever.
    if (audio->getCurrentBackgroundMusicId() == engine::AudioEngine::INVALID_AUDIO_ID) {
        // The failure is only logged. The caller still sets state 1, where a position below 0.5
        // makes the step return each frame.
        engine::log(
            "FinalStage: the final-stage music cannot start; the script waits for it at its first "
            "mark until the stage is left.");
    }
}

void FinalStage::useOpeningFlame() {
    messagesBox->showSkillBox("shujinkou", SkillType::Skill, "");
    drainActive = true;
    teacher->setManualDamagedMode(true);
    std::vector<engine::FiniteTimeAction*> volley;
    for (int i = 0; i < kFlameExplosions; ++i) {
        // The delay goes before every explosion but the first, which therefore comes at once.
        if (i > 0) volley.push_back(engine::DelayTime::create(kFlameExplosionStep));
        volley.push_back(engine::CallFunc::create([this, i] {
            const float x = kFlameLeft + kFlameWidth * randomFraction();
            const float y = kFlameBottom + kFlameHeight * randomFraction();
            VisualExtras::addExplosion(this, engine::Vec2(x, y), false);
            // Odd indexes only, so 12 of the 25 explosions make a sound.
            if (i % 2 == 1) AudioManager::getInstance()->playSoundEffect(SoundEffect::Explosion, 0.f);
        }));
    }
    runAction(engine::Sequence::create(volley));
    engine::RefPtr<FinalStageUnit> boss = teacher;
    // A second sequence runs beside the volley and ends the burn by its own one-second clock. It
    // undoes both switches set above; without it the drain and the damaged pose would stay on.
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(kFlameSeconds), engine::CallFunc::create([this, boss] {
             drainActive = false;
             boss->setManualDamagedMode(false);
         })}));
}

void FinalStage::healFaintedAllies() {
    // Walks a copy of the list, so a change to the real one during the loop cannot upset the
    // iteration.
    const std::vector<engine::RefPtr<FinalStageUnit>> everyone = FinalStageUnit::allies;
    for (const engine::RefPtr<FinalStageUnit>& ally : everyone) {
        // Fainted means still visible with no HP left; hidden allies are passed over.
        if (!ally->isVisible() || ally->getCurrentHP() > 0) continue;
        // Each callback gets its own counted reference, since it may run after the loop and the
        // copied list are gone.
        engine::RefPtr<FinalStageUnit> patient = ally;
        VisualExtras::addHealingEffect(patient.get(), HealingType::NakamuraHeal, 0.2f, [this, patient] {
            restoreUnit(patient.get(), patient->getStartingPosition());
        });
    }
}

// Used by steps 13 and 16. The teacher is hidden, idle and undying while the effect plays; the
// callback reverses all three and applies the new phase.
void FinalStage::teacherAscension(int step) {
    const Ascension& change = step == 13 ? kSecondAscension : kThirdAscension;
    engine::RefPtr<FinalStageUnit> boss = teacher;
    // Needed even after steps 12 and 15, which do not fire if the teacher stays at 30% or more
    // until the music mark.
    boss->setUndyingOn(true);
    boss->setVisible(false);
    boss->setActive(false);
    SkillNameBox::showWithText(this, localizedText("boss_skill_ascension"), kSkillNameSeconds, [] {});
    VisualExtras::createAscensionEffect(
        this, boss->getPosition(),
        [this, boss, change] {
            // A level gained also fills his HP, which lifts the fraction back to 1, so the next
            // 30% step waits for a new fall.
            boss->upgrade();
            boss->setVisible(true);
            boss->setActive(true);
            boss->setUndyingOn(false);
            costRate = change.costRate;
            mannequinInterval = change.mannequinInterval;
            tentacleInterval = change.tentacleInterval;
            // Raised before the mannequins are made, so anything that reads the level while making
            // them sees the new one.
            ++enemyLevel;
            createMannequinEnemy(change.mannequinGroup);
            // Set last, when the teacher and the rates are ready, because this opens the next
            // chain to the script.
            flowState = change.nextState;
        },
        false);
}
