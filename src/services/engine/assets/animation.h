#pragma once
// A frame animation: sprite frames shown one after another, each for its delay units times the delay per
// unit (seconds), played `loops` times. An Animate action plays it on a sprite; the action copies the
// frames and times when it is created, so changing a shared animation later affects only new actions.

#include <vector>

#include "services/engine/assets/sprite_frame.h"
#include "services/engine/core/ref.h"

namespace engine {

struct AnimationFrame {
    RefPtr<SpriteFrame> spriteFrame;
    float delayUnits = 1.f;
};

class Animation : public Ref {
  public:
    // No frames, no delay, one loop.
    static Animation* create();
    // One delay unit per frame; null frames are left out. Nothing (logged) for a negative delay or no
    // loops.
    static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned int loops = 1);

    // Appends a frame shown for `delayUnits` units; a null frame or a negative count is logged and ignored.
    void addSpriteFrame(SpriteFrame* frame, float delayUnits = 1.f);
    const std::vector<AnimationFrame>& getFrames() const { return frames_; }

    // Seconds per delay unit; a negative value is logged and the old one kept.
    void setDelayPerUnit(float seconds);
    float getDelayPerUnit() const { return delayPerUnit_; }
    float getTotalDelayUnits() const { return totalDelayUnits_; }
    // The length of one loop in seconds.
    float getDuration() const { return totalDelayUnits_ * delayPerUnit_; }

    // How often the frames are played by one Animate; 0 is logged and the old value kept.
    void setLoops(unsigned int loops);
    unsigned int getLoops() const { return loops_; }

    // Whether the sprite shows the frame it had before once the animation ends or is stopped.
    void setRestoreOriginalFrame(bool restore) { restoreOriginalFrame_ = restore; }
    bool getRestoreOriginalFrame() const { return restoreOriginalFrame_; }

  private:
    Animation() = default;
    bool init(const std::vector<SpriteFrame*>& frames, float delayPerUnit, unsigned int loops);

    std::vector<AnimationFrame> frames_;
    float totalDelayUnits_ = 0.f;
    float delayPerUnit_ = 0.f;
    unsigned int loops_ = 1;
    bool restoreOriginalFrame_ = false;

    template <typename T, typename... Args>
    friend T* createWithInit(Args&&... args);
};

}  // namespace engine
