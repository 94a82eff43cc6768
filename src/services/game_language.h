#pragma once
// The languages the game runs in, as stored under "game_language" in the settings store, and what each
// one implies: the code that names its files and whether paged reading runs right to left.

#include <string>

enum class GameLanguage : int {
    None = 0,  // nothing chosen yet; behaves like English
    English = 1,
    Japanese = 2,
    ChineseSimplified = 3,
    ChineseTraditional = 4,
    Spanish = 5,
};

// True for the values 1 to 5, the only ones the game runs in.
bool isPlayableGameLanguage(int value);

// "en", "ja", "zh-Hans", "zh-Hant" or "es"; None gives "en".
const char* gameLanguageCode(GameLanguage language);

// Japanese and both Chinese scripts read right to left.
bool isInvertedScrollingLanguage(GameLanguage language);

// The language for a device that reports this language code ("ja", "zh", ...) and region ("TW", ...),
// or None when the game does not offer that language. Chinese is traditional for Taiwan and Hong Kong,
// simplified elsewhere. Case does not matter.
GameLanguage gameLanguageForDevice(const std::string& languageCode, const std::string& region);
