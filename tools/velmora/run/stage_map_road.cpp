/*
 * Makes the hub scene that replaces itself with a new stage map, and tells by a scene's own layers
 * whether a campaign can go on from it.
 */
#include "run/stage_map_road.h"

#include "app/loading_scene.h"
#include "battle/game.h"
#include "final_stage/final_stage.h"
#include "progression/reward.h"
#include "progression/select_course.h"
#include "run/scene_layer.h"
#include "services/engine/core/director.h"
#include "services/engine/scene/scene.h"
#include "story/credits_scene.h"
#include "story/dialogue_scene.h"
#include "story/manga.h"

engine::Scene* hubIntoStageMap() {
    return LoadingScene::createLoadingScene(
        [] { engine::Director::getInstance()->replaceScene(SelectCourse::createScene()); }, {});
}

// No scene at all counts as one of them, so null gives true.
bool onTheCampaignsScreens(engine::Scene* scene) {
    return !scene || showsLayerOf<SelectCourse, LoadingScene, Manga, DialogueScene, Game, Reward, FinalStage,
                                  CreditsScene>(scene);
}
