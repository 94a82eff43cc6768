#pragma once
// Reading the rules files of the build's asset folder for content checks. Numbers and lists are parsed
// strictly (the whole text must be a number), so a typo that the game's lenient parsing would quietly
// turn into 0 fails a check instead.

#include <tinyxml2.h>

#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace content_test {

// A file under <assets>/parameters/ after parsing; `problem` is empty when it parsed.
struct RulesFile {
    std::string name;  // e.g. "StudentParameters.xml", used in every failure message
    std::string path;
    tinyxml2::XMLDocument doc;
    std::string problem;
};

std::unique_ptr<RulesFile> openRulesFile(const std::string& name);

// Path of a file inside the build's asset folder.
std::string assetPath(const std::string& relative);

// The document's top-level elements (files holding a sequence of entries), in document order.
std::vector<const tinyxml2::XMLElement*> topLevelElements(const tinyxml2::XMLDocument& doc);

// The children of the root element (files with one root holding the entries), in document order.
std::vector<const tinyxml2::XMLElement*> rootEntries(const tinyxml2::XMLDocument& doc);

// Entries indexed by a key; keys seen more than once are listed in `duplicates`.
struct KeyedEntries {
    std::map<std::string, const tinyxml2::XMLElement*> byKey;
    std::vector<std::string> duplicates;
    std::vector<std::string> order;  // keys in document order, first occurrences only
};
KeyedEntries indexByChildText(const std::vector<const tinyxml2::XMLElement*>& entries, const char* child);
KeyedEntries indexByAttribute(const std::vector<const tinyxml2::XMLElement*>& entries, const char* attribute);

// Text of the element reached by following child names from `parent`, like {"throw_attack", "speed"};
// nothing when an element on the way is missing or the last one has no text.
std::optional<std::string> childText(const tinyxml2::XMLElement* parent,
                                     std::initializer_list<const char*> path);

std::optional<int> parseInt(const std::string& text);
std::optional<float> parseFloat(const std::string& text);
std::vector<std::string> splitList(const std::string& text);
// Comma-separated lists whose every piece parses; nothing when any piece does not.
std::optional<std::vector<int>> parseIntList(const std::string& text);
std::optional<std::vector<float>> parseFloatList(const std::string& text);

// The names the campaign is built from.
const std::vector<std::string>& characterKeys();  // all eleven, "generic" last
const std::vector<std::string>& studentKeys();    // the ten that are students (no "generic")
const std::vector<std::string>& courseIds();      // "1時間目" .. "25時間目", then "final_stage"
const std::vector<std::string>& languageCodes();  // the five profile languages
bool isItemName(const std::string& name);         // names the player data store accepts as loot
bool isZombieKind(const std::string& name);       // zombie kinds the battle knows

}  // namespace content_test
