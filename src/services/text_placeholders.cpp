/*
 * Copies a display text while replacing its printf-style conversions with given texts in order.
 * conversionLength measures a conversion and fillPlaceholders steps over it.
 */
#include "services/text_placeholders.h"

#include <cstring>

namespace {

bool isOneOf(char c, const char* set) {
    // strchr also finds the terminator, so without the first test a zero byte would belong to
    // every set.
    return c != '\0' && std::strchr(set, c) != nullptr;
}

// Length of the conversion that starts at the '%' at `start` ("%-05.2lli" is 9), or 0 when none does.
size_t conversionLength(const std::string& text, size_t start) {
    // A space is a flag, as in printf, so "5% down" contains the conversion "% d"; a percent sign
    // before such a word is written "%%".
    size_t i = start + 1;
    while (i < text.size() && isOneOf(text[i], "-+ #0")) ++i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    }
    while (i < text.size() && isOneOf(text[i], "hlLqjzt")) ++i;
    if (i < text.size() && isOneOf(text[i], "diouxXeEfFgGaAcs")) return i + 1 - start;
    return 0;
}

}  // namespace

std::string fillPlaceholders(const std::string& text, const std::vector<std::string>& values) {
    std::string out;
    out.reserve(text.size());
    size_t next = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // Both signs are consumed here, so "%%s" gives "%s" and takes no value.
        if (i + 1 < text.size() && text[i + 1] == '%') {
            out += '%';
            ++i;
            continue;
        }
        const size_t length = conversionLength(text, i);
        if (length == 0) {
            out += '%';
            continue;
        }
        // Inserted values are not scanned again, so a "%s" inside one stays as it is.
        if (next < values.size()) out += values[next++];
        // The loop adds the last step: a conversion of 9 characters moves 8 here and 1 there.
        i += length - 1;
    }
    return out;
}
