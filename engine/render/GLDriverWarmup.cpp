// GLDriverWarmup: the GL driver loaded on a helper thread, through an X connection of its own.
#include "engine/render/GLDriverWarmup.h"

#include <dlfcn.h>
#include <link.h>
#include <strings.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/StartupClock.h"

namespace engine {

namespace {
// Xlib's and GLX's entry points are looked up at run time: Xlib is there only when SDL was built
// with it, and the GL library is the one SDL itself will open by name.
using XOpenDisplayFn = void* (*)(const char*);
using XCloseDisplayFn = int (*)(void*);
using XDefaultScreenFn = int (*)(void*);
using GlxQueryExtensionsStringFn = const char* (*)(void*, int);

// SDL prefers X11 whenever a display is named, unless told to use another video driver.
bool SdlWillUseX11() {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) return false;
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return !driver || !*driver || strcasecmp(driver, "x11") == 0;
}

// The library SDL loads for GL on X11.
const char* GlLibraryName() {
    const char* name = std::getenv("SDL_VIDEO_GL_DRIVER");
    return name && *name ? name : "libGL.so.1";
}

#if defined(__SANITIZE_ADDRESS__)
// LeakSanitizer reads memory that only an unloaded driver pointed to as leaked, and from no module
// it could name or a suppression match: the drivers loaded so far stay for the process's life.
void KeepDriversLoaded() {
    std::vector<std::string> drivers;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            const char* name = info->dlpi_name;
            const size_t n = name ? std::strlen(name) : 0;
            if (n > 7 && std::strcmp(name + n - 7, "_dri.so") == 0)
                static_cast<std::vector<std::string>*>(out)->push_back(name);
            return 0;
        },
        &drivers);
    for (const std::string& d : drivers) dlopen(d.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}
#endif
}  // namespace

struct GLDriverWarmup::Impl {
    std::thread helper;
    void* x11 = nullptr;
    void* gl = nullptr;
    void* display = nullptr;
    bool started = false;
    bool loaded = false;
    bool finished = false;

    void Run() {
        auto openDisplay = reinterpret_cast<XOpenDisplayFn>(dlsym(x11, "XOpenDisplay"));
        auto defaultScreen = reinterpret_cast<XDefaultScreenFn>(dlsym(x11, "XDefaultScreen"));
        // The same flags as SDL's own load, so that its open finds this one.
        gl = dlopen(GlLibraryName(), RTLD_NOW | RTLD_LOCAL);
        if (!gl || !openDisplay || !defaultScreen) return;
        auto query = reinterpret_cast<GlxQueryExtensionsStringFn>(dlsym(gl, "glXQueryExtensionsString"));
        if (!query) return;
        display = openDisplay(nullptr);
        if (!display) return;
        // GLX's first call on a connection picks the screen's driver and loads it.
        loaded = query(display, defaultScreen(display)) != nullptr;
        StartupClock::Mark("gl_driver_loaded");
    }
};

GLDriverWarmup::GLDriverWarmup() : impl(std::make_unique<Impl>()) {
    if (!SdlWillUseX11()) return;
    // Only an Xlib that is already in the process (SDL's): loading one here would be no head start.
    impl->x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!impl->x11) return;
    // Two threads on two connections need Xlib's locking; SDL turns it on too, later.
    using XInitThreadsFn = int (*)();
    if (auto initThreads = reinterpret_cast<XInitThreadsFn>(dlsym(impl->x11, "XInitThreads"));
        !initThreads || !initThreads()) {
        dlclose(impl->x11);
        impl->x11 = nullptr;
        return;
    }
    impl->started = true;
    impl->helper = std::thread([this] { impl->Run(); });
}

GLDriverWarmup::~GLDriverWarmup() { Finish(); }

void GLDriverWarmup::Finish() {
    if (impl->finished) return;
    impl->finished = true;
    if (impl->helper.joinable()) impl->helper.join();
#if defined(__SANITIZE_ADDRESS__)
    if (impl->loaded) KeepDriversLoaded();  // closing the connection unloads its driver
#endif
    if (impl->display) {
        if (auto close = reinterpret_cast<XCloseDisplayFn>(dlsym(impl->x11, "XCloseDisplay")))
            close(impl->display);
        impl->display = nullptr;
    }
    if (impl->gl) dlclose(impl->gl);
    if (impl->x11) dlclose(impl->x11);
    impl->gl = impl->x11 = nullptr;
}

bool GLDriverWarmup::Started() const { return impl->started; }

bool GLDriverWarmup::Loaded() const { return impl->finished && impl->loaded; }

}  // namespace engine
