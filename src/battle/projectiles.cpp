/*
 * Moves or ends everything in flight by walking copies of the three shared lists, because a step
 * may change the list it came from.
 */
#include "battle/projectiles.h"

#include <vector>

#include "battle/bouncing_tama.h"
#include "battle/gravity_vortex.h"
#include "battle/tama.h"

namespace {

// Each object of the snapshot taken now's snapshot moves once, whatever finishes or starts meanwhile.
template <typename T, typename Step>
void advanceEach(const std::vector<engine::RefPtr<T>>& list, Step step) {
    // Finishing a whirl erases it from the list, which would upset a walk over the list itself.
    // The copied references also keep each object alive through its step. One that was finished
    // earlier in the same walk is still called, and a whirl's tick returns at once in that case.
    const std::vector<engine::RefPtr<T>> snapshot = list;
    for (const engine::RefPtr<T>& object : snapshot) step(object.get());
}

template <typename T>
void finishEach(const std::vector<engine::RefPtr<T>>& list) {
    advanceEach(list, [](T* object) { object->finish(); });
}

}  // namespace

void advanceProjectiles(float dt) {
    advanceEach(Tama::tamas, [dt](Tama* projectile) { projectile->move(dt); });
    advanceEach(BouncingTama::BouncingTamas, [dt](BouncingTama* ball) { ball->move(dt); });
    advanceEach(GravityVortex::GravityVortices, [dt](GravityVortex* whirl) { whirl->tick(dt); });
}

void clearProjectiles() {
    finishEach(Tama::tamas);
    finishEach(BouncingTama::BouncingTamas);
    finishEach(GravityVortex::GravityVortices);
}
