/*
 * Wraps a scene factory so that the game's parameters load each time before it makes its scene,
 * and builds the loading scene that carries only a course.
 */
#include "testing/stage_road.h"

#include "app/loading_scene.h"
#include "data/game_control.h"
#include "data/restore_info.h"
#include "story/manga_info.h"

namespace velmora_testing {

AppDelegate::SceneFactory afterTheRules(AppDelegate::SceneFactory next) {
    return [next = std::move(next)] {
        GameControl::getInstance()->loadParameters();
        return next();
    };
}

engine::Scene* hubIntoStage(const std::string& course) {
    return LoadingScene::createLoadingScene(MangaInfo(), "", course, RestoreInfo());
}

}  // namespace velmora_testing
