/*
 * Gives the frame picture and content size for a box; any value but Big counts as Small.
 */
#include "services/alert_box_size.h"

const char* alertBoxFramePicture(AlertBoxSize size) {
    return size == AlertBoxSize::Big ? "Interface/Box/big_bg.png" : "Interface/Box/small_bg.png";
}

engine::Size alertBoxContentSize(AlertBoxSize size) {
    return size == AlertBoxSize::Big ? engine::Size(480.f, 750.f) : engine::Size(420.f, 350.f);
}
