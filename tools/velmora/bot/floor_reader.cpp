// Loose pictures laid over the floor: a lesson's pointing hand and focus circle, the range circle of the
// selected student.

#include <cmath>

#include "bot/screen_parts.h"
#include "services/engine/scene/sprite.h"
#include "testing/scene_query.h"

namespace bot::parts {

void readFloorPicture(const engine::Sprite* sprite, const PictureBook& pictures, Screen& screen) {
    if (pictures.shows(sprite, Picture::Pointer)) {
        if (!sprite->isVisible()) return;
        screen.lesson.pointerPlaced = true;
        // It fades in where it starts; a player sees it only once it is not fully transparent.
        if (looksShown(sprite)) screen.lesson.pointers.push_back(velmora_testing::worldPosition(sprite));
    } else if (pictures.shows(sprite, Picture::Focus)) {
        if (looksShown(sprite)) screen.lesson.focus.push_back(velmora_testing::worldPosition(sprite));
    } else if (pictures.shows(sprite, Picture::RangeCircle)) {
        if (!looksShown(sprite)) return;
        // The circle turns; its radius is half its drawn width, whatever the angle.
        const engine::AffineTransform toWorld = sprite->getNodeToWorldTransform();
        const float width = sprite->getContentSize().width;
        screen.reach.shown = true;
        screen.reach.centre = velmora_testing::worldPosition(sprite);
        screen.reach.radius = width * std::sqrt(toWorld.a * toWorld.a + toWorld.b * toWorld.b) / 2.f;
    }
}

}  // namespace bot::parts
