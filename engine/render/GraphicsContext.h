// GraphicsContext: owns the current OpenGL 3.3 core context and the framebuffer a frame ends in.
// Two flavours: one bound to a Window (default framebuffer, swapped on Present) and one offscreen
// (EGL surfaceless, rendering into an FBO of a fixed size) for machines without a display.
// Headless runs create neither.
#pragma once

#include <memory>
#include <string>

namespace engine {

class Window;

class GraphicsContext {
public:
    ~GraphicsContext();
    GraphicsContext(const GraphicsContext&) = delete;
    GraphicsContext& operator=(const GraphicsContext&) = delete;

    // Offscreen context with a colour + depth/stencil FBO of width x height. Returns null and fills
    // *error when no GL 3.3 core context can be had (no EGL, no driver).
    static std::unique_ptr<GraphicsContext> CreateOffscreen(int width, int height, std::string* error);
    // Wraps the GL context the window created. The window must outlive the context.
    static std::unique_ptr<GraphicsContext> CreateForWindow(Window& window, std::string* error);

    bool IsOffscreen() const;
    // Size of the output framebuffer in pixels (the drawable size for a window).
    int Width() const;
    int Height() const;
    // GL name of the framebuffer a finished frame belongs in: 0 for a window, the FBO offscreen.
    unsigned OutputFramebuffer() const;
    // Offscreen only: reallocates the FBO. Ignored for a window (its size follows the window).
    void Resize(int width, int height);
    void MakeCurrent();
    // Current on no thread from here (until MakeCurrent on the thread that draws next).
    void ReleaseCurrent();
    // Shows the output framebuffer (swap for a window, nothing offscreen).
    void Present();
    // "Mesa llvmpipe, 4.5 (Core Profile) Mesa 22.3.6" — for logs and bench headers.
    std::string Description() const;

private:
    struct Impl;
    explicit GraphicsContext(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl;
};

}  // namespace engine
