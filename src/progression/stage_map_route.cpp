#include "progression/stage_map_route.h"

#include "app/loading_scene.h"
#include "app/title_scene.h"
#include "services/engine/core/director.h"
#include "services/engine/core/log.h"

void goToStageMap() {
    engine::Director::getInstance()->replaceScene(LoadingScene::createLoadingScene(
        [] {
            engine::log("Stage map: not in the game yet; showing the title screen");
            engine::Director::getInstance()->replaceScene(TitleScene::createScene());
        },
        {}));
}
