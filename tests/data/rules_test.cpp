// The rules files: good files, a later entry replacing an earlier one, missing and malformed files.
#include <functional>

#include "game_control_fixture.h"
#include "support/case_name.h"

namespace {

// Covers the reader's branches in one text. The umehara entry holds every optional element, and
// its cost list is one shorter than the others. Tennis appears twice with different values, the
// second time with an empty strong element and no other optional ones. The entries stand side by
// side without a common root element.
const char* const kStudentParameters = R"(
<student>
  <name>umehara</name><image_name>umehara</image_name>
  <range>140,150,160</range><attacktime>0.5,0.4,0.3</attacktime><cooltime>1,0.9,0.8</cooltime>
  <damage>10,20,30</damage><cost>5,10</cost><hp>100,200,300</hp>
  <skill_cost>2</skill_cost><skill_item>umehara_item</skill_item>
  <area_attack><circle>50,60</circle></area_attack>
  <throw_attack><image_name>ball_1,ball_2</image_name><speed>7.5</speed></throw_attack>
  <attack_sound>hit_1.mp3,hit_2.mp3</attack_sound><attack_onomato>1,3</attack_onomato>
  <ulti_sound>ulti.mp3</ulti_sound>
  <debuff_blind><time>2</time></debuff_blind>
  <debuff_slow><ratio>0.5</ratio><time>3</time></debuff_slow>
  <debuff_dot><damage>4,5</damage><time>6</time></debuff_dot>
  <debuff_stun><time>1.5</time></debuff_stun>
  <round_attack/><recovery>no</recovery>
  <strong>fat,thin</strong><weak>boss</weak>
</student>
<student>
  <name>tennis</name><image_name>tennis_old</image_name>
  <range>1</range><attacktime>1</attacktime><cooltime>1</cooltime><damage>1</damage><cost>1</cost><hp>1</hp>
</student>
<student>
  <name>tennis</name><image_name>tennis</image_name>
  <range>100,110</range><attacktime>1,1</attacktime><cooltime>2,2</cooltime>
  <damage>5,6</damage><cost>8,9</cost><hp>50,60</hp><strong></strong>
</student>
)";

// The hp and exp lists have eleven entries, for levels 0 to 10, while range, speed and power have
// only three. This tells apart a maximum taken from the long lists and one taken from the
// shortest.
const char* const kLevelParameters = R"(
<student><name>umehara</name>
  <range>0,0.1,0.2</range><speed>0,0.05,0.1</speed><power>0,0.1,0.2</power>
  <hp>0,0.1,0.2,0.3,0.4,0.5,0.6,0.7,0.8,0.9,1.0</hp>
  <exp>0,100,200,300,400,500,600,700,800,900,1000</exp><ascension_unlock>0,4</ascension_unlock>
</student>
)";

// The first stage has a glove with quantity 0 among its one-time rewards, and the second has empty
// base and once elements.
const char* const kStageRewards = R"(
<stage id="1時間目"><experience>120</experience>
  <base><item><name>gold</name><quantity>50</quantity></item><item><name>umehara_item</name><quantity>1</quantity></item></base>
  <once><item><name>glove</name><quantity>0</quantity></item><item><name>exotic_matter</name><quantity>3</quantity></item></once>
</stage>
<stage id="2時間目"><experience>80</experience><base/><once/></stage>
)";

// Fills each remaining field with its own tag and the student's name, such as "background of
// umehara", so a value read into the wrong field or from the wrong student shows up at once.
std::string profile(const std::string& name, const std::string& primary) {
    std::string xml = "<profile><name>" + name + "</name><name_primary>" + primary + "</name_primary>";
    for (const char* field :
         {"name_secondary", "name_first_romaji", "name_first_kanji", "name_last_romaji", "name_last_kanji",
          "intro", "interests", "likes", "skill_name", "skill_description", "background"}) {
        xml += std::string("<") + field + ">" + field + " of " + name + "</" + field + ">";
    }
    return xml + "</profile>";
}

// Supplies a complete set of good rules files. Writing them loads nothing: a test calls the loader
// afterwards, and may replace or remove a file in between.
class RulesTest : public GameControlTest {
  protected:
    void writeAllRules() const {
        writeAsset("parameters/StudentParameters.xml", kStudentParameters);
        writeAsset("parameters/StudentParametersLevelUp.xml", kLevelParameters);
        writeAsset("parameters/StageRewards.xml", kStageRewards);
        // Only the English profiles are written here. A test for another language has to add its
        // own file.
        writeAsset("parameters/StudentProfiles-en.xml",
                   profile("umehara", "Umehara") + profile("hara", "Hara"));
    }
};

TEST_F(RulesTest, StudentParametersFillEveryField) {
    writeAllRules();
    game()->loadParameters();
    // The text has three student entries but two distinct names. The assertion stops the test
    // before the lookup below if the load went wrong.
    ASSERT_EQ(GameControl::student_parameters.size(), 2u);
    const StudentParameter& p = GameControl::student_parameters.at("umehara");
    EXPECT_EQ(p.image_name, "umehara");
    EXPECT_EQ(p.range, (std::vector<float>{140, 150, 160}));
    EXPECT_EQ(p.attacktime, (std::vector<float>{0.5f, 0.4f, 0.3f}));
    EXPECT_EQ(p.damage, (std::vector<int>{10, 20, 30}));
    EXPECT_EQ(p.cost, (std::vector<int>{5, 10}));
    EXPECT_EQ(p.level_count, 2);  // the shortest list, "cost"
    EXPECT_EQ(p.skill_cost, 2);
    EXPECT_EQ(p.skill_item, "umehara_item");
    EXPECT_EQ(p.area_attack_circle, (std::vector<float>{50, 60}));
    EXPECT_EQ(p.throw_image_names, (std::vector<std::string>{"ball_1", "ball_2"}));
    EXPECT_FLOAT_EQ(p.throw_speed, 7.5f);
    EXPECT_EQ(p.attack_sounds, (std::vector<std::string>{"hit_1.mp3", "hit_2.mp3"}));
    EXPECT_EQ(p.attack_onomatopoeia, (std::vector<int>{1, 3}));
    EXPECT_EQ(p.ulti_sound, "ulti.mp3");
    // A single number without a comma still reads as a list, here of one entry.
    EXPECT_EQ(p.debuff_blind_time, (std::vector<float>{2}));
    EXPECT_EQ(p.debuff_slow_ratio, (std::vector<float>{0.5f}));
    EXPECT_EQ(p.debuff_slow_time, (std::vector<float>{3}));
    EXPECT_EQ(p.debuff_dot_damage, (std::vector<int>{4, 5}));
    EXPECT_EQ(p.debuff_dot_time, (std::vector<float>{6}));
    EXPECT_EQ(p.debuff_stun_time, (std::vector<float>{1.5f}));
    // The element is empty in the file, so its mere presence sets the flag.
    EXPECT_TRUE(p.round_attack);
    EXPECT_TRUE(p.recovery);  // present, whatever it holds
    EXPECT_EQ(p.strong, (std::vector<std::string>{"fat", "thin"}));
    EXPECT_EQ(p.weak, (std::vector<std::string>{"boss"}));
}

TEST_F(RulesTest, ALaterEntryWithTheSameNameReplacesTheEarlierOneAndOptionalsStayEmpty) {
    writeAllRules();
    game()->loadParameters();
    // The later entry wins as a whole: the image is "tennis" and not "tennis_old", and level_count
    // is 2, where the earlier entry with its one-element lists would give 1.
    const StudentParameter& p = GameControl::student_parameters.at("tennis");
    EXPECT_EQ(p.image_name, "tennis");
    EXPECT_EQ(p.level_count, 2);
    // Absent optional elements read as zero, an empty string, an empty list or false.
    EXPECT_EQ(p.skill_cost, 0);
    EXPECT_TRUE(p.skill_item.empty());
    EXPECT_TRUE(p.area_attack_circle.empty());
    EXPECT_TRUE(p.throw_image_names.empty());
    EXPECT_FLOAT_EQ(p.throw_speed, 0.f);
    EXPECT_FALSE(p.round_attack);
    EXPECT_FALSE(p.recovery);
    EXPECT_TRUE(p.strong.empty());  // present without text
    // Leaving out an optional element must not be reported. That log line is kept for required
    // ones, as the test for a missing cost shows.
    EXPECT_FALSE(loggedContaining("lacks the element"));
}

TEST_F(RulesTest, LevelParametersRewardsAndProfiles) {
    writeAllRules();
    game()->loadParameters();
    const StudentLevelParameter& level = GameControl::student_level_parameters.at("umehara");
    // Eleven hp and exp entries, indexed 0 to 10, make the maximum 10. The three-entry range list
    // does not lower it, unlike level_count of a student, which follows the shortest list.
    EXPECT_EQ(level.max_level, 10);
    EXPECT_EQ(level.exp.size(), 11u);
    EXPECT_EQ(level.ascension_unlock, (std::vector<int>{0, 4}));
    EXPECT_EQ(game()->getCharacterMaxExpLevel("umehara"), 10);

    const StageRewards& first = GameControl::reward_parameters.at("1時間目");
    EXPECT_EQ(first.experience, 120);
    EXPECT_EQ(first.base, (std::vector<Loot>{{"gold", 50}, {"umehara_item", 1}}));
    EXPECT_EQ(first.once, (std::vector<Loot>{{"exotic_matter", 3}}));  // quantity 0 dropped
    // A stage with empty reward elements still gets a record, with an empty list.
    EXPECT_TRUE(GameControl::reward_parameters.at("2時間目").base.empty());

    ASSERT_EQ(game()->student_profiles.size(), 2u);
    const StudentProfile& umehara = game()->student_profiles.at("umehara");
    EXPECT_EQ(umehara.name_primary, "Umehara");
    EXPECT_EQ(umehara.background, "background of umehara");
    EXPECT_EQ(umehara.skill_name, "skill_name of umehara");
}

TEST_F(RulesTest, TheProfileFileFollowsTheLanguage) {
    writeAllRules();
    writeAsset("parameters/Interface-ja.json", "{}");
    // The English file stays on disk with "Umehara" for the same student, so the name read below
    // shows which of the two was used.
    writeAsset("parameters/StudentProfiles-ja.xml", profile("umehara", "梅原"));
    // The loader picks the profile file by this stored number, so it has to be set before the
    // load. The value 2 goes with the "-ja" files.
    engine::UserDefault::getInstance()->setIntegerForKey("game_language", 2);
    game()->loadStudentProfileParameters();
    EXPECT_EQ(game()->student_profiles.at("umehara").name_primary, "梅原");
}

// One row for each rules file that fills a map of records. The stamina and configuration files
// behave differently when broken and have tests of their own.
struct BrokenFileCase {
    const char* name;
    const char* file;
    // Only the start of the expected line; the test appends the file path to it.
    const char* errorLine;
    // A function and not a number, because the test reads the size again after each load.
    std::function<size_t()> recordCount;
};

// GoogleTest finds this overload by its name and uses it to show the parameter in messages, in
// place of a dump of the object's bytes.
void PrintTo(const BrokenFileCase& c, std::ostream* os) {
    *os << c.file;
}

class BrokenRulesFileTest : public RulesTest, public ::testing::WithParamInterface<BrokenFileCase> {};

TEST_P(BrokenRulesFileTest, AMissingOrMalformedFileLogsItsErrorAndEmptiesItsMap) {
    // Both kinds of damage must give the same result: the error line and an empty map.
    for (const bool missing : {false, true}) {
        SCOPED_TRACE(missing ? "missing" : "malformed");
        // Restores all good files at the start of each round, so the second one does not inherit
        // the damage of the first.
        writeAllRules();
        game()->loadParameters();
        // Without records at this point, the expected count of zero after the second load would
        // prove nothing.
        ASSERT_GT(GetParam().recordCount(), 0u);
        if (missing) {
            removeAsset(GetParam().file);
        } else {
            // The range element is never closed, so the text is not well-formed XML.
            writeAsset(GetParam().file, "<student><name>umehara</name><range>1,2</student>");
        }
        // Removes the lines of the good load, so the error found below must come from the second
        // one.
        lines_.clear();
        game()->loadParameters();
        EXPECT_TRUE(logged(std::string(GetParam().errorLine) + GetParam().file));
        EXPECT_EQ(GetParam().recordCount(), 0u);
    }
}

// The lambdas run only inside the test body. The instance behind the student profiles is therefore
// not requested while the rows are being built at program start.
INSTANTIATE_TEST_SUITE_P(
    Files, BrokenRulesFileTest,
    ::testing::Values(
        BrokenFileCase{"student_parameters", "parameters/StudentParameters.xml",
                       "GameControl: Error parsing the 'Student Parameters' with name -> ",
                       [] { return GameControl::student_parameters.size(); }},
        BrokenFileCase{"level_parameters", "parameters/StudentParametersLevelUp.xml",
                       "GameControl: Error parsing the 'Student Level Parameters' with name -> ",
                       [] { return GameControl::student_level_parameters.size(); }},
        BrokenFileCase{"stage_rewards", "parameters/StageRewards.xml",
                       "GameControl: Error parsing the 'Stage Rewards Parameters' with name -> ",
                       [] { return GameControl::reward_parameters.size(); }},
        BrokenFileCase{"student_profiles", "parameters/StudentProfiles-en.xml",
                       "GameControl: Error parsing the 'Student Profiles Parameters' with name -> ",
                       [] { return GameControl::getInstance()->student_profiles.size(); }}),
    velmora_test::caseName<BrokenFileCase>);

TEST_F(RulesTest, AMissingRequiredElementReadsAsEmptyAndIsLogged) {
    // Two required elements are left out: the cost list and the image_name inside throw_attack.
    // The rest of the entry is complete.
    writeAsset("parameters/StudentParameters.xml",
               "<student><name>hara</name><image_name>hara</image_name><range>1,2</range><attacktime>1,2</"
               "attacktime>"
               "<cooltime>1,2</cooltime><damage>3,4</damage><hp>5,6</hp><throw_attack><speed>2</speed></"
               "throw_attack>"
               "</student>");
    game()->loadStudentParameters();
    const StudentParameter& p = GameControl::student_parameters.at("hara");
    EXPECT_TRUE(p.cost.empty());
    // The count follows the shortest list. An absent cost list has length 0, so the two entries in
    // the other lists do not help.
    EXPECT_EQ(p.level_count, 0);
    // The speed is still read although the image name beside it is absent.
    EXPECT_FLOAT_EQ(p.throw_speed, 2.f);
    EXPECT_TRUE(
        logged("GameControl: An entry of 'parameters/StudentParameters.xml' lacks the element 'cost'; it "
               "reads as empty. Complete the file."));
    // A nested element is reported with its parent in the path.
    EXPECT_TRUE(loggedContaining("lacks the element 'throw_attack/image_name'"));
}

TEST_F(RulesTest, ConfigurationSkipsUnknownIdsAndAMalformedFileKeepsTheOldValues) {
    // Creates the game before the file is replaced, so earlier configuration values are in place
    // for the next load to keep or change.
    game();
    writeAsset("parameters/Configuration.xml",
               "<c><e id=\"max_stamina\"><value>9</value></e><e id=\"mystery\"><value>4</value></e></c>");
    lines_.clear();
    game()->loadGameConfigurationFile();
    EXPECT_EQ(game()->getMaxStamina(), 9);
    EXPECT_EQ(game()->getContinueCost(), 300);  // not in this file: the value stays
    // Compares the whole log, so the unknown id "mystery" must pass without a line of its own.
    EXPECT_EQ(lines_, std::vector<std::string>{"Max Stamina: 9"});

    // The closing tag of the root is left out, so the file does not parse and the value 1 must not
    // be used. A broken configuration keeps the 9 from before, where a broken record file empties
    // its map.
    writeAsset("parameters/Configuration.xml", "<c><e id=\"max_stamina\"><value>1</value></e>");
    game()->loadGameConfigurationFile();
    EXPECT_EQ(game()->getMaxStamina(), 9);
    EXPECT_TRUE(
        logged("GameControl: Error parsing the 'Game Configuration Parameters File' with name -> "
               "parameters/Configuration.xml"));
}

TEST_F(RulesTest, StaminaCostIsReadAfreshOnEveryCall) {
    writeAsset("parameters/Stamina.xml",
               "<stamina><stage id=\"1時間目\"><cost>1</cost></stage><stage "
               "id=\"final_stage\"><cost>3</cost></stage>"
               "<stage id=\"final_stage\"><cost>9</cost></stage></stamina>");
    EXPECT_EQ(game()->getStaminaCost("1時間目"), 1);
    EXPECT_EQ(game()->getStaminaCost("final_stage"), 3);  // the first match counts

    lines_.clear();
    EXPECT_EQ(game()->getStaminaCost("7時間目"), 0);
    EXPECT_TRUE(logged("'getStaminaCost' error, stage with id '7時間目' not found."));

    // No loader is called after the file changes, so the new cost of 2 can only come from reading
    // the file again within the call.
    writeAsset("parameters/Stamina.xml", "<stamina><stage id=\"1時間目\"><cost>2</cost></stage></stamina>");
    EXPECT_EQ(game()->getStaminaCost("1時間目"), 2);

    // With an unclosed root there are no stages to search. The call logs the parsing error, then
    // also reports the stage as not found, and returns 0.
    writeAsset("parameters/Stamina.xml", "<stamina>");
    lines_.clear();
    EXPECT_EQ(game()->getStaminaCost("1時間目"), 0);
    EXPECT_TRUE(
        logged("GameControl: Error parsing 'Stamina Parameters' with name -> parameters/Stamina.xml"));
    EXPECT_TRUE(logged("'getStaminaCost' error, stage with id '1時間目' not found."));
}

}  // namespace
