#pragma once
// The wave announcement in the middle of the screen.

#include "services/engine/ui/layout.h"

namespace engine {
class Label;
}

class SpawnLabel : public engine::Layout {
  public:
    static SpawnLabel* create();
    const char* getTypeName() const override { return "SpawnLabel"; }

    // Fades the wave's number in, holds it and fades it out.
    void showWave(int number);

  protected:
    SpawnLabel() = default;
    bool init() override;

  private:
    engine::Label* text = nullptr;

    template <typename T, typename... Args>
    friend T* engine::createWithInit(Args&&... args);
};
