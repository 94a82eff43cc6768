/*
 * Turns one entry element of a rules file into a filled record: battle numbers, level bonuses,
 * stage rewards or profile texts. Each reader starts from a default record and pulls children by
 * name through RulesEntry, which clamps numbers into the range passed here and logs missing
 * required elements. Optional blocks are tested with has() before child() is called, because
 * child() logs an element that is not there. The derived lengths (level_count, max_level) are
 * taken from the lists and so must come after the reads that fill them.
 */
#include "data/rules_records.h"

#include <algorithm>
#include <initializer_list>

namespace {

using Presence = RulesEntry::Presence;

// The list must hold at least one length, as std::min has no result for an empty one. Lengths 4,
// 4, 3, 4, 4 and 4 give 3, so an index below the result is valid in each of the lists.
int shortestLength(std::initializer_list<size_t> lengths) {
    return static_cast<int>(std::min(lengths));
}

void readLoot(const RulesEntry& list, std::vector<Loot>& out) {
    list.forEachChild([&out](const RulesEntry& item) {
        // A negative quantity is clamped to 0 and logged by the read, then dropped like a plain 0.
        // The name of a dropped item is not read, so a missing name there is not logged.
        const int quantity = item.integer("quantity", kCountRange);
        if (quantity > 0) out.emplace_back(item.text("name"), quantity);
    });
}

}  // namespace

StudentParameter readStudentParameter(const RulesEntry& entry) {
    StudentParameter p;
    p.image_name = entry.text("image_name");
    p.name = entry.text("name");
    entry.floats("range", p.range, kAmountRange);
    entry.floats("attacktime", p.attacktime, kAmountRange);
    entry.floats("cooltime", p.cooltime, kAmountRange);
    entry.ints("damage", p.damage, kScaledCountRange);
    entry.ints("cost", p.cost, kScaledCountRange);
    entry.ints("hp", p.hp, kScaledCountRange);

    p.skill_cost = entry.integer("skill_cost", kCountRange, Presence::Optional);
    p.skill_item = entry.optionalText("skill_item");
    if (entry.has("area_attack"))
        entry.child("area_attack").floats("circle", p.area_attack_circle, kAmountRange);
    if (entry.has("throw_attack")) {
        const RulesEntry throwAttack = entry.child("throw_attack");
        throwAttack.strings("image_name", p.throw_image_names);
        p.throw_speed = throwAttack.real("speed", kAmountRange);
    }
    entry.strings("attack_sound", p.attack_sounds, Presence::Optional);
    entry.ints("attack_onomato", p.attack_onomatopoeia, kCountRange, Presence::Optional);
    p.ulti_sound = entry.optionalText("ulti_sound");
    if (entry.has("debuff_blind"))
        entry.child("debuff_blind").floats("time", p.debuff_blind_time, kAmountRange);
    if (entry.has("debuff_slow")) {
        const RulesEntry slow = entry.child("debuff_slow");
        // A slow multiplies the speed by its ratio: above one it would speed the zombie up.
        slow.floats("ratio", p.debuff_slow_ratio, kFractionRange);
        slow.floats("time", p.debuff_slow_time, kAmountRange);
    }
    if (entry.has("debuff_dot")) {
        const RulesEntry dot = entry.child("debuff_dot");
        dot.ints("damage", p.debuff_dot_damage, kCountRange);
        dot.floats("time", p.debuff_dot_time, kAmountRange);
    }
    if (entry.has("debuff_stun")) entry.child("debuff_stun").floats("time", p.debuff_stun_time, kAmountRange);
    // Presence alone sets these two flags: the element's text is not looked at, so even one that
    // holds 0 turns the flag on.
    p.round_attack = entry.has("round_attack");
    p.recovery = entry.has("recovery");
    entry.strings("strong", p.strong, Presence::Optional);
    entry.strings("weak", p.weak, Presence::Optional);

    // Must stay below the six reads it measures. One list that is too short lowers the count for
    // the whole student, and a missing one, which appends nothing, makes it 0.
    p.level_count = shortestLength({p.range.size(), p.attacktime.size(), p.cooltime.size(), p.damage.size(),
                                    p.cost.size(), p.hp.size()});
    return p;
}

StudentLevelParameter readStudentLevelParameter(const RulesEntry& entry) {
    StudentLevelParameter p;
    entry.floats("range", p.range, kAmountRange);
    // Cooldowns are multiplied by (1 - speed bonus), which must not turn negative.
    entry.floats("speed", p.speed, kFractionRange);
    entry.floats("power", p.power, kAmountRange);
    entry.floats("hp", p.hp, kAmountRange);
    entry.ints("exp", p.exp, kCountRange);
    entry.ints("ascension_unlock", p.ascension_unlock, kCountRange);
    // Entry 0 stands for level 0, so 11 hit point entries give a top level of 10. Only hp is
    // counted; the other lists may be shorter.
    p.max_level = static_cast<int>(p.hp.size()) - 1;
    return p;
}

StageRewards readStageRewards(const RulesEntry& entry) {
    StageRewards rewards;
    rewards.experience = entry.integer("experience", kScaledCountRange);
    readLoot(entry.child("base"), rewards.base);
    readLoot(entry.child("once"), rewards.once);
    return rewards;
}

StudentProfile readStudentProfile(const RulesEntry& entry) {
    StudentProfile p;
    p.name = entry.text("name");
    p.name_primary = entry.text("name_primary");
    p.name_secondary = entry.text("name_secondary");
    p.name_first_romaji = entry.text("name_first_romaji");
    p.name_first_kanji = entry.text("name_first_kanji");
    p.name_last_romaji = entry.text("name_last_romaji");
    p.name_last_kanji = entry.text("name_last_kanji");
    p.intro = entry.text("intro");
    p.interests = entry.text("interests");
    p.likes = entry.text("likes");
    p.skill_name = entry.text("skill_name");
    p.skill_description = entry.text("skill_description");
    p.background = entry.text("background");
    return p;
}
