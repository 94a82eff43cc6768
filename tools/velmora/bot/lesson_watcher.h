#pragma once
// Reads a lesson's gesture from its guide as a player does, look after look: it watches the pointing hand
// until the hand has shown its gesture. A hand that rests, then glides to another spot and rests there,
// shows a drag between the two spots (a hand that jumps back to its start between showings does not
// glide); a hand that stays where it is for a whole showing shows a tap there. A focus circle with no
// hand on the guide marks what to tap.

#include "bot/gesture.h"
#include "bot/screen.h"

namespace bot {

class LessonWatcher {
  public:
    // One look at the lesson; the gesture once it has been shown (then it is watched afresh), else
    // nothing.
    Gesture watch(const LessonView& lesson);
    void forget();

  private:
    Gesture watchHand(const engine::Vec2& hand);

    bool seen_ = false;
    engine::Vec2 last_;
    bool rested_ = false;
    engine::Vec2 rest_;
    int stillLooks_ = 0;
    bool gliding_ = false;
    engine::Vec2 glideStart_;
    int glideSteps_ = 0;
    int focusLooks_ = 0;
};

}  // namespace bot
