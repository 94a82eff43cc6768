#pragma once
// How a cleared classroom stage went, filled by the battle at the clear and read by the rewards screen.

#include <string>
#include <vector>

struct RoomClearedInfo {
    std::string course_id;
    int stage_number = 0;
    int remaining_cost = 0;
    // Keys of the students the room itself seated, present at the clear (without the class
    // representative and empty seats), in the battle's student order.
    std::vector<std::string> characters;
    bool no_continues = false;
    bool shujinkou_not_fainted = false;
    bool nakamura_full_hp = false;
    bool no_students_fainted = false;
};
