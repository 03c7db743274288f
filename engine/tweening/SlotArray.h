// SlotArray<T>: a growable array whose elements never move. It grows by whole blocks, so a reference
// taken before a callback stays valid when that callback starts another transition, and indexing is
// a shift and a mask (a deque of large records divides and keeps only two to a block).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

template <class T>
class SlotArray {
public:
    static constexpr uint32_t kBlockBits = 8;
    static constexpr uint32_t kBlockSize = 1u << kBlockBits;

    T& operator[](uint32_t i) { return blocks_[i >> kBlockBits][i & (kBlockSize - 1)]; }
    const T& operator[](uint32_t i) const { return blocks_[i >> kBlockBits][i & (kBlockSize - 1)]; }
    uint32_t size() const { return size_; }

    // Appends a default element and returns its index.
    uint32_t Grow() {
        if (size_ == blocks_.size() * kBlockSize) blocks_.push_back(std::make_unique<T[]>(kBlockSize));
        return size_++;
    }

private:
    std::vector<std::unique_ptr<T[]>> blocks_;
    uint32_t size_ = 0;
};

}  // namespace engine
