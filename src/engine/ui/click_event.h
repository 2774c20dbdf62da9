// A button's click event: code listeners, in the order added, then the scene description's
// bindings, as the game's event channels order them. Copies (template copies) carry the bindings
// only, since code listeners belong to the live objects that added them.
#pragma once

#include <functional>
#include <vector>

#include "engine/handle.h"
#include "engine/reflect/bindings.h"

namespace engine {

class Log;

class ClickEvent {
  public:
    ClickEvent() = default;
    ClickEvent(const ClickEvent& other) : bindings(other.bindings) {}
    ClickEvent& operator=(const ClickEvent& other) {
        bindings = other.bindings;
        return *this;
    }

    Bindings bindings;

    // A listener that lives as long as `owner`; it is skipped (and dropped) once owner is gone.
    void add(const Handled& owner, std::function<void()> f);
    template <class C, class R>
    void add(C* owner, R (C::*fn)()) {
        add(*owner, [owner, fn] { (owner->*fn)(); });
    }
    // Drops every listener `owner` added.
    void removeOwner(const Handled& owner);
    void removeAllListeners() { listeners_.clear(); }
    std::size_t listenerCount() const { return listeners_.size(); }

    // Calls the listeners, then the bindings. A listener's exception is logged; the rest still run.
    void invoke(Log& log);

  private:
    struct Listener {
        std::weak_ptr<void> life;
        const void* owner;  // identity only, for removeOwner
        std::function<void()> call;
    };
    std::vector<Listener> listeners_;
};

template <>
struct FieldCodec<ClickEvent> {
    static const char* kindName() { return "bindings"; }
    static Json toJson(const ClickEvent& e, const WriteContext& ctx) {
        return FieldCodec<Bindings>::toJson(e.bindings, ctx);
    }
    static void fromJson(ClickEvent& e, const Json& j, LoadContext& ctx, const std::string& p) {
        FieldCodec<Bindings>::fromJson(e.bindings, j, ctx, p);
    }
    static void copy(const ClickEvent& s, ClickEvent& d, const CloneMap& map) {
        FieldCodec<Bindings>::copy(s.bindings, d.bindings, map);
    }
};

}  // namespace engine
