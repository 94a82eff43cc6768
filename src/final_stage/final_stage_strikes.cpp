#include "final_stage/final_stage_strikes.h"

#include <vector>

#include "final_stage/final_stage_unit.h"

namespace {

class FinalStageStrikes : public StrikeTargets {
  public:
    explicit FinalStageStrikes(const UnitAttackInfo& stored) : attack(stored) {}

    void forEachCandidate(const std::function<void(engine::Node*)>& visit) const override {
        // A strike can defeat an enemy, and the stage takes defeated enemies off the list as it hears of
        // them: walk the list as it stood, each unit held until the walk is over.
        const std::vector<engine::RefPtr<FinalStageUnit>> standing = FinalStageUnit::enemies;
        for (const engine::RefPtr<FinalStageUnit>& unit : standing) visit(unit.get());
    }

    void strike(engine::Node* node) const override {
        UnitAttackInfo fresh = attack;
        FinalStageUnit::attackToUnit(static_cast<FinalStageUnit*>(node), fresh);
    }

  private:
    UnitAttackInfo attack;
};

}  // namespace

std::unique_ptr<StrikeTargets> finalStageStrikes(const UnitAttackInfo& attack) {
    return std::make_unique<FinalStageStrikes>(attack);
}
