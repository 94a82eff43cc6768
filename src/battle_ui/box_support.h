#pragma once
// Pieces the boxes of the battle's messages strip share: the look of the selection and status panels, and
// names that must keep to a width.

namespace engine {
class Label;
class Layout;
}  // namespace engine

namespace strip_boxes {

// The selection and status panels' look: a vertical gradient from black at the top to a warm gray at the
// bottom, see-through, with a black outline around the panel.
void decoratePanel(engine::Layout* panel);

// Scales the label down, uniformly, so that it is at most `maxWidth` wide; a label that fits is shown at
// its own size (also after an earlier, longer text had shrunk it).
void fitToWidth(engine::Label* label, float maxWidth);

}  // namespace strip_boxes
