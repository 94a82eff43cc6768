#pragma once
// The counters at the top of the battle screen: lives, wave, cost and exotic matter.

#include <optional>
#include <utility>

#include "services/engine/scene/node.h"

namespace engine {
class Label;
}

// The battle sets every counter every frame; a counter is rewritten only when its value changed (the
// captions are the language file's, fixed for the process).
class SystemInfo : public engine::Node {
  public:
    static SystemInfo* create();
    const char* getTypeName() const override { return "SystemInfo"; }

    void setHP(int lives);
    // Shows min(number, count)/count.
    void setWave(int number, int count);
    void setCost(int cost);
    void setMatter(int amount);

    // Where the cost or exotic-matter label sits, nudged by (-5, +5): the end of a loot flight.
    engine::Vec2 getCostLocation() const;
    engine::Vec2 getExoticMatterLocation() const;

  protected:
    SystemInfo() = default;
    bool init() override;

  private:
    engine::Label* costLabel = nullptr;
    engine::Label* matterLabel = nullptr;
    engine::Label* hpLabel = nullptr;
    engine::Label* waveLabel = nullptr;
    // What each counter shows, once set.
    std::optional<int> shownLives;
    std::optional<std::pair<int, int>> shownWave;
    std::optional<int> shownCost;
    std::optional<int> shownMatter;

    template <typename T, typename... Args>
    friend T* engine::createWithInit(Args&&... args);
};
