#pragma once
// The two frames of a ConfirmationBox: the frame picture and the size of the content panel inside it.

#include "services/engine/core/geometry.h"

enum class AlertBoxSize : int {
    Big = 0,
    Small = 1,
};

// "Interface/Box/big_bg.png" or "Interface/Box/small_bg.png".
const char* alertBoxFramePicture(AlertBoxSize size);
// 480 x 750 or 420 x 350.
engine::Size alertBoxContentSize(AlertBoxSize size);
