// Material: resolution to draw parameters and lazy texture loading.
#include "engine/render/Material.h"

#include "engine/core/Log.h"
#include "engine/io/Resources.h"
#include "engine/render/Renderer.h"

namespace engine {

MaterialParams Material::Params(Renderer& renderer) {
    MaterialParams p;
    p.color = color;
    p.emission = emission;
    p.mode = static_cast<MaterialParams::Mode>(static_cast<int>(mode));
    p.doubleSided = doubleSided;
    if (!texture.empty()) {
        if (loadedEpoch_ != epoch_ || loadedPath_ != texture) {
            loadedEpoch_ = epoch_;
            loadedPath_ = texture;
            textureId_ = 0;
            std::string error;
            if (texture.find("..") != std::string::npos || texture.front() == '/') {
                Log::Error("material " + resourceName() + ": texture path \"" + texture +
                           "\" leaves resources/");
            } else {
                textureId_ = renderer.LoadTexture((Resources::AssetRoot() / "resources" / texture).string(),
                                                  &error, TextureOptions{true, true, true});
                if (!textureId_) Log::Error("material " + resourceName() + ": " + error);
            }
        }
        p.textureId = textureId_;
    }
    return p;
}

}  // namespace engine
