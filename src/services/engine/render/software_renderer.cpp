/*
 * Turns a scene into pixels in three steps: it blackens the frame, has SceneVisitor fill the draw
 * list, and rasterizes that list with a transform and clip area taken from the view. The frame
 * stays in the renderer afterwards, which is what saveScreenshot writes out.
 */
#include "services/engine/render/software_renderer.h"

#include <algorithm>
#include <cmath>

#include "services/engine/core/director.h"
#include "services/engine/core/gl_view.h"
#include "services/engine/core/log.h"
#include "services/engine/render/scene_visitor.h"
#include "services/engine/scene/scene.h"

namespace engine {

void SoftwareRenderer::render(Scene& scene) {
    Director* director = Director::peekInstance();
    GLView* view = director ? director->getOpenGLView() : nullptr;
    if (!view) {
        if (!warnedNoView_)
            log("SoftwareRenderer: no view to draw into; give the director one with setOpenGLView");
        warnedNoView_ = true;
        return;
    }
    render(scene, *view);
}

void SoftwareRenderer::render(Scene& scene, const GLView& view) {
    const Size frameSize = view.getFrameSize();
    const int width = static_cast<int>(std::lround(frameSize.width));
    const int height = static_cast<int>(std::lround(frameSize.height));
    // The image is replaced only when the rounded size changes. Otherwise opaque black is written
    // over the old pixels, so nothing of the previous frame shows through.
    if (frame_.width() != width || frame_.height() != height) {
        frame_ = Image(width, height, Color4B(0, 0, 0, 255));
    } else {
        uint8_t* p = frame_.data();
        const uint8_t black[4] = {0, 0, 0, 255};
        for (size_t i = 0; i < frame_.pixels().size(); i += 4) std::copy(black, black + 4, p + i);
    }
    // An empty frame ends the call before the scene is visited, and it is not counted.
    if (frame_.empty()) return;

    commands_.clear();
    SceneVisitor::visit(scene, commands_);

    // Design points to frame pixels, rows counted from the top.
    const Rect& viewport = view.getViewportRect();
    RasterOptions options;
    // Points count upwards and rows downwards, hence the negative d. With height 600, viewport
    // origin y 50 and scale 2, ty is 550: point y 0 lands on row 550 and y 100 on row 350.
    options.pointsToPixels.a = view.getScaleX();
    options.pointsToPixels.d = -view.getScaleY();
    options.pointsToPixels.tx = viewport.origin.x;
    options.pointsToPixels.ty = static_cast<float>(height) - viewport.origin.y;
    options.clipX = static_cast<int>(std::lround(viewport.origin.x));
    options.clipY = static_cast<int>(std::lround(static_cast<float>(height) - viewport.getMaxY()));
    options.clipWidth = static_cast<int>(std::lround(viewport.size.width));
    options.clipHeight = static_cast<int>(std::lround(viewport.size.height));
    options.sampling = sampling_;
    rasterize(commands_, frame_, options);
    ++frames_;
}

bool SoftwareRenderer::saveScreenshot(const std::string& path) const {
    if (frame_.empty()) {
        log("SoftwareRenderer: no frame drawn yet; run a frame before saving '%s'", path.c_str());
        return false;
    }
    return frame_.savePng(path);
}

}  // namespace engine
