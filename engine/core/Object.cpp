#include "engine/core/Object.h"

#include <atomic>
#include <cassert>

namespace engine {

namespace {
std::atomic<std::int64_t> gLive{0};
}  // namespace

Object::Object() {
    ++gLive;
}
Object::~Object() {
    --gLive;
}

std::int64_t Object::liveObjects() {
    return gLive.load();
}

void Object::release() {
    assert(count_ > 0);
    if (--count_ == 0) delete this;
}

Object* Object::autorelease() {
    AutoreleasePool::current().add(this);
    return this;
}

AutoreleasePool& AutoreleasePool::current() {
    // Never freed: what it holds at exit stays reachable instead of being released into destroyed services.
    static AutoreleasePool* pool = new AutoreleasePool();
    return *pool;
}

void AutoreleasePool::drain() {
    // Releasing may free objects whose destructors autorelease others: keep going until none are left.
    while (!objects_.empty()) {
        draining_.swap(objects_);
        for (Object* object : draining_) object->release();
        draining_.clear();
    }
}

}  // namespace engine
