/*
 * Gives widgets their pictures as sprite frames, whichever source they come from, and centres or
 * stretches the sprite that shows them.
 */
#include "services/engine/ui/widget_picture.h"

#include "services/engine/assets/sprite_frame_cache.h"
#include "services/engine/assets/texture_cache.h"
#include "services/engine/core/log.h"
#include "services/engine/scene/sprite.h"

namespace engine {

SpriteFrame* findWidgetPicture(const char* owner, const std::string& name, Widget::TextureResType type) {
    if (type == Widget::TextureResType::PLIST) {
        // This branch only looks the name up; the sheet holding the frame has to be loaded
        // beforehand.
        SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
        if (!frame) log("%s: no sprite frame %s; load its sheet first", owner, name.c_str());
        return frame;
    }
    Texture2D* texture = TextureCache::getInstance()->addImage(name);
    if (!texture) {
        log("%s: no picture file %s; check the name and the search paths", owner, name.c_str());
        return nullptr;
    }
    // The rectangle starts at the origin and spans the whole texture, so a single file can be used
    // like a sheet frame.
    return SpriteFrame::create(texture, Rect(Vec2(), texture->getContentSize()));
}

void fitPicture(Sprite* sprite, const Size& size, bool stretch) {
    sprite->setPosition(size.width * 0.5f, size.height * 0.5f);
    const Size& natural = sprite->getContentSize();
    // A 50 x 20 picture on a 100 x 60 widget gets scales 2 and 3. The zero checks prevent a
    // division by zero for an empty picture, which keeps scale 1.
    if (stretch && natural.width > 0.f && natural.height > 0.f) {
        sprite->setScale(size.width / natural.width, size.height / natural.height);
    } else {
        sprite->setScale(1.f);
    }
}

}  // namespace engine
