// ItemCollector: the crowd's side of the pickups, on the crowd's root. An item that something of
// the crowd touches (Item's trigger reports it) is collected unless it is still in its rejection
// period: its amount goes to the saved money, its sound plays, it shrinks away and is gone.
#pragma once

#include "engine/core/Component.h"
#include "engine/io/Reflection.h"

namespace cuff {

class Item;

class ItemCollector : public engine::Component {
public:
    static constexpr float kVanishSeconds = 0.3f;  // from collection to the item's object going

    // This run's take (the saved money holds every run's).
    int itemsCollected = 0;
    int moneyCollected = 0;

    // False when the item refuses (still rejecting) or was collected already.
    bool Collect(Item& item);

    static void Reflect(engine::TypeBuilder<ItemCollector>&) {}
};

}  // namespace cuff
