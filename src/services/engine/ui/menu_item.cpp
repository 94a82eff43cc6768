/*
 * Sets a menu entry's defaults and runs its callback.
 */
#include "services/engine/ui/menu_item.h"

namespace engine {

bool MenuItem::init() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    return true;
}

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    // The callback may drop the item or replace callback_, so the item and a copy of the function
    // are held until it returns.
    RefPtr<MenuItem> keep(this);
    auto callback = callback_;
    callback(this);
}

}  // namespace engine
