/*
 * Turns a pointing direction into the rotation, in degrees clockwise, that the pointer's upright
 * picture needs to show it.
 */
#include "battle_ui/tutorial_point_direction.h"

float rotationValue(TutorialPointDirection direction) {
    switch (direction) {
        case TutorialPointDirection::Up:
            return 0.f;
        case TutorialPointDirection::Right:
            return 90.f;
        case TutorialPointDirection::Down:
            return 180.f;
        case TutorialPointDirection::Left:
            return -90.f;
    }
    return 0.f;
}
