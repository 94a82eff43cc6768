#pragma once
// What a frame draws, as back-end-neutral commands in drawing order. Nodes append their commands in
// draw(); a renderer back end consumes the list (rasterises it, or keeps it for inspection).

#include <string>
#include <vector>

#include "services/engine/core/geometry.h"

namespace engine {

class Texture2D;
class ProgramState;

enum class BlendMode {
    // Colours are premultiplied by alpha in the texture.
    Premultiplied,
    // Straight alpha: source alpha times source plus one minus source alpha times destination.
    NonPremultiplied,
    Additive,
};

// A quad with world corners in the order lower-left, lower-right, upper-left, upper-right.
struct DrawQuad {
    Vec2 corners[4];
    // Nothing for a solid colour.
    const Texture2D* texture = nullptr;
    // The source rectangle in texture pixels (origin top-left, as pictures are stored).
    Rect textureRect;
    // The source rectangle is stored turned 90 degrees clockwise in the texture.
    bool rotated = false;
    bool flipX = false;
    bool flipY = false;
    // Tint and opacity (the displayed colour and opacity of the node).
    Color4B color;
    BlendMode blend = BlendMode::Premultiplied;
    const ProgramState* programState = nullptr;
    // Optional per-pixel coverage instead of a texture (8-bit, width x height), for glyphs.
    const unsigned char* coverage = nullptr;
    int coverageWidth = 0;
    int coverageHeight = 0;
};

// Flat-coloured triangles, three world vertices each.
struct DrawTriangles {
    std::vector<Vec2> vertices;
    std::vector<Color4F> colors;  // one per vertex
};

class DrawList {
  public:
    struct Command {
        enum class Kind { Quad, Triangles, PushClip, PopClip } kind;
        DrawQuad quad;
        DrawTriangles triangles;
        Rect clip;                     // world rectangle for PushClip
        const void* source = nullptr;  // the node that issued it
    };

    void addQuad(const DrawQuad& quad, const void* source) {
        Command c{Command::Kind::Quad, quad, {}, {}, source};
        commands_.push_back(std::move(c));
    }
    void addTriangles(DrawTriangles triangles, const void* source) {
        Command c{Command::Kind::Triangles, {}, std::move(triangles), {}, source};
        commands_.push_back(std::move(c));
    }
    void pushClip(const Rect& worldRect, const void* source) {
        commands_.push_back(Command{Command::Kind::PushClip, {}, {}, worldRect, source});
    }
    void popClip(const void* source) {
        commands_.push_back(Command{Command::Kind::PopClip, {}, {}, {}, source});
    }
    const std::vector<Command>& getCommands() const { return commands_; }
    void clear() { commands_.clear(); }

  private:
    std::vector<Command> commands_;
};

}  // namespace engine
