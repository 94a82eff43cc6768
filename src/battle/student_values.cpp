// A student's numbers, derived afresh from its rules records on every use (the records themselves are
// found again only when the name or the tables change).

#include "battle/student.h"
#include "data/game_control.h"
#include "data/list_entry.h"
#include "data/record_lookup.h"

namespace {

// Replaces the table's range during the "tennis" and "miriota" ultimates; level and bonus play no
// part then.
constexpr float kUltimateRange = 2000.f;

}  // namespace

// Name and records must change together: the old pointers lead to the former character, and
// clearing them forces a new search on the next use. Assigning `name` alone would keep the old
// numbers.
void Student::setCharacter(const std::string& character) {
    name = character;
    records = FoundRecords();
}

void Student::findRecords() const {
    const unsigned long long version = GameControl::studentTablesVersion();
    const size_t parameterCount = GameControl::student_parameters.size();
    const size_t levelCount = GameControl::student_level_parameters.size();
    // The pointers lead into the tables themselves, so they are kept only while the version and
    // both record counts are as they were. A change that leaves the counts alone is noticed
    // through the version only.
    if (records.parameter && records.tablesVersion == version && records.parameterCount == parameterCount &&
        records.levelCount == levelCount)
        return;
    records.parameter = &recordOf(GameControl::student_parameters, name);
    records.level = &recordOf(GameControl::student_level_parameters, name);
    records.tablesVersion = version;
    records.parameterCount = parameterCount;
    records.levelCount = levelCount;
}

const StudentParameter& Student::parameter() const {
    findRecords();
    return *records.parameter;
}

const StudentLevelParameter& Student::levelParameter() const {
    findRecords();
    return *records.level;
}

// Picks the entry for attack and cooldown times. For "miriota" that is the skin, 0 to 2, so her
// timing follows the unlocks and not her level.
int Student::timingIndex() const {
    return is("miriota") ? getAstralSpriteSkin() : level;
}

float Student::getRange() const {
    if (ultimateActive && (is("tennis") || is("miriota"))) return kUltimateRange;
    // Two levels meet here: `level` picks the battle value and `characterLevel` the bonus on top.
    // A range of 200 with a bonus of 0.1 gives 220. Damage and HP are built the same way.
    return entryOrZero(parameter().range, level) *
           (1.f + entryOrZero(levelParameter().range, characterLevel));
}

float Student::getAttackTime() const {
    return entryOrZero(parameter().attacktime, timingIndex());
}

float Student::getCooldownTime() const {
    if (ultimateActive && is("miriota")) return 0.f;
    // The speed bonus shortens the wait, hence the minus: 2 seconds at 0.25 become 1.5.
    return entryOrZero(parameter().cooltime, timingIndex()) *
           (1.f - entryOrZero(levelParameter().speed, characterLevel));
}

float Student::getDamage() const {
    return static_cast<float>(entryOrZero(parameter().damage, level)) *
           (1.f + entryOrZero(levelParameter().power, characterLevel));
}

int Student::getMaxHP() const {
    // The fraction is cut off after the bonus: 105 with a bonus of 0.1 is 115.5 and gives 115.
    return static_cast<int>(static_cast<float>(entryOrZero(parameter().hp, level)) *
                            (1.f + entryOrZero(levelParameter().hp, characterLevel)));
}

// Zero has a meaning of its own: recoveryToStudent takes it, without a round attack, as
// single-target healing.
float Student::getSplashRadius() const {
    return entryOrZero(parameter().area_attack_circle, level);
}
float Student::getDebuffDotTime() const {
    return entryOrZero(parameter().debuff_dot_time, level);
}
int Student::getDebuffDotDamage() const {
    return entryOrZero(parameter().debuff_dot_damage, level);
}
float Student::getDebuffSlowTime() const {
    return entryOrZero(parameter().debuff_slow_time, level);
}
float Student::getDebuffSlowRatio() const {
    return entryOrZero(parameter().debuff_slow_ratio, level);
}
float Student::getDebuffBlindTime() const {
    return entryOrZero(parameter().debuff_blind_time, level);
}
float Student::getDebuffStunTime() const {
    return entryOrZero(parameter().debuff_stun_time, level);
}
std::string Student::getThrowImageName() const {
    return entryOrZero(parameter().throw_image_names, level);
}
float Student::getThrowSpeed() const {
    return parameter().throw_speed;
}
bool Student::isRoundAttack() const {
    return parameter().round_attack;
}
bool Student::isRecovery() const {
    return parameter().recovery;
}
// A count, so the highest level index is one less; getUpgradeCost relies on this.
int Student::getMaxLevel() const {
    return parameter().level_count;
}
std::string Student::getImageName() const {
    return parameter().image_name;
}
std::string Student::getAttackSoundName() const {
    // The first sound serves at every level.
    return entryOrZero(parameter().attack_sounds, 0);
}
int Student::getSkillCost() const {
    return parameter().skill_cost;
}
std::string Student::getSkillItem() const {
    return parameter().skill_item;
}

int Student::getAstralSpriteSkin() const {
    if (!is("miriota")) return 0;
    const GameControl* control = GameControl::getInstance();
    // Asked first, so it wins when both are unlocked. The result is also the index used by
    // timingIndex, so renumbering the skins would change the attack and cooldown times too.
    if (control->isUnlockedM27()) return 2;
    if (control->isUnlockedSigSauer()) return 1;
    return 0;
}
