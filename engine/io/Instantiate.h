// Instantiate: deep copies of templates and of live objects.
//
// The copy has the original's names, layers, active flags, local poses and every registered field
// of every component; references that point into the copied hierarchy are redirected to the copy,
// references to anything outside keep pointing there. Copies wake as new objects do: Awake/OnEnable
// inside the call when active, Start before their first update.
// The copy joins the parent's world, or without a parent the original's (a template's world is the
// one whose resources loaded it).
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace engine {

GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr, bool worldPositionStays = false);
GameObject* Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);

// Copies the component's whole object and returns the matching component of the copy.
template <class T>
T* Instantiate(const T* original, Transform* parent = nullptr) {
    if (!original) return nullptr;
    const GameObject* src = original->gameObject();
    GameObject* copy = Instantiate(src, parent);
    if (!copy) return nullptr;
    // Same position in the component list.
    const auto& list = src->components();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == original && i < copy->components().size())
            return dynamic_cast<T*>(copy->components()[i].get());
    return copy->GetComponent<T>();
}
template <class T>
T* Instantiate(const T* original, const Vector3& position, const Quaternion& rotation, Transform* parent = nullptr) {
    T* c = Instantiate(original, parent);
    if (c) c->transform().SetPositionAndRotation(position, rotation);
    return c;
}

// The raw copy without waking, for loaders that wake many objects together (inside a batch).
// asTemplate: the copy is an inert template itself.
GameObject* CloneHierarchy(const GameObject* original, Transform* parent, bool asTemplate = false);

}  // namespace engine
