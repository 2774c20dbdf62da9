// The world's object store, lifecycle dispatch, frame phases, scenes and templates.
#include "engine/world.h"

#include <algorithm>

namespace engine {

namespace {
// Keeps a world's objects and components, drives them through each frame, and builds, copies and
// frees them. Scene objects enter through adopt and components through attachComponent; both lead
// to wakeComponent and setComponentLive, which run Awake and OnEnable and queue Start for the next
// runPendingStarts. An open build holds that waking back until the outermost endBuild. Destroying
// only marks and queues, and carryOutDestructions later runs the handlers and frees memory, so the
// plain pointers used during a frame's passes stay valid. The pointer below names the world that
// static callers reach.
World* g_current = nullptr;

// Out of line and cold, so that the guard round every call holds nothing for it: the frame
// calls' walk keeps its counters in registers across its calls.
[[gnu::cold, gnu::noinline]] void logThrown(Log& log, const Component& c, const char* what,
                                            const std::exception& e) {
    log.errorf("{} in {}.{}: {}", "exception", c.gameObject().name(), what, e.what());
}

// A component's exception is the game's bug, not the frame's: log it and go on with the others,
// as a player would rather see the game carry on.
template <class F>
void guarded(Log& log, const Component& c, const char* what, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        logThrown(log, c, what, e);
    }
}
}  // namespace

// Becomes the current world and remembers the one before it, so a short-lived world, such as the
// scratch one in sceneHolds, can hand the place back when it is destroyed. Settings are opened
// only when a data folder is given.
World::World(WorldOptions options)
    : options_(std::move(options)),
      log_(options_.echoLog, options_.echoDebug),
      random_(options_.seed) {
    log_.setListener(options_.logListener);
    previousCurrent_ = g_current;
    g_current = this;
    if (!options_.dataFolder.empty()) settings_.open(options_.dataFolder / "settings.json", log_);
}

World::~World() {
    // Tear down without lifecycle calls: the process, or the test, is done with this world.
    routines_.clear();
    delayedCalls_.clear();
    for (auto& s : systems_) s.reset();
    services_.clear();
    components_.clear();
    updaters_.clear();
    fixedUpdaters_.clear();
    lateUpdaters_.clear();
    slotted_.clear();
    runnable_.clear();
    freeSlots_.clear();
    pendingStarts_.clear();
    objects_.clear();
    templates_.clear();
    if (g_current == this) g_current = previousCurrent_;
}

World& World::current() {
    if (!g_current) throw std::logic_error("no world is running");
    return *g_current;
}
World* World::currentOrNull() {
    return g_current;
}

// Creation is tried once per world: the flag is set even when it fails, so the error is logged
// once and later calls just return the path. With no folder configured the path is empty.
const std::filesystem::path& World::dataFolder() {
    if (!dataFolderMade_ && !options_.dataFolder.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(options_.dataFolder, ec);
        if (ec)
            log_.errorf("cannot create the data folder {}: {}", options_.dataFolder.string(),
                        ec.message());
        dataFolderMade_ = true;
    }
    dataFolder_ = options_.dataFolder;
    return dataFolder_;
}

// ---------------------------------------------------------------- objects

GameObject& World::createObject(std::string name, Transform* parent) {
    auto object = std::make_unique<GameObject>(*this, std::move(name));
    // The reference is taken before ownership moves on; the object lives on the heap, so it stays
    // good however the owning list grows.
    GameObject& ref = *object;
    adopt(std::move(object), parent);
    return ref;
}

void World::adopt(std::unique_ptr<GameObject> object, Transform* parent) {
    GameObject& o = *object;
    o.registered_ = true;
    if (parent) {
        o.template_ = parent->gameObject().template_;
        o.transform_->parent_ = parent;
        parent->children_.push_back(o.transform_);
    }
    if (o.template_) {
        templates_.emplace("#" + std::to_string(nextSeq_++), std::move(object));
    } else {
        for (auto& c : o.components_) track(c.get());
        objects_.push_back(std::move(object));
        if (!parent) rootOrder_.push_back(&o);
        if (building()) builtRoots_.push_back(&o);
    }
    refreshActive(o);
}

void World::attachComponent(GameObject& o, std::unique_ptr<Component> c) {
    Component& ref = *c;
    ref.owner_ = &o;
    ref.transform_ = o.transform_;
    ref.seq_ = nextSeq_++;
    o.components_.push_back(std::move(c));
    if (!o.registered_ || o.template_) return;  // adopt() registers an object's first components
    track(&ref);
    if (o.activeInHierarchy_ && !building()) wakeComponent(ref);
}

void World::refreshActive(GameObject& o) {
    Transform* parent = o.transform_->parent_;
    bool want = !o.template_ && o.activeSelf_ &&
                (parent == nullptr || parent->gameObject().activeInHierarchy_);
    if (want == o.activeInHierarchy_) return;
    o.activeInHierarchy_ = want;
    if (!building()) {
        // A pooled object's components have gone cold while it slept, and each one's turn ends
        // in a handler too long for the next one's load to start early: ask for them all now.
        for (const auto& c : o.components_) {
            __builtin_prefetch(c.get());
            __builtin_prefetch(&c->live_);
        }
        if (want) {
            for (std::size_t i = 0; i < o.components_.size() && o.activeInHierarchy_; ++i)
                wakeComponent(*o.components_[i]);
        } else {
            for (std::size_t i = 0; i < o.components_.size(); ++i) {
                routines_.stopAll(*o.components_[i]);
                setComponentLive(*o.components_[i], false);
            }
        }
    }
    // Children follow, from a copy of the list, since a handler may re-parent while we walk.
    // The copies of one walk share a buffer, each past its parent's (indices: a deeper level may
    // grow it), so a pooled object with children going on and off allocates nothing.
    const auto& children = o.transform_->children_;
    if (children.empty()) return;
    const std::size_t from = activeWalk_.size();
    activeWalk_.insert(activeWalk_.end(), children.begin(), children.end());
    const std::size_t to = activeWalk_.size();
    for (std::size_t i = from; i < to; ++i)
        if (Transform* child = activeWalk_[i]; child->parent_ == o.transform_)
            refreshActive(child->gameObject());
    activeWalk_.resize(from);
}

// Awake runs once, at the first waking on an active object, even if the component is disabled;
// OnEnable also needs it enabled. The flag is set before the call so a nested waking cannot run
// Awake twice, and the state is read after it because Awake may have changed it.
void World::wakeComponent(Component& c) {
    if (c.destroyed_) return;
    if (!c.awoken_) {
        c.awoken_ = true;
        guarded(log_, c, "Awake", [&] { c.Awake(); });
    }
    if (c.enabled_ && c.owner_->activeInHierarchy_) setComponentLive(c, true);
}

void World::setComponentLive(Component& c, bool live) {
    if (c.live_ == live) return;
    c.live_ = live;
    refreshRunnable(c);
    if (live) {
        guarded(log_, c, "OnEnable", [&] { c.OnEnable(); });
        if (c.live_) queueStart(c);
    } else {
        guarded(log_, c, "OnDisable", [&] { c.OnDisable(); });
    }
}

// Two flags guard the queue: a component starts once in its life and is in the queue at most once
// at a time.
void World::queueStart(Component& c) {
    if (c.started_ || c.startQueued_) return;
    c.startQueued_ = true;
    pendingStarts_.push_back(&c);
}

void World::runPendingStarts() {
    // The batch takes the spare buffer and hands its own back, so starting allocates nothing once
    // both have grown; a start run inside a Start simply finds the spare taken.
    std::vector<Component*> batch;
    batch.swap(startBatch_);
    while (!pendingStarts_.empty()) {
        batch.clear();
        batch.swap(pendingStarts_);
        std::sort(batch.begin(), batch.end(),
                  [](const Component* a, const Component* b) { return a->seq_ < b->seq_; });
        for (Component* c : batch) {
            c->startQueued_ = false;
            // A component disabled before its turn starts when it is next enabled.
            if (!c->live_ || c->started_ || c->destroyPending_) continue;
            c->started_ = true;
            refreshRunnable(*c);
            ++startsRun_;
            guarded(log_, *c, "Start", [&] { c->Start(); });
        }
    }
    batch.clear();
    if (batch.capacity() > startBatch_.capacity()) batch.swap(startBatch_);
}

void World::destroy(GameObject& object) {
    if (object.destroyPending_ || object.template_) {
        if (object.template_) log_.error("a template cannot be destroyed");
        return;
    }
    // The whole subtree is marked at once, but only its top is queued, since destroyNow walks the
    // children itself. A later destroy call on a marked child then returns early.
    std::vector<GameObject*> stack{&object};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        o->destroyPending_ = true;
        for (auto& c : o->components_) c->destroyPending_ = true;
        for (Transform* t : o->transform_->children_) stack.push_back(&t->gameObject());
    }
    destroyQueue_.emplace_back(&object);
}

void World::destroy(Component& c) {
    if (&c == c.owner_->transform_) {
        log_.error("a transform cannot be destroyed apart from its object");
        return;
    }
    if (c.destroyPending_) return;
    c.destroyPending_ = true;
    componentDestroyQueue_.emplace_back(&c);
}

void World::dontDestroyOnLoad(GameObject& object) {
    Transform* root = object.transform().root();
    // The mark goes on the root even when a child is passed, because unloadScene looks only at
    // roots.
    root->gameObject().survives_ = true;
}

// Runs OnDisable if the component was live, then OnDestroy if it ever woke. Its life is released
// last, so handles still find it inside those handlers; the memory stays until
// carryOutDestructions compacts the lists.
void World::destroyComponentNow(Component& c) {
    routines_.stopAll(c);
    setComponentLive(c, false);
    if (c.awoken_ && !c.destroyed_) guarded(log_, c, "OnDestroy", [&] { c.OnDestroy(); });
    c.destroyed_ = true;
    c.engineDisabled();
    c.releaseLife();
}

void World::destroyNow(GameObject& object) {
    if (!object.alive()) return;
    // Preorder list of the subtree, taken before any handler can re-parent.
    std::vector<GameObject*> tree{&object};
    for (std::size_t i = 0; i < tree.size(); ++i)
        for (Transform* t : tree[i]->transform_->children_) tree.push_back(&t->gameObject());
    for (GameObject* o : tree) {
        o->destroyPending_ = true;
        for (auto& c : o->components_) {
            c->destroyPending_ = true;
            routines_.stopAll(*c);
            setComponentLive(*c, false);
        }
    }
    for (GameObject* o : tree)
        for (auto& c : o->components_)
            if (c->awoken_ && !c->destroyed_) {
                c->destroyed_ = true;
                guarded(log_, *c, "OnDestroy", [&] { c->OnDestroy(); });
            }
    for (GameObject* o : tree) {
        for (auto& c : o->components_) {
            c->destroyed_ = true;
            c->engineDisabled();
            c->releaseLife();
        }
        o->activeInHierarchy_ = false;
        o->releaseLife();
    }
    // Unlink the subtree's root from its parent; the subtree's own links die with it.
    Transform* parent = object.transform_->parent_;
    if (parent) {
        auto& siblings = parent->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), object.transform_),
                       siblings.end());
        object.transform_->parent_ = nullptr;
        object.transform_->forgetWorldRotation();
    }
}

void World::carryOutDestructions() {
    bool any = false;
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        any = true;
        auto components = std::move(componentDestroyQueue_);
        componentDestroyQueue_.clear();
        for (auto& h : components)
            if (Component* c = h.get()) destroyComponentNow(*c);
        auto objects = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& h : objects)
            if (GameObject* o = h.get()) destroyNow(*o);
        // Hand the grown buffers back unless a destruction queued more meanwhile.
        if (componentDestroyQueue_.empty()) {
            components.clear();
            componentDestroyQueue_.swap(components);
        }
        if (destroyQueue_.empty()) {
            objects.clear();
            destroyQueue_.swap(objects);
        }
    }
    if (!any) return;
    // Compact once: lists first (they hold plain pointers), then free the objects.
    auto dead = [](const Component* c) { return !c->alive(); };
    auto deadSlot = [this](std::uint32_t slot) { return !slotted_[slot]->alive(); };
    std::erase_if(updaters_, deadSlot);
    std::erase_if(fixedUpdaters_, deadSlot);
    std::erase_if(lateUpdaters_, deadSlot);
    releaseSlots();
    std::erase_if(components_, dead);
    std::erase_if(pendingStarts_, dead);
    std::erase_if(rootOrder_, [](const GameObject* o) { return !o->alive(); });
    for (auto& o : objects_)
        std::erase_if(o->components_, [](const auto& c) { return !c->alive(); });
    std::erase_if(objects_, [](const auto& o) { return !o->alive(); });
}

// ---------------------------------------------------------------- building and copying

void World::beginBuild() {
    ++buildDepth_;
}

void World::endBuild() {
    if (buildDepth_ == 0) throw std::logic_error("endBuild without beginBuild");
    if (--buildDepth_ > 0) return;
    std::vector<Handle<GameObject>> built;
    built.swap(builtScratch_);
    built.assign(builtRoots_.begin(), builtRoots_.end());
    builtRoots_.clear();
    struct GiveBack {
        std::vector<Handle<GameObject>>& from;
        std::vector<Handle<GameObject>>& to;
        ~GiveBack() {
            from.clear();
            if (from.capacity() > to.capacity()) from.swap(to);
        }
    } giveBack{built, builtScratch_};
    for (auto& h : built) {
        GameObject* o = h.get();
        if (!o || !o->activeInHierarchy_) continue;
        for (std::size_t i = 0; i < o->components_.size() && o->activeInHierarchy_; ++i)
            wakeComponent(*o->components_[i]);
    }
}

// Creates the objects and components of the copy without their field values. It fills the map from
// original to copy and lists the component pairs, so that instantiate can copy fields once every
// part exists. The caller must hold a build open, or components would wake with default values.
GameObject& World::copyTree(const GameObject& original, Transform* parent, CloneMap& map,
                            std::vector<std::pair<const Component*, Component*>>& pairs) {
    GameObject& copy = createObject(original.name_, parent);
    copy.tag_ = original.tag_;
    copy.layer_ = original.layer_;
    copy.activeSelf_ = original.activeSelf_;
    Transform& t = *copy.transform_;
    const Transform& s = *original.transform_;
    t.localPosition_ = s.localPosition_;
    t.localRotation_ = s.localRotation_;
    t.localScale_ = s.localScale_;
    // The local pose was written straight into the fields, so the transform has to be told that it
    // changed.
    t.markDirty();
    map.add(&original, &copy);
    map.add(&s, &t);
    for (const auto& c : original.components_) {
        // The new object already has its own transform, filled in above.
        if (c.get() == original.transform_) continue;
        const TypeInfo& type = c->typeInfo();
        if (!type.create) throw std::logic_error("cannot copy component " + type.name);
        Component& made = copy.addComponent(type);
        made.enabled_ = c->enabled_;
        map.add(c.get(), &made);
        pairs.emplace_back(c.get(), &made);
    }
    for (Transform* child : s.children_) copyTree(child->gameObject(), &t, map, pairs);
    return copy;
}

GameObject& World::instantiate(const GameObject& original, Transform* parent) {
    beginBuild();
    // The copy's working lists come from the world's spares and go back to them, so copying a
    // template allocates only what the copy itself is made of.
    CopyScratch scratch;
    std::swap(scratch, copyScratch_);
    struct GiveBack {
        CopyScratch& from;
        CopyScratch& to;
        ~GiveBack() {
            from.map.clear();
            from.pairs.clear();
            from.tree.clear();
            std::swap(from, to);
        }
    } giveBack{scratch, copyScratch_};
    CloneMap& map = scratch.map;
    auto& pairs = scratch.pairs;
    GameObject* root = nullptr;
    try {
        root = &copyTree(original, parent, map, pairs);
        map.seal();
        for (auto& [src, dst] : pairs)
            for (const FieldInfo& f : src->typeInfo().fields)
                if (!f.readOnly) f.copy(*src, *dst, map);
    } catch (...) {
        endBuild();
        throw;
    }
    // Active flags were copied without walking; settle them before waking.
    std::vector<GameObject*>& tree = scratch.tree;
    tree.push_back(root);
    for (std::size_t i = 0; i < tree.size(); ++i) {
        tree[i]->activeInHierarchy_ = false;
        for (Transform* c : tree[i]->transform_->children_) tree.push_back(&c->gameObject());
    }
    for (GameObject* o : tree) {
        Transform* p = o->transform_->parent_;
        o->activeInHierarchy_ = o->activeSelf_ && (!p || p->gameObject().activeInHierarchy_);
    }
    endBuild();
    return *root;
}

GameObject& World::instantiate(const GameObject& original, const glm::vec3& position,
                               const glm::quat& rotation, Transform* parent) {
    // The pose must be in place before the copy wakes, so copy inside one build.
    beginBuild();
    GameObject* copy = nullptr;
    try {
        // With no other build open the depth goes 1, 2, 1 around this call, so the inner endBuild
        // wakes nothing.
        copy = &instantiate(original, parent);
        copy->transform().setPosition(position);
        copy->transform().setRotation(rotation);
    } catch (...) {
        endBuild();
        throw;
    }
    endBuild();
    return *copy;
}

// ---------------------------------------------------------------- lookups

std::vector<GameObject*> World::roots() const {
    std::vector<GameObject*> out;
    visitRoots([&out](GameObject* o) {
        out.push_back(o);
        return true;
    });
    return out;
}

GameObject* World::findWithTag(std::string_view tag) const {
    // An object marked for destruction still matches until destroyNow clears its active flag.
    for (const auto& o : objects_)
        if (o->activeInHierarchy_ && o->tag_ == tag) return o.get();
    return nullptr;
}

std::vector<GameObject*> World::findAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (const auto& o : objects_)
        if (o->activeInHierarchy_ && o->tag_ == tag) out.push_back(o.get());
    return out;
}

// ---------------------------------------------------------------- templates

void World::registerTemplate(std::string name, TemplateMaker make) {
    templateMakers_[std::move(name)] = std::move(make);
}

GameObject& World::createTemplateRoot(std::string name) {
    auto object = std::make_unique<GameObject>(*this, name);
    object->template_ = true;
    GameObject& ref = *object;
    // A template already stored under this name is replaced and freed.
    templates_[name] = std::move(object);
    return ref;
}

// Looks among built templates, then registered makers, then the loader. The root is stored before
// its maker runs, so a maker that asks for its own name gets the unfinished root instead of
// recursing.
GameObject* World::findTemplate(const std::string& name) {
    if (auto it = templates_.find(name); it != templates_.end()) return it->second.get();
    if (auto it = templateMakers_.find(name); it != templateMakers_.end()) {
        GameObject& root = createTemplateRoot(name);
        it->second(*this, root);
        return &root;
    }
    if (templateLoader_) return templateLoader_(*this, name);
    return nullptr;
}

// ---------------------------------------------------------------- scenes

void World::registerScene(std::string name, SceneBuilder build) {
    sceneBuilders_[std::move(name)] = std::move(build);
}

bool World::sceneExists(const std::string& name) const {
    // A registered builder is enough for a yes, without trying it; otherwise the loader must
    // produce a builder, and its error text is dropped.
    if (sceneBuilders_.count(name)) return true;
    if (!sceneLoader_) return false;
    std::string error;
    return static_cast<bool>(sceneLoader_(name, error));
}

bool World::sceneHolds(const std::string& name, const std::string& typeName) const {
    const TypeInfo* type = TypeRegistry::instance().find(typeName);
    if (!type || !type->isInstance) return false;
    SceneBuilder build;
    if (auto it = sceneBuilders_.find(name); it != sceneBuilders_.end()) {
        build = it->second;
    } else if (sceneHolds_) {
        return sceneHolds_(name, *type);
    } else if (sceneLoader_) {
        std::string error;
        build = sceneLoader_(name, error);
    }
    if (!build) return false;
    WorldOptions options;
    options.echoLog = false;
    World scratch(options);
    scratch.beginBuild();
    try {
        build(scratch);
    } catch (const std::exception&) {
        return false;
    }
    for (const auto& object : scratch.objects())
        for (const auto& component : object->components())
            if (type->isInstance(*component)) return true;
    return false;
}

void World::loadScene(std::string name) {
    // Only the request is stored; a second one before the frame's end replaces the first.
    pendingScene_ = std::move(name);
    scenePending_ = true;
}

void World::unloadScene() {
    for (GameObject* o : roots())
        if (!o->survives_) destroy(*o);
    // Carried out at once, so the old scene's handlers have run and its memory is free before the
    // next scene is built.
    carryOutDestructions();
}

bool World::loadSceneNow(const std::string& name) {
    if (inFrame_) {
        log_.errorf(
            "cannot load scene {} from inside a frame: use loadScene, which loads at the "
            "frame's end",
            name);
        return false;
    }
    return switchScene(name);
}

// The builder is found before anything is unloaded, so an unknown or unreadable scene leaves the
// running one untouched.
bool World::switchScene(const std::string& name) {
    SceneBuilder build;
    if (auto it = sceneBuilders_.find(name); it != sceneBuilders_.end()) {
        build = it->second;
    } else if (sceneLoader_) {
        std::string error;
        build = sceneLoader_(name, error);
        if (!build) {
            log_.errorf("cannot load scene {}: {}", name, error);
            return false;
        }
    } else {
        log_.errorf("cannot load scene {}: no such scene", name);
        return false;
    }
    unloadScene();
    // Set before building, so the builder and the components it wakes already read the new name.
    sceneName_ = name;
    beginBuild();
    try {
        build(*this);
    } catch (const std::exception& e) {
        log_.errorf("scene {} failed while building: {}", name, e.what());
    }
    // Outside the try block, so the build closes whether or not the builder threw.
    endBuild();
    return true;
}

// ---------------------------------------------------------------- the frame

namespace {
// Marks the world as inside a frame for as long as the frame runs, exceptions included.
class FrameScope {
  public:
    explicit FrameScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~FrameScope() { flag_ = false; }
    // A copy would clear the flag when it died, while the frame was still running.
    FrameScope(const FrameScope&) = delete;
    FrameScope& operator=(const FrameScope&) = delete;

  private:
    bool& flag_;
};
}  // namespace

void World::frame(float realDelta) {
    if (inFrame_) {
        log_.error("a frame was started from inside a frame; refused");
        return;
    }
    FrameScope scope(inFrame_);
    g_current = this;
    advanceTime(realDelta);
    runPhysicsSteps();

    // The frame sees one consistent set of touches, and the UI takes its events first.
    input_.snapshot();
    runSystem(FrameSlot::UiEvents, [](System& s) { s.afterInput(); });

    // Components created since the last pass start before their first Update.
    runPendingStarts();
    callEachLive<UpdateCall>();

    // Routines and delayed calls see this frame's Update results.
    routines_.resume(time_, log_);
    runDelayedCalls();

    // Animation after the game logic, so a tween started this frame begins from this frame.
    const float dt = time_.deltaTime;
    runSystem(FrameSlot::Tweens, [&](System& s) { s.advance(dt, realDelta); });
    runSystem(FrameSlot::Animators, [&](System& s) { s.advance(dt, realDelta); });

    // LateUpdate: followers read final positions.
    callEachLive<LateUpdateCall>();

    // The late pass reads where everything ended up this frame.
    runSystem(FrameSlot::CameraRig, [&](System& s) { s.lateAdvance(dt, realDelta); });
    runSystem(FrameSlot::UiEvents, [&](System& s) { s.lateAdvance(dt, realDelta); });
    runSystem(FrameSlot::Particles, [&](System& s) { s.lateAdvance(dt, realDelta); });
    runSystem(FrameSlot::Audio, [&](System& s) { s.lateAdvance(dt, realDelta); });

    // Destructions last, so every handle stayed valid for the whole frame.
    endOfFrame();
}

void World::advanceTime(float realDelta) {
    time_.frameCount++;
    time_.realDeltaTime = realDelta;
    time_.realTime += realDelta;
    // Written as a negated range test so that a NaN fails it too. Both -1 and NaN become 0, and a
    // value above the limit becomes the limit.
    if (!(time_.timeScale >= 0.0f && time_.timeScale <= Time::kMaxTimeScale)) {
        const float wanted = time_.timeScale;
        time_.timeScale = wanted > Time::kMaxTimeScale ? Time::kMaxTimeScale : 0.0f;
        log_.warningf("time scale {} is outside 0 to {}; using {}", wanted, Time::kMaxTimeScale,
                      time_.timeScale);
    }
    // Worked out once per frame: a real delta of 0.02 at scale 0.5 gives 0.01. A scale changed
    // during Update counts from the next frame.
    time_.deltaTime = realDelta * time_.timeScale;
    time_.time += time_.deltaTime;
}

void World::runPhysicsSteps() {
    // A fixed rate, so contacts do not depend on the frame rate.
    fixedAccumulator_ += time_.deltaTime;
    // The remainder carries over: with steps of 0.02, a total of 0.05 runs two steps and leaves
    // 0.01, unless the cap comes first. The small tolerance lets a sum that rounding left just
    // under a full step still count.
    for (int steps = 0; fixedAccumulator_ >= Time::kFixedDelta - 1e-7; ++steps) {
        // Past the cap the backlog is dropped, so game time slips against physics instead of slow
        // frames piling up ever more steps.
        if (steps == Time::kMostFixedSteps) {
            fixedAccumulator_ = 0;
            break;
        }
        fixedAccumulator_ -= Time::kFixedDelta;
        runFixedStep();
    }
}

void World::track(Component* c) {
    std::uint32_t slot = 0;
    if (freeSlots_.empty()) {
        slot = static_cast<std::uint32_t>(slotted_.size());
        slotted_.push_back(c);
        runnable_.push_back(0);
    } else {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
        slotted_[slot] = c;
    }
    c->slot_ = slot;
    refreshRunnable(*c);
    components_.push_back(c);
    updaters_.push_back(slot);
    fixedUpdaters_.push_back(slot);
    lateUpdaters_.push_back(slot);
}

void World::releaseSlots() {
    for (Component* c : components_) {
        if (c->alive()) continue;
        slotted_[c->slot_] = nullptr;
        runnable_[c->slot_] = 0;
        freeSlots_.push_back(c->slot_);
        c->slot_ = Component::kNoSlot;
    }
}

// Each frame call's walk knows its call, list and name at compile time, so that it calls through
// the virtual table directly and keeps none of them in a register across its calls.
struct World::UpdateCall {
    static constexpr auto call = &Component::Update;
    static constexpr std::uint8_t idleBit = Component::kIdleUpdate;
    static constexpr auto list = &World::updaters_;
    static constexpr const char* name = "Update";
};
struct World::FixedUpdateCall {
    static constexpr auto call = &Component::FixedUpdate;
    static constexpr std::uint8_t idleBit = Component::kIdleFixedUpdate;
    static constexpr auto list = &World::fixedUpdaters_;
    static constexpr const char* name = "FixedUpdate";
};
struct World::LateUpdateCall {
    static constexpr auto call = &Component::LateUpdate;
    static constexpr std::uint8_t idleBit = Component::kIdleLateUpdate;
    static constexpr auto list = &World::lateUpdaters_;
    static constexpr const char* name = "LateUpdate";
};

template <class Call>
void World::callEachLive() {
    constexpr auto call = Call::call;
    constexpr std::uint8_t idleBit = Call::idleBit;
    std::vector<std::uint32_t>& list = this->*Call::list;
    // Components added during the pass wait for the next one. The list is compacted as it is
    // walked: a call may append to it (so indices, not iterators), never shorten it, since
    // destructions wait for the end of the frame. The runnable flag is read at each entry's
    // turn, so a component woken or put to sleep by an earlier call is seen as it is now. Only a
    // call can show that it is not overridden, so one that did not run keeps its place.
    const std::size_t n = list.size();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < n; ++i) {
        std::uint32_t slot = list[i];
        if (!runnable_[slot]) {
            // The run of entries that cannot be called is walked through plain pointers: no
            // call happens in it, so neither array can move under it.
            std::uint32_t* slots = list.data();
            const std::uint8_t* runnable = runnable_.data();
            if (kept == i) {
                // Nothing has left the list in this pass yet (the usual case: an entry leaves
                // once in its life), so the run stays where it stands. A pool's sleepers come in
                // long runs: four are looked at together while all four sleep.
                ++i;
                while (i + 4 <= n && !(runnable[slots[i]] | runnable[slots[i + 1]] |
                                       runnable[slots[i + 2]] | runnable[slots[i + 3]]))
                    i += 4;
                while (i < n && !runnable[slots[i]]) ++i;
                kept = i;
            } else {
                slots[kept++] = slot;
                while (++i < n && !runnable[slots[i]]) slots[kept++] = slots[i];
            }
            if (i == n) break;
            slot = slots[i];
        }
        // A crowd of scripts lies all over the heap: the component a few entries on is asked
        // for now (its table pointer and the fields after the base), so that it has come in by
        // its turn. Eight on, since a walk step is short next to the time a line takes to come.
        constexpr std::size_t kAhead = 8;
        if (i + kAhead < n) {
            const auto* next = reinterpret_cast<const char*>(slotted_[list[i + kAhead]]);
            __builtin_prefetch(next);
            __builtin_prefetch(next + sizeof(Component));
        }
        Component* c = slotted_[slot];
        guarded(log_, *c, Call::name, [c] { (c->*call)(); });
        // The component's own slot (which only the end of the frame changes) stands for the
        // entry afterwards, so the pass keeps fewer values alive across each call.
        if (!(c->idleCalls_ & idleBit)) list[kept++] = c->slot_;
    }
    if (kept < n)
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(kept),
                   list.begin() + static_cast<std::ptrdiff_t>(n));
}

void World::runFixedStep() {
    time_.inFixedStep = true;
    float frameDelta = time_.deltaTime;
    time_.deltaTime = Time::kFixedDelta;
    time_.fixedTime += Time::kFixedDelta;
    runPendingStarts();
    callEachLive<FixedUpdateCall>();
    // Physics-step tweens move what this step's contacts must see.
    runSystem(FrameSlot::Tweens, [](System& s) { s.beforePhysics(Time::kFixedDelta); });
    runSystem(FrameSlot::Physics, [](System& s) { s.physicsStep(Time::kFixedDelta); });
    time_.deltaTime = frameDelta;
    time_.inFixedStep = false;
}

void World::invokeLater(Component& target, std::string op, float delay) {
    // The frame number is kept with the due time so the call waits for a later frame: a delay of 0
    // asked for in frame 10 runs in frame 11 at the earliest.
    delayedCalls_.push_back(
        {Handle<Component>(&target), std::move(op), time_.time + delay, time_.frameCount});
}

void World::runDelayedCalls() {
    if (delayedCalls_.empty()) return;
    std::vector<DelayedCall> due;
    // Due calls are moved out before any runs, because an operation may ask for another delayed
    // call and grow the list. Calls whose target is gone are dropped. The due ones keep the order
    // they were asked for, not the order of their times.
    std::erase_if(delayedCalls_, [&](DelayedCall& d) {
        if (!d.target) return true;
        if (d.frame < time_.frameCount && time_.time + 1e-6 >= d.at) {
            due.push_back(std::move(d));
            return true;
        }
        return false;
    });
    for (auto& d : due) {
        Component* c = d.target.get();
        if (!c) continue;
        // The name is looked up only now, so an unknown operation, or one that takes arguments,
        // shows up as a log line when the call falls due.
        const OpInfo* op = c->typeInfo().findOp(d.op);
        if (!op || !op->params.empty()) {
            log_.errorf("delayed call: {} has no operation {} without arguments",
                        c->typeInfo().name, d.op);
            continue;
        }
        guarded(log_, *c, d.op.c_str(), [&] { op->call(*c, {}); });
    }
}

void World::applicationFocus(bool focused) {
    g_current = this;
    // Handles of a snapshot: a call may create or destroy components.
    std::vector<Handle<Component>> all(components_.begin(), components_.end());
    for (const Handle<Component>& h : all)
        if (Component* c = h.get(); c && c->awoken_ && !c->destroyPending())
            guarded(log_, *c, "OnApplicationFocus", [&] { c->OnApplicationFocus(focused); });
}

void World::applicationQuit() {
    g_current = this;
    std::vector<Handle<Component>> all(components_.begin(), components_.end());
    for (const Handle<Component>& h : all)
        if (Component* c = h.get(); c && c->awoken_ && !c->destroyPending())
            guarded(log_, *c, "OnApplicationQuit", [&] { c->OnApplicationQuit(); });
}

void World::endOfFrame() {
    carryOutDestructions();
    if (scenePending_) {
        // The request is cleared and its name moved out before the switch, so a component of the
        // new scene that asks for another load while waking has its request kept for the end of
        // the next frame.
        scenePending_ = false;
        std::string name = std::move(pendingScene_);
        switchScene(name);
    }
}

}  // namespace engine
