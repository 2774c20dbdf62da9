// The world: every scene object, the frame, scenes and templates, and what components reach
// through it (time, input, log, random numbers, stored settings, data folder, services).
//
// One frame, in this order (frame()); each engine system runs in its slot (system.h):
//   1. advance time (scaled game time, real time);
//   2. physics steps due at the fixed step of 0.02 s, each: pending starts, FixedUpdate, the
//      physics-step tweens, then the physics system's step and its trigger calls;
//   3. input snapshot, then the UI events (layout, pointer presses, drags and releases);
//   4. pending starts (so objects created last frame start before their first Update);
//   5. Update;  6. routines resume;  7. delayed calls;
//   8. animation: tweens, then animators;
//   9. LateUpdate;
//  10. the late pass: camera rig, UI layout, particles, audio;
//  11. end of frame: destructions, then a requested scene load.
// Rendering is the platform's, after frame() returns. A frame or a scene load started from inside
// a frame is refused: it would run phases out of order and free objects under the caller.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/check.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/routine_scheduler.h"
#include "engine/service.h"
#include "engine/settings.h"
#include "engine/system.h"
#include "engine/time.h"

namespace engine {

struct WorldOptions {
    std::filesystem::path dataFolder;  // where settings and save files live; created on first use
    std::uint64_t seed = 1;
    bool echoLog = true;
    bool echoDebug = false;     // debug lines are echoed too (--verbose); they are always kept
    Log::Listener logListener;  // hears every log line as it is written
};

class World {
  public:
    explicit World(WorldOptions options = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world whose frames are running. Only for the static operations the game defines with
    // no receiver (singleton lookups, save files); everything else goes through a component.
    static World& current();
    static World* currentOrNull();

    // ---- objects
    // A new active object, a root unless `parent` is given. Outside a scene build it wakes at once.
    GameObject& createObject(std::string name, Transform* parent = nullptr);
    // Destroys the object (children with it) or the component at the end of this frame: OnDisable,
    // OnDestroy, and from then on handles to it read as none.
    void destroy(GameObject& object);
    void destroy(Component& component);
    // Keeps a root object (and its subtree) when scenes load.
    void dontDestroyOnLoad(GameObject& object);

    // A copy of `original` (a template or a scene object) with its subtree: every registered
    // field carries the original's current value, and references to parts of the original point
    // at the copy's parts. The copy is woken at once if it is active.
    GameObject& instantiate(const GameObject& original, Transform* parent = nullptr);
    GameObject& instantiate(const GameObject& original, const glm::vec3& position,
                            const glm::quat& rotation, Transform* parent = nullptr);

    // Root objects in order: the loaded scene's, then those that survive loads.
    std::vector<GameObject*> roots() const;
    // The roots in that order without making the list: `visit(GameObject*)` answers false to stop.
    template <class Visit>
    void visitRoots(Visit&& visit) const {
        for (GameObject* o : rootOrder_)
            if (!o->survivesLoads() && !visit(o)) return;
        for (GameObject* o : rootOrder_)
            if (o->survivesLoads() && !visit(o)) return;
    }
    // Every live object, in creation order (the engine's lookup order).
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    // How many Start calls have run so far: a frame that ran none finished making nothing.
    std::uint64_t startsRun() const { return startsRun_; }
    // Counts the objects' layer changes, so that what sorts objects by layer (the physics) can
    // tell when it must look at their layers again.
    std::uint64_t layerChanges() const { return layerChanges_; }
    void layerChanged() { ++layerChanges_; }
    // The first active object with the tag, in creation order; nullptr when none.
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    template <class T>
    T* findObjectOfType() const {
        for (const auto& o : objects_)
            if (o->activeInHierarchy() && !o->destroyPending_)
                if (auto* t = o->getComponent<T>(); t && t->isActiveAndEnabled()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> findObjectsOfType() const {
        std::vector<T*> out;
        for (const auto& o : objects_)
            if (o->activeInHierarchy())
                for (T* t : o->getComponents<T>())
                    if (t->isActiveAndEnabled()) out.push_back(t);
        return out;
    }

    // ---- the application around the world
    // Tells every awake component, in creation order, that the window gained or lost focus.
    void applicationFocus(bool focused);
    // Tells every awake component, in creation order, that the application ends. Front ends
    // call it once, when their loop is over, before the settings are flushed.
    void applicationQuit();
    // The game asks to end the application; the front end's loop stops after this frame.
    void requestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // ---- building scenes and templates whole
    // While a build is open, new objects are not woken; closing it wakes the built roots in
    // document order. Builds nest; only the outermost close wakes.
    void beginBuild();
    void endBuild();
    bool building() const { return buildDepth_ > 0; }

    // ---- templates
    // A template object, made (inactive in every scene, never updated) by `make` on first use.
    using TemplateMaker = std::function<void(World&, GameObject& root)>;
    void registerTemplate(std::string name, TemplateMaker make);
    // The named template, building it on first use; nullptr when no such template exists.
    GameObject* findTemplate(const std::string& name);
    // A new, empty template root (for loaders).
    GameObject& createTemplateRoot(std::string name);
    using TemplateLoader = std::function<GameObject*(World&, const std::string& name)>;
    void setTemplateLoader(TemplateLoader loader) { templateLoader_ = std::move(loader); }

    // ---- scenes
    using SceneBuilder = std::function<void(World&)>;
    void registerScene(std::string name, SceneBuilder build);
    // Fallback for names no builder is registered for (the scene-file reader): answers a builder
    // for a scene it has read and checked, or an empty one with `error` set. Checking before
    // building lets a bad scene be refused while the running one stays as it was.
    using SceneLoader = std::function<SceneBuilder(const std::string& name, std::string& error)>;
    void setSceneLoader(SceneLoader loader) { sceneLoader_ = std::move(loader); }
    // With the scene loader: answers sceneHolds for the names it serves, from what its own
    // check of the scene saw, so the scene is not built once more just to be asked about.
    using SceneHolds = std::function<bool(const std::string& name, const TypeInfo& type)>;
    void setSceneHolds(SceneHolds holds) { sceneHolds_ = std::move(holds); }
    bool sceneExists(const std::string& name) const;
    // True when the scene builds and one of its objects carries a component registered as
    // `typeName`: a scene can be told for what it is before the running one is replaced. The
    // scene is built in a scratch world that never wakes, so nothing of it runs.
    bool sceneHolds(const std::string& name, const std::string& typeName) const;
    // Loads the scene at the end of this frame, after the destructions.
    void loadScene(std::string name);
    // Loads now (start-up, tools, between frames). Answers false, logging why, when the scene does
    // not exist or fails, or when called from inside a frame (loadScene() is the way there).
    bool loadSceneNow(const std::string& name);
    const std::string& sceneName() const { return sceneName_; }

    // ---- the frame
    // One frame of `realDelta` seconds, in the order at the top of this file. Refused, with an
    // error logged, when called from inside a frame.
    void frame(float realDelta);
    bool inFrame() const { return inFrame_; }

    // ---- services
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Input& input() { return input_; }
    Log& log() { return log_; }
    Random& random() { return random_; }
    Settings& settings() { return settings_; }
    // The data folder, created if it does not exist yet.
    const std::filesystem::path& dataFolder();

    // The engine frame system of type S (one per FrameSlot), created on first use.
    template <class S>
    S& system() {
        static_assert(std::is_base_of_v<System, S>,
                      "not a frame system: services are reached through service<S>()");
        auto& slot = systems_[static_cast<std::size_t>(S::kSlot)];
        if (!slot) slot = std::make_unique<S>(*this);
        System& held = *slot;
        // Asked on every collider and body enabled: the exact type is told first, at the cost of
        // a compare, where the cast alone climbs the system's bases each time.
        HOLDFAST_ASSERT(typeid(held) == typeid(S) || dynamic_cast<S*>(&held),
                        "two frame systems claim one slot");
        return static_cast<S&>(held);
    }
    template <class S>
    S* findSystem() const {
        static_assert(std::is_base_of_v<System, S>,
                      "not a frame system: services are reached through findService<S>()");
        return dynamic_cast<S*>(systems_[static_cast<std::size_t>(S::kSlot)].get());
    }

    // The service of type S, created on first use.
    template <class S>
    S& service() {
        static_assert(std::is_base_of_v<Service, S>, "not a service");
        if (S* s = findService<S>()) return *s;
        services_.push_back(std::make_unique<S>(*this));
        return static_cast<S&>(*services_.back());
    }
    template <class S>
    S* findService() const {
        static_assert(std::is_base_of_v<Service, S>, "not a service");
        for (const auto& s : services_)
            if (auto* p = dynamic_cast<S*>(s.get())) return p;
        return nullptr;
    }

    RoutineScheduler& routines() { return routines_; }
    // Calls `op` on `target` after `delay` seconds of game time (Component::invoke).
    void invokeLater(Component& target, std::string op, float delay);

  private:
    friend class GameObject;
    friend class Component;
    friend class Transform;

    void adopt(std::unique_ptr<GameObject> object, Transform* parent);
    void attachComponent(GameObject& object, std::unique_ptr<Component> c);
    void refreshActive(GameObject& object);  // recompute the subtree's active flags and wake/sleep
    void wakeComponent(Component& c);
    void setComponentLive(Component& c, bool live);
    void refreshRunnable(const Component& c) {
        if (c.slot_ != Component::kNoSlot) runnable_[c.slot_] = c.live_ && c.started_;
    }
    void queueStart(Component& c);
    void runPendingStarts();
    void advanceTime(float realDelta);
    void runPhysicsSteps();
    void runFixedStep();
    void runDelayedCalls();
    void track(Component* c);  // a new live-world component joins the store and the call lists
    void releaseSlots();       // frees the slots of the components about to leave the store
    // Calls the frame call `Call` names (Update, FixedUpdate or LateUpdate) on every live,
    // started component of its list that existed when the pass began, in creation order; an
    // exception is logged against the component and the pass goes on. Components found not to
    // override the call leave the list as it is walked.
    struct UpdateCall;
    struct FixedUpdateCall;
    struct LateUpdateCall;
    template <class Call>
    void callEachLive();
    // Runs `hook` on the system in `slot`, if the world has one.
    template <class F>
    void runSystem(FrameSlot slot, F&& hook) {
        if (System* s = systems_[static_cast<std::size_t>(slot)].get()) hook(*s);
    }
    void endOfFrame();
    bool switchScene(const std::string& name);
    void carryOutDestructions();
    void destroyNow(GameObject& object);
    void destroyComponentNow(Component& c);
    void unloadScene();
    bool buildScene(const std::string& name);
    GameObject& copyTree(const GameObject& original, Transform* parent, CloneMap& map,
                         std::vector<std::pair<const Component*, Component*>>& pairs);

    WorldOptions options_;
    Log log_;
    Time time_;
    Input input_;
    Random random_;
    Settings settings_;
    std::filesystem::path dataFolder_;
    bool dataFolderMade_ = false;

    std::vector<std::unique_ptr<GameObject>> objects_;  // creation order
    std::vector<GameObject*> rootOrder_;                // roots in order, survivors included
    std::vector<Component*> components_;                // every component, creation order
    // Every tracked component has a slot; slot-indexed, so a frame call's walk reads one small
    // array to skip what cannot run (inactive pooled objects are most of a scene) instead of
    // touching each component.
    std::vector<Component*> slotted_;
    std::vector<std::uint8_t> runnable_;  // live and started
    std::vector<std::uint32_t> freeSlots_;
    // The slots each frame call may still reach, creation order (subsets of components_).
    std::vector<std::uint32_t> updaters_, fixedUpdaters_, lateUpdaters_;
    std::vector<Component*> pendingStarts_;
    std::vector<Handle<GameObject>> destroyQueue_;
    std::vector<Handle<Component>> componentDestroyQueue_;
    std::uint64_t nextSeq_ = 1;
    int buildDepth_ = 0;
    std::vector<GameObject*> builtRoots_;
    // Spare buffers, kept so the frame's starts and copies reuse what they grew.
    std::vector<Component*> startBatch_;
    std::vector<Transform*> activeWalk_;  // refreshActive's copies of the children it walks
    std::uint64_t startsRun_ = 0;
    std::uint64_t layerChanges_ = 0;
    std::vector<Handle<GameObject>> builtScratch_;
    struct CopyScratch {
        CloneMap map;
        std::vector<std::pair<const Component*, Component*>> pairs;
        std::vector<GameObject*> tree;
    };
    CopyScratch copyScratch_;

    std::map<std::string, TemplateMaker> templateMakers_;
    std::map<std::string, std::unique_ptr<GameObject>> templates_;
    TemplateLoader templateLoader_;

    std::map<std::string, SceneBuilder> sceneBuilders_;
    SceneLoader sceneLoader_;
    SceneHolds sceneHolds_;
    std::string sceneName_;
    std::string pendingScene_;
    bool scenePending_ = false;
    bool quitRequested_ = false;

    RoutineScheduler routines_;
    struct DelayedCall {
        Handle<Component> target;
        std::string op;
        double at;
        std::int64_t frame;
    };
    std::vector<DelayedCall> delayedCalls_;
    std::array<std::unique_ptr<System>, static_cast<std::size_t>(FrameSlot::Count)> systems_;
    std::vector<std::unique_ptr<Service>> services_;
    double fixedAccumulator_ = 0;
    bool inFrame_ = false;
    World* previousCurrent_ = nullptr;
};

}  // namespace engine
