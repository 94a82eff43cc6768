/*
 * Turns one look at the running scene into a fresh Screen by handing children to the part that
 * reads their kind. The kind name picks the reader for each layer, and a battle layer has its own
 * children sorted the same way. Bar lengths and path points live in the reader between looks: the
 * first child that needs one fills it in, and later looks reuse it until another battle layer
 * appears.
 */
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
// Only a size to reserve; a battle with more seats still has them all read.
constexpr size_t kSeats = 25;

}  // namespace

Screen ScreenReader::read(const engine::Scene* scene) {
    Screen screen;
    if (!scene) {
        // With no scene the lesson watcher starts over, while the battle's measurements stay.
        lesson_.forget();
        return screen;
    }
    pictures_.refresh(scene);
    for (const engine::Node* layer : scene->getChildren()) {
        if (parts::isA(layer, "Game")) {
            readBattle(layer, screen);
        } else if (parts::isA(layer, "Reward")) {
            parts::readRewards(layer, pictures_, screen);
            parts::readModals(layer, screen);
        } else if (parts::isA(layer, "FinalStage")) {
            parts::readFinalStage(layer, pictures_, screen);
        } else if (parts::isA(layer, "CreditsScene")) {
            parts::readCredits(layer, screen);
        } else if (parts::isA(layer, "Manga")) {
            parts::readReader(layer, pictures_, screen);
        } else if (parts::isA(layer, "DialogueScene")) {
            // The map's gift shows its box over the conversation's last line.
            parts::readConversation(layer, screen);
            parts::readModals(layer, screen);
        } else if (!parts::isA(layer, "LoadingScene")) {
            // Layers of any other kind are tried as the stage map, which is recognised by its list
            // of cards.
            parts::readStageMap(layer, pictures_, screen);
        }
    }
    // Has to follow the loop, since the watcher needs the lesson as this look found it.
    screen.lesson.gesture = lesson_.watch(screen.lesson);
    return screen;
}

void ScreenReader::readBattle(const engine::Node* battle, Screen& screen) {
    screen.battle = true;
    screen.battleIdentity = battle;
    // The address is only compared, never followed. Going through other scenes clears nothing; a
    // different battle layer does, and 0 or null then means not measured yet.
    if (battle != battle_) {
        battle_ = battle;
        fullBar_ = 0.f;
        fullGauge_ = 0.f;
        path_.reset();
    }
    const engine::AffineTransform layerToWorld = battle->getNodeToWorldTransform();
    screen.seats.reserve(kSeats);
    for (const engine::Node* child : battle->getChildren()) {
        // Sprites outnumber the rest (the room's pictures, effects, the units' marks), then the seats and
        // the units; obstacles, projectiles, the teacher and the rest are passed over.
        const char* type = child->getTypeName();
        if (parts::named(type, "Sprite")) {
            parts::readFloorPicture(static_cast<const engine::Sprite*>(child), pictures_, screen);
        } else if (parts::named(type, "Student")) {
            screen.seats.push_back(parts::readSeat(child, layerToWorld, pictures_, fullBar_));
        } else if (parts::named(type, "Zonbie")) {
            screen.zombies.push_back(parts::readZombie(child, layerToWorld));
        } else if (parts::named(type, "SystemInfo")) {
            parts::readCounters(child, screen);
        } else if (parts::named(type, "CharactersBar")) {
            parts::readCharactersBar(child, pictures_, fullGauge_, screen);
        } else if (parts::named(type, "Toolbar")) {
            parts::readToolbar(child, pictures_, screen);
        } else if (parts::named(type, "MessagesBox")) {
            parts::readMessagesStrip(child, pictures_, screen);
        } else if (parts::named(type, "PauseBox")) {
            parts::readPauseBox(child, screen);
        } else if (parts::named(type, "ConfirmationBox")) {
            if (parts::looksShown(child)) screen.modals.push_back(parts::readModal(child));
        } else if (parts::named(type, "TutorialBox")) {
            // Joined with the earlier result, so a hidden box met later cannot undo a shown one.
            screen.lesson.shown = screen.lesson.shown || parts::looksShown(child);
        } else if (parts::named(type, "SpawnLabel")) {
            screen.waveAnnounced = parts::looksShown(child);
        } else if (parts::named(type, "RenderTarget")) {
            readPath(child, screen);
        }
    }
}

void ScreenReader::readPath(const engine::Node* canvas, Screen& screen) {
    // Sampled on the first look that meets a canvas; an empty result counts as read too.
    if (!path_) {
        path_ = std::make_shared<const std::vector<engine::Vec2>>(
            velmora_testing::paintedPoints(static_cast<const engine::RenderTarget*>(canvas), kPathStride));
    }
    // The points are shared, not copied, so a Screen kept after the reset above still holds its
    // path.
    screen.path = path_;
}

}  // namespace bot
