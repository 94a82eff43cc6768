// The final stage as a player sees it: its students bar, its two counters, the toolbar and boxes it
// shares with the battle, and its ending's covers, punches and closing words; and the credits after it.

#include "bot/screen_parts.h"
#include "services/engine/render/draw_node.h"
#include "services/engine/scene/label.h"
#include "services/engine/scene/sprite.h"
#include "services/engine/ui/layout.h"
#include "testing/scene_query.h"

namespace bot::parts {

namespace {

// The counters read "：<count>", with a full-width colon.
constexpr const char* kCounterMark = "\xEF\xBC\x9A";
const engine::Size kDesignScreen(640.f, 1136.f);

bool coversTheScreen(const engine::Node* node) {
    const engine::Size& size = node->getContentSize();
    return size.width >= kDesignScreen.width && size.height >= kDesignScreen.height;
}

bool fullStrength(const engine::Node* node) {
    return looksShown(node) && node->getDisplayedOpacity() == 255;
}

// The colour of a progress line that has reached its price.
bool looksGreen(const engine::Color4F& colour) {
    return colour.a > 0.f && colour.g > 0.5f && colour.r < 0.5f && colour.b < 0.5f;
}

void readStudentsBar(const engine::Node* bar, const PictureBook& pictures, FinalStageView& stage) {
    for (const engine::Node* child : bar->getChildren()) {
        const auto* button = as<engine::Layout>(child, "Layout");
        if (!button) continue;
        StudentButtonView view;
        view.point = velmora_testing::worldCentre(button);
        view.enabled = button->isTouchEnabled();
        const engine::DrawNode* line = nullptr;
        for (const engine::Node* part : button->getChildren()) {
            if (const auto* sprite = as<engine::Sprite>(part, "Sprite")) {
                if (const std::string* character = pictures.portraitOf(sprite)) {
                    view.character = *character;
                    view.gray = velmora_testing::isDrawnGray(sprite);
                }
            } else if (const auto* shape = as<engine::DrawNode>(part, "DrawNode")) {
                // The progress line is drawn last, over its outline and groove.
                line = shape;
            }
        }
        view.priceCovered = line && looksGreen(velmora_testing::drawnColour(line));
        stage.students.push_back(view);
    }
}

// The words on a full-screen cover of the ending.
void readCover(const engine::Node* cover, FinalStageView& stage) {
    for (const engine::Node* child : cover->getChildren()) {
        const auto* label = as<engine::Label>(child, "Label");
        if (!label || !looksShown(label) || label->getString().empty()) continue;
        stage.closingWords.push_back(
            {label->getString(), fullStrength(label), velmora_testing::worldCentre(label)});
    }
}

void readStageCounters(const std::vector<const engine::Label*>& counters, Screen& screen) {
    if (counters.size() != 2) return;
    // The cost over the exotic matter.
    const bool costFirst = counters[0]->getPositionY() > counters[1]->getPositionY();
    const std::vector<int> cost = numbersIn(counters[costFirst ? 0 : 1]->getString());
    const std::vector<int> exoticMatter = numbersIn(counters[costFirst ? 1 : 0]->getString());
    if (!cost.empty()) screen.cost = cost.back();
    if (!exoticMatter.empty()) screen.exoticMatter = exoticMatter.back();
}

}  // namespace

void readFinalStage(const engine::Node* stageNode, const PictureBook& pictures, Screen& screen) {
    FinalStageView& stage = screen.finalStage;
    stage.shown = true;
    stage.identity = stageNode;
    std::vector<const engine::Label*> counters;
    for (const engine::Node* child : stageNode->getChildren()) {
        const char* type = child->getTypeName();
        if (named(type, "Sprite")) {
            const auto* sprite = static_cast<const engine::Sprite*>(child);
            if ((pictures.shows(sprite, Picture::PunchYanki) ||
                 pictures.shows(sprite, Picture::PunchUmehara)) &&
                looksShown(sprite)) {
                ++stage.punches;
            }
        } else if (named(type, "Label")) {
            const auto* label = static_cast<const engine::Label*>(child);
            if (label->getString().rfind(kCounterMark, 0) == 0) counters.push_back(label);
        } else if (named(type, "FinalStudentsBar")) {
            readStudentsBar(child, pictures, stage);
        } else if (named(type, "Toolbar")) {
            readToolbar(child, pictures, screen);
            stage.fightOver = !looksShown(child);
        } else if (named(type, "MessagesBox")) {
            readMessagesStrip(child, pictures, screen);
        } else if (named(type, "PauseBox")) {
            readPauseBox(child, screen);
        } else if (named(type, "ConfirmationBox")) {
            if (looksShown(child)) screen.modals.push_back(readModal(child));
        } else if (named(type, "LayerColor") && coversTheScreen(child)) {
            readCover(child, stage);
        }
    }
    readStageCounters(counters, screen);
}

void readCredits(const engine::Node* layer, Screen& screen) {
    CreditsView& credits = screen.credits;
    credits.shown = true;
    // Drawn in order: the background and the scrolling staff text, the black cover, the closing line on
    // it, and last the link under the line.
    const engine::Node* cover = nullptr;
    const engine::Node* closingLine = nullptr;
    const engine::Node* link = nullptr;
    for (const engine::Node* child : layer->getChildren()) {
        if (isA(child, "Layout")) {
            if (!cover && coversTheScreen(child)) {
                cover = child;
            } else if (cover) {
                link = child;
            }
        } else if (cover && isA(child, "Label")) {
            closingLine = child;
        }
    }
    if (!cover) return;
    credits.finished = fullStrength(cover) && closingLine && fullStrength(closingLine);
    const engine::Rect shown = velmora_testing::worldBounds(cover);
    const float below = link ? velmora_testing::worldBounds(link).getMinY() : shown.getMidY();
    credits.leavePoint = engine::Vec2(shown.getMidX(), (shown.getMinY() + below) / 2.f);
}

}  // namespace bot::parts
