// Item: a money or diamond pickup on the track. It scales into view, faces a random way and spins
// its visual, and keeps what a collector needs: its worth, whether it has been collected, and
// whether it is still in the first second in which it refuses to be collected. Its trigger hands
// it to the ItemCollector of whatever touches it on layer "Player" (the crowd and its members).
#pragma once

#include "audio/AudioData.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/io/Reflection.h"

namespace cuff {

enum class ItemType { Money = 2, Diamond = 4 };
CUFF_ENUM_NAMES(ItemType, Money = 2, Diamond = 4)

class Item : public engine::Component {
public:
    using Type = ItemType;

    // Length of the rejection period, shared by every item.
    static inline float REJECT_TIME = 1.0f;
    // Spin of the visual about its own up axis, degrees per second.
    static constexpr float kSpinSpeed = 100.0f;

    engine::Ref<engine::Transform> meshArea;  // the visual part that spins
    Type type = Type::Money;
    int amount = 0;
    float rejectTimer = 0;  // frame time since the item appeared, up to REJECT_TIME
    engine::Ref<cuff::AudioData> audioCollect;  // played when collected; may be none

    bool IsRejecting() const;
    bool Collected() const { return collected; }
    void Collected(bool v) {
        if (v != collected) collected = v;
    }

    static void Reflect(engine::TypeBuilder<Item>& t) {
        // "type" names the component in data files, so the field goes by "itemType" there.
        t.Field(CUFF_MEMBER(Item, meshArea))
            .Field("itemType", &Item::type)
            .Field(CUFF_MEMBER(Item, amount))
            .Field(CUFF_MEMBER(Item, audioCollect));
    }

    void OnTriggerEnter(engine::Collider& other) override;
    // A touch during the rejection period is tried again while it lasts.
    void OnTriggerStay(engine::Collider& other) override;

protected:
    void Start() override;
    void Update() override;

private:
    bool collected = false;
};

}  // namespace cuff
