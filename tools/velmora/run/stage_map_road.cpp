#include "run/stage_map_road.h"

#include "app/loading_scene.h"
#include "progression/select_course.h"
#include "services/engine/core/director.h"

engine::Scene* hubIntoStageMap() {
    return LoadingScene::createLoadingScene(
        [] { engine::Director::getInstance()->replaceScene(SelectCourse::createScene()); }, {});
}
