#pragma once
// Reference counting for engine objects.
//
// A Ref starts with a count of 1, owned by whoever created it. retain() adds an
// owner, release() drops one and deletes the object at zero. autorelease() hands
// the creator's reference to the current AutoreleasePool, which releases it
// when the pool is drained at the end of the frame: an object made with
// Node::create() and then added to a parent lives on through the parent's
// retain, one that nobody kept is freed after the frame.
//
// Data records of the launcher derive from Ref but are used as plain heap
// objects (new / delete); that is fine as long as they are never retained.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Ref {
public:
    virtual ~Ref();

    void retain();
    void release();
    Ref* autorelease();
    uint32_t getReferenceCount() const { return referenceCount_; }

protected:
    Ref() = default;
    Ref(const Ref&) : Ref() {}  // a copy is a new object with its own count
    Ref& operator=(const Ref&) { return *this; }

private:
    uint32_t referenceCount_ = 1;
};

// Holds autoreleased objects until drain(). The Director drains the pool after
// every frame; tests can drain it by hand.
class AutoreleasePool {
public:
    static AutoreleasePool& current();

    void add(Ref* object);
    void drain();
    bool contains(const Ref* object) const;
    size_t size() const { return objects_.size(); }

private:
    std::vector<Ref*> objects_;
};

// autoreleased(new T(...)): hands the new object to the pool and answers it
// with its own type.
template <typename T>
T* autoreleased(T* object) {
    object->autorelease();
    return object;
}

// createWith<T>(setUp): a new T, then setUp(object); nullptr when the set-up
// answers false, otherwise the object autoreleased. For kinds whose set-up is
// not init():
//   return createWith<Sprite>([&](Sprite* s) { return s->initWithFile(fileName); });
template <typename T, typename SetUp>
T* createWith(SetUp&& setUp) {
    T* object = new T();
    if (!setUp(object)) {
        delete object;
        return nullptr;
    }
    return autoreleased(object);
}

// create<T>(args...): a new T, then its init(args...); nullptr when init
// fails, otherwise the object autoreleased. Every node kind and screen is
// made this way.
template <typename T, typename... Args>
T* create(Args&&... args) {
    return createWith<T>([&](T* object) { return object->init(static_cast<Args&&>(args)...); });
}

}  // namespace engine
