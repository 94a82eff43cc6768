#include <cmath>

#include "battle/room_path.h"
#include "progression/course.h"
#include "services/engine/core/ref.h"
#include "services/engine/render/render_target.h"
#include "services/engine/scene/sprite.h"

namespace {

constexpr const char* kDotFrame = "Interface/purple_dot_0.png";
constexpr float kDotScale = 0.8f;
constexpr float kDotStep = 5.f;
// The picture leaves this much room around the area so that the dots on its edges are whole.
constexpr float kMargin = 10.f;
constexpr uint8_t kOpacity = 125;
constexpr int kGridCells = 5;

}  // namespace

engine::Sprite* Course::createZombiesPath(const std::vector<engine::Vec2>& targets,
                                          const engine::Size& area) {
    const engine::Vec2 cell(area.width / kGridCells, area.height / kGridCells);
    // The battle's own path, end point included, so that the card shows the way its units walk.
    std::vector<engine::Vec2> path = buildPath(targets);
    for (engine::Vec2& point : path) point = engine::Vec2(point.x * cell.x, point.y * cell.y);

    engine::RenderTarget* canvas =
        engine::RenderTarget::create(static_cast<int>(std::lround(area.width + 2 * kMargin)),
                                     static_cast<int>(std::lround(area.height + 2 * kMargin)));
    if (!canvas) return nullptr;
    const engine::RefPtr<engine::Sprite> dot(engine::Sprite::createWithSpriteFrameName(kDotFrame));
    if (dot) {
        dot->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        dot->setScale(kDotScale);
        canvas->begin();
        for (size_t i = 1; i < path.size(); ++i) {
            const engine::Vec2 from = path[i - 1];
            const engine::Vec2 along = path[i] - from;
            const float length = along.length();
            const engine::Vec2 unit = length > 0.f ? along * (1.f / length) : engine::Vec2();
            // Up to and including the segment's end: a dot on every corner.
            for (float travelled = 0.f; travelled <= length; travelled += kDotStep) {
                dot->setPosition(from + unit * travelled + engine::Vec2(kMargin, kMargin));
                canvas->visit(*dot);
            }
        }
        canvas->end();
    }
    engine::Sprite* picture = engine::Sprite::createWithSpriteFrame(canvas->getSprite()->getSpriteFrame());
    if (!picture) return nullptr;
    // The canvas comes out upside down.
    picture->setFlippedY(true);
    picture->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    picture->setOpacity(kOpacity);
    return picture;
}
