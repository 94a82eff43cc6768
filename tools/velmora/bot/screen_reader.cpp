#include "bot/screen_reader.h"

#include <cstring>

#include "bot/screen_parts.h"
#include "services/engine/render/render_target.h"
#include "services/engine/scene/scene.h"
#include "services/engine/scene/sprite.h"
#include "testing/scene_query.h"

namespace bot {

namespace {

// One sample every so many canvas pixels: the drawn dots are twice as wide.
constexpr int kPathStride = 8;
constexpr size_t kSeats = 25;

bool is(const char* type, const char* name) {
    return std::strcmp(type, name) == 0;
}

}  // namespace

Screen ScreenReader::read(const engine::Scene* scene) {
    Screen screen;
    if (!scene) return screen;
    for (const engine::Node* layer : scene->getChildren()) {
        if (parts::isA(layer, "Game")) {
            readBattle(layer, screen);
        } else if (parts::isA(layer, "Reward")) {
            screen.rewards = true;
        }
    }
    return screen;
}

void ScreenReader::readBattle(const engine::Node* battle, Screen& screen) {
    screen.battle = true;
    screen.battleIdentity = battle;
    pictures_.refresh(battle);
    if (battle != battle_) {
        battle_ = battle;
        fullBar_ = 0.f;
        fullGauge_ = 0.f;
        path_.reset();
    }
    const engine::AffineTransform layerToWorld = battle->getNodeToWorldTransform();
    screen.seats.reserve(kSeats);
    for (const engine::Node* child : battle->getChildren()) {
        const char* type = child->getTypeName();
        // One comparison of the first letter sorts out most children (the room's pictures, effects and
        // the units' marks are sprites; obstacles, projectiles, the teacher and the rest are skipped).
        switch (type[0]) {
            case 'S':
                if (is(type, "Sprite")) {
                    parts::readFloorPicture(static_cast<const engine::Sprite*>(child), pictures_, screen);
                } else if (is(type, "Student")) {
                    screen.seats.push_back(parts::readSeat(child, layerToWorld, pictures_, fullBar_));
                } else if (is(type, "SystemInfo")) {
                    parts::readCounters(child, screen);
                } else if (is(type, "SpawnLabel")) {
                    screen.waveAnnounced = parts::looksShown(child);
                }
                break;
            case 'Z':
                if (is(type, "Zonbie")) screen.zombies.push_back(parts::readZombie(child, layerToWorld));
                break;
            case 'C':
                if (is(type, "CharactersBar")) {
                    parts::readCharactersBar(child, pictures_, fullGauge_, screen);
                } else if (is(type, "ConfirmationBox") && parts::looksShown(child)) {
                    screen.modals.push_back(parts::readModal(child));
                }
                break;
            case 'T':
                if (is(type, "Toolbar")) {
                    parts::readToolbar(child, pictures_, screen);
                } else if (is(type, "TutorialBox")) {
                    screen.lesson.shown = screen.lesson.shown || parts::looksShown(child);
                }
                break;
            case 'M':
                if (is(type, "MessagesBox")) parts::readMessagesStrip(child, pictures_, screen);
                break;
            case 'P':
                if (is(type, "PauseBox")) parts::readPauseBox(child, screen);
                break;
            case 'R':
                if (is(type, "RenderTarget")) readPath(child, screen);
                break;
            default:
                break;
        }
    }
}

void ScreenReader::readPath(const engine::Node* canvas, Screen& screen) {
    if (!path_) {
        path_ = std::make_shared<const std::vector<engine::Vec2>>(
            velmora_testing::paintedPoints(static_cast<const engine::RenderTarget*>(canvas), kPathStride));
    }
    screen.path = path_;
}

}  // namespace bot
