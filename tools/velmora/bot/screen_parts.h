#pragma once
// The screen reader's parts, one per thing on screen; each fills its share of the description from the
// node that draws it. Internal to the reader.

#include <string>
#include <vector>

#include "bot/pictures.h"
#include "bot/screen.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

namespace bot::parts {

// Whether the node is of the kind that names itself so.
bool isA(const engine::Node* node, const char* typeName);
// Visible with its ancestors and not fully transparent (the node is part of the running scene).
bool looksShown(const engine::Node* node);
// The whole numbers a text shows, in order ("Wave：2/4" shows 2 and 4).
std::vector<int> numbersIn(const std::string& text);

// The counters at the top: lives and wave on the left, cost and exotic matter on the right.
void readCounters(const engine::Node* systemInfo, Screen& screen);
void readCharactersBar(const engine::Node* bar, const PictureBook& pictures, Screen& screen);
void readToolbar(const engine::Node* toolbar, const PictureBook& pictures, Screen& screen);

SeatView readSeat(const engine::Node* student, const PictureBook& pictures);
ZombieView readZombie(const engine::Node* zombie);

// The strip above the characters bar; the selected student's box is the part the bot reads.
void readMessagesStrip(const engine::Node* strip, const PictureBook& pictures, Screen& screen);
void readPauseBox(const engine::Node* box, Screen& screen);
ModalView readModal(const engine::Node* box);

// A loose picture on the floor: the lesson's pointing hand or focus circle, or the range circle.
void readFloorPicture(const engine::Sprite* sprite, const PictureBook& pictures, Screen& screen);

}  // namespace bot::parts
