// UIFont: which font a label uses.
#include "engine/ui/UIFont.h"

#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Font.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UISystem.h"

namespace engine {

// Chooses the font for labels: For prefers the attached renderer's font and otherwise uses
// Default, which loads one shared font on first use. After a failed load the flag prevents further
// attempts and repeated log lines.
Font* UIFont::Default() {
    static std::unique_ptr<Font> font;
    static bool failed = false;
    if (!font && !failed) {
        std::string error;
        font = Font::LoadDefault(&error);
        if (!font) {
            failed = true;
            Log::Error(error + "; UI labels measure as empty");
        }
    }
    return font.get();
}

// A null world goes straight to the default font.
Font* UIFont::For(World* world) {
    if (world)
        if (UISystem* ui = world->GetSystem<UISystem>(); ui && ui->renderer())
            if (Font* f = ui->renderer()->GetFont()) return f;
    return Default();
}

}  // namespace engine
