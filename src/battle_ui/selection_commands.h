#pragma once
// The battle's commands on the selected student, as the selection box's buttons raise them: heal,
// ascension, release, the skill paid with exotic matter or with an item, and closing the box. An empty
// command does nothing.

#include "battle_ui/hook.h"

struct SelectionCommands {
    Hook ascension;
    Hook heal;
    Hook release;
    Hook skill;
    Hook itemSkill;
    Hook close;
};
