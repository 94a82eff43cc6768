#pragma once
// Everything that depends on the player's language: which of the five languages the game runs in, the
// display text of each text key, the font file of each kind of label, the code other parts put into the
// paths of per-language files, and whether paged reading runs right to left.
//
// The language is settled on the first launch from the device's language and region and kept under
// "game_language" in the settings store; later launches take the stored value (a value written by hand
// takes effect at the next launch). A stored value outside 1 to 5 is not a language: the choice is made
// again from the device and stored. Creation then reads "parameters/Interface-<code>.json" through the
// file utilities' search paths (a downloaded copy in the writable folder wins) and keeps its texts for
// the life of the process. A missing file is logged as not found, one that is there but does not parse
// (see language_file.h) as a parsing error; the game goes on without texts either way.
//
// Text lookup is exact (byte for byte, case-sensitive); when a file holds a key twice the first one
// counts. A key without a string text gives the key itself, so a gap shows on screen instead of a blank;
// a missing key in a file that parsed is logged once per key. Main thread only.

#include <set>
#include <string>
#include <unordered_map>

#include "services/engine/core/singleton.h"
#include "services/font_type.h"
#include "services/game_language.h"

class LanguageManager : public engine::Singleton<LanguageManager> {
  public:
    // getInstance() creates the manager on the first call (which chooses the language and reads its file);
    // the settings store and the file utilities must be set up before. destroyInstance() drops it so the
    // next getInstance() starts afresh; tests use it as a restart.

    // The display text stored under `key` in the language file (see above for a missing key).
    std::string getStringForKey(const std::string& key);
    // The bare font file name for labels of this kind in the current language.
    std::string getFontName(FontType type) const;
    // "en", "ja", "zh-Hans", "zh-Hant" or "es".
    std::string getLanguageCode() const;
    // True for Japanese and both Chinese scripts: paged reading runs right to left.
    bool isInvertedScrolling() const;

    static constexpr const char* kLanguageSettingKey = "game_language";
    static constexpr const char* kLanguageFileStem = "parameters/Interface";

  private:
    friend class engine::Singleton<LanguageManager>;
    LanguageManager();
    void chooseLanguage();
    void chooseFromDevice();
    void loadLanguageFile();

    GameLanguage language_ = GameLanguage::None;
    std::string filePath_;
    bool fileParsed_ = false;
    std::unordered_map<std::string, std::string> texts_;
    std::set<std::string> reportedMissing_;
};

// The text of `key` in the player's language: the shortcut every screen uses.
std::string localizedText(const std::string& key);
