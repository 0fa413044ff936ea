/*
 * Scrolls by moving one container child, whose position is the content offset. Offsets change
 * through the setters, at once or by a tagged action, or through drags, which arrive from a touch
 * listener bound to this node. Both ways stop a running scroll action first, so that two sources
 * never move the container together. Calls meant for the view's own child list are written as
 * Layer::, since the overrides here redirect to the container.
 */
#include "engine/core/ScrollView.h"

#include <algorithm>

#include "engine/core/Canvas.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/IntervalActions.h"

namespace engine {

bool ScrollView::init() { return initWithViewSize(Director::getInstance()->getWinSize()); }

ScrollView::~ScrollView() {
    // Node's destructor unregisters the listener; this drops our own reference.
    if (touchListener_) touchListener_->release();
}

ScrollView* ScrollView::create(Size viewSize, Node* container) {
    return createWith<ScrollView>([&](ScrollView* view) { return view->initWithViewSize(viewSize, container); });
}

bool ScrollView::initWithViewSize(Size viewSize, Node* container) {
    setViewSize(viewSize);
    if (!container) {
        Layer* layer = Layer::create();
        layer->setContentSize(viewSize_);
        container = layer;
    }
    setContainer(container);
    return true;
}

void ScrollView::setViewSize(Size size) {
    viewSize_ = {std::max(size.width, 0.0f), std::max(size.height, 0.0f)};
    setContentSize(viewSize_);
}

void ScrollView::setContainer(Node* container) {
    if (!container || container == container_) return;
    if (container_) Layer::removeChild(container_, true);
    container_ = container;
    // With the anchor at (0, 0) and respected, the container's position is its lower-left corner,
    // which the offset arithmetic relies on.
    container_->setIgnoreAnchorPointForPosition(false);
    container_->setAnchorPoint({0, 0});
    Layer::addChild(container_, 0, INVALID_TAG);
}

void ScrollView::addChild(Node* child, int localZOrder, int tag) {
    // The container itself, or a child added before there is one, goes directly under the view.
    if (child == container_ || !container_) {
        Layer::addChild(child, localZOrder, tag);
    } else {
        container_->addChild(child, localZOrder, tag);
    }
}

void ScrollView::addChild(Node* child, int localZOrder, const std::string& name) {
    if (child == container_ || !container_) {
        Layer::addChild(child, localZOrder, name);
    } else {
        container_->addChild(child, localZOrder, name);
    }
}

void ScrollView::removeChild(Node* child, bool cleanup) {
    if (!child) return;
    if (container_ && child->getParent() == container_) {
        container_->removeChild(child, cleanup);
        return;
    }
    if (child == container_) container_ = nullptr;  // the layer's reference goes next
    Layer::removeChild(child, cleanup);
}

void ScrollView::removeAllChildrenWithCleanup(bool cleanup) {
    if (container_) container_->removeAllChildrenWithCleanup(cleanup);
}

// ---- offset ----

Vec2 ScrollView::getContentOffset() const { return container_ ? container_->getPosition() : Vec2(); }

Vec2 ScrollView::minContainerOffset() const {
    if (!container_) return {};
    const Size& c = container_->getContentSize();
    // A view 400 high over a container 1000 high gives 400 - 1000 = -600; with the container
    // scaled by 0.5 it gives -100. A container smaller than the view gives a positive value.
    return {viewSize_.width - c.width * container_->getScaleX(), viewSize_.height - c.height * container_->getScaleY()};
}

void ScrollView::setContentOffset(Vec2 offset, bool animated) {
    if (!container_) return;
    if (animated) {
        setContentOffsetInDuration(offset, kAnimatedScrollSeconds);
        return;
    }
    // A scroll action still running would overwrite the new position on its next step.
    container_->stopActionByTag(kScrollActionTag);
    container_->setPosition(offset);
    if (onScroll_) onScroll_();
}

void ScrollView::setContentOffsetInDuration(Vec2 offset, float seconds) {
    if (!container_) return;
    container_->stopActionByTag(kScrollActionTag);
    Action* move = MoveTo::create(seconds, offset);
    move->setTag(kScrollActionTag);
    container_->runAction(move);
    // Called once as the move starts, when the container is still at its old offset; the steps of
    // the action do not call it.
    if (onScroll_) onScroll_();
}

// ---- touch ----

void ScrollView::setTouchEnabled(bool enabled) {
    if (touchEnabled_ == enabled) return;
    touchEnabled_ = enabled;
    // Turning touch off in mid-drag must not leave the view marked as dragging.
    dragging_ = false;
    if (enabled) {
        registerTouch();
    } else {
        unregisterTouch();
    }
}

void ScrollView::onEnter() {
    Layer::onEnter();
    // A clean-up on an earlier removal dropped the listener; bring it back.
    if (touchEnabled_) registerTouch();
}

void ScrollView::registerTouch() {
    // onEnter() and setTouchEnabled() can both lead here, so a listener that is already registered
    // is left alone.
    if (touchListener_ && touchListener_->isRegistered()) return;
    if (!touchListener_) {
        touchListener_ = EventListenerTouchOneByOne::create();
        // Our own reference keeps the listener alive while it is unregistered, so it can be
        // registered again with its callbacks in place.
        touchListener_->retain();
        touchListener_->onTouchBegan = [this](Touch* t, Event*) { return onTouchBegan(t->getLocation()); };
        touchListener_->onTouchMoved = [this](Touch* t, Event*) { onTouchMoved(t->getLocation()); };
        touchListener_->onTouchEnded = [this](Touch*, Event*) { dragging_ = false; };
        touchListener_->onTouchCancelled = [this](Touch*, Event*) { dragging_ = false; };
    }
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touchListener_, this);
}

void ScrollView::unregisterTouch() {
    if (touchListener_) Director::getInstance()->getEventDispatcher()->removeEventListener(touchListener_);
}

Rect ScrollView::viewRectInWorld() const { return getNodeToWorldTransform().applyToRect(Rect(Vec2(), viewSize_)); }

bool ScrollView::onTouchBegan(Vec2 location) {
    // Answering false leaves the touch unclaimed, so this view gets no moves for it.
    if (!container_ || !isVisible() || !viewRectInWorld().containsPoint(location)) return false;
    // Touching the view halts an animated scroll where it stands, and the drag continues from
    // there.
    container_->stopActionByTag(kScrollActionTag);
    dragging_ = true;
    lastTouch_ = location;
    return true;
}

void ScrollView::onTouchMoved(Vec2 location) {
    if (!dragging_ || !container_) return;
    // The drag in this node's space (the view may be scaled or inside a
    // scaled parent), along the allowed axes only.
    const AffineTransform toNode = getWorldToNodeTransform();
    // Subtracting two mapped points cancels the translation and leaves only scale and rotation: in
    // a view drawn at twice its size, a 10 unit move on screen scrolls by 5.
    Vec2 delta = toNode.apply(location) - toNode.apply(lastTouch_);
    // Updated before the direction check, so movement made while the direction is NONE does not
    // cause a jump if scrolling is allowed later in the same touch.
    lastTouch_ = location;
    if (direction_ == Direction::NONE) return;
    if (direction_ == Direction::VERTICAL) delta.x = 0;
    if (direction_ == Direction::HORIZONTAL) delta.y = 0;
    // Keep the container within its extent: between showing its far end and
    // its start, whichever way round they lie.
    const Vec2 far = minContainerOffset();
    Vec2 next = getContentOffset() + delta;
    // std::clamp needs its low bound first, and far may have either sign: -600 allows -600 to 0,
    // while 100 (container smaller than the view) allows 0 to 100. Both axes are clamped, even one
    // the direction locks, so an offset set outside the range by setContentOffset() is pulled back
    // on the first drag move.
    next.x = std::clamp(next.x, std::min(far.x, 0.0f), std::max(far.x, 0.0f));
    next.y = std::clamp(next.y, std::min(far.y, 0.0f), std::max(far.y, 0.0f));
    container_->setPosition(next);
    // Also called when clamping left the container where it was.
    if (onScroll_) onScroll_();
}

// ---- drawing ----

void ScrollView::visit(Canvas& canvas, const AffineTransform& parentToWorld) {
    if (!isVisible()) return;
    // The clip is set before the children are visited and must be matched by endClip() below, or
    // it would stay in force for whatever is drawn next.
    canvas.clipTo((parentToWorld * getNodeToParentTransform()).applyToRect(Rect(Vec2(), viewSize_)));
    Layer::visit(canvas, parentToWorld);
    canvas.endClip();
}

}  // namespace engine
