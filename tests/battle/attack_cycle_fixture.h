#pragma once
// Students attacking through their per-frame routine, as the battle drives them: every frame everything in
// flight moves, each listed student attacks (with the marked zombie, if any), and the frame loop runs the
// actions. Zombies are tough and stand where they are put; student records are built here.

#include <string>
#include <vector>

#include "battle/student.h"
#include "battle/zonbie.h"
#include "services/engine/scene/label.h"
#include "unit_fixture.h"

namespace velmora_test {

class AttackCycleTest : public BattleUnitsTest {
  public:
    // The seat in the middle of the room and its centre.
    static constexpr float kMiddleX = 320.f;
    static constexpr float kMiddleY = 560.f;

  protected:
    void SetUp() override;

    // A record for `name`: the fixture fighter (range 150, 0.5 s attack time, 1.0 s cooldown, damage 100)
    // with the attack sound "attack_<name>.mp3". Change it before seating the student.
    StudentParameter& record(const std::string& name);
    // A student on the middle seat.
    Student* seatInMiddle(const std::string& name, int level = 0) { return seat(name, {2.f, 2.f}, level); }
    // A tough zombie at `position`, the given number of frames along its path (further along first).
    Zonbie* zombieAt(const engine::Vec2& position, int framesWalked = 0);

    // Beats `zombie` and takes it out of the battle, as the battle does at the end of the frame.
    void defeat(Zonbie* zombie);

    // One battle frame: what flies moves, then every student attacks. The students that struck.
    std::vector<const Student*> runFrame(Zonbie* marked = nullptr);
    void runFrames(int count, Zonbie* marked = nullptr) {
        for (int i = 0; i < count; ++i) runFrame(marked);
    }
    // Frames (counted from 0) in which `student` struck, over `count` frames.
    std::vector<int> strikeFrames(const Student* student, int count, Zonbie* marked = nullptr);

    // The damage numbers on the battle layer shown over `zombie` (30 points up, drifting by up to 20 on each
    // axis as they fade); zombies meant to be told apart stand 60 points apart.
    std::vector<const engine::Label*> numbersOn(const Zonbie* zombie) const;
    // The pictures of the onomatopoeia `picture` (under "Onomatopoeia/") on the battle layer.
    std::vector<engine::Sprite*> onomatopoeias(const std::string& picture) const;

    float gameTime_ = 1.f;
};

}  // namespace velmora_test
