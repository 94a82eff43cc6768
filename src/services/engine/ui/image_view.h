#pragma once
// A widget that shows one picture (a sheet frame or a picture file), or nothing.
//
// An empty image view has size zero until a picture is loaded; a picture that cannot be found leaves
// it as it was (empty, or showing its previous picture) and logs a line. It sizes itself to its
// picture unless given a size with ignoreContentAdaptWithSize(false), which stretches the picture.
// Not touch-enabled by default; a touch-enabled picture takes taps like any widget.

#include <string>

#include "services/engine/ui/widget.h"

namespace engine {

class Sprite;

class ImageView : public Widget {
  public:
    static ImageView* create();
    static ImageView* create(const std::string& name, TextureResType type = TextureResType::LOCAL);
    const char* getTypeName() const override { return "ImageView"; }

    void loadTexture(const std::string& name, TextureResType type = TextureResType::LOCAL);
    bool hasTexture() const;
    // The sprite that shows the picture (empty while there is none).
    Sprite* getVirtualRenderer() const { return picture_.get(); }
    Size getVirtualRendererSize() const override;

  protected:
    ImageView() = default;
    bool init() override;
    bool init(const std::string& name, TextureResType type);
    void onSizeChanged() override;

    template <typename T, typename... Args>
    friend T* createWithInit(Args&&... args);

  private:
    RefPtr<Sprite> picture_;
};

}  // namespace engine
