#pragma once
// Every concrete action in one include.

#include "services/engine/action/action.h"
#include "services/engine/action/action_blink.h"
#include "services/engine/action/action_delay.h"
#include "services/engine/action/action_fade.h"
#include "services/engine/action/action_instant.h"
#include "services/engine/action/action_move.h"
#include "services/engine/action/action_repeat.h"
#include "services/engine/action/action_rotate.h"
#include "services/engine/action/action_scale.h"
#include "services/engine/action/action_sequence.h"
#include "services/engine/action/action_spawn.h"
#include "services/engine/action/action_targeted.h"
#include "services/engine/action/action_tint.h"
#include "services/engine/action/action_tween.h"
