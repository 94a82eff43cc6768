/*
 * Linear searches over what one look recorded. They return the first match or null, and the
 * pointers lead into the view's own vectors, so they last only as long as those stay unchanged.
 */
#include "bot/screen.h"

namespace bot {

const CommandView* SelectionView::command(CommandView::Kind kind) const {
    for (const CommandView& button : commands) {
        if (button.kind == kind) return &button;
    }
    return nullptr;
}

const SeatView* Screen::seatAt(int x, int y) const {
    for (const SeatView& seat : seats) {
        if (seat.x == x && seat.y == y) return &seat;
    }
    return nullptr;
}

// An empty name finds the first free seat, as free seats have an empty sitter.
const SeatView* Screen::seatOf(const std::string& sitter) const {
    for (const SeatView& seat : seats) {
        if (seat.sitter == sitter) return &seat;
    }
    return nullptr;
}

const ToolbarButtonView* Screen::toolbarButton(ToolbarButtonView::Kind kind) const {
    for (const ToolbarButtonView& button : toolbar) {
        if (button.kind == kind) return &button;
    }
    return nullptr;
}

const std::vector<engine::Vec2>& Screen::pathPoints() const {
    // Gives the returned reference something lasting to refer to when no path is set.
    static const std::vector<engine::Vec2> none;
    return path ? *path : none;
}

int Screen::zombiesWithin(const engine::Vec2& centre, float distance) const {
    int count = 0;
    for (const ZombieView& zombie : zombies) {
        // A zombie exactly at the distance counts.
        if (zombie.point.distance(centre) <= distance) ++count;
    }
    return count;
}

}  // namespace bot
