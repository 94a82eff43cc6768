#include "bot/lesson_watcher.h"

namespace bot {

namespace {

// Closer than this between two looks, the hand has not moved.
constexpr float kStill = 1.f;
// A drag is longer than this.
constexpr float kShortestDrag = 20.f;
// A glide shows in at least this many looks; a jump back to the start is one.
constexpr int kGlideLooks = 2;
// A hand that has not moved for this many looks (3.5 s at the bot's pace) shows a tap: a drag's hand
// rests less than half as long before it moves.
constexpr int kTapLooks = 35;
// A marked spot is tapped after a second of looking at it.
constexpr int kFocusLooks = 10;

}  // namespace

Gesture LessonWatcher::watch(const LessonView& lesson) {
    if (!lesson.shown) {
        forget();
        return Gesture::none();
    }
    if (!lesson.pointers.empty()) {
        focusLooks_ = 0;
        return watchHand(lesson.pointers.front());
    }
    if (lesson.pointerPlaced || lesson.focus.empty()) return Gesture::none();
    if (++focusLooks_ < kFocusLooks) return Gesture::none();
    focusLooks_ = 0;
    return Gesture::tap(lesson.focus.front());
}

Gesture LessonWatcher::watchHand(const engine::Vec2& hand) {
    if (!seen_) {
        seen_ = true;
        last_ = hand;
        stillLooks_ = 1;
        return Gesture::none();
    }
    const bool still = hand.distance(last_) < kStill;
    last_ = hand;
    if (!still) {
        stillLooks_ = 0;
        if (gliding_) {
            ++glideSteps_;
        } else if (rested_) {
            gliding_ = true;
            glideStart_ = rest_;
            glideSteps_ = 1;
        }
        return Gesture::none();
    }
    ++stillLooks_;
    if (gliding_ && glideSteps_ >= kGlideLooks && hand.distance(glideStart_) > kShortestDrag) {
        const Gesture shown = Gesture::drag(glideStart_, hand);
        forget();
        return shown;
    }
    gliding_ = false;
    glideSteps_ = 0;
    rested_ = true;
    rest_ = hand;
    if (stillLooks_ < kTapLooks) return Gesture::none();
    forget();
    return Gesture::tap(hand);
}

void LessonWatcher::forget() {
    *this = LessonWatcher();
}

}  // namespace bot
