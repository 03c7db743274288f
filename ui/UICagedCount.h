// UICagedCount: a label on the success page telling how many prisoners ended up in the cages.
// Bind Refresh to the page's onIn so it reads the count when the page turns in.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/io/Reflection.h"

namespace engine {
class Text;
}

namespace cuff {

class UICagedCount : public engine::Component {
public:
    engine::Ref<engine::Text> label;  // the label on this object when not set
    std::string format = "{0}";       // "{0}" becomes the count

    void Refresh();

    static void Reflect(engine::TypeBuilder<UICagedCount>& t);
};

}  // namespace cuff
