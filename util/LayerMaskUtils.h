// LayerMaskUtils: whether a layer mask (bit n = layer n) includes a layer.
#pragma once

#include <cstdint>

namespace cuff::LayerMaskUtils {

// True when the layer's bit is set. Layers are 0..31; any other number is no layer and is never
// included (it does not wrap onto another layer's bit). Layer 31 (the top bit) counts like the others.
bool Includes(uint32_t layerMask, int layer);

}  // namespace cuff::LayerMaskUtils
