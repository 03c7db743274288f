/*
 * Registers the demonstration components with the engine, each under its own class name.
 */
#include "demo/DemoTypes.h"

#include "demo/AnimatorBool.h"
#include "demo/ComponentSwitch.h"
#include "demo/Crane.h"
#include "demo/EffectExhibit.h"
#include "demo/FirstPersonWalker.h"
#include "demo/GrappleAnchor.h"
#include "demo/GrappleHook.h"
#include "demo/Metronome.h"
#include "demo/NetCatcher.h"
#include "demo/RopeSnake.h"
#include "demo/SkyRotator.h"
#include "demo/SkySwitcher.h"
#include "demo/Spawner.h"
#include "demo/Spinner.h"

namespace cuff {

// A new demo component needs its header included above and a line here. The strings are the
// registered type names, the kind of name ComponentSwitch looks up in its `component` field, so
// renaming one breaks switches that use the old name.
void RegisterDemoTypes() {
    using engine::RegisterType;
    RegisterType<Spinner>("Spinner");
    RegisterType<Spawner>("Spawner");
    RegisterType<GrappleAnchor>("GrappleAnchor");
    RegisterType<GrappleHook>("GrappleHook");
    RegisterType<Crane>("Crane");
    RegisterType<RopeSnake>("RopeSnake");
    RegisterType<NetCatcher>("NetCatcher");
    RegisterType<EffectExhibit>("EffectExhibit");
    RegisterType<FirstPersonWalker>("FirstPersonWalker");
    RegisterType<SkySwitcher>("SkySwitcher");
    RegisterType<SkyRotator>("SkyRotator");
    RegisterType<Metronome>("Metronome");
    RegisterType<ComponentSwitch>("ComponentSwitch");
    RegisterType<AnimatorBool>("AnimatorBool");
}

}  // namespace cuff
