#pragma once
// The kinds of box the messages strip shows; a higher value wins the strip. 0: no box.

enum class BoxType : int { None = 0, Damage = 1, Skill = 2, Dialogue = 3, Selection = 4, Status = 5 };
