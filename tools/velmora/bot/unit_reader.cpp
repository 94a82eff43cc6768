// The seats of the classroom and the zombie units on the path.

#include <algorithm>
#include <cmath>

#include "bot/screen_parts.h"
#include "services/engine/render/draw_node.h"
#include "services/engine/scene/sprite.h"
#include "testing/scene_query.h"

namespace bot::parts {

namespace {

// The floor's grid: seats 112 points apart, the first seat's middle at (96, 336).
constexpr float kSeatSpacing = 112.f;
constexpr engine::Vec2 kFirstSeat{96.f, 336.f};

enum class Shade { Other, Black, Green, Yellow };

// Bars are drawn in flat colours: a black back, and a front in the bar's own colour.
Shade shadeOf(const engine::DrawNode* node) {
    const engine::Color4F c = velmora_testing::drawnColour(node);
    if (c.a <= 0.f) return Shade::Other;
    const bool r = c.r > 0.5f;
    const bool g = c.g > 0.5f;
    const bool b = c.b > 0.5f;
    if (c.r < 0.1f && c.g < 0.1f && c.b < 0.1f) return Shade::Black;
    if (g && !r && !b) return Shade::Green;
    if (r && g && !b) return Shade::Yellow;
    return Shade::Other;
}

int seatIndex(float coordinate, float first) {
    return static_cast<int>(std::floor((coordinate - first) / kSeatSpacing + 0.5f));
}

}  // namespace

SeatView readSeat(const engine::Node* student, const engine::AffineTransform& layerToWorld,
                  const PictureBook& pictures, float& fullBar) {
    SeatView seat;
    seat.point = layerToWorld.apply(student->getPosition());
    seat.x = seatIndex(seat.point.x, kFirstSeat.x);
    seat.y = seatIndex(seat.point.y, kFirstSeat.y);
    const engine::DrawNode* back = nullptr;
    const engine::DrawNode* front = nullptr;
    for (const engine::Node* part : student->getChildren()) {
        const char* type = part->getTypeName();
        if (named(type, "DrawNode")) {
            const auto* shape = static_cast<const engine::DrawNode*>(part);
            switch (shadeOf(shape)) {
                case Shade::Black:
                    back = shape;
                    break;
                case Shade::Green:
                    front = shape;
                    break;
                case Shade::Yellow:
                    seat.ultimateRunning = true;
                    break;
                default:
                    break;
            }
            continue;
        }
        // The fighting body carries the character's blinking eyes.
        if (!seat.free() || !named(type, "Sprite")) continue;
        for (const engine::Node* inner : part->getChildren()) {
            if (const std::string* character = pictures.blinkOf(as<engine::Sprite>(inner, "Sprite"))) {
                seat.sitter = *character;
                seat.frozen = velmora_testing::isDrawnGray(part);
                break;
            }
        }
    }
    if (back) {
        // The only seated student with an HP bar and no blinking eyes is the class representative.
        if (seat.free()) seat.sitter = kClassRepresentative;
        // How full the bar is: the front line against the back it lies on.
        if (fullBar <= 0.f) fullBar = velmora_testing::drawnLineLength(back);
        seat.hp = front && fullBar > 0.f
                      ? std::clamp(velmora_testing::drawnLineLength(front) / fullBar, 0.f, 1.f)
                      : 0.f;
        seat.hpShown = front && looksShown(front);
    }
    return seat;
}

ZombieView readZombie(const engine::Node* zombie, const engine::AffineTransform& layerToWorld) {
    ZombieView view;
    view.point = layerToWorld.apply(zombie->getPosition());
    return view;
}

}  // namespace bot::parts
