#pragma once
// A number printed into a text with a printf format of one conversion: "%i" or "+%i" for ints, "%.3fs" for
// doubles, or a name pattern such as "StageSelection/Game/room_%i.png". The result is cut at 127 bytes.

#include <string>

std::string printedNumber(const char* format, int value);
std::string printedNumber(const char* format, double value);
