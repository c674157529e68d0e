#pragma once
// Counted engine objects. create() hands out an object that the current frame's pool keeps alive until the
// frame ends; a parent or a Ref<T> keeps it beyond that. Only the engine counts by hand.
#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

class Object {
public:
    Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    void retain() { ++count_; }
    void release();
    // Hands one reference to the frame's pool, which drops it when the frame ends.
    Object* autorelease();
    int referenceCount() const { return count_; }

    // Objects alive now, for the leak checks in tests and the host's statistics.
    static std::int64_t liveObjects();

private:
    int count_ = 1;
};

// Holds one reference. Moving keeps the count; null is allowed everywhere.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : object_(object) {
        if (object_) object_->retain();
    }
    Ref(const Ref& other) : Ref(other.object_) {}
    Ref(Ref&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    template <class U>
    Ref(const Ref<U>& other) : Ref(other.get()) {}
    ~Ref() { reset(); }

    Ref& operator=(const Ref& other) {
        Ref(other).swap(*this);
        return *this;
    }
    Ref& operator=(Ref&& other) noexcept {
        Ref(std::move(other)).swap(*this);
        return *this;
    }
    Ref& operator=(T* object) {
        Ref(object).swap(*this);
        return *this;
    }

    void reset() {
        if (object_) std::exchange(object_, nullptr)->release();
    }
    void swap(Ref& other) noexcept { std::swap(object_, other.object_); }

    T* get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }
    operator T*() const { return object_; }

private:
    T* object_ = nullptr;
};

// The pool of the running frame. The director drains it after each frame.
class AutoreleasePool {
public:
    static AutoreleasePool& current();
    void add(Object* object) { objects_.push_back(object); }
    void drain();
    std::size_t size() const { return objects_.size(); }

private:
    std::vector<Object*> objects_;
    std::vector<Object*> draining_;
};

// The standard two-step construction: new T(args), then init(); null when init() fails.
template <class T, class... Args>
T* make(Args&&... args) {
    T* object = new T(std::forward<Args>(args)...);
    if (!object->init()) {
        delete object;
        return nullptr;
    }
    object->autorelease();
    return object;
}

}  // namespace engine
