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
// and a null root gives a <plist> with no value. Carriage returns, whitespace-only strings and control
// characters are written as character references so they survive the reader's whitespace handling;
// control characters other than tab and newline are not allowed in XML 1.0, so other tools may refuse
// a file holding them (this reader takes them).
//
// Reading: <integer> gives INTEGER (a value beyond the int range gives DOUBLE), <real> gives DOUBLE,
// <date> gives its text as STRING, <data> gives its decoded bytes as STRING. The root may be a
// <plist> element holding one value (none reads as null) or a value element itself. Duplicate keys:
// the last one wins.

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
