#include "data/rules_file.h"

#include <tinyxml2.h>

#include <cstdlib>

#include "data/game_config.h"
#include "services/engine/core/log.h"
#include "services/engine/storage/file_utils.h"

namespace {

constexpr char kListSeparator = ',';

bool parseFile(const std::string& path, tinyxml2::XMLDocument& document) {
    std::string contents;
    if (!engine::FileUtils::getInstance()->getContents(path, contents)) return false;
    return document.Parse(contents.data(), contents.size()) == tinyxml2::XML_SUCCESS;
}

}  // namespace

RulesEntry::RulesEntry(const tinyxml2::XMLElement* element, const std::string& path)
    : element_(element), path_(path) {}

bool RulesEntry::has(const char* name) const {
    return element_ != nullptr && element_->FirstChildElement(name) != nullptr;
}

RulesEntry RulesEntry::child(const char* name) const {
    const tinyxml2::XMLElement* found = element_ ? element_->FirstChildElement(name) : nullptr;
    if (!found) logMissing(name);
    return RulesEntry(found, path_);
}

std::string RulesEntry::text(const char* name) const {
    return textFor(name, Presence::Required);
}

std::string RulesEntry::textFor(const char* name, Presence presence) const {
    if (presence == Presence::Required && !has(name)) logMissing(name);
    return optionalText(name);
}

void RulesEntry::logMissing(const char* name) const {
    engine::log("GameControl: An entry of '%s' lacks the element '%s'; it reads as empty. Complete the file.",
                path_.c_str(), name);
}

std::string RulesEntry::optionalText(const char* name) const {
    const tinyxml2::XMLElement* found = element_ ? element_->FirstChildElement(name) : nullptr;
    const char* value = found ? found->GetText() : nullptr;
    return value ? std::string(value) : std::string();
}

std::string RulesEntry::attribute(const char* name) const {
    const char* value = element_ ? element_->Attribute(name) : nullptr;
    return value ? std::string(value) : std::string();
}

int RulesEntry::integer(const char* name, Presence presence) const {
    return std::atoi(textFor(name, presence).c_str());
}

float RulesEntry::real(const char* name, Presence presence) const {
    return static_cast<float>(std::strtod(textFor(name, presence).c_str(), nullptr));
}

void RulesEntry::floats(const char* name, std::vector<float>& out, Presence presence) const {
    GameConfig::splitToFloat(textFor(name, presence), kListSeparator, out);
}

void RulesEntry::ints(const char* name, std::vector<int>& out, Presence presence) const {
    GameConfig::splitToInt(textFor(name, presence), kListSeparator, out);
}

void RulesEntry::strings(const char* name, std::vector<std::string>& out, Presence presence) const {
    GameConfig::splitToString(textFor(name, presence), kListSeparator, out);
}

void RulesEntry::forEachChild(const std::function<void(const RulesEntry&)>& visit) const {
    if (!element_) return;
    for (const tinyxml2::XMLElement* item = element_->FirstChildElement(); item;
         item = item->NextSiblingElement()) {
        visit(RulesEntry(item, path_));
    }
}

bool forEachRootChild(const std::string& path, const std::function<void(const RulesEntry&)>& visit) {
    tinyxml2::XMLDocument document;
    if (!parseFile(path, document)) return false;
    RulesEntry(document.RootElement(), path).forEachChild(visit);
    return true;
}

bool forEachTopLevelEntry(const std::string& path, const std::function<void(const RulesEntry&)>& visit) {
    tinyxml2::XMLDocument document;
    if (!parseFile(path, document)) return false;
    for (const tinyxml2::XMLElement* entry = document.FirstChildElement(); entry;
         entry = entry->NextSiblingElement()) {
        visit(RulesEntry(entry, path));
    }
    return true;
}
