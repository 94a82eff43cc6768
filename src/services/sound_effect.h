#pragma once
// The sound effects the game plays by name; each names a file under "sound/sfx/".

#include <string>

enum class SoundEffect : int {
    Ascension = 0,
    Resurrection = 1,
    Override = 2,
    FlaskContainer = 3,
    DaisetsuFainted = 4,
    FunatsuStrongAttack = 5,
    ZombieAttack = 6,
    SpawnZombie = 7,
    BossSpawn = 8,
    ZombieDefeated = 9,
    NakamuraDamaged = 10,
    SkillNakamura = 11,
    Explosion = 12,
    LevelUp = 13,
    ExoticMatterDrop = 14,
};

// The effect's file name inside "sound/sfx/" ("ascension.mp3"); "" for a value that names no effect.
std::string getSoundEffectFileName(SoundEffect effect);
