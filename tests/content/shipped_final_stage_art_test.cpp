// The final stage's pictures and track as the build ships them: every frame the stage, its units, its
// boxes and its ending ask the frame cache for lies in the sheets the stage loads, every picture it
// opens as a file is there, the teacher's transformation ends before his attack, and the track lasts
// past the scripted ending.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "battle_ui/onomatopoeia.h"
#include "battle_ui/visual_extras.h"
#include "content/rules_file.h"
#include "services/engine/assets/sprite_frame_cache.h"
#include "services/engine/audio/audio_file_probe.h"
#include "services/engine/storage/file_utils.h"
#include "support/sprite_assets_test.h"

namespace {

// The sheets the stage loads when it is made (its own, the battle's shared ones and the onomatopoeia of
// the default language), and the one the ending's dialogues load for themselves.
const std::vector<std::string> kStageSheets = {
    "spritemaps/OthersSpriteMap-0001.plist",          "spritemaps/InterfaceSpriteMap-0001.plist",
    "spritemaps/PortraitsSpriteMap-0001.plist",       "spritemaps/CutsSpriteMap-0001.plist",
    "spritemaps/en-OnomatopoeiaSpriteMap-0001.plist", "spritemaps/FinalStageSpriteMap-0001.plist",
    "spritemaps/FinalStageSpriteMap-0002.plist",      "spritemaps/EndingSpriteMap-0001.plist",
    "spritemaps/EndingSpriteMap-0002.plist",          "spritemaps/DialoguesEndingSpriteMap-0001.plist"};

const std::vector<std::string> kBarStudents = {"shujinkou", "umehara", "yanki", "tennis",
                                               "tsundere",  "miriota", "cute",  "suibu"};
const std::vector<std::string> kAllies = {"shujinkou", "umehara", "yanki", "tennis", "tsundere",
                                          "miriota",   "cute",    "suibu", "hara",   "nakamura"};

// A unit kind's picture folder and how many levels it shows.
struct UnitPictures {
    const char* folder;
    std::string name;
    int levels;
};

std::vector<UnitPictures> unitPictures() {
    std::vector<UnitPictures> units;
    for (const std::string& key : kBarStudents) units.push_back({"allies", key, 3});
    units.push_back({"allies", "hara", 1});
    units.push_back({"allies", "nakamura", 1});
    units.push_back({"enemies", "funatsu", 1});  // he is "monster" from his transformation on
    for (const char* kind : {"monster", "mannequin", "tentacle"}) units.push_back({"enemies", kind, 3});
    return units;
}

enum class Source { Frame, File };

// A picture the final stage shows: a frame of its sheets or a file, and who shows it.
struct Needed {
    std::string name;
    Source source;
    std::string user;
};

std::string skillItemOf(const content_test::RulesFile& students, const std::string& key) {
    const auto index = content_test::indexByChildText(content_test::topLevelElements(students.doc), "name");
    const auto entry = index.byKey.find(key);
    return entry == index.byKey.end() ? ""
                                      : content_test::childText(entry->second, {"skill_item"}).value_or("");
}

std::vector<Needed> neededPictures(const content_test::RulesFile& students) {
    std::vector<Needed> needed;
    const auto frame = [&](const std::string& name, const std::string& user) {
        needed.push_back({name, Source::Frame, user});
    };
    const auto file = [&](const std::string& name, const std::string& user) {
        needed.push_back({name, Source::File, user});
    };

    // The fighters: a standing picture and the first frame of each animation per level, lying when
    // defeated; the allies' fainted figures in the ending.
    for (const UnitPictures& unit : unitPictures()) {
        const std::string folder = std::string("FinalStage/") + unit.folder + "/" + unit.name + "/";
        for (int level = 0; level < unit.levels; ++level) {
            const std::string prefix = folder + std::to_string(level) + "_";
            const std::string user = unit.name + " at level " + std::to_string(level + 1);
            for (const char* picture : {"stand.png", "attack_0.png", "damaged_0.png", "move_0.png"})
                frame(prefix + picture, user);
        }
        frame(folder + "defeated.png", unit.name + " defeated");
    }
    for (const std::string& key : kAllies) {
        frame("FinalStage/allies/" + key + "/fainted.png", "the ending's fainted " + key);
        frame("Cuts/" + key + "_damage.png", "the damage box of " + key);
        frame("Cuts/" + key + "_action.png", "the skill box of " + key);
    }

    // The students bar, the selection box and the skills of its students.
    frame("Interface/characters_bar_bg.png", "the students bar");
    frame("Interface/char_frame.png", "the students bar");
    for (const std::string& key : kBarStudents) {
        frame("Portraits/Small/" + key + ".png", "the students bar");
        frame("Portraits/Medium/" + key + ".png", "the selection box");
        frame("Interface/buttons/" + skillItemOf(students, key) + ".png", "the item skill of " + key);
        frame("Others/skills/" + key + ".png", "the skill banner of " + key);
        frame("Others/effects/" + key + "_skill_000.png", "the skill of " + key);
    }
    for (const char* button :
         {"heal_on", "heal_off", "ascension_on", "ascension_off", "skill_on", "skill_off"})
        frame(std::string("Interface/buttons/") + button + ".png", "the selection box");
    for (const char* banner : {"big_background", "launch", "ascension", "shujinkou_2", "hara", "nakamura"})
        frame(std::string("Others/skills/") + banner + ".png", "a skill banner");

    // Toolbar, counters, loot, messages and the pause box.
    frame("Interface/toolbar_bar_bg.png", "the toolbar");
    for (const char* button : {"control_pause", "control_play", "glove_new", "glove_reg", "glove_old",
                               "container", "container_empty", "flame", "wall"})
        frame(std::string("Interface/buttons/") + button + ".png", "the toolbar");
    for (const char* currency : {"cost_small", "exotic_matter_small", "cost", "exotic_matter"})
        frame(std::string("Interface/currency/") + currency + ".png", "the counters and their loot");
    frame("Interface/Box/alert_bg.png", "the bubble message");
    frame("Interface/Box/big_bg.png", "the pause box");
    frame("FinalStage/interface/skill_box.png", "the boss's skill name box");
    for (const char* speaker : {"umehara", "funatsu", "shujinkou"})
        frame(std::string("Portraits/Medium/") + speaker + ".png", "the dialogue box");

    // Effects: the first frame of every animation the stage and its units play.
    for (const char* effect :
         {"explosion", "punch", "shield", "yanki_aura", "tennis_aura", "shujinkou_aura", "heal_hara_front",
          "heal_hara_back", "heal_nakamura_front", "heal_nakamura_back"})
        frame(std::string("Others/effects/") + effect + "_000.png", "an effect");
    frame("FinalStage/effects/boss_effect_0.png", "the boss's attack");
    for (int value : {1, 3, 4, 5, 7, 8, 9, 11, 13, 14, 15, 16, 17, 20}) {
        OnomatopoeiaLook look;
        if (onomatopoeiaLook(static_cast<Onomatopoeia>(value), look))
            frame("Onomatopoeia/" + look.picture, "onomatopoeia " + std::to_string(value));
        else
            ADD_FAILURE() << "no onomatopoeia " << value;
    }

    // The ending.
    frame("Ending/a000000.png", "the ending's animation");
    frame("FinalStage/interface/dots.png", "the ending's black screen");
    frame("FinalStage/interface/funatsu.png", "the teacher's dialogue panel");
    frame("FinalStage/onomatope/suffering.png", "the shots");
    frame("DialoguesEnding/fukidashi-left.png", "the ending's dialogues");
    for (const char* speaker : {"miriota", "yanki", "shujinkou"})
        frame(std::string("DialoguesEnding/") + speaker + ".png", "the ending's dialogues");

    // Pictures opened as files.
    file("images/lab.png", "the stage's background");
    file("images/funatsu_intro.png", "the intro");
    file("images/funatsu_launch.png", "the teacher's launch banner");
    file("images/funatsu_damaged.png", "the shots");
    file("LightEffect.plist", "the revival's light");
    file("particles/light_particle.png", "the revival's light");
    file("GrayscaleShader.vsh", "the gray portraits and figures");
    file("GrayscaleShader.fsh", "the gray portraits and figures");
    return needed;
}

class ShippedFinalStageArt : public velmora_test::SpriteAssetsTest {
  protected:
    void SetUp() override {
        SpriteAssetsTest::SetUp();
        for (const std::string& sheet : kStageSheets) {
            ASSERT_TRUE(engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet))
                << "the final stage loads " << sheet << ", which the build does not ship";
        }
    }

    // How many frames of a "%03d"-style name there are from 0 on, as the effects and the ending count them.
    int framesFromZero(const char* format) const {
        char name[256];
        int count = 0;
        for (;; ++count) {
            std::snprintf(name, sizeof name, format, count);
            if (!frame(name)) return count;
        }
    }

    static float trackSeconds() {
        engine::AudioFileInfo info;
        std::string error;
        if (!engine::probeAudioFile(content_test::assetPath("sound/bgm/FinalStageMusic.mp3"), info, error)) {
            ADD_FAILURE() << "the final stage's track: " << error;
            return 0.f;
        }
        return static_cast<float>(info.duration);
    }
};

TEST_F(ShippedFinalStageArt, EveryPictureTheStageAndItsEndingShowIsShipped) {
    const auto students = content_test::openRulesFile("StudentParameters.xml");
    ASSERT_TRUE(students->problem.empty()) << students->problem;
    for (const Needed& picture : neededPictures(*students)) {
        if (picture.source == Source::Frame) {
            EXPECT_NE(frame(picture.name), nullptr) << picture.user << " shows the frame " << picture.name
                                                    << ", which no sheet the stage loads holds";
        } else {
            EXPECT_FALSE(engine::FileUtils::getInstance()->fullPathForFilename(picture.name).empty())
                << picture.user << " opens " << picture.name << ", which the build does not ship";
        }
    }
}

// The transformation starts at 13.0 s of the music with the ascension effect; the teacher shows again
// only when it ends, and his attack on everyone comes at 14.5 s, 90 frames later.
TEST_F(ShippedFinalStageArt, TheTeachersTransformationEndsBeforeHisAttack) {
    constexpr int kFramesToTheAttack = 90;
    bool ended = false;
    VisualExtras::createAscensionEffect(
        addNode(), engine::Vec2(90.f, 601.f), [&] { ended = true; }, false);
    int frames = 0;
    while (!ended && frames < kFramesToTheAttack) {
        step();
        ++frames;
    }
    EXPECT_LT(frames, kFramesToTheAttack)
        << "the aura plays " << framesFromZero("Others/effects/tennis_aura_%03d.png")
        << " frames twice at 0.125 s, which lasts until the attack";
}

// The scripted ending waits for the revival until 342.6 s plus the animation's length into the track,
// whenever it began; the shots, the dialogues and the punch finale take about 37 s more before
// "game_clear" shows, and the track must still play then.
TEST_F(ShippedFinalStageArt, TheTrackLastsPastTheScriptedEnding) {
    constexpr float kClearBeforeTheAnimation = 380.f;
    constexpr float kSecondsPerEndingFrame = 0.1f;
    const float track = trackSeconds();
    EXPECT_GE(track, 390.f);
    const int endingFrames = framesFromZero("Ending/a%06d.png");
    EXPECT_GE(endingFrames, 1);
    EXPECT_LE(kClearBeforeTheAnimation + kSecondsPerEndingFrame * static_cast<float>(endingFrames), track)
        << endingFrames << " ending frames push \"game_clear\" past the end of the " << track << " s track";
}

}  // namespace
