// PostPass: bloom and the composite pass.
#include "engine/render/internal/PostPass.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/ShaderSources.h"

namespace engine::render_internal {

// Built when a frame first needs them: the default quality draws no post pass at all, and each
// linked program costs the driver one to two MB.
bool PostPass::Init(std::string*) { return true; }

// Builds into the given slot on first use. Both bloom programs share bloomFailed, so once one
// fails the other is not tried either, and a slot already filled is still returned.
Shader* PostPass::BloomProgram(std::unique_ptr<Shader>& slot, const char* name, const char* fragment) {
    if (!slot && !bloomFailed) {
        std::string log;
        slot = Shader::Compile(name, shaders::kFullscreenVertex, fragment, &log);
        if (!slot) {
            Log::Error("Renderer: " + log + "; frames are drawn without bloom");
            bloomFailed = true;
        }
    }
    return slot.get();
}

// Frees only the two bloom targets, which are plain GL names that no destructor releases. It needs
// the context to be current.
void PostPass::Destroy() {
    DeleteTarget(bloomA);
    DeleteTarget(bloomB);
}

// Each of the four variants is built once, when first asked for: bloom with smoothing is 1 + 2 =
// slot 3. A null result stays null on later calls, which lets Run() ask every frame.
Shader* PostPass::CompositeProgram(bool bloom, bool smoothing, std::string* error) {
    const int variant = (bloom ? 1 : 0) | (smoothing ? 2 : 0);
    std::unique_ptr<Shader>& slot = compositePrograms[variant];
    if (slot || compositeFailed[variant]) return slot.get();
    std::string fs = "#version 330 core\n";
    if (bloom) fs += "#define BLOOM\n";
    if (smoothing) fs += "#define EDGE_SMOOTHING\n";
    fs += shaders::kCompositeFragment;
    std::string log;
    slot = Shader::Compile("post-composite", shaders::kFullscreenVertex, fs.c_str(), &log);
    if (!slot) {
        compositeFailed[variant] = true;
        if (error)
            *error = log;
        else
            Log::Error("Renderer: " + log);
    }
    return slot.get();
}

void PostPass::Run(const PostProcessParams& post, GLuint sceneColor, float sceneScale, GLuint outputFbo,
                   int width, int height, const GpuResources& resources, FrameStats& stats) {
    // The cameras leave depth test, blending, culling and scissor in varying states, and any of
    // them could cut or alter a full-screen triangle.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(resources.EmptyVao());
    glActiveTexture(GL_TEXTURE0);
    Shader* bright = post.bloom ? BloomProgram(brightShader, "bloom-bright", shaders::kBrightFragment) : nullptr;
    Shader* blur = bright ? BloomProgram(blurShader, "bloom-blur", shaders::kBlurFragment) : nullptr;
    // Blur is asked for only after bright was built. If either is missing the frame goes on
    // without bloom.
    const bool bloom = bright && blur;
    if (bloom) {
        // A quarter of the size, never below one pixel: 1920 x 1080 gives 480 x 270, and a width
        // of 3 gives 1 instead of 0.
        int bw = std::max(1, width / 4), bh = std::max(1, height / 4);
        EnsureTarget(bloomA, bw, bh, GL_RGBA16F, false);
        EnsureTarget(bloomB, bw, bh, GL_RGBA16F, false);
        glViewport(0, 0, bw, bh);
        glBindFramebuffer(GL_FRAMEBUFFER, bloomA.fbo);
        bright->Use();
        bright->Set("uScene", 0);
        // The bright pass reads the full-size scene, so its texel is 1 / width, while the blur
        // steps below use the small targets' texels.
        bright->Set("uTexel", Vector2{1.0f / float(width), 1.0f / float(height)});
        bright->Set("uThreshold", post.bloomThreshold);
        bright->Set("uSceneScale", sceneScale);
        glBindTexture(GL_TEXTURE_2D, sceneColor);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        blur->Use();
        blur->Set("uSource", 0);
        glBindFramebuffer(GL_FRAMEBUFFER, bloomB.fbo);
        // Horizontal blur from A into B, then vertical from B back into A. Two targets are needed
        // because a texture must not be read while it is drawn into. The result ends up in bloomA.
        blur->Set("uStep", Vector2{1.0f / float(bw), 0.0f});
        glBindTexture(GL_TEXTURE_2D, bloomA.color);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glBindFramebuffer(GL_FRAMEBUFFER, bloomA.fbo);
        blur->Set("uStep", Vector2{0.0f, 1.0f / float(bh)});
        glBindTexture(GL_TEXTURE_2D, bloomB.color);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        stats.drawCalls += 3;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, outputFbo);
    glViewport(0, 0, width, height);
    Shader* composite = CompositeProgram(bloom, post.edgeSmoothing);
    // When the wanted variant does not build, the plain one stands in, and the frame loses bloom
    // and smoothing but keeps its grading.
    if (!composite) composite = CompositeProgram(false, false);
    if (!composite) {
        glBindVertexArray(0);
        return;
    }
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
    // Unit 1 gets the blurred bloom, or the white texture when there is none. Unit 0 is made
    // active again last, so the scene goes where uScene looks for it.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, bloom ? bloomA.color : resources.WhiteTexture());
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, sceneColor);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats.drawCalls;
    glBindVertexArray(0);
}

}  // namespace engine::render_internal
