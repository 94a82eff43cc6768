#pragma once
// One conversation as a dialogue scene plays it.

#include <string>
#include <vector>

// Which side of the screen the speaker stands on.
enum class DialoguePosition : int { Left = 0, Right = 1 };

// One line of a conversation.
struct DialogueEvent {
    // Key of the speaker, which names the portrait; empty or "EMPTY" for a line without one.
    std::string character;
    // The line as shown, already in the player's language.
    std::string text;
    DialoguePosition position = DialoguePosition::Left;
};

struct ConversationInfo {
    // Frame name under "Conversations/" of the picture behind the lines.
    std::string background;
    // The lines, last line first: the scene takes the next one from the back.
    std::vector<DialogueEvent> events;
};
