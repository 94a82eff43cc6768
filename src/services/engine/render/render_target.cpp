#include "services/engine/render/render_target.h"

#include <utility>
#include <vector>

#include "services/engine/assets/sprite_frame.h"
#include "services/engine/assets/texture2d.h"
#include "services/engine/core/log.h"
#include "services/engine/render/program_state.h"
#include "services/engine/render/scene_visitor.h"

namespace engine {

// What the canvas holds: a fill, or the picture before a pass with the pass's commands over it. It is
// drawn once, the first time its pixels are asked for, and then lets go of what it was drawn from.
class RenderTarget::Picture {
  public:
    Picture(int width, int height, const Color4B& fill) : width_(width), height_(height), fill_(fill) {}
    // `pass` over `below`; the pass keeps what its commands point at (textures, program states, glyph
    // coverage), so its nodes need not outlive it.
    Picture(std::shared_ptr<Picture> below, const DrawList& pass, Sampling sampling)
        : width_(below->width_), height_(below->height_), below_(std::move(below)) {
        options_.sampling = sampling;
        keep(pass);
    }

    const Image& image() {
        if (drawn_) return image_;
        if (below_) {
            // The picture below is copied unless nothing else can still ask for it.
            if (below_.use_count() == 1) {
                below_->image();
                image_ = std::move(below_->image_);
            } else {
                image_ = below_->image();
            }
        } else {
            image_ = Image(width_, height_, fill_);
        }
        rasterize(pass_, image_, options_);
        drawn_ = true;
        below_.reset();
        pass_.clear();
        textures_.clear();
        states_.clear();
        coverage_.clear();
        return image_;
    }

  private:
    void keep(const DrawList& pass) {
        coverage_.reserve(pass.getCommands().size());
        for (const DrawList::Command& command : pass.getCommands()) {
            switch (command.kind) {
                case DrawList::Command::Kind::Quad:
                    pass_.addQuad(kept(command.quad), command.source);
                    break;
                case DrawList::Command::Kind::Triangles:
                    pass_.addTriangles(command.triangles, command.source);
                    break;
                case DrawList::Command::Kind::PushClip:
                    pass_.pushClip(command.clip, command.source);
                    break;
                case DrawList::Command::Kind::PopClip:
                    pass_.popClip(command.source);
                    break;
            }
        }
    }

    DrawQuad kept(DrawQuad quad) {
        if (quad.texture) textures_.emplace_back(const_cast<Texture2D*>(quad.texture));
        if (quad.programState) {
            // Its uniforms as they are now: the node may change them before the pass is drawn.
            ProgramState* copy = ProgramState::create(quad.programState->getProgram());
            for (const auto& [name, value] : quad.programState->getUniformFloats())
                copy->setUniformFloat(name, value);
            states_.emplace_back(copy);
            quad.programState = copy;
        }
        if (quad.coverage && quad.coverageWidth > 0 && quad.coverageHeight > 0) {
            const size_t size =
                static_cast<size_t>(quad.coverageWidth) * static_cast<size_t>(quad.coverageHeight);
            coverage_.emplace_back(quad.coverage, quad.coverage + size);
            quad.coverage = coverage_.back().data();
        }
        return quad;
    }

    int width_;
    int height_;
    Color4B fill_;
    std::shared_ptr<Picture> below_;
    DrawList pass_;
    RasterOptions options_;
    std::vector<RefPtr<Texture2D>> textures_;
    std::vector<RefPtr<ProgramState>> states_;
    // Reserved for every command up front, so the pointers the pass holds into it stay put.
    std::vector<std::vector<unsigned char>> coverage_;
    bool drawn_ = false;
    Image image_;
};

RenderTarget* RenderTarget::create(int width, int height) {
    return createWithInit<RenderTarget>(width, height);
}

bool RenderTarget::init(int width, int height) {
    if (width < 1 || height < 1 || width > Image::kMaxSide || height > Image::kMaxSide) {
        log("RenderTarget: size %d x %d refused; each side must be 1 to %d pixels", width, height,
            Image::kMaxSide);
        return false;
    }
    width_ = width;
    height_ = height;
    picture_ = std::make_shared<Picture>(width, height, Color4B(0, 0, 0, 0));
    setContentSize(Size(float(width), float(height)));
    sprite_ = Sprite::create();
    if (!sprite_) return false;
    sprite_->setAnchorPoint(Vec2(0.f, 0.f));
    addChild(sprite_.get());
    showCanvas();
    return getSprite()->getTexture() != nullptr;
}

void RenderTarget::begin() {
    if (inPass_) {
        log("RenderTarget: begin() during a pass; the pass goes on");
        return;
    }
    pass_.clear();
    inPass_ = true;
}

void RenderTarget::beginWithClear(const Color4B& color) {
    begin();
    picture_ = std::make_shared<Picture>(width_, height_, color);
}

void RenderTarget::clear(const Color4B& color) {
    if (inPass_) {
        log("RenderTarget: clear() during a pass is ignored; use beginWithClear");
        return;
    }
    picture_ = std::make_shared<Picture>(width_, height_, color);
    showCanvas();
}

void RenderTarget::visit(const Node& node) {
    if (!inPass_) {
        log("RenderTarget: visit() outside a pass is ignored; call begin() first");
        return;
    }
    SceneVisitor::visit(node, pass_);
}

void RenderTarget::end() {
    if (!inPass_) {
        log("RenderTarget: end() without begin() is ignored");
        return;
    }
    inPass_ = false;
    // Canvas points map to pixels one to one, rows counted from the bottom.
    picture_ = std::make_shared<Picture>(std::move(picture_), pass_, sampling_);
    pass_.clear();
    showCanvas();
}

const Image& RenderTarget::getImage() const {
    return picture_->image();
}

void RenderTarget::showCanvas() {
    std::shared_ptr<Picture> picture = picture_;
    Texture2D* texture = Texture2D::createPainted(width_, height_, [picture] { return picture->image(); });
    if (!texture) return;
    SpriteFrame* frame = SpriteFrame::create(texture, Rect(0, 0, float(width_), float(height_)));
    if (frame) sprite_->setSpriteFrame(frame);
}

}  // namespace engine
