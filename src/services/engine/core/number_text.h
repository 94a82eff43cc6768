#pragma once
// Numbers as text: the shortest form that reads back exactly, and lenient reading of a leading number.
// Locale-independent (always '.' as the decimal point), so files written here read the same anywhere.

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// Shortest decimal text that reads back as exactly the same double; "nan", "inf" and "-inf" otherwise.
std::string formatDouble(double value);

// Shortest decimal text that reads back as the same float, whether it is read as a float or read as a
// double and then narrowed (0.8f gives "0.8"). In the rare case where the shortest float text would
// narrow to a neighbour, the float's exact value as a double is written instead.
std::string formatFloat(float value);

// Reads a decimal number at the start of text, after blanks and an optional '+'. Accepts fractions,
// exponents, "inf" and "nan"; no hexadecimal. Returns the number of characters used (blanks included),
// 0 when there is no number, in which case out is left alone. Values beyond the type's range read as
// infinity (or zero for underflow).
std::size_t readDouble(std::string_view text, double& out);
std::size_t readFloat(std::string_view text, float& out);

// Like readDouble, but the whole text (apart from surrounding blanks) must be the number.
bool readWholeDouble(std::string_view text, double& out);

// Reads a whole decimal integer (surrounding blanks allowed); false when the text is not one or when
// it does not fit.
bool readWholeInteger(std::string_view text, long long& out);

// atoi's reading of the integer at the start of text (white space, an optional sign, the digits up to
// the first other character; 0 without digits), but it stops growing beyond every int instead of
// overflowing: every int reads as itself, anything larger as a value past the int range.
long long readLeadingInteger(std::string_view text);

}  // namespace engine
