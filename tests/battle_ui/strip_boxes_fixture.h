#pragma once
// A running scene on the design view over the build's asset folder, with the shipped rules (students,
// profiles) read, the sheets the battle's messages strip draws from loaded, the grayscale program
// registered and the log captured. Students are real ones of the shipped roster, seated in a layer of
// the scene; boxes are touched through the event dispatcher at design points, as a player would. Every
// singleton and the battle's unit lists are dropped afterwards.

#include <ostream>
#include <string>
#include <vector>

#include "battle/student.h"
#include "battle_ui/hook.h"
#include "battle_ui/selection_commands.h"
#include "services/action_button.h"
#include "services/engine/scene/label.h"
#include "services/engine/scene/sprite.h"
#include "support/log_capture.h"
#include "support/running_scene.h"
#include "support/sprite_assets_test.h"
#include "support/test_paths.h"

using velmora_test::shows;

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

class StripBoxesTest : public velmora_test::RunningSceneTest {
  protected:
    // Where the battle places the strip, and its size.
    static constexpr float kStripX = 0.f;
    static constexpr float kStripY = 180.f;
    static constexpr float kStripWidth = 640.f;
    static constexpr float kStripHeight = 130.f;
    // A fixed step: 0.05 s, so fades and holds end on whole frames.
    static constexpr float kStep = 0.05f;

    void SetUp() override;
    void TearDown() override;

    // A shipped student on a free seat of the layer; cells are taken in turn unless given.
    Student* seat(const std::string& name, bool isFixed = false, int level = 0);
    // Puts `node` in the scene where the battle puts the strip.
    void placeAsStrip(engine::Node* node);
    // Runs `seconds` of frames of kStep.
    void run(float seconds);

    // A touch down and up at a design point, then a frame.
    void tap(const engine::Vec2& point);
    void tapCentreOf(const engine::Node* node);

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

    engine::Node* layer_ = nullptr;
    velmora_test::LogCapture log_;
    velmora_test::TempFolder writableFolder_;
    const std::string writable_ = writableFolder_.path();

  private:
    int nextCell_ = 0;
};
