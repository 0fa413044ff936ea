#include "engine/core/InstantActions.h"

#include "engine/core/Node.h"

namespace engine {

CallFunc* CallFunc::create(std::function<void(Node*)> callback) {
    auto* a = new CallFunc(std::move(callback));
    a->autorelease();
    return a;
}

CallFunc* CallFunc::create(std::function<void()> callback) {
    return create([callback](Node*) {
        if (callback) callback();
    });
}

void CallFunc::execute() {
    if (callback_) {
        callback_(target_);
    }
}

Place* Place::create(Vec2 position) {
    auto* a = new Place(position);
    a->autorelease();
    return a;
}

void Place::execute() { target_->setPosition(position_); }

SetVisible* SetVisible::create(bool visible) {
    auto* a = new SetVisible(visible);
    a->autorelease();
    return a;
}

void SetVisible::execute() { target_->setVisible(visible_); }

RemoveSelf* RemoveSelf::create() {
    auto* a = new RemoveSelf();
    a->autorelease();
    return a;
}

void RemoveSelf::execute() { target_->removeFromParentAndCleanup(true); }

}  // namespace engine
