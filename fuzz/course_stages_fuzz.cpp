// "parameters/Rooms.xml" through the stage map's stage list: the list comes out sorted by room number
// and every corner lies on the grid.
#include <cstdlib>

#include "fuzz_support.h"
#include "progression/course_lists.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    velmora_fuzz::folders();
    velmora_fuzz::writeAsset("parameters/Rooms.xml", velmora_fuzz::bytesOf(data, size));
    const std::vector<CourseStageInfo> stages = readCourseStages();
    for (size_t i = 0; i < stages.size(); ++i) {
        if (i > 0 && stages[i - 1].room_number > stages[i].room_number) std::abort();
        for (const engine::Vec2& corner : stages[i].targets) {
            if (corner.x < 0.f || corner.x > 5.f || corner.y < 0.f || corner.y > 5.f) std::abort();
        }
    }
    return 0;
}
