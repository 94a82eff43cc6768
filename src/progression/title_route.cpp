/*
 * Puts the loading scene between the running scene and a new title scene, which its step creates.
 */
#include "progression/title_route.h"

#include "app/loading_scene.h"
#include "app/title_scene.h"
#include "services/engine/core/director.h"

void goToTitleScreen() {
    engine::Director::getInstance()->replaceScene(LoadingScene::createLoadingScene(
        [] { engine::Director::getInstance()->replaceScene(TitleScene::createScene()); }, {}));
}
