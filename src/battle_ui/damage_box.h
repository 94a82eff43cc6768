#pragma once
// The "damaged" cut-in of a character in the messages strip.

#include <string>

#include "services/engine/ui/layout.h"

class DamageBox : public engine::Layout {
  public:
    static DamageBox* create(const engine::Size& size, const std::string& key);
    const char* getTypeName() const override { return "DamageBox"; }

  protected:
    DamageBox() = default;
    bool init(const engine::Size& size, const std::string& key);

    template <typename T, typename... Args>
    friend T* engine::createWithInit(Args&&... args);
};
