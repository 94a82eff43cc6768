// Reading a lesson's gesture from what its guide shows look after look (one look every tenth of a second):
// the pointing hand's showing of a drag or a tap, watched from any moment of its loop, and a focus
// circle shown without a hand.

#include "bot/lesson_watcher.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace velmora_test {
namespace {

using bot::Gesture;
using bot::LessonView;

constexpr float kLookSeconds = 0.1f;
const engine::Vec2 kStart(50.f, 150.f);
const engine::Vec2 kTarget(320.f, 336.f);

// The hand of a drag's showing, `seconds` into its 4 s loop: it fades in at the start and rests there,
// glides to the target in a second, rests there and fades out, then is placed back at the start.
LessonView dragShowing(float seconds) {
    LessonView lesson;
    lesson.shown = true;
    lesson.pointerPlaced = true;
    const float t = std::fmod(seconds, 4.f);
    if (t < 0.05f) return lesson;  // just placed, fully transparent
    const float glide = std::clamp(t - 1.5f, 0.f, 1.f);
    lesson.pointers.push_back(kStart + (kTarget - kStart) * glide);
    return lesson;
}

// The hand of a tap's showing: it stays on its spot, fading in, pressing and fading out (3.2 s loop).
LessonView tapShowing(float seconds) {
    LessonView lesson;
    lesson.shown = true;
    lesson.pointerPlaced = true;
    if (std::fmod(seconds, 3.2f) >= 0.05f) lesson.pointers.push_back(kTarget);
    return lesson;
}

LessonView focusOnly(float) {
    LessonView lesson;
    lesson.shown = true;
    lesson.focus.push_back(kTarget);
    return lesson;
}

// A hand on the guide that is still fully transparent: the player sees nothing to do yet.
LessonView transparentHand(float) {
    LessonView lesson;
    lesson.shown = true;
    lesson.pointerPlaced = true;
    lesson.focus.push_back(kTarget);
    return lesson;
}

struct Case {
    const char* name;
    std::function<LessonView(float)> guide;
    float firstLook;  // seconds into the guide's loop
    Gesture::Kind expected;
    engine::Vec2 from;
    engine::Vec2 to;
    int withinLooks;
};

TEST(LessonWatcherTest, MakesTheGestureTheGuideShowsFromWhereverItIsFirstSeen) {
    const Case cases[] = {
        {"drag seen from its start", dragShowing, 0.f, Gesture::Kind::Drag, kStart, kTarget, 40},
        {"drag seen resting at its start", dragShowing, 1.f, Gesture::Kind::Drag, kStart, kTarget, 40},
        {"drag seen mid-glide", dragShowing, 2.f, Gesture::Kind::Drag, kStart, kTarget, 80},
        {"drag seen resting at its target", dragShowing, 3.f, Gesture::Kind::Drag, kStart, kTarget, 80},
        {"tap", tapShowing, 0.f, Gesture::Kind::Tap, kTarget, kTarget, 40},
        {"tap seen late in its loop", tapShowing, 2.5f, Gesture::Kind::Tap, kTarget, kTarget, 40},
        {"focus circle without a hand", focusOnly, 0.f, Gesture::Kind::Tap, kTarget, kTarget, 10},
    };
    for (const Case& c : cases) {
        bot::LessonWatcher watcher;
        Gesture made;
        int looks = 0;
        while (made.kind == Gesture::Kind::None && looks < 200) {
            made = watcher.watch(c.guide(c.firstLook + kLookSeconds * static_cast<float>(looks)));
            ++looks;
        }
        EXPECT_EQ(made.kind, c.expected) << c.name;
        EXPECT_LE(looks, c.withinLooks) << c.name;
        EXPECT_LT(made.from.distance(c.from), 0.5f) << c.name;
        EXPECT_LT(made.to.distance(c.to), 0.5f) << c.name;
    }
}

TEST(LessonWatcherTest, WaitsWhileNothingOnTheGuideCanBeSeenAndForgetsAFinishedLesson) {
    bot::LessonWatcher watcher;
    for (int look = 0; look < 100; ++look) {
        EXPECT_EQ(watcher.watch(transparentHand(0.f)).kind, Gesture::Kind::None) << look;
    }
    // Half a drag's showing, then the lesson goes: a new one is watched from scratch, not finished off
    // with the old one's start.
    for (int look = 0; look < 20; ++look) watcher.watch(dragShowing(kLookSeconds * static_cast<float>(look)));
    EXPECT_EQ(watcher.watch(LessonView()).kind, Gesture::Kind::None);
    Gesture made;
    for (int look = 0; look < 40 && made.kind == Gesture::Kind::None; ++look) {
        made = watcher.watch(tapShowing(kLookSeconds * static_cast<float>(look)));
    }
    EXPECT_EQ(made.kind, Gesture::Kind::Tap);
    EXPECT_LT(made.from.distance(kTarget), 0.5f);
}

}  // namespace
}  // namespace velmora_test
