#pragma once
// The room files' targets share one run: the input is written as the named file, a stage's room is read
// from it (the stage chosen by the input's length, so that no byte of a seed is spent on the choice),
// and what the room read must hold whatever the file said: a path on the grid, waves in time order with
// finite times, and a balance for any wave asked about.

#include <cmath>
#include <cstdlib>
#include <string>

#include "battle/obstacle.h"
#include "battle/room.h"
#include "battle/student.h"
#include "fuzz_support.h"
#include "services/engine/core/ref.h"

namespace velmora_fuzz {

inline void buildRoomFrom(const char* file, const uint8_t* data, size_t size) {
    constexpr size_t kStages = 25;
    folders();
    writeAsset(file, bytesOf(data, size));
    srand48(1);
    engine::RefPtr<Room> room = Room::createWithID(std::to_string(size % kStages + 1) + "時間目");
    for (const engine::Vec2& point : room->pathPoints) {
        if (!(point.x >= 0 && point.x <= 5 && point.y >= 0 && point.y <= 5)) std::abort();
    }
    for (const auto& wave : room->waves) {
        for (size_t i = 0; i < wave.size(); ++i) {
            if (!std::isfinite(wave[i].time) || (i > 0 && wave[i].time < wave[i - 1].time)) std::abort();
        }
    }
    for (int w = -1; w <= static_cast<int>(room->waves.size()); ++w) {
        const auto factors = room->getZombieBalancing(w, "runner");
        if (!std::isfinite(factors.first) || !std::isfinite(factors.second)) std::abort();
    }
    room.reset();
    // The battle's lists outlive the room; left filled, the seats would be taken for every later input.
    Obstacle::obstacles.clear();
    Student::students.clear();
    engine::AutoreleasePool::getInstance().clear();
}

}  // namespace velmora_fuzz
