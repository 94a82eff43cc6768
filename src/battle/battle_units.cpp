/*
 * Ends projectiles first, then drops the static lists' references to students, zombies and
 * obstacles.
 */
#include "battle/battle_units.h"

#include "battle/obstacle.h"
#include "battle/projectiles.h"
#include "battle/student.h"
#include "battle/zonbie.h"

void clearBattleUnits() {
    clearProjectiles();
    Student::students.clear();
    Zonbie::zonbies.clear();
    Obstacle::obstacles.clear();
}
