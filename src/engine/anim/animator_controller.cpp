// Reading animator controllers from JSON, with messages that name the bad spot.
#include "engine/anim/animator_controller.h"

#include "engine/scene/json_file.h"

#include <fstream>

#include "engine/scene/asset_check.h"

namespace engine {

namespace {

// `holdfast check-assets` reads every controller file as the animators would.
[[maybe_unused]] const bool kChecked = registerAssetFolderCheck(
    "data/animators", [](const Json& doc) { AnimatorController::fromJson(doc, "check"); });

// Extends a JSON path for error messages: "$.layers[0]" and "name" give "$.layers[0].name".
std::string at(const std::string& path, const std::string& key) {
    return path + "." + key;
}

// Returns a reference into obj, so obj must outlive it. The test comes first because operator[] on
// a const JSON object may not be used with an absent key.
const Json& need(const Json& obj, const char* key, const std::string& path) {
    if (!obj.contains(key)) LoadContext::fail(at(path, key), "missing");
    return obj[key];
}

std::string text(const Json& j, const std::string& path) {
    if (!j.is_string()) LoadContext::fail(path, "expected a string");
    return j.get<std::string>();
}

// Whole numbers pass as well, so "length": 1 reads as 1.0.
float number(const Json& j, const std::string& path) {
    if (!j.is_number()) LoadContext::fail(path, "expected a number");
    return j.get<float>();
}

bool flag(const Json& j, const std::string& path) {
    if (!j.is_boolean()) LoadContext::fail(path, "expected true or false");
    return j.get<bool>();
}

// Serves two uses with one format: the controller's parameters with their starting values, and the
// values a transition requires. An empty object gives an empty map.
std::map<std::string, bool> boolTable(const Json& j, const std::string& path) {
    if (!j.is_object()) LoadContext::fail(path, "expected an object of bool parameters");
    std::map<std::string, bool> out;
    for (auto it = j.begin(); it != j.end(); ++it)
        out[it.key()] = flag(it.value(), at(path, it.key()));
    return out;
}

// Only the name is required; other absent keys keep the defaults of State, apart from the pose,
// which falls back to the name.
AnimatorController::State readState(const Json& j, const std::string& path) {
    if (!j.is_object()) LoadContext::fail(path, "expected a state object");
    AnimatorController::State s;
    s.name = text(need(j, "name", path), at(path, "name"));
    if (j.contains("length")) s.length = number(j["length"], at(path, "length"));
    // Tested after the optional read, so the default length of 1 passes through the same check.
    // Animator::advance() divides by the length, so zero must not get in.
    if (!(s.length > 0)) LoadContext::fail(at(path, "length"), "expected a length above 0 seconds");
    if (j.contains("loop")) s.loop = flag(j["loop"], at(path, "loop"));
    if (j.contains("speed")) s.speed = number(j["speed"], at(path, "speed"));
    // A state named "walk" without a pose is drawn with the pose "walk".
    s.pose = j.contains("pose") ? text(j["pose"], at(path, "pose")) : s.name;
    if (j.contains("events"))
        s.events = AnimationEvent::listFromJson(j["events"], at(path, "events"));
    return s;
}

// Turns a state name into its index in the layer, so the layer's states must be read already. With
// anyAllowed, "*" gives -1, which Animator::holds() takes as any state; without it, "*" is looked
// up like any other name.
int stateIndex(const AnimatorController::Layer& layer, const Json& j, const std::string& path,
               bool anyAllowed) {
    const std::string name = text(j, path);
    if (anyAllowed && name == "*") return -1;
    const int i = layer.find(name);
    if (i < 0) LoadContext::fail(path, "no state \"" + name + "\" in this layer");
    return i;
}

// States are read before the default state and the transitions, because both of those name states
// that must be found in the finished list.
AnimatorController::Layer readLayer(const Json& j, const std::string& path) {
    if (!j.is_object()) LoadContext::fail(path, "expected a layer object");
    AnimatorController::Layer layer;
    if (j.contains("name")) layer.name = text(j["name"], at(path, "name"));
    const Json& states = need(j, "states", path);
    if (!states.is_array() || states.empty())
        LoadContext::fail(at(path, "states"), "expected a non-empty array of states");
    for (std::size_t i = 0; i < states.size(); ++i) {
        const std::string p = at(path, "states") + "[" + std::to_string(i) + "]";
        auto s = readState(states[i], p);
        // find() returns the first match, so a second state of the same name could never be
        // reached by name.
        if (layer.find(s.name) >= 0)
            LoadContext::fail(p + ".name", "a second state \"" + s.name + "\"");
        layer.states.push_back(std::move(s));
    }
    // Without this key the index stays 0, the first state in the file.
    if (j.contains("defaultState"))
        layer.defaultState = stateIndex(layer, j["defaultState"], at(path, "defaultState"), false);
    if (j.contains("transitions")) {
        const Json& ts = j["transitions"];
        if (!ts.is_array()) LoadContext::fail(at(path, "transitions"), "expected an array");
        // File order is kept and matters: Animator::advance() takes the first transition that
        // holds, so earlier entries win over later ones.
        for (std::size_t i = 0; i < ts.size(); ++i) {
            const std::string p = at(path, "transitions") + "[" + std::to_string(i) + "]";
            const Json& t = ts[i];
            if (!t.is_object()) LoadContext::fail(p, "expected a transition object");
            AnimatorController::Transition tr;
            tr.from = stateIndex(layer, need(t, "from", p), at(p, "from"), true);
            tr.to = stateIndex(layer, need(t, "to", p), at(p, "to"), false);
            if (t.contains("trigger")) tr.trigger = text(t["trigger"], at(p, "trigger"));
            if (t.contains("bools")) tr.bools = boolTable(t["bools"], at(p, "bools"));
            if (t.contains("exitTime")) tr.exitTime = number(t["exitTime"], at(p, "exitTime"));
            // A transition with no condition would hold on every frame. An empty trigger string
            // counts as no trigger, while an exitTime of 0 counts as a condition, since only its
            // presence is tested.
            if (tr.trigger.empty() && tr.bools.empty() && !tr.exitTime)
                LoadContext::fail(p, "expected a trigger, bools or an exitTime");
            layer.transitions.push_back(std::move(tr));
        }
    }
    return layer;
}

}  // namespace

// Compares names exactly and in order, returning the first match.
int AnimatorController::Layer::find(const std::string& state) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == state) return static_cast<int>(i);
    return -1;
}

// Builds the controller in full before handing it out as const. Any bad spot throws on the way, so
// a caller never gets a half-read one. The name is stored as given and plays no part in the
// reading.
std::shared_ptr<const AnimatorController> AnimatorController::fromJson(const Json& j,
                                                                       std::string name) {
    if (!j.is_object()) LoadContext::fail("$", "expected an animator controller object");
    auto c = std::make_shared<AnimatorController>();
    c->name = std::move(name);
    if (j.contains("bools")) c->bools = boolTable(j["bools"], "$.bools");
    const Json& layers = need(j, "layers", "$");
    if (!layers.is_array() || layers.empty())
        LoadContext::fail("$.layers", "expected a non-empty array of layers");
    for (std::size_t i = 0; i < layers.size(); ++i)
        c->layers.push_back(readLayer(layers[i], "$.layers[" + std::to_string(i) + "]"));
    return c;
}

std::filesystem::path AnimatorController::pathFor(const std::string& nameOrPath) {
    const std::filesystem::path assets = HOLDFAST_ASSETS_DIR;
    // The size test keeps a bare ".json" from counting as a path.
    const bool isPath = nameOrPath.find('/') != std::string::npos ||
                        (nameOrPath.size() > 5 && nameOrPath.ends_with(".json"));
    if (!isPath) return assets / "data" / "animators" / (nameOrPath + ".json");
    std::filesystem::path p = nameOrPath;
    // A path is used as written, with no extension added: "extra/boss" means <assets>/extra/boss,
    // not boss.json.
    return p.is_absolute() ? p : assets / p;
}

// Reports failures through error and a null result instead of throwing. On success error is left
// untouched, so callers should test the pointer and not the text.
std::shared_ptr<const AnimatorController> AnimatorController::load(const std::string& nameOrPath,
                                                                   std::string& error) {
    const auto path = pathFor(nameOrPath);
    // Checked separately so that a missing file gets a message with both the requested name and
    // the place searched.
    if (!std::filesystem::exists(path)) {
        error = "animator controller \"" + nameOrPath + "\" not found at " + path.string();
        return nullptr;
    }
    Json j;
    std::string why;
    if (!readJsonFile(path, j, why)) {
        error = path.string() + ": " + why;
        return nullptr;
    }
    // The file has parsed by now; what can still fail is its content. LoadError comes from the
    // checks above, Json::exception from the JSON library itself, and both end in the null return
    // below.
    try {
        return fromJson(j, nameOrPath);
    } catch (const LoadError& e) {
        error = path.string() + ": " + e.what();
    } catch (const Json::exception& e) {
        error = path.string() + ": not valid JSON: " + e.what();
    }
    return nullptr;
}

}  // namespace engine
