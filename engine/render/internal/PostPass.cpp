// PostPass: bloom and the composite pass.
#include "engine/render/internal/PostPass.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/ShaderSources.h"

namespace engine::render_internal {

bool PostPass::Init(std::string* error) {
    brightShader =
        Shader::Compile("bloom-bright", shaders::kFullscreenVertex, shaders::kBrightFragment, error);
    if (!brightShader) return false;
    blurShader = Shader::Compile("bloom-blur", shaders::kFullscreenVertex, shaders::kBlurFragment, error);
    if (!blurShader) return false;
    return CompositeProgram(false, false, error) != nullptr;
}

void PostPass::Destroy() {
    DeleteTarget(bloomA);
    DeleteTarget(bloomB);
}

Shader* PostPass::CompositeProgram(bool bloom, bool smoothing, std::string* error) {
    std::unique_ptr<Shader>& slot = compositePrograms[(bloom ? 1 : 0) | (smoothing ? 2 : 0)];
    if (slot) return slot.get();
    std::string fs = "#version 330 core\n";
    if (bloom) fs += "#define BLOOM\n";
    if (smoothing) fs += "#define EDGE_SMOOTHING\n";
    fs += shaders::kCompositeFragment;
    std::string log;
    slot = Shader::Compile("post-composite", shaders::kFullscreenVertex, fs.c_str(), &log);
    if (!slot) {
        if (error)
            *error = log;
        else
            Log::Error("Renderer: " + log);
    }
    return slot.get();
}

void PostPass::Run(const PostProcessParams& post, GLuint sceneColor, float sceneScale, GLuint outputFbo,
                   int width, int height, const GpuResources& resources, FrameStats& stats) {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(resources.EmptyVao());
    glActiveTexture(GL_TEXTURE0);
    if (post.bloom) {
        int bw = std::max(1, width / 4), bh = std::max(1, height / 4);
        EnsureTarget(bloomA, bw, bh, GL_RGBA16F, false);
        EnsureTarget(bloomB, bw, bh, GL_RGBA16F, false);
        glViewport(0, 0, bw, bh);
        glBindFramebuffer(GL_FRAMEBUFFER, bloomA.fbo);
        brightShader->Use();
        brightShader->Set("uScene", 0);
        brightShader->Set("uTexel", Vector2{1.0f / float(width), 1.0f / float(height)});
        brightShader->Set("uThreshold", post.bloomThreshold);
        brightShader->Set("uSceneScale", sceneScale);
        glBindTexture(GL_TEXTURE_2D, sceneColor);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        blurShader->Use();
        blurShader->Set("uSource", 0);
        glBindFramebuffer(GL_FRAMEBUFFER, bloomB.fbo);
        blurShader->Set("uStep", Vector2{1.0f / float(bw), 0.0f});
        glBindTexture(GL_TEXTURE_2D, bloomA.color);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glBindFramebuffer(GL_FRAMEBUFFER, bloomA.fbo);
        blurShader->Set("uStep", Vector2{0.0f, 1.0f / float(bh)});
        glBindTexture(GL_TEXTURE_2D, bloomB.color);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        stats.drawCalls += 3;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, outputFbo);
    glViewport(0, 0, width, height);
    Shader* composite = CompositeProgram(post.bloom, post.edgeSmoothing);
    if (!composite) composite = CompositeProgram(false, false);  // built at start-up
    composite->Use();
    composite->Set("uScene", 0);
    composite->Set("uBloom", 1);
    composite->Set("uBloomIntensity", post.bloomIntensity);
    composite->Set("uWeight", std::clamp(post.weight, 0.0f, 1.0f));
    composite->Set("uVignette", std::clamp(post.vignette, 0.0f, 1.0f));
    composite->Set("uExposure", post.exposure);
    composite->Set("uContrast", post.contrast);
    composite->Set("uSaturation", post.saturation);
    composite->SetRgb("uTint", post.tint);
    composite->Set("uSceneScale", sceneScale);
    composite->Set("uTexel", Vector2{1.0f / float(width), 1.0f / float(height)});
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, post.bloom ? bloomA.color : resources.WhiteTexture());
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, sceneColor);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats.drawCalls;
    glBindVertexArray(0);
}

}  // namespace engine::render_internal
