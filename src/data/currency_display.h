#pragma once
// One currency counter that several scenes borrow: an empty panel holding the currency's icon and its
// count. It is built on the first request and kept (retained) for the life of the game; a scene attaches
// it when shown and detaches it, without destroying it, when left.
//
// Layout inside a panel of width x 50: the icon frame anchored at its right middle at (width/2 - 1, 25);
// the count in the general font at size 20, black, anchored at its left middle at (width/2 + offset, 25),
// empty until the first refresh. A missing icon frame leaves the panel without its icon (logged by the
// sprite) instead of failing the scene.

#include <string>

#include "services/engine/core/ref.h"
#include "services/engine/scene/label.h"
#include "services/engine/ui/layout.h"

class CurrencyDisplay {
  public:
    CurrencyDisplay(float width, std::string iconFrame, float countOffsetX);

    // The panel, built on the first call.
    engine::Layout* getPanel();
    bool isBuilt() const { return panel_.get() != nullptr; }
    engine::Label* getCountLabel() const { return count_.get(); }

    // Shows the value printed with "%d"; nothing happens before the panel is built.
    void showCount(int value);
    // Takes the panel out of its parent and keeps it for the next scene.
    void detach();

  private:
    void build();

    float width_;
    std::string iconFrame_;
    float countOffsetX_;
    engine::RefPtr<engine::Layout> panel_;
    engine::RefPtr<engine::Label> count_;
};
