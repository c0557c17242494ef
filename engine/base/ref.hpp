// Reference counting for everything the engine hands out: nodes, actions, textures,
// sprite frames. An object starts with one reference; create() factories autorelease it
// (the current pool drops that reference at the end of the frame), so an object that
// nobody retained by then is freed. Ref<T> is an owning pointer, WeakRef<T> a borrowing
// one that goes empty when the object is freed. Use from the frame loop's thread only.
#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class Object {
public:
    Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    void retain();
    /// Drops one reference; frees the object when it was the last.
    void release();
    /// Hands one reference to the current autorelease pool (dropped at the end of the frame).
    Object* autorelease();
    int referenceCount() const { return m_refCount; }

    /// Shared flag that turns false when this object is destroyed (for WeakRef).
    const std::shared_ptr<bool>& aliveFlag();

private:
    int m_refCount = 1;
    std::shared_ptr<bool> m_alive;
};

/// Owning intrusive pointer.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : m_p(p) { if (m_p) m_p->retain(); }
    Ref(const Ref& o) : Ref(o.m_p) {}
    Ref(Ref&& o) noexcept : m_p(std::exchange(o.m_p, nullptr)) {}
    /// From a Ref to a derived class only: a downcast must be spelled out (dynamic_cast).
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.get())) {}
    ~Ref() { if (m_p) m_p->release(); }
    Ref& operator=(Ref o) noexcept { std::swap(m_p, o.m_p); return *this; }

    /// Wraps a fresh object (reference count 1) without retaining it again.
    static Ref adopt(T* p) { Ref r; r.m_p = p; return r; }

    T* get() const { return m_p; }
    T* operator->() const { return m_p; }
    T& operator*() const { return *m_p; }
    explicit operator bool() const { return m_p != nullptr; }
    operator T*() const { return m_p; }
    void reset() { Ref().swap(*this); }
    void swap(Ref& o) noexcept { std::swap(m_p, o.m_p); }

private:
    T* m_p = nullptr;
};

/// Borrowing pointer that reads as null once the object is destroyed.
template <class T>
class WeakRef {
public:
    WeakRef() = default;
    WeakRef(T* p) : m_p(p) { if (p) m_alive = p->aliveFlag(); }
    WeakRef(const Ref<T>& r) : WeakRef(r.get()) {}
    bool expired() const { return !m_alive || !*m_alive; }
    /// Whether it was made from an object at all (which may have gone since).
    bool isBound() const { return m_alive != nullptr; }
    T* get() const { return expired() ? nullptr : m_p; }
    Ref<T> lock() const { return Ref<T>(get()); }

private:
    T* m_p = nullptr;
    std::shared_ptr<bool> m_alive;
};

/// Holds autoreleased objects until drain(). The director drains the pool at the end
/// of every frame; tests may drain it themselves.
class AutoreleasePool {
public:
    static AutoreleasePool& current();
    void add(Object* object);
    /// Releases every object added so far (objects added while draining wait for the next drain).
    void drain();
    std::size_t size() const { return m_objects.size(); }

private:
    std::vector<Object*> m_objects;
};

/// Two-phase construction for create() factories: allocate, build with init(args...);
/// on a failed build the object is released and null comes back; on success the object
/// is autoreleased and handed out.
template <class T, class... Args>
Ref<T> makeObject(Args&&... args) {
    T* object = new T();
    if (!object->init(std::forward<Args>(args)...)) {
        object->release();
        return nullptr;
    }
    object->autorelease();
    Ref<T> handed(object);
    return handed;
}

}  // namespace engine
