#pragma once
// The way to the screens that are not in the game yet. The start screen and the shop will each have a
// scene; until then the stage map's back button and its ways to the shop (no energy drink, no gold to
// open a stage, the starting-gold gift) lead through the loading hub's step form to the title screen,
// the place a run starts from. Callers log their own line first.

void goToTitleScreen();
