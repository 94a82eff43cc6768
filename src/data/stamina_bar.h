#pragma once
// The stamina bar the menus show: a 385 x 28 panel anchored at its top centre at (320, 108), built on
// the first request and kept (retained) for the life of the game; scenes attach it and detach it.
//
// Children, in order: a black outline over the panel (z 10), the dark green background, the green fill
// (redrawn on every refresh), the caption of the text key "stamina" anchored at its left middle at
// (30, 14) and the value anchored at its right middle at (355, 14), both in the general font at size 23,
// white with a black outline of width 1. The value is empty until the first refresh.

#include "services/engine/core/ref.h"
#include "services/engine/render/draw_node.h"
#include "services/engine/scene/label.h"
#include "services/engine/ui/layout.h"

class StaminaBar {
  public:
    static constexpr float kWidth = 385.f;
    static constexpr float kHeight = 28.f;

    // The panel, built on the first call.
    engine::Layout* getPanel();
    bool isBuilt() const { return panel_.get() != nullptr; }
    engine::Label* getValueLabel() const { return value_.get(); }
    engine::DrawNode* getFill() const { return fill_.get(); }

    // Below the maximum the value reads "current/max (percentLeft)" at scale 0.8, else "current/max" at
    // scale 1. The fill covers current/max of the width (never more than the whole bar). Nothing happens
    // before the panel is built.
    void show(int current, int max, int percentLeft);
    // Takes the panel out of its parent and keeps it for the next scene.
    void detach();

  private:
    void build();

    engine::RefPtr<engine::Layout> panel_;
    engine::RefPtr<engine::DrawNode> fill_;
    engine::RefPtr<engine::Label> value_;
};
