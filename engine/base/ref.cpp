/*
 * Implements the counting behind Ref, the flag behind WeakRef and the pool that drops references
 * later.
 */
#include "engine/base/ref.hpp"

#include "engine/base/log.hpp"

namespace engine {

Object::Object() = default;

Object::~Object() {
    // The flag outlives the object because each WeakRef shares it; it is missing if nobody asked
    // for one.
    if (m_alive) *m_alive = false;
}

void Object::retain() { ++m_refCount; }

void Object::release() {
    if (m_refCount <= 0) {
        log::error("ref", "release() on an object that has no references left");
        return;
    }
    if (--m_refCount == 0) delete this;
}

Object* Object::autorelease() {
    AutoreleasePool::current().add(this);
    return this;
}

const std::shared_ptr<bool>& Object::aliveFlag() {
    // Made on first use, so objects without weak references pay no allocation.
    if (!m_alive) m_alive = std::make_shared<bool>(true);
    return m_alive;
}

AutoreleasePool& AutoreleasePool::current() {
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::add(Object* object) { m_objects.push_back(object); }

void AutoreleasePool::drain() {
    // A destructor may autorelease more objects: take the list first.
    std::vector<Object*> objects;
    objects.swap(m_objects);
    // An object added twice is released twice, so each autorelease needs its own reference.
    for (Object* object : objects) object->release();
}

}  // namespace engine
