#pragma once
// A fixture for checks of the shipped texts as the game draws them: the build's assets (see
// sprite_assets_test.h), fonts found through the asset folders, and the language chosen by a case
// (`useLanguage`), with the language, the settings and the measured texts dropped afterwards.

#include "services/engine/storage/file_utils.h"
#include "services/engine/storage/user_default.h"
#include "services/engine/text/font_resolver.h"
#include "services/engine/text/text_layout_cache.h"
#include "services/game_language.h"
#include "services/language_manager.h"
#include "support/sprite_assets_test.h"

namespace velmora_test {

class ShippedTextTest : public SpriteAssetsTest {
  protected:
    void SetUp() override {
        SpriteAssetsTest::SetUp();
        engine::FontResolver::getInstance().setPathResolver([](const std::string& name) {
            return engine::FileUtils::getInstance()->fullPathForFilename(name);
        });
    }
    void TearDown() override {
        LanguageManager::destroyInstance();
        engine::UserDefault::destroyInstance();
        engine::TextLayoutCache::shared().clear();
        engine::FontResolver::getInstance().reset();
        SpriteAssetsTest::TearDown();
    }
    // The game's language from now on, as a player's choice in the settings.
    static void useLanguage(GameLanguage language) {
        LanguageManager::destroyInstance();
        engine::UserDefault::getInstance()->setIntegerForKey(LanguageManager::kLanguageSettingKey,
                                                             static_cast<int>(language));
    }
};

}  // namespace velmora_test
