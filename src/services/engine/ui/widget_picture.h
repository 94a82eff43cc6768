#pragma once
// Pictures shown by widgets (buttons, image views, sliders): looked up by file or by sheet frame, and
// placed on the widget.

#include <string>

#include "services/engine/ui/widget.h"

namespace engine {

class Sprite;
class SpriteFrame;

// The frame of `name`: a frame of the SpriteFrameCache (PLIST) or a whole picture file (LOCAL).
// Nothing when it is missing, with a line naming `owner` and what to check.
SpriteFrame* findWidgetPicture(const char* owner, const std::string& name, Widget::TextureResType type);

// Centres `sprite` on a widget of `size`; with `stretch` it is scaled to cover exactly that size.
void fitPicture(Sprite* sprite, const Size& size, bool stretch);

}  // namespace engine
