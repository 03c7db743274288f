// LayerMaskUtils: layer tests on masks.
#include "util/LayerMaskUtils.h"

namespace cuff::LayerMaskUtils {

bool Includes(uint32_t layerMask, int layer) {
    // Tested as unsigned bits: read as a signed number the top bit would make layer 31 look absent.
    if (layer < 0 || layer > 31) return false;
    return (layerMask & (1u << layer)) != 0;
}

}  // namespace cuff::LayerMaskUtils
