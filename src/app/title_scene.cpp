/*
 * Builds the opening scene: an opaque black layer with the game's name centred over it in the
 * language manager's font 0; when the label cannot be made, the black layer alone is returned.
 */
#include "app/title_scene.h"

#include <string>

#include "services/engine/scene/label.h"
#include "services/engine/scene/layer_color.h"
#include "services/engine/scene/scene.h"
#include "services/language_manager.h"

engine::Scene* TitleScene::createScene() {
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(engine::LayerColor::create(engine::Color4B(0, 0, 0, 255)));
    const std::string font = LanguageManager::getInstance()->getFontName(FontType(0));
    if (engine::Label* title = engine::Label::createWithTTF("Velmora", font, 60)) {
        title->setPosition(scene->getContentSize().width / 2, scene->getContentSize().height / 2);
        scene->addChild(title);
    }
    return scene;
}
