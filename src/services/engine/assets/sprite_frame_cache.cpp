/*
 * Loads sprite sheets and answers lookups by frame name. Loading runs in a fixed order: find the
 * sheet, parse it, resolve its texture inside the sheet's folder, load the texture, and only then
 * touch the maps. frames_ is the merged lookup, while sheets_ records what each sheet brought,
 * which serves both as the mark that it is loaded and as the list to undo on removal.
 */
#include "services/engine/assets/sprite_frame_cache.h"

#include "services/engine/assets/sprite_sheet_reader.h"
#include "services/engine/assets/texture_cache.h"
#include "services/engine/core/log.h"
#include "services/engine/storage/file_utils.h"
#include "services/engine/storage/relative_path.h"

namespace engine {

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistPath) {
    // The test uses the name exactly as asked for, so the same sheet requested under another
    // spelling of its path is read again.
    if (isSpriteFramesWithFileLoaded(plistPath)) return true;
    FileUtils* files = FileUtils::getInstance();
    const std::string fullPath = files->fullPathForFilename(plistPath);
    if (fullPath.empty()) {
        log("SpriteFrameCache: sprite sheet '%s' not found; check the name and the search paths",
            plistPath.c_str());
        return false;
    }
    SpriteSheetContents sheet;
    if (!readSpriteSheet(files->getValueMapFromFile(fullPath), plistPath, sheet)) return false;
    std::string texturePath;
    if (!resolveInsideFolder(folderOf(fullPath), sheet.textureFileName, texturePath)) {
        log("SpriteFrameCache: texture '%s' of sprite sheet '%s' is not inside the sheet's folder; sheet not "
            "loaded",
            sheet.textureFileName.c_str(), plistPath.c_str());
        return false;
    }
    Texture2D* texture = TextureCache::getInstance()->addImage(texturePath);
    if (!texture) {
        log("SpriteFrameCache: texture '%s' of sprite sheet '%s' is missing or not a PNG; sheet not loaded",
            texturePath.c_str(), plistPath.c_str());
        return false;
    }
    // This creates the entry that marks the sheet as loaded, so it must come after the last
    // failing return; otherwise a failed load would be reported as loaded on the next call.
    SheetFrames& made = sheets_[plistPath];
    for (const SpriteSheetFrame& entry : sheet.frames) {
        SpriteFrame* frame =
            SpriteFrame::create(texture, entry.rect, entry.rotated, entry.offset, entry.originalSize);
        if (!frame) continue;
        made.emplace_back(entry.name, frame);
        // Aliases share the one SpriteFrame object, so the identity test in
        // removeSpriteFramesFromFile works for them too.
        for (const std::string& alias : entry.aliases) made.emplace_back(alias, frame);
    }
    for (const auto& [name, frame] : made) frames_[name] = frame;
    return true;
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plistPath) const {
    return sheets_.count(plistPath) != 0;
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto found = frames_.find(name);
    return found == frames_.end() ? nullptr : found->second.get();
}

std::vector<SpriteFrame*> SpriteFrameCache::getNumberedSpriteFrames(
    const std::function<std::string(int)>& nameOf, int first, int last) const {
    std::vector<SpriteFrame*> found;
    for (int index = first; index <= last; ++index) {
        SpriteFrame* frame = getSpriteFrameByName(nameOf(index));
        // The first gap ends the run: with 1, 2 and 4 loaded, asking for 1 to 10 gives frames 1
        // and 2. A `last` below `first` gives an empty list.
        if (!frame) break;
        found.push_back(frame);
    }
    return found;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame) {
        log("SpriteFrameCache: addSpriteFrame for '%s' was given no frame; nothing added", name.c_str());
        return;
    }
    frames_[name] = frame;
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    frames_.erase(name);
}

void SpriteFrameCache::removeSpriteFrames() {
    frames_.clear();
    // Both maps must go together; a sheet left here would make addSpriteFramesWithFile return true
    // without bringing its frames back.
    sheets_.clear();
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plistPath) {
    auto sheet = sheets_.find(plistPath);
    if (sheet == sheets_.end()) return;
    for (const auto& [name, frame] : sheet->second) {
        auto found = frames_.find(name);
        // Comparing the object, not just the name, protects later owners: if sheets A and B both
        // define "hero" and B was loaded last, removing A finds B's frame there and leaves it.
        if (found != frames_.end() && found->second.get() == frame.get()) frames_.erase(found);
    }
    sheets_.erase(sheet);
}

}  // namespace engine
