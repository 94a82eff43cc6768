#pragma once
// The battle interface's hooks: functions with no arguments that the scene installs on its parts and
// the parts raise. An empty hook does nothing.

#include <functional>

#include "services/engine/ui/widget.h"

using Hook = std::function<void()>;

// Raises the hook as it stands now, through a copy: the hook may replace itself, or free its owner.
inline void raiseHook(const Hook& hook) {
    if (const Hook call = hook) call();
}

// Raises `hook` whenever a touch on `widget` ends on it. The hook is read at that moment, so its owner
// may set it after this call; it must outlive the widget.
inline void raiseOnTouchEnd(engine::Widget* widget, const Hook& hook) {
    widget->addClickEventListener([&hook](engine::Ref*) { raiseHook(hook); });
}
