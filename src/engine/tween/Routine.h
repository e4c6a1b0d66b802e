#pragma once
// Timed routines: a coroutine that waits game time and goes on, owned by a component. It stops
// (and is destroyed) once its owner is disabled or destroyed.
//
//     tween::Routine Blink() {
//         co_await tween::WaitSeconds(0.5f);
//         _label.SetEnabled(false);
//         co_await tween::WaitSeconds(0.5f);
//         _label.SetEnabled(true);
//     }
//     tween::StartRoutine(*this, Blink());

#include <coroutine>
#include <exception>
#include <string>

namespace jw {
class Component;
}

namespace jw::tween {

class Routine {
public:
    struct promise_type {
        float wait = 0.0f;
        std::exception_ptr error;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };

    Routine() = default;
    explicit Routine(std::coroutine_handle<promise_type> h) : _handle(h) {}
    Routine(Routine&& other) noexcept : _handle(other._handle) { other._handle = {}; }
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (_handle) _handle.destroy();
            _handle = other._handle;
            other._handle = {};
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (_handle) _handle.destroy();
    }

    std::coroutine_handle<promise_type> Release() {
        auto h = _handle;
        _handle = {};
        return h;
    }

private:
    std::coroutine_handle<promise_type> _handle;
};

struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return seconds <= 0.0f; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept { h.promise().wait = seconds; }
    void await_resume() const noexcept {}
};

// Runs the routine at once up to its first wait. Returns an id for StopRoutine (0 if it already ended).
unsigned StartRoutine(Component& owner, Routine routine);
void StopRoutine(unsigned id);
void StopAllRoutines(const Component& owner);
int RunningRoutineCount();

}  // namespace jw::tween
