/*
 * Counts owners and deletes an object when the last one releases it. The pool is one shared list
 * of raw pointers, each entry standing for one release() owed at the next drain.
 */
#include "engine/core/Ref.h"

#include <algorithm>
#include <cassert>

namespace engine {

Ref::~Ref() = default;

void Ref::retain() {
    assert(referenceCount_ > 0 && "retain of a released object");
    ++referenceCount_;
}

void Ref::release() {
    assert(referenceCount_ > 0 && "release of a released object");
    if (--referenceCount_ == 0) {
        delete this;
    }
}

Ref* Ref::autorelease() {
    // The count is not raised here, so autoreleasing twice owes two releases.
    AutoreleasePool::current().add(this);
    return this;
}

AutoreleasePool& AutoreleasePool::current() {
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::add(Ref* object) { objects_.push_back(object); }

void AutoreleasePool::drain() {
    // Releasing may free objects whose destructors autorelease more objects;
    // keep draining until the pool stays empty.
    while (!objects_.empty()) {
        std::vector<Ref*> batch;
        // Swapping first lets destructors add to objects_ without disturbing the loop below.
        batch.swap(objects_);
        for (Ref* object : batch) {
            object->release();
        }
    }
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(objects_.begin(), objects_.end(), object) != objects_.end();
}

}  // namespace engine
