// CoverageMips: the next smaller mip level of a square single-channel image, made on the CPU.
// Each output texel is the bilinear tap at its centre, in 8-bit steps rounded as Mesa's software
// rasteriser does when it generates mipmaps (across each row pair, then between the rows), so
// the levels equal what glGenerateMipmap gave there. That driver builds its mipmap shaders anew
// in every process, which cost the first frame tens of ms.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine::render_internal {

// `size` is the side of `src` (even, ≥ 2); the result is (size / 2) squared.
std::vector<uint8_t> HalveCoverage(const std::vector<uint8_t>& src, int size);

}  // namespace engine::render_internal
