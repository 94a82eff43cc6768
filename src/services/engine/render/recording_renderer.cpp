/*
 * Rebuilds one kept draw list per rendered frame, clearing it first because the visitor only
 * appends.
 */
#include "services/engine/render/recording_renderer.h"

#include "services/engine/render/scene_visitor.h"
#include "services/engine/scene/scene.h"

namespace engine {

void RecordingRenderer::render(Scene& scene) {
    lastFrame_.clear();
    SceneVisitor::visit(scene, lastFrame_);
    ++frames_;
}

}  // namespace engine
