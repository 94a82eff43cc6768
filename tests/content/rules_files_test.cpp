// Structure and consistency of the campaign's rules files as the build ships them: every file parses,
// every character and course has its entries, per-stage and per-level lists agree with each other and
// across files, and numbers stay where the game's rules need them. Failures name the file and entry.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "content/rules_file.h"

using content_test::RulesFile;
using tinyxml2::XMLElement;

namespace {

constexpr int kClassLives = 10;    // the room's lives, which "nakamura"'s hit points stand for
constexpr int kFighterStages = 3;  // first placed + two ascensions; also "miriota"'s three weapons
constexpr int kMinimumMaxLevel = 10;

// The two keys left out have a single stage and no level bonuses, so the checks of stage counts
// and bonuses branch on this.
bool isFighter(const std::string& key) {
    return key != "nakamura" && key != "generic";
}

std::string where(const RulesFile& file, const std::string& key) {
    return file.name + ", entry '" + key + "'";
}

// Opens a file and stops the calling test with the file's name when it does not parse.
#define OPEN_RULES_FILE(var, name)                \
    auto var = content_test::openRulesFile(name); \
    ASSERT_TRUE(var->problem.empty()) << var->problem

template <typename T>
bool nonDecreasing(const std::vector<T>& values) {
    // Equal neighbours pass: {3, 3, 5} is accepted, {3, 5, 4} is not.
    return std::is_sorted(values.begin(), values.end());
}

template <typename T>
bool strictlyIncreasing(const std::vector<T>& values) {
    // Looks for the first neighbouring pair that does not rise, so {1, 2, 2} fails on the pair 2,
    // 2. Empty and one-element lists pass.
    return std::adjacent_find(values.begin(), values.end(), [](T a, T b) { return a >= b; }) == values.end();
}

// Compares in both directions: repeated keys, expected keys that are missing, and present keys
// that nobody expects. The failures are non-fatal, so one run lists all differences, and callers
// that go on must skip missing entries themselves.
void expectKeysExactly(const RulesFile& file, const content_test::KeyedEntries& index,
                       const std::vector<std::string>& expected) {
    for (const auto& key : index.duplicates)
        ADD_FAILURE() << file.name << " has more than one entry for '" << key << "'";
    for (const auto& key : expected)
        EXPECT_EQ(index.byKey.count(key), 1u) << file.name << " has no entry '" << key << "'";
    // Walks `order` rather than the map, so unknown entries are reported in the order they have in
    // the file.
    for (const auto& key : index.order) {
        EXPECT_NE(std::find(expected.begin(), expected.end(), key), expected.end())
            << file.name << " has an unknown entry '" << key << "'";
    }
}

// A whole-number value of Configuration.xml, or nothing when the entry is missing or malformed.
std::optional<int> configurationValue(const RulesFile& configuration, const std::string& id) {
    // If an id occurs twice, the first entry counts, because that is the one the index keeps.
    const auto index = content_test::indexByAttribute(content_test::rootEntries(configuration.doc), "id");
    const auto entry = index.byKey.find(id);
    if (entry == index.byKey.end()) return std::nullopt;
    // A missing <value> becomes empty text, which parseInt refuses, so both faults end as the same
    // empty result.
    return content_test::parseInt(content_test::childText(entry->second, {"value"}).value_or(""));
}

std::vector<std::string> allRulesFiles() {
    std::vector<std::string> names = {"Configuration.xml", "Stamina.xml", "StudentParameters.xml",
                                      "StudentParametersLevelUp.xml", "StageRewards.xml"};
    for (const auto& code : content_test::languageCodes())
        names.push_back("StudentProfiles-" + code + ".xml");
    return names;
}

TEST(RulesFiles, EveryFileParses) {
    for (const auto& name : allRulesFiles()) {
        // Unlike OPEN_RULES_FILE, this does not stop at the first bad file, so all ten files are
        // tried and each failure is printed.
        auto file = content_test::openRulesFile(name);
        EXPECT_TRUE(file->problem.empty()) << file->problem;
    }
}

// ---- Configuration.xml ----------------------------------------------------------------------------

TEST(Configuration, EveryValueIsPresentOnceAndInRange) {
    OPEN_RULES_FILE(file, "Configuration.xml");
    // `isReal` picks the parser: when it is false, "2.0" is refused because parseInt must consume
    // the whole text. The limits are doubles so that both kinds share one comparison.
    struct Rule {
        const char* id;
        bool isReal;
        double min, max;
    };
    const Rule rules[] = {
        {"continue_cost", false, 1, 100000},
        {"stage_unlock_cost", false, 1, 100000},
        {"container_capacity", false, 1, 10000},
        {"durability_per_glove", false, 1, 1000},
        {"starting_gold", false, 0, 100000},
        {"glove_cost_reduction", true, 0.01, 0.9},  // a reduction of 1 would make students free
        {"daily_free_stamina", false, 0, 1000},
        {"max_stamina", false, 1, 1000},
        {"seconds_per_stamina", false, 1, 86400},
        {"replay_experience_multiplier", true, 0, 1},
    };
    const auto index = content_test::indexByAttribute(content_test::rootEntries(file->doc), "id");
    std::vector<std::string> ids;
    // The expected ids come from the same table, so adding a rule also makes its entry required,
    // and an entry without a rule is reported as unknown.
    for (const auto& rule : rules) ids.push_back(rule.id);
    expectKeysExactly(*file, index, ids);

    for (const auto& rule : rules) {
        SCOPED_TRACE(where(*file, rule.id));
        const auto entry = index.byKey.find(rule.id);
        // A missing entry has already been reported by expectKeysExactly; skipping it keeps the
        // end iterator from being dereferenced.
        if (entry == index.byKey.end()) continue;
        const auto text = content_test::childText(entry->second, {"value"});
        // A fatal check inside the test body ends the whole test, so the rules after this one are
        // not examined in that run.
        ASSERT_TRUE(text) << "no <value>";
        std::optional<double> value;
        if (rule.isReal) {
            // The parsed number goes into one optional double, which stays empty when either
            // parser refuses, so the check below covers both.
            if (const auto real = content_test::parseFloat(*text)) value = *real;
        } else if (const auto whole = content_test::parseInt(*text)) {
            value = *whole;
        }
        ASSERT_TRUE(value) << "'" << *text << "' is not " << (rule.isReal ? "a number" : "a whole number");
        EXPECT_GE(*value, rule.min);
        EXPECT_LE(*value, rule.max);
    }
}

// ---- Stamina.xml ----------------------------------------------------------------------------------

TEST(Stamina, EveryCourseCostsAnAffordableAmountThatRisesGently) {
    OPEN_RULES_FILE(file, "Stamina.xml");
    const auto index = content_test::indexByAttribute(content_test::rootEntries(file->doc), "id");
    expectKeysExactly(*file, index, content_test::courseIds());

    OPEN_RULES_FILE(configuration, "Configuration.xml");
    // The limit comes from the shipped configuration rather than a constant, so lowering
    // max_stamina can make this test fail without a change to Stamina.xml.
    const auto maxStamina = configurationValue(*configuration, "max_stamina");
    ASSERT_TRUE(maxStamina) << configuration->name << " has no whole-number max_stamina to compare with";
    std::vector<int> costs;
    for (const auto& id : content_test::courseIds()) {
        SCOPED_TRACE(where(*file, id));
        const auto entry = index.byKey.find(id);
        if (entry == index.byKey.end()) continue;
        const auto cost =
            content_test::parseInt(content_test::childText(entry->second, {"cost"}).value_or(""));
        ASSERT_TRUE(cost) << "no whole-number <cost>";
        EXPECT_GT(*cost, 0);
        EXPECT_LE(*cost, *maxStamina)
            << "a full stamina bar (Configuration.xml max_stamina) cannot pay for it";
        // Costs are collected in campaign order, which the final check relies on; a course without
        // an entry adds nothing, so its neighbours are compared directly.
        costs.push_back(*cost);
    }
    EXPECT_TRUE(nonDecreasing(costs)) << file->name << ": stamina costs fall somewhere along the campaign";
}

// ---- StudentParameters.xml ------------------------------------------------------------------------

struct StageLists {
    // These are parallel lists: index 0 holds the values of the first placement, 1 and 2 those
    // after the ascensions.
    std::vector<float> range, attacktime, cooltime;
    std::vector<int> damage, cost, hp;
};

using RealList = std::pair<const char*, std::vector<float>*>;
using WholeList = std::pair<const char*, std::vector<int>*>;

// Reads required list elements of an entry; fails the caller's check naming the first one missing.
testing::AssertionResult readLists(const XMLElement* entry, std::initializer_list<RealList> reals,
                                   std::initializer_list<WholeList> whole) {
    // The lists are written through the pointers as they are parsed, so after a failure the ones
    // read earlier are filled and the rest are untouched. Callers therefore assert on the result
    // before using any of them.
    for (const auto& [name, list] : reals) {
        const auto values = content_test::parseFloatList(content_test::childText(entry, {name}).value_or(""));
        if (!values)
            return testing::AssertionFailure() << "<" << name << "> is missing or not a list of numbers";
        *list = *values;
    }
    for (const auto& [name, list] : whole) {
        // One fractional piece spoils a whole-number list: "10,12.5" is refused altogether.
        const auto values = content_test::parseIntList(content_test::childText(entry, {name}).value_or(""));
        if (!values)
            return testing::AssertionFailure()
                   << "<" << name << "> is missing or not a list of whole numbers";
        *list = *values;
    }
    return testing::AssertionSuccess();
}

testing::AssertionResult readStageLists(const XMLElement* entry, StageLists& out) {
    return readLists(entry,
                     {{"range", &out.range}, {"attacktime", &out.attacktime}, {"cooltime", &out.cooltime}},
                     {{"damage", &out.damage}, {"cost", &out.cost}, {"hp", &out.hp}});
}

// `ok` is a plain function pointer, so only lambdas without captures fit, and callers must name T,
// since a lambda's conversion to a pointer takes no part in template deduction.
template <typename T>
void expectAll(const std::vector<T>& values, const char* list, bool (*ok)(T), const char* rule) {
    for (std::size_t i = 0; i < values.size(); ++i)
        EXPECT_TRUE(ok(values[i])) << list << "[" << i << "] = " << values[i] << " " << rule;
}

// Fatal checks here return from this helper only, so the calling loop still goes on to the next
// character.
void checkStudentEntry(const RulesFile& file, const std::string& key, const XMLElement* entry) {
    SCOPED_TRACE(where(file, key));
    EXPECT_TRUE(content_test::childText(entry, {"image_name"}).has_value()) << "no <image_name>";

    StageLists lists;
    ASSERT_TRUE(readStageLists(entry, lists));
    // The first list's length is the yardstick for the others. The list parser never returns an
    // empty list, so it is at least 1.
    const std::size_t stages = lists.range.size();
    for (std::size_t size : {lists.attacktime.size(), lists.cooltime.size(), lists.damage.size(),
                             lists.cost.size(), lists.hp.size()}) {
        EXPECT_EQ(size, stages) << "the per-stage lists have different lengths";
    }
    EXPECT_EQ(stages, isFighter(key) ? std::size_t(kFighterStages) : std::size_t(1));

    // These first rules hold for every character and let range and damage be 0; fighters get
    // stricter limits on both further down.
    expectAll<float>(
        lists.range, "range", [](float v) { return v >= 0; }, "is negative");
    expectAll<float>(
        lists.attacktime, "attacktime", [](float v) { return v > 0 && v <= 5; }, "is outside (0, 5] s");
    expectAll<float>(
        lists.cooltime, "cooltime", [](float v) { return v > 0 && v <= 10; }, "is outside (0, 10] s");
    expectAll<int>(
        lists.damage, "damage", [](int v) { return v >= 0; }, "is negative");
    expectAll<int>(
        lists.cost, "cost", [](int v) { return v >= 0; }, "is negative");
    expectAll<int>(
        lists.hp, "hp", [](int v) { return v > 0; }, "is not positive");

    if (isFighter(key)) {
        expectAll<float>(
            lists.range, "range", [](float v) { return v > 0; }, "leaves a fighter no reach");
        expectAll<int>(
            lists.damage, "damage", [](int v) { return v > 0; }, "leaves a fighter harmless");
        // A cost of 0 at a later stage means the ascension is never offered.
        for (std::size_t stage = 1; stage < lists.cost.size(); ++stage)
            EXPECT_GT(lists.cost[stage], 0) << "ascension " << stage << " costs nothing";
        // Stages are compared with their neighbours, so damage {10, 15, 15} passes and {10, 8, 20}
        // fails.
        EXPECT_TRUE(nonDecreasing(lists.damage)) << "an ascension lowers the damage";
        EXPECT_TRUE(nonDecreasing(lists.hp)) << "an ascension lowers the hit points";
    }

    // Optional lists read per ascension stage must cover every stage.
    struct OptionalList {
        // `parent` switches the row on: an entry without that element skips it, while one that has
        // it must also have the child.
        const char* parent;
        const char* child;
        bool numeric;
    };
    // For a fighter with three stages, <debuff_slow> needs three times and three ratios, such as
    // "0.5,0.4,0.3".
    const OptionalList perStage[] = {{"area_attack", "circle", true}, {"debuff_dot", "time", true},
                                     {"debuff_dot", "damage", true},  {"debuff_slow", "time", true},
                                     {"debuff_slow", "ratio", true},  {"debuff_blind", "time", true},
                                     {"debuff_stun", "time", true},   {"throw_attack", "image_name", false}};
    for (const auto& list : perStage) {
        if (entry->FirstChildElement(list.parent) == nullptr) continue;
        const std::string name = std::string(list.parent) + "/" + list.child;
        const auto text = content_test::childText(entry, {list.parent, list.child});
        ASSERT_TRUE(text) << "<" << name << "> is missing or empty";
        EXPECT_EQ(content_test::splitList(*text).size(), stages)
            << "<" << name << "> does not have one entry per stage";
        // Image names are only counted; the numeric rules below do not apply to them.
        if (!list.numeric) continue;
        const auto values = content_test::parseFloatList(*text);
        ASSERT_TRUE(values) << "<" << name << "> is not a list of numbers";
        expectAll<float>(
            *values, name.c_str(), [](float v) { return v > 0; }, "is not positive");
        // Together with the positive check above, this leaves only ratios strictly between 0 and
        // 1.
        if (name == "debuff_slow/ratio") {
            expectAll<float>(
                *values, name.c_str(), [](float v) { return v < 1; }, "does not slow");
        }
    }
    if (entry->FirstChildElement("throw_attack") != nullptr) {
        // The speed is a single number for all stages, so it is read on its own rather than
        // through the table; a list such as "300,400" would be refused.
        const auto speed =
            content_test::parseFloat(content_test::childText(entry, {"throw_attack", "speed"}).value_or(""));
        ASSERT_TRUE(speed) << "<throw_attack> has no numeric <speed>";
        EXPECT_GT(*speed, 0) << "thrown projectiles would never arrive";
    }

    const bool heals = entry->FirstChildElement("recovery") != nullptr;
    if (heals) {
        EXPECT_TRUE(entry->FirstChildElement("round_attack") != nullptr ||
                    entry->FirstChildElement("area_attack") != nullptr)
            << "a healer needs <round_attack> or <area_attack>: single-target healing heals nobody";
    }

    // A missing cost is accepted, but text that is present must be a whole number of at least 0.
    if (const auto skillCost = content_test::childText(entry, {"skill_cost"})) {
        const auto value = content_test::parseInt(*skillCost);
        ASSERT_TRUE(value) << "<skill_cost> is not a whole number";
        EXPECT_GE(*value, 0);
    }
    if (const auto item = content_test::childText(entry, {"skill_item"})) {
        EXPECT_TRUE(content_test::isItemName(*item)) << "<skill_item> '" << *item << "' is no item";
    }
    for (const char* list : {"strong", "weak"}) {
        // A missing list turns into empty text, which splits into no pieces, so the inner loop
        // does nothing.
        for (const auto& kind :
             content_test::splitList(content_test::childText(entry, {list}).value_or(""))) {
            EXPECT_TRUE(content_test::isZombieKind(kind))
                << "<" << list << "> names an unknown zombie kind '" << kind << "'";
        }
    }
}

TEST(StudentParameters, EveryCharacterHasOneEntry) {
    OPEN_RULES_FILE(file, "StudentParameters.xml");
    expectKeysExactly(*file,
                      content_test::indexByChildText(content_test::topLevelElements(file->doc), "name"),
                      content_test::characterKeys());
}

TEST(StudentParameters, PerStageListsAgreeAndStayInRange) {
    OPEN_RULES_FILE(file, "StudentParameters.xml");
    const auto index = content_test::indexByChildText(content_test::topLevelElements(file->doc), "name");
    // The index keeps only the first of repeated entries, so a second entry of the same name is
    // not examined here; the test above reports it.
    for (const auto& [key, entry] : index.byKey) checkStudentEntry(*file, key, entry);
}

TEST(StudentParameters, RolesMatchWhatTheBattleExpects) {
    OPEN_RULES_FILE(file, "StudentParameters.xml");
    const auto index = content_test::indexByChildText(content_test::topLevelElements(file->doc), "name");
    // Fatal, because the `at` calls below would throw for a missing key.
    for (const char* key : {"nakamura", "hara"})
        ASSERT_EQ(index.byKey.count(key), 1u) << file->name << " has no '" << key << "'";

    // The clear condition "nakamura at full hit points" compares her maximum with the class's lives.
    StageLists nakamura;
    ASSERT_TRUE(readStageLists(index.byKey.at("nakamura"), nakamura)) << where(*file, "nakamura");
    // The expected list takes its length from the one read, so this compares values only: with one
    // stage, the list must be {10}. The number of stages is checked in checkStudentEntry.
    EXPECT_EQ(nakamura.hp, std::vector<int>(nakamura.hp.size(), kClassLives)) << where(*file, "nakamura");
    EXPECT_EQ(nakamura.damage, std::vector<int>(nakamura.damage.size(), 0))
        << where(*file, "nakamura") << ": she never attacks";

    // The heal command needs a living "hara", so she must be the one who heals.
    EXPECT_NE(index.byKey.at("hara")->FirstChildElement("recovery"), nullptr)
        << where(*file, "hara") << " does not heal";
}

TEST(StudentParameters, NamedSoundsAreInTheAssets) {
    OPEN_RULES_FILE(file, "StudentParameters.xml");
    const auto index = content_test::indexByChildText(content_test::topLevelElements(file->doc), "name");
    for (const auto& [key, entry] : index.byKey) {
        std::vector<std::string> sounds =
            content_test::splitList(content_test::childText(entry, {"attack_sound"}).value_or(""));
        // Unlike <attack_sound>, this text is one file name and is not split at commas.
        if (const auto ulti = content_test::childText(entry, {"ulti_sound"})) sounds.push_back(*ulti);
        for (const auto& sound : sounds) {
            EXPECT_TRUE(std::filesystem::exists(content_test::assetPath("sound/sfx/" + sound)))
                << where(*file, key) << " names the sound '" << sound << "', which the assets do not have";
        }
    }
}

// ---- StudentParametersLevelUp.xml -----------------------------------------------------------------

struct LevelLists {
    std::vector<float> range, speed, power, hp;
    std::vector<int> exp, ascensionUnlock;
};

testing::AssertionResult readLevelLists(const XMLElement* entry, LevelLists& out) {
    return readLists(entry,
                     {{"range", &out.range}, {"speed", &out.speed}, {"power", &out.power}, {"hp", &out.hp}},
                     {{"exp", &out.exp}, {"ascension_unlock", &out.ascensionUnlock}});
}

TEST(StudentLevels, EveryCharacterHasOneEntry) {
    OPEN_RULES_FILE(file, "StudentParametersLevelUp.xml");
    expectKeysExactly(*file,
                      content_test::indexByChildText(content_test::topLevelElements(file->doc), "name"),
                      content_test::characterKeys());
}

TEST(StudentLevels, EveryLevelFromZeroToTenHasRisingBonusesAndCosts) {
    OPEN_RULES_FILE(file, "StudentParametersLevelUp.xml");
    const auto index = content_test::indexByChildText(content_test::topLevelElements(file->doc), "name");
    for (const auto& [key, entry] : index.byKey) {
        SCOPED_TRACE(where(*file, key));
        LevelLists levels;
        ASSERT_TRUE(readLevelLists(entry, levels));
        const std::size_t count = levels.hp.size();  // the maximum level is this minus 1
        EXPECT_GE(count, std::size_t(kMinimumMaxLevel + 1)) << "fewer than levels 0 to 10";
        // Each list is measured against <hp>, so a wrong length is reported under the list's own
        // name. Only the first pair spells out its type; the braces after it are converted to that
        // type.
        for (const auto& [name, size] : {std::pair<const char*, std::size_t>{"range", levels.range.size()},
                                         {"speed", levels.speed.size()},
                                         {"power", levels.power.size()},
                                         {"exp", levels.exp.size()}}) {
            EXPECT_EQ(size, count) << "<" << name << "> does not have one entry per level of <hp>";
        }
        for (const auto& [name, bonuses] :
             {std::pair<const char*, const std::vector<float>*>{"range", &levels.range},
              {"speed", &levels.speed},
              {"power", &levels.power},
              {"hp", &levels.hp}}) {
            // `front` is valid here because the list parser refuses empty lists.
            EXPECT_EQ(bonuses->front(), 0.0f) << "<" << name << "> gives a bonus at level 0";
            EXPECT_TRUE(nonDecreasing(*bonuses)) << "<" << name << "> falls from one level to the next";
            // Cooldowns are multiplied by 1 - speed bonus, so that bonus must stay below 1.
            if (std::string(name) == "speed") {
                // A bonus of 0.3 leaves 0.7 of the cooldown; a bonus of 1 would leave none.
                expectAll<float>(
                    *bonuses, name, [](float v) { return v >= 0 && v < 1; }, "is outside [0, 1)");
            } else {
                expectAll<float>(
                    *bonuses, name, [](float v) { return v >= 0 && v <= 2; }, "is outside [0, 2]");
            }
            if (!isFighter(key)) {
                // For "nakamura" and "generic" the lists must still have one entry per level, but
                // each entry has to be 0.
                EXPECT_EQ(*bonuses, std::vector<float>(bonuses->size(), 0.0f))
                    << "<" << name << "> grows a character that never levels";
            }
        }
        // The entry at level 0 is not treated as a price, so it is left out: {0, 100, 250} is
        // checked as {100, 250}. The list has at least one entry, which makes begin() + 1 valid.
        const std::vector<int> prices(levels.exp.begin() + 1, levels.exp.end());
        expectAll<int>(
            prices, "exp (from level 1)", [](int v) { return v > 0; }, "makes a level free");
        // This applies to each character in the file, including those whose bonuses must all be 0.
        EXPECT_TRUE(strictlyIncreasing(prices)) << "<exp> does not rise from level to level";
    }
}

TEST(StudentLevels, AscensionUnlocksOpenExactlyTheStagesEachStudentHas) {
    OPEN_RULES_FILE(levelsFile, "StudentParametersLevelUp.xml");
    OPEN_RULES_FILE(studentsFile, "StudentParameters.xml");
    const auto levelIndex =
        content_test::indexByChildText(content_test::topLevelElements(levelsFile->doc), "name");
    const auto studentIndex =
        content_test::indexByChildText(content_test::topLevelElements(studentsFile->doc), "name");
    for (const auto& [key, entry] : levelIndex.byKey) {
        SCOPED_TRACE(where(*levelsFile, key) + " against " + where(*studentsFile, key));
        LevelLists levels;
        StageLists stages;
        ASSERT_TRUE(readLevelLists(entry, levels));
        // Fatal, because `at` on the next line would throw for a character that only the level
        // file has.
        ASSERT_EQ(studentIndex.byKey.count(key), 1u);
        ASSERT_TRUE(readStageLists(studentIndex.byKey.at(key), stages));
        const int maxLevel = static_cast<int>(levels.hp.size()) - 1;
        EXPECT_TRUE(strictlyIncreasing(levels.ascensionUnlock)) << "<ascension_unlock> is not rising";
        // A stage opens when its entry is at most level + 1; at the top level every ascension must be open.
        const auto reachable = std::count_if(levels.ascensionUnlock.begin(), levels.ascensionUnlock.end(),
                                             [maxLevel](int t) { return t >= 1 && t <= maxLevel + 1; });
        // With eleven <hp> entries the maximum level is 10, so unlocks from 1 to 11 count: {3, 7}
        // gives 2, matching three stages minus the first placement. A character with one stage
        // needs a count of 0, yet its list cannot be empty, so its entry must lie outside that
        // range, such as 0.
        EXPECT_EQ(static_cast<std::size_t>(reachable), stages.range.size() - 1)
            << "the levels open a different number of ascensions than the student has";
    }
}

// ---- StageRewards.xml -----------------------------------------------------------------------------

TEST(StageRewards, EveryCourseGivesExperienceAndValidLoot) {
    OPEN_RULES_FILE(file, "StageRewards.xml");
    // The courses are top-level elements here, while those in Stamina.xml sit under one root.
    // Using rootEntries would look at the children of the first course instead.
    const auto index = content_test::indexByAttribute(content_test::topLevelElements(file->doc), "id");
    expectKeysExactly(*file, index, content_test::courseIds());

    std::vector<int> experience;
    for (const auto& id : content_test::courseIds()) {
        SCOPED_TRACE(where(*file, id));
        const auto entry = index.byKey.find(id);
        if (entry == index.byKey.end()) continue;
        const auto exp =
            content_test::parseInt(content_test::childText(entry->second, {"experience"}).value_or(""));
        ASSERT_TRUE(exp) << "no whole-number <experience>";
        EXPECT_GT(*exp, 0);
        experience.push_back(*exp);
        for (const char* list : {"base", "once"}) {
            const XMLElement* loot = entry->second->FirstChildElement(list);
            // Both lists must exist even when a course gives nothing: an empty element passes,
            // because the loop below then has no items.
            ASSERT_NE(loot, nullptr) << "no <" << list << ">";
            // Loot elements are taken whatever their tag is called; only the <name> and <quantity>
            // inside them count.
            for (auto* item = loot->FirstChildElement(); item != nullptr; item = item->NextSiblingElement()) {
                const auto name = content_test::childText(item, {"name"}).value_or("");
                const auto quantity =
                    content_test::parseInt(content_test::childText(item, {"quantity"}).value_or(""));
                EXPECT_TRUE(content_test::isItemName(name))
                    << "<" << list << "> gives '" << name << "', which is no item";
                ASSERT_TRUE(quantity)
                    << "<" << list << "> item '" << name << "' has no whole-number <quantity>";
                // The game silently drops loot of quantity 0 or less.
                EXPECT_GT(*quantity, 0) << "<" << list << "> item '" << name << "' would be dropped";
            }
        }
    }
    // Two neighbouring courses may give the same experience; only a drop fails.
    EXPECT_TRUE(nonDecreasing(experience)) << file->name << ": experience falls somewhere along the campaign";
}

TEST(StageRewards, GearDropsOnceAndTheM27AfterTheSigSauer) {
    OPEN_RULES_FILE(file, "StageRewards.xml");
    const auto index = content_test::indexByAttribute(content_test::topLevelElements(file->doc), "id");
    // Positions in courseIds turn the campaign order into numbers, so the courses of two pieces of
    // gear can be compared directly.
    std::map<std::string, std::vector<std::size_t>>
        gearCourses;  // gear name -> indexes of courses that give it
    const auto& ids = content_test::courseIds();
    for (std::size_t course = 0; course < ids.size(); ++course) {
        const auto entry = index.byKey.find(ids[course]);
        if (entry == index.byKey.end()) continue;
        for (const char* list : {"base", "once"}) {
            const XMLElement* loot = entry->second->FirstChildElement(list);
            // A missing list is passed over here, as the test above is the one that reports it.
            for (auto* item = loot == nullptr ? nullptr : loot->FirstChildElement(); item != nullptr;
                 item = item->NextSiblingElement()) {
                const auto name = content_test::childText(item, {"name"}).value_or("");
                if (name == "sig_sauer" || name == "m27" || name == "container" || name == "acceleration") {
                    // Each item adds an index, so gear found in both <base> and <once> of the same
                    // course counts as two places.
                    gearCourses[name].push_back(course);
                }
            }
        }
    }
    // Gear that no course gives has no key in the map, so its absence does not fail here.
    for (const auto& [gear, courses] : gearCourses) {
        EXPECT_EQ(courses.size(), 1u)
            << file->name << " gives '" << gear << "' in " << courses.size() << " places";
    }
    // `count` is asked first because indexing the map would create an empty list for a missing
    // key, and calling `front` on that is undefined.
    if (gearCourses.count("m27") != 0) {
        ASSERT_EQ(gearCourses.count("sig_sauer"), 1u)
            << file->name << " gives the M27 but never the Sig Sauer";
        // The comparison is strict, so giving both in the same course fails. Indexes 4 and 9,
        // "5時間目" before "10時間目", would pass.
        EXPECT_LT(gearCourses["sig_sauer"].front(), gearCourses["m27"].front())
            << file->name << " gives the M27 before the Sig Sauer";
    }
}

// ---- StudentProfiles-<code>.xml -------------------------------------------------------------------

const char* const kProfileTexts[] = {"name",
                                     "name_primary",
                                     "name_secondary",
                                     "name_first_romaji",
                                     "name_first_kanji",
                                     "name_last_romaji",
                                     "name_last_kanji",
                                     "intro",
                                     "interests",
                                     "likes",
                                     "skill_name",
                                     "skill_description",
                                     "background"};

TEST(StudentProfiles, EveryLanguageHasEveryStudentWithThirteenTexts) {
    for (const auto& code : content_test::languageCodes()) {
        // A language file that does not parse ends the test, so the languages after it are not
        // examined in that run.
        OPEN_RULES_FILE(file, "StudentProfiles-" + code + ".xml");
        const auto index = content_test::indexByChildText(content_test::topLevelElements(file->doc), "name");
        // Profiles are expected for the ten students only, so an entry for "generic" would be
        // reported as unknown.
        expectKeysExactly(*file, index, content_test::studentKeys());
        for (const auto& [key, entry] : index.byKey) {
            for (const char* text : kProfileTexts) {
                // A missing element and an empty one both end as empty text. Ten students with 13
                // texts give 130 checks per language.
                EXPECT_FALSE(content_test::childText(entry, {text}).value_or("").empty())
                    << where(*file, key) << " has no text in <" << text << ">";
            }
        }
    }
}

TEST(StudentProfiles, NamesAndPicturesAgreeAcrossLanguagesWhileTheProseIsTranslated) {
    OPEN_RULES_FILE(english, "StudentProfiles-en.xml");
    const auto reference =
        content_test::indexByChildText(content_test::topLevelElements(english->doc), "name");
    // Of the thirteen texts, five must match and four must differ, while "name", "name_primary",
    // "name_secondary" and "skill_name" are not compared. "name" serves only as the key that pairs
    // the entries.
    const char* const sameEverywhere[] = {"name_first_romaji", "name_first_kanji", "name_last_romaji",
                                          "name_last_kanji", "background"};
    const char* const translated[] = {"intro", "interests", "likes", "skill_description"};
    for (const auto& code : content_test::languageCodes()) {
        // English compared with itself would fail the checks for differing prose.
        if (code == "en") continue;
        OPEN_RULES_FILE(file, "StudentProfiles-" + code + ".xml");
        const auto index = content_test::indexByChildText(content_test::topLevelElements(file->doc), "name");
        for (const auto& [key, entry] : index.byKey) {
            const auto english_entry = reference.byKey.find(key);
            if (english_entry == reference.byKey.end()) continue;  // reported by the test above
            for (const char* text : sameEverywhere) {
                // Optionals are compared, so a text absent from both files counts as equal here
                // and is left to the test above.
                EXPECT_EQ(content_test::childText(entry, {text}),
                          content_test::childText(english_entry->second, {text}))
                    << where(*file, key) << ": <" << text << "> differs from " << english->name;
            }
            for (const char* text : translated) {
                // Here a text absent from both files fails, because two empty optionals are equal.
                EXPECT_NE(content_test::childText(entry, {text}),
                          content_test::childText(english_entry->second, {text}))
                    << where(*file, key) << ": <" << text << "> is the English text";
            }
        }
    }
}

}  // namespace
