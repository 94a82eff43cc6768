// The shipped sound files against the names the game plays them by: every track the manager starts,
// every SoundEffect value, the students' skill sounds and the sounds the rules files name. A file renamed
// on one side only would leave that moment of the game silent without any other sign.

#include <tinyxml2.h>

#include <string>
#include <vector>

#include "audio_manager_fixture.h"
#include "services/engine/storage/file_utils.h"
#include "support/test_paths.h"

namespace {

using engine::AudioEngine;

class ShippedSoundsTest : public AudioManagerTest {
  protected:
    void SetUp() override {
        AudioManagerTest::SetUp();
        engine::FileUtils::getInstance()->setSearchPaths({velmora_test::assetsDir()});
    }

    // The file behind a live id, as the game names it ("sound/bgm/menu_loop.mp3").
    std::string shippedFile(int id) const {
        const std::string prefix = velmora_test::assetsDir() + "/";
        const std::string path = backend_->pathOf(id);
        return path.rfind(prefix, 0) == 0 ? path.substr(prefix.size()) : path;
    }
};

void collectTexts(const tinyxml2::XMLElement* element, const char* name, std::vector<std::string>& out) {
    for (; element; element = element->NextSiblingElement()) {
        if (std::string(element->Name()) == name && element->GetText()) out.push_back(element->GetText());
        collectTexts(element->FirstChildElement(), name, out);
    }
}

TEST_F(ShippedSoundsTest, EveryTrackTheManagerStartsIsShipped) {
    manager()->playMenuBackgroundMusic();
    EXPECT_EQ(shippedFile(manager()->getCurrentBackgroundMusicId()), "sound/bgm/menu_loop.mp3");
    manager()->playRewardsBackgroundMusic();
    EXPECT_EQ(shippedFile(manager()->getCurrentBackgroundMusicId()), "sound/bgm/stage_clear.mp3");
    manager()->playCreditsBackgroundMusic();
    EXPECT_EQ(shippedFile(manager()->getCurrentBackgroundMusicId()), "sound/bgm/credits.mp3");
    manager()->playBattleBackgroundMusic(2);
    EXPECT_EQ(shippedFile(manager()->getCurrentBackgroundMusicId()), "sound/bgm/stage_2.mp3");

    manager()->stopBattleBackgroundMusic();
    manager()->playBattleBackgroundMusic(1);
    const int intro = manager()->getCurrentBackgroundMusicId();
    EXPECT_EQ(shippedFile(intro), "sound/bgm/stage_intro.mp3");
    frame();
    ASSERT_TRUE(audio().setCurrentTime(intro, audio().getDuration(intro) - 0.01f));
    frame();
    EXPECT_EQ(shippedFile(manager()->getCurrentBackgroundMusicId()), "sound/bgm/stage_loop.mp3");

    manager()->startFinalStageBackgroundMusic();
    manager()->playFinalStageBackgoundMusic();
    EXPECT_EQ(shippedFile(manager()->getCurrentBackgroundMusicId()), "sound/bgm/FinalStageMusic.mp3");
}

TEST_F(ShippedSoundsTest, EveryEffectTheGameNamesIsShipped) {
    std::vector<std::string> names;
    for (int value = 0; value <= static_cast<int>(SoundEffect::ExoticMatterDrop); ++value) {
        names.push_back(getSoundEffectFileName(static_cast<SoundEffect>(value)));
    }
    // Skill sounds: one shared by "tennis" and "miriota", "skill_<key>" for the other students with a skill.
    names.push_back("skill_activate.mp3");
    for (const char* key : {"umehara", "hara", "cute", "suibu", "tsundere", "yanki", "nakamura"}) {
        names.push_back(std::string("skill_") + key + ".mp3");
    }
    tinyxml2::XMLDocument rules;
    ASSERT_EQ(rules.LoadFile((velmora_test::assetsDir() + "/parameters/StudentParameters.xml").c_str()),
              tinyxml2::XML_SUCCESS);
    for (const char* element : {"attack_sound", "ulti_sound"})
        collectTexts(rules.FirstChildElement(), element, names);

    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const int id = manager()->playSoundEffect(name, 0.f);
        ASSERT_NE(id, AudioEngine::INVALID_AUDIO_ID);
        EXPECT_EQ(shippedFile(id), "sound/sfx/" + name);
        audio().stop(id);  // keep the effect profile's ten places free
    }
}

}  // namespace
