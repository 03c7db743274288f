// Object: the base of everything that can be destroyed (scene objects, components, assets), and
// Ref<T>, the weak handle through which everything else refers to such a thing.
//
// A Ref never dangles: every object owns a small shared life block, and destroying the object marks
// the block dead, after which every Ref to it reads as none.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

namespace engine {

struct LifeBlock {
    bool alive = true;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& name() const { return name_; }
    void name(std::string v) { name_ = std::move(v); }
    // Unique for the process, never reused.
    uint64_t GetInstanceID() const { return id_; }

    const std::shared_ptr<LifeBlock>& lifeBlock() const { return life_; }
    bool IsAlive() const { return life_->alive; }

protected:
    // Called by the owner just before the memory goes away; later reads through Refs see none.
    void MarkDead() { life_->alive = false; }

private:
    std::string name_;
    uint64_t id_;
    std::shared_ptr<LifeBlock> life_;
};

// Weak handle: it shares the object's life block, so it reads as none once the object is destroyed,
// even when a new object takes the same memory. T is anything with lifeBlock() (Object subclasses,
// Transform).
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p) {
        if (p) life_ = p->lifeBlock();
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : ptr_(o.get()) {
        if (ptr_) life_ = o.lifeBlock();
    }

    T* get() const { return (life_ && life_->alive) ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() {
        ptr_ = nullptr;
        life_.reset();
    }
    const std::shared_ptr<LifeBlock>& lifeBlock() const { return life_; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<LifeBlock> life_;
};

// Downcast through a handle; none when the object is gone or of another type.
template <class T, class U>
Ref<T> RefCast(const Ref<U>& r) {
    return Ref<T>(dynamic_cast<T*>(r.get()));
}

}  // namespace engine
