// Handles: references to engine objects and components that read as none once their target is
// destroyed. Dereferencing a dead handle throws DeadHandleError instead of touching freed memory.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/recycler.h"

namespace engine {

class DeadHandleError : public std::logic_error {
  public:
    DeadHandleError() : std::logic_error("dereferenced a handle whose object was destroyed") {}
};

class Handled;

// A note of one Handled's life for something that asks after it on every step, where reading a
// life token (a block of its own elsewhere in memory) costs a cache miss each time: the target
// marks its watches gone when it is destroyed, so the question reads only the watcher's memory.
// The watches of a target are linked through the watchers themselves, so watching allocates
// nothing; a watch that goes first unlinks itself.
class LifeWatch {
  public:
    LifeWatch() = default;
    ~LifeWatch() { unlink(); }
    LifeWatch(const LifeWatch&) = delete;
    LifeWatch& operator=(const LifeWatch&) = delete;

    // Watches `target` instead of whatever it watched before; nullptr watches nothing. A target
    // already destroyed reads as gone at once.
    inline void watch(const Handled* target);
    // What is watched, gone or not; for identity only, never to dereference once gone.
    const Handled* target() const { return target_; }
    // The watched target has been destroyed (never for a watch of nothing). A watch of a live
    // target is linked into its list; the target unlinks them all as it goes.
    // (Asked in every tween step: the link comes first, as a live watch is told by it alone.)
    bool gone() const { return !prevNext_ && target_; }

  private:
    friend class Handled;
    void unlink() {
        if (!prevNext_) return;
        *prevNext_ = next_;
        if (next_) next_->prevNext_ = prevNext_;
        next_ = nullptr;
        prevNext_ = nullptr;
    }

    const Handled* target_ = nullptr;
    LifeWatch* next_ = nullptr;
    // What points at this watch: the list's head or the one before.
    LifeWatch** prevNext_ = nullptr;
};

// Base of everything a handle can point at. The life token is owned here and released when the
// target is destroyed, so every handle to it expires at that moment, whatever else holds it.
class Handled {
  public:
    // Objects, components and their life tokens come and go with every copy a level makes: their
    // blocks are recycled.
    HOLDFAST_RECYCLED_ALLOCATION
    Handled() : life_(std::allocate_shared<Life>(recycler::Allocator<Life>{})) {}
    Handled(const Handled&) : Handled() {}  // a copy is a new identity
    Handled& operator=(const Handled&) { return *this; }
    // Destroyed without the engine's destruction (a world taken down whole): the watches see it
    // as the handles do.
    virtual ~Handled() { endWatches(); }

    std::weak_ptr<void> lifeToken() const { return life_; }
    // True until the engine has carried out the destruction (end of the frame of the destroy call).
    bool alive() const { return life_ != nullptr; }

    // Runs `fn(watcher)` once this object is destroyed, so that whatever keeps a note of it (a
    // channel's listener list) lets go then rather than at some later use; skipped if the
    // watcher went first. One callback per `key`: a second one under the same key replaces the
    // first. Plain data, so noting one allocates nothing once the list has grown.
    void whenGone(const void* key, std::weak_ptr<void> watcher, void (*fn)(void* watcher)) const {
        for (Gone& g : gone_)
            if (g.key == key) {
                g.watcher = std::move(watcher);
                g.fn = fn;
                return;
            }
        gone_.push_back(Gone{key, std::move(watcher), fn});
    }

  protected:
    // Called by the engine once destruction has been carried out.
    void releaseLife() {
        endWatches();
        life_.reset();
        auto gone = std::move(gone_);
        gone_.clear();
        for (Gone& g : gone)
            if (std::shared_ptr<void> w = g.watcher.lock()) g.fn(w.get());
    }

  private:
    friend class LifeWatch;
    // The payload of the life token: the head of the watches, kept in the token's block so that
    // watching costs every object nothing.
    struct Life {
        LifeWatch* watches = nullptr;
    };
    void endWatches() {
        if (!life_) return;
        while (LifeWatch* w = life_->watches) w->unlink();
    }

    std::shared_ptr<Life> life_;
    struct Gone {
        const void* key;
        std::weak_ptr<void> watcher;
        void (*fn)(void*);
    };
    mutable std::vector<Gone, recycler::Allocator<Gone>> gone_;
};

void LifeWatch::watch(const Handled* target) {
    unlink();
    target_ = target;
    if (!target || !target->life_) return;  // nothing, or gone already
    LifeWatch*& head = target->life_->watches;
    next_ = head;
    if (next_) next_->prevNext_ = &next_;
    prevNext_ = &head;
    head = this;
}

template <class T>
class Handle {
  public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) : ptr_(target) {
        if (target) life_ = target->lifeToken();
    }
    Handle(T& target) : Handle(&target) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Handle(const Handle<U>& other)
        : life_(other.life_), ptr_(other.ptr_) {}

    // The target, or nullptr once it has been destroyed.
    // (The address is read once: the token's count is an atomic, which GCC will not read past,
    // and a second read of the address after it costs every handle a load and a test.)
    T* get() const {
        T* const p = ptr_;
        return p && !life_.expired() ? p : nullptr;
    }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return &checked(); }
    T& operator*() const { return checked(); }

    // The target cast to U, or none when it is not a U.
    template <class U>
    Handle<U> as() const {
        return Handle<U>(dynamic_cast<U*>(get()));
    }

    // Two handles are equal when they name the same live target, or are both none.
    template <class U>
    bool operator==(const Handle<U>& other) const {
        return static_cast<const void*>(get()) == static_cast<const void*>(other.get());
    }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const T* p) const { return get() == p; }

    // The address the handle was made from, live or not; for identity maps only, never to deref.
    const void* identity() const { return ptr_; }

  private:
    template <class U>
    friend class Handle;

    T& checked() const {
        T* p = get();
        if (!p) throw DeadHandleError();
        return *p;
    }

    std::weak_ptr<void> life_;
    T* ptr_ = nullptr;
};

}  // namespace engine
