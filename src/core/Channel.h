// Event channels: multicast events with zero, one or two payload values.
//
// - Listeners run synchronously in the order they were added, then the bindings a scene
//   description gave (persistent listeners of per-object channels).
// - A listener whose owner has been destroyed is skipped and pruned, so static channels that
//   outlive many scenes do not grow without bound.
// - Adding a handler twice registers it twice; removing a handler removes every registration.
// - Additions and removals made while the channel is being raised take effect from the next raise.
//
// A handler is identified by (owner, member function):
//   MergeController::selectEvent.add(this, &GridCell::PlaySamePowerEffect);
//   MergeController::selectEvent.remove(this, &GridCell::PlaySamePowerEffect);
#pragma once

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "engine/log.h"
#include "engine/reflect/bindings.h"
#include "engine/world.h"

template <class... Args>
class Channel {
  public:
    Channel() = default;
    // A copy (a template's copy) carries the persistent bindings only, as code listeners belong
    // to the live object that added them.
    Channel(const Channel& other) : bindings(other.bindings) {}
    Channel& operator=(const Channel& other) {
        bindings = other.bindings;
        return *this;
    }

    // Persistent listeners from the scene description, called after the code listeners.
    engine::Bindings bindings;

    template <class C, class R, class... P>
    void add(C* owner, R (C::*fn)(P...)) {
        static_assert(sizeof...(P) == sizeof...(Args), "handler takes the channel's payload");
        Listener l;
        l.life = owner->lifeToken();
        l.owned = true;
        l.owner = owner;
        l.id = idOf(fn);
        // The handler lives in the listener's id; a plain thunk calls it without a closure.
        l.thunk = [](const Listener& self, Args... a) {
            R (C::*f)(P...);
            std::memcpy(&f, self.id.bytes.data(), sizeof(f));
            (static_cast<C*>(const_cast<void*>(self.owner))->*f)(a...);
        };
        writable().push_back(std::move(l));
        pruneWhenGone(*owner);
    }
    template <class C, class R, class... P>
    void remove(C* owner, R (C::*fn)(P...)) {
        const Id id = idOf(fn);
        auto& v = writable();
        std::erase_if(v, [&](const Listener& l) {
            return l.owner == owner && l.hasId && l.id.bytes == id.bytes;
        });
    }

    // A listener that lives as long as `owner` (any handled object); removable with removeOwner.
    template <class F>
    void add(const engine::Handled& owner, F&& f) {
        Listener l;
        l.life = owner.lifeToken();
        l.owned = true;
        l.owner = &owner;
        l.hasId = false;
        l.call = std::forward<F>(f);
        writable().push_back(std::move(l));
        pruneWhenGone(owner);
    }
    void removeOwner(const void* owner) {
        std::erase_if(writable(), [&](const Listener& l) { return l.owner == owner; });
    }

    void raise(Args... args) {
        if (list_) {
            // Holding the list keeps it unchanged for this raise; writers copy it meanwhile.
            std::shared_ptr<const std::vector<Listener>> snapshot = list_;
            bool dead = false;
            for (const Listener& l : *snapshot) {
                if (l.owned && l.life.expired()) {
                    dead = true;
                    continue;
                }
                if (l.thunk)
                    l.thunk(l, args...);
                else
                    l.call(args...);
            }
            snapshot.reset();
            if (dead) prune();
        }
        if (!bindings.empty()) {
            if (engine::World* w = engine::World::currentOrNull()) bindings.invoke(w->log());
        }
    }

    // Listeners added in code whose owners are alive.
    std::size_t listenerCount() const {
        std::size_t n = 0;
        if (list_)
            for (const Listener& l : *list_)
                if (!l.owned || !l.life.expired()) ++n;
        return n;
    }
    // Registrations held, the skipped ones of destroyed owners included (tests of pruning).
    std::size_t registrationCount() const { return list_ ? list_->size() : 0; }

  private:
    struct Id {
        std::array<unsigned char, 2 * sizeof(void*)> bytes{};
    };
    struct Listener {
        std::weak_ptr<void> life;
        bool owned = false;
        bool hasId = true;
        const void* owner = nullptr;
        Id id;
        void (*thunk)(const Listener&, Args...) = nullptr;  // a member handler, else call
        std::function<void(Args...)> call;
    };

    template <class F>
    static Id idOf(F fn) {
        static_assert(sizeof(F) <= sizeof(Id::bytes));
        Id id;
        std::memcpy(id.bytes.data(), &fn, sizeof(F));
        return id;
    }

    // The list to change: copied first if a raise is walking it.
    std::vector<Listener>& writable() {
        if (!list_)
            list_ = std::make_shared<std::vector<Listener>>();
        else if (list_.use_count() > 1)
            list_ = std::make_shared<std::vector<Listener>>(*list_);
        return *list_;
    }
    void prune() {
        if (!list_ || list_.use_count() > 1) return;  // an outer raise still walks it
        std::erase_if(*list_, [](const Listener& l) { return l.owned && l.life.expired(); });
    }

    // A static channel outlives every scene, and some never fire again: the listeners of an
    // owner are dropped as the owner goes, not left for a raise that may never come.
    void pruneWhenGone(const engine::Handled& owner) {
        if (!self_) self_ = std::make_shared<Channel*>(this);
        owner.whenGone(this, self_,
                       [](void* self) { (*static_cast<Channel**>(self))->dropDead(); });
    }
    void dropDead() {
        if (!list_) return;
        auto dead = [](const Listener& l) { return l.owned && l.life.expired(); };
        if (std::none_of(list_->begin(), list_->end(), dead)) return;
        std::erase_if(writable(), dead);
    }

    std::shared_ptr<std::vector<Listener>> list_;
    // Lets an owner's going find this channel, or learn that the channel went first.
    std::shared_ptr<Channel*> self_;
};

template <class... Args>
struct engine::FieldCodec<Channel<Args...>> {
    static const char* kindName() { return "event"; }
    static Json toJson(const Channel<Args...>& c, const WriteContext& ctx) {
        return FieldCodec<Bindings>::toJson(c.bindings, ctx);
    }
    static void fromJson(Channel<Args...>& c, const Json& j, LoadContext& ctx,
                         const std::string& p) {
        FieldCodec<Bindings>::fromJson(c.bindings, j, ctx, p);
    }
    static void copy(const Channel<Args...>& s, Channel<Args...>& d, const CloneMap& map) {
        FieldCodec<Bindings>::copy(s.bindings, d.bindings, map);
    }
};
