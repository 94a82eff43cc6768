#include "battle/student.h"

float Student::cost_multiplier = 1.0f;
