#pragma once
// The battle's commands on the selected student, as the selection box's buttons raise them: heal,
// ascension, release, the skill paid with exotic matter or with an item, and closing the box; in the
// final stage one action (call in, revive or ascend, whichever the unit is offered). An empty command
// does nothing.

#include "battle_ui/hook.h"

struct SelectionCommands {
    Hook ascension;
    Hook heal;
    Hook release;
    Hook skill;
    Hook itemSkill;
    Hook close;
    Hook finalStageAction;
};
