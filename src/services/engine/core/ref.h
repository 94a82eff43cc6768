#pragma once
// Intrusive reference counting. An object starts with one reference owned by whoever created it;
// `create` functions hand that reference to the autorelease pool, which drops it at the end of the frame
// unless someone (a parent node, a list, a RefPtr) retained the object meanwhile.

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

class Ref {
  public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    // Inline: every RefPtr copy, and so every running action and node visit, takes and drops references.
    void retain() {
        assert(referenceCount_ > 0 && "retain on a destroyed object");
        ++referenceCount_;
    }
    // Drops one reference; the object is deleted when the last one goes.
    void release() {
        assert(referenceCount_ > 0 && "release on a destroyed object");
        if (--referenceCount_ == 0) delete this;
    }
    // Hands one reference to the current autorelease pool; returns this for chaining.
    Ref* autorelease();
    uint32_t getReferenceCount() const { return referenceCount_; }

  protected:
    Ref() = default;

  private:
    uint32_t referenceCount_ = 1;
};

// Objects whose release is deferred to the end of the frame (PoolManager drains it in the frame loop).
class AutoreleasePool {
  public:
    static AutoreleasePool& getInstance();
    void addObject(Ref* object) { objects_.push_back(object); }
    // Releases every object added so far; objects added while draining wait for the next drain.
    void clear();
    bool contains(const Ref* object) const;
    size_t size() const { return objects_.size(); }

  private:
    std::vector<Ref*> objects_;
};

// Holds one reference for as long as it lives: for members that keep an object alive.
template <typename T>
class RefPtr {
  public:
    RefPtr() = default;
    RefPtr(T* object) : object_(object) {  // NOLINT: implicit by design, like a raw pointer
        if (object_) object_->retain();
    }
    RefPtr(const RefPtr& other) : RefPtr(other.object_) {}
    RefPtr(RefPtr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    ~RefPtr() { reset(); }
    RefPtr& operator=(T* object) {
        if (object) object->retain();
        reset();
        object_ = object;
        return *this;
    }
    RefPtr& operator=(const RefPtr& other) { return *this = other.object_; }
    RefPtr& operator=(RefPtr&& other) noexcept {
        if (this != &other) {
            reset();
            object_ = std::exchange(other.object_, nullptr);
        }
        return *this;
    }
    void reset() {
        if (object_) std::exchange(object_, nullptr)->release();
    }
    T* get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }
    operator T*() const { return object_; }  // NOLINT

  private:
    T* object_ = nullptr;
};

// The create idiom: allocate, run init(), autorelease on success, delete on failure.
template <typename T, typename... Args>
T* createWithInit(Args&&... args) {
    T* object = new T();
    if (object->init(std::forward<Args>(args)...)) {
        object->autorelease();
        return object;
    }
    delete object;
    return nullptr;
}

}  // namespace engine
