// NavMeshData on NavGrid, for the browser build (no Recast there).
#include "engine/navigation/NavGrid.h"
#include "engine/navigation/NavMeshData.h"

namespace engine {

struct NavMeshData::Baked {
    NavGrid grid;
};

NavMeshData::~NavMeshData() = default;

// The grid bakes quickly and the page has no lasting cache folder: it bakes every time.
void NavMeshData::SetCacheDirectory(const std::filesystem::path&) {}
const std::filesystem::path& NavMeshData::CacheDirectory() {
    static const std::filesystem::path none;
    return none;
}

std::unique_ptr<NavMeshData> NavMeshData::Build(const NavMeshTriangles& input, const NavMeshBuildSettings& settings,
                                                std::string* error) {
    std::unique_ptr<NavMeshData> out(new NavMeshData());
    out->baked_ = std::make_unique<Baked>();
    if (!out->baked_->grid.Build(input, settings, error)) return nullptr;
    out->polygons_ = out->baked_->grid.WalkableCells();
    return out;
}

bool NavMeshData::SamplePosition(const Vector3& source, float maxDistance, NavMeshHit& hit) const {
    return baked_->grid.SamplePosition(source, maxDistance, hit);
}

}  // namespace engine
