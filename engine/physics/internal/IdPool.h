// Private to the physics world: records by id, in slots taken from a free list. Each slot has a
// generation that moves on whenever its record goes, and an id carries the generation it was
// made with, so a stale id finds nothing and never reaches the record made in the slot since.
// A slot whose generations run out is retired rather than wrapped round. Slot 0 stands for none.
// Records live in the slots themselves, in chunks that never move: a record's address is stable,
// and records made one after another sit next to each other, as the step walks them.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace engine::physics_internal {

template <class T>
class IdPool {
public:
    static constexpr uint32_t kIndexBits = 20;
    static constexpr uint32_t kIndexMask = (1u << kIndexBits) - 1;
    static constexpr uint32_t kGenerations = 1u << (32 - kIndexBits);

    IdPool() { Grow(); }

    T* Find(uint32_t id) const {
        const uint32_t index = id & kIndexMask;
        if (index == 0 || index >= count_) return nullptr;
        Slot& s = At(index);
        return s.rec && s.generation == id >> kIndexBits ? &*s.rec : nullptr;
    }

    // A new default record and its id; null (id 0) when every slot is taken.
    T* Add(uint32_t& id) {
        uint32_t index = freeHead_;
        if (index != 0) {
            freeHead_ = At(index).nextFree;
        } else {
            if (count_ > kIndexMask) {
                id = 0;
                return nullptr;
            }
            if (count_ == chunks_.size() * kChunk) Grow();
            index = count_++;
        }
        Slot& s = At(index);
        s.rec.emplace();
        id = (s.generation << kIndexBits) | index;
        return &*s.rec;
    }

    void Erase(uint32_t id) {
        if (!Find(id)) return;
        const uint32_t index = id & kIndexMask;
        Slot& s = At(index);
        s.rec.reset();
        if (++s.generation == kGenerations) return;  // retired: every id it could give is used up
        s.nextFree = freeHead_;
        freeHead_ = index;
    }

    // Slots held, live or free (not counting slot 0).
    size_t SlotCount() const { return count_ - 1; }

private:
    static constexpr uint32_t kChunk = 64;
    struct Slot {
        std::optional<T> rec;
        uint32_t generation = 0;
        uint32_t nextFree = 0;
    };
    Slot& At(uint32_t index) const { return chunks_[index / kChunk][index % kChunk]; }
    void Grow() { chunks_.push_back(std::make_unique<Slot[]>(kChunk)); }

    std::vector<std::unique_ptr<Slot[]>> chunks_;
    uint32_t count_ = 1;  // slots handed out so far, slot 0 included
    uint32_t freeHead_ = 0;
};

}  // namespace engine::physics_internal
