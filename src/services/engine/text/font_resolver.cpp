/*
 * Turns a requested font name into a file path and face index, then into an opened face at a given
 * size. A request enters through face(), which asks resolve(); that tries the path resolver first,
 * then the fallback table, then the defaults in special(). The table is read at the first lookup
 * that needs it, and answers are remembered in resolved_. Both depend on the path resolver, so
 * setPathResolver() drops them together and advances the generation that TextLayoutCache compares.
 */
#include "services/engine/text/font_resolver.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

#include "services/engine/core/log.h"
#include "services/engine/core/number_text.h"

namespace engine {

namespace {

constexpr const char* kLatinName = "*latin";
constexpr const char* kCjkName = "*cjk";
constexpr const char* kFontFolder = "fonts/";

std::string existingFile(const std::string& name) {
    std::error_code error;
    return std::filesystem::is_regular_file(name, error) ? name : std::string();
}

// A trailing tab adds no field, because getline finds nothing after it: "a\tb\t" gives two fields,
// while "a\t\tb" gives three with an empty middle one.
std::vector<std::string> splitTabs(const std::string& line) {
    std::vector<std::string> fields;
    std::istringstream in(line);
    for (std::string field; std::getline(in, field, '\t');) fields.push_back(field);
    return fields;
}

bool parseFaceIndex(const std::string& text, int& out) {
    long long value = 0;
    if (!readWholeInteger(text, value) || value < 0 || value > 0xFFFF) return false;
    out = static_cast<int>(value);
    return true;
}

// A table names system fonts by absolute path; only the system's font folders are such places, so a
// replaced table cannot have any other file of the machine opened as a font.
bool isSystemFontFile(const std::string& path) {
    // The folder test below compares text only, and "/usr/share/fonts/../x" would pass it while
    // naming /usr/share/x.
    if (path.find("/../") != std::string::npos || path.find("/./") != std::string::npos) return false;
    for (const char* folder : FontResolver::kSystemFontFolders) {
        if (path.compare(0, std::char_traits<char>::length(folder), folder) == 0) return true;
    }
    return false;
}

std::string baseName(const std::string& name) {
    const size_t slash = name.find_last_of('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

}  // namespace

FontResolver& FontResolver::getInstance() {
    static FontResolver instance;
    return instance;
}

FontResolver::FontResolver() {
    reset();
}

void FontResolver::reset() {
    // A null function makes setPathResolver() install existingFile. defaultCjkFaceIndex_ is kept,
    // as it belongs to a fixed file and not to the resolver.
    setPathResolver(nullptr);
}

void FontResolver::setPathResolver(PathResolver resolver) {
    resolver_ = resolver ? std::move(resolver) : PathResolver(existingFile);
    tableLoaded_ = false;
    table_.clear();
    resolved_.clear();
    ++generation_;
}

std::string FontResolver::resolvePath(const std::string& name) const {
    return resolver_(name);
}

void FontResolver::loadTable() {
    if (tableLoaded_) return;
    // Set before reading, so an absent or unreadable table is not tried again until the resolver
    // changes.
    tableLoaded_ = true;
    const std::string path = resolvePath(kFallbackTable);
    if (path.empty()) return;
    std::ifstream in(path);
    if (!in) {
        log("FontResolver: cannot read %s; using the built-in fallback fonts", path.c_str());
        return;
    }
    int lineNumber = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        const std::vector<std::string> fields = splitTabs(line);
        FontSource source;
        const bool valid = (fields.size() == 2 || fields.size() == 3) && !fields[0].empty() &&
                           !fields[1].empty() &&
                           (fields.size() == 2 || parseFaceIndex(fields[2], source.faceIndex));
        if (!valid) {
            log("FontResolver: skipping line %d of %s; expected <name>\\t<font file>[\\t<face index>]",
                lineNumber, path.c_str());
            continue;
        }
        const std::string& file = fields[1];
        if (file[0] == '/' && !isSystemFontFile(file)) {
            log("FontResolver: skipping line %d of %s; %s is not in a system font folder", lineNumber,
                path.c_str(), file.c_str());
            continue;
        }
        const std::string found = file[0] == '/' ? file : resolvePath(file);
        // A relative file the resolver cannot find keeps its written name. The entry stays, and
        // face() moves on to `*latin` if that name cannot be loaded.
        source.path = found.empty() ? file : found;
        table_[fields[0]] = source;
    }
}

// Expects one of the two special names: anything but `*latin` ends in the CJK default when the
// table lacks it.
FontSource FontResolver::special(const std::string& name) {
    loadTable();
    if (auto found = table_.find(name); found != table_.end()) return found->second;
    if (name == kLatinName) return {kDefaultLatinFile, 0};
    // A search result of -1 is stored as 0, which also keeps the collection from being searched
    // again.
    if (defaultCjkFaceIndex_ < 0)
        defaultCjkFaceIndex_ = std::max(0, FontFace::findFaceByFamily(kDefaultCjkFile, "JP"));
    return {kDefaultCjkFile, defaultCjkFaceIndex_};
}

FontSource FontResolver::cjkSource() {
    return special(kCjkName);
}

FontSource FontResolver::resolve(const std::string& fontName) {
    if (auto found = resolved_.find(fontName); found != resolved_.end()) return found->second;
    FontSource source;
    std::string path = resolvePath(fontName);
    // The prefix test avoids asking for "fonts/fonts/a.ttf" when the name already has the folder.
    if (path.empty() && fontName.compare(0, std::char_traits<char>::length(kFontFolder), kFontFolder) != 0)
        path = resolvePath(kFontFolder + fontName);
    if (!path.empty()) {
        source = {path, 0};
    } else {
        loadTable();
        auto found = table_.find(fontName);
        // A request for "fonts/a.ttf" can thus match a table entry for plain "a.ttf"; an entry
        // with the full name wins.
        if (found == table_.end()) found = table_.find(baseName(fontName));
        if (found != table_.end()) {
            source = found->second;
        } else {
            source = special(kLatinName);
            log("FontResolver: font %s not found, using %s", fontName.c_str(), source.path.c_str());
        }
    }
    resolved_[fontName] = source;
    return source;
}

std::shared_ptr<FontFace> FontResolver::face(const std::string& fontName, float pixelSize) {
    const FontSource source = resolve(fontName);
    if (auto made = FontFace::load(source.path, source.faceIndex, pixelSize)) return made;
    const FontSource latin = special(kLatinName);
    // When the failed source was already the Latin one, it is not loaded a second time.
    return latin == source ? nullptr : FontFace::load(latin.path, latin.faceIndex, pixelSize);
}

// Has no Latin fallback: on nullptr, layoutText() leaves the missing characters with the primary
// face.
std::shared_ptr<FontFace> FontResolver::cjkFace(float pixelSize) {
    const FontSource source = cjkSource();
    return FontFace::load(source.path, source.faceIndex, pixelSize);
}

}  // namespace engine
