// Test components that record their lifecycle calls into a shared journal.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/world.h"
#include "test_support/test_world.h"

struct Journal {
    std::vector<std::string> lines;
    void add(const std::string& s) { lines.push_back(s); }
    void clear() { lines.clear(); }
};

// Records "name:Call" for every lifecycle call; `journal` is set by the test.
class Probe : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<Probe>& t);
    Journal* journal = nullptr;
    std::string label;
    int counter = 0;
    engine::Handle<engine::GameObject> link;  // a reference that copies must remap
    engine::Handle<Probe> peer;               // a component reference likewise
    std::vector<engine::Handle<engine::Transform>> parts;
    std::function<void(Probe&)> onUpdate;  // test hook, not a registered field

    void note(const char* call) {
        if (journal) journal->add(label + ":" + call);
    }
    void Awake() override { note("Awake"); }
    void OnEnable() override {
        note("OnEnable");
        if (onEnable) onEnable(*this);
    }
    std::function<void(Probe&)> onEnable;  // test hook, not a registered field
    void Start() override { note("Start"); }
    void Update() override {
        note("Update");
        if (onUpdate) onUpdate(*this);
    }
    bool recordFixed = false;  // physics steps are noisy in most journals
    void FixedUpdate() override {
        if (recordFixed) note("FixedUpdate");
    }
    void LateUpdate() override { note("LateUpdate"); }
    void OnDisable() override { note("OnDisable"); }
    void OnDestroy() override {
        note("OnDestroy");
        if (onDestroy) onDestroy(*this);
    }
    std::function<void(Probe&)> onDestroy;
    void OnApplicationFocus(bool focused) override { note(focused ? "Focus" : "Blur"); }
    void OnApplicationQuit() override { note("Quit"); }
    void Bump() { ++counter; }
    void Add(int n) { counter += n; }
};
