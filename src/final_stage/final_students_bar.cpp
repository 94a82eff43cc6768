#include "final_stage/final_students_bar.h"

#include <algorithm>

#include "services/engine/core/log.h"
#include "services/engine/render/draw_node.h"
#include "services/engine/render/program_state.h"
#include "services/engine/render/shader_program_cache.h"
#include "services/engine/scene/sprite.h"

namespace {

// Eight buttons fill the bar.
constexpr engine::Size kButtonSize{FinalStudentsBar::kWidth / 8.f, FinalStudentsBar::kHeight};

constexpr const char* kBackground = "Interface/characters_bar_bg.png";
constexpr const char* kButtonFrame = "Interface/char_frame.png";
constexpr const char* kGrayscaleProgram = "GrayscaleProgram";
constexpr float kPortraitTop = 86.f;

// The progress line runs along the bottom of a button, over a gray groove in a black outline.
constexpr float kLineLength = kButtonSize.width * 0.7f;
constexpr float kLineHalfThickness = 2.5f;
constexpr engine::Vec2 kLineStart{0.f, 4.5f};
constexpr engine::Vec2 kLinePosition{12.f, 4.f};
constexpr engine::Vec2 kOutlinePosition{10.f, 4.f};
constexpr engine::Vec2 kOutlineEnd{60.f, 4.5f};
constexpr float kOutlineHalfThickness = 4.5f;

constexpr engine::Color4F kOutlineColour{0.f, 0.f, 0.f, 1.f};
constexpr engine::Color4F kGrooveColour{engine::Color4B(engine::Color3B::gray(), 255)};
constexpr engine::Color4F kFarColour{engine::Color4B(engine::Color3B::red(), 255)};
constexpr engine::Color4F kNearColour{engine::Color4B(engine::Color3B::yellow(), 255)};
constexpr engine::Color4F kReachedColour{engine::Color4B(engine::Color3B::green(), 255)};

engine::DrawNode* lineNode(engine::Node* button, const engine::Vec2& position) {
    engine::DrawNode* node = engine::DrawNode::create();
    node->setPosition(position);
    button->addChild(node);
    return node;
}

const engine::Color4F& progressColour(float progress) {
    if (progress >= 1.f) return kReachedColour;
    return progress >= 0.5f ? kNearColour : kFarColour;
}

}  // namespace

FinalStudentsBar* FinalStudentsBar::create(const std::vector<std::string>& keys) {
    return engine::createWithInit<FinalStudentsBar>(keys);
}

bool FinalStudentsBar::init(const std::vector<std::string>& keys) {
    if (!Layout::init()) return false;
    setContentSize(engine::Size(kWidth, kHeight));
    setAnchorPoint(engine::Vec2(0.f, 0.f));
    setPosition(engine::Vec2(0.f, kHeight));
    if (engine::Sprite* background = engine::Sprite::createWithSpriteFrameName(kBackground)) {
        background->setPosition(engine::Vec2(kWidth / 2.f, kHeight / 2.f));
        addChild(background);
    }
    for (const std::string& key : keys) addButton(key);
    return true;
}

void FinalStudentsBar::addButton(const std::string& key) {
    const size_t index = buttons.size();
    Button button;
    button.panel = engine::Layout::create();
    button.panel->setContentSize(kButtonSize);
    button.panel->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    button.panel->setPosition(
        engine::Vec2(kButtonSize.width * (static_cast<float>(index) + 0.5f), kButtonSize.height / 2.f));
    button.panel->setTag(static_cast<int>(index) + 1);
    button.panel->setName(key);
    button.panel->addClickEventListener([this, index](engine::Ref*) {
        if (onButtonTapped) onButtonTapped(index);
    });
    addChild(button.panel);

    engine::Sprite* frame = engine::Sprite::createShowingFrame(kButtonFrame);
    const engine::Size frameSize = frame->getContentSize();
    if (frameSize.width > 0.f && frameSize.height > 0.f) {
        frame->setScale(kButtonSize.width / frameSize.width, kButtonSize.height / frameSize.height);
    }
    frame->setPosition(engine::Vec2(kButtonSize.width / 2.f, kButtonSize.height / 2.f));
    button.panel->addChild(frame);

    button.portrait = engine::Sprite::createShowingFrame("Portraits/Small/" + key + ".png");
    const engine::Size portraitSize = button.portrait->getContentSize();
    if (portraitSize.width > 0.f && portraitSize.height > 0.f) {
        button.portrait->setScale(
            std::min(kButtonSize.width / portraitSize.width, kButtonSize.height / portraitSize.height));
    }
    button.portrait->setAnchorPoint(engine::Vec2(0.5f, 1.f));
    button.portrait->setPosition(engine::Vec2(kButtonSize.width / 2.f, kPortraitTop));
    button.panel->addChild(button.portrait);

    lineNode(button.panel, kOutlinePosition)
        ->drawSegment(kLineStart, kOutlineEnd, kOutlineHalfThickness, kOutlineColour);
    lineNode(button.panel, kLinePosition)
        ->drawSegment(kLineStart, engine::Vec2(kLineLength, kLineStart.y), kLineHalfThickness, kGrooveColour);
    button.line = lineNode(button.panel, kLinePosition);
    buttons.push_back(button);
}

void FinalStudentsBar::setButtonsEnabled(bool enabled) {
    for (Button& button : buttons) button.panel->setTouchEnabled(enabled);
}

bool FinalStudentsBar::isButtonEnabled(size_t index) const {
    return index < buttons.size() && buttons[index].panel->isTouchEnabled();
}

engine::Layout* FinalStudentsBar::getButton(size_t index) const {
    return index < buttons.size() ? buttons[index].panel : nullptr;
}

void FinalStudentsBar::showButton(size_t index, float progress, bool lineShown, bool gray) {
    if (index >= buttons.size()) return;
    Button& button = buttons[index];
    setPortraitGray(button, gray);
    const float covered = std::clamp(progress, 0.f, 1.f);
    if (button.lineShown == lineShown && button.progress == covered) return;
    button.lineShown = lineShown;
    button.progress = covered;
    button.line->clear();
    // Nothing covered shows no line at all, not a dot.
    if (!lineShown || covered <= 0.f) return;
    button.line->drawSegment(kLineStart, engine::Vec2(kLineLength * covered, kLineStart.y),
                             kLineHalfThickness, progressColour(covered));
}

void FinalStudentsBar::setPortraitGray(Button& button, bool gray) {
    // The program changes only with the look; the bar is refreshed every frame.
    if (button.lookShown && button.gray == gray) return;
    button.lookShown = true;
    button.gray = gray;
    const char* name = gray ? kGrayscaleProgram : engine::ShaderProgramCache::kPositionTextureColorNoMVP;
    engine::ShaderProgram* program = engine::ShaderProgramCache::getInstance()->getProgram(name);
    if (!program) {
        engine::log("FinalStudentsBar: no shader program \"%s\" is registered; the portrait keeps its look.",
                    name);
        return;
    }
    button.portrait->setProgramState(engine::ProgramState::create(program));
}
