// CrowdLook: the worn shop item onto the crowd's shirt material.
#include "game/CrowdLook.h"

#include "engine/io/Resources.h"
#include "engine/render/Material.h"
#include "game/DataManager.h"
#include "game/ShopCatalog.h"

namespace cuff {

// The shirt colour is written before applied_ is set, so when the material is missing applied_
// keeps its old value and Update tries again on the next frame.
bool CrowdLook::Apply() {
    PlayerData* record = DataManager::SavedPlayerData();
    ShopCatalog* catalog = ShopCatalog::Get();
    auto* shirt = engine::Resources::Load<engine::Material>(material);
    const ShopItem* worn = record && catalog ? catalog->Worn(*record) : nullptr;
    if (!worn || !shirt) return false;
    shirt->color = worn->color;
    applied_ = worn;
    return true;
}

void CrowdLook::Update() {
    PlayerData* record = DataManager::PlayerData();
    ShopCatalog* catalog = record ? ShopCatalog::Get() : nullptr;
    // Worn returns a pointer into the catalogue's items, so comparing addresses is enough to
    // notice a changed choice.
    if (catalog && catalog->Worn(*record) != applied_) Apply();
}

}  // namespace cuff
