// GraphicsContext in a browser page: the window's WebGL 2 context. There is no offscreen flavour.
#include <GLES3/gl3.h>

#include "engine/render/GraphicsContext.h"
#include "engine/render/Window.h"

namespace engine {

// Presents the page's window as a graphics context by forwarding size, current-context and present
// calls to it. Only a window can back it, and the offscreen factory reports an error and returns
// null. The window is held by plain pointer and not owned, so it must outlive the context.
struct GraphicsContext::Impl {
    Window* window = nullptr;
};

GraphicsContext::GraphicsContext(std::unique_ptr<Impl> i) : impl(std::move(i)) {}
GraphicsContext::~GraphicsContext() = default;

std::unique_ptr<GraphicsContext> GraphicsContext::CreateOffscreen(int, int, std::string* error) {
    if (error) *error = "offscreen GL: not in a browser (draw into the page's canvas)";
    return nullptr;
}

std::unique_ptr<GraphicsContext> GraphicsContext::CreateForWindow(Window& window, std::string*) {
    auto impl = std::make_unique<Impl>();
    impl->window = &window;
    window.MakeCurrent();
    return std::unique_ptr<GraphicsContext>(new GraphicsContext(std::move(impl)));
}

bool GraphicsContext::IsOffscreen() const { return false; }
int GraphicsContext::Width() const { return impl->window->DrawableWidth(); }
int GraphicsContext::Height() const { return impl->window->DrawableHeight(); }
// Framebuffer 0 is the canvas itself.
unsigned GraphicsContext::OutputFramebuffer() const { return 0u; }
// Nothing to do, since the size is read from the window on each query.
void GraphicsContext::Resize(int, int) {}
void GraphicsContext::MakeCurrent() { impl->window->MakeCurrent(); }
void GraphicsContext::Present() { impl->window->SwapBuffers(); }

std::string GraphicsContext::Description() const {
    auto str = [](GLenum name) {
        // glGetString can return null, for instance without a current context, and a string cannot
        // be built from that.
        const GLubyte* s = glGetString(name);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    return str(GL_RENDERER) + ", " + str(GL_VERSION);
}

}  // namespace engine
