// Numbers in the rules files that no rule can use (negative counts, values beyond the int range, NaN and
// infinities, shares above one) are clamped into their sound range and logged with the file, the
// element and the text; ordinary text keeps atoi's reading without a word.
#include <cfloat>
#include <climits>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "game_control_fixture.h"
#include "support/case_name.h"

namespace {

// Holds a single parameter, picked by its id, so each row exercises one setting and leaves the
// others at their earlier values.
std::string configuration(const std::string& id, const std::string& value) {
    return "<configuration><parameter id=\"" + id + "\"><value>" + value +
           "</value></parameter></configuration>";
}

// Replaces one of `lists` (element, text) in place, or keeps them all when `element` names none.
std::string listElements(const std::vector<std::pair<std::string, std::string>>& lists,
                         const std::string& element, const std::string& value) {
    // The elements are written in the order of the given pairs, and only the text between the tags
    // is exchanged, so the result stays well-formed as long as the value does.
    std::string xml;
    for (const auto& [name, text] : lists)
        xml += "<" + name + ">" + (element == name ? value : text) + "</" + name + ">";
    return xml;
}

// One student with three ascension stages, as shipped, with one list replaced and `extra` elements added.
std::string student(const std::string& element, const std::string& value, const std::string& extra = "") {
    // Each default list has three entries, so level_count is 3 unless the replacement is shorter.
    // The extra text goes after the lists, inside the same student element.
    return "<student><name>umehara</name><image_name>umehara</image_name>" +
           listElements({{"range", "150,160,170"},
                         {"attacktime", "0.35,0.35,0.3"},
                         {"cooltime", "0.9,0.8,0.7"},
                         {"damage", "30,46,66"},
                         {"cost", "50,75,125"},
                         {"hp", "180,240,320"}},
                        element, value) +
           extra + "</student>";
}
std::string studentWith(const std::string& extra) {
    // An empty element name matches none of the lists, so all six keep their defaults.
    return student("", "", extra);
}

// Each list but ascension_unlock has three entries, for levels 0 to 2. The rows replace one list
// and then read the entry at the changed position.
std::string levels(const std::string& element, const std::string& value) {
    return "<level_parameters><name>umehara</name>" +
           listElements({{"range", "0,0.005,0.01"},
                         {"speed", "0,0.015,0.03"},
                         {"power", "0,0.09,0.18"},
                         {"hp", "0,0.09,0.18"},
                         {"exp", "0,60,100"},
                         {"ascension_unlock", "2,5"}},
                        element, value) +
           "</level_parameters>";
}

// Only the gold quantity varies. The second item is fixed at 1, so a base list of size 1 means
// that the gold was dropped and the other item survived.
std::string rewards(const std::string& experience, const std::string& quantity) {
    return "<stage id=\"1時間目\"><experience>" + experience +
           "</experience><base><item><name>gold</name><quantity>" + quantity +
           "</quantity></item><item><name>umehara_item</name><quantity>1</quantity></item></base>"
           "<once/></stage>";
}

// The stage id has to match the one that the stamina test asks for; otherwise the lookup would
// return 0 for a different reason.
std::string stamina(const std::string& cost) {
    return "<stamina><stage id=\"1時間目\"><cost>" + cost + "</cost></stage></stamina>";
}

// Lets the lambdas in the tables reach the game without the fixture's members. It is called when a
// row is read, not when the table is built.
GameControl* store() {
    return GameControl::getInstance();
}
// at() throws if the student is absent, so a failed load fails the test and cannot pass as a
// default value. The record is looked up on each call, so no reference is held across a reload.
const StudentParameter& umehara() {
    return GameControl::student_parameters.at("umehara");
}
// The same lookup for the level table, which is a separate map and comes from a separate file.
const StudentLevelParameter& umeharaLevels() {
    return GameControl::student_level_parameters.at("umehara");
}

// A float has 24 significant bits, so every whole number up to 2^24 is exact, while 16777217 is
// not. Costs, hit points and experience are capped here. Item quantities, which appear with the
// full int maximum, are not.
constexpr double kScaledMax = 16777216;  // 2^24: numbers the game multiplies by float factors

// A row holds everything one case needs: the file to replace, its new text, how to read the result
// and what to expect. Rows for different files can therefore share one test body.
struct BadValueCase {
    const char* name;
    const char* file;
    std::string contents;
    // Returning double lets int, float and small size results share one type. A double holds every
    // 32-bit int and every float exactly, so the comparison needs no tolerance.
    std::function<double()> read;  // the value as the game sees it, after loading
    double expected;
    const char* logLine;  // nullptr: the text is ordinary and nothing is said
};

// Shows the row's name in GoogleTest messages, which would otherwise list the bytes of the struct.
void PrintTo(const BadValueCase& row, std::ostream* out) {
    *out << row.name;
}

// One fixture serves four tables, one for each file that loadParameters reads here. Stamina costs
// are read by another call and have their own fixture below.
class RulesValueTest : public GameControlTest, public ::testing::WithParamInterface<BadValueCase> {};

TEST_P(RulesValueTest, ReadsAsASoundValueAndSaysSo) {
    const BadValueCase& row = GetParam();
    // Sets up the game before the bad file is written, so that the value goes through the explicit
    // load below. Clearing the log afterwards removes the lines from the setup.
    game();
    writeAsset(row.file, row.contents);
    lines_.clear();
    // Loads all the parameter files, so the body does not need to know which one the row replaced.
    game()->loadParameters();
    EXPECT_EQ(row.read(), row.expected);
    if (row.logLine) {
        EXPECT_TRUE(logged(row.logLine)) << ::testing::PrintToString(lines_);
    } else {
        // Only a range message is ruled out. Ordinary loading may log other lines, so the log is
        // not expected to be empty.
        EXPECT_FALSE(loggedContaining("out of range")) << ::testing::PrintToString(lines_);
    }
}

// These pointers to literals are constants fixed before any dynamic initialization, so they are
// ready when the tables below are built at program start.
const char* const kConfig = "parameters/Configuration.xml";
const char* const kStudents = "parameters/StudentParameters.xml";
const char* const kLevels = "parameters/StudentParametersLevelUp.xml";
const char* const kRewards = "parameters/StageRewards.xml";

// Whole numbers are held between 0 and 2147483647: one above the maximum stays at the maximum, and
// -2147483649, one below the int minimum, gives 0 and does not wrap to a positive number. The
// 23-digit value exceeds even 64 bits. The glove reduction is a share from 0 to 1, with nan read
// as 0. The replay multiplier goes up to 100, so 1.5 passes silently. As with atoi, " +40 stamina"
// gives 40 and "lots" gives 0, both without a message.
INSTANTIATE_TEST_SUITE_P(
    Configuration, RulesValueTest,
    ::testing::Values(
        BadValueCase{
            "StartingGoldBeyondTheIntRange", kConfig, configuration("starting_gold", "2147483648"),
            [] { return store()->getStartingGold(); }, INT_MAX,
            "GameControl: 'parameters/Configuration.xml' element 'starting_gold' value '2147483648' is "
            "out of range; using 2147483647."},
        BadValueCase{"NegativeMaxStamina", kConfig, configuration("max_stamina", "-5"),
                     [] { return store()->getMaxStamina(); }, 0,
                     "GameControl: 'parameters/Configuration.xml' element 'max_stamina' value '-5' is out of "
                     "range; using 0."},
        BadValueCase{"FarBeyondTheLongRange", kConfig,
                     configuration("seconds_per_stamina", "99999999999999999999999"),
                     [] { return store()->getSecondsPerStamina(); }, INT_MAX,
                     "GameControl: 'parameters/Configuration.xml' element 'seconds_per_stamina' value "
                     "'99999999999999999999999' is out of range; using 2147483647."},
        BadValueCase{
            "NegativeContinueCost", kConfig, configuration("continue_cost", "-2147483649"),
            [] { return store()->getContinueCost(); }, 0,
            "GameControl: 'parameters/Configuration.xml' element 'continue_cost' value '-2147483649' "
            "is out of range; using 0."},
        BadValueCase{
            "ReductionNotANumber", kConfig, configuration("glove_cost_reduction", "nan"),
            [] { return store()->getGloveCostReduction(); }, 0,
            "GameControl: 'parameters/Configuration.xml' element 'glove_cost_reduction' value 'nan' is "
            "out of range; using 0."},
        BadValueCase{
            "ReductionAboveOne", kConfig, configuration("glove_cost_reduction", "1.5"),
            [] { return store()->getGloveCostReduction(); }, 1,
            "GameControl: 'parameters/Configuration.xml' element 'glove_cost_reduction' value '1.5' is "
            "out of range; using 1."},
        BadValueCase{
            "MultiplierInfinite", kConfig, configuration("replay_experience_multiplier", "inf"),
            [] { return store()->getReplayExperienceMultiplier(); }, 100,
            "GameControl: 'parameters/Configuration.xml' element 'replay_experience_multiplier' value "
            "'inf' is out of range; using 100."},
        BadValueCase{"MultiplierAboveOneIsABonus", kConfig,
                     configuration("replay_experience_multiplier", "1.5"),
                     [] { return store()->getReplayExperienceMultiplier(); }, 1.5, nullptr},
        BadValueCase{
            "MultiplierBeyondTheFloatRange", kConfig, configuration("replay_experience_multiplier", "-1e39"),
            [] { return store()->getReplayExperienceMultiplier(); }, 0,
            "GameControl: 'parameters/Configuration.xml' element 'replay_experience_multiplier' value "
            "'-1e39' is out of range; using 0."},
        BadValueCase{"OrdinaryTextKeepsAtoisReading", kConfig, configuration("max_stamina", " +40 stamina"),
                     [] { return store()->getMaxStamina(); }, 40, nullptr},
        BadValueCase{"TextWithoutDigitsIsZero", kConfig, configuration("container_capacity", "lots"),
                     [] { return store()->getContainerCapacity(); }, 0, nullptr}),
    velmora_test::caseName<BadValueCase>);

// 4294967297 is 2^32 + 1, whose low 32 bits are 1, so cutting it to an int would give a cost of 1;
// the expected result is the 2^24 cap. A bad entry is replaced within its list and not removed, so
// "180,-1,320" still counts three levels. A slow ratio stops at 1, and nan becomes 0. An infinite
// speed becomes the largest float, which the message prints with six digits as 3.40282e+38. Nested
// elements are named by path, such as 'debuff_slow/ratio'.
INSTANTIATE_TEST_SUITE_P(
    StudentParameters, RulesValueTest,
    ::testing::Values(
        BadValueCase{"NegativeDamage", kStudents, student("damage", "30,-5,66"),
                     [] { return umehara().damage[1]; }, 0,
                     "GameControl: 'parameters/StudentParameters.xml' element 'damage' value '-5' is out of "
                     "range; using 0."},
        BadValueCase{
            "CostThatWrapsToOne", kStudents, student("cost", "4294967297,75,125"),
            [] { return umehara().cost[0]; }, kScaledMax,
            "GameControl: 'parameters/StudentParameters.xml' element 'cost' value '4294967297' is out "
            "of range; using 16777216."},
        BadValueCase{
            "HugeHitPoints", kStudents, student("hp", "180,240,99999999"), [] { return umehara().hp[2]; },
            kScaledMax,
            "GameControl: 'parameters/StudentParameters.xml' element 'hp' value '99999999' is out of "
            "range; using 16777216."},
        BadValueCase{
            "AClampedEntryKeepsTheListLong", kStudents, student("hp", "180,-1,320"),
            [] { return umehara().level_count; }, 3,
            "GameControl: 'parameters/StudentParameters.xml' element 'hp' value '-1' is out of range; "
            "using 0."},
        BadValueCase{
            "NegativeSkillCost", kStudents, studentWith("<skill_cost>-5</skill_cost>"),
            [] { return umehara().skill_cost; }, 0,
            "GameControl: 'parameters/StudentParameters.xml' element 'skill_cost' value '-5' is out of "
            "range; using 0."},
        BadValueCase{"NegativeOnomatopoeia", kStudents, studentWith("<attack_onomato>-3</attack_onomato>"),
                     [] { return umehara().attack_onomatopoeia[0]; }, 0,
                     "GameControl: 'parameters/StudentParameters.xml' element 'attack_onomato' value '-3' is "
                     "out of range; using 0."},
        BadValueCase{"RangeNotANumber", kStudents, student("range", "150,NAN,170"),
                     [] { return umehara().range[1]; }, 0,
                     "GameControl: 'parameters/StudentParameters.xml' element 'range' value 'NAN' is out of "
                     "range; using 0."},
        BadValueCase{
            "NegativeCooldown", kStudents, student("cooltime", "-0.9,0.8,0.7"),
            [] { return umehara().cooltime[0]; }, 0,
            "GameControl: 'parameters/StudentParameters.xml' element 'cooltime' value '-0.9' is out of "
            "range; using 0."},
        BadValueCase{
            "InfiniteThrowSpeed", kStudents,
            studentWith(
                "<throw_attack><image_name>ball.png</image_name><speed>infinity</speed></throw_attack>"),
            [] { return umehara().throw_speed; }, FLT_MAX,
            "GameControl: 'parameters/StudentParameters.xml' element 'throw_attack/speed' value "
            "'infinity' is out of range; using 3.40282e+38."},
        BadValueCase{
            "SlowThatSpeedsUp", kStudents,
            studentWith("<debuff_slow><ratio>2</ratio><time>3</time></debuff_slow>"),
            [] { return umehara().debuff_slow_ratio[0]; }, 1,
            "GameControl: 'parameters/StudentParameters.xml' element 'debuff_slow/ratio' value '2' is "
            "out of range; using 1."},
        BadValueCase{
            "NegativeDamageOverTime", kStudents,
            studentWith("<debuff_dot><damage>4,-4</damage><time>6</time></debuff_dot>"),
            [] { return umehara().debuff_dot_damage[1]; }, 0,
            "GameControl: 'parameters/StudentParameters.xml' element 'debuff_dot/damage' value '-4' is "
            "out of range; using 0."},
        BadValueCase{
            "NegativeAreaCircle", kStudents, studentWith("<area_attack><circle>-50</circle></area_attack>"),
            [] { return umehara().area_attack_circle[0]; }, 0,
            "GameControl: 'parameters/StudentParameters.xml' element 'area_attack/circle' value '-50' is "
            "out of range; using 0."}),
    velmora_test::caseName<BadValueCase>);

// The limits differ by list. A speed bonus is a share and stops at 1, while an hp bonus may grow
// to the largest float. An ascension level is capped at the int maximum, not at 2^24. Negative
// steps and bonuses become 0. Each row reads the index it changed, such as exp[1] for the -60 in
// "0,-60,100", so a value shifted to another level would fail.
INSTANTIATE_TEST_SUITE_P(
    LevelParameters, RulesValueTest,
    ::testing::Values(
        BadValueCase{
            "NegativeExperienceStep", kLevels, levels("exp", "0,-60,100"),
            [] { return umeharaLevels().exp[1]; }, 0,
            "GameControl: 'parameters/StudentParametersLevelUp.xml' element 'exp' value '-60' is out "
            "of range; using 0."},
        BadValueCase{
            "AscensionBeyondTheIntRange", kLevels, levels("ascension_unlock", "2,2147483648"),
            [] { return umeharaLevels().ascension_unlock[1]; }, INT_MAX,
            "GameControl: 'parameters/StudentParametersLevelUp.xml' element 'ascension_unlock' value "
            "'2147483648' is out of range; using 2147483647."},
        BadValueCase{
            "SpeedBonusAboveOne", kLevels, levels("speed", "0,0.015,1.5"),
            [] { return umeharaLevels().speed[2]; }, 1,
            "GameControl: 'parameters/StudentParametersLevelUp.xml' element 'speed' value '1.5' is out "
            "of range; using 1."},
        BadValueCase{
            "NegativePowerBonus", kLevels, levels("power", "0,-0.09,0.18"),
            [] { return umeharaLevels().power[1]; }, 0,
            "GameControl: 'parameters/StudentParametersLevelUp.xml' element 'power' value '-0.09' is "
            "out of range; using 0."},
        BadValueCase{
            "InfiniteHitPointBonus", kLevels, levels("hp", "0,0.09,inf"),
            [] { return umeharaLevels().hp[2]; }, FLT_MAX,
            "GameControl: 'parameters/StudentParametersLevelUp.xml' element 'hp' value 'inf' is out of "
            "range; using 3.40282e+38."}),
    velmora_test::caseName<BadValueCase>);

// The same text, 2147483648, meets two limits: as experience it becomes 16777216, as a quantity
// 2147483647. A negative quantity is first clamped to 0, which is what the message reports, and an
// item with quantity 0 is then left out, so one of the two base items remains.
INSTANTIATE_TEST_SUITE_P(
    StageRewards, RulesValueTest,
    ::testing::Values(
        BadValueCase{
            "ExperienceBeyondWhatAFloatHolds", kRewards, rewards("2147483648", "100"),
            [] { return GameControl::reward_parameters.at("1時間目").experience; }, kScaledMax,
            "GameControl: 'parameters/StageRewards.xml' element 'experience' value '2147483648' is out "
            "of range; using 16777216."},
        BadValueCase{"NegativeExperience", kRewards, rewards("-65", "100"),
                     [] { return GameControl::reward_parameters.at("1時間目").experience; }, 0,
                     "GameControl: 'parameters/StageRewards.xml' element 'experience' value '-65' is out of "
                     "range; using 0."},
        BadValueCase{"QuantityBeyondTheIntRange", kRewards, rewards("65", "2147483648"),
                     [] { return GameControl::reward_parameters.at("1時間目").base[0].second; }, INT_MAX,
                     "GameControl: 'parameters/StageRewards.xml' element 'base/item/quantity' value "
                     "'2147483648' is out of "
                     "range; using 2147483647."},
        BadValueCase{
            "NegativeQuantityIsDropped", kRewards, rewards("65", "-100"),
            [] { return GameControl::reward_parameters.at("1時間目").base.size(); }, 1,
            "GameControl: 'parameters/StageRewards.xml' element 'base/item/quantity' value '-100' is out of "
            "range; using 0."}),
    velmora_test::caseName<BadValueCase>);

// Has no reader function, because the value under test is the return value of getStaminaCost
// itself. Each row expects a message, so logLine is set in both.
struct StaminaCostCase {
    const char* name;
    const char* cost;
    int expected;
    const char* logLine;
};
// Prints the name alone in test messages, as for the rows of the other tables.
void PrintTo(const StaminaCostCase& row, std::ostream* out) {
    *out << row.name;
}

// Derives from the base fixture directly, since a row needs nothing but the stamina file.
class StaminaCostValueTest : public GameControlTest, public ::testing::WithParamInterface<StaminaCostCase> {};

TEST_P(StaminaCostValueTest, ACostIsNeverNegativeNorWrapped) {
    // The file is read within each getStaminaCost call, so writing it first is enough and no
    // loader has to run.
    writeAsset("parameters/Stamina.xml", stamina(GetParam().cost));
    lines_.clear();
    // This call both returns the cost and logs the correction. The log is therefore cleared before
    // it and checked after it.
    EXPECT_EQ(game()->getStaminaCost("1時間目"), GetParam().expected);
    EXPECT_TRUE(logged(GetParam().logLine)) << ::testing::PrintToString(lines_);
}

// Both ends of the range: 4294967297 would become 1 if cut to 32 bits, but has to give the int
// maximum, and -5 has to give 0. The cap here is the full int maximum, not the 2^24 used for
// student costs.
INSTANTIATE_TEST_SUITE_P(
    Costs, StaminaCostValueTest,
    ::testing::Values(
        StaminaCostCase{"WrapsToOne", "4294967297", INT_MAX,
                        "GameControl: 'parameters/Stamina.xml' element 'cost' value '4294967297' is "
                        "out of range; using 2147483647."},
        StaminaCostCase{"AlwaysAffordable", "-5", 0,
                        "GameControl: 'parameters/Stamina.xml' element 'cost' value '-5' is out of "
                        "range; using 0."}),
    velmora_test::caseName<StaminaCostCase>);

}  // namespace
