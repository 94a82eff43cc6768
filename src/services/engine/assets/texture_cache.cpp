/*
 * Maps picture files to shared textures, so that different names resolving to one full path give
 * the same Texture2D. addImage() creates a texture only after both the name as given and its full
 * path miss in textures_, whose references hold each entry until a remove method drops it.
 */
#include "services/engine/assets/texture_cache.h"

#include "services/engine/storage/file_utils.h"

namespace engine {

Texture2D* TextureCache::addImage(const std::string& path) {
    // Textures are kept under their full paths: a full path asked again (a font's page) needs no lookup.
    if (auto known = textures_.find(path); known != textures_.end()) return known->second.get();
    const std::string fullPath = FileUtils::getInstance()->fullPathForFilename(path);
    if (fullPath.empty()) return nullptr;
    auto found = textures_.find(fullPath);
    if (found != textures_.end()) return found->second.get();
    Texture2D* texture = Texture2D::createWithFile(fullPath);
    // A failure is not stored, so a file that appears later is found by the next request.
    if (texture) textures_.emplace(fullPath, texture);
    return texture;
}

Texture2D* TextureCache::getTextureForKey(const std::string& path) const {
    auto found = textures_.find(FileUtils::getInstance()->fullPathForFilename(path));
    return found == textures_.end() ? nullptr : found->second.get();
}

void TextureCache::removeAllTextures() {
    textures_.clear();
}

void TextureCache::removeUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        // A count of 1 is the cache's own reference. erase() gives the next entry, so the iterator
        // advances only in the other branch.
        if (it->second->getReferenceCount() == 1)
            it = textures_.erase(it);
        else
            ++it;
    }
}

}  // namespace engine
