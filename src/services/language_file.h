#pragma once
// Reading a language file: one JSON object whose members map a text key to its display text.
//
// The file is read with RapidJSON's event reader over the text itself (strings are decoded in place), so
// no parser stack is ever used: RapidJSON 1.1.0's stack does pointer arithmetic on a null pointer on its
// first push, which is undefined behaviour. Nesting inside the object is accepted (its members are not
// texts) up to a depth well beyond any real file; deeper input is refused, since the reader recurses
// once per level and a hostile file must not exhaust the call stack.

#include <cstddef>
#include <functional>
#include <string>

// Calls `member` for every member of the top-level object, in file order, with its name and its text
// (nullptr when the value is not a string); names may repeat. Returns false when the file is not JSON,
// its root is not an object or it nests too deeply; `problem`, when given, then says what and where.
// Members before the fault have been reported already.
bool readLanguageFile(std::string json,
                      const std::function<void(const std::string& key, const std::string* text)>& member,
                      std::string* problem = nullptr);
