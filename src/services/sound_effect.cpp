/*
 * Finds a sound effect's file name by its position in a table, so the table must keep the
 * enumeration's order, and a new effect needs both an entry and a larger array size.
 */
#include "services/sound_effect.h"

#include <array>

std::string getSoundEffectFileName(SoundEffect effect) {
    // Indexed by the enumeration's value.
    static const std::array<const char*, 15> kFiles = {
        "ascension.mp3",       "resurrection.mp3",     "override.mp3",
        "flask_container.mp3", "daisetsu_fainted.mp3", "funatsu_strong_attack.mp3",
        "zombie_attack.mp3",   "zombie_spawn.mp3",     "boss_spawn.mp3",
        "zombie_defeated.mp3", "nakamura_damaged.mp3", "skill_nakamura.mp3",
        "explosion.mp3",       "level_up.mp3",         "exotic_matter_drop.mp3",
    };
    const int index = static_cast<int>(effect);
    // An enumeration with an int base can hold other values after a cast, so both ends are
    // checked: 14 gives the last name, -1 and 15 give "".
    if (index < 0 || index >= static_cast<int>(kFiles.size())) return std::string();
    return kFiles[static_cast<size_t>(index)];
}
