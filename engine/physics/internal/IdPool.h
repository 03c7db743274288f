// Private to the physics world: records by id, in slots taken from a free list. Each slot has a
// generation that moves on whenever its record goes, and an id carries the generation it was
// made with, so a stale id finds nothing and never reaches the record made in the slot since.
// A slot whose generations run out is retired rather than wrapped round. Slot 0 stands for none.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace engine::physics_internal {

template <class T>
class IdPool {
public:
    static constexpr uint32_t kIndexBits = 20;
    static constexpr uint32_t kIndexMask = (1u << kIndexBits) - 1;
    static constexpr uint32_t kGenerations = 1u << (32 - kIndexBits);

    IdPool() : slots_(1) {}

    T* Find(uint32_t id) const {
        const uint32_t index = id & kIndexMask;
        if (index == 0 || index >= slots_.size()) return nullptr;
        const Slot& s = slots_[index];
        return s.generation == id >> kIndexBits ? s.rec.get() : nullptr;
    }

    // A new default record and its id; null (id 0) when every slot is taken.
    T* Add(uint32_t& id) {
        uint32_t index = freeHead_;
        if (index != 0) {
            freeHead_ = slots_[index].nextFree;
        } else {
            if (slots_.size() > kIndexMask) {
                id = 0;
                return nullptr;
            }
            index = static_cast<uint32_t>(slots_.size());
            slots_.emplace_back();
        }
        Slot& s = slots_[index];
        s.rec = std::make_unique<T>();
        id = (s.generation << kIndexBits) | index;
        return s.rec.get();
    }

    void Erase(uint32_t id) {
        const uint32_t index = id & kIndexMask;
        if (!Find(id)) return;
        Slot& s = slots_[index];
        s.rec.reset();
        if (++s.generation == kGenerations) return;  // retired: every id it could give is used up
        s.nextFree = freeHead_;
        freeHead_ = index;
    }

    // Slots held, live or free (not counting slot 0).
    size_t SlotCount() const { return slots_.size() - 1; }

private:
    struct Slot {
        std::unique_ptr<T> rec;
        uint32_t generation = 0;
        uint32_t nextFree = 0;
    };
    std::vector<Slot> slots_;
    uint32_t freeHead_ = 0;
};

}  // namespace engine::physics_internal
