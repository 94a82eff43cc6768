#pragma once
// The conversations between stages. They live in one file per language, "parameters/Dialogues-<code>.xml":
// a root element whose children are the conversations, each with its "name", its "position" (its place
// among the stages of the stage map), its "background" and its "conversation" lines.
//
// The scene plays one conversation over its background picture, one speech bubble at a time: the first
// line when it becomes the running scene, the next at the end of each tap (a tap during a fade starts
// the next change at once). After the last line it calls its callback, or without one goes back to the
// scene below it (to the stage map when it is alone on the stack).

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "services/engine/scene/node.h"
#include "story/conversation_info.h"

namespace engine {
class Scene;
}  // namespace engine

class Dialogue;

class DialogueScene : public engine::Node {
  public:
    // Told when the last line has been tapped away; it may add a box of its own to the layer.
    using Callback = std::function<void(DialogueScene*)>;

    // Position -> conversation name for every conversation of the player's language, each logged; a
    // later conversation at the same position replaces the earlier one. A missing or unreadable file
    // ("parse error at <path>") gives an empty map: the file can be a downloaded copy.
    static std::map<int, std::string> getDialogues();
    // Every conversation called `name` as one, in document order: a later one of the same name adds its
    // lines after the earlier's and brings its background. Empty when the file lacks the name or cannot
    // be read. Read afresh on every call.
    static ConversationInfo getConversationInfo(const std::string& name);
    // "parameters/Dialogues-<code>.xml" for the player's language.
    static std::string dialoguesPath();

    static engine::Scene* createScene(const ConversationInfo& info, Callback callback);
    // Looks the conversation up by name first.
    static engine::Scene* createScene(const std::string& name, Callback callback);
    static DialogueScene* create(const ConversationInfo& info, Callback callback);

    void onEnter() override;
    void onExit() override;
    const char* getTypeName() const override { return "DialogueScene"; }

  protected:
    DialogueScene() = default;
    bool init(const ConversationInfo& info, Callback callback);

    template <typename T, typename... Args>
    friend T* engine::createWithInit(Args&&... args);

  private:
    void listenToTaps();
    void showNextDialogue();
    // No line left: the callback, or back to where the conversation came from.
    void finish();

    std::vector<DialogueEvent> events_;
    Callback callback_;
    // The line on screen (the one last shown, still fading in or not), or nothing before the first.
    Dialogue* current_ = nullptr;
    bool ready_ = true;
    bool started_ = false;
};
