#pragma once
// The final stage played as a player who keeps the class on the field: every quarter of a second the bot
// goes along the students bar in order and opens the box of the first student with something to buy, as
// the bar and the counters show it:
// - a call in, a revival or an ascension whose price the cost points cover (the button's line drawn in
//   full, in the colour of a covered price);
// - a skill the exotic matter pays for (the price the student's box showed last, or any exotic matter
//   before the box has been seen).
// In the box it takes what is offered and can be paid (the call, the revival, the ascension, then the
// skill), or closes it and leaves that student alone for a while. It opens the cost container whenever
// it shows a count, and a box or the pause box that comes up is answered and resumed. Through the
// cut-scene it waits; when the ending's punches fly it throws a few of its own, and it taps the closing
// word once it shows.

#include <map>
#include <string>

#include "bot/bot_policy.h"
#include "bot/closing_word_tap.h"

namespace bot {

class FinalActivePolicy : public BotPolicy {
  public:
    Gesture decide(const Screen& screen) override;
    bool hasGivenUp() const override { return false; }

  private:
    static constexpr double kLookAlongTheBar = 0.25;
    // A student whose box offered nothing is not opened again for this long.
    static constexpr double kLeftAlone = 2.0;
    static constexpr int kOwnPunches = 3;

    // What the bot keeps of each student of the bar.
    struct Student {
        // The exotic matter its skill costs, as its box showed it; -1 before the box was seen.
        int skillPrice = -1;
        double leftAloneUntil = -1.0;
    };

    Gesture fight(const Screen& screen);
    Gesture useBox(const Screen& screen);
    Gesture openNextBox(const Screen& screen);
    bool hasSomethingToBuy(const Screen& screen, const StudentButtonView& button,
                           const Student& student) const;

    const void* stage_ = nullptr;
    std::map<std::string, Student> students_;
    // The student whose box the bot opened, "" when none, and whether it has pressed one of its buttons.
    std::string opened_;
    bool pressed_ = false;
    double nextLook_ = 0.0;
    int punchesThrown_ = 0;
    ClosingWordTap closingWord_;
};

}  // namespace bot
