// Registration of the render layer's types with the reflection tables.
#include "engine/render/RenderRegistration.h"

#include "engine/io/Reflection.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraClearance.h"
#include "engine/render/ImpulseSource.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/PostProcessProfile.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/StaticBatch.h"
#include "engine/render/VirtualCamera.h"

namespace engine {

// Makes the render layer's assets and components known to reflection under the names data files
// use. Drawable types also name Renderable as their base, while the others are registered without
// one.
void RegisterRenderTypes() {
    RegisterType<Material>("Material");
    RegisterType<PostProcessProfile>("PostProcessProfile");
    RegisterType<Camera>("Camera");
    RegisterType<CameraClearance>("CameraClearance");
    RegisterType<Light>("Light");
    RegisterType<RenderSettings>("RenderSettings");
    RegisterType<MeshFilter>("MeshFilter");
    // Comes ahead of the three types below that name it as their base. RegisterRenderEffectTypes
    // registers it too, so either function can be called without the other, and calling both
    // repeats this registration.
    RegisterType<Renderable>("Renderable");
    RegisterType<MeshRenderer, Renderable>("MeshRenderer");
    RegisterType<Outline, Renderable>("Outline");
    RegisterType<StaticBatch, Renderable>("StaticBatch");
    RegisterType<VirtualCamera>("VirtualCamera");
    RegisterType<ImpulseSource>("ImpulseSource");
    RegisterType<PostProcessVolume>("PostProcessVolume");
}

}  // namespace engine
