#include "battle/strike_targets.h"

#include "battle/student.h"
#include "battle/zonbie.h"

namespace {

class ClassroomStrikes : public StrikeTargets {
  public:
    explicit ClassroomStrikes(const AttackInfo& stored) : attack(stored) {}

    void forEachCandidate(const std::function<void(engine::Node*)>& visit) const override {
        // The list keeps each zombie alive and a strike never takes one off it (the battle does, between
        // frames), so no hold of its own is needed. The walk goes by index and re-reads the size, so it
        // stays within the list even if a strike adds to it and the storage moves.
        for (size_t i = 0; i < Zonbie::zonbies.size(); ++i) visit(Zonbie::zonbies[i].get());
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
