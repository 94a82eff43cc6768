// The staging around a classroom fight as a player sees it: the scenery frames and their fades, the intro
// that calls the astral bodies and hands over to the first wave, the outro that turns the room back
// before the clear screen, the dotted path on the floor, the battle's shader programs and the
// representative's brightening when she rescues the protagonist.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "battle/bouncing_tama.h"
#include "battle/gravity_vortex.h"
#include "battle/room.h"
#include "battle/tama.h"
#include "battle/teacher.h"
#include "battle_scene/battle_scene_fixture.h"
#include "battle_scene/stage_views.h"
#include "battle_ui/messages_box.h"
#include "data/game_control.h"
#include "services/engine/core/director.h"
#include "services/engine/render/program_state.h"
#include "services/engine/render/render_target.h"
#include "services/engine/render/shader_program_cache.h"
#include "services/engine/ui/layout.h"
#include "support/case_name.h"
#include "support/running_scene.h"
#include "testing/scene_query.h"

namespace velmora_test {
namespace {

constexpr int kShippedFrames = 4;
// The seated bodies and the teacher behind the astral room: 0.3 of full opacity.
constexpr int kFadedBodyOpacity = 76;

std::string frameFile(const char* piece, int frame) {
    char file[64];
    std::snprintf(file, sizeof file, "classroom%s_%d.png", piece, frame);
    return file;
}

// Where each picture of frame i lies and in which drawing order: later frames lie under earlier ones.
struct PiecePlacement {
    const char* piece;
    engine::Vec2 anchor;
    engine::Vec2 position;
    float scaleY;
    int zOfFrameZero;
};
const PiecePlacement kPlacements[] = {
    {"", {0.f, 1.f}, {0.f, 1170.f}, 1.f, -10},
    {"_desk", {0.5f, 0.5f}, {320.f, 936.f}, 1.f, 200},
    {"_column", {0.f, 0.f}, {-30.f, 400.f}, 1.f, 736},
    {"_locker", {0.5f, 0.f}, {320.f, 180.f}, 0.5f, 0},
};

class StagePresentationTest : public BattleSceneTest {
  protected:
    // The first stage's guests on the first stage's path, with these waves.
    void writeStage(const std::string& waves, const std::string& guests = firstStageGuests()) const {
        writeRoom(kStage, roomXml(kFirstStageTargets, guests, ""), waves);
    }
    // A scenery picture the game finds but cannot load.
    void breakPicture(const std::string& file) const { writeFile("images/" + file, "not a picture"); }

    Student* protagonist() const { return studentNamed("shujinkou"); }
    // Every empty seat shows its aura (the astral room's look).
    bool emptySeatsShowAura() const {
        bool any = false;
        for (const engine::RefPtr<Student>& student : Student::students) {
            if (student->getName() != "generic") continue;
            any = true;
            if (!student->getAstralSprite() || !student->getAstralSprite()->isVisible()) return false;
        }
        return any;
    }
    // Every seated body and the teacher at `opacity`.
    void expectBodiesAt(int opacity) const {
        for (const engine::RefPtr<Student>& student : Student::students) {
            if (student->getPhysicalSprite()) {
                EXPECT_EQ(student->getPhysicalSprite()->getOpacity(), opacity) << student->getName();
            }
        }
        for (Teacher* teacher : velmora_testing::findAllOfType<Teacher>(game())) {
            EXPECT_EQ(teacher->getOpacity(), opacity);
        }
    }
    // The opacity of frame `frame`'s pictures, which fade as one; -1 when they differ or are gone.
    int frameOpacity(int frame) const {
        int opacity = -1;
        for (const PiecePlacement& placement : kPlacements) {
            const engine::Sprite* sprite = sceneryPicture(game(), frameFile(placement.piece, frame));
            if (!sprite) return -1;
            if (opacity >= 0 && sprite->getOpacity() != opacity) return -1;
            opacity = sprite->getOpacity();
        }
        return opacity;
    }
    bool runUntilLogged(const std::string& line, double seconds = 10.0) {
        return app->runUntil([this, &line] { return logged(line); }, seconds);
    }
};

// ---- the scenery frames ----

struct SceneryCase {
    const char* name;
    // A picture made unreadable, or none.
    const char* broken;
    int frames;
};

class SceneryFramesTest : public StagePresentationTest, public ::testing::WithParamInterface<SceneryCase> {};

TEST_P(SceneryFramesTest, EveryFrameWithAllFourPicturesUpToTheFirstMissingOne) {
    const SceneryCase& c = GetParam();
    if (*c.broken) breakPicture(c.broken);
    writeStage(waveXml("normal", 100.f, 1.f, 1));
    ASSERT_TRUE(startStage(kStage));

    char line[64];
    std::snprintf(line, sizeof line, "Fading elements have %d frames.", c.frames);
    EXPECT_TRUE(logged(line));
    EXPECT_EQ(sceneryPictures(game()).size(), static_cast<size_t>(4 * c.frames));
    for (int frame = 0; frame < c.frames; ++frame) {
        for (const PiecePlacement& placement : kPlacements) {
            const engine::Sprite* sprite = sceneryPicture(game(), frameFile(placement.piece, frame));
            ASSERT_NE(sprite, nullptr) << frameFile(placement.piece, frame);
            SCOPED_TRACE(frameFile(placement.piece, frame));
            EXPECT_EQ(sprite->getAnchorPoint(), placement.anchor);
            EXPECT_EQ(sprite->getPosition(), placement.position);
            EXPECT_FLOAT_EQ(sprite->getScaleY(), placement.scaleY);
            EXPECT_EQ(sprite->getLocalZOrder(), placement.zOfFrameZero - frame);
            EXPECT_EQ(sprite->getOpacity(), 255);
        }
    }
    // Nothing of the frames after the first missing picture, even where all four of them exist.
    for (int frame = c.frames; frame < kShippedFrames; ++frame) {
        EXPECT_EQ(sceneryPicture(game(), frameFile("_desk", frame)), nullptr) << frame;
    }

    // After the intro's fade the highest frame alone is left, and the fade's end came once, whatever
    // the number of frames (a single frame fades from 1 to 1).
    ASSERT_TRUE(runUntilStarted());
    runSeconds(1.0);
    EXPECT_EQ(app->countLogged("Showing generic students astral animation"), 1u);
    std::vector<SceneryPicture> left = sceneryPictures(game());
    EXPECT_EQ(left.size(), c.frames > 0 ? 4u : 0u);
    for (const SceneryPicture& picture : left) {
        EXPECT_NE(picture.file.find("_" + std::to_string(c.frames - 1) + ".png"), std::string::npos)
            << picture.file;
    }
    EXPECT_TRUE(emptySeatsShowAura());
}

INSTANTIATE_TEST_SUITE_P(Pictures, SceneryFramesTest,
                         ::testing::Values(SceneryCase{"AllShipped", "", 4},
                                           SceneryCase{"LockerOfTheLastMissing", "classroom_locker_3.png", 3},
                                           SceneryCase{"DeskOfFrameOneMissing", "classroom_desk_1.png", 1},
                                           SceneryCase{"OrdinaryRoomMissing", "classroom_0.png", 0}),
                         caseName<SceneryCase>);

TEST_F(StagePresentationTest, IntroFadesTheOrdinaryRoomFirstAndLeavesOnlyTheAstralFrame) {
    breakPicture("classroom_locker_3.png");
    writeStage(waveXml("normal", 100.f, 1.f, 1));
    ASSERT_TRUE(startStage(kStage));
    ASSERT_TRUE(runUntilLogged("Intro animation (2.000000s): (Darkening 0->0.700000) (Fading 3->1)"));
    EXPECT_GE(game()->getGameTime(), 2.f);
    EXPECT_LT(game()->getGameTime(), 2.f + 2 * kFrame);

    // A quarter of the way (3 -> 2.5): the ordinary room is half gone, the others untouched.
    runSeconds(0.5);
    EXPECT_NEAR(frameOpacity(0), 127, 8);
    EXPECT_EQ(frameOpacity(1), 255);
    EXPECT_EQ(frameOpacity(2), 255);

    // Three quarters (-> 1.5): the ordinary room is spent, the middle frame half gone.
    runSeconds(1.0);
    EXPECT_LE(frameOpacity(0), 5);
    EXPECT_NEAR(frameOpacity(1), 127, 8);
    EXPECT_EQ(frameOpacity(2), 255);
    EXPECT_FALSE(emptySeatsShowAura()) << "the auras come only with the end of the fade";

    ASSERT_TRUE(runUntilLogged("Showing generic students astral animation", 1.0));
    std::vector<SceneryPicture> left = sceneryPictures(game());
    ASSERT_EQ(left.size(), 4u);
    for (const SceneryPicture& picture : left) {
        EXPECT_NE(picture.file.find("_2.png"), std::string::npos) << picture.file;
        EXPECT_EQ(picture.sprite->getOpacity(), 255) << picture.file;
    }
    EXPECT_TRUE(emptySeatsShowAura());
    expectBodiesAt(kFadedBodyOpacity);
}

TEST_F(StagePresentationTest, ResumedStageShowsTheAstralRoomAtOnce) {
    writeStage(waveXml("normal", 100.f, 1.f, 1));
    ASSERT_TRUE(app->launch());
    RestoreInfo record;
    record.course_id = kStage;
    record.wave_number = 0;
    record.current_cost = 150;
    record.nakamura_hp = 10;
    ASSERT_TRUE(enterStage(kStage, record));

    std::vector<SceneryPicture> shown = sceneryPictures(game());
    ASSERT_EQ(shown.size(), 4u);
    for (const SceneryPicture& picture : shown) {
        EXPECT_NE(picture.file.find("_3.png"), std::string::npos) << picture.file;
    }
    EXPECT_TRUE(emptySeatsShowAura());
    expectBodiesAt(kFadedBodyOpacity);
    EXPECT_FALSE(logged("Intro animation (2.000000s): (Darkening 0->0.700000) (Fading 4->1)"));
}

// ---- the intro ----

struct IntroCase {
    const char* name;
    std::string guestsXml;
    std::vector<std::string> guests;
};

class IntroTimelineTest : public StagePresentationTest, public ::testing::WithParamInterface<IntroCase> {};

TEST_P(IntroTimelineTest, FadesAtTwoSecondsLaunchesAtFourThenTheGuestsHandOverOnce) {
    const IntroCase& c = GetParam();
    writeStage(waveXml("normal", 100.f, 1.f, 1), c.guestsXml);
    ASSERT_TRUE(startStage(kStage));
    const int staminaBefore = GameControl::getInstance()->getCurrentStamina();
    const int staminaCost = GameControl::getInstance()->getStaminaCost(kStage);

    ASSERT_TRUE(runUntilLogged("Intro animation (2.000000s): (Darkening 0->0.700000) (Fading 4->1)"));
    EXPECT_LT(game()->getGameTime(), 2.f + 2 * kFrame);
    EXPECT_EQ(game()->getMessagesBox()->getShownType(), BoxType::None);

    // At 4 s: the launch cut-in and banner, and the protagonist's astral body on its way.
    ASSERT_TRUE(
        app->runUntil([this] { return game()->getMessagesBox()->getShownType() == BoxType::Skill; }, 3.0));
    EXPECT_GE(game()->getGameTime(), 4.f);
    EXPECT_LT(game()->getGameTime(), 4.f + 2 * kFrame);
    EXPECT_FALSE(spritesShowing(game(), "Others/skills/launch.png").empty());
    ASSERT_NE(protagonist(), nullptr);
    EXPECT_FALSE(protagonist()->getAstralSprite()->isVisible());
    EXPECT_FALSE(game()->isStarted());

    // The protagonist stands ready: the representative's bar shows and the guests are called.
    ASSERT_TRUE(runUntilLogged("Animating other students"));
    EXPECT_TRUE(protagonist()->getAstralSprite()->isVisible());
    ASSERT_NE(studentNamed("nakamura"), nullptr);
    EXPECT_TRUE(velmora_testing::isShown(studentNamed("nakamura")->getHPBarFront()));
    for (const std::string& guest : c.guests) {
        ASSERT_NE(studentNamed(guest), nullptr) << guest;
        ASSERT_NE(studentNamed(guest)->getAstralSprite(), nullptr) << guest;
        EXPECT_FALSE(studentNamed(guest)->getAstralSprite()->isVisible())
            << guest << " before the protagonist";
    }

    ASSERT_TRUE(runUntilStarted());
    EXPECT_LT(game()->getGameTime(), 2 * kFrame) << "the battle's time starts at the hand-over";
    EXPECT_EQ(game()->getCurrentWave(), 0);
    for (const std::string& guest : c.guests) {
        EXPECT_TRUE(studentNamed(guest)->getAstralSprite()->isVisible()) << guest;
    }
    runSeconds(3.0);
    char charged[80];
    std::snprintf(charged, sizeof charged, "++++++++++ %i STAMINA CHARGED ++++++++++", staminaCost);
    EXPECT_EQ(app->countLogged(charged), 1u) << "only the first guest to appear hands over";
    EXPECT_EQ(app->countLogged("Setting 0 tutorials for wave '1'."), 1u);
    EXPECT_EQ(GameControl::getInstance()->getCurrentStamina(), staminaBefore - staminaCost);
}

INSTANTIATE_TEST_SUITE_P(Rooms, IntroTimelineTest,
                         ::testing::Values(IntroCase{"TwoGuests", firstStageGuests(), {"umehara", "tennis"}},
                                           IntroCase{"NoGuest", "", {}}),
                         caseName<IntroCase>);

// ---- the outro ----

class OutroTest : public StagePresentationTest {
  protected:
    // A stage of one empty wave: it is beaten the frame after it starts.
    void writeOneEmptyWave() const { writeStage("<wave></wave>"); }

    // Projectiles in flight when the stage ends (thrown while the guests are still appearing).
    void throwProjectiles() const {
        Student* thrower = protagonist();
        Student* target = studentNamed("nakamura");
        ASSERT_NE(Tama::create(game(), target, thrower->getPosition(), "tennis_0.png", 0.01f,
                               [](engine::Node*) -> engine::Node* { return nullptr; }),
                  nullptr);
        ASSERT_NE(BouncingTama::create(thrower, AttackInfo(), engine::Vec2(320.f, 800.f)), nullptr);
        ASSERT_NE(GravityVortex::create(thrower, AttackInfo(), engine::Vec2(320.f, 700.f)), nullptr);
    }

    bool clearScreenShown() const {
        const engine::Layout* fade = clearFade(game());
        return fade && fade->getContentSize() == engine::Size(640.f, 1136.f);
    }
};

TEST_F(OutroTest, TurnsTheRoomBackStandsTheClassDownAndFadesToTheClearScreen) {
    writeOneEmptyWave();
    ASSERT_TRUE(startStage(kStage));
    ASSERT_TRUE(runUntilLogged("Animating other students"));
    throwProjectiles();
    ASSERT_TRUE(runUntilLogged("Room is lightened."));
    ASSERT_TRUE(game()->isFinished());

    for (const engine::RefPtr<Tama>& tama : Tama::tamas) EXPECT_FALSE(tama->isVisible());
    for (const engine::RefPtr<BouncingTama>& ball : BouncingTama::BouncingTamas)
        EXPECT_FALSE(ball->isVisible());
    for (const engine::RefPtr<GravityVortex>& whirl : GravityVortex::GravityVortices) {
        EXPECT_FALSE(whirl->isVisible());
    }
    EXPECT_EQ(Tama::tamas.size(), 1u);
    EXPECT_EQ(BouncingTama::BouncingTamas.size(), 1u);
    EXPECT_EQ(GravityVortex::GravityVortices.size(), 1u);
    for (const engine::RefPtr<Student>& student : Student::students) {
        EXPECT_TRUE(student->isStageFinished()) << student->getName();
    }

    // Every frame again under the astral room, each copy one order below the next.
    EXPECT_EQ(sceneryPictures(game()).size(), static_cast<size_t>(4 * (kShippedFrames + 1)));
    for (const PiecePlacement& placement : kPlacements) {
        const int astralZ = placement.zOfFrameZero - (kShippedFrames - 1);
        for (int frame = 0; frame < kShippedFrames; ++frame) {
            bool copied = false;
            for (const SceneryPicture& picture : sceneryPictures(game())) {
                if (picture.file != frameFile(placement.piece, frame)) continue;
                if (picture.sprite->getLocalZOrder() != astralZ + frame - kShippedFrames) continue;
                copied = true;
                EXPECT_EQ(picture.sprite->getPosition(), placement.position);
                EXPECT_EQ(picture.sprite->getAnchorPoint(), placement.anchor);
                EXPECT_FLOAT_EQ(picture.sprite->getScaleY(), placement.scaleY);
            }
            EXPECT_TRUE(copied) << frameFile(placement.piece, frame);
        }
    }

    // The stage has ended: neither the toolbar nor the floor takes touches.
    tap(pauseButtonPoint());
    EXPECT_FALSE(engine::Director::getInstance()->isPaused());
    EXPECT_FALSE(logged("Pausing game..."));
    tap(seatPoint(1, 3));
    EXPECT_EQ(game()->getSelectedStudent(), nullptr);

    runSeconds(1.7);
    EXPECT_FALSE(clearScreenShown()) << "the clear screen waits 2 s";
    runSeconds(0.3);
    EXPECT_TRUE(clearScreenShown());
    std::vector<SceneryPicture> left = sceneryPictures(game());
    ASSERT_EQ(left.size(), 4u);
    for (const SceneryPicture& picture : left) {
        EXPECT_NE(picture.file.find("_0.png"), std::string::npos) << picture.file;
        EXPECT_EQ(picture.sprite->getOpacity(), 255) << picture.file;
    }
    expectBodiesAt(255);
}

TEST_F(OutroTest, AstralRoomFadesFirst) {
    writeOneEmptyWave();
    ASSERT_TRUE(startStage(kStage));
    ASSERT_TRUE(runUntilLogged("Room is lightened.", 20.0));
    // An eighth of the way (5 -> 4.5): the astral room is half gone, the copies under it untouched.
    runSeconds(0.25);
    int astralOpacity = -1;
    for (const SceneryPicture& picture : sceneryPictures(game())) {
        if (picture.file != frameFile("", kShippedFrames - 1)) continue;
        if (picture.sprite->getLocalZOrder() == -10 - (kShippedFrames - 1)) {
            astralOpacity = picture.sprite->getOpacity();
        } else {
            EXPECT_EQ(picture.sprite->getOpacity(), 255);
        }
    }
    EXPECT_NEAR(astralOpacity, 127, 8);
    EXPECT_EQ(frameOpacity(0), 255);
}

TEST_F(OutroTest, WithoutSceneryTheRoomStaysBareAndTheClearScreenStillComes) {
    breakPicture("classroom_0.png");
    writeOneEmptyWave();
    ASSERT_TRUE(startStage(kStage));
    EXPECT_TRUE(logged("Fading elements have 0 frames."));
    ASSERT_TRUE(runUntilLogged("Intro animation (2.000000s): (Darkening 0->0.700000) (Fading 0->1)"));
    ASSERT_TRUE(runUntilLogged("Room is lightened.", 20.0));
    runSeconds(2.1);
    EXPECT_TRUE(clearScreenShown());
    EXPECT_TRUE(sceneryPictures(game()).empty());
}

// ---- the dotted path ----

struct PathCase {
    const char* name;
    const char* targets;
    // The path's points on the 640 x 640 canvas, the last one pulled into the end cell.
    std::vector<engine::Vec2> canvasPoints;
    // Where the line would end without the pull.
    engine::Vec2 unpulledEnd;
};

class ZombiePathTest : public StagePresentationTest, public ::testing::WithParamInterface<PathCase> {
  protected:
    static float distanceToPath(const std::vector<engine::Vec2>& points, const engine::Vec2& p) {
        float best = 1e9f;
        for (size_t i = 1; i < points.size(); ++i) {
            const engine::Vec2 a = points[i - 1];
            const engine::Vec2 ab = points[i] - a;
            const float lengthSquared = ab.x * ab.x + ab.y * ab.y;
            float t = lengthSquared > 0.f ? ((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / lengthSquared : 0.f;
            t = std::max(0.f, std::min(1.f, t));
            const engine::Vec2 closest = a + ab * t;
            best = std::min(best, std::hypot(p.x - closest.x, p.y - closest.y));
        }
        return best;
    }
    // The most opaque pixel around canvas point `p` (one pixel each way).
    static int alphaAround(const engine::Image& image, const engine::Vec2& p) {
        int alpha = 0;
        for (int dx = -1; dx <= 1; ++dx) {
            for (int dy = -1; dy <= 1; ++dy) {
                alpha = std::max<int>(
                    alpha, image.pixelAt(static_cast<int>(p.x) + dx, static_cast<int>(p.y) + dy).a);
            }
        }
        return alpha;
    }
};

TEST_P(ZombiePathTest, DotsAlongThePathEndingInsideTheEndCell) {
    const PathCase& c = GetParam();
    writeRoom(kStage, roomXml(c.targets, firstStageGuests(), ""), waveXml("normal", 100.f, 1.f, 1));
    ASSERT_TRUE(startStage(kStage));

    std::vector<std::string> lines = {
        "Creating zombie path...", "Panel Width: 112.000000, Panel Height: 112.000000",
        "Display Height: 112.000000, Display Width: 112.000000", "Texture Size: 640.000000, 640.000000"};
    for (size_t i = 0; i < c.canvasPoints.size(); ++i) {
        char line[96];
        std::snprintf(line, sizeof line, "point %i -> (%f, %f)", static_cast<int>(i),
                      static_cast<double>(c.canvasPoints[i].x), static_cast<double>(c.canvasPoints[i].y));
        lines.push_back(line);
    }
    EXPECT_TRUE(loggedInOrder(lines));

    std::vector<engine::RenderTarget*> canvases =
        velmora_testing::findAllOfType<engine::RenderTarget>(game());
    ASSERT_EQ(canvases.size(), 1u);
    engine::RenderTarget* canvas = canvases.front();
    EXPECT_EQ(canvas->getParent(), game());
    EXPECT_EQ(canvas->getLocalZOrder(), -9);
    EXPECT_EQ(canvas->getPosition(), engine::Vec2(0.f, 200.f));
    EXPECT_EQ(canvas->getAnchorPoint(), engine::Vec2(0.f, 0.f));
    engine::Sprite* picture = canvas->getSprite();
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->isFlippedY());
    EXPECT_EQ(picture->getOpacity(), 38);
    EXPECT_EQ(picture->getColor(), engine::Color3B::white());
    EXPECT_EQ(velmora_testing::worldBounds(picture), engine::Rect(0.f, 200.f, 640.f, 640.f));

    // A dot every 10 points covers the path, jittered no further than its own size; the rest is bare.
    const engine::Image& image = canvas->getImage();
    ASSERT_EQ(image.width(), 640);
    ASSERT_EQ(image.height(), 640);
    for (size_t i = 1; i < c.canvasPoints.size(); ++i) {
        const engine::Vec2 from = c.canvasPoints[i - 1];
        const engine::Vec2 along = c.canvasPoints[i] - from;
        const float length = std::hypot(along.x, along.y);
        for (float t = 0.f; t <= length; t += 10.f) {
            const engine::Vec2 point = from + along * (t / length);
            EXPECT_GT(alphaAround(image, point), 0) << "no dot at (" << point.x << ", " << point.y << ")";
        }
    }
    int strays = 0;
    for (int y = 0; y < 640; y += 4) {
        for (int x = 0; x < 640; x += 4) {
            if (distanceToPath(c.canvasPoints, engine::Vec2(x, y)) > 14.f && image.pixelAt(x, y).a != 0)
                ++strays;
        }
    }
    EXPECT_EQ(strays, 0) << "dots off the path";
    EXPECT_EQ(alphaAround(image, c.unpulledEnd), 0) << "the line runs past the end cell's middle";
}

INSTANTIATE_TEST_SUITE_P(
    EndCells, ZombiePathTest,
    ::testing::Values(
        // The end (0, 1) after (2, 1): both coordinates below 0.5 are pulled, here x.
        PathCase{"EndsOnRowOne",
                 "<t>5,2</t><t>2,2</t><t>2,1</t>",
                 {{600.f, 600.f}, {600.f, 264.f}, {264.f, 264.f}, {264.f, 152.f}, {96.f, 152.f}},
                 {40.f, 152.f}},
        // The end (0, 0) after (5, 0): along row 0 only x is pulled.
        PathCase{
            "EndsAlongRowZero", "<t>5,0</t>", {{600.f, 600.f}, {600.f, 40.f}, {96.f, 40.f}}, {40.f, 40.f}},
        // The end (0, 0) after (0, 3): down column 0 only y is pulled.
        PathCase{"EndsDownColumnZero",
                 "<t>5,3</t><t>0,3</t>",
                 {{600.f, 600.f}, {600.f, 376.f}, {40.f, 376.f}, {40.f, 96.f}},
                 {40.f, 40.f}},
        // The end (1, 0) after (1, 3): x is 1 and stays, y is pulled.
        PathCase{"EndsOnColumnOne",
                 "<t>5,3</t><t>1,3</t>",
                 {{600.f, 600.f}, {600.f, 376.f}, {152.f, 376.f}, {152.f, 96.f}},
                 {152.f, 40.f}}),
    caseName<PathCase>);

// ---- shader programs and the rescue's brightening ----

TEST_F(StagePresentationTest, RegistersTheThreeShaderPrograms) {
    writeStage(waveXml("normal", 100.f, 1.f, 1));
    ASSERT_TRUE(startStage(kStage));
    engine::ShaderProgramCache* programs = engine::ShaderProgramCache::getInstance();
    for (const char* name : {Game::kBrightnessProgram, Game::kGrayscaleProgram, Game::kBossProgram}) {
        EXPECT_NE(programs->getProgram(name), nullptr) << name;
    }
    EXPECT_TRUE(loggedInOrder({"Fading elements have 4 frames.", "Creating Boss Effect Shader Program",
                               "Creating zombie path..."}));
}

TEST_F(StagePresentationTest, RescueBrightensTheRepresentativeThenGivesHerOrdinaryLookBack) {
    writeStage(waveXml("normal", 100.f, 1.f, 1));
    ASSERT_TRUE(startStage(kStage));
    ASSERT_TRUE(runUntilStarted());
    Student* nakamura = studentNamed("nakamura");
    ASSERT_NE(nakamura, nullptr);
    engine::Sprite* body = nakamura->getPhysicalSprite();
    ASSERT_NE(body, nullptr);
    engine::ShaderProgramCache* programs = engine::ShaderProgramCache::getInstance();

    protagonist()->setHP(0, true);
    ASSERT_TRUE(logged("Student shujinkou fained."));
    // The rescue comes 1.5 s later: the worried line and a 2 s brightening.
    runSeconds(1.4);
    EXPECT_NE(game()->getMessagesBox()->getShownType(), BoxType::Dialogue);
    ASSERT_TRUE(
        app->runUntil([this] { return game()->getMessagesBox()->getShownType() == BoxType::Dialogue; }, 0.2));

    runSeconds(0.5);
    ASSERT_NE(body->getProgramState(), nullptr);
    EXPECT_EQ(body->getProgramState()->getProgram(), programs->getProgram(Game::kBrightnessProgram));
    EXPECT_EQ(body->getBlendFunc(), engine::BlendMode::NonPremultiplied);
    const float early = body->getProgramState()->getUniformFloat("brightness", -1.f);
    EXPECT_NEAR(early, 0.25f, 0.03f);
    EXPECT_FLOAT_EQ(body->getProgramState()->getUniformFloat("contrast", -1.f), 1.f);
    runSeconds(1.0);
    EXPECT_NEAR(body->getProgramState()->getUniformFloat("brightness", -1.f), 0.75f, 0.03f);

    runSeconds(0.6);
    ASSERT_NE(body->getProgramState(), nullptr);
    EXPECT_EQ(body->getProgramState()->getProgram(),
              programs->getProgram(engine::ShaderProgramCache::kPositionTextureColorNoMVP));
}

}  // namespace
}  // namespace velmora_test
