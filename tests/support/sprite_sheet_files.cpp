/*
 * Builds a sheet's property list as text with a plain grey PNG to match, and formats the names of
 * chapter sheets and pages. writeSpriteSheet places the frames in one row, gathering the entries
 * and the texture's size in the same pass, then saves the picture only once the list has been
 * written. The name helpers touch no disk; chapterSheet leaves out the extension, as the sheet
 * argument expects, while chapterPage includes it.
 */
#include "support/sprite_sheet_files.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "services/engine/assets/image.h"
#include "support/test_paths.h"

namespace velmora_test {
namespace {

// Pixels kept before the first frame, between neighbours and around the row's outer edges.
constexpr int kPadding = 2;

std::string rect(int x, int y, int w, int h) {
    return "{{" + std::to_string(x) + "," + std::to_string(y) + "},{" + std::to_string(w) + "," +
           std::to_string(h) + "}}";
}

}  // namespace

bool writeSpriteSheet(const std::string& folder, const std::string& sheet,
                      const std::vector<SheetFrame>& frames) {
    const std::filesystem::path plist = std::filesystem::path(folder) / (sheet + ".plist");
    // The bare file name, without the sheet's folders, because the picture is saved beside the
    // list.
    const std::string texture = plist.stem().string() + ".png";
    std::error_code failure;
    std::filesystem::create_directories(plist.parent_path(), failure);
    // The error code decides, since create_directories also returns false when the folder already
    // exists.
    if (failure) return false;
    std::string entries;
    int x = kPadding;
    int height = 1;
    for (const SheetFrame& frame : frames) {
        entries += "<key>" + frame.name + "</key><dict><key>frame</key><string>" +
                   rect(x, kPadding, frame.width, frame.height) +
                   "</string><key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
                   "<key>sourceColorRect</key><string>" +
                   rect(0, 0, frame.width, frame.height) + "</string><key>sourceSize</key><string>{" +
                   std::to_string(frame.width) + "," + std::to_string(frame.height) + "}</string></dict>";
        // Frames 10 and 20 wide start at x 2 and 14 and leave x at 36, which is the texture's
        // width with the right-hand padding included.
        x += frame.width + kPadding;
        height = std::max(height, frame.height + 2 * kPadding);
    }
    // With no frames the picture is still valid, 2 by 1 pixels.
    const int width = std::max(x, 1);
    return writeFile(
               plist.string(),
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict><key>frames</key>"
               "<dict>" +
                   entries +
                   "</dict><key>metadata</key><dict><key>format</key><integer>2</integer>"
                   "<key>realTextureFileName</key><string>" +
                   texture + "</string><key>size</key><string>{" + std::to_string(width) + "," +
                   std::to_string(height) + "}</string><key>textureFileName</key><string>" + texture +
                   "</string></dict></dict></plist>") &&
           engine::Image(width, height, engine::Color4B(200, 200, 200, 255))
               .savePng((plist.parent_path() / texture).string());
}

std::string chapterSheet(const std::string& code, const std::string& name, int number) {
    char path[160];
    std::snprintf(path, sizeof(path), "spritemaps/%s-%s-MangaSpriteMap-%04d", code.c_str(), name.c_str(),
                  number);
    return path;
}

std::string chapterPage(const std::string& name, int page) {
    return "Manga-" + name + "/" + std::to_string(page) + ".png";
}

}  // namespace velmora_test
