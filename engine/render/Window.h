// Window: the desktop window (SDL2) with its OpenGL 3.3 core context and the input the game reads
// from it: one primary pointer (left mouse button; touches arrive as synthesized mouse events),
// a few keys, resize and visibility changes. Pointer positions are in drawable pixels with the
// origin at the bottom-left, as screen space is everywhere else in the engine.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Vector2.h"
#include "engine/render/Key.h"

namespace engine {

struct WindowOptions {
    std::string title = "Cuff Chase";
    int width = 540;  // portrait phone shape
    int height = 960;
    bool resizable = true;
    bool hidden = false;  // for tests under a virtual display
};

// Everything that happened since the previous PollEvents, plus the state that persists.
struct WindowEvents {
    bool quitRequested = false;
    bool pointerHeld = false;       // persists between frames
    Vector2 pointerPosition{};      // last known, pixels, bottom-left origin
    bool pointerDown = false;       // pressed during this poll
    bool pointerUp = false;         // released during this poll
    std::vector<Key> keysPressed;   // went down during this poll (no key repeats)
    std::vector<Key> keysReleased;  // went up during this poll
    Vector2 pointerMotion{};        // relative mouse motion during this poll, pixels, +y up
    bool resized = false;
    bool hidden = false;  // focus lost or minimised during this poll
    bool shown = false;   // regained during this poll
};

class Window {
public:
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Opens the window and its GL context (vsync off: the frame loop paces itself). Returns null and
    // fills *error when SDL or the GL context cannot be had.
    static std::unique_ptr<Window> Create(const WindowOptions& options, std::string* error);

    // Drains the SDL event queue. The returned reference stays valid until the next call.
    const WindowEvents& PollEvents();
    const WindowEvents& Events() const { return events; }

    // Called with false when the window loses focus or is minimised, true when it comes back.
    void SetVisibilityCallback(std::function<void(bool visible)> callback);

    int Width() const;  // window size in screen coordinates
    int Height() const;
    int DrawableWidth() const;  // framebuffer size in pixels
    int DrawableHeight() const;
    bool IsVisible() const { return visible; }
    void SetTitle(const std::string& title);
    // Desktop fullscreen (the window covers its display at the display's own resolution) or back
    // to the window it was. False when the platform refuses.
    bool SetFullscreen(bool on);
    bool IsFullscreen() const;
    void SwapBuffers();
    void MakeCurrent();
    // Leaves the context current on no thread, so that another thread can make it its own.
    void ReleaseCurrent();
    // Frees what the platform layer keeps for the calling thread (its error text): call at the
    // end of a helper thread that created a window, or that memory is lost with the thread.
    static void EndThread();

private:
    Window() = default;
    Vector2 ToPixels(int x, int y) const;
    void SetVisible(bool value);

    struct Impl;
    std::unique_ptr<Impl> impl;
    WindowEvents events;
    std::function<void(bool)> visibilityCallback;
    bool visible = true;
};

}  // namespace engine
