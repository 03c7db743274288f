// RenderTargets: allocation of the frame's targets, multisample resolve, the blit to the window.
#include "engine/render/internal/RenderTargets.h"

#include <algorithm>
#include <cmath>

#include "engine/render/GraphicsContext.h"
#include "engine/render/Shader.h"
#include "engine/render/ShaderSources.h"

namespace engine::render_internal {

// Allocates a frame's framebuffers, resolves the multisampled one and shows the result in the
// window. Init() comes first, then each frame BeginFrame() sizes the targets and settles
// post-processing and sample count, on which CameraFbo() and SceneFbo() depend. Cameras draw
// through BindCamera(), ResolveMultisample() moves their samples into the scene target, and
// Present() draws the output to the window. Targets are kept from frame to frame and rebuilt only
// when size, format or sample count changes. Their GL names are freed by the DeleteTarget()
// functions alone, so Destroy() must run while the context is current.
void DeleteTarget(Target& t) {
    if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
    if (t.color) glDeleteTextures(1, &t.color);
    if (t.depth) glDeleteRenderbuffers(1, &t.depth);
    t = Target{};
}

// Does nothing when size and format already match. Depth is not compared, so a target has to be
// asked for with the same withDepth every time. A rebuild leaves the new framebuffer and texture
// bound.
void EnsureTarget(Target& t, int w, int h, GLenum format, bool withDepth) {
    if (t.fbo && t.width == w && t.height == h && t.format == format) return;
    DeleteTarget(t);
    t.width = w;
    t.height = h;
    t.format = format;
    glGenTextures(1, &t.color);
    glBindTexture(GL_TEXTURE_2D, t.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GLint(format), w, h, 0, GL_RGBA,
                 format == GL_RGBA16F ? GL_HALF_FLOAT : GL_UNSIGNED_BYTE, nullptr);
    // Only level 0 exists. The default minifying filter expects mipmaps and would leave the
    // texture incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    if (withDepth) {
        glGenRenderbuffers(1, &t.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    }
}

// Constructor and destructor are defined here because the header only forward-declares Shader, and
// unique_ptr needs the full type to delete it.
RenderTargets::RenderTargets() = default;
RenderTargets::~RenderTargets() = default;

bool RenderTargets::Init(GraphicsContext& c, std::string* error) {
    context = &c;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // Offscreen contexts never present, so they need neither the program nor its vertex array.
    if (c.IsOffscreen()) return true;
    present = Shader::Compile("present", shaders::kFullscreenVertex, shaders::kPresentFragment, error);
    glGenVertexArrays(1, &presentVao);
    return present != nullptr;
}

void RenderTargets::Destroy() {
    if (presentVao) glDeleteVertexArrays(1, &presentVao);
    presentVao = 0;
    present.reset();
    // Qualified because the class's own DeleteTarget, for multisample targets, hides the
    // namespace's function inside members.
    render_internal::DeleteTarget(output);
    render_internal::DeleteTarget(scene);
    DeleteTarget(msaa);
}

GLuint RenderTargets::OutputFbo() const {
    return context->IsOffscreen() ? context->OutputFramebuffer() : output.fbo;
}

int RenderTargets::BeginFrame(int w, int h, bool post, GLenum sceneFormat, int asked) {
    width = w;
    height = h;
    usesPost = post;
    if (!context->IsOffscreen()) EnsureTarget(output, w, h, GL_RGBA8, true);
    if (usesPost) EnsureTarget(scene, w, h, sceneFormat, true);
    // Asking for 8 where the driver allows 4 gives 4. The cap is not reported as refused.
    samples = std::min(asked, maxSamples);
    int refused = 0;
    // The format passed is that of the target it will resolve into. On failure the frame falls
    // back to single samples, and the count that failed is returned.
    if (samples > 1 && !EnsureMultisample(w, h, usesPost ? sceneFormat : GL_RGBA8, samples)) {
        refused = samples;
        samples = 0;
    }
    if (samples <= 1) {
        samples = 0;
        // The check on fbo matters: a refused target has none, and clearing its record would make
        // the driver be asked again next frame.
        if (msaa.fbo) DeleteTarget(msaa);  // a lower quality level gives the memory back
    }
    return refused;
}

void RenderTargets::DeleteTarget(MultisampleTarget& t) {
    if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
    GLuint buffers[] = {t.color, t.depth};
    glDeleteRenderbuffers(2, buffers);
    t = MultisampleTarget{};
}

// False (and no target) when the driver cannot make it complete, which is remembered so a refused
// size is not retried every frame. The colour format must equal the resolve target's, as a
// multisample blit demands.
bool RenderTargets::EnsureMultisample(int w, int h, GLenum format, int n) {
    // A match on all four values answers from memory. With fbo 0 it is a remembered refusal, so
    // the result is false.
    if (msaa.width == w && msaa.height == h && msaa.format == format && msaa.samples == n)
        return msaa.fbo != 0;
    DeleteTarget(msaa);
    msaa.width = w;
    msaa.height = h;
    msaa.format = format;
    msaa.samples = n;
    glGenRenderbuffers(1, &msaa.color);
    glBindRenderbuffer(GL_RENDERBUFFER, msaa.color);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, n, format, w, h);
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_SAMPLES, &msaa.granted);
    glGenRenderbuffers(1, &msaa.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, msaa.depth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, n, GL_DEPTH24_STENCIL8, w, h);
    glGenFramebuffers(1, &msaa.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, msaa.fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaa.color);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, msaa.depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) return true;
    DeleteTarget(msaa);
    // Only the request is stored, with every GL name 0, which the check at the top recognises as
    // refused.
    msaa = MultisampleTarget{0, 0, 0, w, h, n, 0, format};
    return false;
}

// Viewport limits drawing and scissor limits clears, so one camera's clear leaves the others'
// areas alone. The scissor rectangle works only while the scissor test is enabled.
void RenderTargets::BindCamera(const Rect& vp) const {
    glBindFramebuffer(GL_FRAMEBUFFER, CameraFbo());
    GLint x = GLint(std::lround(vp.x)), y = GLint(std::lround(vp.y));
    GLsizei w = GLsizei(std::lround(vp.width)), h = GLsizei(std::lround(vp.height));
    glViewport(x, y, w, h);
    glScissor(x, y, w, h);
}

void RenderTargets::ResolveMultisample() const {
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msaa.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, SceneFbo());
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // Both bindings end on the resolved target, so later drawing goes there and not into the
    // samples.
    glBindFramebuffer(GL_FRAMEBUFFER, SceneFbo());
}

void RenderTargets::Present(int x, int y) const {
    if (context->IsOffscreen()) return;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    // The clear covers the whole window, as the scissor is off, and the frame is then drawn over
    // its middle.
    if (x > 0 || y > 0) {  // the bars beside a frame narrower than the window
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glViewport(x, y, width, height);
    present->Use();
    present->Set("uFrame", 0);
    // The shader is told the frame's corner because window pixel coordinates start at the window's
    // corner, not the viewport's.
    glUniform2i(present->Location("uOrigin"), x, y);
    glBindVertexArray(presentVao);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, output.color);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    context->Present();
}

}  // namespace engine::render_internal
