#pragma once
// An entry of a Menu: a node that runs its callback when activated (a tap released on it, or
// activate() from code). A disabled item ignores both. Items pass opacity and colour on to their
// children. Default anchor: the centre.

#include <functional>

#include "services/engine/scene/node.h"

namespace engine {

class MenuItem : public Node {
  public:
    using Callback = std::function<void(Ref*)>;

    const char* getTypeName() const override { return "MenuItem"; }

    void setCallback(Callback callback) { callback_ = std::move(callback); }
    // Runs the callback when the item is enabled. The callback may remove the item or its menu.
    virtual void activate();
    // The look while a touch is held on the item.
    virtual void selected() { selected_ = true; }
    virtual void unselected() { selected_ = false; }
    bool isSelected() const { return selected_; }
    virtual void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

  protected:
    MenuItem() = default;
    bool init() override;

  private:
    Callback callback_;
    bool selected_ = false;
    bool enabled_ = true;
};

}  // namespace engine
