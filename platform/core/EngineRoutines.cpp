// Routines and invokes: what a behaviour started runs on, waits and resumes in the frame's routine
// step, and the named operations due at a time, once or repeating.
#include "platform/core/Engine.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Reflection.h"
#include "platform/core/Scratch.h"

namespace mm {

void Engine::RunInvokes() {
    // Due invokes run in due order; repeating ones are rescheduled, at most once per frame.
    Scratch<size_t> due;
    for (size_t i = 0; i < invokes_.size(); ++i)
        if (!invokes_[i].cancelled && invokes_[i].due <= clock_.time + 1e-9) due->push_back(i);
    if (due->empty()) return;
    std::sort(due->begin(), due->end(), [&](size_t a, size_t b) {
        const auto &x = invokes_[a], &y = invokes_[b];
        return x.due != y.due ? x.due < y.due : x.seq < y.seq;
    });
    Scratch<uint64_t> seqs;
    for (size_t i : *due) seqs->push_back(invokes_[i].seq);
    for (uint64_t seq : *seqs) {
        auto it = std::find_if(invokes_.begin(), invokes_.end(), [&](const InvokeRec& r) { return r.seq == seq; });
        if (it == invokes_.end() || it->cancelled) continue;
        Behaviour* b = it->owner.Get();
        const std::string op = it->op;
        if (!b) {
            it->cancelled = true;
            continue;
        }
        if (it->repeating) {
            it->due += std::max(it->rate, 1e-4f);
            if (it->due <= clock_.time) it->due = clock_.time + std::max(it->rate, 1e-4f);
        } else {
            it->cancelled = true;
        }
        const TypeDesc* type = Types().TypeOf(*b);
        Guard(b, op, [&] {
            std::string why;
            if (!type || !type->Call(b, op, Arg{}, &why))
                LogError("Invoke: " + b->DebugName() + " has no operation " + op + " (" + why + ")");
        });
    }
    std::erase_if(invokes_, [](const InvokeRec& r) { return r.cancelled; });
}

bool Engine::WaitOver(const RoutineRec& r) const {
    const RoutineWait& w = r.handle.promise().wait;
    switch (w.kind) {
        case RoutineWait::Kind::NextFrame:
            return clock_.frameCount >= r.resumeFrame;
        case RoutineWait::Kind::ScaledSeconds:
            return clock_.time + 1e-9 >= w.until;
        case RoutineWait::Kind::RealSeconds:
            return clock_.unscaledTime + 1e-9 >= w.until;
        case RoutineWait::Kind::Until:
            return !w.predicate || w.predicate();
        case RoutineWait::Kind::Async:
            return !w.operation || w.operation->isDone();
    }
    return true;
}

bool Engine::Resume(RoutineRec& r) {
    Behaviour* owner = r.owner.Get();
    Guard(owner, "routine", [&] {
        r.handle.resume();
        if (auto e = r.handle.promise().exception) {
            r.handle.promise().exception = nullptr;
            r.stopped = true;
            std::rethrow_exception(e);
        }
    });
    if (r.handle.done()) r.stopped = true;
    // Between frames (start-up, tests) the next frame is the coming one; inside a frame it is the one after.
    r.resumeFrame = clock_.frameCount + (inFrame_ ? 1 : 0);
    return !r.stopped;
}

void Engine::StepRoutine(size_t index) {
    // The step may start routines (routines_ grows) or stop this one: work on a copy, then write it back.
    RoutineRec rec = routines_[index];
    Resume(rec);
    auto it = std::find_if(routines_.begin(), routines_.end(), [&](const RoutineRec& r) { return r.id == rec.id; });
    if (it != routines_.end()) {
        const bool stoppedMeanwhile = it->stopped;
        *it = rec;
        it->stopped = it->stopped || stoppedMeanwhile;
    }
}

void Engine::FreeStoppedRoutines() {
    for (auto& r : routines_)
        if (r.stopped && r.handle) {
            r.handle.destroy();
            r.handle = {};
        }
    std::erase_if(routines_, [](const RoutineRec& r) { return !r.handle; });
}

void Engine::RunRoutines() {
    const bool wasLocked = routinesLocked_;
    routinesLocked_ = true;
    const size_t n = routines_.size();
    for (size_t i = 0; i < n && i < routines_.size(); ++i) {
        if (routines_[i].stopped) continue;
        Behaviour* owner = routines_[i].owner.Get();
        if (!owner || !owner->gameObject()->activeInHierarchy()) {
            routines_[i].stopped = true;
            continue;
        }
        bool over = false;
        Guard(owner, "routine wait", [&] { over = WaitOver(routines_[i]); });
        if (over) StepRoutine(i);
    }
    routinesLocked_ = wasLocked;
    if (!routinesLocked_) FreeStoppedRoutines();
}

RoutineHandle Engine::StartRoutine(Behaviour* owner, Routine routine) {
    if (!routine.Valid()) return {};
    if (!owner->gameObject()->activeInHierarchy()) {
        LogWarning("Routine could not be started because " + owner->DebugName() + " is inactive");
        return {};
    }
    // Listed before its first step, so a stop from inside that step (or from a routine it starts) finds it.
    const uint64_t id = nextRoutineId_++;
    routines_.push_back(RoutineRec{id, owner, routine.Release()});
    const bool wasLocked = routinesLocked_;
    routinesLocked_ = true;
    StepRoutine(routines_.size() - 1);
    routinesLocked_ = wasLocked;
    if (!routinesLocked_) FreeStoppedRoutines();
    return {id};
}

void Engine::StopRoutine(RoutineHandle h) {
    for (auto& r : routines_)
        if (r.id == h.id) r.stopped = true;
    // While routines run, a stopped one finishes its step and is freed after the pass.
    if (!routinesLocked_) FreeStoppedRoutines();
}

void Engine::StopRoutines(const Behaviour* owner) {
    for (auto& r : routines_)
        if (r.owner.id() == owner->id()) r.stopped = true;
    if (!routinesLocked_) FreeStoppedRoutines();
}

void Engine::AddInvoke(Behaviour* owner, std::string_view op, float delay, float rate, bool repeating) {
    invokes_.push_back(
        InvokeRec{owner, std::string(op), clock_.time + std::max(delay, 0.0f), rate, repeating, nextInvokeSeq_++});
}

void Engine::CancelInvokes(const Behaviour* owner, std::string_view op) {
    for (auto& r : invokes_)
        if (r.owner.id() == owner->id() && (op.empty() || r.op == op)) r.cancelled = true;
}

bool Engine::HasInvoke(const Behaviour* owner, std::string_view op) const {
    return std::any_of(invokes_.begin(), invokes_.end(), [&](const InvokeRec& r) {
        return !r.cancelled && r.owner.id() == owner->id() && (op.empty() || r.op == op);
    });
}

}  // namespace mm
