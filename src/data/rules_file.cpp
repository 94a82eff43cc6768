/*
 * Turns XML rules files into text, numbers and lists, filling gaps with empty or clamped values
 * instead of failing. forEachRootChild and forEachTopLevelEntry parse a file and pass its elements
 * one by one to a visitor as RulesEntry objects. An entry points into the parsed document, which
 * lives only as long as that call, so a visitor has to copy out what it needs. Named reads go
 * through textFor, and numbers then through readRulesInteger or readRulesReal, which hold them to
 * the caller's range. The path and element prefix travel with an entry so that log lines can name
 * the place.
 */
#include "data/rules_file.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "data/game_config.h"
#include "services/engine/core/log.h"
#include "services/engine/core/number_text.h"
#include "services/engine/storage/file_utils.h"

namespace {

constexpr char kListSeparator = ',';

void logOutOfRange(const std::string& file, const std::string& element, const std::string& text,
                   const std::string& replacement) {
    engine::log("GameControl: '%s' element '%s' value '%s' is out of range; using %s.", file.c_str(),
                element.c_str(), text.c_str(), replacement.c_str());
}

// Visits `first` and its following siblings as the entries of a file; their own names are not part of
// the element names in log lines (every entry of a file has the same one).
void visitEntries(const tinyxml2::XMLElement* first, const std::string& path,
                  const std::function<void(const RulesEntry&)>& visit) {
    for (const tinyxml2::XMLElement* entry = first; entry; entry = entry->NextSiblingElement()) {
        visit(RulesEntry(entry, path));
    }
}

}  // namespace

// False covers both a file that cannot be read and one that is malformed or empty, so callers
// cannot tell these apart. The document keeps its own copy of the text, so the local string may
// go.
bool parseRulesDocument(const std::string& path, tinyxml2::XMLDocument& document) {
    std::string contents;
    if (!engine::FileUtils::getInstance()->getContents(path, contents)) return false;
    return document.Parse(contents.data(), contents.size()) == tinyxml2::XML_SUCCESS;
}

int readRulesInteger(const std::string& text, const IntRange& range, const std::string& file,
                     const std::string& element) {
    // Kept as long long until it is clamped, so a number too big for int is caught by the range
    // instead of wrapping. With a range of 0 to 100, "250" gives 100 and a log line.
    const long long value = engine::readLeadingInteger(text);
    const int clamped = static_cast<int>(std::clamp<long long>(value, range.min, range.max));
    if (clamped != value) logOutOfRange(file, element, text, std::to_string(clamped));
    return clamped;
}

float readRulesReal(const std::string& text, const RealRange& range, const std::string& file,
                    const std::string& element) {
    // Text without a leading number gives 0. If the range includes 0 that passes silently;
    // otherwise it becomes the nearest limit and is logged.
    const double value = std::strtod(text.c_str(), nullptr);
    // Clamped while still a double, so that no value rounds past the float range when narrowed.
    const double clamped = std::isnan(value) ? range.min : std::clamp<double>(value, range.min, range.max);
    const float narrowed = static_cast<float>(clamped);
    // NaN equals nothing, so its replacement by the minimum is logged as well. With a range of 0
    // to 1, "1.5" becomes 1 and the log says so.
    if (!(clamped == value)) {
        char replacement[32];
        std::snprintf(replacement, sizeof(replacement), "%g", static_cast<double>(narrowed));
        logOutOfRange(file, element, text, replacement);
    }
    return narrowed;
}

RulesEntry::RulesEntry(const tinyxml2::XMLElement* element, const std::string& path)
    : RulesEntry(element, path, std::string()) {}

// The prefix is the chain of element names above this entry, each followed by a slash, and is
// empty for an entry of the file itself.
RulesEntry::RulesEntry(const tinyxml2::XMLElement* element, const std::string& path,
                       std::string elementPrefix)
    : element_(element), path_(path), elementPrefix_(std::move(elementPrefix)) {}

// An element that is present but empty counts as there, so a required read of it logs nothing.
bool RulesEntry::has(const char* name) const {
    return element_ != nullptr && element_->FirstChildElement(name) != nullptr;
}

// Never fails: a missing child comes back as an entry without an element. Its reads give empty
// text, and each required one is logged as missing in turn, under the longer name.
RulesEntry RulesEntry::child(const char* name) const {
    const tinyxml2::XMLElement* found = element_ ? element_->FirstChildElement(name) : nullptr;
    if (!found) logMissing(name);
    return RulesEntry(found, path_, elementName(name) + "/");
}

std::string RulesEntry::text(const char* name) const {
    return textFor(name, Presence::Required);
}

// Presence decides only whether a gap is logged; the text returned is the same either way.
std::string RulesEntry::textFor(const char* name, Presence presence) const {
    if (presence == Presence::Required && !has(name)) logMissing(name);
    return optionalText(name);
}

void RulesEntry::logMissing(const char* name) const {
    engine::log("GameControl: An entry of '%s' lacks the element '%s'; it reads as empty. Complete the file.",
                path_.c_str(), elementName(name).c_str());
}

std::string RulesEntry::optionalText(const char* name) const {
    const tinyxml2::XMLElement* found = element_ ? element_->FirstChildElement(name) : nullptr;
    // GetText gives null for an element without text, and a std::string must not be built from
    // null, hence the check below.
    const char* value = found ? found->GetText() : nullptr;
    return value ? std::string(value) : std::string();
}

// Absence is not logged, unlike a required element, so a caller that needs the attribute has to
// check for an empty result.
std::string RulesEntry::attribute(const char* name) const {
    const char* value = element_ ? element_->Attribute(name) : nullptr;
    return value ? std::string(value) : std::string();
}

int RulesEntry::integer(const char* name, const IntRange& range, Presence presence) const {
    return readRulesInteger(textFor(name, presence), range, path_, elementName(name));
}

float RulesEntry::real(const char* name, const RealRange& range, Presence presence) const {
    return readRulesReal(textFor(name, presence), range, path_, elementName(name));
}

std::vector<std::string> RulesEntry::pieces(const char* name, Presence presence) const {
    std::vector<std::string> out;
    GameConfig::splitToString(textFor(name, presence), kListSeparator, out);
    return out;
}

// Appends to what the list already holds. Each piece is clamped on its own: with a range of 0 to
// 2, "1.5,3" adds 1.5 and 2 and logs the second.
void RulesEntry::floats(const char* name, std::vector<float>& out, const RealRange& range,
                        Presence presence) const {
    for (const std::string& piece : pieces(name, presence)) {
        out.push_back(readRulesReal(piece, range, path_, elementName(name)));
    }
}

void RulesEntry::ints(const char* name, std::vector<int>& out, const IntRange& range,
                      Presence presence) const {
    for (const std::string& piece : pieces(name, presence)) {
        out.push_back(readRulesInteger(piece, range, path_, elementName(name)));
    }
}

void RulesEntry::strings(const char* name, std::vector<std::string>& out, Presence presence) const {
    GameConfig::splitToString(textFor(name, presence), kListSeparator, out);
}

// Puts the child's own name into the prefix, since the children of one entry may differ in name,
// unlike the entries of a file. An entry without an element gives no visits.
void RulesEntry::forEachChild(const std::function<void(const RulesEntry&)>& visit) const {
    if (!element_) return;
    for (const tinyxml2::XMLElement* item = element_->FirstChildElement(); item;
         item = item->NextSiblingElement()) {
        visit(RulesEntry(item, path_, elementPrefix_ + item->Name() + "/"));
    }
}

// For files with a single root around their entries. True means the file parsed, even if the root
// has no children and nothing was visited.
bool forEachRootChild(const std::string& path, const std::function<void(const RulesEntry&)>& visit) {
    tinyxml2::XMLDocument document;
    if (!parseRulesDocument(path, document)) return false;
    const tinyxml2::XMLElement* root = document.RootElement();
    visitEntries(root ? root->FirstChildElement() : nullptr, path, visit);
    return true;
}

// For files whose entries stand side by side with no root around them: "<a/><b/>" gives two visits
// here, while forEachRootChild would look only inside the first. A file with one root would give a
// single visit, for the root itself.
bool forEachTopLevelEntry(const std::string& path, const std::function<void(const RulesEntry&)>& visit) {
    tinyxml2::XMLDocument document;
    if (!parseRulesDocument(path, document)) return false;
    visitEntries(document.FirstChildElement(), path, visit);
    return true;
}
