#pragma once
// The counters at the top of the battle screen: lives, wave, cost and exotic matter.

#include "services/engine/scene/node.h"

namespace engine {
class Label;
}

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

    template <typename T, typename... Args>
    friend T* engine::createWithInit(Args&&... args);
};
