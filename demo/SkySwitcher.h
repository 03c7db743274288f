// SkySwitcher: cycles the scene's sky through the engine's built-in presets with a key (K or Tab)
// or a call to Next(). Applies them to the RenderSettings on its object and to the sun light, and
// names the current one on the label (a UI Text), if given.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/io/Reflection.h"
#include "engine/render/Light.h"
#include "engine/ui/Text.h"

namespace cuff {

class SkySwitcher : public engine::Component {
public:
    std::string preset = "Day";  // the one to start with
    engine::Ref<engine::Light> sun;
    engine::Ref<engine::Text> label;

    const std::string& current() const { return current_; }
    void Next();

    static void Reflect(engine::TypeBuilder<SkySwitcher>& t) {
        t.Field(CUFF_MEMBER(SkySwitcher, preset))
            .Field(CUFF_MEMBER(SkySwitcher, sun))
            .Field(CUFF_MEMBER(SkySwitcher, label))
            .Method(CUFF_MEMBER(SkySwitcher, Next));
    }

protected:
    void Start() override;
    void Update() override;

private:
    void Apply(size_t index);

    size_t index_ = 0;
    std::string current_;
};

}  // namespace cuff
