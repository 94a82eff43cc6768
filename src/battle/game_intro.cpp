// The staging around the fight: the intro that turns the room astral and calls the students' astral
// bodies, and the outro that turns it back before the clear screen.

#include "battle/bouncing_tama.h"
#include "battle/game.h"
#include "battle/gravity_vortex.h"
#include "battle/student.h"
#include "battle/tama.h"
#include "battle_ui/messages_box.h"
#include "battle_ui/pause_box.h"
#include "battle_ui/toolbar.h"
#include "battle_ui/visual_extras.h"
#include "services/engine/action/actions.h"
#include "services/engine/core/director.h"
#include "services/engine/core/log.h"
#include "services/engine/event/event_dispatcher.h"

namespace {

// Stages the opening and the close of a fight as chains of timed steps and callbacks. addTriggers
// queues the darkening and the launch; the launch shows the protagonist's astral body, whose
// callback runs callGuests, and the guests' callbacks lead to handOver. outroAnimation shuts off
// input and listeners, hides what is still flying about and runs the fades in reverse, then calls
// showGameClearScreen. Both directions share the fade length and the darkened level, so the outro
// starts where the intro ended.
constexpr float kStepDelay = 2.f;
constexpr float kFadeSeconds = 2.f;
constexpr float kDarkenedBodies = 0.3f;
constexpr float kOutroSeconds = 2.f;

// Only makes the objects invisible; they stay in their lists.
template <typename T>
void hideAll(const std::vector<engine::RefPtr<T>>& list) {
    for (const engine::RefPtr<T>& object : list) object->setVisible(false);
}

}  // namespace

// The darkening is pushed second and so comes first, with the launch after it. Swapping the two
// pushes would reverse the intro.
void Game::addTriggers() {
    // Kept last one first: checkTriggers takes them from the back.
    triggers.push_back(TimeTrigger{kStepDelay, [this] {
                                       messagesBox->showSkillBox("shujinkou", SkillType::Launch, "");
                                       // Without a protagonist there is no appearance to wait for,
                                       // so the guests are skipped and the battle is handed over
                                       // at once.
                                       if (!shujinkou) {
                                           handOver();
                                           return;
                                       }
                                       VisualExtras::addSmallSkillText(this, shujinkou->getPosition(),
                                                                       "launch");
                                       shujinkou->showAstralBody([this](Student*) { callGuests(); }, true);
                                   }});
    triggers.push_back(TimeTrigger{
        kStepDelay, [this] {
            engine::log("Intro animation (%fs): (Darkening 0->%f) (Fading %lu->%d)", kFadeSeconds,
                        1.f - kDarkenedBodies, static_cast<unsigned long>(fadingGroupCount), 1);
            runAction(engine::ActionTween::create(kFadeSeconds, "elements_fading",
                                                  static_cast<float>(fadingGroupCount), 1.f));
            // The real bodies go from full brightness to 0.3, which the log above gives as a
            // darkening of 0.7.
            runAction(engine::ActionTween::create(kFadeSeconds, "real_body_fading", 1.f, kDarkenedBodies));
        }});
}

void Game::callGuests() {
    engine::log("Animating other students");
    if (nakamura) nakamura->showHP();
    bool anyGuest = false;
    for (const engine::RefPtr<Student>& student : Student::students) {
        const std::string& key = student->getName();
        if (!student->getIsFixed() || key == "nakamura" || key == "shujinkou") continue;
        anyGuest = true;
        // Every guest called here carries the same callback, so with several guests handOver can
        // be called more than once.
        student->showAstralBody([this](Student*) { handOver(); }, true);
    }
    // A room that seats no guest starts once the protagonist has appeared.
    if (!anyGuest) handOver();
}

void Game::outroAnimation() {
    // This has to come first, because the reverse fade below starts from the number of groups in
    // fadingGroupsBackwards.
    createFadingElementsBackwards();
    dropDraggedCharacter();
    deselect();
    updateInterface();
    engine::Director::getInstance()->getEventDispatcher()->removeAllEventListeners();
    // The call above removed this listener along with the others, so the pointer is cleared and
    // not used again.
    damagedListener = nullptr;
    disableInterface();
    for (const engine::RefPtr<Student>& student : Student::students) student->setStageFinished();
    hideAll(Tama::tamas);
    hideAll(BouncingTama::BouncingTamas);
    hideAll(GravityVortex::GravityVortices);
    engine::log("Room is lightened.");
    runAction(engine::ActionTween::create(kFadeSeconds, "elements_fading_backwards",
                                          static_cast<float>(fadingGroupsBackwards.size()), 1.f));
    runAction(engine::ActionTween::create(kFadeSeconds, "real_body_fading_reverse", kDarkenedBodies, 1.f));
    // The wait equals kFadeSeconds, so the clear screen starts as the fades end. If the fades are
    // made longer, kOutroSeconds has to grow with them, or the screen would cut in before the room
    // is bright.
    runAction(engine::Sequence::create({engine::DelayTime::create(kOutroSeconds),
                                        engine::CallFunc::create([this] { showGameClearScreen(); })}));
}

// Covers the pause box as well as the toolbar, so the player cannot pause or leave through them
// during the outro.
void Game::disableInterface() {
    toolbar->setButtonsEnabled(false);
    pauseBox->setButtonsEnabled(false);
    messagesBox->hideSelectionBox();
}
