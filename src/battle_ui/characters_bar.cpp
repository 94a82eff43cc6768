#include "battle_ui/characters_bar.h"

#include <algorithm>
#include <string>

#include "services/engine/render/draw_node.h"
#include "services/engine/scene/sprite.h"

namespace {

constexpr engine::Size kBarSize{640.f, 90.f};
// One eighth of the bar: eight boxes fill it.
constexpr engine::Size kBoxSize{kBarSize.width / 8.f, kBarSize.height};

constexpr const char* kBackground = "Interface/characters_bar_bg.png";
constexpr const char* kBoxFrame = "Interface/char_frame.png";

// The gauge runs along the bottom of a box; its outline reaches 4 points past its far end.
constexpr float kGaugeLength = kBoxSize.width * 0.7f;
constexpr float kGaugeHalfThickness = 2.5f;
constexpr engine::Vec2 kGaugeStart{0.f, 4.5f};
constexpr engine::Vec2 kGaugeEnd{kGaugeLength, 4.5f};
constexpr engine::Vec2 kGaugePosition{12.f, 4.f};
constexpr engine::Vec2 kOutlinePosition{10.f, 4.f};
constexpr engine::Vec2 kOutlineEnd{60.f, 4.5f};
constexpr float kOutlineHalfThickness = 4.5f;

constexpr engine::Color4F kOutlineColour{0.f, 0.f, 0.f, 1.f};
constexpr engine::Color4F kGaugeBackColour{engine::Color4B(engine::Color3B::gray(), 255)};
constexpr engine::Color4F kAffordableColour{0.f, 0.f, 1.f, 1.f};
constexpr engine::Color4F kUnaffordableColour{1.f, 0.f, 0.f, 1.f};

std::string portraitFrame(const std::string& key) {
    return "Portraits/Small/" + key + ".png";
}

engine::DrawNode* gaugeNode(engine::Node* box, const engine::Vec2& position) {
    engine::DrawNode* node = engine::DrawNode::create();
    node->setPosition(position);
    box->addChild(node);
    return node;
}

}  // namespace

CharactersBar* CharactersBar::create(const std::vector<CharBoxInfo>& infos, const engine::Value& costValue) {
    return engine::createWithInit<CharactersBar>(infos, costValue);
}

bool CharactersBar::init(const std::vector<CharBoxInfo>& infos, const engine::Value& costValue) {
    if (!Layout::init()) return false;
    boxesInfo = infos;
    cost = &costValue;
    setContentSize(kBarSize);
    setAnchorPoint(engine::Vec2(0.f, 0.f));
    setPosition(engine::Vec2(0.f, kBarSize.height));

    if (engine::Sprite* background = engine::Sprite::createWithSpriteFrameName(kBackground)) {
        background->setPosition(engine::Vec2(kBarSize.width / 2.f, kBarSize.height / 2.f));
        addChild(background);
    }
    for (size_t i = 0; i < boxesInfo.size(); ++i) addBox(static_cast<int>(i));
    updateCost();
    return true;
}

void CharactersBar::addBox(int index) {
    engine::Layout* box = engine::Layout::create();
    box->setContentSize(kBoxSize);
    box->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    box->setPosition(engine::Vec2(kBoxSize.width / 2.f + kBoxSize.width * static_cast<float>(index),
                                  kBoxSize.height / 2.f));
    box->setTag(index + 1);
    addChild(box);

    engine::Sprite* frame = engine::Sprite::createShowingFrame(kBoxFrame);
    const engine::Size frameSize = frame->getContentSize();
    if (frameSize.width > 0.f && frameSize.height > 0.f) {
        frame->setScale(kBoxSize.width / frameSize.width, kBoxSize.height / frameSize.height);
    }
    frame->setPosition(engine::Vec2(kBoxSize.width / 2.f, kBoxSize.height / 2.f));
    box->addChild(frame);

    engine::Sprite* portrait =
        engine::Sprite::createShowingFrame(portraitFrame(boxesInfo[static_cast<size_t>(index)].name));
    const engine::Size portraitSize = portrait->getContentSize();
    if (portraitSize.width > 0.f && portraitSize.height > 0.f) {
        portrait->setScale(
            std::min(kBoxSize.width / portraitSize.width, kBoxSize.height / portraitSize.height));
    }
    portrait->setAnchorPoint(engine::Vec2(0.5f, 1.f));
    portrait->setPosition(engine::Vec2(kBoxSize.width / 2.f, 86.f));
    box->addChild(portrait);

    gaugeNode(box, kOutlinePosition)
        ->drawSegment(kGaugeStart, kOutlineEnd, kOutlineHalfThickness, kOutlineColour);
    gaugeNode(box, kGaugePosition)
        ->drawSegment(kGaugeStart, kGaugeEnd, kGaugeHalfThickness, kGaugeBackColour);
    engine::DrawNode* fill = gaugeNode(box, kGaugePosition);

    boxes.push_back(box);
    portraits.push_back(portrait);
    gauges.push_back(fill);
}

void CharactersBar::updateCost() {
    const float balance = cost->asFloat();
    // The battle refreshes its interface every frame; the gauges depend on the balance alone.
    if (drawnBalance && *drawnBalance == balance) return;
    drawnBalance = balance;
    for (size_t i = 0; i < gauges.size(); ++i) {
        const float copyCost = static_cast<float>(boxesInfo[i].cost);
        // A character that costs nothing is always affordable (and must not be divided by).
        const bool free = copyCost <= 0.f;
        const bool affordable = free || balance >= copyCost;
        const float covered = free ? 1.f : std::clamp(balance / copyCost, 0.f, 1.f);
        engine::DrawNode* fill = gauges[i];
        fill->clear();
        // Nothing covered shows no fill at all, not a dot.
        if (covered <= 0.f) continue;
        fill->drawSegment(kGaugeStart, engine::Vec2(kGaugeLength * covered, kGaugeStart.y),
                          kGaugeHalfThickness, affordable ? kAffordableColour : kUnaffordableColour);
    }
}

int CharactersBar::getPressedCharacter(const engine::Vec2& point) const {
    const engine::Vec2 local = convertToNodeSpace(point);
    for (size_t i = 0; i < boxes.size(); ++i) {
        if (!boxes[i]->getBoundingBox().containsPoint(local)) continue;
        return portraits[i]->getColor() == engine::Color3B::white() ? boxes[i]->getTag() : 0;
    }
    return 0;
}

void CharactersBar::setEnabledForCharacter(int index, bool enabled) {
    if (index < 0 || static_cast<size_t>(index) >= portraits.size()) return;
    portraits[static_cast<size_t>(index)]->setColor(enabled ? engine::Color3B::white()
                                                            : engine::Color3B::gray());
}
