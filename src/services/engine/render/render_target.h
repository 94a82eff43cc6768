#pragma once
// An off-screen canvas: nodes drawn into it between begin() and end() stay in its picture, which a
// sprite shows.
//
// Orientation: the canvas is a GPU-style frame buffer whose first row is its bottom (canvas point
// (x, y) lands in row y), while pictures and textures are read from the top. The picture therefore comes
// out upside down: shown as it is, the sprite is upside down, and a caller flips it vertically
// (Sprite::setFlippedY(true)) to see it the right way up.
//
// A pass: begin() (or beginWithClear), any number of visit(node) calls, end(). A visited node is drawn
// with its subtree as if the canvas were its parent: its position is in canvas points from the lower
// left, one point per pixel. Nodes need not be in any scene; one node can be visited many times,
// moved between the visits; keep visited nodes alive until end(). Drawing follows rasterizer.h. Clipping
// nodes report their rectangle in scene coordinates, so they clip as they would on screen.
//
// The render target is itself a node of the canvas's size; its sprite is its child at the origin,
// anchored at the lower-left corner, so adding the target to a scene shows the canvas.
//
// A pass is drawn into the canvas when its pixels are first needed (getImage, or a renderer drawing the
// sprite), not at end(): a headless run that never draws decodes none of the pictures the pass shows and
// keeps no canvas in memory. What the pass draws is fixed at end() (the visited nodes may change or go
// afterwards); shader effects are those registered when it is drawn.

#include <memory>

#include "services/engine/assets/image.h"
#include "services/engine/render/draw_list.h"
#include "services/engine/render/rasterizer.h"
#include "services/engine/scene/node.h"
#include "services/engine/scene/sprite.h"

namespace engine {

class RenderTarget : public Node {
  public:
    // A transparent canvas of `width` x `height` pixels; nothing (logged) when a side is below 1 or
    // above Image::kMaxSide.
    static RenderTarget* create(int width, int height);
    const char* getTypeName() const override { return "RenderTarget"; }

    // Starts a pass over what the canvas holds.
    void begin();
    // Starts a pass on a canvas filled with `color`.
    void beginWithClear(const Color4B& color);
    // Fills the canvas now and shows it (not during a pass).
    void clear(const Color4B& color);
    // Draws `node` and its subtree in this pass; outside a pass it is logged and ignored.
    void visit(const Node& node);
    // Draws the pass into the canvas and shows the result through the sprite.
    void end();
    bool isInPass() const { return inPass_; }

    // The sprite showing the canvas (see the orientation note above).
    Sprite* getSprite() const { return sprite_.get(); }
    // The canvas picture, first row at the canvas's bottom.
    const Image& getImage() const;
    void setSampling(Sampling sampling) { sampling_ = sampling; }

  protected:
    RenderTarget() = default;
    bool init(int width, int height);

    template <typename T, typename... Args>
    friend T* createWithInit(Args&&... args);

  private:
    class Picture;

    // Gives the sprite a texture of the canvas as it is now.
    void showCanvas();

    int width_ = 0;
    int height_ = 0;
    std::shared_ptr<Picture> picture_;
    RefPtr<Sprite> sprite_;
    DrawList pass_;
    bool inPass_ = false;
    Sampling sampling_ = Sampling::Bilinear;
};

}  // namespace engine
