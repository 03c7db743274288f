// AudioListener: marks the object the world is heard from (the main camera). The audio system
// follows the first enabled one, unless code names a listener transform itself.
#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace engine {

class AudioListener : public Component {
public:
    // Enabled listeners on active objects, in the order they were enabled (every world).
    static const std::vector<AudioListener*>& Enabled();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
