/*
 * Settles the language, loads its texts and answers lookups from them. The constructor runs both
 * steps once: chooseLanguage takes the stored value or falls back to the device, then
 * loadLanguageFile fills texts_ from the file named after that language. Lookups afterwards read
 * texts_, and fileParsed_ decides whether a missing key is worth a log line.
 */
#include "services/language_manager.h"

#include <cassert>
#include <cstdio>
#include <unordered_set>

#include "platform/device.h"
#include "services/engine/core/log.h"
#include "services/engine/storage/file_utils.h"
#include "services/engine/storage/user_default.h"
#include "services/language_file.h"

namespace {

std::string languageFilePath(const char* stem, const char* code) {
    char path[64];
    const int length = std::snprintf(path, sizeof path, "%s-%s.json", stem, code);
    // The longest path, "parameters/Interface-zh-Hant.json", has 33 characters, well within the 63
    // that fit before the terminator. A longer stem or code needs a larger buffer.
    assert(length > 0 && length < static_cast<int>(sizeof path));  // our own stem and codes
    return std::string(path, static_cast<size_t>(length));
}

}  // namespace

LanguageManager::LanguageManager() {
    // Must come first, since the file path is built from language_.
    chooseLanguage();
    loadLanguageFile();
}

void LanguageManager::chooseLanguage() {
    const int saved = engine::UserDefault::getInstance()->getIntegerForKey(kLanguageSettingKey, 0);
    // 0 is both the default for an absent setting and the value of None, so either one leads to
    // the device.
    if (saved == 0) {
        engine::log("LanguageManager: No previously saved locale, fetching...");
        chooseFromDevice();
        return;
    }
    if (!isPlayableGameLanguage(saved)) {
        engine::log("LanguageManager: Saved locale %i is not a known language, choosing it again...", saved);
        chooseFromDevice();
        return;
    }
    engine::log("LanguageManager: Saved locale: %i", saved);
    language_ = static_cast<GameLanguage>(saved);
}

void LanguageManager::chooseFromDevice() {
    const platform::Device& device = platform::Device::getInstance();
    language_ = gameLanguageForDevice(device.getLanguageCode(), device.getRegion());
    const char* code = gameLanguageCode(language_);
    switch (language_) {
        case GameLanguage::English:
            engine::log("LanguageManager: English (%s) Set.", code);
            break;
        case GameLanguage::Japanese:
            engine::log("LanguageManager: Japanese (%s) Set.", code);
            break;
        case GameLanguage::ChineseSimplified:
            engine::log("LanguageManager: Chinese Simplified (%s) Set.", code);
            break;
        case GameLanguage::ChineseTraditional:
            engine::log("LanguageManager: Chinese Traditional (%s) Set.", code);
            break;
        case GameLanguage::Spanish:
            engine::log("LanguageManager: Spanish (%s) Set.", code);
            break;
        case GameLanguage::None:
            engine::log("LanguageManager: Language (%s) not supported, using English instead.",
                        device.getLanguageCode().c_str());
            // Replaced before the store below, so English (1) is saved rather than None; the next
            // launch then takes English without asking the device again.
            language_ = GameLanguage::English;
            break;
    }
    engine::UserDefault::getInstance()->setIntegerForKey(kLanguageSettingKey, static_cast<int>(language_));
}

void LanguageManager::loadLanguageFile() {
    filePath_ = languageFilePath(kLanguageFileStem, gameLanguageCode(language_));
    std::string text;
    // Returning here leaves fileParsed_ false, so lookups give back their keys without logging
    // each one as missing.
    if (!engine::FileUtils::getInstance()->getContents(filePath_, text)) {
        engine::log("Language file not found! (%s)", filePath_.c_str());
        return;
    }
    // Kept apart from texts because a member without a text must still block later ones: for
    // {"a":1,"a":"x"} the second "a" is ignored and looking up "a" gives "a".
    std::unordered_set<std::string> seen;  // the first member of a name counts, whatever its value
    std::unordered_map<std::string, std::string> texts;
    const bool parsed =
        readLanguageFile(std::move(text), [&](const std::string& key, const std::string* value) {
            if (seen.insert(key).second && value) texts.emplace(key, *value);
        });
    // Members read before the fault went into the local map, which is dropped here, so texts_
    // never holds part of a file.
    if (!parsed) {
        engine::log("Language file parsing error! (%s)", filePath_.c_str());
        return;
    }
    fileParsed_ = true;
    texts_ = std::move(texts);
}

std::string LanguageManager::getStringForKey(const std::string& key) {
    const auto found = texts_.find(key);
    if (found != texts_.end()) return found->second;
    // The order of the two tests matters: a key is recorded as reported only when the file parsed,
    // and insert gives true just the first time.
    if (fileParsed_ && reportedMissing_.insert(key).second) {
        engine::log("LanguageManager: No text for key '%s' in %s", key.c_str(), filePath_.c_str());
    }
    return key;
}

std::string LanguageManager::getFontName(FontType type) const {
    return fontNameFor(type, language_);
}

std::string LanguageManager::getLanguageCode() const {
    return gameLanguageCode(language_);
}

bool LanguageManager::isInvertedScrolling() const {
    return isInvertedScrollingLanguage(language_);
}

std::string localizedText(const std::string& key) {
    return LanguageManager::getInstance()->getStringForKey(key);
}
