#pragma once
// The screen reader's parts, one per thing on screen; each fills its share of the description from the
// node that draws it. Internal to the reader.

#include <cstring>
#include <string>
#include <vector>

#include "bot/pictures.h"
#include "bot/screen.h"
#include "services/engine/core/geometry.h"
#include "services/engine/scene/node.h"

namespace engine {
class Sprite;
}  // namespace engine

namespace bot::parts {

// Whether a node's kind name (Node::getTypeName) is `name`; the first letters sort out most kinds.
inline bool named(const char* type, const char* name) {
    return type[0] == name[0] && std::strcmp(type, name) == 0;
}
// Whether the node is of the kind that names itself so.
inline bool isA(const engine::Node* node, const char* typeName) {
    return node && named(node->getTypeName(), typeName);
}
// The node as the engine class `T` when it names itself `typeName` (that class's name, or a subclass's
// that keeps it), else nothing. Cheaper than a dynamic cast, which a look would make hundreds of.
template <typename T>
const T* as(const engine::Node* node, const char* typeName) {
    return isA(node, typeName) ? static_cast<const T*>(node) : nullptr;
}
// Visible with its ancestors and not fully transparent (the node is part of the running scene).
bool looksShown(const engine::Node* node);
// The whole numbers a text shows, in order ("Wave：2/4" shows 2 and 4).
std::vector<int> numbersIn(const std::string& text);

// The counters at the top: lives and wave on the left, cost and exotic matter on the right.
void readCounters(const engine::Node* systemInfo, Screen& screen);
// `fullGauge` is the length of a gauge's track, the same for every box: measured once (when it is 0).
void readCharactersBar(const engine::Node* bar, const PictureBook& pictures, float& fullGauge,
                       Screen& screen);
void readToolbar(const engine::Node* toolbar, const PictureBook& pictures, Screen& screen);

// Seats and zombie units stand on the battle layer; `layerToWorld` places them on screen.
// `fullBar` is the length of an HP bar's back, the same for every seat: measured on the first seat that
// has one (when it is 0) and kept for the battle.
SeatView readSeat(const engine::Node* student, const engine::AffineTransform& layerToWorld,
                  const PictureBook& pictures, float& fullBar);
ZombieView readZombie(const engine::Node* zombie, const engine::AffineTransform& layerToWorld);

// The strip above the characters bar; the selected student's box is the part the bot reads.
void readMessagesStrip(const engine::Node* strip, const PictureBook& pictures, Screen& screen);
void readPauseBox(const engine::Node* box, Screen& screen);
ModalView readModal(const engine::Node* box);

// The stage map with the modal boxes over it, when `layer` holds its list of cards.
void readStageMap(const engine::Node* layer, const PictureBook& pictures, Screen& screen);
void readRewards(const engine::Node* layer, const PictureBook& pictures, Screen& screen);
// The manga reader's pages and buttons; a conversation's line.
void readReader(const engine::Node* layer, const PictureBook& pictures, Screen& screen);
void readConversation(const engine::Node* layer, Screen& screen);
// The modal boxes shown anywhere under `layer`, the topmost last.
void readModals(const engine::Node* layer, Screen& screen);

// The final stage: its students bar, counters, toolbar, boxes and ending.
void readFinalStage(const engine::Node* stage, const PictureBook& pictures, Screen& screen);
// The credits after it.
void readCredits(const engine::Node* layer, Screen& screen);

// A loose picture on the floor: the lesson's pointing hand or focus circle, or the range circle.
void readFloorPicture(const engine::Sprite* sprite, const PictureBook& pictures, Screen& screen);

}  // namespace bot::parts
