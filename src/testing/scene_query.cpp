#include "testing/scene_query.h"

namespace velmora_testing {

namespace {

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

}  // namespace velmora_testing
