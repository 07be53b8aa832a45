#pragma once
// The event a UI control raises (a click, a new value): design-time bindings from content first, then
// listeners that code added at run time. Each call goes through the engine's callback guard.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Binding.h"
#include "platform/core/Engine.h"

namespace mm {

/// An event with no argument or one of float, int or bool; content writes it as a list of bindings.
template <class... A>
class UiEvent {
    static_assert(sizeof...(A) <= 1, "a UI event passes at most one value");

public:
    /// Design-time bindings (content); a binding without its own argument receives the event's value.
    BindingList bindings;

    /// Adds a run-time listener; returns its id for RemoveListener.
    int AddListener(std::function<void(A...)> fn) {
        listeners_.push_back({++nextId_, std::move(fn)});
        return nextId_;
    }
    /// Removes one run-time listener.
    void RemoveListener(int id) {
        std::erase_if(listeners_, [id](auto& l) { return l.first == id; });
    }
    /// Removes every run-time listener; the design-time bindings stay.
    void RemoveAllListeners() { listeners_.clear(); }
    /// Number of run-time listeners.
    int listenerCount() const { return static_cast<int>(listeners_.size()); }

    /// Calls the bindings, then the listeners (a copy, so a listener may add or remove listeners).
    /// `owner` names the control in the log when a listener throws.
    void Invoke(const Object* owner, A... args) {
        CallAll(bindings, ToArg(args...));
        auto copy = listeners_;
        for (auto& l : copy) Engine::Current().Guard(owner, "UI listener", [&] { l.second(args...); });
    }

private:
    static Arg ToArg() { return {}; }
    template <class V>
    static Arg ToArg(V v) {
        return Arg{v};
    }

    std::vector<std::pair<int, std::function<void(A...)>>> listeners_;
    int nextId_ = 0;
};

/// Content writes a UI event as its list of bindings; run-time listeners are never stored.
template <class... A>
struct FieldCodec<UiEvent<A...>> {
    static void Read(UiEvent<A...>& v, const Json& j, const ReadContext& ctx) {
        FieldCodec<BindingList>::Read(v.bindings, j, ctx);
    }
    static Json Write(const UiEvent<A...>& v, const WriteContext& ctx) {
        return FieldCodec<BindingList>::Write(v.bindings, ctx);
    }
};

}  // namespace mm
