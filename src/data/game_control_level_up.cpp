// GameControl: what a level-up gives, and which student the automatic level-up picks next.
#include "data/game_control.h"
#include "data/record_lookup.h"
#include "data/student_level_stats.h"
#include "services/engine/core/log.h"
#include "services/language_manager.h"
#include "services/printed_number.h"

namespace {

// The level miriota leaves when her Sig Sauer comes.
constexpr int kSigSauerLevel = 2;

// The protagonist levels from his own pool; the class representative and empty seats never level.
bool paidFromSharedExperience(const std::string& name) {
    // A name not listed here counts as paying from the shared pool, so a new character who must
    // not do so has to be added.
    return name != "shujinkou" && name != "nakamura" && name != "generic";
}

// The text key of the perk the level-up from `level` brings, or "" for none.
std::string perkKey(GameControl& game, const std::string& name, int level) {
    // This has a lasting effect besides the text: it calls unlockSigSauer, and the
    // isUnlockedSigSauer test keeps that from being repeated. Returning here also means that no
    // ascension perk is named for this level-up.
    if (name == "miriota" && level == kSigSauerLevel && !game.isUnlockedSigSauer()) {
        game.unlockSigSauer();
        return "perk_sig_sauer_unlocked";
    }
    std::string perk;
    bool earlierOpen = false;
    for (const int unlock : recordOf(GameControl::student_level_parameters, name).ascension_unlock) {
        // Unlock numbers run one above stored levels, so reaching level + 1 opens the unlock
        // numbered level + 2. With unlocks 5 and 10, level 3 matches 5 with nothing open before it
        // and gives "one"; level 8 has already passed 5, matches 10 and gives "two". The list has
        // to ascend, because only entries ahead of the match can set earlierOpen.
        if (unlock - 1 <= level) earlierOpen = true;
        if (unlock == level + 2)
            perk = earlierOpen ? "perk_ascension_two_unlocked" : "perk_ascension_one_unlocked";
    }
    return perk;
}

}  // namespace

std::map<std::string, std::string> GameControl::getLevelUpInformation(const std::string& name) {
    std::map<std::string, std::string> details;
    const int level = getCharacterCurrentExpLevel(name);
    const int maxLevel = getCharacterMaxExpLevel(name);
    // Stopping here also keeps level + 1 below within the student's maximum.
    if (level >= maxLevel) {
        engine::log("No level up gains, character already at max level.");
        return details;
    }
    engine::log("Retrieving level up gains from: %s(%i/%i)", name.c_str(), level, maxLevel);

    const StudentLevelStats now = studentLevelStats(name, level);
    const StudentLevelStats next = studentLevelStats(name, level + 1);
    const bool heals = name == "nakamura" || name == "hara";
    if (next.power != now.power) {
        details[localizedText(heals ? "level_up_box_stat_heal" : "level_up_box_stat_attack")] =
            printedNumber("+%i", next.power - now.power);
    }
    // Subtracted the other way round from the other stats, because a shorter cooldown is the gain:
    // 1.5 to 1.25 gives 0.25, shown as "-0.250s".
    const float cooldownGain = now.cooldown - next.cooldown;
    if (cooldownGain != 0.f) {
        details[localizedText("level_up_box_stat_attack_speed")] =
            printedNumber("-%.3fs", static_cast<double>(cooldownGain));
    }
    if (next.range != now.range)
        details[localizedText("level_up_box_stat_range")] = printedNumber("+%i", next.range - now.range);
    if (next.hp != now.hp)
        details[localizedText("level_up_box_stat_hp")] = printedNumber("+%i", next.hp - now.hp);

    const std::string perk = perkKey(*this, name, level);
    // The key is fixed while the stat keys are translated labels, so a caller can find the perk in
    // any language.
    if (!perk.empty()) details["PERK"] = localizedText(perk);
    return details;
}

// Picks the lowest-level student whose next level the shared experience can pay for, and spends
// nothing. With 100 experience, a level 1 student priced 120 is passed over and a level 2 student
// priced 60 beats a level 3 one priced 80. With no candidate the name is empty and the price is
// kNoLevelUpPrice.
std::pair<std::string, int> GameControl::isLevelUpAvailableForAnyChar() const {
    std::pair<std::string, int> choice(std::string(), kNoLevelUpPrice);
    int choiceLevel = 0;
    const int experience = getCurrentExperience();
    for (const std::string& name : getUnlockedCharacters()) {
        if (!paidFromSharedExperience(name)) continue;
        const int level = getCharacterCurrentExpLevel(name);
        if (level >= getCharacterMaxExpLevel(name)) continue;
        const int price = levelUpPrice(name, level);
        if (price > experience) continue;
        // The strict comparison leaves a tie with the student listed first; choiceLevel means
        // nothing until a name has been chosen.
        if (choice.first.empty() || level < choiceLevel) {
            choice = {name, price};
            choiceLevel = level;
        }
    }
    return choice;
}
