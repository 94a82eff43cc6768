#pragma once
// The battle's speed steps and the engine time scale of each.

enum class GameSpeed : int { Normal = 0, Fast = 1, Faster = 2, Fastest = 3 };

// 1, 2, 3 and 8 times the normal pace.
inline float timeScaleFor(GameSpeed speed) {
    switch (speed) {
        case GameSpeed::Fast:
            return 2.f;
        case GameSpeed::Faster:
            return 3.f;
        case GameSpeed::Fastest:
            return 8.f;
        case GameSpeed::Normal:
            break;
    }
    return 1.f;
}
