#include "bot/story_reading.h"

namespace bot {

namespace {

// How long a player looks at a page or a line before going on.
constexpr double kReadingSeconds = 1.0;
// A swipe crosses this share of the page view, well past the third the view asks for a turn.
constexpr float kSwipeShare = 0.6f;
// Swipes that turn nothing, one each way, before the reader is taken as one that cannot be turned.
constexpr int kIdleSwipes = 2;

}  // namespace

bool StoryReading::atTheEnd(const std::string& title) const {
    if (!phrases_) return false;
    for (const char* key : {"manga_small_start", "manga_start", "manga_small_close"}) {
        if (title == phrases_(key)) return true;
    }
    return false;
}

Gesture StoryReading::readChapter(const ReaderView& reader, double seconds) {
    if (reader.identity != reader_) {
        reader_ = reader.identity;
        page_ = -1;
        swiped_ = false;
        idleSwipes_ = 0;
        started_ = false;
        // Right to left: the view opens on its title page at the far end.
        rightwards_ = reader.pageCount > 1 && reader.page == reader.pageCount - 1;
    }
    if (started_ || reader.page < 0) return Gesture::none();
    if (reader.page != page_) {
        page_ = reader.page;
        pageSince_ = seconds;
        swiped_ = false;
        idleSwipes_ = 0;
    }
    if (seconds - pageSince_ < kReadingSeconds) return Gesture::none();
    if (reader.startShown && atTheEnd(reader.startTitle)) {
        started_ = true;
        return Gesture::tap(reader.startPoint);
    }
    if (swiped_) {
        // The last swipe turned nothing: the pages run the other way.
        swiped_ = false;
        ++idleSwipes_;
        rightwards_ = !rightwards_;
    }
    // Both ways tried without a turn and no way on shown: nothing a reader can do but wait.
    if (idleSwipes_ >= kIdleSwipes) return Gesture::none();
    pageSince_ = seconds;
    return swipe(reader);
}

Gesture StoryReading::swipe(const ReaderView& reader) {
    swiped_ = true;
    const engine::Rect& view = reader.pagesBounds;
    const float half = view.size.width * kSwipeShare / 2.f;
    const float way = rightwards_ ? 1.f : -1.f;
    const engine::Vec2 from(view.getMidX() - way * half, view.getMidY());
    return Gesture::drag(from, engine::Vec2(view.getMidX() + way * half, view.getMidY()));
}

Gesture StoryReading::readConversation(const ConversationView& conversation, double seconds) {
    if (conversation.identity != conversation_) {
        conversation_ = conversation.identity;
        line_ = nullptr;
        tappedLine_ = nullptr;
        settledAt_ = seconds;
    }
    if (conversation.line != line_) {
        line_ = conversation.line;
        settledAt_ = line_ ? -1.0 : seconds;
    }
    if (line_ && conversation.lineSettled && settledAt_ < 0.0) settledAt_ = seconds;
    if (settledAt_ < 0.0 || seconds - settledAt_ < kReadingSeconds) return Gesture::none();
    // One tap a line; without a line, one tap a second (the next line fades in well within it).
    if (line_) {
        if (line_ == tappedLine_) return Gesture::none();
        tappedLine_ = line_;
    } else {
        settledAt_ = seconds;
    }
    return Gesture::tap(conversation.tapPoint);
}

}  // namespace bot
