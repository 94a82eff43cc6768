#include "bot/recovery.h"

namespace bot {

bool Recovery::handle(const Screen& screen, Gesture& gesture) {
    gesture = Gesture::none();
    if (givenUp_) return screen.pause.shown || !screen.modals.empty();
    if (!screen.modals.empty()) {
        gesture = answer(screen.modals.back());
        return true;
    }
    if (!screen.pause.shown) return false;
    // A touch on the veil hid the menu; the next brings it back.
    gesture =
        screen.pause.menuShown ? chooseFromPauseBox(screen.pause) : Gesture::tap(screen.pause.veilPoint);
    return true;
}

Gesture Recovery::answer(const ModalView& modal) {
    const Intent asked = intent_;
    intent_ = Intent::None;
    if (modal.question) {
        if (asked == Intent::None) return Gesture::tap(modal.cancelPoint);
        if (asked == Intent::Continue) {
            ++continues_;
        } else {
            ++restarts_;
        }
        return Gesture::tap(modal.confirmPoint);
    }
    // A notice instead of the question: what was asked cannot be done (no gold, no stamina).
    if (asked == Intent::Continue) continueRefused_ = true;
    if (asked == Intent::Restart) givenUp_ = true;
    return Gesture::tap(modal.confirmPoint);
}

Gesture Recovery::chooseFromPauseBox(const PauseView& pause) {
    if (!pause.defeated) return Gesture::tap(pause.continuePoint);
    if (pause.canContinue && !continueRefused_) {
        intent_ = Intent::Continue;
        return Gesture::tap(pause.continuePoint);
    }
    if (pause.offersRestart && restarts_ < restartsAllowed_) {
        intent_ = Intent::Restart;
        return Gesture::tap(pause.restartPoint);
    }
    givenUp_ = true;
    return Gesture::none();
}

}  // namespace bot
