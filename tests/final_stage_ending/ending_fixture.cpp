/*
 * Brings the final stage to its ending and reads back what the game showed, logged and played.
 * enterFinalStage comes first: it writes the units and pictures and only then launches, so that
 * they are in place when the stage loads. One of the two ways into the ending follows, by knocking
 * the students down or by driving the script through to the wipe. The queries work on the running
 * stage, the app's log and the sounds recorded since the launch.
 */
#include "final_stage_ending/ending_fixture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>

#include "final_stage/final_stage_unit.h"
#include "services/audio_manager.h"
#include "services/engine/assets/image.h"
#include "services/engine/assets/sprite_frame_cache.h"
#include "services/engine/audio/audio_engine.h"
#include "services/engine/core/director.h"
#include "services/engine/scene/sprite.h"
#include "support/final_stage_script_driver.h"
#include "support/final_stage_units_file.h"
#include "support/sprite_sheet_files.h"
#include "testing/scene_query.h"
#include "testing/stage_road.h"

namespace velmora_test {

namespace {

// The stage's test kinds, kept from fighting: nobody walks or strikes, so only the script moves.
std::vector<FinalStageKind> peacefulKinds() {
    std::vector<FinalStageKind> kinds = plainFinalStageKinds();
    for (FinalStageKind& kind : kinds) {
        kind.canMove = false;
        kind.attackType = 0;
    }
    return kinds;
}

// Each key is both the folder of the student's fainted picture and the name on the colour figure,
// and the order here is the order colourFigures returns.
const char* const kAllies[] = {"miriota", "yanki",  "umehara",  "hara",  "nakamura",
                               "cute",    "tennis", "tsundere", "suibu", "shujinkou"};

}  // namespace

void FinalEndingTest::adjustOptions(velmora_testing::HeadlessOptions& options) {
    // Cases read the scene graph; only screenshots draw.
    options.recordDrawing = false;
}

bool FinalEndingTest::enterFinalStage(const EndingPictures& pictures) {
    if (!writeFinalStageUnits(writable.path(), peacefulKinds())) {
        ADD_FAILURE() << "could not write the units file";
        return false;
    }

    std::vector<SheetFrame> animation;
    char name[32];
    // With a count of zero the sheet gets no frames, which is how a case asks for a missing
    // animation; 12 give a000000 to a000011, which play for 1.2 s.
    for (int index = 0; index < pictures.animationFrames; ++index) {
        std::snprintf(name, sizeof name, "Ending/a%06d.png", index);
        animation.push_back({name, 64, 113});
    }
    std::vector<SheetFrame> scene = {{"FinalStage/enemies/funatsu/0_stand.png", 180, 300},
                                     {"FinalStage/interface/funatsu.png", 240, 300},
                                     {"FinalStage/interface/dots.png", 120, 40},
                                     {"FinalStage/onomatope/suffering.png", 300, 120}};
    for (const char* ally : kAllies) {
        const auto& left = pictures.withoutFigures;
        if (std::find(left.begin(), left.end(), ally) != left.end()) continue;
        scene.push_back({std::string("FinalStage/allies/") + ally + "/fainted.png", 140, 90});
    }
    std::error_code failure;
    // The error_code form reports a failure instead of throwing, so it ends in the same message as
    // a sheet that can't be written.
    std::filesystem::create_directories(writable.path() + "/images", failure);
    if (failure || !writeSpriteSheet(writable.path(), "spritemaps/EndingSpriteMap-0001", animation) ||
        !writeSpriteSheet(writable.path(), "spritemaps/EndingSpriteMap-0002", scene) ||
        !engine::Image(200, 200, engine::Color4B(220, 120, 120, 255))
             .savePng(writable.path() + "/images/funatsu_damaged.png")) {
        ADD_FAILURE() << "could not write the ending's pictures";
        return false;
    }

    if (!app->launch()) return false;
    // Done before the scene is replaced, so the stage's sounds are recorded from its first one on.
    listenToSounds();
    engine::Director::getInstance()->replaceScene(velmora_testing::hubIntoStage("final_stage"));
    if (!app->runUntil([this] { return stage() && stage()->isFlowRunning(); }, 10.0)) return false;
    // The pack's sheets may hold the figures too: once the stage has loaded them, those a case leaves out
    // go from the frame cache, as from a pack without them.
    for (const std::string& ally : pictures.withoutFigures) {
        engine::SpriteFrameCache::getInstance()->removeSpriteFrameByName("FinalStage/allies/" + ally +
                                                                         "/fainted.png");
    }
    return true;
}

FinalStage* FinalEndingTest::stage() const {
    return runningFinalStage(*app);
}

float FinalEndingTest::music() const {
    return finalStageMusicPosition();
}

void FinalEndingTest::seekMusic(float seconds) const {
    engine::AudioEngine::getInstance().setCurrentTime(
        AudioManager::getInstance()->getCurrentBackgroundMusicId(), seconds);
}

bool FinalEndingTest::defeatBeforeTheWipe() {
    if (!driveFinalStageScript(*app, 3)) return false;
    for (const engine::RefPtr<FinalStageUnit>& ally : FinalStageUnit::allies) {
        // Allies off the field or already down are passed over; once the last one standing falls,
        // the ending has a second to begin.
        if (ally->isVisible() && ally->getCurrentHP() > 0) ally->setHpPercent(0.f);
    }
    return app->runUntil([this] { return stage()->isCutSceneStarted(); }, 1.0);
}

bool FinalEndingTest::reachScriptedEnding(float start) {
    if (!driveFinalStageScript(*app, FinalStage::kFinalState)) return false;
    // The wipe's blows land over a moment; the ending starts with the last of them.
    return app->runUntil(
        [this, start] {
            // Runs at each check, so the music is set back to `start` over and over until the
            // ending begins; otherwise it would play on during the blows and the ending would
            // begin at a later point of the track.
            seekMusic(start);
            return stage()->isCutSceneStarted();
        },
        5.0);
}

std::string FinalEndingTest::loggedStartingWith(const std::string& prefix) const {
    for (const std::string& line : app->logLines()) {
        if (line.rfind(prefix, 0) == 0) return line;
    }
    return "";
}

bool FinalEndingTest::runUntilLogged(const std::string& prefix, double maxSeconds) {
    return app->runUntil([this, &prefix] { return !loggedStartingWith(prefix).empty(); }, maxSeconds);
}

float FinalEndingTest::loggedNumber(const std::string& prefix) const {
    const std::string line = loggedStartingWith(prefix);
    if (line.empty()) return std::numeric_limits<float>::quiet_NaN();
    // Reads on from just behind the prefix and stops at the first character that isn't part of the
    // number.
    return std::strtof(line.c_str() + prefix.size(), nullptr);
}

std::vector<engine::Sprite*> FinalEndingTest::colourFigures() const {
    std::vector<engine::Sprite*> figures;
    for (const char* ally : kAllies) {
        // Missing figures are skipped, so the size tells how many there are: 8 when two of the ten
        // are left out.
        if (engine::Sprite* figure = colourFigure(ally)) figures.push_back(figure);
    }
    return figures;
}

engine::Sprite* FinalEndingTest::colourFigure(const std::string& key) const {
    // The colour one carries the student's name; the gray one under it shows the same picture unnamed.
    const std::string frame = "FinalStage/allies/" + key + "/fainted.png";
    // The name alone doesn't settle it, as other nodes may bear it, so the picture is checked too.
    for (engine::Node* node :
         velmora_testing::findAll(stage(), [&](engine::Node* n) { return n->getName() == key; })) {
        auto* sprite = dynamic_cast<engine::Sprite*>(node);
        if (sprite && velmora_testing::showsFrame(sprite, frame)) return sprite;
    }
    return nullptr;
}

void FinalEndingTest::listenToSounds() {
    heardSounds.clear();
    const velmora_testing::HeadlessApp& clock = *app;
    // The clock is captured by reference, so the app has to exist for as long as this backend
    // records.
    engine::AudioEngine::getInstance().setBackend(
        std::make_unique<RecordingAudioBackend>(heardSounds, [&clock] { return clock.elapsedSeconds(); }));
}

bool FinalEndingTest::heardSince(const std::string& effect, double from) const {
    return std::any_of(heardSounds.begin(), heardSounds.end(), [&](const HeardSound& sound) {
        return sound.effectName() == effect && sound.at >= from;
    });
}

void FinalEndingTest::tap(const engine::Vec2& point) {
    app->tap(point);
    // The one frame lets the game act on the tap, so a caller can check its sounds or pictures
    // straight after.
    app->runFrames(1);
}

}  // namespace velmora_test
