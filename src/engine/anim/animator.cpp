// Animator: controller resolution, states per layer, triggers, bools and transitions.
#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animator_system.h"
#include "engine/game_object.h"
#include "engine/world.h"

namespace engine {

HOLDFAST_REGISTER_COMPONENT(Animator);

void Animator::Reflect(TypeBuilder<Animator>& t) {
    t.enabledField();
    t.field("controller", &Animator::controller);
    t.field("speed", &Animator::speed);
    t.property<std::string>("state", [](const Animator& a) { return a.stateName(0); });
    t.property<std::vector<std::string>>("triggers",
                                         [](const Animator& a) { return a.triggerHistory(); });
    t.op("SetTrigger", &Animator::setTrigger);
    t.op("ResetTrigger", &Animator::resetTrigger);
    t.op("Play", &Animator::playState);
}

void Animator::setController(std::shared_ptr<const AnimatorController> c) {
    data_ = std::move(c);
    loadedName_ = controller;
    resolved_ = true;
    reset();
}

const AnimatorController* Animator::controllerData() const {
    // A name changed after the first resolution (a scene field set late) is read again.
    if (!resolved_ || (loadedName_ != controller && !controller.empty())) {
        resolved_ = true;
        loadedName_ = controller;
        data_ =
            controller.empty() ? nullptr : world().system<AnimatorSystem>().controller(controller);
        reset();
    }
    return data_.get();
}

void Animator::reset() const {
    layers_.clear();
    bools_.clear();
    if (!data_) return;
    bools_ = data_->bools;
    for (const auto& l : data_->layers) layers_.push_back({l.defaultState, 0});
}

void Animator::Awake() {
    controllerData();
}

void Animator::OnEnable() {
    world().system<AnimatorSystem>().enlist(*this);
}

void Animator::play(const std::string& state, int layer, float normalizedTime) {
    const AnimatorController* c = controllerData();
    if (!c || layer < 0 || layer >= static_cast<int>(c->layers.size())) {
        world().log().warningf("Animator on {}: no layer {} to play \"{}\"", gameObject().name(),
                               layer, state);
        return;
    }
    const int s = c->layers[static_cast<std::size_t>(layer)].find(state);
    if (s < 0) {
        world().log().warningf("Animator on {}: no state \"{}\" on layer {}", gameObject().name(),
                               state, layer);
        return;
    }
    layers_[static_cast<std::size_t>(layer)] = {s, normalizedTime};
}

void Animator::setTrigger(const std::string& name) {
    triggerHistory_.push_back(name);
    if (!triggerSet(name)) pending_.push_back(name);
}

void Animator::resetTrigger(const std::string& name) {
    std::erase(pending_, name);
}

bool Animator::triggerSet(const std::string& name) const {
    return std::find(pending_.begin(), pending_.end(), name) != pending_.end();
}

void Animator::setBool(const std::string& name, bool value) {
    bools_[name] = value;
}

bool Animator::getBool(const std::string& name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

const AnimatorController::State* Animator::current(int layer) const {
    controllerData();
    if (!data_ || layer < 0 || layer >= static_cast<int>(layers_.size())) return nullptr;
    const LayerState& ls = layers_[static_cast<std::size_t>(layer)];
    if (ls.state < 0) return nullptr;
    return &data_->layers[static_cast<std::size_t>(layer)]
                .states[static_cast<std::size_t>(ls.state)];
}

std::string Animator::stateName(int layer) const {
    const auto* s = current(layer);
    return s ? s->name : std::string();
}

float Animator::currentStateLength(int layer) const {
    const auto* s = current(layer);
    if (!s) return 0;
    const float rate = std::abs(s->speed * speed);
    return rate > 0 ? s->length / rate : s->length;
}

float Animator::normalizedTime(int layer) const {
    return current(layer) ? layers_[static_cast<std::size_t>(layer)].time : 0.f;
}

std::string Animator::pose(int layer) const {
    const auto* s = current(layer);
    return s ? s->pose : std::string();
}

float Animator::posePhase(int layer) const {
    const auto* s = current(layer);
    if (!s) return 0;
    const float t = layers_[static_cast<std::size_t>(layer)].time;
    if (!s->loop) return std::clamp(t, 0.f, 1.f);
    return t - std::floor(t);
}

bool Animator::holds(const AnimatorController::Transition& t, const LayerState& ls) const {
    if (t.from >= 0 && t.from != ls.state) return false;
    if (!t.trigger.empty() && !triggerSet(t.trigger)) return false;
    for (const auto& [name, value] : t.bools)
        if (getBool(name) != value) return false;
    if (t.exitTime && ls.time < *t.exitTime) return false;
    return true;
}

void Animator::fireEvents(const AnimatorController::State& st, float from, float to) {
    // Half-open [from, to): an event at 0 fires on the first step into the state, one at 1 as
    // the play passes its end, and a frame that stops exactly on a time leaves it to the next.
    if (!(to > from)) return;  // standing still or playing backwards passes no time
    // The pass before counts too: its event at 1 lies on this pass's start.
    double pass = st.loop ? std::max(std::floor(double{from}) - 1, 0.0) : 0;
    const double last = st.loop ? std::floor(to) : 0;
    // A short looping state on a long frame could pass many times; a few passes are plenty.
    pass = std::max(pass, last - (kMaxPassesPerStep - 1));
    for (; pass <= last; ++pass)
        for (const AnimationEvent& e : st.events) {
            const double at = pass + e.time;
            if (at >= from && at < to) e.fire(gameObject(), world().log());
        }
}

void Animator::advance(float dt) {
    const AnimatorController* c = controllerData();
    if (!c) return;
    // Held for the frame: an event receiver may swap the controller while its states are read.
    const std::shared_ptr<const AnimatorController> keep = data_;
    for (std::size_t i = 0; i < layers_.size(); ++i) {
        if (layers_[i].state < 0) continue;
        const auto& layer = c->layers[i];
        const auto& st = layer.states[static_cast<std::size_t>(layers_[i].state)];
        const float before = layers_[i].time;
        layers_[i].time += dt * speed * st.speed / st.length;
        if (!st.events.empty()) {
            const LayerState stepped = layers_[i];
            fireEvents(st, before, stepped.time);
            if (data_ != keep) return;  // a receiver gave it another controller: start afresh
            // A receiver that played another state has decided what comes next; this layer
            // takes no transition on top of it this frame.
            if (layers_[i].state != stepped.state || layers_[i].time != stepped.time) continue;
        }
        LayerState& ls = layers_[i];
        for (const auto& t : layer.transitions) {
            if (!holds(t, ls)) continue;
            if (!t.trigger.empty()) resetTrigger(t.trigger);
            ls = {t.to, 0};
            break;
        }
    }
}

}  // namespace engine
