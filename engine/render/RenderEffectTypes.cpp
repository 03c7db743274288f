// Reflection registration of the effect components.
#include "engine/render/RenderEffectTypes.h"

#include "engine/io/Reflection.h"
#include "engine/render/Animator.h"
#include "engine/render/CharacterPose.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleAttachment.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Rope.h"
#include "engine/render/RopeNet.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/VehiclePose.h"

namespace engine {

void RegisterRenderEffectTypes() {
    // The drawables' base may already be known (the render system registers it); register it
    // here too so these types can be used on their own.
    RegisterType<Renderable>("Renderable");
    RegisterType<ParticleSystem, Renderable>("ParticleSystem");
    RegisterType<TrailRenderer, Renderable>("TrailRenderer");
    RegisterType<LineRenderer, Renderable>("LineRenderer");
    RegisterType<SpriteRenderer, Renderable>("SpriteRenderer");
    RegisterType<Rope, Renderable>("Rope");
    RegisterType<RopeNet, Renderable>("RopeNet");
    RegisterType<ParticleAttachment>("ParticleAttachment");
    RegisterType<Animator>("Animator");
    RegisterType<CharacterPose>("CharacterPose");
    RegisterType<VehiclePose>("VehiclePose");
}

}  // namespace engine
