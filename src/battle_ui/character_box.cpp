/*
 * Builds one seat of a characters bar out of engine nodes and repaints its gauge. A bar calls
 * addBarBackground once, then addBox for each character, and keeps the returned Parts so it can
 * tint the portrait and pass the fill node to drawFill later. The nodes hang under the bar in the
 * order they are added, which puts the frame under the portrait and the gauge on top.
 */
#include "battle_ui/character_box.h"

#include <algorithm>

#include "services/engine/render/draw_node.h"
#include "services/engine/scene/sprite.h"
#include "services/engine/ui/layout.h"

namespace character_box {
namespace {

constexpr const char* kBackground = "Interface/characters_bar_bg.png";
constexpr const char* kFrame = "Interface/char_frame.png";
constexpr float kPortraitTop = 86.f;

// The gauge runs along the bottom of a box; its outline reaches 4 points past its far end.
constexpr float kGaugeLength = kSize.width * 0.7f;
constexpr float kGaugeHalfThickness = 2.5f;
constexpr engine::Vec2 kGaugeStart{0.f, 4.5f};
constexpr engine::Vec2 kGaugeEnd{kGaugeLength, 4.5f};
constexpr engine::Vec2 kGaugePosition{12.f, 4.f};
constexpr engine::Vec2 kOutlinePosition{10.f, 4.f};
// Measured from kOutlinePosition, so the outline's segment ends at 10 + 60 = 70 in the box, while
// the groove's ends at 12 + 56 = 68.
constexpr engine::Vec2 kOutlineEnd{60.f, 4.5f};
constexpr float kOutlineHalfThickness = 4.5f;

constexpr engine::Color4F kOutlineColour{0.f, 0.f, 0.f, 1.f};
constexpr engine::Color4F kGrooveColour{engine::Color4B(engine::Color3B::gray(), 255)};

engine::DrawNode* gaugeNode(engine::Node* box, const engine::Vec2& position) {
    engine::DrawNode* node = engine::DrawNode::create();
    node->setPosition(position);
    box->addChild(node);
    return node;
}

}  // namespace

void addBarBackground(engine::Node* bar) {
    if (engine::Sprite* background = engine::Sprite::createWithSpriteFrameName(kBackground)) {
        background->setPosition(engine::Vec2(kBarSize.width / 2.f, kBarSize.height / 2.f));
        bar->addChild(background);
    }
}

Parts addBox(engine::Node* bar, int index, const std::string& key) {
    Parts parts;
    parts.panel = engine::Layout::create();
    parts.panel->setContentSize(kSize);
    parts.panel->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    parts.panel->setPosition(
        engine::Vec2(kSize.width / 2.f + kSize.width * static_cast<float>(index), kSize.height / 2.f));
    // Tags start at 1, so a bar can return a pressed box's tag and keep 0 for no box.
    parts.panel->setTag(index + 1);
    bar->addChild(parts.panel);

    engine::Sprite* frame = engine::Sprite::createShowingFrame(kFrame);
    const engine::Size frameSize = frame->getContentSize();
    // An empty frame size would divide by zero. The two axes scale separately, so the frame fills
    // the box exactly, even if distorted.
    if (frameSize.width > 0.f && frameSize.height > 0.f) {
        frame->setScale(kSize.width / frameSize.width, kSize.height / frameSize.height);
    }
    frame->setPosition(engine::Vec2(kSize.width / 2.f, kSize.height / 2.f));
    parts.panel->addChild(frame);

    parts.portrait = engine::Sprite::createShowingFrame("Portraits/Small/" + key + ".png");
    const engine::Size portraitSize = parts.portrait->getContentSize();
    // The smaller ratio keeps the portrait's proportions and fits it inside the box: a 100 x 100
    // picture gets min(0.8, 0.9) = 0.8.
    if (portraitSize.width > 0.f && portraitSize.height > 0.f) {
        parts.portrait->setScale(
            std::min(kSize.width / portraitSize.width, kSize.height / portraitSize.height));
    }
    parts.portrait->setAnchorPoint(engine::Vec2(0.5f, 1.f));
    parts.portrait->setPosition(engine::Vec2(kSize.width / 2.f, kPortraitTop));
    parts.panel->addChild(parts.portrait);

    gaugeNode(parts.panel, kOutlinePosition)
        ->drawSegment(kGaugeStart, kOutlineEnd, kOutlineHalfThickness, kOutlineColour);
    gaugeNode(parts.panel, kGaugePosition)
        ->drawSegment(kGaugeStart, kGaugeEnd, kGaugeHalfThickness, kGrooveColour);
    // Starts empty and shares the groove's position, so the fill covers the groove from the same
    // end until drawFill gives it a length.
    parts.fill = gaugeNode(parts.panel, kGaugePosition);
    return parts;
}

void drawFill(engine::DrawNode* fill, float covered, const engine::Color4F& colour) {
    // A draw node accumulates shapes, so without this a shrinking fill would stay hidden under the
    // longer one drawn before.
    fill->clear();
    // Nothing covered shows no fill at all, not a dot.
    if (covered <= 0.f) return;
    fill->drawSegment(kGaugeStart, engine::Vec2(kGaugeLength * covered, kGaugeStart.y), kGaugeHalfThickness,
                      colour);
}

}  // namespace character_box
