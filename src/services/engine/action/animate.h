#pragma once
// Plays an Animation on a Sprite: each frame is shown from its start time (the delay units before it
// times the delay per unit) until the next one starts, `loops` times over; the action lasts one loop's
// length times the loops.
//
// - The frames, their times, the loops and the restore option are copied when the action is created, so
//   changing a cached animation later (its delay, say) affects only actions created afterwards, and
//   emptying the cache leaves running actions alone.
// - Frame changes happen on the frame-loop tick where the accumulated time reaches a frame's start time
//   (within 1e-6 s, like every timed action): with 0.1 s per frame at 1/60 s, frame n shows from the
//   tick at 6n. The first frame shows on the first step; the last step shows the last frame.
// - Restoring the original frame puts back the frame the sprite showed when the action started, when it
//   finishes or is stopped. A sprite that showed nothing keeps the last frame.
// - A target that is not a Sprite is logged; the action then just lasts its time.

#include <vector>

#include "services/engine/action/action.h"
#include "services/engine/assets/animation.h"

namespace engine {

class Sprite;

class Animate : public ActionInterval {
  public:
    // Nothing (logged) without an animation or for one without frames.
    static Animate* create(Animation* animation);

    // The animation the action was made from (its frames and times as they were then are what play).
    Animation* getAnimation() const { return animation_.get(); }

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

  protected:
    // While stepping, the exact accumulated time picks the frame instead of the rounded progress.
    void stepTo(bool finished) override;

  private:
    Animate() = default;
    bool init(Animation* animation);
    // Shows the frame of `time` seconds into the action (before its end).
    void showAt(double time);
    void show(size_t index);

    RefPtr<Animation> animation_;
    std::vector<RefPtr<SpriteFrame>> frames_;
    // Start of each frame within one loop, in seconds.
    std::vector<double> startTimes_;
    double loopDuration_ = 0.0;
    unsigned int loops_ = 1;
    bool restoreOriginalFrame_ = false;

    Sprite* sprite_ = nullptr;
    RefPtr<SpriteFrame> originalFrame_;
    size_t shownIndex_ = 0;
    bool shownAny_ = false;

    template <typename T, typename... Args>
    friend T* createWithInit(Args&&... args);
};

}  // namespace engine
