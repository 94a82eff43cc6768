#pragma once
// How students gain levels between stages: by hand in the level-up box, or automatically on the rewards
// screen. Mirrors the settings-store boolean "auto_level_up" (true = Auto).

enum class LevelUpMode : int { Auto = 1, Manual = 2 };
