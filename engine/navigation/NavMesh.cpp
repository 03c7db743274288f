// The live surfaces, in the order they were enabled.
#include "engine/navigation/NavMesh.h"

#include <algorithm>
#include <vector>

#include "engine/navigation/NavMeshSurface.h"

namespace engine {

namespace {
std::vector<NavMeshSurface*>& Surfaces() {
    static std::vector<NavMeshSurface*> s;
    return s;
}
}  // namespace

void NavMesh::Add(NavMeshSurface* s) {
    auto& all = Surfaces();
    if (std::find(all.begin(), all.end(), s) == all.end()) all.push_back(s);
}

void NavMesh::Remove(NavMeshSurface* s) {
    auto& all = Surfaces();
    all.erase(std::remove(all.begin(), all.end(), s), all.end());
}

bool NavMesh::SamplePosition(const Vector3& source, NavMeshHit& hit, float maxDistance, int /*areaMask*/) {
    hit = NavMeshHit{};
    NavMeshHit best;
    for (NavMeshSurface* s : Surfaces()) {
        const NavMeshData* d = s->data();  // bakes a surface still waiting for it
        NavMeshHit h;
        if (d && d->SamplePosition(source, maxDistance, h) && (!best.hit || h.distance < best.distance)) best = h;
    }
    if (best.hit) hit = best;
    return best.hit;
}

}  // namespace engine
