#pragma once
// Routines: multi-frame behaviour written as C++20 coroutines.
//
//   Routine Weapon::burst() {
//       for (int i = 0; i < 3; ++i) { shoot(); co_await wait(0.1f); }
//       co_await nextFrame();
//   }
//   startRoutine(burst());
//
// A routine runs at once up to its first wait. Waits on game time freeze while the time scale is 0;
// a routine stops when its object is deactivated or its component destroyed (disabling the
// component alone leaves it running). Nothing a routine awaits ever resumes in the frame it was set.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>

namespace tarvex {

/// What a suspended routine waits for.
struct RoutineWait {
    enum class Kind : std::uint8_t { None, Frame, Seconds, Realtime, FixedStep, Until, EndOfFrame, Child };
    Kind kind = Kind::None;
    float seconds = 0;
    std::function<bool()> until;
    std::coroutine_handle<> child;  ///< for Kind::Child: the routine awaited
};

class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }  // routines never throw
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = o.h_;
            o.h_ = {};
        }
        return *this;
    }
    ~Routine() {
        if (h_) h_.destroy();
    }
    explicit operator bool() const { return static_cast<bool>(h_); }
    /// Hands the coroutine frame to the scheduler.
    Handle release() {
        Handle h = h_;
        h_ = {};
        return h;
    }

    /// `co_await child();` runs the child routine and resumes when it has finished.
    struct ChildAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child; }
        void await_suspend(Handle parent) noexcept {
            parent.promise().wait = {RoutineWait::Kind::Child, 0, {}, child};
        }
        void await_resume() const noexcept {}
    };
    ChildAwaiter operator co_await() && { return ChildAwaiter{release()}; }

private:
    explicit Routine(Handle h) : h_(h) {}
    Handle h_{};
};

/// Awaitable that records what to wait for in the routine's promise.
struct WaitAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept { h.promise().wait = std::move(wait); }
    void await_resume() const noexcept {}
};

/// Waits `seconds` of game time (resumes on the first frame at or after the deadline).
inline WaitAwaiter wait(float seconds) { return {{RoutineWait::Kind::Seconds, seconds, {}, {}}}; }
/// Waits `seconds` of unscaled real time (goes on during the pause).
inline WaitAwaiter waitRealtime(float seconds) { return {{RoutineWait::Kind::Realtime, seconds, {}, {}}}; }
/// Waits until the next frame's routine phase.
inline WaitAwaiter nextFrame() { return {{RoutineWait::Kind::Frame, 0, {}, {}}}; }
/// Waits until after the next physics step.
inline WaitAwaiter nextFixedStep() { return {{RoutineWait::Kind::FixedStep, 0, {}, {}}}; }
/// Waits until the end of this frame (after rendering).
inline WaitAwaiter endOfFrame() { return {{RoutineWait::Kind::EndOfFrame, 0, {}, {}}}; }
/// Checks `pred` once per frame and resumes on the first frame it holds.
inline WaitAwaiter until(std::function<bool()> pred) { return {{RoutineWait::Kind::Until, 0, std::move(pred), {}}}; }

/// Identifies a started routine, for stopping it.
struct RoutineId {
    std::uint32_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const RoutineId&) const = default;
};

}  // namespace tarvex
