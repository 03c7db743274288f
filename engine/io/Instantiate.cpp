// Deep copy through the reflection tables, then reference remapping inside the copy.
#include "engine/io/Instantiate.h"

#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/Reflection.h"

namespace engine {

namespace {

// Clones an object hierarchy in two passes. CopyTree first duplicates objects and components,
// recording each original and its copy in CopyMap; CloneHierarchy then redirects references
// through that map. The second pass waits for the whole tree because a reference may point to
// something copied later. Both Instantiate overloads run this inside a world batch and finish
// placing the root before the batch ends.
struct CopyMap {
    std::unordered_map<const Object*, Object*> to;
    std::vector<Component*> made;  // the copies' components, in the order they were made
};

GameObject* CopyTree(World& world, const GameObject* src, Transform* parent, bool asTemplate, CopyMap& map) {
    GameObject* dst = asTemplate ? world.CreateTemplateObject(src->name()) : world.CreateGameObject(src->name(), parent);
    // CreateTemplateObject takes no parent, unlike CreateGameObject, so a template child is linked
    // here.
    if (asTemplate && parent) dst->transform().SetParent(parent, false);
    map.to[src] = dst;
    dst->layer(src->layer());
    dst->tag(src->tag());
    dst->SetActive(src->activeSelf());
    const Transform& st = src->transform();
    dst->transform().SetLocalPositionAndRotation(st.localPosition(), st.localRotation());
    dst->transform().localScale(st.localScale());
    auto& reg = TypeRegistry::Get();
    for (const auto& c : src->components()) {
        const TypeInfo* info = reg.Of(*c);
        // A skipped component gets no map entry, so copied references to it still point at the
        // original.
        if (!info || !info->create) {
            Log::Error("cannot copy component of unregistered type on '" + src->name() + "'");
            continue;
        }
        std::unique_ptr<Object> made = info->create();
        auto* comp = static_cast<Component*>(made.release());
        // Fields are filled before the component is attached; references among them still name the
        // originals until the remap pass.
        info->ForEachField([&](const FieldInfo& f) {
            f.type->copy(f.address(comp), f.address(const_cast<Component*>(c.get())));
        });
        comp->enabled(c->enabled());
        comp->name(c->name());
        map.to[c.get()] = comp;
        map.made.push_back(comp);
        dst->AttachComponent(std::unique_ptr<Component>(comp));
    }
    for (Transform* child : st.children()) CopyTree(world, child->gameObject(), &dst->transform(), asTemplate, map);
    return dst;
}

// The copy lives where it is put: the parent's world, else the original's.
World& WorldFor(const GameObject* original, const Transform* parent) {
    return *(parent ? parent->gameObject()->world() : original->world());
}

}  // namespace

GameObject* CloneHierarchy(const GameObject* original, Transform* parent, bool asTemplate) {
    if (!original) return nullptr;
    World& world = WorldFor(original, parent);
    CopyMap map;
    size_t entries = 0;
    // Counts one entry per object plus one per component to size the map: a root with two
    // components and a child with one gives 3 + 2 = 5.
    for (std::vector<const Transform*> stack{&original->transform()}; !stack.empty();) {
        const Transform* t = stack.back();
        stack.pop_back();
        entries += 1 + t->gameObject()->components().size();
        for (const Transform* child : t->children()) stack.push_back(child);
    }
    map.to.reserve(entries);
    map.made.reserve(entries);
    GameObject* root = CopyTree(world, original, parent, asTemplate, map);
    auto& reg = TypeRegistry::Get();
    // Anything not in the map, such as an object outside the hierarchy or null, is returned
    // unchanged.
    auto remap = [&](Object* o) -> Object* {
        auto it = map.to.find(o);
        return it == map.to.end() ? o : it->second;
    };
    for (Component* comp : map.made)
        if (const TypeInfo* info = reg.Of(*comp)) VisitObjectRefs(*comp, *info, remap);
    return root;
}

GameObject* Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays) {
    if (!original) return nullptr;
    World& world = WorldFor(original, parent);
    world.BeginBatch();
    GameObject* copy = CloneHierarchy(original, parent, false);
    // With no parent, local pose equals world pose, so the original's world pose can be set
    // directly; reattaching with true then keeps it. For an original at x = 5 and an unrotated,
    // unscaled parent at x = 2, the copy ends at local x = 3.
    if (worldPositionStays && parent) {
        copy->transform().SetParent(nullptr, false);
        copy->transform().SetLocalPositionAndRotation(original->transform().position(),
                                                      original->transform().rotation());
        copy->transform().SetParent(parent, true);
    }
    world.EndBatch();
    return copy;
}

GameObject* Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    if (!original) return nullptr;
    World& world = WorldFor(original, parent);
    world.BeginBatch();
    GameObject* copy = CloneHierarchy(original, parent, false);
    // Set after parenting, so position and rotation are in world space even when a parent is
    // given.
    copy->transform().SetPositionAndRotation(position, rotation);
    world.EndBatch();
    return copy;
}

}  // namespace engine
