#pragma once
// What marks a student wherever it fights, in the classroom or in the final stage: the comic sound shown
// with its attacks and the sound its skill makes.

#include <string>

// The Onomatopoeia value shown with the strikes of the student `name`; `otherwise` for any other name.
int attackOnomatopoeiaOf(const std::string& name, int otherwise);
// The skill sound's file under "sound/sfx/", or "" for none (the protagonist's skill is heard through its
// explosions).
std::string skillSoundNameOf(const std::string& name);
// Logs and plays, unstamped, the skill sound of the student `name` when it has one.
void playSkillSound(const std::string& name);
