#pragma once
// What a stage-map card stands for, and how far the player has come with it.

enum class CourseType : int { MangaCourse = 0, StageCourse = 1 };

// A cleared stage keeps the stars of its best clear.
enum class CourseState : int {
    Locked = -1,
    Unlocked = 0,
    OneStar = 1,
    TwoStars,
    ThreeStars,
    FourStars,
    FiveStars
};
