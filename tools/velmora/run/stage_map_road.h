#pragma once
// The road of a campaign run into the stage map: the loading hub's step form to a new map, as the start
// screen's map button goes.

namespace engine {
class Scene;
}

engine::Scene* hubIntoStageMap();
