// The English language file through the language manager's creation, then lookups of present and
// absent keys.
#include "fuzz_support.h"
#include "services/language_manager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    velmora_fuzz::folders();
    velmora_fuzz::writeAsset("parameters/Interface-en.json", velmora_fuzz::bytesOf(data, size));
    LanguageManager::destroyInstance();
    LanguageManager* manager = LanguageManager::getInstance();
    for (const char* key : {"stamina", "confirmation_box_confirm", "game_over", "", "absent"}) {
        manager->getStringForKey(key);
    }
    return 0;
}
