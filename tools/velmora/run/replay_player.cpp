/*
 * Replays recorded touches by comparing their frames with the director's frame counter. Each
 * step() plays every touch already due, in order, and advances next_, so none is played twice; the
 * recording is held by reference and must outlive the player.
 */
#include "run/replay_player.h"

#include "services/engine/core/director.h"
#include "services/engine/event/event.h"
#include "testing/headless_app.h"

namespace {

unsigned long long frameCount() {
    return engine::Director::getInstance()->getTotalFrames();
}

}  // namespace

void ReplayPlayer::step(velmora_testing::HeadlessApp& app) {
    using Phase = engine::EventTouch::Phase;
    // Each touch runs its frame, so the next one may be due at once.
    while (next_ < recording_.touches.size() && recording_.touches[next_].frame <= frameCount()) {
        const velmora_testing::TouchRecord& touch = recording_.touches[next_++];
        // Checked before the touch is played, because playing it advances the counter. A touch for
        // frame 40 reached at 42 is late but still played.
        if (touch.frame < frameCount()) ++late_;
        switch (static_cast<Phase>(touch.phase)) {
            case Phase::Began:
                app.press(touch.point);
                break;
            case Phase::Moved:
                app.moveTo(touch.point);
                break;
            case Phase::Ended:
            case Phase::Cancelled:
                app.release();
                break;
        }
    }
}

bool ReplayPlayer::hasGivenUp() const {
    // A recording that did not give up never ends the replay from here.
    return recording_.gaveUp && frameCount() >= recording_.endFrame;
}
