#pragma once
// The conversations between stages. They live in one file per language, "parameters/Dialogues-<code>.xml":
// a root element whose children are the conversations, each with its "name", its "position" (its place
// among the stages of the stage map), its "background" and its "conversation" lines.

#include <map>
#include <string>

class DialogueScene {
  public:
    // Position -> conversation name for every conversation of the player's language, each logged; a
    // later conversation at the same position replaces the earlier one. A missing or unreadable file
    // ("parse error at <path>") gives an empty map: the file can be a downloaded copy.
    static std::map<int, std::string> getDialogues();
    // "parameters/Dialogues-<code>.xml" for the player's language.
    static std::string dialoguesPath();
};
