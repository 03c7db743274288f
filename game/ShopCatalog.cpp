// ShopCatalog: buying and wearing shop items against the saved record.
#include "game/ShopCatalog.h"

#include <algorithm>

#include "engine/io/Resources.h"
#include "game/DataAssets.h"

namespace cuff {

void ShopItem::Reflect(engine::TypeBuilder<ShopItem>& t) {
    t.Field(CUFF_MEMBER(ShopItem, id))
        .Field(CUFF_MEMBER(ShopItem, name))
        .Field(CUFF_MEMBER(ShopItem, price))
        .Field(CUFF_MEMBER(ShopItem, color));
}

// The first match wins if ids repeat. The pointer refers into items, so it is valid only while
// that vector is unchanged.
const ShopItem* ShopCatalog::Find(const std::string& id) const {
    for (const ShopItem& item : items)
        if (item.id == id) return &item;
    return nullptr;
}

const ShopItem* ShopCatalog::Worn(const PlayerData& record) const {
    // Ownership is checked too: an outfit that is sold here but missing from the owned list falls
    // back to the first item.
    if (const ShopItem* item = Find(record.outfit); item && Owns(record, *item)) return item;
    return items.empty() ? nullptr : &items.front();
}

bool ShopCatalog::Owns(const PlayerData& record, const ShopItem& item) const {
    // The first item is recognised by address, so pass a reference into items; a copy would be
    // looked up in the owned list instead.
    if (!items.empty() && &item == &items.front()) return true;
    return std::find(record.owned.begin(), record.owned.end(), item.id) != record.owned.end();
}

bool ShopCatalog::Buy(PlayerData& record, const ShopItem& item) const {
    // A negative price is refused because subtracting it would add money. With 100 coins, a price
    // of 100 passes and leaves 0.
    if (Owns(record, item) || item.price < 0 || record.money < item.price) return false;
    record.money -= item.price;
    record.owned.push_back(item.id);
    record.Save();
    return true;
}

bool ShopCatalog::Wear(PlayerData& record, const ShopItem& item) const {
    if (!Owns(record, item)) return false;
    record.outfit = item.id;
    record.Save();
    return true;
}

ShopCatalog* ShopCatalog::Get() { return engine::Resources::Load<ShopCatalog>(kResource); }

}  // namespace cuff
