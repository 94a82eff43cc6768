/*
 * Builds the XML text of a property list in one string. Each serialize overload goes through
 * document, which puts the header and footer around whatever a Writer appends for the root.
 * Writer's value method chooses the form by type, and vector and map call it again one level
 * deeper, with the depth setting the indentation. Strings are first tested for what XML can carry
 * and then go out either escaped or as base64, while numbers are written without escaping.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "services/engine/core/log.h"
#include "services/engine/core/number_text.h"
#include "services/engine/storage/plist.h"
#include "services/engine/text/utf8.h"

namespace engine {
namespace plist {
namespace {

// Opens the <plist> element that kFooter closes; the two must change together.
const char kHeader[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n";
const char kFooter[] = "</plist>\n";

bool isXmlWhitespace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Written in decimal, so a carriage return becomes "&#13;". The unsigned type keeps the number
// from turning negative.
void appendCharacterReference(unsigned char c, std::string& out) {
    out += "&#";
    out += std::to_string(c);
    out += ';';
}

// The reader drops text made only of whitespace, so such a string is written as references.
void appendEscaped(const std::string& text, std::string& out) {
    // Two spaces become "&#32;&#32;", but " a" stays as it is, because one other character is
    // enough for the reader to keep the text.
    const bool onlyWhitespace =
        !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return isXmlWhitespace(c); });
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // A raw carriage return would be read back as a newline. The other control characters come
        // only from keys, since string sends such values out as <data>.
        if (onlyWhitespace || c == '\r' || (byte < 0x20 && c != '\t' && c != '\n')) {
            appendCharacterReference(byte, out);
        } else if (c == '&') {
            out += "&amp;";
        } else if (c == '<') {
            out += "&lt;";
        } else if (c == '>') {
            out += "&gt;";
        } else {
            // Bytes from 0x80 up pass unchanged, and so do quotes, which need no escape in element
            // content.
            out += c;
        }
    }
}

// XML 1.0 text cannot carry U+0000 (the reader would cut the string there), the other control characters
// but tab, newline and carriage return, U+FFFE, U+FFFF, or bytes that are not UTF-8.
bool fitsInXmlText(const std::string& text) {
    bool ascii = true;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 && c != '\t' && c != '\n' && c != '\r') return false;
        if (byte >= 0x80) ascii = false;
    }
    // Without a byte from 0x80 up the text can hold neither broken UTF-8 nor the two excluded code
    // points, so decoding is skipped.
    if (ascii) return true;
    const std::u32string points = decodeUtf8(text);
    // Text that does not come back byte for byte from decoding and encoding is taken as not being
    // UTF-8.
    return encodeUtf8(points) == text && std::none_of(points.begin(), points.end(), [](char32_t cp) {
               return cp == 0xFFFE || cp == 0xFFFF;
           });
}

std::string encodeBase64(const std::string& bytes) {
    static const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // Rounds up to whole groups of three bytes, four characters each: 4 bytes need (4 + 2) / 3 * 4
    // = 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const size_t left = bytes.size() - i;
        // Three bytes are packed into 24 bits and cut into four digits of 6 bits. "Ma" (77, 97)
        // gives the digits 19, 22 and 4, so "TWE", and '=' for the missing third byte. The casts
        // keep bytes above 127 from spreading sign bits over the group.
        unsigned int group = static_cast<unsigned char>(bytes[i]) << 16;
        if (left > 1) group |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        if (left > 2) group |= static_cast<unsigned char>(bytes[i + 2]);
        out += kDigits[(group >> 18) & 63];
        out += kDigits[(group >> 12) & 63];
        out += left > 1 ? kDigits[(group >> 6) & 63] : '=';
        out += left > 2 ? kDigits[group & 63] : '=';
    }
    return out;
}

// Appends to a string it does not own, which must outlive it. Values, keys and the tags of
// containers each end with a newline, so the next piece can start with its own indentation.
class Writer {
  public:
    explicit Writer(std::string& out) : out_(out) {}

    void value(const Value& v, int depth) {
        switch (v.getType()) {
            // vector and map filter nulls out before calling value, so only a null root gets here
            // and leaves the <plist> without a value.
            case Value::Type::NONE:
                break;
            case Value::Type::INTEGER:
                scalar("integer", std::to_string(v.asInt()), depth);
                break;
            case Value::Type::FLOAT:
            // Both types share <real>, so a FLOAT is read back as a DOUBLE.
            case Value::Type::DOUBLE:
                scalar("real", v.asString(), depth);
                break;
            case Value::Type::BOOLEAN:
                indent(depth);
                out_ += v.asBool() ? "<true/>\n" : "<false/>\n";
                break;
            case Value::Type::STRING:
                string(v.asString(), depth);
                break;
            case Value::Type::VECTOR:
                vector(v.asValueVector(), depth);
                break;
            case Value::Type::MAP:
                map(v.asValueMap(), depth);
                break;
        }
    }

    void vector(const ValueVector& elements, int depth) {
        if (elements.empty()) return empty("array", depth);
        open("array", depth);
        for (const Value& element : elements) {
            // Later elements move up: 1, null, 3 reads back as 1, 3. An array of nothing but nulls
            // still gets its opening and closing tags and reads back empty.
            if (element.isNull()) {
                log("plist: an array element is null and has no property-list form; it is left out");
                continue;
            }
            value(element, depth + 1);
        }
        close("array", depth);
    }

    void map(const ValueMap& entries, int depth) {
        // Pointers into entries save copying the values; they hold because the map does not change
        // while it is written.
        std::vector<const ValueMap::value_type*> sorted;
        sorted.reserve(entries.size());
        for (const auto& entry : entries) {
            if (entry.second.isNull()) continue;
            if (entry.first.find('\0') != std::string::npos) {
                log("plist: a key holds a NUL character, which a <key> cannot carry; its entry is left out");
                continue;
            }
            sorted.push_back(&entry);
        }
        // Tested after the filtering, so a map whose entries were all left out is written as
        // <dict/> too.
        if (sorted.empty()) return empty("dict", depth);
        // Does not rely on the map's own order. The comparison is by byte, so "Z" (90) comes
        // before "a" (97).
        std::sort(sorted.begin(), sorted.end(),
                  [](const auto* a, const auto* b) { return a->first < b->first; });
        open("dict", depth);
        for (const auto* entry : sorted) {
            // Goes straight to text and not through string, because a key has no <data> form.
            text("key", entry->first, depth + 1);
            value(entry->second, depth + 1);
        }
        close("dict", depth);
    }

  private:
    void indent(int depth) { out_.append(static_cast<size_t>(depth), '\t'); }

    // A string XML text cannot carry goes as <data>, which the reader turns back into the same string.
    void string(const std::string& content, int depth) {
        if (fitsInXmlText(content)) return text("string", content, depth);
        // Base64 uses no character that XML would need escaped, so it can be written raw.
        scalar("data", encodeBase64(content), depth);
    }

    // For content that is known to hold no '<' or '&', as it goes out unescaped; anything else
    // belongs in text.
    void scalar(const char* tag, const std::string& content, int depth) {
        element(tag, content, depth, false);
    }
    void text(const char* tag, const std::string& content, int depth) { element(tag, content, depth, true); }

    // At depth 1 an integer 5 comes out as a tab, "<integer>5</integer>" and a newline.
    void element(const char* tag, const std::string& content, int depth, bool escape) {
        indent(depth);
        out_ += '<';
        out_ += tag;
        out_ += '>';
        if (escape) {
            appendEscaped(content, out_);
        } else {
            out_ += content;
        }
        out_ += "</";
        out_ += tag;
        out_ += ">\n";
    }

    void empty(const char* tag, int depth) {
        indent(depth);
        out_ += '<';
        out_ += tag;
        out_ += "/>\n";
    }

    void open(const char* tag, int depth) {
        indent(depth);
        out_ += '<';
        out_ += tag;
        out_ += ">\n";
    }

    void close(const char* tag, int depth) {
        indent(depth);
        out_ += "</";
        out_ += tag;
        out_ += ">\n";
    }

    std::string& out_;
};

// The callback picks the Writer method that fits the root, so the overloads for maps and vectors
// need not copy their container into a Value first.
template <typename Root, typename Write>
std::string document(const Root& root, Write write) {
    std::string out = kHeader;
    Writer writer(out);
    write(writer, root);
    out += kFooter;
    return out;
}

}  // namespace

std::string serialize(const Value& root) {
    // The root starts at depth 0, so it is not indented inside <plist>.
    return document(root, [](Writer& w, const Value& v) { w.value(v, 0); });
}

std::string serialize(const ValueMap& root) {
    return document(root, [](Writer& w, const ValueMap& m) { w.map(m, 0); });
}

std::string serialize(const ValueVector& root) {
    return document(root, [](Writer& w, const ValueVector& v) { w.vector(v, 0); });
}

}  // namespace plist
}  // namespace engine
