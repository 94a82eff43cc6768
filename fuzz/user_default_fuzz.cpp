// The settings store reading its file: every key the game uses, in every kind, then one change written
// back over what was read.
#include "fuzz_support.h"
#include "services/engine/storage/user_default.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    velmora_fuzz::restartProcess();
    velmora_fuzz::writeWritable("UserDefault.plist", velmora_fuzz::bytesOf(data, size));
    engine::UserDefault::destroyInstance();
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    for (const char* key : {"game_language", "volume_bgm", "volume_sfx", "game_downloaded", "intro_read",
                            "started", "exp_tutorial_shown", "give_starting_gold", "give_promo_glove",
                            "last_free_stamina_day", "auto_level_up", "show_shield_tutorial",
                            "dev_stagesUnlocked", "reward_code", "notification_payload"}) {
        settings->hasKey(key);
        settings->getBoolForKey(key);
        settings->getIntegerForKey(key);
        settings->getFloatForKey(key);
        settings->getDoubleForKey(key);
        settings->getStringForKey(key);
    }
    settings->setIntegerForKey("game_language", 1);
    return 0;
}
