/*
 * Turns property-list XML into a Value tree. parse lets tinyxml2 build the document, finds the one
 * value element, and hands it to Reader, whose value method picks a handler by element name and is
 * called again by dict and array for what they contain. The first fault logs a line and sends
 * false up through all the callers, which add no line of their own. Results are built in locals
 * and moved out at the end, so a partly read tree is never seen outside.
 */
#include <tinyxml2.h>

#include <climits>
#include <cstring>
#include <string>

#include "services/engine/core/log.h"
#include "services/engine/core/number_text.h"
#include "services/engine/storage/plist.h"

namespace engine {
namespace plist {
namespace {

using tinyxml2::XMLElement;
using tinyxml2::XMLNode;

// All the text directly inside an element (comments and CDATA sections split text into pieces).
std::string textOf(const XMLElement* element) {
    // Child elements are passed over, and the pieces are joined without a gap: "12<!-- x -->34"
    // gives "1234".
    std::string text;
    for (const XMLNode* child = element->FirstChild(); child; child = child->NextSibling()) {
        if (const auto* piece = child->ToText()) text += piece->Value();
    }
    return text;
}

int base64Digit(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    // Also the answer for '=', which decodeBase64 must therefore handle before it asks.
    return -1;
}

// Decodes base64 text, ignoring whitespace; stops at the first '='. False on any other character.
bool decodeBase64(const std::string& text, std::string& bytes) {
    unsigned int bits = 0;
    int bitCount = 0;
    for (const char c : text) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') continue;
        if (c == '=') break;
        const int digit = base64Digit(c);
        if (digit < 0) return false;
        // Old bits may shift out at the top, since only the lowest bitCount bits still matter. For
        // "TWE=" the digits are 19, 22 and 4: after two digits bits is 1238 with 12 bits, giving
        // 1238 >> 4 = 77 ('M'); the third makes 10 bits and gives 97 ('a'). The 2 bits left over
        // are dropped at '='.
        bits = (bits << 6) | static_cast<unsigned int>(digit);
        bitCount += 6;
        if (bitCount >= 8) {
            bitCount -= 8;
            bytes += static_cast<char>((bits >> bitCount) & 0xFF);
        }
    }
    return true;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Digits with an optional sign, blanks around them allowed.
bool isIntegerText(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && isBlank(text[i])) ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    const size_t digits = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    // At least one digit is required, so an empty text or a lone sign fails. " -7 " passes; "7.0"
    // and "1e5" fail at the end because characters remain.
    if (i == digits) return false;
    while (i < text.size() && isBlank(text[i])) ++i;
    return i == text.size();
}

// Holds no state; each method sets out only when it succeeds, and the recursion goes as deep as
// the elements are nested.
class Reader {
  public:
    bool value(const XMLElement* element, Value& out) {
        const char* name = element->Name();
        if (std::strcmp(name, "dict") == 0) return dict(element, out);
        if (std::strcmp(name, "array") == 0) return array(element, out);
        if (std::strcmp(name, "string") == 0 || std::strcmp(name, "date") == 0) {
            out = Value(textOf(element));
            return true;
        }
        if (std::strcmp(name, "integer") == 0) return integer(element, out);
        if (std::strcmp(name, "real") == 0) return real(element, out);
        if (std::strcmp(name, "true") == 0 || std::strcmp(name, "false") == 0) {
            // The name is known to be "true" or "false" here, so its first letter decides.
            out = Value(name[0] == 't');
            return true;
        }
        if (std::strcmp(name, "data") == 0) return data(element, out);
        // A <key> standing where a value belongs also arrives here, as when two keys follow each
        // other in a <dict>.
        return fault(element, "is not a property-list element");
    }

  private:
    bool dict(const XMLElement* element, Value& out) {
        ValueMap entries;
        for (const XMLElement* key = element->FirstChildElement(); key; key = key->NextSiblingElement()) {
            if (std::strcmp(key->Name(), "key") != 0) return fault(key, "stands where a <key> belongs");
            const XMLElement* content = key->NextSiblingElement();
            if (!content) return fault(key, "has no value after it");
            Value entry;
            if (!value(content, entry)) return false;
            // Assigning through the index replaces an earlier entry, which is how the last of
            // several equal keys wins.
            entries[textOf(key)] = std::move(entry);
            // Steps onto the value, so that the loop's own step lands on the next key.
            key = content;
        }
        out = Value(std::move(entries));
        return true;
    }

    bool array(const XMLElement* element, Value& out) {
        ValueVector elements;
        for (const XMLElement* child = element->FirstChildElement(); child;
             child = child->NextSiblingElement()) {
            // Added first and then filled in place; on failure the whole local vector is
            // discarded.
            elements.emplace_back();
            if (!value(child, elements.back())) return false;
        }
        out = Value(std::move(elements));
        return true;
    }

    bool integer(const XMLElement* element, Value& out) {
        const std::string text = textOf(element);
        long long whole = 0;
        if (readWholeInteger(text, whole)) {
            // 5 becomes an INTEGER, while 3000000000 exceeds INT_MAX (2147483647) and becomes a
            // DOUBLE.
            if (whole >= INT_MIN && whole <= INT_MAX) {
                out = Value(static_cast<int>(whole));
            } else {
                out = Value(static_cast<double>(whole));
            }
            return true;
        }
        // Beyond 64 bits the same rule holds as beyond the int range: the nearest double.
        double big = 0;
        // The text is checked first because a number reader for doubles would also take "1.5",
        // which is no integer. 18446744073709551616 (2 to the power 64) passes and becomes a
        // double.
        if (isIntegerText(text) && readWholeDouble(text, big)) {
            out = Value(big);
            return true;
        }
        return fault(element, "does not hold an integer");
    }

    bool real(const XMLElement* element, Value& out) {
        double number = 0;
        if (!readWholeDouble(textOf(element), number)) return fault(element, "does not hold a number");
        out = Value(number);
        return true;
    }

    bool data(const XMLElement* element, Value& out) {
        std::string bytes;
        if (!decodeBase64(textOf(element), bytes)) return fault(element, "does not hold base64 data");
        out = Value(std::move(bytes));
        return true;
    }

    // Returns false so that a caller can log and fail in one statement.
    bool fault(const XMLElement* element, const char* what) {
        log("plist: <%s> on line %d %s; the property list is not read", element->Name(),
            element->GetLineNum(), what);
        return false;
    }
};

}  // namespace

bool parse(const std::string& xml, Value& out) {
    // Owns the elements the Reader walks, so it has to live until value returns; textOf copies the
    // text, so the result does not depend on it.
    tinyxml2::XMLDocument document;
    if (document.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS) {
        log("plist: not well-formed XML (%s); the property list is not read", document.ErrorStr());
        return false;
    }
    const XMLElement* root = document.RootElement();
    if (!root) {
        log("plist: the document holds no element; the property list is not read");
        return false;
    }
    if (std::strcmp(root->Name(), "plist") == 0) {
        root = root->FirstChildElement();
        if (!root) {
            // Matches what serialize writes for a null root, so this is a success and not a fault.
            out = Value();
            return true;
        }
        if (root->NextSiblingElement()) {
            log("plist: <plist> holds more than one value; the property list is not read");
            return false;
        }
    }
    Value result;
    if (!Reader().value(root, result)) return false;
    out = std::move(result);
    return true;
}

}  // namespace plist
}  // namespace engine
