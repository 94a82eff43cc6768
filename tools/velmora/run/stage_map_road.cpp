#include "run/stage_map_road.h"

#include "app/loading_scene.h"
#include "battle/game.h"
#include "progression/reward.h"
#include "progression/select_course.h"
#include "services/engine/core/director.h"
#include "services/engine/scene/scene.h"

engine::Scene* hubIntoStageMap() {
    return LoadingScene::createLoadingScene(
        [] { engine::Director::getInstance()->replaceScene(SelectCourse::createScene()); }, {});
}

bool onTheCampaignsScreens(engine::Scene* scene) {
    if (!scene) return true;
    for (engine::Node* child : scene->getChildren()) {
        if (dynamic_cast<SelectCourse*>(child) || dynamic_cast<LoadingScene*>(child) ||
            dynamic_cast<Game*>(child) || dynamic_cast<Reward*>(child)) {
            return true;
        }
    }
    return false;
}
