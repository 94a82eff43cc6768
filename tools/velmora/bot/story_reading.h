#pragma once
// How a player reads the story between stages. A chapter: about a second on each page, then a swipe
// across the page view in the reading direction, and the start button once its last-page title shows
// (start, the intro's start, or close for a chapter read before); never the skip it shows before. The
// direction comes from the screen: a view that opens on its last page runs right to left (the finger
// moves rightwards), else left to right, and a swipe that leaves the page as it was turns it the other
// way. A conversation: each line about a second after it has faded in, then a tap; a conversation that
// shows no line is tapped on after the same second.

#include <string>

#include "bot/gesture.h"
#include "bot/phrasebook.h"
#include "bot/screen.h"

namespace bot {

class StoryReading {
  public:
    explicit StoryReading(Phrasebook phrases) : phrases_(std::move(phrases)) {}

    Gesture readChapter(const ReaderView& reader, double seconds);
    Gesture readConversation(const ConversationView& conversation, double seconds);

  private:
    // The start button's title says the chapter is at its end.
    bool atTheEnd(const std::string& title) const;
    Gesture swipe(const ReaderView& reader);

    Phrasebook phrases_;

    const void* reader_ = nullptr;
    int page_ = -1;
    double pageSince_ = 0.0;
    // The finger moves rightwards (pages running right to left); decided on the reader's first look.
    bool rightwards_ = false;
    bool swiped_ = false;
    // Swipes in a row that left the page as it was.
    int idleSwipes_ = 0;
    bool started_ = false;

    const void* conversation_ = nullptr;
    const void* line_ = nullptr;
    const void* tappedLine_ = nullptr;
    // When the line has faded in fully, or since when nothing has changed without a line.
    double settledAt_ = -1.0;
};

}  // namespace bot
