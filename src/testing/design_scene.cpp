/*
 * Gives the shared director a 640 x 1136 design view, then starts an empty scene and steps it
 * once. The view is set first, so the scene runs at the design size.
 */
#include "testing/design_scene.h"

#include "services/engine/core/director.h"
#include "services/engine/core/gl_view.h"
#include "services/engine/scene/scene.h"

namespace velmora_testing {

engine::Scene* runEmptyDesignSizedScene() {
    engine::Director* director = engine::Director::getInstance();
    engine::GLView* view = engine::GLView::create("Velmora");
    view->setDesignResolutionSize(640, 1136, engine::ResolutionPolicy::SHOW_ALL);
    director->setOpenGLView(view);
    engine::Scene* scene = engine::Scene::create();
    director->runWithScene(scene);
    director->mainLoop(1.f / 60.f);
    return scene;
}

}  // namespace velmora_testing
