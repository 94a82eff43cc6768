#pragma once
// The game launched headless with the rules read (a case's own conversations file and pictures in the
// writable folder win over the pack's), and the conversation pieces read as a player sees them: the
// scene that runs, the bubbles it shows, taps anywhere.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app_delegate.h"
#include "story/dialogue.h"
#include "story/dialogue_scene.h"
#include "support/game_test.h"

namespace velmora_test {

class DialogueTest : public GameTest {
  protected:
    // Launches with `first` as the first scene, made once the rules are read (a plain scene when none).
    void launch(AppDelegate::SceneFactory first = {});
    // The English conversations file: `conversations` is the root element's inner XML.
    void writeDialogues(const std::string& conversations) const;

    // The conversation layer of the running scene, or nothing.
    DialogueScene* runningConversation() const;
    // The bubbles of the running scene, in drawing order.
    std::vector<Dialogue*> bubbles() const;
    // The text the bubble shows.
    static std::string textOf(const Dialogue* bubble);
    // A tap in the middle of the screen; its two frames pass.
    void tap();
    void runFrames(int frames) { app->runFrames(frames); }
};

}  // namespace velmora_test
