// GameObject: a named scene object with a layer, an own active flag, a transform and components.
// The World owns every object; everything else holds Ref<GameObject>.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class World;

class GameObject final : public Object {
public:
    // Objects are made through World::CreateGameObject (or Instantiate / scene loading).
    GameObject(World* world, std::string name);
    ~GameObject() override;

    World* world() const { return world_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    int layer() const { return layer_; }
    void layer(int v) { layer_ = v < 0 ? 0 : (v > 31 ? 31 : v); }
    const std::string& tag() const { return tag_; }
    void tag(std::string v) { tag_ = std::move(v); }
    bool CompareTag(std::string_view t) const { return tag_ == t; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Takes effect at once: OnEnable/OnDisable (and first-time Awake) run inside the call.
    void SetActive(bool value);

    // Templates are inert objects kept as the source of copies: never woken, updated or drawn.
    bool isTemplate() const { return isTemplate_; }
    bool dontDestroyOnLoad() const { return dontDestroyOnLoad_; }
    bool isDestroying() const { return destroying_; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        AttachComponent(std::move(c));
        return raw;
    }
    // Takes ownership of a component made elsewhere (scene loading, copies).
    Component* AttachComponent(std::unique_ptr<Component> c);

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = As<T>(c.get()); t && !c->gone_) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = As<T>(c.get()); t && !c->gone_) out.push_back(t);
        return out;
    }
    template <class T>
    bool TryGetComponent(T*& out) const {
        out = GetComponent<T>();
        return out != nullptr;
    }
    // Depth first, this object included; inactive objects only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : transform_.children())
            if (T* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    // Nearest first: this object, then each ancestor.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const {
        for (const Transform* t = &transform_; t; t = t->parent()) {
            const GameObject* go = t->gameObject();
            if (!includeInactive && !go->activeInHierarchy_) continue;
            if (T* c = go->GetComponent<T>()) return c;
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // Changes whenever a component is added to or removed from this object: lets callers cache
    // what they found among the components.
    uint32_t componentsVersion() const { return componentsVersion_; }

private:
    friend class World;
    friend class Transform;
    friend class Component;

    // dynamic_cast without its cost on the two common outcomes of a lookup: the component is of
    // exactly that type (one shared type_info means one type), or of a concrete type that an
    // earlier cast found is no T (whether the cast fails depends on that type alone).
    template <class T>
    static T* As(Component* c) {
        const std::type_info* type = &typeid(*c);
        if constexpr (std::is_base_of_v<Component, T> && !std::is_abstract_v<T>)
            if (type == &typeid(T)) return static_cast<T*>(c);
        thread_local TypeSet misses;
        if (misses.Has(type)) return nullptr;
        T* t = dynamic_cast<T*>(c);
        if (!t) misses.Add(type);
        return t;
    }
    // A few types, the oldest replaced when full; trivial, so a thread_local one needs no guard.
    struct TypeSet {
        static constexpr int kSize = 16;
        const std::type_info* types[kSize];
        int count, next;
        bool Has(const std::type_info* t) const {
            for (int i = 0; i < count; ++i)
                if (types[i] == t) return true;
            return false;
        }
        void Add(const std::type_info* t) {
            types[next] = t;
            next = (next + 1) % kSize;
            if (count < kSize) ++count;
        }
    };
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (auto& c : components_)
            if (auto* t = As<T>(c.get()); t && !c->gone_) out.push_back(t);
        for (Transform* child : transform_.children())
            child->gameObject()->template CollectInChildren<T>(out, includeInactive);
    }
    // Recomputes activeInHierarchy for this subtree and runs the enable/disable callbacks.
    void PropagateActive(bool parentActive);

    World* world_;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;  // becomes true once the world activates the object
    bool isTemplate_ = false;
    bool dontDestroyOnLoad_ = false;
    bool destroying_ = false;
    bool gone_ = false;  // destroyed; memory is released at the end of the frame
    bool inBatch_ = false;  // only while World::EndBatch sorts out the batch's roots
    uint32_t componentsVersion_ = 0;
    size_t registryIndex_ = 0;  // slot in the world's object list
};

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}

// In line: components reach their transform and object many times a frame.
inline Transform& Component::transform() const { return gameObject_->transform(); }
inline World& Component::world() const { return *gameObject_->world(); }
inline bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_ && gameObject_->activeInHierarchy();
}

}  // namespace engine
