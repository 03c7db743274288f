// NavMesh: queries over the navigation meshes of the enabled NavMeshSurfaces of the world.
#pragma once

#include "engine/core/Vector3.h"
#include "engine/navigation/NavMeshData.h"

namespace engine {

class NavMeshSurface;

class NavMesh {
public:
    static constexpr int AllAreas = -1;

    // The nearest point on any live mesh within maxDistance of source (all areas: the meshes
    // have one). False, with hit cleared, when none is that close or there is no mesh at all.
    static bool SamplePosition(const Vector3& source, NavMeshHit& hit, float maxDistance, int areaMask = AllAreas);

private:
    friend class NavMeshSurface;
    static void Add(NavMeshSurface* s);
    static void Remove(NavMeshSurface* s);
};

}  // namespace engine
