#pragma once
// What a skill cut-in announces: a student's own skill, or one of the protagonist's moves (copy,
// ascension, launch, shield) or the class representative's heal.

enum class SkillType : int { Skill = 0, Copy = 1, Ascension = 2, Launch = 3, Heal = 4, Shield = 5 };
