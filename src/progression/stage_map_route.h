#pragma once
// The way back to the stage map after a stage: through the loading hub's step form. Until the stage map
// exists the step shows the title screen, the place a run starts from.

void goToStageMap();
