// The screen reader against the game's own state, on a running battle with characters placed and zombie
// units on the path, in languages other than English: the counters, the characters bar, the seats, the
// zombie units, the toolbar, the selection box after a tap, and the pause box.

#include "bot/screen_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle/room.h"
#include "battle/student.h"
#include "battle/zonbie.h"
#include "battle_ui/characters_bar.h"
#include "data/game_control.h"
#include "services/engine/scene/scene.h"
#include "services/language_manager.h"
#include "tools/bot/bot_fixture.h"

namespace velmora_test {
namespace {

class ScreenReaderTest : public BotTest, public ::testing::WithParamInterface<GameLanguage> {
  protected:
    // A battle under way: the active bot has called characters in and zombie units walk the path.
    void SetUp() override {
        BotTest::SetUp();
        ASSERT_TRUE(startStage("4時間目", GetParam()));
        ASSERT_EQ(LanguageManager::getInstance()->getLanguageCode(),
                  GetParam() == GameLanguage::Japanese ? "ja" : "es");
        std::unique_ptr<RunPlayer> player = bot("active");
        ASSERT_TRUE(play(
            *player,
            [] {
                const auto placed = std::count_if(
                    Student::students.begin(), Student::students.end(),
                    [](const auto& s) { return !s->getIsFixed() && s->getName() != "generic"; });
                return placed >= 2 && Zonbie::zonbies.size() >= 2;
            },
            120.0));
    }

    bot::Screen look() { return reader.read(app->runningScene()); }

    Student* studentNamed(const std::string& name, bool fixed) const {
        for (const auto& student : Student::students) {
            if (student->getName() == name && student->getIsFixed() == fixed) return student.get();
        }
        return nullptr;
    }

    bot::ScreenReader reader;
};

TEST_P(ScreenReaderTest, ReadsTheCountersBarSeatsZombiesAndToolbarTheBattleShows) {
    const bot::Screen screen = look();
    Game* battle = game();
    ASSERT_NE(battle, nullptr);
    Room* room = battle->getRoom();
    GameControl* player = GameControl::getInstance();
    using Kind = bot::ToolbarButtonView::Kind;
    const auto count = [&screen](Kind kind) {
        const bot::ToolbarButtonView* button = screen.toolbarButton(kind);
        return button ? button->count : -2;
    };
    const struct {
        const char* what;
        long read;
        long shown;
    } checks[] = {
        {"a battle", screen.battle, 1},
        {"cost", screen.cost, room->cost.asInt()},
        {"lives", screen.lives, room->lives.asInt()},
        {"wave", screen.wave, battle->getCurrentWave() + 1},
        {"wave count", screen.waveCount, static_cast<long>(room->waves.size())},
        {"exotic matter", screen.exoticMatter, player->getCurrentExoticMatter()},
        {"seats", static_cast<long>(screen.seats.size()), static_cast<long>(Student::students.size())},
        {"zombie units", static_cast<long>(screen.zombies.size()), static_cast<long>(Zonbie::zonbies.size())},
        {"flames", count(Kind::Flame), player->getCurrentItems("shujinkou_item")},
        {"shields", count(Kind::Shield), player->getCurrentItems("shujinkou_item_2")},
        {"contained cost", count(Kind::Container), player->getContainedCost()},
        {"pause button", screen.toolbarButton(Kind::Pause) != nullptr, 1},
        {"speed button", screen.toolbarButton(Kind::Speed) != nullptr, 1},
        {"no selection", screen.selection.shown, 0},
        {"no pause box", screen.pause.shown, 0},
        {"no rewards", screen.rewards, 0},
    };
    for (const auto& check : checks) EXPECT_EQ(check.read, check.shown) << check.what;

    // The bar lists the room's guests in order, gray or not, with a gauge that pays for the copy or not.
    std::vector<const Student*> guests;
    for (const auto& student : Student::students) {
        const std::string& name = student->getName();
        if (student->getIsFixed() && name != "shujinkou" && name != "nakamura")
            guests.push_back(student.get());
    }
    ASSERT_EQ(screen.bar.size(), guests.size());
    for (size_t i = 0; i < guests.size(); ++i) {
        const bot::BarBoxView& box = screen.bar[i];
        EXPECT_EQ(box.character, guests[i]->getName()) << "box " << i;
        EXPECT_EQ(box.enabled,
                  battle->getCharactersBar()->getPressedCharacter(box.point) == static_cast<int>(i) + 1)
            << "box " << i;
        EXPECT_EQ(box.affordable, room->cost.asInt() >= guests[i]->getCopyCost()) << "box " << i;
        EXPECT_NEAR(box.gauge,
                    std::min(1.f, static_cast<float>(room->cost.asInt()) /
                                      static_cast<float>(guests[i]->getCopyCost())),
                    0.02f)
            << "box " << i;
    }

    // Every seat: who sits there (nobody on an empty one) and the HP its bar shows.
    for (const auto& student : Student::students) {
        const engine::Vec2 cell = student->getCell();
        const bot::SeatView* seat = screen.seatAt(static_cast<int>(cell.x), static_cast<int>(cell.y));
        ASSERT_NE(seat, nullptr) << cell.x << "," << cell.y;
        EXPECT_EQ(seat->sitter, student->getName() == "generic" ? "" : student->getName())
            << cell.x << "," << cell.y;
        if (seat->hpShown) {
            EXPECT_NEAR(seat->hp, student->getHPRatio(), 0.02f) << student->getName();
        }
    }
    for (const std::string& name : {std::string("shujinkou"), std::string("nakamura")}) {
        const bot::SeatView* seat = screen.seatOf(name);
        ASSERT_NE(seat, nullptr) << name;
        EXPECT_TRUE(seat->hpShown) << name;
    }
    EXPECT_TRUE(screen.seatOf("shujinkou")->ready());

    // Every zombie unit where it stands; the drawn path runs along where they walk.
    ASSERT_EQ(screen.zombies.size(), Zonbie::zonbies.size());
    const std::vector<engine::Vec2>& path = screen.pathPoints();
    ASSERT_FALSE(path.empty());
    for (size_t i = 0; i < Zonbie::zonbies.size(); ++i) {
        const Zonbie& zombie = *Zonbie::zonbies[i];
        EXPECT_EQ(screen.zombies[i].point, zombie.getPosition());
        if (zombie.getPositionX() > 640.f) continue;  // not on the floor yet
        const float nearest =
            std::min_element(path.begin(), path.end(), [&](const engine::Vec2& a, const engine::Vec2& b) {
                return a.distance(zombie.getPosition()) < b.distance(zombie.getPosition());
            })->distance(zombie.getPosition());
        EXPECT_LT(nearest, 60.f) << "zombie unit " << i << " is off the drawn path";
    }

    // A balance that covers half a copy: the gauge half full in the colour of a price not met.
    room->cost = guests[0]->getCopyCost() / 2;
    app->runFrames(1);
    const bot::Screen poorer = look();
    EXPECT_EQ(poorer.cost, guests[0]->getCopyCost() / 2);
    EXPECT_NEAR(poorer.bar[0].gauge, 0.5f, 0.02f);
    EXPECT_FALSE(poorer.bar[0].affordable);

    // A bar part empty, a frozen class (its protagonist down) shown gray and taking no part until it thaws.
    Student* protagonist = studentNamed("shujinkou", true);
    protagonist->setHP(protagonist->getMaxHP() / 4, false);
    EXPECT_NEAR(look().seatOf("shujinkou")->hp, protagonist->getHPRatio(), 0.02f);
    protagonist->setFrozen(true);
    const bot::SeatView frozen = *look().seatOf("shujinkou");
    protagonist->setFrozen(false);
    EXPECT_TRUE(frozen.frozen);
    EXPECT_FALSE(frozen.ready());
    EXPECT_TRUE(frozen.busy());
    EXPECT_FALSE(look().seatOf("shujinkou")->frozen);
}

TEST_P(ScreenReaderTest, ReadsTheSelectedStudentsCommandsAndReachAndThePauseBox) {
    // A character the bot called in, once it fights.
    const Student* placed = nullptr;
    ASSERT_TRUE(app->runUntil(
        [&] {
            for (const auto& student : Student::students) {
                if (!student->getIsFixed() && student->getName() != "generic" &&
                    student->getAstralSprite()->isVisible() && student->getHP() > 0)
                    placed = student.get();
            }
            return placed != nullptr;
        },
        5.0));
    app->tap(placed->getPosition());
    app->runFrames(1);
    bot::Screen screen = look();
    ASSERT_TRUE(screen.selection.shown);
    ASSERT_FALSE(screen.selection.statusOnly);
    using Kind = bot::CommandView::Kind;
    const bot::CommandView* release = screen.selection.command(Kind::Release);
    ASSERT_NE(release, nullptr);
    EXPECT_EQ(release->price, placed->getSellCost());
    EXPECT_TRUE(release->pressable);
    const bot::CommandView* ascension = screen.selection.command(Kind::Ascension);
    EXPECT_EQ(ascension != nullptr, placed->getUpgradeCost() > 0);
    if (ascension) {
        EXPECT_EQ(ascension->price, placed->getUpgradeCost());
    }
    EXPECT_EQ(screen.selection.command(Kind::Heal), nullptr) << "a student with HP is not healed";
    const bot::CommandView* skill = screen.selection.command(Kind::Skill);
    ASSERT_NE(skill, nullptr);
    EXPECT_EQ(skill->price, placed->getSkillCost());
    EXPECT_EQ(skill->pressable,
              GameControl::getInstance()->getCurrentExoticMatter() >= placed->getSkillCost());
    const bot::CommandView* itemSkill = screen.selection.command(Kind::ItemSkill);
    ASSERT_NE(itemSkill, nullptr);
    EXPECT_EQ(itemSkill->price, GameControl::getInstance()->getCurrentItems(placed->getSkillItem()));
    ASSERT_TRUE(screen.reach.shown);
    EXPECT_EQ(screen.reach.centre, placed->getPosition());
    const StudentParameter& rules = GameControl::student_parameters.at(placed->getName());
    EXPECT_NEAR(screen.reach.radius, rules.range.at(static_cast<size_t>(placed->getLevel())), 0.5f);

    // The class representative's box says only her HP.
    app->tap(screen.selection.closePoint);
    app->runFrames(1);
    EXPECT_FALSE(look().selection.shown);
    app->tap(studentNamed("nakamura", true)->getPosition());
    app->runFrames(1);
    screen = look();
    EXPECT_TRUE(screen.selection.shown);
    EXPECT_TRUE(screen.selection.statusOnly);

    // Paused by the toolbar: the box with its menu up, not after a defeat.
    app->tap(screen.toolbarButton(bot::ToolbarButtonView::Kind::Pause)->point);
    app->runFrames(1);
    screen = look();
    EXPECT_TRUE(screen.pause.shown);
    EXPECT_TRUE(screen.pause.menuShown);
    EXPECT_FALSE(screen.pause.defeated);
    app->tap(screen.pause.continuePoint);
    app->runFrames(1);
    EXPECT_FALSE(look().pause.shown) << "the continue item read is the one that resumes";
}

std::string languageName(const ::testing::TestParamInfo<GameLanguage>& language) {
    return language.param == GameLanguage::Japanese ? "Japanese" : "Spanish";
}

INSTANTIATE_TEST_SUITE_P(Languages, ScreenReaderTest,
                         ::testing::Values(GameLanguage::Japanese, GameLanguage::Spanish), languageName);

}  // namespace
}  // namespace velmora_test
