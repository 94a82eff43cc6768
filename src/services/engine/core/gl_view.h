#pragma once
// The view the game draws into: a titled surface of a frame size (device pixels) that shows a design
// area (points) scaled by a resolution policy. Headless it is only geometry; a desktop window adopts it.

#include <string>

#include "services/engine/core/geometry.h"
#include "services/engine/core/ref.h"

namespace engine {

struct GLContextAttrs {
    int redBits = 8, greenBits = 8, blueBits = 8, alphaBits = 8, depthBits = 24, stencilBits = 8;
};

enum class ResolutionPolicy {
    // The whole design area is shown, scaled uniformly, with bars where the aspect ratios differ.
    SHOW_ALL,
    // The design area is stretched to the frame on both axes.
    EXACT_FIT,
};

class GLView : public Ref {
  public:
    // A view whose frame matches the given size (default: 640 x 1136 pixels).
    static GLView* create(const std::string& title);
    static GLView* createWithRect(const std::string& title, const Rect& frame);

    // The surface format requested before launch completes.
    static void setGLContextAttrs(const GLContextAttrs& attrs);
    static GLContextAttrs getGLContextAttrs();

    const std::string& getViewName() const { return title_; }
    void setFrameSize(float width, float height);
    const Size& getFrameSize() const { return frameSize_; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    const Size& getDesignResolutionSize() const { return designSize_; }
    ResolutionPolicy getResolutionPolicy() const { return policy_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // The part of the frame the design area covers, in frame pixels (origin lower-left).
    const Rect& getViewportRect() const { return viewport_; }
    // Under show-all the whole design area is visible.
    Size getVisibleSize() const { return designSize_; }
    Vec2 getVisibleOrigin() const { return Vec2(); }
    // A frame point (pixels, origin top-left, as windows report them) in design points.
    Vec2 convertFramePointToDesign(const Vec2& framePoint) const;

  private:
    GLView() = default;
    bool init(const std::string& title, const Rect& frame);
    void updateScale();

    std::string title_;
    Size frameSize_;
    Size designSize_;
    ResolutionPolicy policy_ = ResolutionPolicy::SHOW_ALL;
    float scaleX_ = 1.f;
    float scaleY_ = 1.f;
    Rect viewport_;

    template <typename T, typename... Args>
    friend T* createWithInit(Args&&... args);
};

}  // namespace engine
