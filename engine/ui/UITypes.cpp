// Reflection registration of every UI component type.
#include "engine/ui/UITypes.h"

#include "engine/io/Reflection.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ShapeIcon.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/WorldText.h"

namespace engine {

// Gives each UI component type the name by which the reflection system knows it, so that scenes
// and templates can name it.
void RegisterUITypes() {
    RegisterType<RectTransform>("RectTransform");
    RegisterType<Canvas>("Canvas");
    RegisterType<CanvasGroup>("CanvasGroup");
    RegisterType<Graphic>("Graphic");
    // The second type argument names Graphic for the three kinds of graphic, which are registered
    // after Graphic itself. A new kind belongs here in the same form.
    RegisterType<Image, Graphic>("Image");
    RegisterType<Text, Graphic>("Text");
    RegisterType<ShapeIcon, Graphic>("ShapeIcon");
    RegisterType<WorldText>("WorldText");
    RegisterType<Slider>("Slider");
    RegisterType<Button>("Button");
    RegisterType<HorizontalLayoutGroup>("HorizontalLayoutGroup");
}

}  // namespace engine
