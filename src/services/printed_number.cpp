/*
 * Prints one int or double through a shared template and a fixed buffer; the format's conversion
 * must match the overload called, since "%i" with a double is undefined behaviour.
 */
#include "services/printed_number.h"

#include <cstdio>

namespace {

template <typename Number>
std::string printed(const char* format, Number value) {
    char buffer[128];
    std::snprintf(buffer, sizeof(buffer), format, value);
    return buffer;
}

}  // namespace

std::string printedNumber(const char* format, int value) {
    return printed(format, value);
}

std::string printedNumber(const char* format, double value) {
    return printed(format, value);
}
