#pragma once
// A tutorial's instruction: wrapped text on the tutorial picture, centred on the box's origin.

#include <string>

#include "services/engine/scene/node.h"

class TutorialBox : public engine::Node {
  public:
    static TutorialBox* create(const std::string& text, float width);
    const char* getTypeName() const override { return "TutorialBox"; }

  protected:
    TutorialBox() = default;
    bool init(const std::string& text, float width);

    template <typename T, typename... Args>
    friend T* engine::createWithInit(Args&&... args);
};
