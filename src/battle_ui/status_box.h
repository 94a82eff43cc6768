#pragma once
// The dragged character's panel in the messages strip: portrait, name, copy cost, skill name and the
// kinds it is strong and weak against.

#include <string>
#include <vector>

#include "services/engine/ui/layout.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

class StatusBox : public engine::Layout {
  public:
    static StatusBox* create(const engine::Size& size);
    const char* getTypeName() const override { return "StatusBox"; }

    // Rebuilds the character's parts only when `key` differs from the one shown; the cost is refreshed
    // on every call.
    void setStudent(const std::string& key, int cost, int exoticMatter);

  protected:
    StatusBox() = default;
    bool init(const engine::Size& size);

  private:
    // The parts that follow the character: portrait, name, skill name and icons.
    void showCharacter(const std::string& key);
    void showCost(const std::string& key, int cost);
    // One icon per zombie kind under `caption`, in two columns.
    void addIcons(const std::vector<std::string>& kinds, const engine::Label* caption,
                  std::vector<engine::Sprite*>& icons);

    std::string shownKey;
    engine::Sprite* portrait = nullptr;
    engine::Label* nameLabel = nullptr;
    engine::Label* skillName = nullptr;
    engine::Label* costLabel = nullptr;
    engine::Label* strongCaption = nullptr;
    engine::Label* weakCaption = nullptr;
    std::vector<engine::Sprite*> strongIcons;
    std::vector<engine::Sprite*> weakIcons;

    template <typename T, typename... Args>
    friend T* engine::createWithInit(Args&&... args);
};
