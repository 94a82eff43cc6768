/*
 * Turns a parsed property list into a plain list of frame descriptions, without touching textures
 * or caches. readSpriteSheet settles the format and the texture name, then passes each frame entry
 * through readFrame to the reader for that format. The readers differ in the keys they look up and
 * in how geometry is written: separate numbers in format 0, strings such as "{{1,2},{3,4}}" in the
 * rest. The small read helpers write their result only on success, and the callers rely on that
 * for their defaults.
 */
#include "services/engine/assets/sprite_sheet_reader.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>

#include "services/engine/core/log.h"

namespace engine {

namespace {

// Reads the numbers of a geometry string such as "{{1,2},{3,4}}", ignoring braces, commas and spaces.
// True when it holds exactly `count` numbers.
bool readNumbers(const std::string& text, float* numbers, size_t count) {
    size_t found = 0;
    const char* cursor = text.c_str();
    while (*cursor) {
        const char c = *cursor;
        if (c == '{' || c == '}' || c == ',' || c == ' ' || c == '\t') {
            ++cursor;
            continue;
        }
        char* end = nullptr;
        const float value = std::strtof(cursor, &end);
        // An unmoved end means no number was found. The count test stops a surplus number before
        // it is written past the caller's array, and the last test refuses "inf" and "nan", which
        // strtof accepts, as well as values too large for a float.
        if (end == cursor || found == count || !std::isfinite(value)) return false;
        numbers[found++] = value;
        cursor = end;
    }
    // Too few numbers fail here: "{{1,2},{3}}" yields 3 where 4 are wanted. Braces are not
    // matched, so "1 2 3 4" reads like the nested form.
    return found == count;
}

// The pointer refers into the map and is good only as long as the map is neither destroyed nor
// loses that entry.
const Value* member(const ValueMap& map, const char* key) {
    auto found = map.find(key);
    return found == map.end() ? nullptr : &found->second;
}

bool readRect(const ValueMap& map, const char* key, Rect& out) {
    const Value* value = member(map, key);
    float n[4];
    if (!value || !readNumbers(value->asString(), n, 4)) return false;
    out = Rect(n[0], n[1], n[2], n[3]);
    return true;
}

bool readPoint(const ValueMap& map, const char* key, Vec2& out) {
    const Value* value = member(map, key);
    float n[2];
    if (!value || !readNumbers(value->asString(), n, 2)) return false;
    out = Vec2(n[0], n[1]);
    return true;
}

// Sizes are written like points, so "{64,32}" gives width 64 and height 32.
bool readSize(const ValueMap& map, const char* key, Size& out) {
    Vec2 point;
    if (!readPoint(map, key, point)) return false;
    out = Size(point.x, point.y);
    return true;
}

bool readFlag(const ValueMap& map, const char* key) {
    const Value* value = member(map, key);
    return value && value->asBool();
}

bool readNumberFields(const ValueMap& map, SpriteSheetFrame& frame) {
    static const char* const kRequired[] = {"x", "y", "width", "height"};
    static const char* const kOptional[] = {"offsetX", "offsetY", "originalWidth", "originalHeight"};
    // Only the rectangle is compulsory; an absent optional key counts as 0 further down.
    for (const char* key : kRequired)
        if (!member(map, key)) return false;
    // Like the geometry strings of the other formats, no number may be NaN or infinite.
    const auto finite = [&map](const char* key) {
        const Value* value = member(map, key);
        // An absent key passes, since the required ones were already checked for presence.
        return !value || std::isfinite(value->asFloat());
    };
    if (!std::all_of(std::begin(kRequired), std::end(kRequired), finite) ||
        !std::all_of(std::begin(kOptional), std::end(kOptional), finite))
        return false;
    const auto number = [&map](const char* key) {
        const Value* value = member(map, key);
        return value ? value->asFloat() : 0.f;
    };
    frame.rect = Rect(number("x"), number("y"), number("width"), number("height"));
    frame.offset = Vec2(number("offsetX"), number("offsetY"));
    // The sign of the original size is dropped, so -64 by 32 becomes 64 by 32. Only when both
    // sides are 0, as when the keys are absent, does the rectangle's size stand in; a single 0 is
    // kept.
    frame.originalSize = Size(std::fabs(number("originalWidth")), std::fabs(number("originalHeight")));
    if (frame.originalSize.width == 0.f && frame.originalSize.height == 0.f)
        frame.originalSize = frame.rect.size;
    return true;
}

bool readStringFields(const ValueMap& map, int format, SpriteSheetFrame& frame) {
    if (!readRect(map, "frame", frame.rect)) return false;
    // The result is ignored on purpose: a missing or malformed offset leaves the frame's initial
    // one and does not cost the frame.
    readPoint(map, "offset", frame.offset);
    if (!readSize(map, "sourceSize", frame.originalSize)) frame.originalSize = frame.rect.size;
    // The flag counts only in format 2; a format 1 entry that carries it is still read as
    // unrotated.
    frame.rotated = format == 2 && readFlag(map, "rotated");
    return true;
}

// Same scheme as readStringFields under other key names: the rectangle is compulsory, while the
// offset and source size fall back. Only this format reads aliases, the extra names under which
// the cache files the same frame.
bool readFormat3Fields(const ValueMap& map, SpriteSheetFrame& frame) {
    if (!readRect(map, "textureRect", frame.rect)) return false;
    readPoint(map, "spriteOffset", frame.offset);
    if (!readSize(map, "spriteSourceSize", frame.originalSize)) frame.originalSize = frame.rect.size;
    frame.rotated = readFlag(map, "textureRotated");
    if (const Value* aliases = member(map, "aliases"))
        for (const Value& alias : aliases->asValueVector()) frame.aliases.push_back(alias.asString());
    return true;
}

bool readFrame(const ValueMap& map, int format, SpriteSheetFrame& frame) {
    switch (format) {
        case 0:
            return readNumberFields(map, frame);
        case 1:
        case 2:
            return readStringFields(map, format, frame);
        // Only format 3 arrives here, because readSpriteSheet has already refused anything outside
        // 0 to 3.
        default:
            return readFormat3Fields(map, frame);
    }
}

// The folder is cut off first so that a dot in its name is not taken for the extension:
// "ui.v2/hero.plist" gives "hero.png". Only the last dot counts, so "hero.big.plist" gives
// "hero.big.png".
std::string textureNamedAfter(const std::string& sheetName) {
    const size_t slash = sheetName.find_last_of('/');
    const std::string base = slash == std::string::npos ? sheetName : sheetName.substr(slash + 1);
    const size_t dot = base.find_last_of('.');
    return (dot == std::string::npos ? base : base.substr(0, dot)) + ".png";
}

}  // namespace

// `out` is to be used only after a true result: a refused format returns with textureFileName
// already overwritten and the old frames still in place.
bool readSpriteSheet(const ValueMap& root, const std::string& sheetName, SpriteSheetContents& out) {
    const Value* frames = member(root, "frames");
    if (!frames || frames->getType() != Value::Type::MAP) {
        log("SpriteFrameCache: '%s' has no frames dictionary; it is not a sprite sheet", sheetName.c_str());
        return false;
    }
    // A sheet without metadata, or without a format in it, is read as format 0, and its texture
    // name is derived from the sheet's own name unless a non-empty one is given.
    int format = 0;
    out.textureFileName = textureNamedAfter(sheetName);
    if (const Value* metadata = member(root, "metadata")) {
        const ValueMap& meta = metadata->asValueMap();
        if (const Value* value = member(meta, "format")) format = value->asInt();
        if (const Value* value = member(meta, "textureFileName"))
            if (!value->asString().empty()) out.textureFileName = value->asString();
    }
    if (format < 0 || format > 3) {
        log("SpriteFrameCache: '%s' uses sheet format %d; only formats 0 to 3 are read", sheetName.c_str(),
            format);
        return false;
    }
    out.frames.clear();
    out.frames.reserve(frames->asValueMap().size());
    for (const auto& [name, entry] : frames->asValueMap()) {
        SpriteSheetFrame frame;
        frame.name = name;
        // A bad entry costs only itself: the sheet still counts as read, even if no frame is left
        // in it.
        if (entry.getType() != Value::Type::MAP || !readFrame(entry.asValueMap(), format, frame)) {
            log("SpriteFrameCache: frame '%s' of '%s' has no readable rectangle; left out", name.c_str(),
                sheetName.c_str());
            continue;
        }
        out.frames.push_back(std::move(frame));
    }
    return true;
}

}  // namespace engine
