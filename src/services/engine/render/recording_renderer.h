#pragma once
// The headless back end: it draws nothing but keeps the last frame's draw commands, so tools and tests
// can see what a player would have seen.
//
// The commands point at the textures and program states of the nodes that issued them; read them while
// those nodes are alive (right after the frame), not after the scene has gone.

#include <cstdint>

#include "services/engine/render/draw_list.h"
#include "services/engine/render/renderer.h"

namespace engine {

class RecordingRenderer : public Renderer {
  public:
    // Replaces the kept commands with the scene's and counts the frame.
    void render(Scene& scene) override;

    const DrawList& getLastDrawList() const { return lastFrame_; }
    // How many frames have been rendered.
    uint64_t getFrameCount() const { return frames_; }

  private:
    DrawList lastFrame_;
    uint64_t frames_ = 0;
};

}  // namespace engine
