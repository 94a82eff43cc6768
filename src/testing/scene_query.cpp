/*
 * Reads the live scene graph without changing it. The node searches go through one recursive walk
 * that returns matches in drawing order, so the first match is the one drawn earliest and the last
 * the one drawn on top. Other helpers turn a node's place and size into world points, or read back
 * the frame, text, shader effect, shapes or canvas pixels it shows. Most accept a null node and
 * answer with an empty or false result, so a failed search can be passed straight on.
 */
#include "testing/scene_query.h"

#include <algorithm>

#include "services/engine/assets/sprite_frame_cache.h"
#include "services/engine/render/draw_node.h"
#include "services/engine/render/program_state.h"
#include "services/engine/render/render_target.h"
#include "services/engine/render/shader_program_cache.h"
#include "services/engine/scene/label.h"
#include "services/engine/scene/sprite.h"
#include "services/engine/ui/button.h"
#include "services/engine/ui/menu_item_label.h"

namespace velmora_testing {

namespace {

// Children below zero are drawn before their parent and the others after it. With children at -1,
// 0 and 2, the order is -1, the node, 0, 2. This needs the children sorted by local z order, as
// the first loop stops at the first one that is not negative.
void collect(engine::Node* node, const std::function<bool(engine::Node*)>& match,
             std::vector<engine::Node*>& found) {
    const auto& children = node->getChildren();
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) collect(children[i], match, found);
    if (match(node)) found.push_back(node);
    for (; i < children.size(); ++i) collect(children[i], match, found);
}

}  // namespace

std::vector<engine::Node*> findAll(engine::Node* root, const std::function<bool(engine::Node*)>& match) {
    std::vector<engine::Node*> found;
    if (root) collect(root, match, found);
    return found;
}

// The first match in drawing order need not be nearest the root: a child of the same name at z
// order -1 comes before its parent.
engine::Node* findByName(engine::Node* root, const std::string& name) {
    auto found = findAll(root, [&](engine::Node* n) { return n->getName() == name; });
    return found.empty() ? nullptr : found.front();
}

engine::Node* findByTag(engine::Node* root, int tag) {
    auto found = findAll(root, [&](engine::Node* n) { return n->getTag() == tag; });
    return found.empty() ? nullptr : found.front();
}

bool isShown(const engine::Node* node) {
    return node && node->isRunning() && node->isVisibleInHierarchy() && node->getDisplayedOpacity() > 0;
}

// A node's position is given in its parent's space, so the parent does the conversion; a node
// without a parent is taken as already in world points.
engine::Vec2 worldPosition(const engine::Node* node) {
    if (!node) return {};
    const engine::Node* parent = node->getParent();
    return parent ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
}

engine::Rect worldBounds(const engine::Node* node) {
    if (!node) return {};
    const engine::Size& size = node->getContentSize();
    return node->getNodeToWorldTransform().applyToRect(engine::Rect(0, 0, size.width, size.height));
}

engine::Vec2 worldCentre(const engine::Node* node) {
    const engine::Rect bounds = worldBounds(node);
    return engine::Vec2(bounds.getMidX(), bounds.getMidY());
}

bool showsFrame(const engine::Sprite* sprite, const std::string& frameName) {
    // A sprite without a frame is turned away first; otherwise it would match a name the cache
    // does not know, null against null.
    if (!sprite || !sprite->getSpriteFrame()) return false;
    // Compares the frame objects, not their pictures, so the sprite must hold the very object the
    // cache has under this name.
    return sprite->getSpriteFrame() ==
           engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
}

bool isDrawnGray(const engine::Node* node) {
    const engine::ProgramState* state = node ? node->getProgramState() : nullptr;
    if (!state || !state->getProgram()) return false;
    const engine::ProgramEffect* effect =
        engine::ShaderProgramCache::getInstance()->getProgramEffect(state->getProgram()->getName());
    return effect && effect->kind == engine::ProgramEffect::Kind::Grayscale;
}

// The pointer leads to the node's own text, so it must not outlive the node. Null here means the
// node is of another kind, which differs from showing an empty text.
const std::string* shownText(const engine::Node* node) {
    if (auto* label = dynamic_cast<const engine::Label*>(node)) return &label->getString();
    if (auto* button = dynamic_cast<const engine::Button*>(node)) return &button->getTitleText();
    if (auto* item = dynamic_cast<const engine::MenuItemLabel*>(node)) return &item->getString();
    return nullptr;
}

engine::Node* findShownText(engine::Node* root, const std::string& text) {
    const std::vector<engine::Node*> found = findAll(root, [&text](engine::Node* node) {
        const std::string* shown = shownText(node);
        return shown && *shown == text && isShown(node);
    });
    return found.empty() ? nullptr : found.back();
}

engine::Rect drawnBounds(const engine::DrawNode* node) {
    if (!node || node->getTriangles().vertices.empty()) return {};
    const std::vector<engine::Vec2>& vertices = node->getTriangles().vertices;
    // Starting from the first vertex rather than zero keeps the origin out of the bounds when the
    // shapes lie away from it.
    float lowX = vertices.front().x;
    float highX = lowX;
    float lowY = vertices.front().y;
    float highY = lowY;
    for (const engine::Vec2& vertex : vertices) {
        lowX = vertex.x < lowX ? vertex.x : lowX;
        highX = vertex.x > highX ? vertex.x : highX;
        lowY = vertex.y < lowY ? vertex.y : lowY;
        highY = vertex.y > highY ? vertex.y : highY;
    }
    return engine::Rect(lowX, lowY, highX - lowX, highY - lowY);
}

engine::Color4F drawnColour(const engine::DrawNode* node) {
    if (!node || node->getTriangles().colors.empty()) return engine::Color4F(0.f, 0.f, 0.f, 0.f);
    return node->getTriangles().colors.front();
}

float drawnLineLength(const engine::DrawNode* node) {
    const engine::Rect bounds = drawnBounds(node);
    const float along = std::max(bounds.size.width, bounds.size.height);
    const float across = std::min(bounds.size.width, bounds.size.height);
    return std::max(0.f, along - across);
}

std::vector<engine::Vec2> paintedPoints(const engine::RenderTarget* canvas, int stride) {
    std::vector<engine::Vec2> points;
    // A stride below 1 must stop here, since the loops below would never advance.
    if (!canvas || stride < 1) return points;
    const engine::Image& picture = canvas->getImage();
    // Shown as it is, the canvas comes out upside down; its sprite flipped shows it the right way up.
    const engine::Sprite* shown = canvas->getSprite();
    const bool upright = shown && shown->isFlippedY();
    const engine::AffineTransform toWorld = canvas->getNodeToWorldTransform();
    for (int y = 0; y < picture.height(); y += stride) {
        for (int x = 0; x < picture.width(); x += stride) {
            if (picture.pixelAt(x, y).a == 0) continue;
            // On a canvas 100 high, picture row 0 shows at y 0 when the sprite is flipped and at y
            // 99 when it is not.
            const float shownY =
                upright ? static_cast<float>(y) : static_cast<float>(picture.height() - 1 - y);
            points.push_back(toWorld.apply(engine::Vec2(static_cast<float>(x), shownY)));
        }
    }
    return points;
}

}  // namespace velmora_testing
