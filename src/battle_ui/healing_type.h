#pragma once
// Whose healing glow plays over a healed unit.

enum class HealingType : int {
    HaraHeal = 0,
    NakamuraHeal = 1,
};
