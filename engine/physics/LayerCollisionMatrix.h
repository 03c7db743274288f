// LayerCollisionMatrix: a scene's pairs of layers whose solid colliders pass through each other,
// applied when the scene wakes (triggers still report between them).
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/io/Reflection.h"

namespace engine {

struct LayerPair {
    std::string a, b;
    static void Reflect(TypeBuilder<LayerPair>& t) {
        t.Field(CUFF_MEMBER(LayerPair, a)).Field(CUFF_MEMBER(LayerPair, b));
    }
};

class LayerCollisionMatrix : public Component {
public:
    std::vector<LayerPair> ignore;
    static void Reflect(TypeBuilder<LayerCollisionMatrix>& t) {
        t.Field(CUFF_MEMBER(LayerCollisionMatrix, ignore));
    }

protected:
    void Awake() override;
};

}  // namespace engine
