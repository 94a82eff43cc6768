/*
 * Prepares a running scene with sheets, grayscale program and game parameters loaded, and gives
 * tests the means to seat students, place a box and read back what it shows. SetUp has to finish
 * first, since the other helpers use the scene, layer and profiles it prepares. The lookups for
 * buttons and labels search a box's direct children and match by position or text. A table of
 * member pointers ties each command to its hook, and recordHooks uses it to log hooks as they
 * fire.
 */
#include "strip_boxes_fixture.h"

#include <cmath>
#include <cstdlib>

#include "data/game_control.h"
#include "services/engine/assets/sprite_frame_cache.h"
#include "services/engine/render/program_state.h"
#include "services/engine/render/shader_program_cache.h"
#include "services/language_manager.h"
#include "testing/scene_query.h"

namespace {

// Beyond the effects' sheets: the portraits, the cuts and the students.
constexpr const char* kSheets[] = {
    "spritemaps/PortraitsSpriteMap-0001.plist",
    "spritemaps/CutsSpriteMap-0001.plist",
    "spritemaps/StudentsSpriteMap-0001.plist",
    "spritemaps/StudentsSpriteMap-0002.plist",
};

}  // namespace

void PrintTo(Command command, std::ostream* out) {
    // Indexed by the enum's value, so the names must keep the order of Command, and a new command
    // needs its name here too.
    static const char* const kNames[] = {"heal", "ascension", "release", "skill", "item skill"};
    *out << kNames[static_cast<int>(command)];
}

void PrintTo(const CommandHook& hook, std::ostream* out) {
    *out << hook.name;
}

// Member pointers name a slot, not an object, so this one table serves whichever SelectionCommands
// a test fills.
const std::vector<CommandHook> kCommandHooks = {
    {"heal", Command::Heal, &SelectionCommands::heal},
    {"ascension", Command::Ascension, &SelectionCommands::ascension},
    {"release", Command::Release, &SelectionCommands::release},
    {"skill", Command::Skill, &SelectionCommands::skill},
    {"item", Command::ItemSkill, &SelectionCommands::itemSkill},
};

void recordHooks(SelectionCommands& commands, std::vector<std::string>& raised) {
    // The hooks hold `raised` by reference, so the vector must outlive them, while each name is
    // copied in. The close hook has no Command and is set apart from the table.
    for (const CommandHook& c : kCommandHooks)
        commands.*c.hook = [&raised, name = c.name] { raised.push_back(name); };
    commands.close = [&raised] { raised.push_back("close"); };
}

void StripBoxesTest::SetUp() {
    EffectsTest::SetUp();
    for (const char* sheet : kSheets) {
        ASSERT_TRUE(engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet)) << sheet;
    }
    engine::ShaderProgram* grayscale =
        engine::ShaderProgramCache::createProgramFromFiles("GrayscaleShader.vsh", "GrayscaleShader.fsh");
    ASSERT_NE(grayscale, nullptr);
    // drawnInGray looks the program up under this same key and compares pointers.
    engine::ShaderProgramCache::getInstance()->addProgram(grayscale, "GrayscaleProgram");
    GameControl::getInstance()->loadParameters();
    ASSERT_FALSE(GameControl::student_parameters.empty());
    ASSERT_FALSE(GameControl::getInstance()->student_profiles.empty());
    // A fixed seed gives the drand48 family the same sequence in every test.
    srand48(7);
}

Student* StripBoxesTest::seat(const std::string& name, bool isFixed, int level) {
    // Cells fill rows of five: the seventh student takes cell 6, at column 6 % 5 = 1 and row 6 / 5
    // = 1. The counter moves on even when creation fails.
    const int cell = nextCell_++;
    Student* student = Student::createWithName(name, engine::Vec2(cell % 5, cell / 5), isFixed, level);
    EXPECT_NE(student, nullptr) << name;
    if (student) layer_->addChild(student);
    return student;
}

void StripBoxesTest::placeAsStrip(engine::Node* node) {
    ASSERT_NE(node, nullptr);
    node->setPosition(engine::Vec2(kStripX, kStripY));
    scene_->addChild(node, 1136);
}

void StripBoxesTest::run(float seconds) {
    // Rounding keeps a quotient that falls just under a whole number from losing a frame; 0.3 s
    // gives 6 steps.
    step(static_cast<int>(std::lround(seconds / kStep)), kStep);
}

ActionButton* StripBoxesTest::commandButton(const engine::Node* selectionBox, Command command) {
    // Heal stands at 205, Release at 205 + 2 * 90 = 385 and ItemSkill at 565. These are whole
    // numbers, exact in a float, so the position can be compared with ==.
    const float x = 205.f + 90.f * static_cast<float>(command);
    for (engine::Node* child : selectionBox->getChildren()) {
        auto* button = dynamic_cast<ActionButton*>(child);
        if (button && button->getPositionX() == x) return button;
    }
    return nullptr;
}

std::vector<Command> StripBoxesTest::shownCommands(const engine::Node* selectionBox) {
    std::vector<Command> commands;
    for (Command command : kCommands) {
        if (velmora_testing::isShown(commandButton(selectionBox, command))) commands.push_back(command);
    }
    return commands;
}

std::vector<std::string> StripBoxesTest::shownTexts(const engine::Node* box) {
    std::vector<std::string> texts;
    for (engine::Node* child : box->getChildren()) {
        auto* label = dynamic_cast<engine::Label*>(child);
        if (label && velmora_testing::isShown(label) && !label->getString().empty()) {
            texts.push_back(label->getString());
        }
    }
    return texts;
}

engine::Label* StripBoxesTest::labelShowing(const engine::Node* box, const std::string& shown) {
    for (engine::Node* child : box->getChildren()) {
        auto* label = dynamic_cast<engine::Label*>(child);
        // Visibility is not checked here, unlike in shownTexts, so a hidden label with this text
        // is found too.
        if (label && label->getString() == shown) return label;
    }
    return nullptr;
}

bool StripBoxesTest::drawnInGray(const engine::Sprite* picture) {
    const engine::ProgramState* state = picture->getProgramState();
    return state &&
           state->getProgram() == engine::ShaderProgramCache::getInstance()->getProgram("GrayscaleProgram");
}

std::string StripBoxesTest::text(const char* key) {
    return LanguageManager::getInstance()->getStringForKey(key);
}

std::string StripBoxesTest::profileSkillName(const std::string& key) {
    return GameControl::getInstance()->student_profiles.at(key).skill_name;
}

float StripBoxesTest::shownWidth(const engine::Label* label) {
    return label->getContentSize().width * label->getScaleX();
}
