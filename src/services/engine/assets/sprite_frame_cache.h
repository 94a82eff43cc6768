#pragma once
// The named sprite frames of the loaded sprite sheets (see sprite_sheet_reader.h for the file format).
//
// Loading a sheet reads its property list and its texture's PNG header; no pixels are decoded. Frames are
// reference counted: emptying the cache leaves every sprite with the frame it shows. Emptying it also
// forgets which sheets were loaded, so a later "load unless loaded" reads them again. A frame name that a
// later sheet defines again takes that sheet's frame.
//
// Lookups are hash-map finds and log nothing when the name is missing: callers probe numbered frames
// until one is missing.

#include <functional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "services/engine/assets/sprite_frame.h"
#include "services/engine/core/ref.h"
#include "services/engine/core/singleton.h"

namespace engine {

class SpriteFrameCache : public Singleton<SpriteFrameCache> {
  public:
    // destroyInstance() drops the cache (tests start each case fresh with it); frames still in use live on.

    // Loads the sheet `plistPath` (resolved through FileUtils) and its texture, the file named by the
    // sheet's "textureFileName" in the folder the sheet was found in; a name that leaves that folder
    // (absolute, or climbing out with "..") is refused, so a downloaded sheet cannot load a picture from
    // anywhere else. A sheet already loaded is left as it is. Returns whether the sheet is loaded
    // afterwards; a missing or malformed sheet or texture is logged and changes nothing.
    bool addSpriteFramesWithFile(const std::string& plistPath);
    // Whether the sheet was loaded under this name and not removed since.
    bool isSpriteFramesWithFileLoaded(const std::string& plistPath) const;

    // The frame of that name, or nothing.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    // The numbered frames of an animation: nameOf(first), nameOf(first + 1), ... up to the first name
    // that is missing, and never past `last`.
    std::vector<SpriteFrame*> getNumberedSpriteFrames(const std::function<std::string(int)>& nameOf,
                                                      int first, int last) const;
    // Adds or replaces one frame under `name`; a null frame is logged and ignored.
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    void removeSpriteFrameByName(const std::string& name);

    // Empties the cache and forgets every loaded sheet.
    void removeSpriteFrames();
    // Removes the frames the sheet brought (those another sheet has since replaced stay) and forgets it.
    void removeSpriteFramesFromFile(const std::string& plistPath);

    size_t getSpriteFrameCount() const { return frames_.size(); }

  private:
    friend class Singleton<SpriteFrameCache>;
    SpriteFrameCache() = default;

    // The frames a sheet made, by name (aliases included), so that removing the sheet removes only those
    // not replaced since.
    using SheetFrames = std::vector<std::pair<std::string, RefPtr<SpriteFrame>>>;

    std::unordered_map<std::string, RefPtr<SpriteFrame>> frames_;
    // Keyed by the sheet's name as it was asked for.
    std::unordered_map<std::string, SheetFrames> sheets_;
};

}  // namespace engine
