/*
 * Keeps the mapping between frame pixels and design points. Creating the view or changing either
 * size ends in updateScale, which derives the scales and viewport that convertFramePointToDesign
 * then reads. Both sizes stay positive, so the divisions never meet a zero.
 */
#include "services/engine/core/gl_view.h"

#include <algorithm>

#include "services/engine/core/log.h"

namespace engine {

namespace {
GLContextAttrs& contextAttrs() {
    static GLContextAttrs attrs;
    return attrs;
}
}  // namespace

void GLView::setGLContextAttrs(const GLContextAttrs& attrs) {
    contextAttrs() = attrs;
}
GLContextAttrs GLView::getGLContextAttrs() {
    return contextAttrs();
}

GLView* GLView::create(const std::string& title) {
    return createWithRect(title, Rect(0, 0, 640, 1136));
}

GLView* GLView::createWithRect(const std::string& title, const Rect& frame) {
    return createWithInit<GLView>(title, frame);
}

bool GLView::init(const std::string& title, const Rect& frame) {
    // Written as a negated comparison so that NaN is refused as well as 0 and negatives.
    if (!(frame.size.width > 0.f) || !(frame.size.height > 0.f)) return false;
    title_ = title;
    frameSize_ = frame.size;
    designSize_ = frame.size;
    updateScale();
    return true;
}

void GLView::setFrameSize(float width, float height) {
    if (!(width > 0.f) || !(height > 0.f)) {
        log("GLView: frame size %f x %f refused; both sides must be positive", width, height);
        return;
    }
    frameSize_ = Size(width, height);
    updateScale();
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    if (!(width > 0.f) || !(height > 0.f)) {
        log("GLView: design size %f x %f refused; both sides must be positive", width, height);
        return;
    }
    designSize_ = Size(width, height);
    policy_ = policy;
    updateScale();
}

// Must run after any change of frame size, design size or policy. Example: a 1000 x 1000 frame and
// a 500 x 250 design give scales 2 and 4; SHOW_ALL takes 2 for both, so the viewport is 1000 x 500
// at (0, 250).
void GLView::updateScale() {
    scaleX_ = frameSize_.width / designSize_.width;
    scaleY_ = frameSize_.height / designSize_.height;
    if (policy_ == ResolutionPolicy::SHOW_ALL) scaleX_ = scaleY_ = std::min(scaleX_, scaleY_);
    const float w = designSize_.width * scaleX_, h = designSize_.height * scaleY_;
    viewport_ = Rect((frameSize_.width - w) / 2.f, (frameSize_.height - h) / 2.f, w, h);
}

Vec2 GLView::convertFramePointToDesign(const Vec2& framePoint) const {
    // Frame points count y downwards, the viewport upwards, so y is flipped before the viewport
    // origin is subtracted.
    const float flippedY = frameSize_.height - framePoint.y;
    return Vec2((framePoint.x - viewport_.origin.x) / scaleX_, (flippedY - viewport_.origin.y) / scaleY_);
}

}  // namespace engine
