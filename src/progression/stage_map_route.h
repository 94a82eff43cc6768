#pragma once
// The way back to the stage map after a stage (the rewards screen, the battle's exit, the pause box's
// course select): through the loading hub's step form to a new map, built from the saved progress.

void goToStageMap();
