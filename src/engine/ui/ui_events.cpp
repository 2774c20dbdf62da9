// The UI frame work: layout and pointer dispatch.
#include "engine/ui/ui_events.h"

#include <algorithm>
#include <exception>
#include <tuple>

#include "engine/camera/camera.h"
#include "engine/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/rect_transform.h"
#include "engine/world.h"

namespace engine {

namespace {
// The first object from `o` up its parents with a live component that handles H.
template <class H>
GameObject* handlerUp(GameObject* o) {
    for (Transform* t = o ? &o->transform() : nullptr; t; t = t->parent())
        for (const auto& c : t->gameObject().components())
            if (c->isActiveAndEnabled() && c->template as<H>()) return &t->gameObject();
    return nullptr;
}

// Calls `f` on every live H component of the object, in component order. Handlers may destroy
// or deactivate things, so the list is taken first and each one is checked before its call.
template <class H, class F>
void execute(GameObject* o, Log& log, F&& f) {
    if (!o) return;
    std::vector<Handle<Component>> targets;
    for (const auto& c : o->components())
        if (c->template as<H>()) targets.emplace_back(c.get());
    for (const Handle<Component>& h : targets) {
        Component* c = h.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        try {
            f(*c->as<H>());
        } catch (const std::exception& e) {
            log.errorf("exception in {} pointer handler: {}", c->gameObject().name(), e.what());
        }
    }
}

// Depth of a world-space canvas as its camera sees it, to order canvases of equal sorting.
float canvasDistance(const RaycastResult& r) {
    // Overlays, and canvases with no camera, tie at 0, leaving the later parts of the sort key to
    // decide.
    if (r.overlay) return 0;
    Canvas* root = r.rootCanvas.get();
    Camera* cam = root ? root->eventCamera() : nullptr;
    if (!cam) return 0;
    // Measured at the canvas's own position rather than at the hit, so all hits on one canvas get
    // the same distance and stay together.
    return cam->worldToScreenPoint(root->transform().position()).z;
}

}  // namespace

void UiEvents::track(Canvas& canvas) {
    joinInScanOrder(canvases_, canvas, reorderCanvases_);
}

void UiEvents::track(RectTransform& rect) {
    // In any order: what a rectangle's layout moves depends on the sizes above it, never on where
    // another rectangle sits, so the order they are followed in changes nothing.
    rect.trackIndex_ = rects_.size();
    rects_.push_back({&rect, &rect.transform(), rect.transform().parent()});
    changed(rect);
}

void UiEvents::untrack(RectTransform& rect) {
    const std::size_t i = rect.trackIndex_;
    if (i >= rects_.size() || rects_[i].rect != &rect) return;
    rects_[i] = rects_.back();
    rects_[i].rect->trackIndex_ = i;
    rects_.pop_back();
}

void UiEvents::changed(RectTransform& rect) {
    rect.changeQueued_ = true;
    changed_.emplace_back(&rect);
}

void UiEvents::track(GraphicRaycaster& raycaster) {
    raycasters_.track(raycaster);
}

namespace {
// The order a scan of the world would find them in: objects in creation order (an object's
// transform is its first component), then components in order; parents lay out before children.
template <class T>
void tidy(std::vector<Handle<T>>& list, bool reorder) {
    // Dead handles go on every pass and before the sort, whose comparison dereferences each
    // handle.
    std::erase_if(list, [](const Handle<T>& h) { return !h; });
    if (!reorder) return;
    std::stable_sort(list.begin(), list.end(), [](const Handle<T>& a, const Handle<T>& b) {
        const auto ka = std::pair(a->transform().creationOrder(), a->creationOrder());
        const auto kb = std::pair(b->transform().creationOrder(), b->creationOrder());
        return ka < kb;
    });
    // Equal handles are neighbours after the sort, so an object tracked twice is laid out once.
    list.erase(std::unique(list.begin(), list.end()), list.end());
}
template <class T>
bool laidOut(const T& c) {
    return c.isActiveAndEnabled() && c.gameObject().activeInHierarchy();
}
}  // namespace

void UiEvents::layout() {
    tidy(canvases_, reorderCanvases_);
    reorderCanvases_ = false;
    const glm::vec2 screen = world().input().screenSize();
    // By index: a layout never adds to the lists, but a fitted canvas could in principle wake one.
    // A fit that changes a canvas's rectangle queues it with the other changes.
    for (std::size_t i = 0; i < canvases_.size(); ++i)
        if (Canvas* c = canvases_[i].get(); c && laidOut(*c)) c->fitScreen(screen);
    const std::uint64_t pass = ++layoutPass_;
    for (std::size_t i = 0; i < changed_.size(); ++i)
        if (RectTransform* r = changed_[i].get()) {
            r->changeQueued_ = false;
            r->followParentBelow(pass);
        }
    changed_.clear();
    for (TrackedRect& t : rects_)
        if (const Transform* parent = t.transform->parent(); parent != t.parent) {
            t.rect->followParentBelow(pass);
            t.parent = parent;
        }
    laidOut_ = true;
}

std::vector<RaycastResult> UiEvents::raycastAll(glm::vec2 screenPoint) {
    layout();  // a caller between frames may have moved things or changed the screen
    return sortedHits(screenPoint);
}

std::vector<RaycastResult> UiEvents::hitsAt(glm::vec2 screenPoint) {
    if (!laidOut_) layout();
    return sortedHits(screenPoint);
}

std::vector<RaycastResult> UiEvents::sortedHits(glm::vec2 screenPoint) {
    PointerEventData e;
    e.position = screenPoint;
    std::vector<RaycastResult> hits;
    for (GraphicRaycaster* r : raycasters_.live()) r->raycast(e, hits);
    // Overlays are drawn over the 3D scene; then sorting order; then, between world-space
    // canvases, the nearer canvas; within one canvas, draw order.
    struct Keyed {
        std::tuple<int, int, float, std::uint64_t, int> key;
        RaycastResult hit;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(hits.size());
    for (auto& h : hits) {
        Canvas* root = h.rootCanvas.get();
        keyed.push_back({{h.overlay ? 0 : 1, -h.sortingOrder, canvasDistance(h),
                          root ? root->creationOrder() : 0, -h.depth},
                         std::move(h)});
    }
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const Keyed& a, const Keyed& b) { return a.key < b.key; });
    std::vector<RaycastResult> out;
    out.reserve(keyed.size());
    for (auto& k : keyed) out.push_back(std::move(k.hit));
    return out;
}

// Turns this frame's input into press, move and release calls, one tracked pointer per id in
// down_. Touches take precedence: while there are any, or a finger's press is still tracked, the
// mouse is not looked at.
void UiEvents::afterInput() {
    layout();
    const InputState& in = world().input().state();
    const bool fingerDown =
        std::any_of(down_.begin(), down_.end(), [](const auto& p) { return p.first >= 0; });
    if (!in.touches.empty() || fingerDown) {
        for (const Touch& t : in.touches) {
            if (t.fingerId < 0) continue;  // negative ids are the mouse's and the driver's
            switch (t.phase) {
                case TouchPhase::Began:
                    // A second Began for an id still down closes the old press as cancelled, so
                    // its target gets a pointer-up but no click.
                    if (down_.count(t.fingerId)) release(t.fingerId, t.position, true);
                    press(t.fingerId, t.position);
                    break;
                case TouchPhase::Moved:
                case TouchPhase::Stationary:
                    move(t.fingerId, t.position);
                    break;
                case TouchPhase::Ended:
                    release(t.fingerId, t.position, false);
                    break;
                case TouchPhase::Cancelled:
                    release(t.fingerId, t.position, true);
                    break;
            }
        }
        return;
    }
    // Below zero, so a held mouse button is not mistaken for a finger in the check above.
    constexpr int kMouse = -1;
    if (in.mousePressed) {
        if (down_.count(kMouse)) release(kMouse, in.mousePosition, true);
        press(kMouse, in.mousePosition);
    } else if (in.mouseHeld) {
        move(kMouse, in.mousePosition);
    } else if (down_.count(kMouse)) {
        release(kMouse, in.mousePosition, false);
    }
}

void UiEvents::lateAdvance(float, float) {
    layout();
}

void UiEvents::press(int id, glm::vec2 position) {
    PointerState& s = down_[id];
    s = PointerState{};
    s.data.eventSystem = world().findObjectOfType<EventSystem>();
    s.data.pointerId = id;
    s.data.position = s.data.pressPosition = position;
    s.last = position;
    const auto hits = hitsAt(position);
    if (hits.empty()) return;
    s.data.pointerCurrentRaycast = s.data.pointerPressRaycast = hits.front();
    GameObject* front = hits.front().gameObject.get();
    GameObject* downTarget = handlerUp<PointerDownHandler>(front);
    s.data.pointerPress = downTarget ? downTarget : handlerUp<PointerClickHandler>(front);
    s.data.pointerDrag = handlerUp<DragHandler>(front);
    const PointerEventData event = s.data;
    laidOut_ = false;
    execute<PointerDownHandler>(downTarget, world().log(),
                                [&](PointerDownHandler& h) { h.OnPointerDown(event); });
}

void UiEvents::move(int id, glm::vec2 position) {
    auto it = down_.find(id);
    if (it == down_.end() || position == it->second.last) return;
    PointerState& s = it->second;
    s.data.delta = position - s.last;
    s.data.position = position;
    s.data.dragging = true;
    s.last = position;
    const auto hits = hitsAt(position);
    s.data.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
    GameObject* drag = s.data.pointerDrag.get();
    if (!drag || !drag->activeInHierarchy()) return;
    const PointerEventData event = s.data;
    laidOut_ = false;
    execute<DragHandler>(drag, world().log(), [&](DragHandler& h) { h.OnDrag(event); });
}

void UiEvents::release(int id, glm::vec2 position, bool cancelled) {
    if (!cancelled) move(id, position);
    auto it = down_.find(id);
    if (it == down_.end()) return;
    PointerEventData event = it->second.data;
    down_.erase(it);
    event.position = position;
    const auto hits = hitsAt(position);
    event.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
    GameObject* pressed = event.pointerPress.get();
    GameObject* clickUnder =
        handlerUp<PointerClickHandler>(event.pointerCurrentRaycast.gameObject.get());
    laidOut_ = false;
    execute<PointerUpHandler>(pressed, world().log(),
                              [&](PointerUpHandler& h) { h.OnPointerUp(event); });
    if (cancelled || !pressed || clickUnder != pressed) return;
    execute<PointerClickHandler>(event.pointerPress.get(), world().log(),
                                 [&](PointerClickHandler& h) { h.OnPointerClick(event); });
}

void UiEvents::sendClick(GameObject& target, glm::vec2 screenPoint) {
    PointerEventData event;
    event.eventSystem = world().findObjectOfType<EventSystem>();
    event.pointerId = -2;
    event.position = event.pressPosition = screenPoint;
    event.pointerPress = &target;
    Handle<GameObject> h(&target);
    laidOut_ = false;
    execute<PointerDownHandler>(h.get(), world().log(),
                                [&](PointerDownHandler& x) { x.OnPointerDown(event); });
    execute<PointerUpHandler>(h.get(), world().log(),
                              [&](PointerUpHandler& x) { x.OnPointerUp(event); });
    if (h && h->activeInHierarchy())
        execute<PointerClickHandler>(h.get(), world().log(),
                                     [&](PointerClickHandler& x) { x.OnPointerClick(event); });
}

const PointerEventData* UiEvents::pointer(int pointerId) const {
    auto it = down_.find(pointerId);
    // Points into down_, so it must not be kept past the pointer's release.
    return it == down_.end() ? nullptr : &it->second.data;
}

}  // namespace engine
