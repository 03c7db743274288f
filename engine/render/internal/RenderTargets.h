// RenderTargets: where a frame's passes draw (private to the renderer). Windows get an own final
// target that is blitted into the window (with bars beside a frame narrower than it); offscreen
// contexts draw into their framebuffer. The cameras draw into the post-processing input while a
// post pass runs, into a multisampled target while anti-aliasing is on (resolved before post).
#pragma once

#include <epoxy/gl.h>

#include <memory>
#include <string>

#include "engine/core/Rect.h"

namespace engine {
class GraphicsContext;
class Shader;
}

namespace engine::render_internal {

struct Target {
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0;
    GLenum format = 0;
};

// Colour and depth/stencil renderbuffers with several samples per pixel; resolved by a blit.
struct MultisampleTarget {
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0, samples = 0;  // samples as asked
    int granted = 0;                         // as the driver allocated them (it may round up)
    GLenum format = 0;
};

void DeleteTarget(Target& t);
// (Re)allocates a colour texture target, with depth/stencil when asked.
void EnsureTarget(Target& t, int w, int h, GLenum format, bool withDepth);

class RenderTargets {
public:
    RenderTargets();
    ~RenderTargets();
    // False (with the message in *error) when the window's present program does not build.
    bool Init(GraphicsContext& context, std::string* error);
    void Destroy();

    // Allocates this frame's targets. Returns the samples per pixel the driver refused (the frame
    // is then drawn without anti-aliasing), else 0.
    int BeginFrame(int width, int height, bool usesPost, GLenum sceneFormat, int samples);
    GLuint OutputFbo() const;
    // Where the 3D passes end up once resolved: the post-processing input, else the output.
    GLuint SceneFbo() const { return usesPost ? scene.fbo : OutputFbo(); }
    GLuint SceneColor() const { return scene.color; }
    GLuint CameraFbo() const { return samples > 1 ? msaa.fbo : SceneFbo(); }
    bool UsesPost() const { return usesPost; }
    int Samples() const { return samples; }
    int GrantedSamples() const { return samples > 1 ? msaa.granted : 0; }
    // Binds the camera target with viewport and scissor on the given pixel rectangle.
    void BindCamera(const Rect& viewport) const;
    // Averages the samples into the scene (or output) target. Whole frame, scissor off: blits obey it.
    void ResolveMultisample() const;
    // Shows the output in the window at (x, y); offscreen contexts keep it in their framebuffer.
    void Present(int x, int y) const;

private:
    bool EnsureMultisample(int w, int h, GLenum format, int samples);
    static void DeleteTarget(MultisampleTarget& t);

    GraphicsContext* context = nullptr;
    std::unique_ptr<Shader> present;  // windows only
    GLuint presentVao = 0;
    Target output;  // own final target (windows only; offscreen draws into the context's FBO)
    Target scene;   // the target the cameras draw into while post-processing is on
    MultisampleTarget msaa;
    int maxSamples = 0;
    int width = 0, height = 0;
    bool usesPost = false;
    int samples = 0;  // > 1 while this frame's cameras draw into msaa
};

}  // namespace engine::render_internal
