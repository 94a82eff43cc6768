/*
 * Shows the loading scene first; its step then creates a new map and replaces the loading scene.
 */
#include "progression/stage_map_route.h"

#include "app/loading_scene.h"
#include "progression/select_course.h"
#include "services/engine/core/director.h"

void goToStageMap() {
    engine::Director::getInstance()->replaceScene(LoadingScene::createLoadingScene(
        [] { engine::Director::getInstance()->replaceScene(SelectCourse::createScene()); }, {}));
}
