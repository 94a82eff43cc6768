/*
 * Plays battle frames by hand: projectiles advance, the listed students attack, then the frame
 * loop steps and the clock gains one frame. The strike records build on that single frame, while
 * the lookups read what it left on the battle layer.
 */
#include "attack_cycle_fixture.h"

#include <algorithm>

#include "battle/projectiles.h"

namespace velmora_test {

void AttackCycleTest::SetUp() {
    BattleUnitsTest::SetUp();
    writeKinds({kindOf("normal", Gait::Walks), kindOf("runner", Gait::Walks)});
}

StudentParameter& AttackCycleTest::record(const std::string& name) {
    StudentParameter& entry = GameControl::student_parameters[name];
    // Starts from a fresh fighter, so changes made through an earlier call are lost.
    entry = fighter(name);
    entry.attack_sounds = {"attack_" + name + ".mp3"};
    return entry;
}

Zonbie* AttackCycleTest::zombieAt(const engine::Vec2& position, int framesWalked) {
    Zonbie* zombie = spawn("normal");
    if (!zombie) return nullptr;
    // Walking comes before the placing: the frames count as progress along the path, and the
    // position is then overwritten.
    for (int i = 0; i < framesWalked; ++i) zombie->move(kFrame, 0.f);
    zombie->setPosition(position);
    return zombie;
}

void AttackCycleTest::defeat(Zonbie* zombie) {
    // Keeps the zombie alive while its parent and the list let go of it. It must still be listed,
    // as erasing end() is undefined.
    const engine::RefPtr<Zonbie> kept = zombie;
    zombie->damage(zombie->getHP());
    zombie->removeFromParent();
    Zonbie::zonbies.erase(std::find(Zonbie::zonbies.begin(), Zonbie::zonbies.end(), kept));
}

std::vector<const Student*> AttackCycleTest::runFrame(Zonbie* marked) {
    advanceProjectiles(kFrame);
    std::vector<const Student*> struck;
    // A snapshot: a test may take a student out of the battle while it runs.
    const std::vector<engine::RefPtr<Student>> students = Student::students;
    for (Student* student : students) {
        if (student->attack(kFrame, marked, gameTime_) == 1) struck.push_back(student);
    }
    step();
    gameTime_ += kFrame;
    return struck;
}

std::vector<int> AttackCycleTest::strikeFrames(const Student* student, int count, Zonbie* marked) {
    std::vector<int> frames;
    for (int i = 0; i < count; ++i) {
        const std::vector<const Student*> struck = runFrame(marked);
        if (std::find(struck.begin(), struck.end(), student) != struck.end()) frames.push_back(i);
    }
    return frames;
}

std::vector<const engine::Label*> AttackCycleTest::numbersOn(const Zonbie* zombie) const {
    std::vector<const engine::Label*> numbers;
    const engine::Vec2 above = zombie->getPosition() + engine::Vec2(0.f, 30.f);
    for (engine::Node* child : layer_->getChildren()) {
        const auto* label = dynamic_cast<const engine::Label*>(child);
        // Drift of 20 on both axes moves a number at most 28.3 points, inside this radius; one
        // from a zombie 60 points away stays at least 31.7 away.
        if (label && label->getPosition().distance(above) < 30.f) numbers.push_back(label);
    }
    return numbers;
}

std::vector<engine::Sprite*> AttackCycleTest::onomatopoeias(const std::string& picture) const {
    return spritesShowing(layer_, "Onomatopoeia/" + picture);
}

}  // namespace velmora_test
