// Registers the track and finale components for data files.
#include "track/TrackTypes.h"

#include "engine/io/Reflection.h"
#include "fx/FXTypes.h"
#include "track/ArrestAndRopeCon.h"
#include "track/GroundManager.h"
#include "track/Item.h"
#include "track/ItemCollector.h"
#include "track/RopeParentPos.h"
#include "track/SceneMoveFast.h"
#include "track/ScoreGrid.h"

namespace cuff {

void RegisterTrackTypes() {
    // The pickups' templates are built with effect components (their pulse).
    RegisterFXTypes();
    engine::RegisterType<ArrestAndRopeCon>("ArrestAndRopeCon");
    engine::RegisterType<ScoreGrid>("ScoreGrid");
    engine::RegisterType<SceneMoveFast>("SceneMoveFast");
    engine::RegisterType<RopeParentPos>("RopeParentPos");
    engine::RegisterType<GroundManager>("GroundManager");
    engine::RegisterType<Item>("Item");
    engine::RegisterType<ItemCollector>("ItemCollector");
}

}  // namespace cuff
