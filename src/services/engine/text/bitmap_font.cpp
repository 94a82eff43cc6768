/*
 * Reads bitmap font descriptions into glyph, kerning and page tables and lays text out with them.
 * load() looks in a cache keyed by path, then has parse() take the file line by line: parseLine
 * splits a line into text fields, and number() and measure() turn them into checked values.
 * layout() decodes the text and places quads in two passes, first relative to each line's top,
 * then in the finished box. After loading, the tables no longer change; only the record of missing
 * characters does.
 */
#include "services/engine/text/bitmap_font.h"

#include <algorithm>
#include <climits>
#include <fstream>
#include <sstream>

#include "services/engine/core/log.h"
#include "services/engine/core/number_text.h"
#include "services/engine/storage/relative_path.h"
#include "services/engine/text/utf8.h"

namespace engine {

namespace {

using Fields = std::map<std::string, std::string>;

// Splits `tag key=value key="quoted value" ...` into the tag and its fields.
std::string parseLine(const std::string& line, Fields& fields) {
    // For example, page id=0 file="a b.png" gives the tag page with id as 0 and file as a b.png.
    // When a key appears twice, the last value stays.
    size_t pos = 0;
    auto skipSpaces = [&] {
        while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t')) ++pos;
    };
    skipSpaces();
    const size_t tagStart = pos;
    while (pos < line.size() && line[pos] != ' ' && line[pos] != '\t') ++pos;
    const std::string tag = line.substr(tagStart, pos - tagStart);
    // Each pass consumes at least one character, since a non-space here is either part of a key or
    // the '=' itself, so even a malformed line ends the loop.
    while (true) {
        skipSpaces();
        if (pos >= line.size()) break;
        const size_t keyStart = pos;
        while (pos < line.size() && line[pos] != '=' && line[pos] != ' ' && line[pos] != '\t') ++pos;
        const std::string key = line.substr(keyStart, pos - keyStart);
        std::string value;
        // A key without '=' right after it is still recorded, with an empty value.
        if (pos < line.size() && line[pos] == '=') {
            ++pos;
            if (pos < line.size() && line[pos] == '"') {
                const size_t close = line.find('"', pos + 1);
                // A quote that is never closed takes the rest of the line as its value.
                const size_t end = close == std::string::npos ? line.size() : close;
                value = line.substr(pos + 1, end - pos - 1);
                pos = close == std::string::npos ? line.size() : close + 1;
            } else {
                const size_t valueStart = pos;
                while (pos < line.size() && line[pos] != ' ' && line[pos] != '\t') ++pos;
                value = line.substr(valueStart, pos - valueStart);
            }
        }
        fields[key] = value;
    }
    return tag;
}

constexpr long kLargestPage = 255;
constexpr long kLargestCodePoint = 0x10FFFF;

// The field as a whole number from `min` to `max`; false when it is missing or empty, not a whole
// number, or outside (the range is checked before any cast).
bool number(const Fields& fields, const char* key, long min, long max, long& out) {
    const auto found = fields.find(key);
    long long value = 0;
    // The order matters: value is compared with the range only after a successful read. On failure
    // out keeps what the caller put in it.
    if (found == fields.end() || !readWholeInteger(found->second, value) || value < min || value > max)
        return false;
    out = static_cast<long>(value);
    return true;
}

// A size, position or offset field; `fallback` when it is missing, and also (logged, naming the line)
// when it is there but not a whole number in the int range.
float measure(const Fields& fields, const char* key, float fallback, const std::string& path,
              int lineNumber) {
    const auto found = fields.find(key);
    // Looked up here as well as in number(), to tell a missing field, which takes the fallback
    // silently, from a bad one, which is logged.
    if (found == fields.end()) return fallback;
    long value = 0;
    if (number(fields, key, INT_MIN, INT_MAX, value)) return static_cast<float>(value);
    log("BitmapFont: %s line %d: %s=%s is not a whole number in the int range; using %g", path.c_str(),
        lineNumber, key, found->second.c_str(), static_cast<double>(fallback));
    return fallback;
}

std::map<std::string, std::shared_ptr<const BitmapFont>>& fontCache() {
    // Never deleted, so the map stays usable while other static objects are destroyed at exit.
    static auto* cache = new std::map<std::string, std::shared_ptr<const BitmapFont>>();
    return *cache;
}

}  // namespace

std::shared_ptr<const BitmapFont> BitmapFont::load(const std::string& path) {
    auto& cache = fontCache();
    // A stored nullptr is returned too, so a bad font is neither read nor logged again.
    if (auto found = cache.find(path); found != cache.end()) return found->second;
    std::shared_ptr<BitmapFont> font;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        log("BitmapFont: cannot read %s; check that the font was generated into the assets", path.c_str());
    } else {
        std::ostringstream text;
        text << in.rdbuf();
        // The constructor is private, so std::make_shared could not call it.
        font.reset(new BitmapFont(path));
        if (!font->parse(text.str())) {
            log("BitmapFont: %s is not a BMFont text file (no common line with a lineHeight)", path.c_str());
            font.reset();
        }
    }
    cache[path] = font;
    return font;
}

void BitmapFont::clearCache() {
    // Drops only the cache's references; fonts that callers still hold live on, and the next load
    // of the same path builds a separate object.
    fontCache().clear();
}

bool BitmapFont::parse(const std::string& text) {
    std::istringstream in(text);
    bool haveCommon = false;
    int lineNumber = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNumber;
        // The file is opened in binary mode, so Windows line ends keep their '\r', which would
        // otherwise become part of the last value on the line.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        Fields fields;
        const std::string tag = parseLine(line, fields);
        const auto measureOr = [&](const char* key, float fallback) {
            return measure(fields, key, fallback, path_, lineNumber);
        };
        long id = 0;
        if (tag == "info") {
            faceName_ = fields["face"];
        } else if (tag == "common") {
            haveCommon = number(fields, "lineHeight", 1, INT_MAX, id);
            if (!haveCommon && fields.count("lineHeight")) {
                log("BitmapFont: %s line %d: lineHeight=%s is not a whole number from 1 to %d", path_.c_str(),
                    lineNumber, fields["lineHeight"].c_str(), INT_MAX);
            }
            lineHeight_ = static_cast<float>(id);
            // Needs lineHeight_ set just above, as it is the fallback for a missing base.
            base_ = measureOr("base", lineHeight_);
        } else if (tag == "page") {
            if (!number(fields, "id", 0, kLargestPage, id) || fields["file"].empty()) {
                log("BitmapFont: %s line %d: a page needs an id from 0 to 255 and a file", path_.c_str(),
                    lineNumber);
                continue;
            }
            std::string pagePath;
            if (!resolveInsideFolder(folderOf(path_), fields["file"], pagePath)) {
                log("BitmapFont: %s line %d: page file '%s' is not inside the font's folder; page left out",
                    path_.c_str(), lineNumber, fields["file"].c_str());
                continue;
            }
            // Pages may come in any order and with gaps: id 2 on its own gives three entries, with
            // 0 and 1 left as empty paths. The id check above keeps the list at 256 entries or
            // fewer.
            if (pages_.size() <= static_cast<size_t>(id)) pages_.resize(static_cast<size_t>(id) + 1);
            pages_[static_cast<size_t>(id)] = pagePath;
        } else if (tag == "char") {
            if (!number(fields, "id", 0, kLargestCodePoint, id)) {
                log("BitmapFont: %s line %d: skipping a char without a valid id", path_.c_str(), lineNumber);
                continue;
            }
            long page = 0;
            // A char without a page field belongs to page 0; only a page that is given and
            // unusable drops the char.
            if (fields.count("page") && !number(fields, "page", 0, kLargestPage, page)) {
                log("BitmapFont: %s line %d: skipping a char whose page is not from 0 to 255", path_.c_str(),
                    lineNumber);
                continue;
            }
            BitmapGlyph glyph;
            glyph.id = static_cast<char32_t>(id);
            glyph.page = static_cast<int>(page);
            glyph.source = Rect(measureOr("x", 0.f), measureOr("y", 0.f), measureOr("width", 0.f),
                                measureOr("height", 0.f));
            glyph.xOffset = measureOr("xoffset", 0.f);
            glyph.yOffset = measureOr("yoffset", 0.f);
            // Falls back to the glyph's width, so source must be filled in first.
            glyph.xAdvance = measureOr("xadvance", glyph.source.size.width);
            glyphs_[glyph.id] = glyph;
        } else if (tag == "kerning") {
            long first = 0, second = 0, amount = 0;
            if (!number(fields, "first", 0, kLargestCodePoint, first) ||
                !number(fields, "second", 0, kLargestCodePoint, second) ||
                !number(fields, "amount", INT_MIN, INT_MAX, amount)) {
                log("BitmapFont: %s line %d: skipping a kerning without a valid first, second and amount",
                    path_.c_str(), lineNumber);
                continue;
            }
            // The pair is ordered: an amount for 49 then 48 says nothing about 48 then 49.
            kernings_[{static_cast<char32_t>(first), static_cast<char32_t>(second)}] =
                static_cast<float>(amount);
        }
    }
    return haveCommon;
}

// The pointer stays valid as long as the font does, since glyphs_ is filled only while parsing.
const BitmapGlyph* BitmapFont::glyph(char32_t cp) const {
    const auto found = glyphs_.find(cp);
    return found == glyphs_.end() ? nullptr : &found->second;
}

float BitmapFont::kerning(char32_t first, char32_t second) const {
    const auto found = kernings_.find({first, second});
    return found == kernings_.end() ? 0.f : found->second;
}

BitmapTextLayout BitmapFont::layout(const std::string& utf8) const {
    BitmapTextLayout out;
    if (utf8.empty()) return out;
    // Text that is not empty has at least one line, and "a\n" has two: the empty last one still
    // adds to the height.
    out.lines.emplace_back();
    // 0 means no glyph before this one on the line, so no kerning is applied.
    char32_t previous = 0;
    size_t charIndex = 0;
    // charIndex counts decoded characters, not bytes, and also moves on for '\r', '\n' and
    // characters without a glyph, so it matches positions in the whole text. decodeUtf8At moves
    // pos.
    for (size_t pos = 0; pos < utf8.size(); ++charIndex) {
        const char32_t cp = decodeUtf8At(utf8, pos);
        if (cp == U'\r') continue;
        BitmapTextLine& line = out.lines.back();
        if (cp == U'\n') {
            // This may move the lines in memory, so the reference line must not be used after it.
            out.lines.emplace_back();
            previous = 0;
            continue;
        }
        const BitmapGlyph* found = glyph(cp);
        if (!found) {
            if (reportedMissing_.insert(cp).second)
                log("BitmapFont: %s has no glyph for U+%04X; it is left out", path_.c_str(),
                    static_cast<unsigned>(cp));
            // previous is kept, so the glyphs on either side of a left-out character are kerned as
            // neighbours.
            continue;
        }
        // Kerning moves the pen before the quad is placed. If the first glyph advances 22 and the
        // pair's amount is -2, the second starts at 20 plus its own xOffset.
        if (previous != 0) line.width += kerning(previous, cp);
        // Quads are placed from the line's top edge; the box's height is known only at the end.
        PlacedBitmapGlyph placed;
        placed.codePoint = cp;
        placed.page = found->page;
        placed.source = found->source;
        placed.quad = Rect(line.width + found->xOffset, -found->yOffset - found->source.size.height,
                           found->source.size.width, found->source.size.height);
        placed.charIndex = charIndex;
        line.glyphs.push_back(placed);
        line.width += found->xAdvance;
        previous = cp;
    }
    float width = 0.f;
    // The width comes from advances and kerning, not from quad edges, so a glyph that overhangs
    // its advance can reach outside the box.
    for (const BitmapTextLine& line : out.lines) width = std::max(width, line.width);
    out.size = Size(width, static_cast<float>(out.lines.size()) * lineHeight_);
    for (size_t i = 0; i < out.lines.size(); ++i) {
        // With a line height of 36 and two lines the box is 72 high and the tops are 72 and 36. A
        // glyph with yOffset 4 and height 28 was placed at -32, so it ends up at y 40 on the first
        // line and 4 on the second.
        const float top = out.size.height - static_cast<float>(i) * lineHeight_;
        for (PlacedBitmapGlyph& placed : out.lines[i].glyphs) placed.quad.origin.y += top;
    }
    return out;
}

}  // namespace engine
