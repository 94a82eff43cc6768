// The story between stages: the manga reader's page view and buttons, and a conversation's line.

#include "bot/screen_parts.h"
#include "services/engine/scene/label.h"
#include "services/engine/ui/button.h"
#include "services/engine/ui/page_view.h"
#include "testing/scene_query.h"

namespace bot::parts {

namespace {

void readPages(const engine::PageView* view, ReaderView& reader) {
    reader.pagesBounds = velmora_testing::worldBounds(view);
    const std::vector<engine::Widget*> pages = view->getPages();
    reader.pageCount = static_cast<int>(pages.size());
    // Only the page being read shows; the others are hidden.
    for (size_t i = 0; i < pages.size(); ++i) {
        if (looksShown(pages[i])) reader.page = static_cast<int>(i);
    }
}

void readButton(const engine::Button* button, const PictureBook& pictures, ReaderView& reader) {
    if (pictures.shows(button->getRendererNormal(), Picture::BackButton)) {
        reader.backShown = true;
        reader.backPoint = velmora_testing::worldCentre(button);
        return;
    }
    // The start button is the one that says what it does.
    if (button->getTitleText().empty()) return;
    reader.startShown = true;
    reader.startBright = button->isBright();
    reader.startTitle = button->getTitleText();
    reader.startPoint = velmora_testing::worldCentre(button);
}

}  // namespace

void readReader(const engine::Node* layer, const PictureBook& pictures, Screen& screen) {
    ReaderView& reader = screen.reader;
    reader.shown = true;
    reader.identity = layer;
    for (const engine::Node* node : velmora_testing::findAll(
             const_cast<engine::Node*>(layer),
             [](engine::Node* n) { return isA(n, "PageView") || (isA(n, "Button") && looksShown(n)); })) {
        if (const auto* view = as<engine::PageView>(node, "PageView")) {
            readPages(view, reader);
        } else {
            readButton(static_cast<const engine::Button*>(node), pictures, reader);
        }
    }
}

void readConversation(const engine::Node* layer, Screen& screen) {
    ConversationView& conversation = screen.conversation;
    conversation.shown = true;
    conversation.identity = layer;
    conversation.tapPoint = velmora_testing::worldCentre(layer);
    // The topmost bubble is the line being read (the one before it may still be fading out).
    for (const engine::Node* bubble : layer->getChildren()) {
        if (!isA(bubble, "Dialogue") || !looksShown(bubble)) continue;
        conversation.line = bubble;
        conversation.lineSettled = bubble->getDisplayedOpacity() == 255;
        conversation.text.clear();
        for (engine::Node* node : velmora_testing::findAll(const_cast<engine::Node*>(bubble),
                                                           [](engine::Node* n) { return isA(n, "Label"); })) {
            conversation.text = static_cast<const engine::Label*>(node)->getString();
        }
    }
}

}  // namespace bot::parts
