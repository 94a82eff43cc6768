#pragma once
// The running scene's one call for everything in flight: every homing projectile, then every ball, then
// every whirl, one frame each. Each walk goes over a snapshot of its list, so an object that finishes (or
// one created by a hit) neither makes the next skip its frame nor moves before the next frame.

void advanceProjectiles(float dt);
// Ends every projectile, ball and whirl at once (the battle clearing up).
void clearProjectiles();
