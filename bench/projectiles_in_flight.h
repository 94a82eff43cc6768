#pragma once
// Keeps a battle benchmark's air busy: tops the homing projectiles up to `count`, each thrown from a
// random seat at a random zombie unit, hitting as a tennis ball does.

#include <cstdlib>

#include "battle/attack_info.h"
#include "battle/student.h"
#include "battle/tama.h"
#include "battle/zonbie.h"

inline void keepProjectilesInFlight(engine::Node* layer, size_t count) {
    while (Tama::tamas.size() < count && !Zonbie::zonbies.empty() && !Student::students.empty()) {
        const Student* from = Student::students[static_cast<size_t>(lrand48()) % Student::students.size()];
        Zonbie* target = Zonbie::zonbies[static_cast<size_t>(lrand48()) % Zonbie::zonbies.size()];
        AttackInfo info;
        info.name = "tennis";
        info.damage = 20.f;
        Tama::create(layer, target, from->getPosition(), "tennis_0.png", 8.f,
                     [info](engine::Node* reached) -> engine::Node* {
                         Student::attackToZonbie(static_cast<Zonbie*>(reached), info);
                         return nullptr;
                     });
    }
}
