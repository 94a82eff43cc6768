/*
 * Makes a scene through createWithInit, whose init sizes the node to the director's window size.
 */
#include "services/engine/scene/scene.h"

#include "services/engine/core/director.h"

namespace engine {

Scene* Scene::create() {
    return createWithInit<Scene>();
}

bool Scene::init() {
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

}  // namespace engine
