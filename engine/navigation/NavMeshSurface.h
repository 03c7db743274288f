// NavMeshSurface: bakes a navigation mesh from the scene's ground when the scene loads.
//
// The ground is every enabled, solid BoxCollider on an active object in one of `layers` (names).
// The bake runs once the scene's objects are all awake: at the first query or at the surface's
// Start, whichever comes first. BakeNow() bakes again after ground has moved. An empty or unwalkable ground logs one warning and leaves no mesh
// (sampling then finds nothing), as a level without navigation is still a level.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/navigation/NavMeshData.h"

namespace engine {

template <class T>
class TypeBuilder;
class World;

class NavMeshSurface : public Component {
public:
    ~NavMeshSurface() override;

    std::vector<std::string> layers{"Default"};  // ground layers, by name
    float agentRadius = 0.3f;
    float agentHeight = 1.8f;
    float maxSlope = 45.0f;
    float stepHeight = 0.4f;
    float cellSize = 0.25f;

    void BakeNow();
    // The baked mesh (baking it first if that is still to come); null when nothing could be baked.
    const NavMeshData* data();

    // The ground triangles of a world: the solid box colliders on the given layers.
    static NavMeshTriangles CollectGround(const World& world, uint32_t layerMask);

    static void Reflect(TypeBuilder<NavMeshSurface>& t);

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::unique_ptr<NavMeshData> data_;
    bool pending_ = false;
};

}  // namespace engine
