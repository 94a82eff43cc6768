/*
 * Translates a game language between the integer kept in the settings store, the code that names
 * its files, and the language and region a device reports. The functions hold no state and depend
 * on nothing but their arguments.
 */
#include "services/game_language.h"

#include <algorithm>
#include <cctype>

namespace {

std::string lowered(std::string text) {
    // The lambda takes an unsigned char because std::tolower is undefined for negative values,
    // which a plain char can hold.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

bool isPlayableGameLanguage(int value) {
    // Relies on English being the lowest playable value and Spanish the highest, so a language
    // added after Spanish has to move the upper bound. None (0) fails the test.
    return value >= static_cast<int>(GameLanguage::English) &&
           value <= static_cast<int>(GameLanguage::Spanish);
}

const char* gameLanguageCode(GameLanguage language) {
    switch (language) {
        case GameLanguage::Japanese:
            return "ja";
        case GameLanguage::ChineseSimplified:
            return "zh-Hans";
        case GameLanguage::ChineseTraditional:
            return "zh-Hant";
        case GameLanguage::Spanish:
            return "es";
        case GameLanguage::None:
        case GameLanguage::English:
            break;
    }
    return "en";
}

bool isInvertedScrollingLanguage(GameLanguage language) {
    return language == GameLanguage::Japanese || language == GameLanguage::ChineseSimplified ||
           language == GameLanguage::ChineseTraditional;
}

GameLanguage gameLanguageForDevice(const std::string& languageCode, const std::string& region) {
    const std::string code = lowered(languageCode);
    if (code == "en") return GameLanguage::English;
    if (code == "ja") return GameLanguage::Japanese;
    if (code == "es") return GameLanguage::Spanish;
    if (code == "zh") {
        const std::string place = lowered(region);
        // Region matters for Chinese alone: "TW" is lowered to "tw" and gives traditional, while
        // an empty region gives simplified.
        return place == "tw" || place == "hk" ? GameLanguage::ChineseTraditional
                                              : GameLanguage::ChineseSimplified;
    }
    return GameLanguage::None;
}
