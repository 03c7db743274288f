// GraphicsContext: EGL surfaceless offscreen contexts and the window-backed flavour.
#include "engine/render/GraphicsContext.h"

#include <dlfcn.h>
#include <epoxy/egl.h>
#include <epoxy/gl.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdio>

#include "engine/render/Window.h"

namespace engine {

struct GraphicsContext::Impl {
    Window* window = nullptr;
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0;
    unsigned presents = 0;
    long settled = 0;    // resident bytes some presents after the last trim
    bool settle = true;  // the next check takes a new `settled`

    void AllocateTarget(int w, int h) {
        width = w;
        height = h;
        if (!fbo) {
            glGenFramebuffers(1, &fbo);
            glGenRenderbuffers(1, &color);
            glGenRenderbuffers(1, &depth);
        }
        glBindRenderbuffer(GL_RENDERBUFFER, color);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
    }

    ~Impl() {
        if (display == EGL_NO_DISPLAY) return;
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context);
        if (fbo) {
            glDeleteFramebuffers(1, &fbo);
            glDeleteRenderbuffers(1, &color);
            glDeleteRenderbuffers(1, &depth);
        }
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (context != EGL_NO_CONTEXT) eglDestroyContext(display, context);
        eglTerminate(display);
    }
};

namespace {

// Software GL (llvmpipe) allocates and frees megabytes of binning memory every frame. With glibc's
// defaults that memory goes back to the kernel and comes back as freshly zeroed pages each frame,
// which slowed every frame of bench_render down. Keep it in the heap instead.
void KeepDriverMemoryInHeap() {
#if defined(__GLIBC__) && defined(M_MMAP_THRESHOLD)
    static bool done = [] {
        mallopt(M_MMAP_THRESHOLD, 64 << 20);
        mallopt(M_TRIM_THRESHOLD, 256 << 20);
        return true;
    }();
    (void)done;
#endif
}

constexpr unsigned kPresentsPerTrim = 64;
constexpr long kTrimGrowth = 2 << 20;

// The process's resident set in bytes; -1 when the system does not say.
long ResidentBytes() {
    long size = 0, resident = -1;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &size, &resident) != 2) resident = -1;
        std::fclose(f);
    }
    return resident < 0 ? -1 : resident * sysconf(_SC_PAGESIZE);
}

}  // namespace

GraphicsContext::GraphicsContext(std::unique_ptr<Impl> i) : impl(std::move(i)) { KeepDriverMemoryInHeap(); }
GraphicsContext::~GraphicsContext() = default;

std::unique_ptr<GraphicsContext> GraphicsContext::CreateOffscreen(int width, int height, std::string* error) {
    auto fail = [&](const char* what) -> std::unique_ptr<GraphicsContext> {
        if (error) *error = std::string("offscreen GL: ") + what;
        return nullptr;
    };
    if (width <= 0 || height <= 0) return fail("size must be positive");
#if defined(__SANITIZE_ADDRESS__)
    // LeakSanitizer cannot symbolize (or suppress) allocations of a driver that was unloaded.
    dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_NOW | RTLD_NODELETE | RTLD_GLOBAL);
#endif
    if (!epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless"))
        return fail("EGL_MESA_platform_surfaceless is not available");
    auto impl = std::make_unique<Impl>();
    impl->display = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (impl->display == EGL_NO_DISPLAY) return fail("no surfaceless EGL display");
    EGLint major = 0, minor = 0;
    if (!eglInitialize(impl->display, &major, &minor)) {
        impl->display = EGL_NO_DISPLAY;
        return fail("eglInitialize failed");
    }
    if (!eglBindAPI(EGL_OPENGL_API)) return fail("EGL cannot bind desktop OpenGL");
    const EGLint configAttribs[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
                                    EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // Surfaceless contexts need no config, but some drivers want one; fall back to none.
    if (!eglChooseConfig(impl->display, configAttribs, &config, 1, &count) || count == 0) config = nullptr;
    const EGLint contextAttribs[] = {EGL_CONTEXT_MAJOR_VERSION,
                                     3,
                                     EGL_CONTEXT_MINOR_VERSION,
                                     3,
                                     EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                     EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                     EGL_NONE};
    impl->context = eglCreateContext(impl->display, config, EGL_NO_CONTEXT, contextAttribs);
    if (impl->context == EGL_NO_CONTEXT) return fail("cannot create a 3.3 core context");
    if (!eglMakeCurrent(impl->display, EGL_NO_SURFACE, EGL_NO_SURFACE, impl->context))
        return fail("eglMakeCurrent without a surface failed");
    impl->AllocateTarget(width, height);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        return fail("offscreen framebuffer is incomplete");
    return std::unique_ptr<GraphicsContext>(new GraphicsContext(std::move(impl)));
}

std::unique_ptr<GraphicsContext> GraphicsContext::CreateForWindow(Window& window, std::string* error) {
    auto impl = std::make_unique<Impl>();
    impl->window = &window;
    window.MakeCurrent();
    if (epoxy_gl_version() < 33) {
        if (error) *error = "window GL: OpenGL 3.3 is required, got " + std::to_string(epoxy_gl_version());
        return nullptr;
    }
    return std::unique_ptr<GraphicsContext>(new GraphicsContext(std::move(impl)));
}

bool GraphicsContext::IsOffscreen() const { return impl->window == nullptr; }
int GraphicsContext::Width() const { return impl->window ? impl->window->DrawableWidth() : impl->width; }
int GraphicsContext::Height() const { return impl->window ? impl->window->DrawableHeight() : impl->height; }
unsigned GraphicsContext::OutputFramebuffer() const { return impl->window ? 0u : impl->fbo; }

void GraphicsContext::Resize(int width, int height) {
    if (impl->window || width <= 0 || height <= 0) return;
    if (width == impl->width && height == impl->height) return;
    MakeCurrent();
    impl->AllocateTarget(width, height);
}

void GraphicsContext::MakeCurrent() {
    if (impl->window)
        impl->window->MakeCurrent();
    else
        eglMakeCurrent(impl->display, EGL_NO_SURFACE, EGL_NO_SURFACE, impl->context);
}

void GraphicsContext::ReleaseCurrent() {
    if (impl->window)
        impl->window->ReleaseCurrent();
    else
        eglMakeCurrent(impl->display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

void GraphicsContext::Present() {
    if (!impl->window) return;
#if defined(__GLIBC__) && defined(M_MMAP_THRESHOLD)
    // What the heap keeps (see KeepDriverMemoryInHeap) spreads over ever more pages as each
    // frame's driver memory lands in other holes, and the process grows by megabytes over a run:
    // hand whole free pages back now and then. A trim costs two frames 8-10 ms between them: 2-4 ms
    // of its own, then the next frame faults back some 10 MB of what it gave, the frames' working
    // memory, free at any point a trim could run (before or after the swap, or on another
    // thread). So it runs only once the process has grown by kTrimGrowth since it last settled:
    // a few times a run instead of once a second, for the same peak. Where the resident size
    // cannot be read, every check trims.
    if (++impl->presents % kPresentsPerTrim == 0) {
        const long resident = ResidentBytes();
        if (resident < 0 || (!impl->settle && resident > impl->settled + kTrimGrowth)) {
            malloc_trim(0);
            impl->settle = true;  // measured again once the working memory is back
        } else if (impl->settle) {
            impl->settled = resident;
            impl->settle = false;
        }
    }
#endif
    impl->window->SwapBuffers();
}

std::string GraphicsContext::Description() const {
    auto str = [](GLenum name) {
        const GLubyte* s = glGetString(name);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    return str(GL_RENDERER) + ", " + str(GL_VERSION);
}

}  // namespace engine
