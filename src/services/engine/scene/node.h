#pragma once
// The scene-graph node.
//
// Geometry: a node's children are placed in its own space, whose origin is the node's lower-left corner
// whatever its anchor. The node itself sits in its parent's space with its anchor point (a fraction of
// its content size) at `position`; it is scaled around the anchor and rotated around it, clockwise for
// positive degrees.
//
// Drawing order: children are visited by local z-order, equal z keeping their order of arrival; children
// with z < 0 are drawn before their parent, the rest after.
//
// Life cycle: a node is "running" while it is part of the running scene. onEnter runs when it joins the
// running scene (children first, then whatever a subclass adds after calling the base), onExit when it
// leaves. Actions and schedules started on a node that is not running wait until it enters. Removing a
// child with clean-up stops its actions, schedules and event listeners for good; removing it without
// clean-up keeps them (paused until it enters again).
//
// Pause: pause() holds the node's own actions, schedules and per-frame update where they are (not its
// children's and not its event listeners); resume() continues them with the time they had left.
//
// Leaving: from the moment a scene change is asked for, the outgoing scene and everything under it
// (nodes added meanwhile included) are held the same way until they exit, so they get no more actions,
// schedules, updates or events (see EventDispatcher) in the frame of the request.
//
// Opacity and colour: each node has its own value and a displayed value. With cascading switched on a
// node passes its displayed value on to its children (multiplied in); a child added to a cascading
// parent takes the displayed value at once.

#include <functional>
#include <string>
#include <vector>

#include "services/engine/core/geometry.h"
#include "services/engine/core/ref.h"
#include "services/engine/core/scheduler.h"

namespace engine {

class Action;
class DrawList;
class Scene;
class ProgramState;

class Node : public Ref {
  public:
    static constexpr int kInvalidTag = -1;

    static Node* create();
    ~Node() override;

    // Hierarchy.
    void addChild(Node* child);
    void addChild(Node* child, int localZOrder);
    void addChild(Node* child, int localZOrder, int tag);
    void addChild(Node* child, int localZOrder, const std::string& name);
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    void removeAllChildrenWithCleanup(bool cleanup);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    Node* getParent() const { return parent_; }
    // Children in drawing order (sorted on demand).
    const std::vector<Node*>& getChildren() const;
    size_t getChildrenCount() const { return children_.size(); }
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    // The scene this node belongs to, or nothing when it is not under a scene.
    Scene* getScene() const;
    void reorderChild(Node* child, int localZOrder);
    void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZOrder_; }
    uint64_t getOrderOfArrival() const { return orderOfArrival_; }

    // Geometry.
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return position_; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return anchorPoint_; }
    Vec2 getAnchorPointInPoints() const;
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return contentSize_; }
    virtual void setScale(float scale);
    void setScale(float scaleX, float scaleY);
    virtual void setScaleX(float scaleX);
    virtual void setScaleY(float scaleY);
    // The x scale; a node scaled differently per axis answers its x scale.
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    virtual void setRotation(float degrees);
    float getRotation() const { return rotation_; }

    // Transforms and conversions.
    AffineTransform getNodeToParentTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // The content rectangle in the parent's space.
    Rect getBoundingBox() const;

    // Appearance.
    virtual void setVisible(bool visible) { visible_ = visible; }
    bool isVisible() const { return visible_; }
    // Whether this node and every ancestor are visible.
    bool isVisibleInHierarchy() const;
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return realOpacity_; }
    uint8_t getDisplayedOpacity() const { return displayedOpacity_; }
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return realColor_; }
    const Color3B& getDisplayedColor() const { return displayedColor_; }
    void setCascadeOpacityEnabled(bool enabled);
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    void setCascadeColorEnabled(bool enabled);
    bool isCascadeColorEnabled() const { return cascadeColor_; }
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);
    virtual void updateDisplayedColor(const Color3B& parentColor);
    void setProgramState(ProgramState* state);
    ProgramState* getProgramState() const { return programState_.get(); }

    // Identity.
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }
    void setUserData(void* data) { userData_ = data; }
    void* getUserData() const { return userData_; }

    // Life cycle.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops actions, schedules and event listeners of this node and all its descendants. A node type that
    // keeps things alive for its own sake lets them go here: it runs on every removal with clean-up,
    // before the parent releases the node.
    virtual void cleanup();
    bool isRunning() const { return running_; }
    // Holds this node and its subtree, as a pause would, until it exits (see "Leaving" above; the
    // director calls it on the outgoing scene). onExit ends the hold.
    void holdUntilExit();
    bool isHeldUntilExit() const { return leaving_; }

    // Actions.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;
    size_t getNumberOfRunningActionsByTag(int tag) const;

    // Scheduling.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt) { (void)dt; }
    void schedule(SchedulerCallback callback, const std::string& key);
    void schedule(SchedulerCallback callback, float interval, const std::string& key);
    void schedule(SchedulerCallback callback, float interval, unsigned int repeat, float delay,
                  const std::string& key);
    void scheduleOnce(SchedulerCallback callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    // Every timed callback and the per-frame update.
    void unscheduleAllCallbacks();

    // Pause of the node's own actions, schedules and update.
    virtual void pause();
    virtual void resume();
    bool isPaused() const { return paused_; }

    // Called by value tweens with the tweened value and the tween's key.
    virtual void updateTweenAction(float value, const std::string& key) {
        (void)value;
        (void)key;
    }

    // Appends what this node itself shows (not its children) to the frame's draw list; `world` is the
    // node-to-world transform. Plain nodes show nothing.
    virtual void draw(DrawList& list, const AffineTransform& world) const {
        (void)list;
        (void)world;
    }
    // Visiting children is up to the renderer; a node that clips its children says so here (world rect).
    virtual bool getClippingRect(Rect& worldRect) const {
        (void)worldRect;
        return false;
    }

    // Kind name for tools and tests ("Node", "Sprite", ...).
    virtual const char* getTypeName() const { return "Node"; }

  protected:
    Node();
    virtual bool init() { return true; }
    // Hook for subclasses whose content depends on the displayed colour or opacity.
    virtual void onDisplayedChanged() {}
    void sortChildrenIfNeeded() const;
    // Applies the node's run state and pause to its actions and schedules.
    void syncPauseState();
    bool isEffectivelyPaused() const { return paused_ || !running_ || leaving_; }

    template <typename T, typename... Args>
    friend T* createWithInit(Args&&... args);

  private:
    void insertChild(Node* child, int localZOrder);
    void detachChild(Node* child, bool cleanup);

    Node* parent_ = nullptr;
    mutable std::vector<Node*> children_;
    mutable bool childrenDirty_ = false;
    int localZOrder_ = 0;
    uint64_t orderOfArrival_ = 0;

    Vec2 position_;
    Vec2 anchorPoint_;
    Size contentSize_;
    float scaleX_ = 1.f;
    float scaleY_ = 1.f;
    float rotation_ = 0.f;

    bool visible_ = true;
    uint8_t realOpacity_ = 255;
    uint8_t displayedOpacity_ = 255;
    Color3B realColor_;
    Color3B displayedColor_;
    bool cascadeOpacity_ = false;
    bool cascadeColor_ = false;
    RefPtr<ProgramState> programState_;

    int tag_ = kInvalidTag;
    std::string name_;
    void* userData_ = nullptr;

    bool running_ = false;
    bool paused_ = false;
    bool leaving_ = false;
};

}  // namespace engine
