#pragma once
// The effects' running scene with the shipped rules (students, profiles) read, the further sheets the
// battle's messages strip draws from loaded and the grayscale program registered. Students are real ones
// of the shipped roster, seated in the layer; boxes are touched through the frame loop at design points,
// as a player would.

#include <ostream>
#include <string>
#include <vector>

#include "battle/student.h"
#include "battle_ui/hook.h"
#include "battle_ui/selection_commands.h"
#include "effects_fixture.h"
#include "services/action_button.h"
#include "services/engine/scene/label.h"
#include "services/engine/scene/sprite.h"

// The selection box's command buttons, left to right.
enum class Command { Heal, Ascension, Release, Skill, ItemSkill };
void PrintTo(Command command, std::ostream* out);
inline constexpr Command kCommands[] = {Command::Heal, Command::Ascension, Command::Release, Command::Skill,
                                        Command::ItemSkill};

// A command button and the hook its tap raises.
struct CommandHook {
    std::string name;
    Command command;
    Hook SelectionCommands::*hook;
};
void PrintTo(const CommandHook& hook, std::ostream* out);
// The five command buttons' hooks, left to right.
extern const std::vector<CommandHook> kCommandHooks;
// Sets every hook (the buttons' and "close") to add its name to `raised`.
void recordHooks(SelectionCommands& commands, std::vector<std::string>& raised);

class StripBoxesTest : public EffectsTest {
  protected:
    // Where the battle places the strip, and its size.
    static constexpr float kStripX = 0.f;
    static constexpr float kStripY = 180.f;
    static constexpr float kStripWidth = 640.f;
    static constexpr float kStripHeight = 130.f;
    // A fixed step: 0.05 s, so fades and holds end on whole frames.
    static constexpr float kStep = 0.05f;

    void SetUp() override;

    // A shipped student on a free seat of the layer; cells are taken in turn unless given.
    Student* seat(const std::string& name, bool isFixed = false, int level = 0);
    // Puts `node` in the scene where the battle puts the strip.
    void placeAsStrip(engine::Node* node);
    // Runs `seconds` of frames of kStep.
    void run(float seconds);

    // The selection box's button for the command: the one standing where that command's button stands
    // in a strip-sized box (90 apart, centred on the middle of the space right of the portrait).
    static ActionButton* commandButton(const engine::Node* selectionBox, Command command);
    // The commands whose buttons the selection box shows, left to right.
    static std::vector<Command> shownCommands(const engine::Node* selectionBox);
    // The non-empty texts a player sees directly in the box (not those inside its buttons).
    static std::vector<std::string> shownTexts(const engine::Node* box);
    // The label directly in the box showing that text, or nothing.
    static engine::Label* labelShowing(const engine::Node* box, const std::string& text);
    // Whether the picture is drawn with the grayscale program.
    static bool drawnInGray(const engine::Sprite* picture);

    static std::string text(const char* key);
    static std::string profileSkillName(const std::string& key);
    // The label's shown width (its width times its scale).
    static float shownWidth(const engine::Label* label);

  private:
    int nextCell_ = 0;
};
