// PostPass: the full-screen post-processing of a frame (private to the renderer): bloom (bright
// pass and a separable blur at a quarter of the size), then one composite pass that grades,
// vignettes, adds the bloom and smooths edges into the output.
#pragma once

#include <epoxy/gl.h>

#include <memory>
#include <string>

#include "engine/render/PostProcessParams.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Shader.h"
#include "engine/render/internal/GpuResources.h"
#include "engine/render/internal/RenderTargets.h"

namespace engine::render_internal {

class PostPass {
public:
    bool Init(std::string* error);
    void Destroy();
    // Reads sceneColor (width x height, sceneScale colour per stored unit), draws into outputFbo.
    void Run(const PostProcessParams& post, GLuint sceneColor, float sceneScale, GLuint outputFbo, int width,
             int height, const GpuResources& resources, FrameStats& stats);

private:
    // The final pass by variant: bloom (1), edge smoothing (2).
    Shader* CompositeProgram(bool bloom, bool smoothing, std::string* error = nullptr);
    // Null (logged once) when the bloom's programs do not build.
    Shader* BloomProgram(std::unique_ptr<Shader>& slot, const char* name, const char* fragment);

    std::unique_ptr<Shader> compositePrograms[4];
    bool compositeFailed[4] = {};  // tried once: a failed build is not retried every frame
    std::unique_ptr<Shader> brightShader, blurShader;
    bool bloomFailed = false;
    Target bloomA, bloomB;
};

}  // namespace engine::render_internal
