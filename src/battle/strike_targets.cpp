#include "battle/strike_targets.h"

#include "battle/student.h"
#include "battle/zonbie.h"

namespace {

class ClassroomStrikes : public StrikeTargets {
  public:
    explicit ClassroomStrikes(const AttackInfo& stored) : attack(stored) {}

    void forEachCandidate(const std::function<void(engine::Node*)>& visit) const override {
        // A strike never takes a zombie off the list (the battle does, between frames), but the walk
        // re-reads the size so that it stays within the list whatever a strike does.
        for (size_t i = 0; i < Zonbie::zonbies.size(); ++i) {
            engine::RefPtr<Zonbie> zombie = Zonbie::zonbies[i];
            visit(zombie.get());
        }
    }

    void strike(engine::Node* node) const override {
        AttackInfo fresh = attack;
        Student::attackToZonbie(static_cast<Zonbie*>(node), fresh);
    }

  private:
    AttackInfo attack;
};

}  // namespace

std::unique_ptr<StrikeTargets> classroomStrikes(const AttackInfo& attack) {
    return std::make_unique<ClassroomStrikes>(attack);
}
