// Waiting routines as C++20 coroutines.
//
//   Routine Blink() {
//       co_await WaitForSeconds(0.5f);   // scaled game time
//       co_await WaitForSecondsRealtime(1);
//       co_await NextFrame();            // resumes in the next frame's routine phase
//       co_await WaitForFixedUpdate();   // resumes after the next physics step
//   }
//   RoutineHandle h = StartCoroutine(Blink());
//
// A Routine does nothing until a component starts it; the World then owns the coroutine frame and
// resumes it in the frame loop. Routines end with their component's object being deactivated or
// destroyed (their frames are destroyed then, running local destructors).
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace engine {

enum class WaitKind : uint8_t { NextFrame, ScaledSeconds, RealSeconds, FixedStep, Until };

struct WaitRequest {
    WaitKind kind = WaitKind::NextFrame;
    double seconds = 0;
    std::function<bool()> until;
};

class Routine {
public:
    struct promise_type {
        WaitRequest wait;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Routine() {
        if (handle_) handle_.destroy();
    }
    Handle Release() { return std::exchange(handle_, {}); }

private:
    Handle handle_{};
};

// Identifies a started routine; 0 means none. Stale ids are harmless.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

namespace detail {
struct WaitAwaiter {
    WaitRequest request;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { h.promise().wait = std::move(request); }
    void await_resume() const noexcept {}
};
}  // namespace detail

inline detail::WaitAwaiter WaitForSeconds(float s) { return {{WaitKind::ScaledSeconds, s, {}}}; }
inline detail::WaitAwaiter WaitForSecondsRealtime(float s) { return {{WaitKind::RealSeconds, s, {}}}; }
inline detail::WaitAwaiter NextFrame() { return {{WaitKind::NextFrame, 0, {}}}; }
inline detail::WaitAwaiter WaitForFixedUpdate() { return {{WaitKind::FixedStep, 0, {}}}; }
// Checked once per frame in the routine phase.
inline detail::WaitAwaiter WaitUntil(std::function<bool()> pred) { return {{WaitKind::Until, 0, std::move(pred)}}; }

}  // namespace engine
