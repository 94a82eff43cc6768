#pragma once
// The units of a battle live in their classes' lists; this lets go of all of them at once.

// Ends everything in flight and empties the students', zombie units' and obstacles' lists.
void clearBattleUnits();
