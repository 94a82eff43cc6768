#pragma once
// The best result of one stage.

#include <string>

struct StageClearInfo {
    std::string course_id;
    int clear_state = 0;  // stars: 0 when never cleared, else 1 to 5
};
