#include "engine/render/internal/CoverageMips.h"

namespace engine::render_internal {

namespace {
// Halfway from p to q in 8-bit fixed point (weight 128 of 256, rounded half up).
inline int Half(int p, int q) { return p + (((q - p) * 128 + 128) >> 8); }
}  // namespace

std::vector<uint8_t> HalveCoverage(const std::vector<uint8_t>& src, int size) {
    const int half = size / 2;
    std::vector<uint8_t> out(size_t(half) * size_t(half));
    for (int y = 0; y < half; ++y) {
        const uint8_t* top = src.data() + size_t(2 * y) * size_t(size);
        const uint8_t* bottom = top + size;
        uint8_t* row = out.data() + size_t(y) * size_t(half);
        for (int x = 0; x < half; ++x)
            row[x] = uint8_t(Half(Half(top[2 * x], top[2 * x + 1]), Half(bottom[2 * x], bottom[2 * x + 1])));
    }
    return out;
}

}  // namespace engine::render_internal
