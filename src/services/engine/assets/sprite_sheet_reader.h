#pragma once
// Reading the property-list sprite sheet format: a "frames" dictionary of frame name -> geometry and a
// "metadata" dictionary naming the texture ("textureFileName", relative to the sheet's folder) and the
// layout of the frame entries ("format"):
//   0: numbers x, y, width, height, offsetX, offsetY, originalWidth, originalHeight;
//   1: strings frame "{{x,y},{w,h}}", offset "{x,y}", sourceSize "{w,h}";
//   2: as 1, plus the boolean rotated;
//   3: strings textureRect, spriteOffset, spriteSourceSize, the boolean textureRotated and an array of
//      alias names.
// A sheet without metadata is read as format 0 with the texture named after the sheet (".png"). A frame
// whose geometry holds a number that is NaN or infinite is left out like any unreadable frame.

#include <string>
#include <vector>

#include "services/engine/core/geometry.h"
#include "services/engine/core/value.h"

namespace engine {

struct SpriteSheetFrame {
    std::string name;
    Rect rect;
    bool rotated = false;
    Vec2 offset;
    Size originalSize;
    std::vector<std::string> aliases;
};

struct SpriteSheetContents {
    // As the sheet names it, relative to the sheet's folder.
    std::string textureFileName;
    std::vector<SpriteSheetFrame> frames;
};

// Reads the parsed property list of the sheet `sheetName` (used in log lines). Returns false, with a
// log line, when it has no frames dictionary or an unknown format; a frame entry that cannot be read is
// logged and left out.
bool readSpriteSheet(const ValueMap& root, const std::string& sheetName, SpriteSheetContents& out);

}  // namespace engine
