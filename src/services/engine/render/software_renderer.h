#pragma once
// The picture back end: it rasterises each frame into an RGBA picture of the view's frame size, for
// screenshots and picture tests.
//
// The design area is scaled into the frame as the director's view says (its viewport); under show-all
// the bars around it stay black. Frames without a view are skipped (logged once). Drawing follows
// rasterizer.h.

#include <cstdint>
#include <string>

#include "services/engine/assets/image.h"
#include "services/engine/render/draw_list.h"
#include "services/engine/render/rasterizer.h"
#include "services/engine/render/renderer.h"

namespace engine {

class GLView;

class SoftwareRenderer : public Renderer {
  public:
    explicit SoftwareRenderer(Sampling sampling = Sampling::Bilinear) : sampling_(sampling) {}

    // Draws the scene through the director's view.
    void render(Scene& scene) override;
    // Draws the scene into a frame laid out by `view`.
    void render(Scene& scene, const GLView& view);

    // The last frame (empty before the first).
    const Image& getLastFrame() const { return frame_; }
    uint64_t getFrameCount() const { return frames_; }
    // Writes the last frame as a PNG file; false (logged) before the first frame or when writing fails.
    bool saveScreenshot(const std::string& path) const;

    void setSampling(Sampling sampling) { sampling_ = sampling; }

  private:
    Sampling sampling_;
    DrawList commands_;
    Image frame_;
    uint64_t frames_ = 0;
    bool warnedNoView_ = false;
};

}  // namespace engine
