#include "bot/active_policy.h"

#include <algorithm>

namespace bot {

namespace {

constexpr int kRestartsAllowed = 3;
// Looks before a refused seat is tried again (5 s at the bot's pace): a lesson's lock or a frozen class
// may have let go by then.
constexpr int kRefusalLooks = 50;
// A drop shows on the seat by the next look.
constexpr int kDropLooks = 1;
// Without a range circle seen yet, a character is taken to reach a seat and a half.
constexpr float kDefaultReach = 170.f;
// Far enough in the past that nothing waits on it.
constexpr int kLongAgo = -100000;

}  // namespace

ActivePolicy::ActivePolicy() : recovery_(kRestartsAllowed) {}

int ActivePolicy::seatIndex(const SeatView& seat) {
    if (seat.x < 0 || seat.x > 4 || seat.y < 0 || seat.y > 4) return -1;
    return seat.y * 5 + seat.x;
}

Gesture ActivePolicy::decide(const Screen& screen) {
    ++look_;
    if (!screen.battle || screen.rewards) return Gesture::none();
    follow(screen);
    Gesture gesture;
    if (recovery_.handle(screen, gesture)) return gesture;
    // A lesson holds the battle until its gesture is made.
    if (screen.lesson.shown) return screen.lesson.gesture;
    if (screen.selection.shown) return commandSelected(screen);
    battle_.selected = -1;
    // A line of dialogue holds the battle (a lesson is about to start); the floor waits for it.
    if (!battle_.underWay || screen.dialogue) return Gesture::none();
    for (Gesture (ActivePolicy::*move)(const Screen&) :
         {&ActivePolicy::useItem, &ActivePolicy::callCharacter, &ActivePolicy::inspectStudent}) {
        gesture = (this->*move)(screen);
        if (gesture.kind != Gesture::Kind::None) return gesture;
    }
    return gesture;
}

void ActivePolicy::follow(const Screen& screen) {
    if (screen.battleIdentity != battle_.identity) {
        battle_ = Battle();
        battle_.identity = screen.battleIdentity;
        battle_.refusedUntil.fill(kLongAgo);
        battle_.inspectedAt.fill(kLongAgo);
        battle_.ascensionPrice.fill(0);
        battle_.lastInspection = battle_.lastFlame = battle_.lastShield = battle_.lastContainer = kLongAgo;
    }
    battle_.underWay = battle_.underWay || screen.waveAnnounced || !screen.zombies.empty();

    for (const SeatView& seat : screen.seats) {
        const int index = seatIndex(seat);
        if (index < 0 || battle_.sitter[index] == seat.sitter) continue;
        // Someone else sits there now: what its commands showed no longer holds.
        battle_.sitter[index] = seat.sitter;
        battle_.ascensionPrice[index] = 0;
    }
    if (battle_.droppedOn >= 0 && look_ - battle_.dropLook >= kDropLooks) {
        if (battle_.sitter[battle_.droppedOn].empty())
            battle_.refusedUntil[battle_.droppedOn] = look_ + kRefusalLooks;
        battle_.droppedOn = -1;
    }
    if (screen.pathPoints().empty()) {
        for (const ZombieView& zombie : screen.zombies) {
            const bool known =
                std::any_of(battle_.trail.begin(), battle_.trail.end(),
                            [&](const engine::Vec2& p) { return p.distance(zombie.point) < 12.f; });
            if (!known) battle_.trail.push_back(zombie.point);
        }
    }
    if (screen.reach.shown && battle_.selected >= 0 && !battle_.sitter[battle_.selected].empty()) {
        const std::string& character = battle_.sitter[battle_.selected];
        auto known = std::find_if(reaches_.begin(), reaches_.end(),
                                  [&](const auto& entry) { return entry.first == character; });
        if (known == reaches_.end()) {
            reaches_.emplace_back(character, screen.reach.radius);
        } else {
            known->second = screen.reach.radius;
        }
    }
}

Gesture ActivePolicy::commandSelected(const Screen& screen) {
    const SelectionView& selection = screen.selection;
    const int index = battle_.selected;
    battle_.selected = -1;
    const SeatView* seat = nullptr;
    for (const SeatView& shown : screen.seats) {
        if (seatIndex(shown) == index && index >= 0) seat = &shown;
    }
    if (!seat || selection.statusOnly) return Gesture::tap(selection.closePoint);
    battle_.inspectedAt[index] = look_;

    using Kind = CommandView::Kind;
    const CommandView* ascension = selection.command(Kind::Ascension);
    // An ascension not offered will not be offered later in this battle.
    battle_.ascensionPrice[index] = ascension ? std::max(ascension->price, 1) : -1;

    const CommandView* heal = selection.command(Kind::Heal);
    if (heal && heal->pressable) return Gesture::tap(heal->point);
    if (ascension && ascension->pressable) return Gesture::tap(ascension->point);
    if (skillPays(screen, *seat)) {
        for (Kind kind : {Kind::Skill, Kind::ItemSkill}) {
            const CommandView* skill = selection.command(kind);
            if (skill && skill->pressable) return Gesture::tap(skill->point);
        }
    }
    return Gesture::tap(selection.closePoint);
}

const std::vector<engine::Vec2>& ActivePolicy::path(const Screen& screen) const {
    return screen.pathPoints().empty() ? battle_.trail : screen.pathPoints();
}

float ActivePolicy::reachOf(const std::string& character) const {
    for (const auto& [name, reach] : reaches_) {
        if (name == character) return reach;
    }
    return kDefaultReach;
}

bool ActivePolicy::skillPays(const Screen& screen, const SeatView& seat) const {
    const engine::Vec2 centre = screen.reach.shown ? screen.reach.centre : seat.point;
    const float reach = screen.reach.shown ? screen.reach.radius : reachOf(seat.sitter);
    const int inReach = screen.zombiesWithin(centre, reach);
    return inReach >= kSkillCrowd || (inReach >= 1 && screen.lives <= kFewLives);
}

}  // namespace bot
