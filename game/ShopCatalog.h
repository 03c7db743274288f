// ShopCatalog: what the shop sells for the coins a run collects — shirt colours for the crowd. An
// item is bought once (its price leaves the saved money), then worn or put away at will; the first
// item is the crowd's own shirt, free and always owned. Loaded from "data/ShopCatalog".
#pragma once

#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Color.h"
#include "engine/io/Reflection.h"

namespace cuff {

class PlayerData;

struct ShopItem {
    std::string id;    // stored in the player record; never reuse one for another item
    std::string name;  // shown on the card
    int price = 0;
    engine::Color color = engine::Color::white();
    static void Reflect(engine::TypeBuilder<ShopItem>& t);
};

class ShopCatalog : public engine::Asset {
public:
    static inline const char* kResource = "data/ShopCatalog";
    std::vector<ShopItem> items;

    const ShopItem* Find(const std::string& id) const;
    // The item the record wears: its outfit, or the first item when that names nothing sold here
    // (an old record, an item taken out of the shop). None for an empty catalogue.
    const ShopItem* Worn(const PlayerData& record) const;
    bool Owns(const PlayerData& record, const ShopItem& item) const;

    // Buys the item if it is not owned yet and the money covers it; saves the record. False (and
    // nothing changes) otherwise.
    bool Buy(PlayerData& record, const ShopItem& item) const;
    // Wears an owned item; saves the record. False for an item not owned.
    bool Wear(PlayerData& record, const ShopItem& item) const;

    // The running game's catalogue; none (one error line) when the resource is missing.
    static ShopCatalog* Get();

    static void Reflect(engine::TypeBuilder<ShopCatalog>& t) { t.Field(CUFF_MEMBER(ShopCatalog, items)); }
};

}  // namespace cuff
