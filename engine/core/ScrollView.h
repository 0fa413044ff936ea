#pragma once
// ScrollView: a window of `viewSize` onto a larger container node. Only what
// lies inside the view rectangle is drawn. The content offset is the
// container's position inside the view: (0, 0) puts the container's
// lower-left corner on the view's; to show the top of a tall container, use
// (0, viewHeight - containerHeight).
//
// Children added to the scroll view go into its container, and removing
// them (one by one or all at once) takes them out of it again; the container
// itself stays. Like every layer it is placed by its lower-left corner.
//
// With touch on (the default), dragging inside the view moves the container
// along the scroll direction, kept within the container's extent.
// setContentOffset never clamps: callers choose any offset, even one that
// leaves part of the view empty.

#include <functional>

#include "engine/core/Layer.h"

namespace engine {

class EventListenerTouchOneByOne;

class ScrollView : public Layer {
public:
    enum class Direction { NONE, HORIZONTAL, VERTICAL, BOTH };
    // Tag of the action that an animated offset change runs on the container.
    static constexpr int kScrollActionTag = 0x5C011;
    // Duration of setContentOffset(offset, true).
    static constexpr float kAnimatedScrollSeconds = 0.15f;

    ScrollView() = default;
    ~ScrollView() override;
    // `container`: the node to scroll; nullptr makes an empty one of the view size.
    static ScrollView* create(Size viewSize, Node* container = nullptr);
    bool initWithViewSize(Size viewSize, Node* container = nullptr);
    // A view of the window's size.
    bool init() override;
    const char* getTypeName() const override { return "ScrollView"; }

    void setViewSize(Size size);
    Size getViewSize() const { return viewSize_; }
    Node* getContainer() const { return container_; }
    // Replaces the container (the old one is removed with clean-up).
    void setContainer(Node* container);
    void setDirection(Direction direction) { direction_ = direction; }
    Direction getDirection() const { return direction_; }

    // Moves the container at once, or over kAnimatedScrollSeconds.
    void setContentOffset(Vec2 offset, bool animated = false);
    void setContentOffsetInDuration(Vec2 offset, float seconds);
    Vec2 getContentOffset() const;
    // The offsets that show the container's far end and its start: view size
    // minus the (scaled) container size, and (0, 0).
    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const { return {}; }

    // Called after a drag moved the container or setContentOffset moved it
    // (or started moving it): a list that builds only the rows near the
    // view makes the ones that came near here.
    void setOnScroll(std::function<void()> callback) { onScroll_ = std::move(callback); }

    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    bool isDragging() const { return dragging_; }

    void addChild(Node* child, int localZOrder = 0, int tag = INVALID_TAG) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    // A child of the container, or the container itself (the view then has
    // none until setContainer).
    void removeChild(Node* child, bool cleanup = true) override;
    // Empties the container.
    void removeAllChildrenWithCleanup(bool cleanup) override;

    void onEnter() override;
    void visit(Canvas& canvas, const AffineTransform& parentToWorld) override;

private:
    void registerTouch();
    void unregisterTouch();
    bool onTouchBegan(Vec2 location);
    void onTouchMoved(Vec2 location);
    Rect viewRectInWorld() const;

    Size viewSize_;
    Node* container_ = nullptr;  // a child
    Direction direction_ = Direction::BOTH;
    bool touchEnabled_ = true;
    bool dragging_ = false;
    Vec2 lastTouch_;
    EventListenerTouchOneByOne* touchListener_ = nullptr;  // retained
    std::function<void()> onScroll_;
};

}  // namespace engine
