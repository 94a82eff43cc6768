#pragma once
// Which way the tutorial's pointer points. The picture points up; the others turn it clockwise.

enum class TutorialPointDirection : int {
    Up = 0,
    Right = 1,
    Down = 2,
    Left = 3,
};

// The pointer's rotation in degrees for a direction: 0, 90, 180 or -90; 0 for any other value.
float rotationValue(TutorialPointDirection direction);
