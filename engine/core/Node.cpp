/*
 * Keeps a retained tree of nodes, passes scene entry, exit and clean-up down it, and draws it
 * through visit(). Adding and removing go through insertChild and detachChild, which keep the
 * reference count, parent pointer, cached bounds and running state in step. Setters compare or
 * store a value, then invalidate just the caches it affects: placementChanged for the parent's
 * box, subtreeRectChanged for the node's own, markDirty for a new frame. Sorting and bounds are
 * lazy, redone when next read. Timers, actions and listeners live in the Director's services with
 * the node as their target, so teardown must withdraw them there.
 */
#include "engine/core/Node.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ActionManager.h"
#include "engine/core/Canvas.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Scheduler.h"

namespace engine {

namespace {
// One counter serves all nodes, so a child that is removed and added again gets a higher number
// and lands after its siblings of equal z.
unsigned nextOrderOfArrival() {
    static unsigned counter = 0;
    return ++counter;
}
}  // namespace

Node::~Node() {
    // A node is freed only when nothing retains it, so it has no parent and is
    // not running; its children are released here. Timers, actions and
    // listeners are removed in case the node was never cleaned up.
    Director* director = Director::getInstanceIfExists();
    // The Director is looked up without creating it, so a node that outlives it can still be
    // destroyed.
    if (director) {
        director->getScheduler()->unscheduleAllForTarget(this);
        director->getActionManager()->removeAllActionsFromTarget(this);
        director->getEventDispatcher()->removeEventListenersForTarget(this);
    }
    for (Node* child : children_) {
        // Something else may still retain the child, so its pointer to this dying parent is
        // cleared before the release.
        child->parent_ = nullptr;
        child->release();
    }
}

// ---- tree ----

void Node::addChild(Node* child, int localZOrder, int tag) {
    // A child that already has a parent is ignored, not moved: detach it first.
    if (!child || child->parent_ || child == this) {
        return;
    }
    // Without an explicit tag the child keeps the one it already had.
    child->tag_ = (tag == INVALID_TAG) ? child->tag_ : tag;
    insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (!child || child->parent_ || child == this) {
        return;
    }
    child->name_ = name;
    insertChild(child, localZOrder);
}

// The child is fully linked before onEnter runs, so that code can already reach its parent and
// siblings. The parent's bounds are marked stale even if the child's own cache is stale too, since
// marking stops at the first stale node and later changes in the child would otherwise not get
// past it.
void Node::insertChild(Node* child, int z) {
    child->retain();
    child->parent_ = this;
    child->localZOrder_ = z;
    child->orderOfArrival_ = nextOrderOfArrival();
    children_.push_back(child);
    childrenSorted_ = false;
    subtreeRectChanged();
    if (running_) {
        child->onEnter();
    }
    markDirty();
}

// With duplicate tags the first in the current vector order wins, and that order can change when
// the children are sorted. INVALID_TAG matches an untagged child.
Node* Node::getChildByTag(int tag) const {
    for (Node* child : children_) {
        if (child->tag_ == tag) {
            return child;
        }
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : children_) {
        if (child->name_ == name) {
            return child;
        }
    }
    return nullptr;
}

// This is the live vector, not a copy: adding or removing children while iterating over it
// invalidates the iterators.
const std::vector<Node*>& Node::getChildren() const {
    sortChildrenIfNeeded();
    return children_;
}

// Arrival numbers break ties: children added as A (z 0), B (z -1), C (z 0) end up as B, A, C.
void Node::sortChildrenIfNeeded() const {
    if (childrenSorted_) {
        return;
    }
    std::stable_sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
        if (a->localZOrder_ != b->localZOrder_) {
            return a->localZOrder_ < b->localZOrder_;
        }
        return a->orderOfArrival_ < b->orderOfArrival_;
    });
    childrenSorted_ = true;
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) {
        parent_->removeChild(this, cleanup);
    }
}

// A node that is not a direct child is ignored.
void Node::removeChild(Node* child, bool cleanup) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) {
        detachChild(child, static_cast<size_t>(it - children_.begin()), cleanup);
    }
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) {
        removeChild(child, cleanup);
    }
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* child = getChildByName(name)) {
        removeChild(child, cleanup);
    }
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // The list is read afresh on each pass because a child's onExit or cleanup may change it.
    // Taking the last child spares shifting the others.
    while (!children_.empty()) {
        detachChild(children_.back(), children_.size() - 1, cleanup);
    }
}

void Node::detachChild(Node* child, size_t index, bool cleanup) {
    // Keep the child alive until it has left the scene and been cleaned up:
    // its onExit or cleanup may run code that touches it.
    child->retain();
    // Erased before any callback runs: onExit may change the list and make the index stale, and a
    // nested removal of the same child then finds nothing. parent_ stays set until after the
    // callbacks, so they can still reach the parent, and addChild refuses the child meanwhile.
    children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(index));
    subtreeRectChanged();
    if (child->running_) {
        child->onExit();
    }
    // Without clean-up the child's timers, actions and listeners stay registered, for a node that
    // is to be added again.
    if (cleanup) {
        child->cleanup();
    }
    child->parent_ = nullptr;
    child->release();  // the parent's reference
    markDirty();
    child->release();  // the temporary one
}

void Node::setLocalZOrder(int z) {
    if (localZOrder_ == z) {
        return;
    }
    localZOrder_ = z;
    // Only the order is affected, not the bounds. The arrival number is kept, so among equal z the
    // original insertion order applies.
    if (parent_) {
        parent_->childrenSorted_ = false;
    }
    markDirty();
}

// ---- geometry ----

void Node::setPosition(Vec2 p) {
    if (position_ == p) {
        return;
    }
    position_ = p;
    // The node's own cached box is in its own space and stays valid; only the parent's box depends
    // on where the node sits.
    placementChanged();
    markDirty();
}

void Node::setAnchorPoint(Vec2 anchor) {
    anchorPoint_ = anchor;
    placementChanged();
    markDirty();
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    ignoreAnchorForPosition_ = ignore;
    placementChanged();
    markDirty();
}

void Node::setScaleX(float s) {
    if (scaleX_ != s) {
        scaleX_ = s;
        placementChanged();
        markDirty();
    }
}

void Node::setScaleY(float s) {
    if (scaleY_ != s) {
        scaleY_ = s;
        placementChanged();
        markDirty();
    }
}

void Node::setRotation(float degrees) {
    if (rotation_ != degrees) {
        rotation_ = degrees;
        placementChanged();
        markDirty();
    }
}

void Node::setVisible(bool visible) {
    if (visible_ != visible) {
        visible_ = visible;
        // A hidden child is left out of its parent's box, so the box changes both ways.
        placementChanged();
        markDirty();
    }
}

void Node::setContentSize(const Size& size) {
    contentSize_ = size;
    // Size affects both caches: the anchor offset is a fraction of it, which moves the node in its
    // parent, and the node's own drawn rectangle follows it.
    placementChanged();
    subtreeRectChanged();
    markDirty();
}

void Node::setOpacity(uint8_t opacity) {
    if (opacity_ != opacity) {
        opacity_ = opacity;
        markDirty();
    }
}

// The parent's flag decides whether its value applies, and the first ancestor with cascading off
// ends the walk, so those above it do not count either. Division truncates at each step: 128 under
// a parent of 128 gives 128 * 128 / 255 = 64.
uint8_t Node::getDisplayedOpacity() const {
    unsigned value = opacity_;
    for (const Node* p = parent_; p && p->cascadeOpacity_; p = p->parent_) {
        value = value * p->opacity_ / 255;
    }
    return static_cast<uint8_t>(value);
}

void Node::setColor(const Color3B& color) {
    color_ = color;
    markDirty();
}

Color3B Node::getDisplayedColor() const {
    unsigned r = color_.r, g = color_.g, b = color_.b;
    for (const Node* p = parent_; p && p->cascadeColor_; p = p->parent_) {
        r = r * p->color_.r / 255;
        g = g * p->color_.g / 255;
        b = b * p->color_.b / 255;
    }
    return {static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b)};
}

// ---- transforms ----

AffineTransform Node::getNodeToParentTransform() const {
    // Parent space = translate(position) * rotate * scale * translate(-anchor)
    // for anchored nodes; with the anchor ignored for positioning the anchor
    // is added back to the position so that the lower-left corner sits there.
    Vec2 anchorPx(anchorPoint_.x * contentSize_.width, anchorPoint_.y * contentSize_.height);
    // The anchor point lands on `origin`. For size 100 x 40, anchor (0.5, 0.5), position (200,
    // 100) and scale 2, the translation is (200 - 2 * 50, 100 - 2 * 20) = (100, 60).
    Vec2 origin = position_;
    if (ignoreAnchorForPosition_) {
        origin += anchorPx;
    }
    float radians = -rotation_ * static_cast<float>(M_PI) / 180.0f;  // clockwise
    float cosR = std::cos(radians), sinR = std::sin(radians);
    AffineTransform t;
    t.a = cosR * scaleX_;
    t.b = sinR * scaleX_;
    t.c = -sinR * scaleY_;
    t.d = cosR * scaleY_;
    t.tx = origin.x - (t.a * anchorPx.x + t.c * anchorPx.y);
    t.ty = origin.y - (t.b * anchorPx.x + t.d * anchorPx.y);
    return t;
}

// Each ancestor is multiplied on the left, so the node's own transform applies first. Nothing is
// cached: every call walks to the root.
AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    for (const Node* p = parent_; p; p = p->parent_) {
        t = p->getNodeToParentTransform() * t;
    }
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }

Vec2 Node::convertToNodeSpace(Vec2 worldPoint) const { return getWorldToNodeTransform().apply(worldPoint); }

Vec2 Node::convertToWorldSpace(Vec2 nodePoint) const { return getNodeToWorldTransform().apply(nodePoint); }

// Covers the content size only; children are not included, unlike in getSubtreeRect.
Rect Node::getBoundingBox() const { return getNodeToParentTransform().applyToRect(Rect(Vec2(), contentSize_)); }

// ---- scene membership ----

void Node::onEnter() {
    // Set before the children are entered, so a child added by one of their onEnter calls is
    // entered at once by insertChild. The running_ test below then keeps a child from being
    // entered twice.
    running_ = true;
    sortChildrenIfNeeded();
    // Copy: a child's onEnter may add or remove siblings.
    std::vector<Node*> snapshot = children_;
    // Retained so that a sibling's callback can remove a child without leaving a dangling pointer
    // in the snapshot; the parent_ test then skips it.
    for (Node* child : snapshot) child->retain();
    for (Node* child : snapshot) {
        if (child->parent_ == this && !child->running_) {
            child->onEnter();
        }
    }
    for (Node* child : snapshot) child->release();
}

void Node::onExit() {
    // Cleared first, so a child added during the exit is not entered.
    running_ = false;
    std::vector<Node*> snapshot = children_;
    for (Node* child : snapshot) child->retain();
    for (Node* child : snapshot) {
        if (child->parent_ == this && child->running_) {
            child->onExit();
        }
    }
    for (Node* child : snapshot) child->release();
}

// Also usable without a Director, when there is nothing to withdraw from.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    if (Director* director = Director::getInstanceIfExists()) {
        director->getEventDispatcher()->removeEventListenersForTarget(this);
    }
    for (Node* child : children_) {
        child->cleanup();
    }
}

// ---- actions ----

Action* Node::runAction(Action* action) {
    if (!action) {
        return nullptr;
    }
    Director::getInstance()->getActionManager()->addAction(action, this);
    markDirty();
    return action;
}

void Node::stopAllActions() {
    if (Director* director = Director::getInstanceIfExists()) {
        director->getActionManager()->removeAllActionsFromTarget(this);
    }
}

void Node::stopAction(Action* action) { Director::getInstance()->getActionManager()->removeAction(action); }

void Node::stopActionByTag(int tag) { Director::getInstance()->getActionManager()->removeActionByTag(tag, this); }

Action* Node::getActionByTag(int tag) const {
    return Director::getInstance()->getActionManager()->getActionByTag(tag, this);
}

size_t Node::getNumberOfRunningActions() const {
    return Director::getInstance()->getActionManager()->getNumberOfRunningActionsInTarget(this);
}

// ---- timers ----

void Node::scheduleKeyed(std::function<void(float)> callback, const std::string& key, float interval, unsigned repeat,
                         float delay) {
    // Both the member-function and the lambda timers arrive here; the pair of key and node
    // identifies one for unscheduling.
    Director::getInstance()->getScheduler()->schedule(std::move(callback), this, key, interval, repeat, delay);
}

void Node::unscheduleKeyed(const std::string& key) {
    if (Director* director = Director::getInstanceIfExists()) {
        director->getScheduler()->unschedule(key, this);
    }
}

bool Node::isScheduledKeyed(const std::string& key) const {
    return Director::getInstance()->getScheduler()->isScheduled(key, this);
}

void Node::schedule(std::function<void(float)> callback, float interval, const std::string& key) {
    scheduleKeyed(std::move(callback), key, interval, kRepeatForever, 0);
}

void Node::scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key) {
    // Zero repeats after the delay make a single call.
    scheduleKeyed(std::move(callback), key, 0, 0, delay);
}

void Node::unscheduleAllCallbacks() {
    if (Director* director = Director::getInstanceIfExists()) {
        director->getScheduler()->unscheduleAllForTarget(this);
    }
}

// ---- drawing ----

void Node::subtreeRectChanged() const {
    // Stopping at the first stale node keeps repeated changes cheap. A hidden child may be stale
    // under a valid parent, since getSubtreeRect skips it; setVisible marks the parent when it is
    // shown.
    for (const Node* n = this; n && n->subtreeRectValid_; n = n->parent_) {
        n->subtreeRectValid_ = false;
    }
}

void Node::placementChanged() const {
    if (parent_) parent_->subtreeRectChanged();
}

namespace {
// Written as a negated comparison so that a NaN size counts as empty.
bool isEmpty(const Rect& r) { return !(r.size.width > 0) || !(r.size.height > 0); }
}  // namespace

const Rect& Node::getSubtreeRect() const {
    if (subtreeRectValid_) return subtreeRect_;
    Rect box = getDrawnRect();
    bool empty = isEmpty(box);
    for (const Node* child : children_) {
        if (!child->visible_) continue;  // draws nothing; setVisible says when that changes
        const Rect& own = child->getSubtreeRect();
        if (isEmpty(own)) continue;
        const Rect placed = child->getNodeToParentTransform().applyToRect(own);
        // The first non-empty box replaces the empty one instead of joining it. A zero-size node
        // with a 50 x 50 child at (100, 100) thus gets just that square, not one stretched to the
        // origin.
        box = empty ? placed : box.unionWithRect(placed);
        empty = false;
    }
    subtreeRect_ = empty ? Rect() : box;
    subtreeRectValid_ = true;
    return subtreeRect_;
}

// Culling comes before sorting, so a skipped subtree is not sorted either. The index carries over
// between the two loops: children with z -1, 0 and 2 are drawn as -1, this node, 0, 2.
void Node::visit(Canvas& canvas, const AffineTransform& parentToWorld) {
    if (!visible_) {
        return;
    }
    AffineTransform toWorld = parentToWorld * getNodeToParentTransform();
    const Rect& bounds = getSubtreeRect();
    if (isEmpty(bounds) || !toWorld.applyToRect(bounds).intersectsRect(canvas.getVisibleRect())) {
        return;
    }
    sortChildrenIfNeeded();
    size_t i = 0;
    for (; i < children_.size() && children_[i]->localZOrder_ < 0; ++i) {
        children_[i]->visit(canvas, toWorld);
    }
    draw(canvas, toWorld);
    for (; i < children_.size(); ++i) {
        children_[i]->visit(canvas, toWorld);
    }
}

void Node::markDirty() const {
    if (Director* director = Director::getInstanceIfExists()) {
        director->setNeedsRedraw();
    }
}

}  // namespace engine
