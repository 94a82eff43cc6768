// The active bot's moves on the floor: items, characters onto seats, and looks at students' commands.

#include <algorithm>
#include <array>

#include "bot/active_policy.h"
#include "bot/pictures.h"
#include "bot/seat_choice.h"

namespace bot {

namespace {

// Zombie units this close to the class representative are about to take lives.
constexpr float kNearEnd = 170.f;
constexpr int kVeryFewLives = 3;
// So many zombie units on the floor at once are worth the flame wherever they are.
constexpr int kCrowd = 12;
// Looks between uses: the flame's strike takes over a second, a shield holds until it breaks.
constexpr int kFlameLooks = 30;
constexpr int kShieldLooks = 100;
constexpr int kContainerLooks = 50;
// A seat is worth a character when it covers at least this share of what the best seat covers.
constexpr float kGoodSeatShare = 0.5f;
// Looks between looks at students' commands, and before the same student is looked at again: sooner
// for a fainted one or one with zombie units around, later just to see whether it can ascend.
constexpr int kInspectionLooks = 10;
constexpr int kUrgentInspectionLooks = 30;
constexpr int kAscensionInspectionLooks = 50;
// Until a student's commands have shown its ascension price, the cheapest there usually is.
constexpr int kTypicalAscensionPrice = 60;

bool usable(const ToolbarButtonView* button) {
    return button && button->shown && button->count >= 1;
}

}  // namespace

Gesture ActivePolicy::useItem(const Screen& screen) {
    using Kind = ToolbarButtonView::Kind;
    const SeatView* end = screen.seatOf(kClassRepresentative);
    const int nearEnd = end ? screen.zombiesWithin(end->point, kNearEnd) : 0;

    const ToolbarButtonView* flame = screen.toolbarButton(Kind::Flame);
    const bool flameWanted = nearEnd >= 2 || (nearEnd >= 1 && screen.lives <= kFewLives) ||
                             static_cast<int>(screen.zombies.size()) >= kCrowd;
    if (usable(flame) && flameWanted && look_ - battle_.lastFlame >= kFlameLooks) {
        battle_.lastFlame = look_;
        return Gesture::tap(flame->point);
    }
    const ToolbarButtonView* shield = screen.toolbarButton(Kind::Shield);
    if (usable(shield) && nearEnd >= 1 && screen.lives <= kVeryFewLives &&
        look_ - battle_.lastShield >= kShieldLooks) {
        battle_.lastShield = look_;
        return Gesture::tap(shield->point);
    }
    // The contained cost from earlier clears, once the balance alone cannot call anyone in.
    const ToolbarButtonView* container = screen.toolbarButton(Kind::Container);
    const bool anyEnabled =
        std::any_of(screen.bar.begin(), screen.bar.end(), [](const BarBoxView& b) { return b.enabled; });
    const bool anyAffordable = std::any_of(screen.bar.begin(), screen.bar.end(),
                                           [](const BarBoxView& b) { return b.enabled && b.affordable; });
    if (usable(container) && anyEnabled && !anyAffordable &&
        look_ - battle_.lastContainer >= kContainerLooks) {
        battle_.lastContainer = look_;
        return Gesture::tap(container->point);
    }
    return Gesture::none();
}

Gesture ActivePolicy::callCharacter(const Screen& screen) {
    std::vector<const BarBoxView*> candidates;
    for (const BarBoxView& box : screen.bar) {
        if (box.enabled && box.affordable && !box.character.empty()) candidates.push_back(&box);
    }
    if (candidates.empty()) return Gesture::none();
    const auto onFloor = [&screen](const std::string& character) {
        return std::count_if(screen.seats.begin(), screen.seats.end(),
                             [&](const SeatView& seat) { return seat.sitter == character; });
    };
    // The character the floor has fewest of first; the bar's order on a tie.
    std::stable_sort(candidates.begin(), candidates.end(), [&](const BarBoxView* a, const BarBoxView* b) {
        return onFloor(a->character) < onFloor(b->character);
    });

    for (const BarBoxView* box : candidates) {
        const std::array<int, kSeats>& covered = coverage(screen, reachOf(box->character));
        const int bestAnywhere = *std::max_element(covered.begin(), covered.end());
        const SeatView* best = nullptr;
        for (const SeatView& seat : screen.seats) {
            const int index = seatIndex(seat);
            if (index < 0 || !seat.free() || battle_.refusedUntil[index] > look_) continue;
            if (!best || covered[index] > covered[seatIndex(*best)]) best = &seat;
        }
        if (!best || covered[seatIndex(*best)] == 0 ||
            covered[seatIndex(*best)] < kGoodSeatShare * static_cast<float>(bestAnywhere))
            continue;
        battle_.droppedOn = seatIndex(*best);
        battle_.dropLook = look_;
        return Gesture::drag(box->point, best->point);
    }
    return Gesture::none();
}

const std::array<int, ActivePolicy::kSeats>& ActivePolicy::coverage(const Screen& screen, float reach) {
    // Seen zombie units add to the trail look by look, so it is counted afresh; the drawn path is kept.
    const bool drawn = !screen.pathPoints().empty();
    if (drawn) {
        for (const auto& [known, covered] : battle_.coverage) {
            if (known == reach) return covered;
        }
    }
    std::array<int, kSeats> covered{};
    for (const SeatView& seat : screen.seats) {
        const int index = seatIndex(seat);
        if (index >= 0) covered[index] = pathCovered(seat, path(screen), reach);
    }
    if (!drawn) battle_.coverage.clear();
    battle_.coverage.emplace_back(reach, covered);
    return battle_.coverage.back().second;
}

Gesture ActivePolicy::inspectStudent(const Screen& screen) {
    if (look_ - battle_.lastInspection < kInspectionLooks) return Gesture::none();
    const SeatView* chosen = nullptr;
    int chosenRank = 0;
    for (const SeatView& seat : screen.seats) {
        const int index = seatIndex(seat);
        if (index < 0 || seat.free() || seat.sitter == kClassRepresentative || !seat.hpShown) continue;
        const int since = look_ - battle_.inspectedAt[index];
        const int price = battle_.ascensionPrice[index];
        int rank = 0;
        if (seat.fainted() && since >= kUrgentInspectionLooks) {
            rank = 3;
        } else if (seat.ready() && since >= kUrgentInspectionLooks &&
                   screen.zombiesWithin(seat.point, reachOf(seat.sitter)) >= kSkillCrowd) {
            rank = 2;
        } else if (seat.ready() && since >= kAscensionInspectionLooks && price >= 0 &&
                   screen.cost >= (price > 0 ? price : kTypicalAscensionPrice)) {
            rank = 1;
        }
        if (rank > chosenRank) {
            chosen = &seat;
            chosenRank = rank;
        }
    }
    if (!chosen) return Gesture::none();
    battle_.selected = seatIndex(*chosen);
    battle_.lastInspection = look_;
    battle_.inspectedAt[battle_.selected] = look_;
    return Gesture::tap(chosen->point);
}

}  // namespace bot
