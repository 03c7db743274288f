// Material: resolution to draw parameters and lazy texture loading.
#include "engine/render/Material.h"

#include "engine/core/Log.h"
#include "engine/io/ResourcePath.h"
#include "engine/io/Resources.h"
#include "engine/io/TextSafety.h"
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
            // The same gate as every other resource name: no "..", no absolute path, no symlink out.
            std::string error;
            auto path = ResolveResourcePath(Resources::AssetRoot() / "resources", texture, error);
            if (path) textureId_ = renderer.LoadTexture(path->string(), &error, TextureOptions{true, true, true});
            if (!textureId_) Log::Error(PrintableText("material " + resourceName() + ": " + error));
        }
        p.textureId = textureId_;
    }
    return p;
}

}  // namespace engine
