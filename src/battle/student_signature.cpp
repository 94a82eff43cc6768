/*
 * Turns a student's name into the comic sound of its attacks and the sound file of its skill, by
 * comparing strings and keeping no state. playSkillSound asks skillSoundNameOf for the file and
 * stays silent when the answer is empty.
 */
#include "battle/student_signature.h"

#include "battle_ui/onomatopoeia.h"
#include "services/audio_manager.h"
#include "services/engine/core/log.h"

int attackOnomatopoeiaOf(const std::string& name, int otherwise) {
    if (name == "shujinkou") return static_cast<int>(Onomatopoeia::ShujinkouAttack);
    if (name == "umehara") return static_cast<int>(Onomatopoeia::UmeharaAttack);
    if (name == "tennis") return static_cast<int>(Onomatopoeia::TennisAttack);
    if (name == "cute") return static_cast<int>(Onomatopoeia::CuteAttack);
    if (name == "hara") return static_cast<int>(Onomatopoeia::HaraAttack);
    if (name == "yanki") return static_cast<int>(Onomatopoeia::YankiAttack);
    if (name == "tsundere") return static_cast<int>(Onomatopoeia::TsundereAttack);
    if (name == "suibu") return static_cast<int>(Onomatopoeia::SuibuAttack);
    if (name == "miriota") return static_cast<int>(Onomatopoeia::MiriotaAttack);
    return otherwise;
}

std::string skillSoundNameOf(const std::string& name) {
    if (name == "shujinkou") return "";
    // These two share one file instead of having their own.
    if (name == "tennis" || name == "miriota") return "skill_activate.mp3";
    // The file follows from the name, so "hara" gives "skill_hara.mp3", and a new student needs a
    // file named this way or a case above.
    return "skill_" + name + ".mp3";
}

void playSkillSound(const std::string& name) {
    const std::string sound = skillSoundNameOf(name);
    if (sound.empty()) return;
    engine::log("Playing ulti sound with name: %s", sound.c_str());
    AudioManager::getInstance()->playSoundEffect(sound, 0.f);
}
