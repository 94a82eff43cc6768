#pragma once
// A horizontal slider: a bar, the progress part of the bar up to the knob, and the knob.
//
// The percent is a whole number from 0 to the maximum percent (100 by default); setPercent clamps into
// that range. A touch that goes down on the bar or the knob moves the knob to the finger and drags it;
// every change of the percent made by a touch reports ON_PERCENTAGE_CHANGED (setPercent from code does
// not). The slider is as large as its bar picture; the progress picture is cut to the percent (scaled
// instead when its frame is stored rotated in the sheet). Touch-enabled from creation.

#include <functional>
#include <string>

#include "services/engine/ui/widget.h"

namespace engine {

class Sprite;
class SpriteFrame;

class Slider : public Widget {
  public:
    enum class EventType { ON_PERCENTAGE_CHANGED, ON_SLIDEBALL_DOWN, ON_SLIDEBALL_UP, ON_SLIDEBALL_CANCEL };
    using SliderCallback = std::function<void(Ref*, EventType)>;

    static Slider* create();
    const char* getTypeName() const override { return "Slider"; }

    // A picture that cannot be found keeps the old one.
    void loadBarTexture(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadProgressBarTexture(const std::string& name, TextureResType type = TextureResType::LOCAL);
    // Empty names leave that picture as it is.
    void loadSlidBallTextures(const std::string& normal, const std::string& pressed = "",
                              const std::string& disabled = "", TextureResType type = TextureResType::LOCAL);

    void setPercent(int percent);
    int getPercent() const { return percent_; }
    // At least 1; other values keep the old maximum. The percent is clamped into the new range.
    void setMaxPercent(int maxPercent);
    int getMaxPercent() const { return maxPercent_; }

    void addEventListener(SliderCallback callback) { callback_ = std::move(callback); }

    Sprite* getBarRenderer() const { return bar_.get(); }
    Sprite* getProgressBarRenderer() const { return progress_.get(); }
    Sprite* getSlidBallRenderer() const { return ball_.get(); }
    Size getVirtualRendererSize() const override;
    // The bar, or the knob where it stands out of the bar.
    bool hitTest(const Vec2& worldPoint) const override;

  protected:
    Slider() = default;
    bool init() override;
    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;
    void onSizeChanged() override;
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToDisabled() override;

    template <typename T, typename... Args>
    friend T* createWithInit(Args&&... args);

  private:
    void showKnob(SpriteFrame* frame);
    void placeParts();
    // The percent under a world point.
    int percentAt(const Vec2& worldPoint) const;
    void dragTo(const Vec2& worldPoint);
    void report(EventType event);

    RefPtr<Sprite> bar_;
    RefPtr<Sprite> progress_;
    RefPtr<Sprite> ball_;
    RefPtr<SpriteFrame> progressFrame_;
    RefPtr<SpriteFrame> ballNormal_;
    RefPtr<SpriteFrame> ballPressed_;
    RefPtr<SpriteFrame> ballDisabled_;
    int percent_ = 0;
    int maxPercent_ = 100;
    SliderCallback callback_;
};

}  // namespace engine
