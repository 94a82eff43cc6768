// A busy classroom of units played twice from one seed: every random draw (extras, criticals, blinks,
// aura paces, explosions) comes from the game's one seeded stream, so the two plays agree to the last
// point of HP and position; another seed plays differently.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "battle/projectiles.h"
#include "battle/student.h"
#include "battle/zonbie.h"
#include "unit_fixture.h"

namespace velmora_test {
namespace {

class UnitsDeterminismTest : public BattleUnitsTest {
  protected:
    // Seats a class, sends a wave along a path through it, calls two ultimates in, plays 20 s of battle
    // frames and describes what a player would see at the end.
    std::string play(long seed) {
        // Many hits each, so every random extra and critical tells.
        writeKinds({kindOf("normal", Gait::Walks, 3000), kindOf("kendo", Gait::Walks, 3000)});
        srand48(seed);
        for (const char* name : {"suibu", "miriota"}) GameControl::student_parameters[name] = fighter(name);
        GameControl::student_parameters["suibu"].throw_image_names = {"suibu_0.png"};
        GameControl::student_parameters["suibu"].throw_speed = 9.f;
        GameControl::student_parameters["suibu"].area_attack_circle = {60.f};
        GameControl::student_parameters["hara"].recovery = true;
        GameControl::student_parameters["hara"].round_attack = true;
        const struct {
            const char* name;
            engine::Vec2 cell;
        } seats[] = {{"umehara", {1, 2}}, {"tennis", {2, 1}}, {"hara", {3, 2}},     {"cute", {2, 3}},
                     {"yanki", {4, 1}},   {"suibu", {0, 3}},  {"shujinkou", {1, 0}}};
        for (const auto& s : seats) {
            Student* student = seat(s.name, s.cell, 1);
            if (!student) return "no seat for " + std::string(s.name);
            student->showAstralBody(nullptr, false);
        }
        const std::vector<engine::Vec2> path = {{5.f, 2.f}, {2.f, 2.f}, {2.f, 0.f}};
        float gameTime = 1.f;
        for (int frame = 0; frame < 1200; ++frame) {
            if (frame % 40 == 0 && frame < 800) spawn(frame % 80 == 0 ? "normal" : "kendo", path);
            if (frame == 300) Student::students[1]->useUltimate();  // tennis: bouncing balls
            if (frame == 500) Student::students[3]->useUltimate();  // cute: the blinding round
            advanceProjectiles(kFrame);
            const std::vector<engine::RefPtr<Student>> students = Student::students;
            for (Student* student : students) student->attack(kFrame, nullptr, gameTime);
            const std::vector<engine::RefPtr<Zonbie>> zombies = Zonbie::zonbies;
            for (Zonbie* zombie : zombies) {
                zombie->dotDamage(kFrame);
                zombie->updateDamagedEffect(kFrame);
                if (zombie->getHP() > 0) zombie->move(kFrame, gameTime);
            }
            // Beaten zombies leave the battle at the end of the frame, as the battle has them.
            for (size_t i = 0; i < Zonbie::zonbies.size();) {
                if (Zonbie::zonbies[i]->getHP() > 0) {
                    ++i;
                    continue;
                }
                Zonbie::zonbies[i]->removeFromParent();
                Zonbie::zonbies.erase(Zonbie::zonbies.begin() + static_cast<std::ptrdiff_t>(i));
            }
            step();
            gameTime += kFrame;
        }
        std::string seen = std::to_string(Zonbie::zonbies.size()) + " zombies left\n";
        char line[160];
        for (const Zonbie* zombie : Zonbie::zonbies) {
            std::snprintf(line, sizeof line, "zombie %s hp %d at %.3f,%.3f\n", zombie->getKindName().c_str(),
                          zombie->getHP(), zombie->getPositionX(), zombie->getPositionY());
            seen += line;
        }
        for (const Student* student : Student::students) {
            std::snprintf(line, sizeof line, "student %s hp %d\n", student->getName().c_str(),
                          student->getHP());
            seen += line;
        }
        return seen;
    }

    // Empties the battle for the next play.
    void clearBattle() {
        clearProjectiles();
        Zonbie::zonbies.clear();
        Student::students.clear();
        layer_->removeAllChildren();
    }
};

TEST_F(UnitsDeterminismTest, OneSeedPlaysTheSameBattleTwiceAndAnotherSeedAnotherOne) {
    const std::string first = play(11);
    clearBattle();
    const std::string second = play(11);
    clearBattle();
    const std::string other = play(12);
    ASSERT_NE(first.find("zombie"), std::string::npos) << first;
    EXPECT_EQ(first, second);
    EXPECT_NE(first, other);
}

}  // namespace
}  // namespace velmora_test
