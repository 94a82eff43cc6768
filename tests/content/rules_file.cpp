/*
 * Opens XML documents from the asset folder's parameters directory, walks their entries and
 * converts their text into numbers and lists. A caller opens a file, checks its problem text,
 * collects the entries with topLevelElements or rootEntries depending on the layout, indexes them
 * by key, and reads each one through childText and the parsers. The element pointers handed out
 * belong to the opened document, so it must outlive the lists and indexes built from it. Missing
 * or malformed text comes back as an empty optional, not as a default value. The fixed name lists
 * at the end are the vocabulary that entries can be compared with.
 */
#include "content/rules_file.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "support/test_paths.h"

namespace content_test {

std::string assetPath(const std::string& relative) {
    return velmora_test::assetsDir() + "/" + relative;
}

// The document cannot be copied, so the file travels in a unique_ptr. A failed load still returns
// an object, with `problem` set, so callers need no null check.
std::unique_ptr<RulesFile> openRulesFile(const std::string& name) {
    auto file = std::make_unique<RulesFile>();
    file->name = name;
    file->path = assetPath("parameters/" + name);
    if (file->doc.LoadFile(file->path.c_str()) != tinyxml2::XML_SUCCESS) {
        file->problem = name + " does not parse (" + file->path + "): " + file->doc.ErrorStr();
    }
    return file;
}

std::vector<const tinyxml2::XMLElement*> topLevelElements(const tinyxml2::XMLDocument& doc) {
    std::vector<const tinyxml2::XMLElement*> entries;
    for (auto* e = doc.FirstChildElement(); e != nullptr; e = e->NextSiblingElement()) entries.push_back(e);
    return entries;
}

std::vector<const tinyxml2::XMLElement*> rootEntries(const tinyxml2::XMLDocument& doc) {
    std::vector<const tinyxml2::XMLElement*> entries;
    const auto* root = doc.RootElement();
    if (root == nullptr) return entries;
    for (auto* e = root->FirstChildElement(); e != nullptr; e = e->NextSiblingElement()) entries.push_back(e);
    return entries;
}

namespace {

template <typename KeyOf>
KeyedEntries indexBy(const std::vector<const tinyxml2::XMLElement*>& entries, KeyOf keyOf) {
    KeyedEntries index;
    for (const auto* entry : entries) {
        const std::string key = keyOf(entry);
        // The first entry wins and each repeat is listed, so three entries with one key give two
        // duplicates.
        if (index.byKey.count(key) != 0) {
            index.duplicates.push_back(key);
            continue;
        }
        index.byKey[key] = entry;
        index.order.push_back(key);
    }
    return index;
}

}  // namespace

// An entry without the child gets the key "", so it can show up as an unknown entry instead of
// vanishing.
KeyedEntries indexByChildText(const std::vector<const tinyxml2::XMLElement*>& entries, const char* child) {
    return indexBy(entries,
                   [child](const tinyxml2::XMLElement* e) { return childText(e, {child}).value_or(""); });
}

KeyedEntries indexByAttribute(const std::vector<const tinyxml2::XMLElement*>& entries,
                              const char* attribute) {
    return indexBy(entries, [attribute](const tinyxml2::XMLElement* e) {
        const char* value = e->Attribute(attribute);
        return std::string(value == nullptr ? "" : value);
    });
}

std::optional<std::string> childText(const tinyxml2::XMLElement* parent,
                                     std::initializer_list<const char*> path) {
    const tinyxml2::XMLElement* element = parent;
    for (const char* name : path) {
        // The test precedes each descent, so a gap or a null parent ends the walk; an empty path
        // gives the parent's own text.
        if (element == nullptr) return std::nullopt;
        element = element->FirstChildElement(name);
    }
    if (element == nullptr || element->GetText() == nullptr) return std::nullopt;
    return std::string(element->GetText());
}

std::optional<int> parseInt(const std::string& text) {
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    // strtol sets errno on failure but never clears it, so an old error would otherwise reject a
    // valid number.
    errno = 0;
    const long value = std::strtol(text.c_str(), &end, 10);
    // "12a" leaves `end` at 'a' and is refused. The bounds matter where long has 64 bits:
    // 3000000000 fits it but not an int.
    if (*end != '\0' || errno != 0 || value < -2147483647L || value > 2147483647L) return std::nullopt;
    return static_cast<int>(value);
}

std::optional<float> parseFloat(const std::string& text) {
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // strtod accepts "inf" and "nan" and turns "1e999" into infinity; the finite test refuses all
    // three.
    if (*end != '\0' || !std::isfinite(value)) return std::nullopt;
    return static_cast<float>(value);
}

std::vector<std::string> splitList(const std::string& text) {
    std::vector<std::string> pieces;
    if (text.empty()) return pieces;
    std::string::size_type start = 0;
    while (true) {
        const auto comma = text.find(',', start);
        // Empty pieces are kept: "3,,5" gives "3", "" and "5", so the number lists refuse a stray
        // comma.
        pieces.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) return pieces;
        start = comma + 1;
    }
}

namespace {

template <typename T, typename Parse>
std::optional<std::vector<T>> parseList(const std::string& text, Parse parse) {
    std::vector<T> values;
    for (const auto& piece : splitList(text)) {
        const auto value = parse(piece);
        if (!value) return std::nullopt;
        values.push_back(*value);
    }
    // Empty text has no pieces, so a missing list is refused like a malformed one.
    if (values.empty()) return std::nullopt;
    return values;
}

}  // namespace

std::optional<std::vector<int>> parseIntList(const std::string& text) {
    return parseList<int>(text, parseInt);
}

std::optional<std::vector<float>> parseFloatList(const std::string& text) {
    return parseList<float>(text, parseFloat);
}

const std::vector<std::string>& characterKeys() {
    static const std::vector<std::string> keys = {"shujinkou", "umehara",  "tennis", "hara",
                                                  "cute",      "miriota",  "suibu",  "tsundere",
                                                  "yanki",     "nakamura", "generic"};
    return keys;
}

const std::vector<std::string>& studentKeys() {
    // Dropping the last element relies on "generic" being last in characterKeys.
    static const std::vector<std::string> keys(characterKeys().begin(), characterKeys().end() - 1);
    return keys;
}

const std::vector<std::string>& courseIds() {
    static const std::vector<std::string> ids = [] {
        std::vector<std::string> list;
        for (int stage = 1; stage <= 25; ++stage) list.push_back(std::to_string(stage) + "時間目");
        list.push_back("final_stage");
        return list;
    }();
    return ids;
}

const std::vector<std::string>& languageCodes() {
    static const std::vector<std::string> codes = {"en", "ja", "zh-Hans", "zh-Hant", "es"};
    return codes;
}

bool isItemName(const std::string& name) {
    static const std::vector<std::string> special = {"gold",      "exotic_matter", "time_seed",
                                                     "glove",     "sig_sauer",     "m27",
                                                     "container", "acceleration",  "shujinkou_item_2"};
    if (std::find(special.begin(), special.end(), name) != special.end()) return true;
    // Skill items: the key of a student that can be unlocked, followed by "_item".
    const auto& keys = characterKeys();
    // "hara_item" passes, "nakamura_item" does not. "shujinkou_item_2" needs its place in the list
    // above because this pattern yields only "shujinkou_item".
    return std::any_of(keys.begin(), keys.end(), [&name](const std::string& key) {
        return key != "nakamura" && key != "generic" && name == key + "_item";
    });
}

bool isZombieKind(const std::string& name) {
    static const std::vector<std::string> kinds = {
        "normal",      "runner",      "football",    "kagaku",      "kendo",       "ouendan",
        "mini_boss_1", "mini_boss_2", "mini_boss_3", "mini_boss_4", "mini_boss_5", "mini_boss_6"};
    return std::find(kinds.begin(), kinds.end(), name) != kinds.end();
}

}  // namespace content_test
