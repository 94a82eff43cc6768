#pragma once
// The style of a flying damage or healing number.

enum class AttackTextType : int {
    Normal = 0,
    Critical = 1,
    DamageOverTime = 2,
};
