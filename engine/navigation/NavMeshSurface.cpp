// Ground collection and the bake.
#include "engine/navigation/NavMeshSurface.h"

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/StartupClock.h"
#include "engine/core/World.h"
#include "engine/io/Reflection.h"
#include "engine/navigation/NavMesh.h"
#include "engine/physics/BoxCollider.h"

namespace engine {

// Collects the box colliders on the named layers as triangles and has them baked into the mesh
// this surface owns. Awake only marks the bake as pending; Start or the first data() call,
// whichever comes first, runs it. Enabling and disabling add and remove the surface in NavMesh's
// list, which holds raw pointers, so the destructor removes it as well.
NavMeshSurface::~NavMeshSurface() { NavMesh::Remove(this); }

void NavMeshSurface::Reflect(TypeBuilder<NavMeshSurface>& t) {
    t.Field(CUFF_MEMBER(NavMeshSurface, layers))
        .Field(CUFF_MEMBER(NavMeshSurface, agentRadius))
        .Field(CUFF_MEMBER(NavMeshSurface, agentHeight))
        .Field(CUFF_MEMBER(NavMeshSurface, maxSlope))
        .Field(CUFF_MEMBER(NavMeshSurface, stepHeight))
        .Field(CUFF_MEMBER(NavMeshSurface, cellSize));
    t.Method(CUFF_MEMBER(NavMeshSurface, BakeNow));
}

NavMeshTriangles NavMeshSurface::CollectGround(const World& world, uint32_t layerMask) {
    NavMeshTriangles tris;
    for (BoxCollider* box : world.FindObjectsOfType<BoxCollider>()) {
        if (!box->enabled() || box->isTrigger() || !LayerMask::Contains(layerMask, box->gameObject()->layer()))
            continue;
        const Transform& t = box->transform();
        Vector3 half = box->size() * 0.5f;
        Vector3 corners[8];
        for (int i = 0; i < 8; ++i) {
            // Bits 0, 1 and 2 pick the +x, +y and +z sides, the order AddBox expects: corner 5
            // (binary 101) is +x, -y, +z.
            Vector3 local{i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y, i & 4 ? half.z : -half.z};
            corners[i] = t.TransformPoint(box->center() + local);
        }
        tris.AddBox(corners);
    }
    return tris;
}

// Scene objects are woken in creation order: in Awake, ground created after the surface may not
// be counted yet.
void NavMeshSurface::Awake() { pending_ = true; }

void NavMeshSurface::Start() {
    if (pending_) BakeNow();
}

// The pointer is good only until the next BakeNow, which replaces the mesh.
const NavMeshData* NavMeshSurface::data() {
    if (pending_) BakeNow();
    return data_.get();
}

void NavMeshSurface::OnEnable() { NavMesh::Add(this); }

void NavMeshSurface::OnDisable() { NavMesh::Remove(this); }

void NavMeshSurface::BakeNow() {
    // Cleared before the bake, so a failed one is not tried again on every query.
    pending_ = false;
    StartupClock::Mark("navmesh_begin");
    uint32_t mask = 0;
    for (const std::string& name : layers) {
        int layer = world().layers().NameToLayer(name);
        // An unknown name is skipped and the other layers still count; a negative shift would be
        // undefined.
        if (layer < 0)
            Log::Warning("NavMeshSurface on '" + gameObject()->name() + "': no layer named \"" + name + "\"");
        else
            mask |= 1u << layer;
    }
    // cellHeight is not set here and keeps its default, whatever cellSize is.
    NavMeshBuildSettings s;
    s.agentRadius = agentRadius;
    s.agentHeight = agentHeight;
    s.maxSlope = maxSlope;
    s.stepHeight = stepHeight;
    s.cellSize = cellSize;
    std::string error;
    // A failed bake drops the previous mesh too.
    data_ = NavMeshData::Build(CollectGround(world(), mask), s, &error);
    if (!data_) Log::Warning("NavMeshSurface on '" + gameObject()->name() + "': no navigation mesh (" + error + ")");
    StartupClock::Mark("navmesh_baked");
}

}  // namespace engine
