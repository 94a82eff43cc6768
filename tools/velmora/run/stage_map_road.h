#pragma once
// The road of a campaign run into the stage map: the loading hub's step form to a new map, as the start
// screen's map button goes. Until the start screen exists, the map's ways to the screens not in the game
// yet (the back button, the shop) end on the title screen, where nothing leads on; a campaign run takes
// this road from there, as a player will from the start screen.

namespace engine {
class Scene;
}

engine::Scene* hubIntoStageMap();

// Whether `scene` is one a campaign goes on from: the map, the hub, a chapter, a conversation, a battle
// or its rewards screen, the final stage or the credits after it.
bool onTheCampaignsScreens(engine::Scene* scene);
