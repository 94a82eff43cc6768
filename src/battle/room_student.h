#pragma once
// A student a room seats from the start: its character key and its seat (column, row).

#include <string>

struct RoomStudent {
    std::string name;
    int x = 0;
    int y = 0;
};
