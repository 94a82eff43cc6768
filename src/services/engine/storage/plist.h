#pragma once
// XML property lists: the file format of the save file, the settings store and the sprite sheets.
//
// Writing: integers are <integer>; floats and doubles are <real> in their shortest exact form, so a
// float read back with asFloat() and a double read back with asDouble() are bit for bit what was
// written (0.8f is written "0.8"); booleans are <true/> and <false/>; strings are <string> with XML
// escapes; vectors are <array>; maps are <dict> with their keys sorted (by bytes, which is code-point
// order for UTF-8), so the same data always gives the same file. Empty containers stay containers
// (<dict/>, <array/>). A null value has no property-list form: a null map entry is left out (it reads
// back as absent, which is what null means there), a null array element is left out with a log line,
// and a null root gives a <plist> with no value. Carriage returns and whitespace-only strings are
// written as character references so they survive the reader's whitespace handling.
//
// A string that XML 1.0 text cannot carry (one holding U+0000 or another control character but tab,
// newline and carriage return, U+FFFE or U+FFFF, or bytes that are not UTF-8) is written as <data> with
// its bytes in base64: the file stays a valid property list, and this reader gives the same string back
// (other tools read it as bytes). Keys cannot be <data>: a key holding U+0000 has its entry left out
// with a log line; other control characters in a key are written as character references, which this
// reader takes but XML 1.0 does not allow.
//
// Reading: <integer> gives INTEGER; a value beyond the int range gives the nearest DOUBLE, also beyond
// the 64-bit range (a number beyond a double's range reads as infinity). <real> gives DOUBLE, <date>
// gives its text as STRING, <data> gives its decoded bytes as STRING. The root may be a <plist> element
// holding one value (none reads as null) or a value element itself. Duplicate keys: the last one wins.

#include <string>

#include "services/engine/core/value.h"

namespace engine {
namespace plist {

// Reads a property list. On malformed input it logs one line saying what is wrong and where, returns
// false and leaves out unchanged.
bool parse(const std::string& xml, Value& out);

// Writes a complete property-list document.
std::string serialize(const Value& root);
std::string serialize(const ValueMap& root);
std::string serialize(const ValueVector& root);

}  // namespace plist
}  // namespace engine
