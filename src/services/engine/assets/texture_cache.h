#pragma once
// The shared textures of picture files, one per file, keyed by the file's full path.

#include <string>
#include <unordered_map>

#include "services/engine/assets/texture2d.h"
#include "services/engine/core/ref.h"
#include "services/engine/core/singleton.h"

namespace engine {

class TextureCache : public Singleton<TextureCache> {
  public:
    // destroyInstance() drops the cache (tests start each case fresh with it); textures still in use live on.

    // The texture of the picture file `path` (a name resolved through FileUtils, or an absolute path),
    // made on first request from the file's header alone. Nothing when the file is missing, which is not
    // logged (numbered pictures are probed until one is missing), or when it is not a PNG (logged).
    Texture2D* addImage(const std::string& path);
    // The cached texture of `path`, or nothing; never loads a picture.
    Texture2D* getTextureForKey(const std::string& path) const;

    void removeAllTextures();
    // Drops the textures nothing else holds.
    void removeUnusedTextures();
    size_t getTextureCount() const { return textures_.size(); }

  private:
    friend class Singleton<TextureCache>;
    TextureCache() = default;
    std::unordered_map<std::string, RefPtr<Texture2D>> textures_;
};

}  // namespace engine
