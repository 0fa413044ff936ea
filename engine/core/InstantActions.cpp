/*
 * Each create hands its new action to autoreleased, and each execute applies the stored value or
 * callback to target_ in a single step.
 */
#include "engine/core/InstantActions.h"

#include "engine/core/Node.h"

namespace engine {

CallFunc* CallFunc::create(std::function<void(Node*)> callback) {
    return autoreleased(new CallFunc(std::move(callback)));
}

CallFunc* CallFunc::create(std::function<void()> callback) {
    // The emptiness test sits inside the lambda because the wrapper itself is never empty, so
    // execute would call it even for an empty callback.
    return create([callback](Node*) {
        if (callback) callback();
    });
}

void CallFunc::execute() {
    if (callback_) {
        callback_(target_);
    }
}

Place* Place::create(Vec2 position) { return autoreleased(new Place(position)); }

void Place::execute() { target_->setPosition(position_); }

SetVisible* SetVisible::create(bool visible) { return autoreleased(new SetVisible(visible)); }

void SetVisible::execute() { target_->setVisible(visible_); }

RemoveSelf* RemoveSelf::create() { return autoreleased(new RemoveSelf()); }

void RemoveSelf::execute() { target_->removeFromParentAndCleanup(true); }

}  // namespace engine
