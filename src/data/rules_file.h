#pragma once
// Reading the XML rules files: a file is found and read whole through the engine's file utilities and
// parsed with tinyxml2, then its entries are walked in document order.
//
// Two layouts: a root layout (one root element whose children are the entries) and a sequence layout
// (the top-level elements themselves are the entries). The files are part of the product, so a missing
// element is a content fault: it reads as empty text (0, an empty list, an empty string) and logs a line
// naming the file and the element, instead of stopping the game.

#include <functional>
#include <string>
#include <vector>

namespace tinyxml2 {
class XMLElement;
}

// One entry element of a rules file.
class RulesEntry {
  public:
    RulesEntry(const tinyxml2::XMLElement* element, const std::string& path);

    bool has(const char* name) const;
    // The child element `name` as an entry of its own (an empty entry when it is missing, logged).
    RulesEntry child(const char* name) const;

    // Text of a required child element; "" and a log line when the element is missing.
    std::string text(const char* name) const;
    // Text of an optional child element; "" when it is missing or has no text.
    std::string optionalText(const char* name) const;
    // The attribute's value, "" when it is missing.
    std::string attribute(const char* name) const;

    // Children read as numbers (atoi, strtod narrowed to float) and comma lists. A missing required
    // child is logged; a missing optional one reads as 0 or appends nothing, silently.
    enum class Presence { Required, Optional };
    int integer(const char* name, Presence presence = Presence::Required) const;
    float real(const char* name, Presence presence = Presence::Required) const;
    void floats(const char* name, std::vector<float>& out, Presence presence = Presence::Required) const;
    void ints(const char* name, std::vector<int>& out, Presence presence = Presence::Required) const;
    void strings(const char* name, std::vector<std::string>& out,
                 Presence presence = Presence::Required) const;

    // Every child element, as entries, in document order.
    void forEachChild(const std::function<void(const RulesEntry&)>& visit) const;

  private:
    std::string textFor(const char* name, Presence presence) const;
    void logMissing(const char* name) const;

    const tinyxml2::XMLElement* element_;
    std::string path_;
};

// Root layout: visits each child of the root element. False when the file is missing or does not parse.
bool forEachRootChild(const std::string& path, const std::function<void(const RulesEntry&)>& visit);
// Sequence layout: visits each top-level element. False when the file is missing or does not parse.
bool forEachTopLevelEntry(const std::string& path, const std::function<void(const RulesEntry&)>& visit);
