#pragma once
// The bar above the toolbar: one box per character the player can copy onto an empty seat, each with
// the character's portrait and a gauge of how much of its copy cost the balance covers.

#include <optional>
#include <vector>

#include "battle_ui/char_box_info.h"
#include "services/engine/core/value.h"
#include "services/engine/ui/layout.h"

namespace engine {
class DrawNode;
class Sprite;
}  // namespace engine

class CharactersBar : public engine::Layout {
  public:
    // `costValue` is the room's cost balance; it must outlive the bar and is read on every redraw.
    static CharactersBar* create(const std::vector<CharBoxInfo>& boxes, const engine::Value& costValue);
    const char* getTypeName() const override { return "CharactersBar"; }

    // Redraws every gauge from the current balance (nothing to do when it has not changed).
    void updateCost();
    // The 1-based index of the enabled box under `point` (scene coordinates), 0 for none.
    int getPressedCharacter(const engine::Vec2& point) const;
    // Box `index` (0-based) white when enabled, gray when not; an index beyond the list is ignored.
    void setEnabledForCharacter(int index, bool enabled);

  protected:
    CharactersBar() = default;
    bool init(const std::vector<CharBoxInfo>& boxes, const engine::Value& costValue);

  private:
    // Box `index` of the list: frame, portrait and gauge.
    void addBox(int index);

    std::vector<CharBoxInfo> boxesInfo;
    const engine::Value* cost = nullptr;
    std::vector<engine::Layout*> boxes;
    std::vector<engine::Sprite*> portraits;
    std::vector<engine::DrawNode*> gauges;
    // The balance the gauges show, once drawn.
    std::optional<float> drawnBalance;

    template <typename T, typename... Args>
    friend T* engine::createWithInit(Args&&... args);
};
