#pragma once
// Plays as a sensible player does, one gesture per look:
// - a box or the pause box first (continue after a defeat when the player can pay, else restart, and
//   give up after a few restarts);
// - a running lesson's gesture, followed to its target;
// - the selected student's commands: heal a fainted one, ascend, and use the skill when enough zombie
//   units are in its reach;
// - the protagonist's items when zombie units close in on the end of the path, the cost container when
//   the balance cannot pay for a character;
// - affordable characters onto free seats whose reach covers a good part of the path;
// - now and then a look at a student's commands (to heal, ascend or use its skill).
// It is cheap, not clever: the designers balance the stages against it.

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "bot/bot_policy.h"
#include "bot/recovery.h"

namespace bot {

class ActivePolicy : public BotPolicy {
  public:
    ActivePolicy();
    Gesture decide(const Screen& screen) override;
    bool hasGivenUp() const override { return recovery_.hasGivenUp(); }

  private:
    static constexpr int kSeats = 25;
    // A skill pays when it reaches this many zombie units, or any when the class is down to few lives.
    static constexpr int kSkillCrowd = 3;
    static constexpr int kFewLives = 5;
    // What the bot remembers of the battle on screen; a new battle (a restart) starts it afresh.
    struct Battle {
        const void* identity = nullptr;
        bool underWay = false;
        // Per seat (row by row): the look until which a seat that refused a drop is left alone, when
        // the seat's commands were last looked at, and the ascension price they showed.
        std::array<int, kSeats> refusedUntil{};
        std::array<int, kSeats> inspectedAt{};
        std::array<int, kSeats> ascensionPrice{};
        std::array<std::string, kSeats> sitter{};
        int droppedOn = -1;
        int dropLook = 0;
        int selected = -1;
        int lastInspection = 0;
        int lastFlame = 0;
        int lastShield = 0;
        int lastContainer = 0;
        // Where zombie units were seen, for a floor whose drawn path cannot be read.
        std::vector<engine::Vec2> trail;
        // How much of the drawn path each seat covers, per reach asked about (the path stays for the
        // battle).
        std::vector<std::pair<float, std::array<int, kSeats>>> coverage;
    };

    void follow(const Screen& screen);
    Gesture commandSelected(const Screen& screen);
    Gesture useItem(const Screen& screen);
    Gesture callCharacter(const Screen& screen);
    Gesture inspectStudent(const Screen& screen);

    const std::vector<engine::Vec2>& path(const Screen& screen) const;
    // How much of the path each seat (by index) covers within `reach`.
    const std::array<int, kSeats>& coverage(const Screen& screen, float reach);
    float reachOf(const std::string& character) const;
    bool skillPays(const Screen& screen, const SeatView& seat) const;
    static int seatIndex(const SeatView& seat);

    int look_ = 0;
    Recovery recovery_;
    Battle battle_;
    // The reach of each character, as its range circle showed it when selected.
    std::vector<std::pair<std::string, float>> reaches_;
};

}  // namespace bot
