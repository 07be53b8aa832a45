#pragma once
// Routines: timed sequences written as C++20 coroutines that a behaviour starts and the engine resumes.
//   Routine Blink() { while (true) { co_await WaitForSeconds(0.5f); Toggle(); } }
#include <coroutine>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace mm {

class AsyncOperation;

/// Storage of routine frames. A routine's frame is a heap block the size of its locals; a game that starts
/// the same short routines again and again (a hit flash, a delayed spawn) would allocate one per start.
/// Freed frames are kept on a free list per size class and handed out again, so once the routines of a
/// steady frame have each run once, starting them allocates nothing. Frames above the largest class go
/// to the global heap.
namespace routine_frames {
/// A block of at least `size` bytes for a routine frame.
void* Allocate(std::size_t size);
/// Gives back a block from Allocate of the same `size`.
void Release(void* block, std::size_t size) noexcept;
/// Blocks waiting for reuse on this thread, over all size classes.
std::size_t IdleCount() noexcept;
}  // namespace routine_frames

/// What a suspended routine waits for.
struct RoutineWait {
    enum class Kind { NextFrame, ScaledSeconds, RealSeconds, Until, Async };
    Kind kind = Kind::NextFrame;                ///< which condition
    double until = 0;                           ///< clock value to reach (scaled or real seconds)
    std::function<bool()> predicate;            ///< for Until
    std::shared_ptr<AsyncOperation> operation;  ///< for Async
};

/// The return type of a routine function; start it with Behaviour::StartCoroutine.
class Routine {
public:
    struct promise_type {
        RoutineWait wait;              ///< set by the awaitable that suspended the routine
        std::exception_ptr exception;  ///< an error thrown inside the routine
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { exception = std::current_exception(); }
        static void* operator new(std::size_t size) { return routine_frames::Allocate(size); }
        static void operator delete(void* block, std::size_t size) noexcept { routine_frames::Release(block, size); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Routine() { Reset(); }

    /// Gives up ownership of the coroutine frame (the engine takes it).
    Handle Release() { return std::exchange(handle_, {}); }
    /// True when this holds a coroutine.
    bool Valid() const { return static_cast<bool>(handle_); }

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_{};
};

/// Suspends a routine until the condition in `wait` holds.
struct RoutineAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { h.promise().wait = std::move(wait); }
    void await_resume() const noexcept {}
};

/// Resume on the next frame.
inline RoutineAwaiter NextFrame() {
    return {RoutineWait{RoutineWait::Kind::NextFrame}};
}
/// Resume after that many seconds of scaled time (stops while the time scale is 0).
RoutineAwaiter WaitForSeconds(float seconds);
/// Resume after that many seconds of real time (runs on during a pause).
RoutineAwaiter WaitForSecondsRealtime(float seconds);
/// Resume on the first frame the predicate is true.
RoutineAwaiter WaitUntil(std::function<bool()> predicate);
/// Resume once the asynchronous operation is done.
RoutineAwaiter WaitForAsync(std::shared_ptr<AsyncOperation> operation);

/// Identifies a started routine so it can be stopped.
struct RoutineHandle {
    uint64_t id = 0;  ///< 0: no routine
};

}  // namespace mm
