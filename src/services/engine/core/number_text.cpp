/*
 * Converts numbers to and from text on top of std::to_chars and std::from_chars. The anonymous
 * templates do the work for both float and double, and the public functions add whole-text checks
 * or the float round trip. Readers write their output only on success.
 */
#include "services/engine/core/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace engine {
namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::size_t skipBlanks(std::string_view text, std::size_t from) {
    while (from < text.size() && isBlank(text[from])) ++from;
    return from;
}

template <typename Number>
std::string formatShortest(Number value) {
    // Handled here so that a NaN gives the same text whatever its sign bit.
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    char buffer[64];
    // to_chars writes no terminator, so the end comes from result.ptr. The longest shortest-form
    // doubles take 24 characters, well within the buffer.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// from_chars leaves the value alone on overflow; give it the direction the text asked for.
template <typename Number>
std::size_t readNumber(std::string_view text, Number& out) {
    std::size_t start = skipBlanks(text, 0);
    bool negative = false;
    if (start < text.size() && text[start] == '+') {
        ++start;
        // from_chars accepts a minus itself, so without this test "+-5" would read as -5.
        if (start < text.size() && text[start] == '-') return 0;
    } else if (start < text.size() && text[start] == '-') {
        // The minus is left in place for from_chars; the flag serves only the out-of-range case
        // below.
        negative = true;
    }
    Number value = 0;
    const char* first = text.data() + start;
    const char* last = text.data() + text.size();
    const auto result = std::from_chars(first, last, value, std::chars_format::general);
    if (result.ptr == first) return 0;
    if (result.ec == std::errc::result_out_of_range) {
        // Either far too large or far too small: the exponent's sign tells which.
        const std::string_view digits(first, static_cast<std::size_t>(result.ptr - first));
        const std::size_t e = digits.find_first_of("eE");
        // For example 1e-999 becomes 0, while -1e999 becomes minus infinity.
        const bool tiny = e != std::string_view::npos && e + 1 < digits.size() && digits[e + 1] == '-';
        const Number magnitude = tiny ? Number(0) : std::numeric_limits<Number>::infinity();
        value = negative ? -magnitude : magnitude;
    } else if (result.ec != std::errc()) {
        return 0;
    }
    out = value;
    // Counted from the start of text, so skipped blanks and a plus are included.
    return static_cast<std::size_t>(result.ptr - text.data());
}

}  // namespace

std::string formatDouble(double value) {
    return formatShortest(value);
}

std::string formatFloat(float value) {
    std::string text = formatShortest(value);
    if (!std::isfinite(value)) return text;
    double widened = 0;
    readDouble(text, widened);
    // Reading as a double and then narrowing rounds twice, which can land on a neighbouring float;
    // only then is the longer text needed.
    if (static_cast<float>(widened) == value) return text;
    return formatShortest(static_cast<double>(value));
}

std::size_t readDouble(std::string_view text, double& out) {
    return readNumber(text, out);
}

std::size_t readFloat(std::string_view text, float& out) {
    return readNumber(text, out);
}

bool readWholeDouble(std::string_view text, double& out) {
    double value = 0;
    const std::size_t used = readDouble(text, value);
    // " 1.5 " passes because only blanks follow the 4 characters used; "1.5x" fails and leaves out
    // untouched.
    if (used == 0 || skipBlanks(text, used) != text.size()) return false;
    out = value;
    return true;
}

bool readWholeInteger(std::string_view text, long long& out) {
    std::size_t start = skipBlanks(text, 0);
    if (start < text.size() && text[start] == '+') {
        ++start;
        if (start < text.size() && text[start] == '-') return false;
    }
    long long value = 0;
    const char* first = text.data() + start;
    const auto result = std::from_chars(first, text.data() + text.size(), value, 10);
    // Overflow is reported through ec, so a number too large for long long is refused rather than
    // clamped.
    if (result.ec != std::errc() || result.ptr == first) return false;
    if (skipBlanks(text, static_cast<std::size_t>(result.ptr - text.data())) != text.size()) return false;
    out = value;
    return true;
}

long long readLeadingInteger(std::string_view text) {
    // Far past a 32-bit int, yet small enough that one more multiplication by 10 still fits in
    // long long.
    constexpr long long kBeyondEveryInt = 1LL << 40;
    std::size_t at = 0;
    while (at < text.size() && (text[at] == ' ' || (text[at] >= '\t' && text[at] <= '\r'))) ++at;
    const bool negative = at < text.size() && text[at] == '-';
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) ++at;
    long long value = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        // Further digits are still consumed but the value stays at the cap: 9999999999999 ends as
        // 1099511627776.
        value = std::min(kBeyondEveryInt, value * 10 + (text[at] - '0'));
    }
    return negative ? -value : value;
}

}  // namespace engine
