// A head start for the system's OpenGL driver: loaded on a helper thread while SDL starts video.
#pragma once

#include <memory>

namespace engine {

// Loads the OpenGL driver through an X connection of its own on a helper thread. A software
// driver's libraries take tens of milliseconds to map and relocate, and the window would only
// start loading them once SDL's video start (the X connection, its input method) is done; this
// way the two overlap. Only a head start: every failure is silent, and the window is made the
// same way without it.
class GLDriverWarmup {
public:
    // Starts when an X display is named and SDL will use it; otherwise does nothing.
    GLDriverWarmup();
    ~GLDriverWarmup();  // Finish()
    GLDriverWarmup(const GLDriverWarmup&) = delete;
    GLDriverWarmup& operator=(const GLDriverWarmup&) = delete;

    // Waits for the helper, then closes its connection. Call once the window's GL library holds
    // the driver itself: closing the last connection that uses it unloads it again.
    void Finish();
    bool Started() const;
    // After Finish: the driver answered on the helper's connection.
    bool Loaded() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

}  // namespace engine
