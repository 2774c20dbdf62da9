// Components: the behaviour attached to scene objects, with the lifecycle calls the world makes.
//
// Lifecycle of one component (the world's frame decides when):
//   created → Awake (first time its object is active in the hierarchy, even if disabled)
//   → OnEnable (each time it becomes enabled and active) → Start (once, before its first Update,
//   only while enabled) → Update / FixedUpdate / LateUpdate → trigger calls → OnDisable →
//   OnDestroy.
#pragma once

#include <atomic>
#include <cstdint>
#include <string_view>
#include <type_traits>

#include "engine/reflect/type_info.h"
#include "engine/routine.h"

namespace engine {

class GameObject;
class Transform;
class World;
class Collider;

class Component : public Reflected {
  public:
    Component() = default;
    ~Component() override = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    static void Reflect(TypeBuilder<Component>& t);

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const { return *transform_; }
    World& world() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Enabled, awake and its object active in the hierarchy: receiving frame calls.
    bool isActiveAndEnabled() const { return live_; }
    bool started() const { return started_; }
    // destroy() was called on it or its object; it goes at the end of the frame.
    bool destroyPending() const { return destroyPending_; }

    // Lookups on the owning object (see GameObject).
    template <class T>
    T* getComponent() const;

    // Starts a routine owned by this component; its first step runs before this returns.
    RoutineId startRoutine(Routine routine);
    void stopRoutine(RoutineId id);
    void stopAllRoutines();
    // Calls the bindable operation `op` of this component after `delay` seconds of game time.
    void invoke(std::string_view op, float delay);

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The empty frame calls note that they ran, so the world stops walking this component for
    // that call: most components override none of them. An override must therefore not call
    // these base versions (they do nothing anyway).
    virtual void Update() { idleCalls_ |= kIdleUpdate; }
    virtual void FixedUpdate() { idleCalls_ |= kIdleFixedUpdate; }
    virtual void LateUpdate() { idleCalls_ |= kIdleLateUpdate; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    // The application lost (false) or regained (true) the player's attention: the window's focus.
    virtual void OnApplicationFocus(bool /*focused*/) {}
    // The application is about to end (window closed, quit asked for); the last chance to save.
    virtual void OnApplicationQuit() {}

    // Called when a component is destroyed while it is still enabled (engine bookkeeping for
    // subsystems such as colliders); the game overrides the Pascal-case calls instead.
    virtual void engineDisabled() {}

    std::uint64_t creationOrder() const { return seq_; }

    // This component as a T (a component class or an interface it implements), or nullptr.
    // Each component remembers the answers it has given, so that the lookups a frame repeats
    // (every rectangle's parent, every raycast's graphics) cost a bit test, not a dynamic cast.
    template <class T>
    T* as();
    template <class T>
    const T* as() const {
        return const_cast<Component*>(this)->as<T>();
    }

  private:
    friend class World;
    friend class GameObject;

    // Lookup kinds are numbered in the order they are first asked for; the first 64 are
    // remembered per component, any further ones always cast.
    static unsigned newLookupKind();
    template <class T>
    static unsigned lookupKind() {
        static const unsigned kind = newLookupKind();
        return kind;
    }
    std::uint64_t kindsKnown_ = 0;  // bit k: lookup kind k has been asked
    std::uint64_t kindsHeld_ = 0;   // bit k: and this component is one

    GameObject* owner_ = nullptr;  // structural: the owner outlives its components
    // The owner's transform, kept here because the frame's calls reach it all the time and the
    // owner's own line is then not read: an object's transform is made with it and is never
    // replaced or destroyed apart from it.
    Transform* transform_ = nullptr;
    std::uint64_t seq_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool live_ = false;  // OnEnable has run and OnDisable not since
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyPending_ = false;
    bool destroyed_ = false;  // OnDestroy has run
    static constexpr std::uint8_t kIdleUpdate = 1, kIdleFixedUpdate = 2, kIdleLateUpdate = 4;
    std::uint8_t idleCalls_ = 0;  // frame calls found not overridden
    static constexpr std::uint32_t kNoSlot = ~std::uint32_t{0};
    std::uint32_t slot_ = kNoSlot;  // its place in the world's runnable flags, once tracked
};

template <class T>
T* Component::as() {
    if constexpr (std::is_base_of_v<T, Component>) {
        return this;
    } else {
        const unsigned kind = lookupKind<T>();
        if (kind >= 64) return dynamic_cast<T*>(this);
        const std::uint64_t bit = std::uint64_t{1} << kind;
        if (!(kindsKnown_ & bit)) {
            kindsKnown_ |= bit;
            if (dynamic_cast<T*>(this)) kindsHeld_ |= bit;
        }
        if (!(kindsHeld_ & bit)) return nullptr;
        if constexpr (std::is_base_of_v<Component, T>)
            return static_cast<T*>(this);
        else
            return dynamic_cast<T*>(this);
    }
}

}  // namespace engine
