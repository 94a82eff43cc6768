#pragma once
// What the bot sees on one look: a plain description of the screen, as a player reads it. Everything in
// it comes from what the scene graph shows (counters, pictures, bars, buttons and where they are); points
// are design points a finger can touch.

#include <memory>
#include <string>
#include <vector>

#include "bot/gesture.h"
#include "services/engine/core/geometry.h"

namespace bot {

// A box of the characters bar: a character that can be called onto a free seat.
struct BarBoxView {
    std::string character;  // the key its portrait shows, "" when the portrait is not one the bot knows
    engine::Vec2 point;
    bool enabled = false;  // a gray portrait takes no drag
    // How much of the copy cost the balance covers, as the gauge shows it (0..1).
    float gauge = 0.f;
    // The gauge is drawn in the colour of a balance that pays for the copy.
    bool affordable = false;
};

// One seat of the classroom grid and who sits there.
struct SeatView {
    int x = 0;
    int y = 0;
    engine::Vec2 point;
    // The character key, "" for a free seat.
    std::string sitter;
    bool free() const { return sitter.empty(); }
    // The HP bar as drawn (0..1); -1 without a bar.
    float hp = -1.f;
    bool hpShown = false;
    // Its ultimate's bar shows: the skill is running.
    bool ultimateRunning = false;
    // Its fighting body is drawn gray: the class is frozen while the protagonist is down.
    bool frozen = false;
    // A character whose bar shows, with HP left, not frozen and no skill running: it fights and takes
    // commands.
    bool ready() const { return !free() && hpShown && hp > 0.f && !ultimateRunning && !frozen; }
    bool fainted() const { return !free() && hpShown && hp <= 0.f; }
    // A character on its way in or up (its bar hidden while it appears or ascends), running its skill or
    // frozen.
    bool busy() const { return !free() && !ready() && !fainted(); }
};

struct ZombieView {
    engine::Vec2 point;
};

// A command button of the selected student's box.
struct CommandView {
    // Activate: the final stage's wide button that calls a waiting student in.
    enum class Kind { Heal, Ascension, Release, Skill, ItemSkill, Activate };
    Kind kind = Kind::Release;
    engine::Vec2 point;
    // The price on the button (for the item skill, the items left), -1 when it shows none.
    int price = -1;
    // Drawn in its pressable look (enough cost, exotic matter or items, and a student that can take it).
    bool pressable = false;
};

// The selected student's box in the messages strip.
struct SelectionView {
    bool shown = false;
    // Only a status line shows (a busy student, or the class representative's HP): no commands.
    bool statusOnly = false;
    std::vector<CommandView> commands;  // the shown ones, left to right
    // A touch on the box away from its buttons closes it.
    engine::Vec2 closePoint;
    const CommandView* command(CommandView::Kind kind) const;
};

// The selected student's range circle on the floor.
struct ReachView {
    bool shown = false;
    engine::Vec2 centre;
    float radius = 0.f;
};

struct ToolbarButtonView {
    enum class Kind { Pause, Speed, Container, Flame, Shield };
    Kind kind = Kind::Pause;
    engine::Vec2 point;
    bool shown = false;
    int count = -1;  // the count under it (items left, contained cost), -1 when it has none
};

// A running lesson: the guide over the dimmed screen and the gesture it shows.
struct LessonView {
    bool shown = false;  // a lesson's box of instructions is on screen
    // Where the pointing hands are now (only those a player can see, not fully transparent).
    std::vector<engine::Vec2> pointers;
    // A pointing hand is on the guide, seen or still fading in.
    bool pointerPlaced = false;
    // The circles that mark what to touch.
    std::vector<engine::Vec2> focus;
    // The gesture the guide has shown, from its start to its target, on the look it became clear
    // (watching it takes a few seconds); nothing before.
    Gesture gesture;
};

// The pause box, which after a defeat offers to continue for gold or to restart.
struct PauseView {
    bool shown = false;
    // Its menu is up (a touch on the veil hides it, the next brings it back).
    bool menuShown = false;
    engine::Vec2 veilPoint;
    bool defeated = false;
    // The continue item is drawn in its usual colour, not in the red of a price the player cannot pay.
    bool canContinue = false;
    engine::Vec2 continuePoint;
    bool offersRestart = false;
    engine::Vec2 restartPoint;
    // The way out to the stage map, offered once the stage has started.
    bool offersStageMap = false;
    engine::Vec2 stageMapPoint;
};

// A modal box over everything: a question (confirm on the right, cancel on the left) or a notice.
struct ModalView {
    engine::Vec2 confirmPoint;
    bool question = false;
    engine::Vec2 cancelPoint;
    // What the box says, its lines in drawing order (its buttons' titles apart).
    std::string message;
};

// A card of the stage map's list.
struct CardView {
    enum class Kind { Stage, Chapter };
    Kind kind = Kind::Stage;
    // The room number its picture shows (stage cards; 0 for a chapter).
    int roomNumber = 0;
    bool locked = false;
    // The stars picture: -1 none (a chapter) or locked, 0 open and never cleared, 1 to 5 cleared.
    int stars = -1;
    // The numbers of the card's lines under its title (a stage card's stamina cost).
    std::vector<int> costNumbers;
    engine::Rect bounds;
};

// The stage map: its list of cards, the stamina bar and the boxes over it.
struct MapView {
    bool shown = false;
    // The list's window on screen and where its content stands (compared between looks to tell a list
    // still scrolling).
    engine::Rect listBounds;
    engine::Vec2 listOffset;
    // In the list's order, top to bottom.
    std::vector<CardView> cards;
    // The stamina bar's "current/max (percent of the period still to wait)"; -1 when not shown.
    int stamina = -1;
    int maxStamina = -1;
    int periodLeftPercent = -1;
    bool levelUpButtonShown = false;
    engine::Vec2 levelUpButtonPoint;
    // A tutorial's box over the map.
    bool tutorial = false;
    // The level-up box and its mode switch (right: automatic level-ups).
    bool levelUpBox = false;
    bool levelUpAuto = false;
    engine::Vec2 modeSwitchPoint;
    engine::Vec2 levelUpClosePoint;
};

// The rewards screen of a cleared stage.
struct RewardsView {
    // Its close button, while it takes touches.
    bool closeOffered = false;
    engine::Vec2 closePoint;
};

// The manga reader: its pages side by side in a page view, one showing at a time, and its buttons.
struct ReaderView {
    bool shown = false;
    // Tells one reader from the next; only compared for equality.
    const void* identity = nullptr;
    // The page view's window on screen.
    engine::Rect pagesBounds;
    int pageCount = 0;
    // The index of the page that shows in the view's order, -1 while none does.
    int page = -1;
    // The start button (skip, start, close or the intro's start, as its title says), while it shows.
    bool startShown = false;
    bool startBright = false;
    std::string startTitle;
    engine::Vec2 startPoint;
    bool backShown = false;
    engine::Vec2 backPoint;
};

// A conversation: one line at a time in a speech bubble over the background.
struct ConversationView {
    bool shown = false;
    const void* identity = nullptr;
    // The bubble on screen (a new one for every line; only compared for equality), nothing between
    // lines and after the last.
    const void* line = nullptr;
    std::string text;
    // The bubble has faded in fully.
    bool lineSettled = false;
    // Where a tap goes on to the next line.
    engine::Vec2 tapPoint;
};

// A button of the final stage's students bar.
struct StudentButtonView {
    // The key its portrait shows, "" when the portrait is not one the bot knows.
    std::string character;
    engine::Vec2 point;
    // It takes touches (the bar is switched off while the script holds the fight).
    bool enabled = false;
    // Its portrait is drawn gray: the student waits to be called in or has fainted (or the bar is off).
    bool gray = false;
    // Its progress line is drawn in full, in the colour of a price the cost points cover: the call, the
    // revival or the ascension, whichever comes next for the student.
    bool priceCovered = false;
};

// A word the final stage's ending shows on one of its full-screen covers ("game_over", "game_clear").
struct ClosingWordView {
    std::string text;
    // Drawn at full strength, its cover with it.
    bool opaque = false;
    engine::Vec2 point;
};

// The final stage: the fight against the teacher and, once every student is down, its ending.
struct FinalStageView {
    bool shown = false;
    // Tells one final stage from the next (a restart makes a new one); only compared for equality.
    const void* identity = nullptr;
    std::vector<StudentButtonView> students;
    // The fight's toolbar and counters are gone: the ending plays.
    bool fightOver = false;
    // The punches the ending's last part throws all over the screen, where a tap throws one more.
    int punches = 0;
    std::vector<ClosingWordView> closingWords;
};

// The credits after the final stage.
struct CreditsView {
    bool shown = false;
    // Their closing line shows at full strength on the black cover: a tap now leads on.
    bool finished = false;
    // On the cover, away from the link to the thanks page.
    engine::Vec2 leavePoint;
};

struct Screen {
    // A classroom battle is on screen.
    bool battle = false;
    // Tells one battle scene from the next (a restart makes a new one); only compared for equality.
    const void* battleIdentity = nullptr;
    // The rewards screen of a cleared stage is up.
    bool rewards = false;
    RewardsView rewardsScreen;
    MapView map;
    ReaderView reader;
    ConversationView conversation;
    // The final stage's own parts; its counters, toolbar, selected student's box, pause box and modal
    // boxes are read into the fields the battle's go to.
    FinalStageView finalStage;
    CreditsView credits;
    // Device seconds since launch at this look (the player's own sense of time).
    double seconds = 0.0;

    int cost = 0;
    int lives = 0;
    int wave = 0;
    int waveCount = 0;
    int exoticMatter = 0;
    // The wave announcement shows (a wave has just started).
    bool waveAnnounced = false;
    // A line of dialogue shows in the messages strip.
    bool dialogue = false;

    std::vector<BarBoxView> bar;
    std::vector<SeatView> seats;  // in the scene's order
    std::vector<ZombieView> zombies;
    // Where the path the zombie units walk is drawn on the floor, as points along it (shared between
    // looks: it is drawn once for the battle).
    std::shared_ptr<const std::vector<engine::Vec2>> path;
    const std::vector<engine::Vec2>& pathPoints() const;
    SelectionView selection;
    ReachView reach;
    std::vector<ToolbarButtonView> toolbar;
    LessonView lesson;
    PauseView pause;
    // Open modal boxes, the topmost last.
    std::vector<ModalView> modals;

    const SeatView* seatAt(int x, int y) const;
    const SeatView* seatOf(const std::string& sitter) const;
    const ToolbarButtonView* toolbarButton(ToolbarButtonView::Kind kind) const;
    int zombiesWithin(const engine::Vec2& centre, float distance) const;
};

}  // namespace bot
