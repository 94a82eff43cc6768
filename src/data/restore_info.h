#pragma once
// A mid-stage restore point: the state at the start of the wave being fought. The default record means
// "no restore point"; a caller resumes only when `course_id` is not empty and `wave_number` is 0 or more.

#include <string>
#include <vector>

struct RestoreInfo {
    struct StudentState {
        std::string name;  // character key
        int hp = 0;
        int ascension_level = 0;  // ascension stage in battle
        float x = 0.f;            // position in the room
        float y = 0.f;
    };

    std::string course_id;
    int wave_number = -1;
    int current_cost = 0;
    int nakamura_hp = 0;
    bool continue_used = false;
    bool shujinkou_fainted = false;
    bool student_fainted = false;
    std::vector<StudentState> students;  // placed students, the "generic" seats left out
    float cost_multiplier = 1.0f;
};
