#include "bot/screen_reader.h"

#include "bot/screen_parts.h"
#include "services/engine/render/render_target.h"
#include "services/engine/scene/scene.h"
#include "services/engine/scene/sprite.h"
#include "testing/scene_query.h"

namespace bot {

namespace {

// One sample every so many canvas pixels: the drawn dots are twice as wide.
constexpr int kPathStride = 8;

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
    for (const engine::Node* child : battle->getChildren()) {
        if (parts::isA(child, "Student")) {
            screen.seats.push_back(parts::readSeat(child, pictures_));
        } else if (parts::isA(child, "Zonbie")) {
            screen.zombies.push_back(parts::readZombie(child));
        } else if (parts::isA(child, "Sprite")) {
            parts::readFloorPicture(static_cast<const engine::Sprite*>(child), pictures_, screen);
        } else if (parts::isA(child, "SystemInfo")) {
            parts::readCounters(child, screen);
        } else if (parts::isA(child, "CharactersBar")) {
            parts::readCharactersBar(child, pictures_, screen);
        } else if (parts::isA(child, "Toolbar")) {
            parts::readToolbar(child, pictures_, screen);
        } else if (parts::isA(child, "MessagesBox")) {
            parts::readMessagesStrip(child, pictures_, screen);
        } else if (parts::isA(child, "PauseBox")) {
            parts::readPauseBox(child, screen);
        } else if (parts::isA(child, "ConfirmationBox")) {
            if (parts::looksShown(child)) screen.modals.push_back(parts::readModal(child));
        } else if (parts::isA(child, "TutorialBox")) {
            screen.lesson.shown = screen.lesson.shown || parts::looksShown(child);
        } else if (parts::isA(child, "SpawnLabel")) {
            screen.waveAnnounced = parts::looksShown(child);
        } else if (parts::isA(child, "RenderTarget")) {
            readPath(child, battle, screen);
        }
    }
}

void ScreenReader::readPath(const engine::Node* canvas, const void* battle, Screen& screen) {
    if (battle != pathBattle_) {
        pathBattle_ = battle;
        path_ = velmora_testing::paintedPoints(static_cast<const engine::RenderTarget*>(canvas), kPathStride);
    }
    screen.path = path_;
}

}  // namespace bot
