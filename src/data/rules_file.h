#pragma once
// Reading the XML rules files: a file is found and read whole through the engine's file utilities and
// parsed with tinyxml2, then its entries are walked in document order.
//
// Two layouts: a root layout (one root element whose children are the entries) and a sequence layout
// (the top-level elements themselves are the entries). The files are part of the product, so a missing
// element is a content fault: it reads as empty text (0, an empty list, an empty string) and logs a line
// naming the file and the element, instead of stopping the game.
//
// Numbers keep the C library's reading of ordinary text (atoi: leading digits, 0 when there are none;
// strtod for reals) but every read names the range the number must fall in. A value outside it (a
// negative count, a number beyond the int range, NaN, an infinity, a share above one) is clamped into
// it and logged as "GameControl: '<file>' element '<element>' value '<text>' is out of range; using
// <value>.", so a typo never wraps, never reaches undefined behaviour and never passes in silence.

#include <cfloat>
#include <climits>
#include <functional>
#include <string>
#include <vector>

namespace tinyxml2 {
class XMLDocument;
class XMLElement;
}  // namespace tinyxml2

struct IntRange {
    int min;
    int max;
};
struct RealRange {
    float min;
    float max;
};

// Counts, costs, levels and kinds: any whole number from 0 up.
constexpr IntRange kCountRange{0, INT_MAX};
// Whole numbers the game multiplies by float factors (battle costs, damage, hit points, experience):
// up to 2^24, the largest range in which a float holds every whole number, so the products come out as
// the file means them and truncate back into the int range.
constexpr IntRange kScaledCountRange{0, 1 << 24};
// Lengths, times, speeds and bonuses: any finite number from 0 up.
constexpr RealRange kAmountRange{0.f, FLT_MAX};
// Shares, ratios and factors that must not exceed the whole.
constexpr RealRange kFractionRange{0.f, 1.f};
// Factors on a scaled count (the experience of a replayed stage): a bonus above the whole is the
// designers' to choose, and up to 100 the product of any scaled count still fits an int.
constexpr RealRange kFactorRange{0.f, 100.f};

// `text` read by atoi's rule (without its overflow) and clamped into `range`; a clamped value is logged
// naming `file` and `element`.
int readRulesInteger(const std::string& text, const IntRange& range, const std::string& file,
                     const std::string& element);
// `text` read with strtod, clamped into `range` (NaN reads as the lower end) and narrowed to float; a
// clamped value is logged naming `file` and `element`.
float readRulesReal(const std::string& text, const RealRange& range, const std::string& file,
                    const std::string& element);

// One entry element of a rules file.
class RulesEntry {
  public:
    RulesEntry(const tinyxml2::XMLElement* element, const std::string& path);

    bool has(const char* name) const;
    // The child element `name` as an entry of its own (an empty entry when it is missing, logged). Its
    // elements are named "name/element" in log lines.
    RulesEntry child(const char* name) const;

    // Text of a required child element; "" and a log line when the element is missing.
    std::string text(const char* name) const;
    // Text of an optional child element; "" when it is missing or has no text.
    std::string optionalText(const char* name) const;
    // The attribute's value, "" when it is missing.
    std::string attribute(const char* name) const;

    // Children read as numbers within a range and as comma lists of them (each piece clamped on its
    // own, so a list keeps its length). A missing required child is logged; a missing optional one reads
    // as 0 or appends nothing, silently.
    enum class Presence { Required, Optional };
    int integer(const char* name, const IntRange& range, Presence presence = Presence::Required) const;
    float real(const char* name, const RealRange& range, Presence presence = Presence::Required) const;
    void floats(const char* name, std::vector<float>& out, const RealRange& range,
                Presence presence = Presence::Required) const;
    void ints(const char* name, std::vector<int>& out, const IntRange& range,
              Presence presence = Presence::Required) const;
    void strings(const char* name, std::vector<std::string>& out,
                 Presence presence = Presence::Required) const;

    // Every child element, as entries, in document order.
    void forEachChild(const std::function<void(const RulesEntry&)>& visit) const;

  private:
    RulesEntry(const tinyxml2::XMLElement* element, const std::string& path, std::string elementPrefix);
    std::string textFor(const char* name, Presence presence) const;
    std::vector<std::string> pieces(const char* name, Presence presence) const;
    std::string elementName(const char* name) const { return elementPrefix_ + name; }
    void logMissing(const char* name) const;

    const tinyxml2::XMLElement* element_;
    std::string path_;
    std::string elementPrefix_;
};

// Reads the file at `path` whole and parses it into `document`. False when the file is missing or does
// not parse; nothing is logged, so each caller says what the failure means to it.
bool parseRulesDocument(const std::string& path, tinyxml2::XMLDocument& document);

// Root layout: visits each child of the root element. False when the file is missing or does not parse.
bool forEachRootChild(const std::string& path, const std::function<void(const RulesEntry&)>& visit);
// Sequence layout: visits each top-level element. False when the file is missing or does not parse.
bool forEachTopLevelEntry(const std::string& path, const std::function<void(const RulesEntry&)>& visit);
