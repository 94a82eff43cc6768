/*
 * Takes the default language and region from the LANG environment variable, once, when the
 * instance is made.
 */
#include "platform/device.h"

#include <cstdlib>

namespace platform {

Device::Device() : language_("en") {
    // A locale such as "ja_JP.UTF-8" or "zh_TW" gives language and region.
    const char* lang = std::getenv("LANG");
    if (!lang) return;
    const std::string locale(lang);
    const size_t cut = locale.find_first_of("_.@");
    const std::string code = locale.substr(0, cut);
    // Codes that name no language, as in "C.UTF-8", keep English and an empty region.
    if (code.size() < 2 || code == "C" || code == "POSIX") return;
    language_ = code;
    if (cut != std::string::npos && locale[cut] == '_') {
        // For "ja_JP.UTF-8", cut is 2 and end is 5, so the region is the 2 characters "JP".
        const size_t end = locale.find_first_of(".@", cut + 1);
        region_ = locale.substr(cut + 1, end == std::string::npos ? std::string::npos : end - cut - 1);
    }
}

}  // namespace platform
