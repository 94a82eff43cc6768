// The classroom's scenery frames and their fades, the dotted zombie path on the floor, and the three
// shader programs of the battle.

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "battle/game.h"
#include "battle/room.h"
#include "battle/student.h"
#include "battle/teacher.h"
#include "services/engine/core/log.h"
#include "services/engine/render/program_state.h"
#include "services/engine/render/render_target.h"
#include "services/engine/scene/sprite.h"
#include "services/shader_effects.h"

namespace {

// The loaders normally stop at the first frame that fails to load. This number is just the upper
// bound of their loops.
constexpr int kMaxSceneryFrames = 9999;
// A piece's drawing order is this height minus its y, so what stands lower on the screen is drawn
// over what stands higher: the desk at y 936 gets 200, the column at y 400 gets 736.
// lowerRaisedStudent places students by the same formula with its own copy of the constant, so the
// two values must agree.
constexpr int kUnitZOrder = 1136;

// One picture of a scenery frame: its file pattern and how it is placed.
struct SceneryPiece {
    // Used as a snprintf format with the frame number as its single argument, so it needs exactly
    // one %i, and the finished name must fit the 96 bytes in loadSceneryFrame.
    const char* pattern;
    engine::Vec2 anchor;
    engine::Vec2 position;
    float scaleY;
};

// The row index is the piece number that sceneryZOrder switches on and that indexes each loaded
// group. Reordering rows, or adding one, means changing that switch too.
const SceneryPiece kSceneryPieces[] = {
    {"images/classroom_%i.png", {0.f, 1.f}, {0.f, 1170.f}, 1.f},
    {"images/classroom_desk_%i.png", {0.5f, 0.5f}, {320.f, 936.f}, 1.f},
    {"images/classroom_column_%i.png", {0.f, 0.f}, {-30.f, 400.f}, 1.f},
    {"images/classroom_locker_%i.png", {0.5f, 0.f}, {320.f, 180.f}, 0.5f},
};

// The drawing order of piece `piece` of frame `frame`: later frames lie under earlier ones.
int sceneryZOrder(size_t piece, int frame) {
    switch (piece) {
        case 0:
            // The backdrop of frame 0 gets -10 and that of frame 1 gets -11, which leaves -9 free
            // for the zombie path drawn on the floor.
            return -frame - 10;
        case 1:
            return static_cast<int>(kUnitZOrder - 936.f - frame);
        case 2:
            return static_cast<int>(kUnitZOrder - 400.f - frame);
        default:
            return -frame;
    }
}

// The four pictures of frame `frame`, or nothing when one of them cannot be loaded.
std::vector<engine::RefPtr<engine::Sprite>> loadSceneryFrame(int frame) {
    std::vector<engine::RefPtr<engine::Sprite>> pieces;
    for (const SceneryPiece& piece : kSceneryPieces) {
        char file[96];
        std::snprintf(file, sizeof file, piece.pattern, frame);
        engine::Sprite* sprite = engine::Sprite::create(file);
        // One missing picture discards the whole frame, so a group is either complete or empty,
        // and callers take empty as the end of the sequence.
        if (!sprite) return {};
        pieces.emplace_back(sprite);
    }
    return pieces;
}

// A draw of the game's stream mapped to [-1, 1).
float jitter() {
    // lrand48 yields 0 to 2^31 - 1, so a draw of 0 gives -1, 2^30 gives 0 and 3 * 2^29 gives 0.5.
    // The stream is shared with the orb roll in removeZombie, so drawing more or fewer numbers
    // here shifts later results there.
    return static_cast<float>(static_cast<double>(lrand48()) * std::ldexp(1.0, -31) * 2.0 - 1.0);
}

}  // namespace

// Loads and places the frames in file order, then reverses the list so that a falling fade value
// walks from the ordinary room to the astral one. It has to run before
// createFadingElementsBackwards, which copies its layout from the front group and uses the frame
// count.
void Game::createFadingElements() {
    fadingGroups.clear();
    for (int frame = 0; frame < kMaxSceneryFrames; ++frame) {
        std::vector<engine::RefPtr<engine::Sprite>> group = loadSceneryFrame(frame);
        // Frames must be numbered from 0 without a gap: with files 0, 1 and 3 present, loading
        // stops after two groups.
        if (group.empty()) break;
        for (size_t piece = 0; piece < group.size(); ++piece) {
            engine::Sprite* sprite = group[piece].get();
            sprite->setAnchorPoint(kSceneryPieces[piece].anchor);
            sprite->setPosition(kSceneryPieces[piece].position);
            sprite->setScaleY(kSceneryPieces[piece].scaleY);
            addChild(sprite, sceneryZOrder(piece, frame));
        }
        fadingGroups.push_back(std::move(group));
    }
    // Kept apart from the list because keepFirstGroup later cuts the list to one group, while the
    // backwards fade still needs the original number for its drawing order.
    fadingGroupCount = static_cast<int>(fadingGroups.size());
    engine::log("Fading elements have %lu frames.", static_cast<unsigned long>(fadingGroupCount));
    // Group 0 is now the astral look; the ordinary room, drawn on top, comes last and fades first.
    std::reverse(fadingGroups.begin(), fadingGroups.end());
}

// Builds the return trip by loading the frames again in file order and putting the astral group
// already on screen at the end. Group 0 is then the ordinary room, and fadeGroups can run over
// this list just as it does over the other.
void Game::createFadingElementsBackwards() {
    fadingGroupsBackwards.clear();
    // Without scenery there is nothing to turn back.
    if (fadingGroups.empty()) return;
    const std::vector<engine::RefPtr<engine::Sprite>>& shown = fadingGroups.front();
    for (int frame = 0; frame < kMaxSceneryFrames; ++frame) {
        std::vector<engine::RefPtr<engine::Sprite>> group = loadSceneryFrame(frame);
        // The sizes must match because the loop below indexes `shown` with this group's piece
        // numbers.
        if (group.empty() || group.size() != shown.size()) break;
        for (size_t piece = 0; piece < group.size(); ++piece) {
            const engine::Sprite* model = shown[piece].get();
            engine::Sprite* sprite = group[piece].get();
            sprite->setAnchorPoint(model->getAnchorPoint());
            sprite->setPosition(model->getPosition());
            sprite->setScaleY(model->getScaleY());
            // Puts the new frames under the astral group, later ones above earlier ones. With 4
            // frames the astral backdrop lies at -13, and the new backdrops get -17, -16, -15 and
            // -14.
            addChild(sprite, model->getLocalZOrder() + frame - fadingGroupCount);
        }
        fadingGroupsBackwards.push_back(std::move(group));
    }
    // Copies the list of references, not the sprites: the same astral sprites are now in both
    // lists, and finishing the backwards fade takes them off the scene.
    fadingGroupsBackwards.push_back(shown);
}

// The whole part of `value` picks the group and the fraction is its opacity: 2.25 sets group 2 to
// 63 of 255, and 2.0 makes it invisible. Other groups keep the opacity they had, so a falling
// value dissolves the groups one after another from the end of the list.
void Game::fadeGroups(std::vector<std::vector<engine::RefPtr<engine::Sprite>>>& groups, float value) {
    const int group = static_cast<int>(value);
    // A value equal to the number of groups, where a fade over the full list would begin, selects
    // nothing and leaves the opacities alone.
    if (group >= 0 && group < static_cast<int>(groups.size())) {
        const auto opacity = static_cast<uint8_t>(static_cast<int>((value - group) * 255.f));
        for (const engine::RefPtr<engine::Sprite>& sprite : groups[group]) sprite->setOpacity(opacity);
    }
}

void Game::keepFirstGroup(std::vector<std::vector<engine::RefPtr<engine::Sprite>>>& groups) {
    for (size_t group = 1; group < groups.size(); ++group) {
        // The scene holds these sprites as children, so dropping them from the list alone would
        // not take them off the screen.
        for (const engine::RefPtr<engine::Sprite>& sprite : groups[group]) sprite->removeFromParent();
    }
    // The check keeps an empty list empty. Resizing it to 1 would add a group without sprites, and
    // createFadingElementsBackwards would then no longer see that there is no scenery.
    if (groups.size() > 1) groups.resize(1);
}

void Game::setStudentsOpacity(float value) {
    // Expects 0 to 1: 0.5 gives 127 and 1 gives 255. Larger values wrap round instead of stopping
    // at full opacity, so 1.2 would give 50.
    const auto opacity = static_cast<uint8_t>(static_cast<int>(value * 255.f) % 256);
    if (teacher) teacher->setOpacity(opacity);
    for (const engine::RefPtr<Student>& student : Student::students) {
        if (engine::Sprite* body = student->getPhysicalSprite()) body->setOpacity(opacity);
    }
}

void Game::updateTweenAction(float value, const std::string& key) {
    if (key == "elements_fading" || key == "elements_fading_backwards") {
        const bool forwards = key == "elements_fading";
        auto& groups = forwards ? fadingGroups : fadingGroupsBackwards;
        fadeGroups(groups, value);
        bool& ended = forwards ? sceneryFadeEnded : sceneryFadeBackwardsEnded;
        // At exactly 1 group 1 has just become invisible and group 0 alone remains, which is the
        // end of the fade. The flag makes the closing steps run once even if the value 1 is
        // reported again.
        if (value != 1.f || ended) return;
        ended = true;
        engine::log("Showing generic students astral animation");
        if (forwards) {
            for (const engine::RefPtr<Student>& student : Student::students) student->showAstralAura();
        }
        // The astral room after the intro, the ordinary one after the outro.
        keepFirstGroup(groups);
    } else if (key == "real_body_fading" || key == "real_body_fading_reverse") {
        setStudentsOpacity(value);
    } else if (key == "nakamura_effect") {
        // Tested before the sprite and the shader state, so the rescue finishes even when the
        // effect itself could not be shown.
        if (value == 1.f) {
            finishRescue();
            return;
        }
        engine::Sprite* body = nakamura ? nakamura->getPhysicalSprite() : nullptr;
        if (!body || !brightnessState) return;
        brightnessState->setUniformFloat("brightness", value);
        // The program state is attached when the body does not carry it yet; later steps just
        // change the uniform on the shared state.
        if (body->getProgramState() != brightnessState.get()) {
            body->setProgramState(brightnessState.get());
            body->setBlendFunc(engine::BlendMode::NonPremultiplied);
        }
    }
}

// Turns the room's path from cells into canvas pixels, stamps a row of jittered dots along each
// stretch into an offscreen canvas, and adds that canvas to the scene as one faint picture.
void Game::createZombiesPath() {
    constexpr float kCell = 112.f;
    constexpr float kMargin = 40.f;
    constexpr int kCanvas = 640;
    engine::log("Creating zombie path...");
    engine::log("Panel Width: %f, Panel Height: %f", kCell, kCell);
    engine::log("Display Height: %f, Display Width: %f", kCell, kCell);
    engine::log("Texture Size: %f, %f", static_cast<float>(kCanvas), static_cast<float>(kCanvas));
    const std::vector<engine::Vec2>& path = room->pathPoints;
    std::vector<engine::Vec2> points;
    for (size_t i = 0; i < path.size(); ++i) {
        // A cell is 112 pixels wide and the margin is 40, so cell coordinate 3 lands at 376.
        engine::Vec2 point(kCell * path[i].x + kMargin, kCell * path[i].y + kMargin);
        if (i + 1 == path.size() && i > 0) {
            // The line ends inside the end cell rather than on its far edge.
            const engine::Vec2& before = path[i - 1];
            const bool both = before.x != 0.f && before.y != 0.f;
            const float middle = kCell / 2.f + kMargin;
            // Coming from (2, 0) to (0, 0), x becomes 56 + 40 = 96 and y stays 40. Coming from (0,
            // 3), y is moved instead, and a diagonal approach moves both.
            if ((before.y == 0.f || both) && path[i].x < 0.5f) point.x = middle;
            if ((before.x == 0.f || both) && path[i].y < 0.5f) point.y = middle;
        }
        engine::log("point %i -> (%f, %f)", static_cast<int>(i), point.x, point.y);
        points.push_back(point);
    }

    engine::RenderTarget* canvas = engine::RenderTarget::create(kCanvas, kCanvas);
    if (!canvas) return;
    engine::Sprite* dot = engine::Sprite::createWithSpriteFrameName("Interface/purple_dot_0.png");
    // One dot sprite serves as a stamp and is not added to the scene itself. If its frame is
    // missing, the canvas is still added, but empty.
    if (dot) {
        dot->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        dot->setScale(2.f);
        canvas->begin();
        for (size_t i = 1; i < points.size(); ++i) {
            const engine::Vec2 from = points[i - 1];
            const engine::Vec2 along = points[i] - from;
            const float length = along.length();
            // Two equal points in a row have no direction, and dividing by their length of 0 would
            // spoil the positions.
            if (length <= 0.f) continue;
            const engine::Vec2 unit = along * (1.f / length);
            // A dot every 10 pixels from the start of the stretch: a length of 112 gives 12 dots,
            // at 0 to 110.
            for (float t = 0.f; t <= length; t += 10.f) {
                // Drawn into separate variables because C++ does not fix the order in which
                // arguments are evaluated, and the order of the draws matters to the result.
                const float r1 = jitter();
                const float r2 = jitter();
                // The direction's components are swapped, so on a horizontal or vertical stretch
                // the dots scatter up to 5 pixels across the line and not along it.
                dot->setPosition(from + unit * t + engine::Vec2(r1 * 5.f * unit.y, r2 * 5.f * unit.x));
                canvas->visit(*dot);
            }
        }
        canvas->end();
    }
    canvas->setAnchorPoint(engine::Vec2(0.f, 0.f));
    canvas->setPosition(0.f, 200.f);
    if (engine::Sprite* picture = canvas->getSprite()) {
        picture->setFlippedY(true);
        picture->setOpacity(38);
        picture->setColor(engine::Color3B(255, 255, 255));
    }
    // Just above the backdrops, which start at -10, and below the first locker at 0.
    addChild(canvas, -9);
}

void Game::createBrightnessEffect() {
    engine::ShaderProgram* program =
        buildShaderProgram(kBrightnessProgram, "BrightnessShader.vsh", "BrightnessShader.fsh");
    // Without the program brightnessState is not set here, and the "nakamura_effect" steps then
    // skip the drawing.
    if (!program) return;
    brightnessState = engine::ProgramState::create(program);
    brightnessState->setUniformFloat("brightness", 0.f);
    brightnessState->setUniformFloat("contrast", 1.f);
}

void Game::createGrayscaleEffect() {
    // The result is not kept: rotateCircles asks the program cache for it by name and leaves the
    // sprite unchanged when it gets nothing.
    buildShaderProgram(kGrayscaleProgram, "GrayscaleShader.vsh", "GrayscaleShader.fsh");
}

void Game::createBossEffect() {
    engine::log("Creating Boss Effect Shader Program");
    buildShaderProgram(kBossProgram, "BossShader.vsh", "BossShader.fsh");
}
