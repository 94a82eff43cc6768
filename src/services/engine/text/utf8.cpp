/*
 * Converts between UTF-8 bytes and code points, and between byte offsets and character indices.
 * decodeUtf8At() alone decides where a character ends; decodeUtf8() and the index functions walk
 * the text through it, so they agree on counts even for malformed input. Encoding goes through
 * appendUtf8(), and isCjk() stands apart as a range lookup on a code point.
 */
#include "services/engine/text/utf8.h"

namespace engine {

namespace {

bool isContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

}  // namespace

// Needs pos < text.size(), and advances pos by at least one byte, so the callers' loops end.
// Malformed input consumes a single byte and yields one replacement character; decoding resumes at
// the next byte. A text ending in the cut-off sequence E3 81 therefore gives two replacements.
char32_t decodeUtf8At(const std::string& text, size_t& pos) {
    const unsigned char lead = static_cast<unsigned char>(text[pos]);
    size_t length = 0;
    char32_t cp = 0;
    char32_t minimum = 0;
    // C0, C1 and F5 to FF reach the error branch like stray continuation bytes: they could only
    // start overlong forms or values above 0x10FFFF.
    if (lead < 0x80) {
        ++pos;
        return lead;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, cp = lead & 0x1F, minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, cp = lead & 0x0F, minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, cp = lead & 0x07, minimum = 0x10000;
    } else {
        ++pos;
        return kReplacementCharacter;
    }
    if (pos + length > text.size()) {
        ++pos;
        return kReplacementCharacter;
    }
    for (size_t i = 1; i < length; ++i) {
        const unsigned char next = static_cast<unsigned char>(text[pos + i]);
        if (!isContinuation(next)) {
            ++pos;
            return kReplacementCharacter;
        }
        // For E3 81 82, cp goes from 3 to 0xC1 to 0x3042.
        cp = (cp << 6) | (next & 0x3F);
    }
    // Rejects overlong forms (E0 80 80 gives 0, below 0x800), surrogates, and values past the
    // Unicode range (F4 90 80 80 gives 0x110000).
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++pos;
        return kReplacementCharacter;
    }
    pos += length;
    return cp;
}

std::u32string decodeUtf8(const std::string& text) {
    std::u32string out;
    out.reserve(text.size());
    for (size_t pos = 0; pos < text.size();) out.push_back(decodeUtf8At(text, pos));
    return out;
}

void appendUtf8(std::string& out, char32_t cp) {
    // Surrogates and values past 0x10FFFF have no valid UTF-8 form.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacementCharacter;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string encodeUtf8(const std::u32string& text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t cp : text) appendUtf8(out, cp);
    return out;
}

size_t utf8Length(const std::string& text) {
    return charIndexFromByteOffset(text, text.size());
}

// An offset inside a character gives that character's index: in "aé", offsets 1 and 2 both give 1.
// Offsets at or past the end give the character count, which utf8Length() relies on.
size_t charIndexFromByteOffset(const std::string& text, size_t byteOffset) {
    size_t index = 0;
    for (size_t pos = 0; pos < text.size(); ++index) {
        decodeUtf8At(text, pos);
        if (pos > byteOffset) return index;
    }
    return index;
}

// An index past the last character gives text.size().
size_t byteOffsetFromCharIndex(const std::string& text, size_t charIndex) {
    size_t pos = 0;
    for (size_t index = 0; index < charIndex && pos < text.size(); ++index) decodeUtf8At(text, pos);
    return pos;
}

bool isCjk(char32_t cp) {
    struct Range {
        char32_t first, last;
    };
    // Scripts and forms a CJK line may break around; kept sorted.
    static constexpr Range kRanges[] = {
        {0x1100, 0x11FF},    // Hangul Jamo
        {0x2E80, 0x2FDF},    // CJK and Kangxi radicals
        {0x2FF0, 0x303F},    // ideographic description, CJK symbols and punctuation
        {0x3040, 0x30FF},    // Hiragana, Katakana
        {0x3100, 0x312F},    // Bopomofo
        {0x3130, 0x318F},    // Hangul compatibility Jamo
        {0x3190, 0x31FF},    // Kanbun, Bopomofo extended, CJK strokes, Katakana extensions
        {0x3200, 0x4DBF},    // enclosed CJK, compatibility, Extension A
        {0x4E00, 0x9FFF},    // CJK Unified Ideographs
        {0xA960, 0xA97F},    // Hangul Jamo extended A
        {0xAC00, 0xD7FF},    // Hangul syllables, Jamo extended B
        {0xF900, 0xFAFF},    // CJK compatibility ideographs
        {0xFE30, 0xFE4F},    // CJK compatibility forms
        {0xFF00, 0xFFEF},    // half-width and full-width forms
        {0x20000, 0x3FFFF},  // supplementary ideographic planes
    };
    for (const Range& range : kRanges) {
        // The sorted order allows this early exit: 0x4DC0 lies past 0x4DBF but below 0x4E00, so
        // the search stops there.
        if (cp < range.first) return false;
        if (cp <= range.last) return true;
    }
    return false;
}

}  // namespace engine
