#pragma once
// Node: the element of the scene graph.
//
// A node has a position in its parent's space, an anchor point (a fraction of
// its content size: (0.5, 0.5) is its centre), scale, rotation (degrees,
// clockwise), visibility, opacity and colour. Children are drawn in order of
// their z-order, then of insertion; a parent retains its children.
//
// Layers ignore their anchor point for positioning: their position is their
// lower-left corner. Sprites and labels are placed by their anchor point.
//
// Lifecycle: onEnter() runs when the node becomes part of the running scene,
// onExit() when it leaves it; subclasses override them and call the base.
// Removing a node "with clean-up" stops its actions and timers and removes its
// event listeners, recursively.

#include <cstddef>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

namespace engine {

class Action;
class Canvas;
class Scene;

class Node : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    Node() = default;
    static Node* create() { return engine::create<Node>(); }
    virtual bool init() { return true; }
    ~Node() override;

    // ---- tree ----
    virtual void addChild(Node* child, int localZOrder = 0, int tag = INVALID_TAG);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    template <typename T>
    T* getChildByTag(int tag) const {
        return dynamic_cast<T*>(getChildByTag(tag));
    }
    // Children in drawing order (z-order, then insertion).
    const std::vector<Node*>& getChildren() const;
    size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }

    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    virtual void removeAllChildrenWithCleanup(bool cleanup);

    void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZOrder_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }

    // ---- geometry ----
    void setPosition(Vec2 p);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return position_; }
    void setPositionX(float x) { setPosition(x, position_.y); }
    void setPositionY(float y) { setPosition(position_.x, y); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }

    void setAnchorPoint(Vec2 anchor);
    const Vec2& getAnchorPoint() const { return anchorPoint_; }
    // When true the anchor point does not move the node: its position is its
    // lower-left corner (the default for layers). Scale and rotation still turn
    // around the anchor point.
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchorForPosition_; }

    void setScale(float s) {
        setScaleX(s);
        setScaleY(s);
    }
    void setScale(float sx, float sy) {
        setScaleX(sx);
        setScaleY(sy);
    }
    void setScaleX(float s);
    void setScaleY(float s);
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }

    void setRotation(float degrees);
    float getRotation() const { return rotation_; }

    virtual void setVisible(bool visible);
    bool isVisible() const { return visible_; }

    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return contentSize_; }

    // ---- colour and opacity ----
    // Opacity and colour multiply down the tree where cascading is on (it is
    // on by default; a LayerColor's fill keeps them to itself): a layer
    // fading out fades its children.
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return opacity_; }
    uint8_t getDisplayedOpacity() const;
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return color_; }
    Color3B getDisplayedColor() const;
    void setCascadeOpacityEnabled(bool on) {
        cascadeOpacity_ = on;
        markDirty();
    }
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    void setCascadeColorEnabled(bool on) {
        cascadeColor_ = on;
        markDirty();
    }
    bool isCascadeColorEnabled() const { return cascadeColor_; }

    // ---- transforms ----
    AffineTransform getNodeToParentTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(Vec2 worldPoint) const;
    Vec2 convertToWorldSpace(Vec2 nodePoint) const;
    // The node's content rectangle in its parent's space.
    Rect getBoundingBox() const;

    // ---- scene membership ----
    virtual void onEnter();
    virtual void onExit();
    bool isRunning() const { return running_; }
    // Stops actions and timers and removes event listeners of this node and
    // all its descendants.
    virtual void cleanup();

    // ---- actions ----
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // ---- timers ----
    // Member-function timers, keyed by the member function itself:
    //   schedule(&MainBtn::tick, 0.5f);  scheduleOnce(&Toast::close, 2.0f);
    //   unschedule(&MainBtn::tick);
    template <typename T>
    void schedule(void (T::*fn)(float), float interval, unsigned repeat = kRepeatForever, float delay = 0) {
        T* self = static_cast<T*>(this);
        scheduleKeyed([self, fn](float dt) { (self->*fn)(dt); }, memberKey(fn), interval, repeat, delay);
    }
    template <typename T>
    void scheduleOnce(void (T::*fn)(float), float delay) {
        schedule(fn, 0, 0, delay);
    }
    template <typename T>
    void unschedule(void (T::*fn)(float)) {
        unscheduleKeyed(memberKey(fn));
    }
    template <typename T>
    bool isScheduled(void (T::*fn)(float)) const {
        return isScheduledKeyed(memberKey(fn));
    }

    // Lambda timers, keyed by a name of the caller's choice.
    void schedule(std::function<void(float)> callback, float interval, const std::string& key);
    void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key);
    void unschedule(const std::string& key) { unscheduleKeyed(key); }
    void unscheduleAllCallbacks();

    static constexpr unsigned kRepeatForever = 0xffffffffu;

    // ---- drawing ----
    // Draws this node's own content; children are drawn by visit(). The
    // transform maps node space to the design frame; a node tints what it
    // draws with getDisplayedOpacity() and getDisplayedColor().
    virtual void draw(Canvas& canvas, const AffineTransform& toWorld) {}
    // Draws this node and its subtree in z-order (negative z below the node).
    // A subtree whose bounds (getSubtreeRect) lie wholly outside the canvas's
    // visible rectangle (the frame, narrowed by clips) is skipped unvisited,
    // so a long list off screen or outside its scroll view costs nothing.
    virtual void visit(Canvas& canvas, const AffineTransform& parentToWorld);
    // The rectangle, in node space, that this node's own draw() may cover:
    // its content rectangle. A subclass that draws elsewhere overrides it and
    // calls subtreeRectChanged() when it changes.
    virtual Rect getDrawnRect() const { return Rect(Vec2(), contentSize_); }
    // The box around what this node and its visible descendants draw, in
    // node space; empty (zero size) when they draw nothing. Kept until
    // something under the node moves, resizes, shows or hides, or is added
    // or removed.
    const Rect& getSubtreeRect() const;
    // Tells the Director that the picture changed and a frame is needed.
    void markDirty() const;

    // The class name shown in tree dumps.
    virtual const char* getTypeName() const { return "Node"; }

protected:
    void sortChildrenIfNeeded() const;
    // This node's drawn rectangle or subtree changed: its cached bounds and
    // those of its ancestors are computed again when next needed.
    void subtreeRectChanged() const;
    // The node moved, turned or was resized in its parent's space.
    void placementChanged() const;

    void scheduleKeyed(std::function<void(float)> callback, const std::string& key, float interval, unsigned repeat,
                       float delay);
    void unscheduleKeyed(const std::string& key);
    bool isScheduledKeyed(const std::string& key) const;

    template <typename F>
    static std::string memberKey(F fn) {
        std::string key(sizeof(fn), '\0');
        std::memcpy(key.data(), &fn, sizeof(fn));
        return "member:" + key;
    }

    void insertChild(Node* child, int z);
    void detachChild(Node* child, size_t index, bool cleanup);

    mutable std::vector<Node*> children_;
    mutable bool childrenSorted_ = true;
    Node* parent_ = nullptr;
    int localZOrder_ = 0;
    unsigned orderOfArrival_ = 0;
    int tag_ = INVALID_TAG;
    std::string name_;

    Vec2 position_;
    Vec2 anchorPoint_;
    bool ignoreAnchorForPosition_ = false;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    bool visible_ = true;
    Size contentSize_;
    uint8_t opacity_ = 255;
    Color3B color_ = Color3B::WHITE;
    bool cascadeOpacity_ = true;
    bool cascadeColor_ = true;
    bool running_ = false;
    // getSubtreeRect's cache. Invariant: a node whose cache is stale has
    // stale ancestors, so marking stops at the first stale one.
    mutable Rect subtreeRect_;
    mutable bool subtreeRectValid_ = false;
};

}  // namespace engine
